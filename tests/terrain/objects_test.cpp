#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "support/bytepipes.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "model/ini.h"
#include "model/tables.h"
#include "net/session.h"
#include "shell/loop.h"
#include "terrain/terrainworld.h"
#include "tools/datakit/terrainart.h"

namespace {

using World = TerrainWorld;

// A cell with a wall, ore and a crater, for painting over.
void Litter(CELL cell)
{
    Map[cell].OverlayType = 0;
    Map[cell].OverlayData = 3;
    Map[cell].SmudgeType = 2;
    Map[cell].SmudgeData = 1;
}

TEST(TemplatePainting, PaintsOverWallsOreAndCratersAndLeavesNothingBehind)
{
    World world;
    const TemplateTypeClass* lake = TemplateTypeClass::From_Index(2);  // W2, 2 x 2
    CELL origin = World::Cell(20, 20);
    for (int offset : {0, 1, 128, 129}) Litter(CELL(origin + offset));
    Map[CELL(origin + 1)].OverlayType = 6;
    ASSERT_TRUE(lake->Create_At_Cell(origin));
    for (int offset : {0, 1, 128, 129}) {
        const CellClass& c = Map[CELL(origin + offset)];
        EXPECT_EQ(c.TemplateType, 2);
        EXPECT_EQ(c.OverlayType, CELL_OVERLAY_NONE);
        EXPECT_EQ(c.SmudgeType, CELL_SMUDGE_NONE);
        EXPECT_EQ(c.LandType, LAND_WATER);
    }
    EXPECT_EQ(Map[CELL(origin + 129)].TemplateIcon, 3);
    EXPECT_EQ(Templates.Count(), 0);
    // Clear ground is kept as no template.
    ASSERT_TRUE(TemplateTypeClass::From_Index(0)->Create_At_Cell(origin));
    EXPECT_EQ(Map[origin].TemplateType, TEMPLATE_NONE);
    EXPECT_EQ(Map[CELL(origin + 129)].TemplateIcon, 0);
    // Outside the playfield nothing is painted.
    ASSERT_TRUE(lake->Create_At_Cell(World::Cell(126, 126)));
    EXPECT_EQ(Map[World::Cell(126, 126)].TemplateType, 2);
    EXPECT_EQ(Map[World::Cell(127, 126)].TemplateType, TEMPLATE_NONE);
}

TEST(TemplatePainting, AnEmptyPositionIsLeftAlone)
{
    World world;
    for (int i = 3; i < 59; i++) {
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(i);
        int positions = type->Columns * type->Rows;
        if (positions < 4) continue;
        int last = positions - 1;
        CELL gap = CELL(World::Cell(30, 30) + last % type->Columns + 128 * (last / type->Columns));
        Litter(gap);
        ASSERT_TRUE(type->Create_At_Cell(World::Cell(30, 30)));
        EXPECT_EQ(Map[gap].TemplateType, TEMPLATE_NONE);
        EXPECT_EQ(Map[gap].OverlayType, 0);
        EXPECT_EQ(Map[World::Cell(30, 30)].TemplateType, i);
        return;
    }
    FAIL() << "no template with an empty position";
}

// A template that cannot be painted does not keep the one slot of its heap.
TEST(TemplatePainting, AnUnloadedTemplateFailsAndFreesItsSlot)
{
    World world;
    ASSERT_EQ(Templates.Length(), 1);
    const TemplateTypeClass* interior = TemplateTypeClass::From_Index(300);
    ASSERT_EQ(interior->ImageData, nullptr);
    EXPECT_FALSE(interior->Create_At_Cell(World::Cell(10, 10)));
    EXPECT_EQ(Templates.Count(), 0);
    EXPECT_TRUE(TemplateTypeClass::From_Index(1)->Create_At_Cell(World::Cell(10, 10)));
    EXPECT_EQ(Map[World::Cell(10, 10)].TemplateType, 1);
    // The editor's template waits in limbo until it is placed.
    ObjectClass* held = TemplateTypeClass::From_Index(1)->Create_Object(nullptr);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->IsInLimbo);
    EXPECT_EQ(TemplateTypeClass::From_Index(1)->Create_Object(nullptr), nullptr);
    EXPECT_TRUE(held->Unlimbo(Cell_Center_Coord(World::Cell(12, 12))));
    EXPECT_EQ(Templates.Count(), 0);
    EXPECT_EQ(Map[World::Cell(12, 12)].TemplateType, 1);
}

