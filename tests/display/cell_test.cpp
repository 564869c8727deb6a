/*
 * Tests a map cell in two parts: the 55-byte record it is saved as, and its rules for neighbours,
 * movement, infantry spots, ore, flags and walls. Walk serves both directions, writing with a
 * RecordWriter and reading with a RecordReader, and after a read Decode_Pointers must turn the
 * stored references back into objects. The rule tests set a cell's fields directly and then call
 * its methods, so they refresh the derived land type themselves where a method needs it.
 * MapFixture supplies the map wherever neighbours or heap objects are involved.
 */
#include "display/cell.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/mapfixture.h"
#include "model/saveload.h"
#include "terrain/terrain.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Image_Of(CellClass& cell)
{
    RecordWriter writer;
    cell.Walk(writer);
    return writer.Data();
}

// A cell with every field set to a value of its own, and the 55 bytes it
// must give, written out by hand from the cell record's layout.
struct ImageCase {
    // Declared first, so the fixture is built before the other members and torn down after them.
    // Fill needs its map and heaps.
    MapFixture Fixture;
    TerrainClass* Standing = nullptr;
    TerrainClass* Over = nullptr;
    TerrainClass* Gone = nullptr;

    CellClass& Fill()
    {
        // The order of these three matters: the slot numbers go into the expected bytes as the
        // references to terrain 0 and terrain 1.
        Standing = new TerrainClass();  // slot 0
        Over = new TerrainClass();      // slot 1
        Gone = new TerrainClass();      // slot 2, then freed
        CellClass& cell = Map[CELL(0x1234)];
        cell.IsRevealed = 1;
        cell.HasFlag = 1;
        cell.ZoneNumber = 7;
        // The two bytes differ, so a swapped byte order would show in the image.
        cell.JammedBy = 0x0102;
        cell.CellTrigger.ID = 3;
        cell.TemplateType = 0x0183;
        cell.TemplateIcon = 5;
        cell.OverlayType = 23;
        cell.OverlayData = 0x21;
        cell.SmudgeType = 12;
        cell.SmudgeData = 3;
        cell.OwnerHouse = 2;
        cell.InfantryHouse = -1;
        // The reference to terrain 0 is written as 0x18000000, with the kind in the high byte, so
        // slot 0 is not mistaken for the 0 that means no object.
        cell.OccupierPtr = Standing;
        cell.Overlapper[1] = Over;
        cell.Overlapper[3] = Gone;
        delete Gone;  // an inactive overlapper is written as 0
        cell.OccupancyBits = 0x41;
        cell.LandType = LAND_WALL;
        return cell;
    }
};

// Values are stored low byte first. The fields begin at offsets 0, 2, 6, 7, 9, 13, 15, 16, 17, 18,
// 19, 20, 21, 22, 26 (six overlappers of four bytes), 50 and 54. The damage test below changes
// bytes by these offsets, so a change of layout has to be followed there too.
const Bytes ExpectedImage = {
    0x34, 0x12,              // CellNumber
    0x44, 0x00, 0x00, 0x00,  // IsRevealed (bit 2), HasFlag (bit 6)
    0x07,                    // ZoneNumber
    0x02, 0x01,              // JammedBy
    0x03, 0x00, 0x00, 0x00,  // CellTrigger
    0x83, 0x01,              // TemplateType
    0x05,                    // TemplateIcon
    0x17, 0x21,              // OverlayType, OverlayData
    0x0C, 0x03,              // SmudgeType, SmudgeData
    0x02, 0xFF,              // OwnerHouse, InfantryHouse
    0x00, 0x00, 0x00, 0x18,  // OccupierPtr: terrain 0
    0x00, 0x00, 0x00, 0x00,  // Overlapper 0
    0x01, 0x00, 0x00, 0x18,  // Overlapper 1: terrain 1
    0x00, 0x00, 0x00, 0x00,  // Overlapper 2
    0x00, 0x00, 0x00, 0x00,  // Overlapper 3: no longer active
    0x00, 0x00, 0x00, 0x00,  // Overlapper 4
    0x00, 0x00, 0x00, 0x00,  // Overlapper 5
    0x41, 0x00, 0x00, 0x00,  // OccupancyBits
    0x04,                    // LandType
};

