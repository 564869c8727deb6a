/*
 * Checks the global Map and the sight table against layouts worked out by hand and against
 * independent references: a flood fill for zones and the data kit's packer for map packs. Tests
 * that touch Map first build a MapFixture, which gives them fresh cells and a playfield of columns
 * and rows 1 to 126; its destructor resets shared globals such as the land table. A cell number is
 * row * 128 + column throughout. The saving tests write, disturb the live map, read back and
 * compare, then damage the bytes one way at a time and check both the refusal and the state it
 * leaves behind.
 */
#include "display/map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/mapfixture.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "model/saveload.h"
#include "tools/datakit/mapwriter.h"

namespace {

TEST(SightTable, HoldsEveryOffsetWithinTenNearestFirst)
{
    // Runs on across the rings and is not reset, because SightRangeCount[d] is a running total:
    // the number of entries at distance d or less.
    int n = 0;
    for (int d = 0; d <= SIGHT_RANGE_MAX; d++) {
        // Lower than any row or column in the table, so the first entry of each ring passes the
        // order check.
        int last_row = -100;
        int last_column = -100;
        for (; n < SightRangeCount[d]; n++) {
            int offset = SightTable[size_t(n)];
            // The added 11 rows keep the dividend positive, so the division rounds down for
            // negative offsets too, and the 64 centres each row on column 0. For -129: (-129 +
            // 1408 + 64) / 128 = 10, so dy is -1 and dx is -129 + 128 = -1.
            int dy = (offset + 128 * 11 + 64) / 128 - 11;
            int dx = offset - dy * 128;
            int ax = std::abs(dx);
            int ay = std::abs(dy);
            // Distance is the longer side plus half the shorter, halves dropped. A diagonal
            // neighbour gives 1 + 1 / 2 = 1, which is why ring 1 has eight cells, while (2, 2)
            // gives 3.
            EXPECT_EQ(std::max(ax, ay) + std::min(ax, ay) / 2, d) << n;
            EXPECT_TRUE(dy > last_row || (dy == last_row && dx > last_column)) << n;
            last_row = dy;
            last_column = dx;
        }
    }
    // The rings together must use up the whole table, with no entries left past the last count.
    EXPECT_EQ(n, SIGHT_TABLE_SIZE);
    EXPECT_EQ(SightTable[0], 0);
    const int32_t ring1[8] = {-129, -128, -127, -1, 1, 127, 128, 129};
    for (int i = 0; i < 8; i++) EXPECT_EQ(SightTable[size_t(1 + i)], ring1[i]);
}

TEST(Map, InPlayfieldTakesCellsOfTheMapOnly)
{
    MapFixture fixture;
    // Columns 2 to 11 and rows 3 to 7 are inside. The cases take the first and last cell, then
    // step just past each edge, then try numbers that are no cell at all.
    Map.Set_Map_Dimensions(2, 3, 10, 5);
    struct Case {
        int Cell;
        bool In;
    };
    const Case cases[] = {
        {3 * 128 + 2, true},     {7 * 128 + 11, true},  {3 * 128 + 1, false}, {2 * 128 + 2, false},
        {3 * 128 + 12, false},   {8 * 128 + 2, false},  {-1, false},          {-128, false},
        {MAP_CELL_TOTAL, false}, {32767, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Map.In_Playfield(c.Cell), c.In) << c.Cell;
    // At the map's corner 16384 would fold onto cell 0: it is still refused.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    EXPECT_TRUE(Map.In_Playfield(0));
    EXPECT_FALSE(Map.In_Playfield(MAP_CELL_TOTAL));
}

TEST(Map, NearestClearCellSearchesRings)
{
    MapFixture fixture;
    CELL centre = CELL(40 * 128 + 40);
    EXPECT_EQ(Map.Nearest_Clear_Cell(centre), centre);  // ring 0
    Map[centre].OccupancyBits = OCCUPY_BUILDING;
    // The last qualifying cell of ring 1: the rows above and below come
    // first, then the west and east cells.
    EXPECT_EQ(Map.Nearest_Clear_Cell(centre), CELL(40 * 128 + 41));
    // With the east cell unusable, the answer falls back to the west cell, the one before it in
    // the ring's order.
    Map[CELL(40 * 128 + 41)].LandType = LAND_WATER;
    EXPECT_EQ(Map.Nearest_Clear_Cell(centre), CELL(40 * 128 + 39));
    for (int y = 0; y < 128; y++) {
        for (int x = 0; x < 128; x++) Map[CELL(y * 128 + x)].LandType = LAND_WATER;
    }
    // 0 stands for no cell found. It cannot be mistaken for a hit here, since cell 0 lies outside
    // the fixture's playfield.
    EXPECT_EQ(Map.Nearest_Clear_Cell(centre), 0);
}

// A plain flood fill over the same passability, four neighbours, as the
// reference of the zone numbering.
int Plain_Zone_Count()
{
    // 0 means not reached yet; impassable cells keep it to the end.
    std::vector<int> zone(MAP_CELL_TOTAL, 0);
    // Looks the cell up before asking whether it is in the playfield, so callers must pass a
    // number from 0 to MAP_CELL_TOTAL - 1.
    auto passable = [](int cell) {
        const CellClass& c = Map[CELL(cell)];
        return Map.In_Playfield(cell) && (c.Is_Clear_To_Place() || c.LandType == LAND_WALL);
    };
    int zones = 0;
    std::vector<int> stack;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        if (zone[size_t(cell)] || !passable(cell)) continue;
        zones++;
        stack.push_back(cell);
        // Cells are numbered when pushed, not when popped, so none goes onto the stack twice.
        zone[size_t(cell)] = zones;
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            int x = at & 127;
            // West of column 0 and east of column 127 become -1; plain at - 1 or at + 1 would step
            // onto the neighbouring row. The rows above and below may run off the map and are
            // caught by the range test that follows.
            for (int n : {at - 128, at + 128, x > 0 ? at - 1 : -1, x < 127 ? at + 1 : -1}) {
                // The range test has to come first, as both the zone lookup and passable index by
                // n.
                if (n < 0 || n >= MAP_CELL_TOTAL || zone[size_t(n)] || !passable(n)) continue;
                zone[size_t(n)] = zones;
                stack.push_back(n);
            }
        }
    }
    return zones;
}