TEST(OverlayObjects, WallsOreAndCratesTakeTheirCells)
{
    World world;
    // A wall on the flag place is refused.
    Map[World::Cell(10, 10)].OverlayType = OVERLAY_FLAG_SPOT;
    new OverlayClass(0, World::Cell(10, 10), -1);
    EXPECT_EQ(Map[World::Cell(10, 10)].OverlayType, OVERLAY_FLAG_SPOT);
    // A wall for a house owns its cell and joins its neighbour.
    new OverlayClass(0, World::Cell(11, 12), 3);
    new OverlayClass(0, World::Cell(12, 12), -1);
    EXPECT_EQ(Map[World::Cell(11, 12)].OwnerHouse, 3);
    EXPECT_EQ(Map[World::Cell(11, 12)].OverlayData & 15, 2);  // east
    EXPECT_EQ(Map[World::Cell(11, 12)].LandType, LAND_WALL);
    EXPECT_EQ(OverlayClass::WallOwner, -1);
    // Ore starts from a density of one and has its value computed.
    new OverlayClass(5, World::Cell(20, 20), -1);
    EXPECT_EQ(Map[World::Cell(20, 20)].OverlayType, 5);
    EXPECT_EQ(Map[World::Cell(20, 20)].LandType, LAND_ORE);
    // A second overlay does not replace the first.
    new OverlayClass(21, World::Cell(20, 20), -1);
    EXPECT_EQ(Map[World::Cell(20, 20)].OverlayType, 5);
    // The water crate only floats; the land crate only lies on land.
    LandTable[LAND_CLEAR].Speed[SPEED_FLOAT] = FixedClass::From_Raw(0);
    LandTable[LAND_WATER].Speed[SPEED_FLOAT] = FixedClass::From_Raw(255);
    TemplateTypeClass::From_Index(1)->Create_At_Cell(World::Cell(40, 40));
    new OverlayClass(OVERLAY_WATER_CRATE, World::Cell(40, 41), -1);
    EXPECT_EQ(Map[World::Cell(40, 41)].OverlayType, CELL_OVERLAY_NONE);
    new OverlayClass(21, World::Cell(40, 40), -1);
    EXPECT_EQ(Map[World::Cell(40, 40)].OverlayType, CELL_OVERLAY_NONE);
    new OverlayClass(OVERLAY_WATER_CRATE, World::Cell(40, 40), -1);
    EXPECT_EQ(Map[World::Cell(40, 40)].OverlayType, OVERLAY_WATER_CRATE);
    EXPECT_EQ(Overlays.Count(), 0);
}

TEST(SmudgeObjects, CratersDeepenScorchesStayAndBibsCover)
{
    World world;
    COORDINATE centre = Cell_Center_Coord(World::Cell(10, 10));
    for (int i = 0; i < 6; i++) new SmudgeClass(3, centre, -1);
    EXPECT_EQ(Map[World::Cell(10, 10)].SmudgeType, 0);  // the centre spot's crater
    EXPECT_EQ(Map[World::Cell(10, 10)].SmudgeData, 4);
    // A crater at the lower right of its cell is the fifth crater.
    new SmudgeClass(0, (Cell_Center_Coord(World::Cell(11, 10)) & 0xFF00FF00u) | 0x00E000E0u, -1);
    EXPECT_EQ(Map[World::Cell(11, 10)].SmudgeType, 4);
    new SmudgeClass(7, Cell_Center_Coord(World::Cell(12, 10)), -1);
    new SmudgeClass(0, Cell_Center_Coord(World::Cell(12, 10)), -1);
    EXPECT_EQ(Map[World::Cell(12, 10)].SmudgeType, 7);
    EXPECT_EQ(Map[World::Cell(12, 10)].SmudgeData, 0);
    // A bib at the end of a row runs on into the next; cells outside the
    // playfield stay untouched.
    new SmudgeClass(12, Cell_Center_Coord(CELL(124 + 128 * 5)), 2);
    for (int x = 124; x < 128; x++) {
        const CellClass& top = Map[CELL(5 * 128 + x)];
        if (Map.In_Playfield(top.Cell_Number())) {
            EXPECT_EQ(top.SmudgeType, 12);
            EXPECT_EQ(top.SmudgeData, x - 124);
            EXPECT_EQ(top.OwnerHouse, 2);
        } else {
            EXPECT_EQ(top.SmudgeType, CELL_SMUDGE_NONE);
        }
    }
    EXPECT_EQ(Map[CELL(6 * 128 + 124)].SmudgeData, 4);
    EXPECT_EQ(Smudges.Count(), 0);
    EXPECT_EQ(SmudgeClass::SmudgeOwner, -1);
}