TEST(CellImage, IsFiftyFiveBytesFieldByField)
{
    static_assert(CELL_RECORD_SIZE == 55);
    // Checks the hand-written bytes themselves first, so that a miscounted table is not taken for
    // a fault of the cell.
    ASSERT_EQ(ExpectedImage.size(), size_t(CELL_RECORD_SIZE));
    ImageCase c;
    CellClass& cell = c.Fill();
    EXPECT_EQ(Record_Size(cell), CELL_RECORD_SIZE);
    EXPECT_EQ(Image_Of(cell), ExpectedImage);
}

TEST(CellImage, FreshCellHasTheConstructedValues)
{
    CellClass cell(CELL(300));
    // Cell 300 is 0x012C. The 0xFF bytes are the fields whose empty value is -1 or all bits set:
    // trigger, template, overlay, smudge, owner and infantry house. The icon and data bytes
    // between them start at 0.
    const Bytes expect = {0x2C, 0x01, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0,
                          0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Image_Of(cell), expect);
}

TEST(CellImage, ReadsBackAndResolvesItsObjects)
{
    ImageCase c;
    CellClass& cell = c.Fill();
    // Three slots are used up so that the trigger made next gets number 3, the one Fill stored in
    // the cell. Without a trigger there, Decode_Pointers would refuse the record.
    Triggers.Alloc();
    Triggers.Alloc();
    Triggers.Alloc();
    TriggerClass* trigger = new TriggerClass();  // slot 3
    ASSERT_EQ(trigger->ID, 3);
    Bytes image = Image_Of(cell);
    CellClass copy;
    RecordReader reader(image.data(), int(image.size()));
    copy.Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    EXPECT_EQ(reader.Remaining(), 0);
    // Reading leaves references in the pointer fields, so they may be used only after this call.
    // The overlapper freed in Fill was written as 0 and so comes back as null.
    ASSERT_TRUE(copy.Decode_Pointers());
    EXPECT_EQ(copy.OccupierPtr, c.Standing);
    EXPECT_EQ(copy.Overlapper[1], c.Over);
    EXPECT_EQ(copy.Overlapper[3], nullptr);
    // Writing the copy again must give the same bytes, which also covers the fields not compared
    // one by one above.
    EXPECT_EQ(Image_Of(copy), image);
}

// One damaged field at a time: the image is refused, never used.
TEST(CellImage, DamagedFieldsAreRefused)
{
    struct Damage {
        const char* What;
        int Offset;
        uint8_t Value;
    };
    // Each value is put into the image of a fresh cell 5, whose other bytes count as well. 0x40 in
    // the high byte of the cell number makes 0x4005 = 16389, past the last cell 16383. 0x02 above
    // the template's low byte of 0xFF makes 0x02FF. 0xFE is -2 in a signed byte, one below the -1
    // that means no house.
    const Damage cases[] = {
        {"cell number past the map", 1, 0x40},
        {"unused flag bit", 3, 0x01},
        {"template past the table", 14, 0x02},
        {"overlay past the table", 16, 25},
        {"smudge past the table", 18, 15},
        {"owner past the houses", 20, 20},
        {"infantry house below -1", 21, 0xFE},
        {"unused occupancy bit", 51, 0x01},
        {"land past the table", 54, 9},
    };
    MapFixture fixture;
    CellClass fresh(CELL(5));
    Bytes image = Image_Of(fresh);
    for (const Damage& d : cases) {
        // Each case starts from an undamaged copy, so a refusal can come only from the one byte
        // changed.
        Bytes bad = image;
        bad[size_t(d.Offset)] = d.Value;
        CellClass cell;
        RecordReader reader(bad.data(), int(bad.size()));
        cell.Walk(reader);
        EXPECT_FALSE(reader.Ok()) << d.What;
    }
    // A short image, and references to nothing.
    CellClass cell;
    // One byte short, so the reader runs out at the last field, the land type.
    RecordReader reader(image.data(), 54);
    cell.Walk(reader);
    EXPECT_FALSE(reader.Ok());
    const Damage dangling[] = {{"trigger that does not exist", 9, 0x02}, {"occupier that does not exist", 22, 0x09}};
    for (const Damage& d : dangling) {
        Bytes bad = image;
        bad[size_t(d.Offset)] = d.Value;
        if (d.Offset == 22) bad[25] = 0x18;  // terrain 9
        // A fresh cell has 0xFF in all four trigger bytes. The upper three are cleared so that the
        // number read is 2 and not a huge value.
        if (d.Offset == 9) bad[10] = bad[11] = bad[12] = 0;  // trigger 2
        CellClass loaded;
        RecordReader r(bad.data(), int(bad.size()));
        loaded.Walk(r);
        // The two stages refuse different things. These references are well formed, so reading
        // accepts them; only the lookup finds that no such object exists.
        ASSERT_TRUE(r.Ok()) << d.What;
        EXPECT_FALSE(loaded.Decode_Pointers()) << d.What;
    }
}