TEST(Map, ZonesSplitAtWaterButNotAtWalls)
{
    MapFixture fixture;
    EXPECT_EQ(Map.Zone_Reset(), 1);
    // A river across the map splits it in two.
    for (int y = 1; y < 127; y++) Map[CELL(y * 128 + 60)].LandType = LAND_WATER;
    // The river fills column 60 from row 1 to row 126, the full height of the playfield, so no way
    // round it remains.
    EXPECT_EQ(Map.Zone_Reset(), 2);
    EXPECT_NE(Map[CELL(10 * 128 + 10)].ZoneNumber, Map[CELL(10 * 128 + 100)].ZoneNumber);
    // Ground that cannot be crossed belongs to no zone and is numbered 0.
    EXPECT_EQ(Map[CELL(10 * 128 + 60)].ZoneNumber, 0);
    // A wall in the river joins the two sides again.
    Map[CELL(64 * 128 + 60)].LandType = LAND_WALL;
    EXPECT_EQ(Map.Zone_Reset(), 1);
    EXPECT_EQ(Map[CELL(10 * 128 + 10)].ZoneNumber, Map[CELL(10 * 128 + 100)].ZoneNumber);
    // A maze of islands: the same count as a plain flood fill.
    Map[CELL(64 * 128 + 60)].LandType = LAND_WATER;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        // 7919 leaves 4 when divided by 5, so this holds exactly for cell numbers divisible by 5.
        // As 128 leaves 3, the water shifts two columns to the right with each row.
        if ((cell * 7919) % 5 == 0) Map[CELL(cell)].LandType = LAND_WATER;
    }
    // Only the number of zones is compared; the two fills need not number them in the same order.
    EXPECT_EQ(Map.Zone_Reset(), Plain_Zone_Count());
}

TEST(Map, UpdateMapScansGrowthRateCellsAPass)
{
    RulesClass rules = Rules_With_Trigger_Types();
    MapFixture fixture(rules);
    Rules.GrowthRate = 100;
    Map.Update_Map();
    // The scan started at cell 0 and stops after 100 cells, keeping its place for the next pass.
    EXPECT_EQ(Map.OreScanCell, 100);
    Rules.GrowthRate = 0;  // counted down before it is tested: on to the end
    Map.Update_Map();
    // Having reached the end of the map, the scan starts over at cell 0.
    EXPECT_EQ(Map.OreScanCell, 0);
    Rules.OreGrows = Rules.OreSpreads = false;
    Rules.GrowthRate = 100;
    Map.Update_Map();
    // With growth and spreading both off, the scan does not advance, whatever the rate.
    EXPECT_EQ(Map.OreScanCell, 0);
    // A full scan grows the gold it found.
    Rules.OreGrows = true;
    // One pass now covers the whole map, so the gold is found and grown within a single call.
    Rules.GrowthRate = MAP_CELL_TOTAL;
    CellClass& gold = Map[CELL(20 * 128 + 20)];
    gold.OverlayType = 5;
    gold.OverlayData = 3;
    gold.Recalc_Land_Type();
    Map.Update_Map();
    EXPECT_EQ(gold.OverlayData, 4);
    // The list of cells waiting to grow is empty again once the full scan has dealt with it.
    EXPECT_EQ(Map.GrowthCount, 0);
}