TEST(SmudgeObjects, DisownKeepsWallsAndStaysOnTheMap)
{
    World world;
    CELL corner = World::Cell(20, 20);
    new SmudgeClass(14, Cell_Center_Coord(corner), 1);
    Map[CELL(corner + 1)].OverlayType = 0;
    SmudgeClass* bib = static_cast<SmudgeClass*>(SmudgeTypeClass::From_Index(14)->Create_Object(nullptr));
    ASSERT_NE(bib, nullptr);
    bib->Disown(corner);
    EXPECT_EQ(Map[corner].SmudgeType, CELL_SMUDGE_NONE);
    EXPECT_EQ(Map[corner].OwnerHouse, -1);
    EXPECT_EQ(Map[CELL(corner + 1)].SmudgeType, 14);
    EXPECT_EQ(Map[CELL(corner + 1)].OwnerHouse, 1);
    // A bib disowned at the map's last cells reaches past it: those go.
    bib->Disown(CELL(MAP_CELL_TOTAL - 1));
    delete bib;
}

struct TerrainFight : ::testing::Test {
    World Scene;
    int32_t SavedFrame = Frame;
    ~TerrainFight() override { Frame = SavedFrame; }
    static void Frames(int count)
    {
        for (int i = 0; i < count; i++) {
            Frame++;
            for (int t = Terrains.Count() - 1; t >= 0; t--) Terrains.Active_Ptr(t)->Per_Tick_Logic();
        }
    }
};

TEST_F(TerrainFight, SmallArmsNothingHighExplosiveCrumbles)
{
    TerrainClass* tree = new TerrainClass(0, World::Cell(30, 30));
    ASSERT_EQ(Terrains.Count(), 1);
    EXPECT_TRUE(Map[World::Cell(30, 31)].OccupancyBits & OCCUPY_TERRAIN);
    EXPECT_EQ(Map[World::Cell(30, 31)].Terrain_Here(), tree);
    EXPECT_EQ(tree->Center_Coord(), XY_Coord(30 * 256 + 117, 30 * 256 + 437));
    int damage = 500;
    EXPECT_EQ(tree->Take_Damage(damage, 0, TERRAIN_WARHEAD_SA, nullptr), DAMAGE_NONE);
    EXPECT_EQ(tree->Strength, 800);
    damage = 2000;
    EXPECT_EQ(tree->Take_Damage(damage, 0, 1, nullptr, true), DAMAGE_DESTROYED);
    EXPECT_TRUE(tree->IsCrumbling);
    EXPECT_EQ(tree->AnimStage, 0);
    int frames = Keyframe_Count(tree->Class->ImageData);
    ASSERT_EQ(frames, 7);
    // One stage every two frames; gone at the step that reaches the last
    // frame of the shape.
    for (int stage = 1; stage < frames - 1; stage++) {
        Frames(2);
        ASSERT_EQ(Terrains.Count(), 1);
        EXPECT_EQ(tree->AnimStage, stage);
    }
    Frames(2);
    EXPECT_EQ(Terrains.Count(), 0);
    EXPECT_FALSE(Map[World::Cell(30, 31)].OccupancyBits & OCCUPY_TERRAIN);
}