TEST(Cell, AdjacentCellStaysOnTheMap)
{
    MapFixture fixture;
    // Directions run clockwise from 0 at north, so 2 is east, 4 south, 6 west and 7 north-west. A
    // step that would leave the map gives the cell itself, not an error, and so does a direction
    // outside 0 to 7. Callers that need to know must compare the cells.
    EXPECT_EQ(Map[CELL(0)].Adjacent_Cell(0).Cell_Number(), 0);  // north of row 0
    EXPECT_EQ(Map[CELL(0)].Adjacent_Cell(7).Cell_Number(), 0);
    EXPECT_EQ(Map[CELL(0)].Adjacent_Cell(2).Cell_Number(), 1);
    EXPECT_EQ(Map[CELL(16383)].Adjacent_Cell(4).Cell_Number(), 16383);  // south of the last row
    EXPECT_EQ(Map[CELL(500)].Adjacent_Cell(8).Cell_Number(), 500);
    EXPECT_EQ(Map[CELL(500)].Adjacent_Cell(-1).Cell_Number(), 500);
    // East of column 127 and west of column 0 are no cells, not the next
    // or the previous row.
    EXPECT_EQ(Map[CELL(127 + 5 * 128)].Adjacent_Cell(2).Cell_Number(), 127 + 5 * 128);
    EXPECT_EQ(Map[CELL(127 + 5 * 128)].Adjacent_Cell(3).Cell_Number(), 127 + 5 * 128);
    EXPECT_EQ(Map[CELL(5 * 128)].Adjacent_Cell(6).Cell_Number(), 5 * 128);
    EXPECT_EQ(Map[CELL(5 * 128)].Adjacent_Cell(7).Cell_Number(), 5 * 128);
    // Leaving by the side is refused, but going straight up from column 0 is an ordinary step: 640
    // - 128 = 512.
    EXPECT_EQ(Map[CELL(5 * 128)].Adjacent_Cell(0).Cell_Number(), 4 * 128);
    const int offsets[8] = {-128, -127, 1, 129, 128, 127, -1, -129};
    for (int d = 0; d < 8; d++) EXPECT_EQ(Map[CELL(500)].Adjacent_Cell(d).Cell_Number(), 500 + offsets[d]) << d;
}

TEST(Cell, ClearIconAndBridges)
{
    CellClass cell(CELL(5 * 128 + 6));
    // The cell is at column 6, row 5. The expected icon fits a 4 by 4 pattern: 6 mod 4 = 2 across
    // and 5 mod 4 = 1 down, giving 2 + 4 * 1 = 6.
    EXPECT_EQ(cell.Clear_Icon(), 2 + 4 * 1);
    const int bridges[] = {131, 132, 133, 134, 378, 379, 235, 236, 238, 239, 241, 242, 243, 244, 245, 246};
    // 237 and 240 lie between bridge numbers, so a plain range test from 235 to 246 would be
    // wrong. 0xFFFF is what a fresh cell holds for no template.
    const int others[] = {237, 240, 380, 381, 382, 383, 0, 0xFFFF};
    for (int t : bridges) {
        cell.TemplateType = uint16_t(t);
        EXPECT_TRUE(cell.Is_Bridge_Here()) << t;
    }
    for (int t : others) {
        cell.TemplateType = uint16_t(t);
        EXPECT_FALSE(cell.Is_Bridge_Here()) << t;
    }
}