// The pack of a map, with templates painted in a pattern that varies from
// cell to cell.
datakit::MapCells Varied_Cells()
{
    datakit::MapCells cells;
    // A fixed seed gives the same cells on each run. It must not be 0, because shifts and
    // exclusive ors of 0 yield 0 for ever.
    uint32_t state = 12345;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int cell = 0; cell < datakit::MAP_CELLS; cell++) {
        cells.Templates[size_t(cell)] = uint16_t(next() % 401);
        // Templates run from 0 to 399; the draw of 400 is turned into 0xFFFF, so some cells carry
        // no template.
        if (cells.Templates[size_t(cell)] == 400) cells.Templates[size_t(cell)] = 0xFFFF;
        cells.Icons[size_t(cell)] = uint8_t(next());
    }
    return cells;
}

// The assertions stop at the first wrong cell instead of reporting thousands, but they leave only
// this function: the calling test carries on.
void Expect_Cells(const datakit::MapCells& cells)
{
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        ASSERT_EQ(Map[CELL(cell)].TemplateType, cells.Templates[size_t(cell)]) << cell;
        ASSERT_EQ(Map[CELL(cell)].TemplateIcon, cells.Icons[size_t(cell)]) << cell;
    }
}

TEST(MapPack, ReadsTheKitsPackAndWritesItBack)
{
    MapFixture fixture;
    datakit::MapCells cells = Varied_Cells();
    std::vector<uint8_t> pack = datakit::Pack_Map(cells);
    // A map this varied packs to more than 32,000 bytes.
    EXPECT_GT(pack.size(), 32000u);
    // The buffer for writing back has this size, so a larger pack could not make the round trip.
    ASSERT_LE(pack.size(), size_t(MAP_PACK_BUFFER_SIZE));
    std::string error;
    ASSERT_TRUE(Map.Read_Map_Pack(pack.data(), int(pack.size()), false, error)) << error;
    Expect_Cells(cells);
    std::vector<uint8_t> written(MAP_PACK_BUFFER_SIZE);
    int length = Map.Write_Map_Pack(written.data(), int(written.size()));
    ASSERT_GT(length, 0);
    written.resize(size_t(length));
    // Equality byte for byte means that the game's writer must split and compress the blocks just
    // as the kit does, not merely produce something readable.
    EXPECT_EQ(written, pack);
}

TEST(MapPack, ReadsTheOldInterleavedForm)
{
    MapFixture fixture;
    datakit::MapCells cells = Varied_Cells();
    std::vector<uint8_t> pack = datakit::Pack_Map(cells, true);
    std::string error;
    // The flag must match the form the pack was made in: true here and in Pack_Map above, false
    // for the current form.
    ASSERT_TRUE(Map.Read_Map_Pack(pack.data(), int(pack.size()), true, error)) << error;
    Expect_Cells(cells);
}