TEST_F(TerrainFight, FireBurnsBurningIgnoresAllButFireAndImmuneNeverBurns)
{
    TerrainClass* tree = new TerrainClass(0, World::Cell(30, 30));
    int damage = 100;
    EXPECT_NE(tree->Take_Damage(damage, 0, TERRAIN_WARHEAD_FIRE, nullptr, true), DAMAGE_NONE);
    EXPECT_TRUE(tree->IsOnFire);
    int strength = tree->Strength;
    damage = 100;
    EXPECT_EQ(tree->Take_Damage(damage, 0, 1, nullptr, true), DAMAGE_NONE);
    EXPECT_EQ(tree->Strength, strength);
    // Out with strength left: standing again, and it may burn again.
    tree->Fire_Out();
    EXPECT_FALSE(tree->IsOnFire);
    EXPECT_FALSE(tree->IsCrumbling);
    EXPECT_TRUE(tree->Catch_Fire());
    // Destroyed while burning: it crumbles once the fire is out.
    damage = 5000;
    EXPECT_EQ(tree->Take_Damage(damage, 0, TERRAIN_WARHEAD_FIRE, nullptr, true), DAMAGE_DESTROYED);
    EXPECT_FALSE(tree->IsCrumbling);
    tree->Fire_Out();
    EXPECT_TRUE(tree->IsCrumbling);
    // A clump of trees is immune.
    TerrainClass* clump = new TerrainClass(15, World::Cell(40, 40));
    ASSERT_EQ(Terrains.Count(), 2);
    damage = 5000;
    EXPECT_EQ(clump->Take_Damage(damage, 0, TERRAIN_WARHEAD_FIRE, nullptr), DAMAGE_NONE);
    EXPECT_FALSE(clump->IsOnFire);
}

TEST_F(TerrainFight, PlacementBlocksAndRefuses)
{
    new TerrainClass(0, World::Cell(30, 30));
    ASSERT_EQ(Terrains.Count(), 1);
    // Its occupied cell is taken now.
    new TerrainClass(6, World::Cell(30, 31));
    EXPECT_EQ(Terrains.Count(), 1);
    // Ice only on water, with both its cells there.
    LandTable[LAND_CLEAR].Speed[SPEED_FLOAT] = FixedClass::From_Raw(0);
    LandTable[LAND_WATER].Speed[SPEED_FLOAT] = FixedClass::From_Raw(255);
    World::Set_Theater(THEATER_SNOW);
    TemplateTypeClass::From_Index(1)->Create_At_Cell(World::Cell(50, 50));
    new TerrainClass(21, World::Cell(50, 50));  // ICE02 over (50,50) and (50,51)
    EXPECT_EQ(Terrains.Count(), 1);
    TemplateTypeClass::From_Index(1)->Create_At_Cell(World::Cell(50, 51));
    TerrainClass* floe = new TerrainClass(21, World::Cell(50, 50));
    ASSERT_EQ(Terrains.Count(), 2);
    // Boxes are not of this theater.
    new TerrainClass(25, World::Cell(60, 60));
    EXPECT_EQ(Terrains.Count(), 2);
    // A footprint past the last cell of the map is blocked there.
    EXPECT_EQ(floe->Can_Enter_Cell(CELL(MAP_CELL_TOTAL - 1)), MOVE_NO);
    EXPECT_EQ(floe->Can_Enter_Cell(CELL(MAP_CELL_TOTAL)), MOVE_NO);
    // Radar pixels only within the picture.
    EXPECT_NE(floe->Radar_Icon_Of_Cell(World::Cell(50, 51)), nullptr);
    EXPECT_EQ(floe->Radar_Icon_Of_Cell(World::Cell(49, 50)), nullptr);
    EXPECT_EQ(floe->Radar_Icon_Of_Cell(World::Cell(50, 49)), nullptr);
    EXPECT_EQ(floe->Radar_Icon_Of_Cell(World::Cell(51, 50)), nullptr);
    EXPECT_EQ(floe->Radar_Icon_Of_Cell(World::Cell(50, 52)), nullptr);
}