TEST(Cell, ClearToMoveInTheOrderOfItsTests)
{
    MapFixture fixture;
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*Set)(CellClass&);
        SpeedType Speed;
        bool IgnoreInfantry;
        bool Clear;
    };
    // SPEED_NONE asks on behalf of a building, which is stricter than a vehicle: a bridge and an
    // owned bib refuse it but let tracks pass. Ignoring infantry lifts only the infantry bits, so
    // the vehicle bit still blocks. An owner matters on a bib but not on a crater.
    const Case cases[] = {
        {"open ground", [](CellClass&) {}, SPEED_TRACK, false, true},
        {"infantry spot", [](CellClass& c) { c.OccupancyBits = 0x02; }, SPEED_TRACK, false, false},
        {"infantry ignored", [](CellClass& c) { c.OccupancyBits = 0x02; }, SPEED_TRACK, true, true},
        {"vehicle", [](CellClass& c) { c.OccupancyBits = OCCUPY_VEHICLE; }, SPEED_TRACK, true, false},
        {"flag", [](CellClass& c) { c.HasFlag = 1; }, SPEED_FOOT, false, false},
        {"wall", [](CellClass& c) { c.OverlayType = 2; }, SPEED_FOOT, false, false},
        {"wall for building", [](CellClass& c) { c.OverlayType = 2; }, SPEED_NONE, false, false},
        {"ore", [](CellClass& c) { c.OverlayType = 5; }, SPEED_TRACK, false, true},
        {"water by track", [](CellClass& c) { c.LandType = LAND_WATER; }, SPEED_TRACK, false, false},
        {"water by float", [](CellClass& c) { c.LandType = LAND_WATER; }, SPEED_FLOAT, false, true},
        {"water by air", [](CellClass& c) { c.LandType = LAND_WATER; }, SPEED_WINGED, false, true},
        {"water for building", [](CellClass& c) { c.LandType = LAND_WATER; }, SPEED_NONE, false, false},
        {"bridge by track", [](CellClass& c) { c.TemplateType = 131; }, SPEED_TRACK, false, true},
        {"bridge for building", [](CellClass& c) { c.TemplateType = 131; }, SPEED_NONE, false, false},
        {"owned bib for building", [](CellClass& c) { c.SmudgeType = 12, c.OwnerHouse = 1; }, SPEED_NONE, false, false},
        {"owned bib by track", [](CellClass& c) { c.SmudgeType = 12, c.OwnerHouse = 1; }, SPEED_TRACK, false, true},
        {"unowned bib for building", [](CellClass& c) { c.SmudgeType = 12; }, SPEED_NONE, false, true},
        {"crater for building", [](CellClass& c) { c.SmudgeType = 1, c.OwnerHouse = 1; }, SPEED_NONE, false, true},
    };
    for (const Case& c : cases) {
        // A new cell for each case keeps one case's settings out of the next.
        CellClass cell(CELL(1000));
        c.Set(cell);
        EXPECT_EQ(cell.Is_Clear_To_Move(c.Speed, c.IgnoreInfantry), c.Clear) << c.What;
    }
    // While a scenario is set up every cell is clear, even a building's.
    CellClass cell(CELL(1000));
    cell.OccupancyBits = OCCUPY_BUILDING;
    cell.HasFlag = 1;
    ScenarioInitDepth = 1;
    EXPECT_TRUE(cell.Is_Clear_To_Move(SPEED_TRACK));
    // The depth is a global and has to go back to 0, or every later movement check would find its
    // cell clear. The same cell is then refused, which shows that its flag and occupancy were only
    // passed over.
    ScenarioInitDepth = 0;
    EXPECT_FALSE(cell.Is_Clear_To_Move(SPEED_TRACK));
}