TEST(MapPack, DamagedPacksAreRefusedAndLeaveTheCells)
{
    MapFixture fixture;
    datakit::MapCells cells;
    cells.Paint(500, 2, 2, 2);
    const std::vector<uint8_t> pack = datakit::Pack_Map(cells);
    struct Damage {
        const char* What;
        void (*Apply)(std::vector<uint8_t>&);
    };
    // A block starts with two 16-bit numbers, low byte first: its compressed length, then its
    // unpacked length. So 0xFF, 0x7F claims 32,767 compressed bytes, and 0x01, 0x20 claims 8,193
    // unpacked, one over the limit. 0xFF, 0x1F (8,191) and 0x00, 0x10 (4,096) are allowed lengths
    // that the data does not match.
    const Damage cases[] = {
        {"empty", [](std::vector<uint8_t>& p) { p.clear(); }},
        {"cut inside a header", [](std::vector<uint8_t>& p) { p.resize(2); }},
        {"cut inside a block", [](std::vector<uint8_t>& p) { p.resize(p.size() - 3); }},
        {"a block too few", [](std::vector<uint8_t>& p) {
             // The compressed length plus the 4 header bytes is where the second block begins;
             // cutting there leaves one whole, valid block and nothing after it.
             size_t first = size_t(p[0] | p[1] << 8) + 4;
             p.resize(first);
         }},
        {"compressed length past the end", [](std::vector<uint8_t>& p) { p[0] = 0xFF, p[1] = 0x7F; }},
        {"compressed length 0", [](std::vector<uint8_t>& p) { p[0] = 0, p[1] = 0; }},
        {"block larger than 8,192", [](std::vector<uint8_t>& p) { p[2] = 0x01, p[3] = 0x20; }},
        {"block length 0", [](std::vector<uint8_t>& p) { p[2] = 0, p[3] = 0; }},
        {"block that unpacks short", [](std::vector<uint8_t>& p) { p[2] = 0xFF, p[3] = 0x1F; }},
        {"block that unpacks long", [](std::vector<uint8_t>& p) { p[2] = 0x00, p[3] = 0x10; }},
    };
    for (const Damage& d : cases) {
        // A mark that the pack does not hold: if it survives, the refused read changed nothing in
        // this cell, even when the first blocks were sound.
        Map[CELL(9)].TemplateType = 77;
        std::vector<uint8_t> bad = pack;
        d.Apply(bad);
        std::string error;
        EXPECT_FALSE(Map.Read_Map_Pack(bad.data(), int(bad.size()), false, error)) << d.What;
        EXPECT_FALSE(error.empty()) << d.What;
        EXPECT_EQ(Map[CELL(9)].TemplateType, 77) << d.What;
    }
}

TEST(Map, ValidateTemplatesFindsBadCells)
{
    MapFixture fixture;
    EXPECT_TRUE(Map.Validate_Templates());
    Map[CELL(100)].TemplateType = 400;
    EXPECT_FALSE(Map.Validate_Templates());
    // Each bad value is put right before the next is set, so each refusal can come from one field
    // only.
    Map[CELL(100)].TemplateType = TEMPLATE_NONE;
    Map[CELL(100)].LandType = 9;
    EXPECT_FALSE(Map.Validate_Templates());
    Map[CELL(100)].LandType = 0;
    Map[CELL(100)].OverlayType = 25;
    EXPECT_FALSE(Map.Validate_Templates());
}

TEST(Map, MapRecordFillsItsBytesAndReadsBack)
{
    MapFixture fixture;
    Map.Init_Once();
    Map.Set_Map_Dimensions(4, 5, 60, 50);
    Map.Crates[2].Cell = 999;
    Map.GrowthCells[3] = 1234;
    Map.GrowthCount = 4;
    Map.OreScanCell = 321;
    RecordWriter writer;
    // The qualified calls walk one layer's own fields each. The record is these parts end to end,
    // so reading has to call them in the same order as writing.
    Map.ScreenClass::Walk(writer);
    Map.MapClass::Walk(writer);
    EXPECT_EQ(writer.Size(), 422);  // the map layer ends where the display's begins
    Map.DisplayClass::Walk(writer);
    EXPECT_EQ(writer.Size(), 484);
    std::vector<uint8_t> image = writer.Data();
    // Wipes the values just saved, so that the checks below can pass only on what the reader
    // brought back.
    Map.Clear_State();
    Map.Set_Map_Dimensions(0, 0, 1, 1);
    RecordReader reader(image.data(), int(image.size()));
    Map.ScreenClass::Walk(reader);
    Map.MapClass::Walk(reader);
    Map.DisplayClass::Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    EXPECT_EQ(Map.PlayfieldX, 4);
    EXPECT_EQ(Map.PlayfieldHeight, 50);
    EXPECT_EQ(Map.Crates[2].Cell, 999);
    EXPECT_EQ(Map.GrowthCells[3], 1234);
    EXPECT_EQ(Map.OreScanCell, 321);
    // A playfield width past the map is refused.
    image[8 + 8] = 200;
    RecordReader bad(image.data(), int(image.size()));
    Map.ScreenClass::Walk(bad);
    Map.MapClass::Walk(bad);
    EXPECT_FALSE(bad.Ok());
}

}  // namespace