int32_t Word_At(const std::vector<uint8_t>& bytes, size_t at)
{
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

TEST_F(TerrainFight, ACrumblingFireSurvivesASaveAndABadTypeIsRefused)
{
    TerrainClass* tree = new TerrainClass(3, World::Cell(30, 30));
    ASSERT_EQ(Terrains.Count(), 1);
    int slot = tree->ID;
    tree->AnimStage = 3;
    tree->StageDelay = 2;
    tree->StageTimer = 5;
    tree->IsOnFire = 1;
    tree->IsCrumbling = 1;
    VectorPipe pipe;
    ASSERT_TRUE(Terrains.Save(pipe));
    // The count, the slot, then the object part and the terrain fields.
    ASSERT_EQ(pipe.Bytes.size(), size_t(8 + TERRAIN_RECORD_SIZE));
    size_t own = 8 + OBJECT_RECORD_SIZE;
    EXPECT_EQ(Word_At(pipe.Bytes, own), 3);
    EXPECT_EQ(pipe.Bytes[own + 4], 0);  // the timer's source
    EXPECT_EQ(Word_At(pipe.Bytes, own + 5), Frame);
    EXPECT_EQ(Word_At(pipe.Bytes, own + 9), 5);
    EXPECT_EQ(Word_At(pipe.Bytes, own + 13), 2);
    EXPECT_EQ(Word_At(pipe.Bytes, own + 17), 3);
    EXPECT_EQ(pipe.Bytes[own + 21], 3);

    ASSERT_TRUE(Terrains.Release_All());
    VectorStraw straw(pipe.Bytes);
    std::string why;
    ASSERT_TRUE(Terrains.Load(straw, &why)) << why;
    ASSERT_TRUE(Terrains.Decode_Pointers());
    TerrainClass* back = Terrains.Raw_Ptr(slot);
    EXPECT_EQ(back->AnimStage, 3);
    EXPECT_EQ(back->StageDelay, 2);
    EXPECT_EQ(back->StageTimer.Value(), 5u);
    EXPECT_TRUE(back->IsOnFire);
    EXPECT_TRUE(back->IsCrumbling);
    EXPECT_EQ(back->Class.ID, 3);
    EXPECT_EQ(back->Strength, 800);

    std::vector<uint8_t> bad = pipe.Bytes;
    bad[own + 17] = TERRAIN_COUNT;
    ASSERT_TRUE(Terrains.Release_All());
    VectorStraw bad_straw(bad);
    EXPECT_FALSE(Terrains.Load(bad_straw, &why));
    EXPECT_EQ(Terrains.Count(), 0);
}

// The sections read back what the data kit writes, and the game writes the
// same text again.
std::unique_ptr<INIClass> Parsed(const std::string& text)
{
    auto ini = std::make_unique<INIClass>();
    EXPECT_TRUE(Parse_Ini(*ini, text));
    return ini;
}

std::vector<std::pair<std::string, std::string>> Entries(const INIClass& ini, const char* section)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (int i = 0; i < ini.Entry_Count(section); i++) {
        const char* name = ini.Get_Entry(section, i);
        char value[256] = {};
        ini.Get_String(section, name, "", value, sizeof value);
        out.emplace_back(name, value);
    }
    return out;
}

void Read_All(INIClass& ini)
{
    ScenarioInitDepth++;
    TerrainClass::Read_Scenario_Section(ini);
    OverlayClass::Read_Scenario_Section(ini);
    SmudgeClass::Read_Scenario_Section(ini);
    ScenarioInitDepth--;
}