TEST(Cell, SpotsAndFreeSpots)
{
    MapFixture fixture;
    struct Case {
        uint16_t X, Y;
    };
    // Spot 0 is the centre and 1 to 4 are upper left, upper right, lower left and lower right.
    // (100, 100) still counts as centre. (128, 60) lies above it on the middle line and goes to
    // the left, giving 1.
    const Case spots[] = {{128, 128}, {100, 100}, {64, 64}, {192, 64}, {64, 192}, {192, 192}, {128, 60}, {129, 129}};
    const int expect[] = {0, 0, 1, 2, 3, 4, 1, 0};
    for (size_t i = 0; i < std::size(spots); i++) {
        // The high bytes place each point in column 5, row 3. The offsets are below 256, so they
        // can be joined on with an or.
        COORDINATE coord = XY_Coord(uint16_t(0x0500 | spots[i].X), uint16_t(0x0300 | spots[i].Y));
        EXPECT_EQ(CellClass::Spot_Index(coord), expect[i]) << i;
    }
    CellClass& cell = Map[CELL(3 * 128 + 5)];
    COORDINATE upper_left = XY_Coord(0x0540, 0x0340);
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left), upper_left);
    // Spot n has bit 1 << n, so 0x02 is spot 1 and 0x1F is all five. The search falls back to the
    // centre before it tries the other corners.
    cell.OccupancyBits = 0x02;  // spot 1 taken: 0 next
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left), XY_Coord(0x0580, 0x0380));
    // With the second argument set, the occupied spot is given all the same.
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left, true), upper_left);
    cell.OccupancyBits = 0x02 | 0x01 | 0x04;  // then 2 and 3: 3 next
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left), XY_Coord(0x0540, 0x03C0));
    cell.OccupancyBits = 0x1F;
    // Coordinate 0 stands for no free spot. A vehicle in the cell gives the same answer, although
    // no infantry bit is set.
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left), 0u);
    cell.OccupancyBits = OCCUPY_VEHICLE;
    EXPECT_EQ(cell.Closest_Free_Spot(upper_left), 0u);
    // From a taken centre the order is one of four rotations, by the
    // synchronised generator.
    cell.OccupancyBits = 0x01;
    // The draw decides which corner comes first, so the test asks only that the seed moved and
    // that the answer is some spot other than the centre. Since the generator is the synchronised
    // one, an added or dropped draw here would shift every later result.
    uint32_t seed = CurrentScenario.SyncRandom.Seed;
    COORDINATE spot = cell.Closest_Free_Spot(XY_Coord(0x0580, 0x0380));
    EXPECT_NE(CurrentScenario.SyncRandom.Seed, seed);
    EXPECT_NE(spot, 0u);
    EXPECT_NE(CellClass::Spot_Index(spot), 0);
}