namespace {

TEST(MapCells, SavedCellsAreTheChangedOnesAndLoadBack)
{
    MapFixture fixture;
    Map[CELL(5)].ZoneNumber = 3;     // a zone alone makes a cell differ
    Map[CELL(700)].JammedBy = 4;     // and so does jamming
    Map[CELL(9000)].TemplateType = 2;
    Map[CELL(9000)].TemplateIcon = 1;
    Map[CELL(9000)].LandType = LAND_WATER;
    std::vector<uint8_t> bytes(64 * 1024);
    BufferPipeClass pipe(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(Map.Save_Cells(pipe));
    ASSERT_EQ(bytes[0], 3);
    // A 4-byte count, then for each saved cell its 2-byte number and its record.
    size_t length = 4 + 3 * (2 + CELL_RECORD_SIZE);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 5);  // in cell order
    // An entry takes 57 bytes, 2 for the number and 55 for the record, so the second one starts at
    // 4 + 57.
    EXPECT_EQ(bytes[4 + 57] | bytes[5 + 57] << 8, 700);

    Map.Init_Cells();
    std::string error;
    BufferStrawClass straw(bytes.data(), int(length));
    ASSERT_TRUE(Map.Load_Cells(straw, error)) << error;
    // Follows a successful load, before the cells are used or saved again.
    ASSERT_TRUE(Map.Decode_Pointers());
    EXPECT_EQ(Map[CELL(5)].ZoneNumber, 3);
    EXPECT_EQ(Map[CELL(700)].JammedBy, 4);
    EXPECT_EQ(Map[CELL(9000)].TemplateType, 2);
    std::vector<uint8_t> again(64 * 1024);
    BufferPipeClass pipe2(again.data(), int(again.size()));
    ASSERT_TRUE(Map.Save_Cells(pipe2));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + long(length), again.begin()));

    struct Damage {
        const char* What;
        size_t Offset;
        uint8_t Value;
        size_t Length;
    };
    // Each case overwrites one byte and may shorten the input; the two cut cases write back the 3
    // already there, so only the length differs. 0x41 in the count gives 0x4103 = 16,643 cells,
    // and 0x40 in the first cell number gives 0x4005 = 16,389, both past 16,384. The 6 makes the
    // entry's number disagree with the record written for cell 5.
    const Damage cases[] = {
        {"count past the map", 1, 0x41, length},
        {"cut inside a record", 0, 3, length - 1},
        {"cut inside the count", 0, 3, 3},
        {"cell number off the map", 5, 0x40, length},
        {"record of another cell", 4, 6, length},
        {"field out of range", 4 + 2 + 54, 12, length},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + long(length));
        bad[d.Offset] = d.Value;
        // A leftover in a cell that the save does not mention; a refused load must clear it as
        // well.
        Map[CELL(77)].ZoneNumber = 9;
        BufferStrawClass damaged(bad.data(), int(d.Length));
        std::string why;
        EXPECT_FALSE(Map.Load_Cells(damaged, why)) << d.What;
        EXPECT_FALSE(why.empty()) << d.What;
        EXPECT_EQ(Map[CELL(5)].ZoneNumber, 0) << d.What;  // nothing half-read left
        EXPECT_EQ(Map[CELL(77)].ZoneNumber, 0) << d.What;
    }
}

}  // namespace

namespace {

TEST(MapSave, TheMapPartHoldsTheTheaterTheImageAndTheCells)
{
    MapFixture fixture;
    Map.Init_Once();
    CurrentScenario.Theater = THEATER_SNOW;
    Map.Set_Map_Dimensions(4, 5, 60, 50);
    Map.TacticalCoord = XY_Coord(10 * 256, 12 * 256);
    Map.DefaultShape = 5;
    Map[CELL(9000)].TemplateType = 2;
    Map[CELL(9000)].LandType = LAND_WATER;
    std::vector<uint8_t> bytes(64 * 1024);
    BufferPipeClass pipe(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(Map.Save_Map(pipe));
    EXPECT_EQ(bytes[0], THEATER_SNOW);
    // The cells follow the theater byte and the fixed-size image.
    const size_t cells = 1 + MAP_IMAGE_SIZE;
    EXPECT_EQ(bytes[cells], 1);  // one cell differs from a fresh one
    const size_t length = cells + 4 + 2 + CELL_RECORD_SIZE;
    EXPECT_EQ(bytes[cells + 4] | bytes[cells + 5] << 8, 9000);

    // Everything saved is changed first, so a load that skipped a part would show in the checks
    // below.
    CurrentScenario.Theater = THEATER_TEMPERATE;
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    Map.DefaultShape = 0;
    Map[CELL(9000)] = CellClass(CELL(9000));
    std::string error;
    BufferStrawClass straw(bytes.data(), int(length));
    ASSERT_TRUE(Map.Load_Map(straw, error)) << error;
    EXPECT_EQ(CurrentScenario.Theater, THEATER_SNOW);
    EXPECT_EQ(Map.PlayfieldX, 4);
    EXPECT_EQ(Map.PlayfieldHeight, 50);
    EXPECT_EQ(Map.TacticalCoord, XY_Coord(10 * 256, 12 * 256));
    EXPECT_EQ(Map.DefaultShape, 5);
    EXPECT_EQ(Map.Cells.Length(), MAP_CELL_TOTAL);
    EXPECT_EQ(Map[CELL(9000)].TemplateType, 2);
    std::vector<uint8_t> again(64 * 1024);
    BufferPipeClass pipe2(again.data(), int(again.size()));
    ASSERT_TRUE(Map.Save_Map(pipe2));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + long(length), again.begin()));