TEST(TerrainSections, GameAndKitWriteTheSameText)
{
    World world;
    datakit::BusyMap busy = datakit::Busy_Map();
    std::unique_ptr<INIClass> kit = Parsed(datakit::Busy_Map_Text(busy));
    Read_All(*kit);
    EXPECT_EQ(Terrains.Count(), int(busy.Terrain.size()));
    INIClass game;
    TerrainClass::Write_Scenario_Section(game);
    OverlayClass::Write_Scenario_Section(game);
    SmudgeClass::Write_Scenario_Section(game);
    for (const char* section : {"TERRAIN", "OverlayPack", "SMUDGE"}) {
        EXPECT_EQ(Entries(game, section), Entries(*kit, section)) << section;
        EXPECT_FALSE(Entries(game, section).empty()) << section;
    }
    // Both read back to the same cells.
    std::vector<uint8_t> overlays;
    for (int i = 0; i < MAP_CELL_TOTAL; i++) overlays.push_back(Map[CELL(i)].OverlayType);
    for (int i = 0; i < MAP_CELL_TOTAL; i++) {
        if (i < 128 || i > 16256) continue;
        ASSERT_EQ(overlays[size_t(i)], busy.Overlays[size_t(i)]) << i;
    }
    for (const datakit::SmudgeEntry& s : busy.Smudges) {
        EXPECT_STREQ(SmudgeTypeClass::From_Index(Map[CELL(s.Cell)].SmudgeType)->IniName, s.Name.c_str());
        EXPECT_EQ(Map[CELL(s.Cell)].SmudgeData, s.Data);
    }
}

TEST(TerrainSections, AnEmptyMapStillWritesItsOverlayPack)
{
    World world;
    std::unique_ptr<INIClass> parsed = Parsed("[OVERLAY]\n300=SBAG\n");
    INIClass& ini = *parsed;
    OverlayClass::Write_Scenario_Section(ini);
    EXPECT_FALSE(ini.Is_Present("OVERLAY"));
    EXPECT_TRUE(ini.Is_Present("OverlayPack"));
    datakit::IniWriter kit;
    datakit::Put_Overlay_Pack(kit, std::vector<uint8_t>(MAP_CELL_TOTAL, 0xFF));
    EXPECT_EQ(Entries(ini, "OverlayPack"), Entries(*Parsed(kit.Text()), "OverlayPack"));
    // Bibs are never written.
    new SmudgeClass(12, Cell_Center_Coord(World::Cell(10, 10)), -1);
    SmudgeClass::Write_Scenario_Section(ini);
    EXPECT_FALSE(ini.Is_Present("SMUDGE"));
}