TEST(Cell, OreTakenGrownAndSettled)
{
    MapFixture fixture;
    CellClass& cell = Map[CELL(10 * 128 + 10)];
    cell.OverlayType = 6;
    cell.OverlayData = 5;
    // The overlay is set directly, which leaves the land type as it was; this call derives it
    // again.
    cell.Recalc_Land_Type();
    EXPECT_EQ(cell.LandType, LAND_ORE);
    EXPECT_EQ(cell.Take_Ore(0), 0);
    EXPECT_EQ(cell.Take_Ore(3), 3);
    EXPECT_EQ(cell.OverlayData, 2);
    // The return value is what was really taken: 2 of the 9 asked for. Emptying the cell also has
    // to return the land to clear.
    EXPECT_EQ(cell.Take_Ore(9), 2);  // more than there is: the overlay goes
    EXPECT_EQ(cell.OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(cell.LandType, LAND_CLEAR);
    EXPECT_EQ(cell.Take_Ore(1), 0);

    // Gold grows to 11 at most; gems never grow or spread.
    cell.OverlayType = 5;
    cell.OverlayData = 10;
    cell.Recalc_Land_Type();
    EXPECT_TRUE(cell.Grow_Ore());
    EXPECT_EQ(cell.OverlayData, 11);
    EXPECT_FALSE(cell.Grow_Ore());
    EXPECT_TRUE(cell.Can_Ore_Spread());
    cell.OverlayType = 9;
    cell.OverlayData = 1;
    EXPECT_FALSE(cell.Can_Ore_Grow());
    cell.OverlayData = 9;
    EXPECT_FALSE(cell.Can_Ore_Spread());

    // A gold cell with three ore neighbours settles at density 4.
    cell.OverlayType = 5;
    // North, east and south get ore of the other kind, gems, so both kinds count as neighbours.
    for (int d : {0, 2, 4}) {
        cell.Adjacent_Cell(d).OverlayType = 9;
        cell.Adjacent_Cell(d).Recalc_Land_Type();
    }
    // The call may change which gold overlay is shown, so the test accepts the whole gold range 5
    // to 8. The value counts one more than the density: 4 + 1 = 5 times the gold value.
    int value = cell.Ore_Density_Value(true);
    EXPECT_GE(cell.OverlayType, 5);
    EXPECT_LE(cell.OverlayType, 8);
    EXPECT_EQ(cell.OverlayData, 4);
    EXPECT_EQ(value, Rules.GoldValue * 5);
    CellClass& gem = cell.Adjacent_Cell(0);
    gem.Ore_Density_Value(true);
    EXPECT_EQ(gem.OverlayData, 0);  // one ore neighbour
}

TEST(Cell, FlagsPlantedAndRemoved)
{
    MapFixture fixture;
    CellClass& cell = Map[CELL(2000)];
    EXPECT_FALSE(cell.Flag_Remove());
    EXPECT_TRUE(cell.Flag_Place(4));
    EXPECT_EQ(cell.OwnerHouse, 4);
    // A second flag is refused while the first stands, and a planted flag blocks movement.
    // Removing it also clears the owner, so the cell can take a flag again.
    EXPECT_FALSE(cell.Flag_Place(5));
    EXPECT_FALSE(cell.Is_Clear_To_Move(SPEED_FOOT));
    EXPECT_TRUE(cell.Flag_Remove());
    EXPECT_EQ(cell.OwnerHouse, -1);
    cell.LandType = LAND_WATER;
    EXPECT_FALSE(cell.Flag_Place(4));  // not clear for tracks
}

TEST(Cell, WallsConnectAndFall)
{
    MapFixture fixture;
    CellClass& centre = Map[CELL(20 * 128 + 20)];
    CellClass& east = centre.Adjacent_Cell(2);
    CellClass& south = centre.Adjacent_Cell(4);
    for (CellClass* c : {&centre, &east, &south}) {
        c->OverlayType = 0;  // sandbags, one damage stage
        c->Recalc_Land_Type();
    }
    centre.Update_Wall_Connections();
    // The low four bits tell where a wall adjoins: 1 north, 2 east, 4 south, 8 west. The centre
    // has walls east and south, 2 + 4 = 6. One update of the centre also gives its neighbours
    // their bits pointing back: west for the eastern one, north for the southern.
    EXPECT_EQ(centre.OverlayData & 0x0F, 2 | 4);
    EXPECT_EQ(east.OverlayData & 0x0F, 8);
    EXPECT_EQ(south.OverlayData & 0x0F, 1);
    // A hit at the wall's strength takes its one stage: it falls, and its
    // neighbours lose the connection.
    EXPECT_TRUE(centre.Damage_Wall(20));
    EXPECT_EQ(centre.OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(centre.LandType, LAND_CLEAR);
    EXPECT_EQ(east.OverlayData & 0x0F, 0);
    EXPECT_EQ(south.OverlayData & 0x0F, 0);
    EXPECT_FALSE(centre.Damage_Wall(100));  // no wall any more
}

}  // namespace