    // What a refused load leaves: the map as it was (the theater is
    // refused before anything is read), the image taken back with the cells
    // fresh, or the image read and the cells fresh.
    enum Left { UNTOUCHED, IMAGE_BACK, CELLS_FRESH };
    struct Damage {
        const char* What;
        size_t Offset;
        uint8_t Value;
        size_t Length;
        Left Leaves;
    };
    // The cut cases rewrite byte 0 with its own value and differ only in length; 100 bytes end
    // well inside the image. The width sits at byte 16 of the image, one further on here because
    // of the theater byte. 0x41 makes the count 0x4101 = 16,641, more than the map has.
    const Damage cases[] = {
        {"no theater byte", 0, THEATER_SNOW, 0, UNTOUCHED},
        {"a theater that is none", 0, 9, length, UNTOUCHED},
        {"cut inside the image", 0, THEATER_SNOW, 100, IMAGE_BACK},
        {"playfield wider than the map", 1 + 8 + 8, 200, length, IMAGE_BACK},
        {"cell count past the map", cells + 1, 0x41, length, CELLS_FRESH},
        {"cut inside the cells", 0, THEATER_SNOW, length - 1, CELLS_FRESH},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.What);
        std::vector<uint8_t> bad(bytes.begin(), bytes.begin() + long(length));
        bad[d.Offset] = d.Value;
        // A width of 90 against the saved 60 tells afterwards whose image the map holds: its own,
        // kept or taken back, or the one from the file.
        Map.Set_Map_Dimensions(2, 3, 90, 80);
        Map[CELL(9000)].TemplateType = 2;
        BufferStrawClass damaged(bad.data(), int(d.Length));
        std::string why;
        EXPECT_FALSE(Map.Load_Map(damaged, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(Map.PlayfieldWidth, d.Leaves == CELLS_FRESH ? 60 : 90);
        // Whatever the point of refusal, the map must be left with its full array of cells.
        EXPECT_EQ(Map.Cells.Length(), MAP_CELL_TOTAL);
        EXPECT_EQ(Map[CELL(9000)].TemplateType, d.Leaves == UNTOUCHED ? 2 : TEMPLATE_NONE);
    }
}

TEST(MapSave, EveryLayerFillsItsSpanOfTheImage)
{
    MapFixture fixture;
    EXPECT_EQ(Record_Size(static_cast<MouseClass&>(Map)), 10);
    RecordWriter image;
    Map.Walk_Map_Image(image);
    EXPECT_EQ(image.Size(), MAP_IMAGE_SIZE);
    // The mouse layer's record is the image's last ten bytes.
    RecordWriter head;
    // Layers are added in image order and the running size is checked at three borders, so a layer
    // that grows or shrinks is narrowed down to its group. From 1385 to 2885 are the power and
    // sidebar layers, 1500 bytes together; the tab, help and scroll layers add 94.
    Map.ScreenClass::Walk(head);
    Map.MapClass::Walk(head);
    Map.DisplayClass::Walk(head);
    Map.RadarClass::Walk(head);
    EXPECT_EQ(head.Size(), 1385);
    Map.PowerClass::Walk(head);
    Map.SidebarClass::Walk(head);
    EXPECT_EQ(head.Size(), 2885);
    Map.TabClass::Walk(head);
    Map.HelpClass::Walk(head);
    Map.ScrollClass::Walk(head);
    EXPECT_EQ(head.Size(), 2979);
}

}  // namespace