// Bad input in the three sections: what is skipped, and what is laid.
TEST(TerrainSections, BadEntriesAreSkipped)
{
    World world;
    std::vector<uint8_t> overlays(MAP_CELL_TOTAL, 0xFF);
    overlays[300] = 0;          // a wall
    overlays[301] = 30;         // no overlay
    overlays[302] = 254;        // no overlay
    overlays[100] = 5;          // the top row
    overlays[16256] = 5;        // the bottom row's first cell takes one
    overlays[16257] = 5;
    overlays[9000] = 9;         // in the second block
    datakit::IniWriter kit;
    kit.Section("Basic").Entry("NewINIFormat", 3);
    datakit::Put_Overlay_Pack(kit, overlays);
    kit.Section("SMUDGE")
        .Entry("1", "CR3,300,2")
        .Entry("2", "SC2,20000,0")
        .Entry("3", "SC2,-5,0")
        .Entry("4", "NOSUCH,310,0")
        .Entry("5", "SC2")
        .Entry("6", "SC2,312");
    kit.Section("TERRAIN").Entry("400", "T01").Entry("99999", "T01").Entry("-3", "T01").Entry("500", "NOSUCH").Entry(
        "700", "BOXES01");
    std::unique_ptr<INIClass> ini = Parsed(kit.Text());
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    Read_All(*ini);
    EXPECT_EQ(Map[CELL(300)].OverlayType, 0);
    EXPECT_EQ(Map[CELL(301)].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Map[CELL(302)].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Map[CELL(100)].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Map[CELL(16256)].OverlayType, 5);
    EXPECT_EQ(Map[CELL(16257)].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Map[CELL(9000)].OverlayType, 9);
    // The named crater at its stage.
    EXPECT_EQ(Map[CELL(300)].SmudgeType, 2);
    EXPECT_EQ(Map[CELL(300)].SmudgeData, 2);
    EXPECT_EQ(Map[CELL(312)].SmudgeType, 7);
    EXPECT_EQ(Map[CELL(310)].SmudgeType, CELL_SMUDGE_NONE);
    // Only the tree in its own theater at a cell of the map.
    ASSERT_EQ(Terrains.Count(), 1);
    EXPECT_EQ(Cell_Of_Coord(Terrains.Active_Ptr(0)->Coord), 400);

    // A pack cut short lays what came before the damage and says so.
    std::string text = kit.Text();
    std::unique_ptr<INIClass> cut = Parsed(text);
    std::vector<uint8_t> block(32000);
    int length = cut->Get_Base64_Block("OverlayPack", block.data(), int(block.size()));
    ASSERT_GT(length, 8);
    INIClass shorter;
    shorter.Put_Int("Basic", "NewINIFormat", 3);
    shorter.Put_Base64_Block("OverlayPack", block.data(), length - 5);
    for (int i = 0; i < MAP_CELL_TOTAL; i++) Map[CELL(i)].OverlayType = CELL_OVERLAY_NONE;
    EXPECT_FALSE(OverlayClass::Read_Scenario_Section(shorter));
    EXPECT_EQ(Map[CELL(300)].OverlayType, 0);
    EXPECT_EQ(Map[CELL(9000)].OverlayType, CELL_OVERLAY_NONE);
    // A block header that names more than is there.
    block[0] = 0xFF;
    block[1] = 0x7F;
    INIClass bad_header;
    bad_header.Put_Int("Basic", "NewINIFormat", 3);
    bad_header.Put_Base64_Block("OverlayPack", block.data(), length);
    for (int i = 0; i < MAP_CELL_TOTAL; i++) Map[CELL(i)].OverlayType = CELL_OVERLAY_NONE;
    EXPECT_FALSE(OverlayClass::Read_Scenario_Section(bad_header));
    EXPECT_EQ(Map[CELL(300)].OverlayType, CELL_OVERLAY_NONE);
    // Not Base64 at all.
    EXPECT_FALSE(OverlayClass::Read_Scenario_Section(*Parsed("[Basic]\nNewINIFormat=3\n[OverlayPack]\n1=!!!!****\n")));
}

TEST(TerrainSections, TheOlderListAndItsCrates)
{
    World world;
    ScenarioInitDepth++;
    std::unique_ptr<INIClass> old = Parsed("[OVERLAY]\n300=SBAG\n301=WCRATE\n50=SBAG\n302=NOSUCH\n");
    OverlayClass::Read_Scenario_Section(*old);
    EXPECT_EQ(Map[CELL(300)].OverlayType, 0);
    EXPECT_EQ(Map[CELL(300)].OwnerHouse, -1);  // no building to own it
    EXPECT_EQ(Map[CELL(301)].OverlayType, 21);
    EXPECT_EQ(Map[CELL(50)].OverlayType, CELL_OVERLAY_NONE);
    // The list is read after a pack only under a section spelled "Overlay".
    std::unique_ptr<INIClass> upper = Parsed("[Basic]\nNewINIFormat=3\n[OVERLAY]\n400=SBAG\n");
    OverlayClass::Read_Scenario_Section(*upper);
    EXPECT_EQ(Map[CELL(400)].OverlayType, CELL_OVERLAY_NONE);
    std::unique_ptr<INIClass> exact = Parsed("[Basic]\nNewINIFormat=3\n[Overlay]\n400=SBAG\n");
    OverlayClass::Read_Scenario_Section(*exact);
    EXPECT_EQ(Map[CELL(400)].OverlayType, 0);
    // Skirmish and multiplayer games drop the list's crates.
    GameType saved = Session.Type;
    Session.Type = GAME_SKIRMISH;
    std::unique_ptr<INIClass> crates = Parsed("[OVERLAY]\n500=WCRATE\n501=SBAG\n");
    OverlayClass::Read_Scenario_Section(*crates);
    Session.Type = saved;
    EXPECT_EQ(Map[CELL(500)].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Map[CELL(501)].OverlayType, 0);
    ScenarioInitDepth--;
}

}  // namespace
