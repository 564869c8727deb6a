#include "display/display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/mapfixture.h"
#include "display/sidebar.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "model/logic.h"
#include "houses/trigtype.h"
#include "library/buffer.h"
#include "library/font.h"
#include "library/iconcache.h"
#include "library/iconset.h"
#include "library/mix.h"
#include "model/qvfile.h"
#include "platform/debug.h"
#include "shell/palettes.h"
#include "shell/shapedraw.h"
#include "support/testsupport.h"
#include "terrain/overlay.h"
#include "terrain/template.h"
#include "terrain/theater.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/mapwriter.h"
#include "ui/scheme.h"
#include "units/unit.h"
#include "support/keptfont.h"
#include "model/logic.h"

namespace {

// The player's house (1) and another (2), for the objects a test makes.
class CombatHouses {
public:
    CombatHouses() : Saved(PlayerPtr)
    {
        Player = new HouseClass(1);
        Enemy = new HouseClass(2);
        PlayerPtr = Player;
    }
    ~CombatHouses() { PlayerPtr = Saved; }
    CombatHouses(const CombatHouses&) = delete;
    CombatHouses& operator=(const CombatHouses&) = delete;
    HouseClass* Player;
    HouseClass* Enemy;

private:
    HouseClass* Saved;
};

}  // namespace

namespace {

// The map with the data set's archives open, as at game start, so that
// the theater's archive and its template icon sets can be found.
class ScenarioFixture {
public:
    ScenarioFixture() : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(testsupport::Data_Dir());
        Main = new MixArchiveClass("MAIN.MIX", nullptr);
        General = new MixArchiveClass("GENERAL.MIX", nullptr);
        for (const char* name : {"ambush", "alarm"}) new TriggerTypeClass(name);
    }
    ~ScenarioFixture()
    {
        Invalidate_Icon_Cache();
        delete TheaterArchive;
        TheaterArchive = nullptr;
        LastTheater = THEATER_NONE;
        delete General;
        delete Main;
        std::filesystem::current_path(Old);
    }
    ScenarioFixture(const ScenarioFixture&) = delete;
    ScenarioFixture& operator=(const ScenarioFixture&) = delete;

    MapFixture Fixture;

private:
    std::filesystem::path Old;
    MixArchiveClass* Main;
    MixArchiveClass* General;
};

// Collects the debugger lines while alive.
class DebugLines {
public:
    DebugLines() { Old = platform::Set_Debug_Sink(&Sink); Text().clear(); }
    ~DebugLines() { platform::Set_Debug_Sink(Old); }
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;
    static std::string& Text()
    {
        static std::string text;
        return text;
    }

private:
    static void Sink(const char* text) { Text() += text; }
    platform::DebugSink Old;
};

TEST(ScenarioMap, KitScenarioReadsWritesAndReadsBack)
{
    ScenarioFixture s;
    QVFileClass file("SCG01EA.INI");
    INIClass ini;
    ASSERT_TRUE(ini.Load(file));
    ASSERT_TRUE(Map.Read_Scenario_Section(ini));
    EXPECT_EQ(CurrentScenario.Theater, THEATER_TEMPERATE);
    EXPECT_EQ(Map.PlayfieldX, 20);
    EXPECT_EQ(Map.PlayfieldY, 30);
    EXPECT_EQ(Map.PlayfieldWidth, 64);
    EXPECT_EQ(Map.PlayfieldHeight, 48);
    EXPECT_EQ(CurrentScenario.Waypoints[0], 35 * 128 + 25);
    EXPECT_EQ(CurrentScenario.Waypoints[98], 40 * 128 + 30);
    EXPECT_EQ(CurrentScenario.Waypoints[2], -1);
    EXPECT_TRUE(Map[CELL(35 * 128 + 25)].HasWaypoint);
    for (CELL bookmark : CurrentScenario.ViewBookmarks) EXPECT_EQ(bookmark, 40 * 128 + 30);
    // The view starts 10 columns left and 8 rows above the home waypoint.
    EXPECT_EQ(Coord_X(Map.DesiredTacticalCoord) >> 8, 20);
    EXPECT_EQ(Coord_Y(Map.DesiredTacticalCoord) >> 8, 32);
    // Both cells share the one trigger of its type.
    TriggerClass* trigger = Map[CELL(36 * 128 + 26)].CellTrigger;
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(static_cast<TriggerClass*>(Map[CELL(36 * 128 + 27)].CellTrigger), trigger);
    EXPECT_EQ(trigger->AttachCount, 2);
    // The lake's water came from its template's icons.
    EXPECT_EQ(Map[CELL(50 * 128 + 40)].TemplateType, 2);
    EXPECT_EQ(Map[CELL(51 * 128 + 41)].TemplateIcon, 3);
    EXPECT_EQ(Map[CELL(51 * 128 + 41)].LandType, LAND_WATER);
    EXPECT_EQ(Map[CELL(33 * 128 + 22)].TemplateType, 1);
    EXPECT_EQ(Map[CELL(0)].TemplateType, TEMPLATE_NONE);

    INIClass written;
    written.Put_Int("Basic", "NewINIFormat", 3);  // the scenario writer's part
    Map.Write_Map_Sections(written);
    std::vector<CellClass> before(Map.Cells.Length());
    for (int cell = 0; cell < Map.Cells.Length(); cell++) before[size_t(cell)] = Map[CELL(cell)];
    Map.Clear_State();
    CurrentScenario = ScenarioClass();
    for (int i = 0; i < Triggers.Count(); i++) Triggers.Active_Ptr(i)->AttachCount = 0;
    ASSERT_TRUE(Map.Read_Scenario_Section(written));
    EXPECT_EQ(Map.PlayfieldWidth, 64);
    EXPECT_EQ(CurrentScenario.Waypoints[99], 31 * 128 + 50);
    EXPECT_EQ(static_cast<TriggerClass*>(Map[CELL(36 * 128 + 27)].CellTrigger), trigger);
    for (int cell = 0; cell < Map.Cells.Length(); cell++) {
        const CellClass& a = before[size_t(cell)];
        const CellClass& b = Map[CELL(cell)];
        ASSERT_EQ(a.TemplateType, b.TemplateType) << cell;
        ASSERT_EQ(a.TemplateIcon, b.TemplateIcon) << cell;
        ASSERT_EQ(a.LandType, b.LandType) << cell;
        ASSERT_EQ(a.HasWaypoint, b.HasWaypoint) << cell;
        ASSERT_EQ(a.CellTrigger.ID, b.CellTrigger.ID) << cell;
    }
}

TEST(ScenarioMap, WithoutHomeWaypointHomeIsNearThePlayfieldCorner)
{
    MapFixture fixture;
    INIClass ini;
    ASSERT_TRUE(Parse_Ini(ini, "[Map]\nX=30\nY=40\nWidth=50\nHeight=50\n"));
    ASSERT_TRUE(Map.Read_Scenario_Section(ini));
    EXPECT_EQ(CurrentScenario.Waypoints[98], 44 * 128 + 35);
    EXPECT_EQ(Coord_X(Map.DesiredTacticalCoord) >> 8, 30);  // 25 held to the playfield
    EXPECT_EQ(Coord_Y(Map.DesiredTacticalCoord) >> 8, 40);
    // Defaults: the playfield 1, 1, 126 x 126.
    INIClass empty;
    ASSERT_TRUE(Map.Read_Scenario_Section(empty));
    EXPECT_EQ(Map.PlayfieldX, 1);
    EXPECT_EQ(Map.PlayfieldWidth, 126);
}

TEST(ScenarioMap, DamagedSectionsRefuseTheScenarioOrSkipTheEntry)
{
    // The valid part every case starts from.
    const std::string map = "[Map]\nX=1\nY=1\nWidth=100\nHeight=100\n";
    struct Case {
        const char* What;
        std::string Text;
        bool Read;
        const char* Message;  // what the debugger line must say
    };
    datakit::IniWriter pack;
    datakit::MapCells cells;
    std::vector<uint8_t> packed = datakit::Pack_Map(cells);
    packed.resize(packed.size() / 2);
    datakit::Put_Base64_Section(pack, "MapPack", packed);
    const Case cases[] = {
        {"width 0", "[Map]\nWidth=0\n", false, "[Map]"},
        {"height below 0", "[Map]\nHeight=-5\n", false, "[Map]"},
        {"playfield past the right edge", "[Map]\nX=100\nWidth=29\n", false, "[Map]"},
        {"playfield past the bottom", "[Map]\nY=2\nHeight=127\n", false, "[Map]"},
        {"negative corner", "[Map]\nX=-1\nWidth=10\n", false, "[Map]"},
        {"unknown theater", "[Map]\nTheater=JUNGLE\n", false, "[Map]"},
        {"pack cut in half", map + pack.Text(), false, "[MapPack]"},
        {"waypoint past the map", map + "[Waypoints]\n3=16384\n", true, "[Waypoints]"},
        {"waypoint below -1", map + "[Waypoints]\n3=-7\n", true, "[Waypoints]"},
        {"waypoint not a number", map + "[Waypoints]\n3=12x\n", true, "[Waypoints]"},
        {"trigger cell past the map", map + "[CellTriggers]\n16384=ambush\n", true, "[CellTriggers]"},
        {"trigger cell negative", map + "[CellTriggers]\n-3=ambush\n", true, "[CellTriggers]"},
        {"trigger cell not a number", map + "[CellTriggers]\nabc=ambush\n", true, "[CellTriggers]"},
        {"trigger that does not exist", map + "[CellTriggers]\n300=nothing\n", true, "[CellTriggers]"},
    };
    for (const Case& c : cases) {
        MapFixture fixture;
        new TriggerTypeClass("ambush");
        INIClass ini;
        ASSERT_TRUE(Parse_Ini(ini, c.Text)) << c.What;
        DebugLines lines;
        EXPECT_EQ(Map.Read_Scenario_Section(ini), c.Read) << c.What;
        EXPECT_NE(DebugLines::Text().find(c.Message), std::string::npos) << c.What << ": " << DebugLines::Text();
        EXPECT_EQ(CurrentScenario.Waypoints[3], -1) << c.What;
        EXPECT_EQ(Triggers.Count(), 0) << c.What;
    }
}

TEST(ScenarioMap, SecondTriggerForACellIsIgnored)
{
    MapFixture fixture;
    new TriggerTypeClass("ambush");
    new TriggerTypeClass("alarm");
    INIClass ini;
    ASSERT_TRUE(Parse_Ini(ini, "[CellTriggers]\n300=ambush\n0300=alarm\n301=alarm\n"));
    ASSERT_TRUE(Map.Read_Scenario_Section(ini));
    TriggerClass* first = Map[CELL(300)].CellTrigger;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Class_Of()->Name(), "ambush");
    EXPECT_EQ(first->AttachCount, 1);
    TriggerClass* second = Map[CELL(301)].CellTrigger;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AttachCount, 1);
}

TEST(Display, LayersAndRedrawMarks)
{
    MapFixture fixture;
    Map.Init_Once();
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    Map.Set_Tactical_Position(Cell_Center_Coord(CELL(10 * 128 + 10)) & 0xFF00FF00u);
    Map.Draw_Layer(false);  // takes up the position
    EXPECT_TRUE(Map.In_View(CELL(10 * 128 + 10)));
    EXPECT_FALSE(Map.In_View(CELL(9 * 128 + 10)));
    EXPECT_FALSE(Map.In_View(CELL(MAP_CELL_TOTAL)));
    Map.RedrawChanged = 0;
    Map.Mark_Cell_For_Redraw(CELL(10 * 128 + 11));
    EXPECT_TRUE(Map.Is_Cell_Marked(CELL(10 * 128 + 11)));
    EXPECT_TRUE(Map.RedrawChanged);
    Map.Render();
    EXPECT_FALSE(Map.Is_Cell_Marked(CELL(10 * 128 + 11)));
    EXPECT_FALSE(Map.RedrawChanged);
    // A complete request stays through a later plain one.
    Map.Mark_For_Redraw(true);
    Map.Mark_For_Redraw(false);
    EXPECT_TRUE(Map.RedrawAll);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(Map.Coord_To_Pixel(Cell_Center_Coord(CELL(10 * 128 + 11)), x, y));
    EXPECT_EQ(x, 36);
    EXPECT_EQ(y, 12);
    EXPECT_FALSE(Map.Coord_To_Pixel(0, x, y));
    EXPECT_FALSE(Map.Coord_To_Pixel(Cell_Center_Coord(CELL(100 * 128 + 100)), x, y));
}

}  // namespace

namespace {

// Draws the kit scenario's cells into a page of memory.
class DrawnMap : public ::testing::Test {
protected:
    DrawnMap() : Page(640, 400, Pixels.data(), int(Pixels.size())), View(&Page, 0, 0, 640, 400)
    {
        Vantrel = new MixArchiveClass("VANTREL.MIX", nullptr);
        Vantrel->Cache();
        Old = Set_Draw_Page(&View);
        Map.Init_Once();
        QVFileClass file("SCG01EA.INI");
        INIClass ini;
        Loaded = ini.Load(file) && Map.Read_Scenario_Section(ini);
        Map.Set_View_Dimensions(0, 16, 20, 16);
        Map.Set_Tactical_Position(XY_Coord(40 * 256, 50 * 256));
        Map.Draw_Layer(false);
    }
    ~DrawnMap() override
    {
        Set_Draw_Page(Old);
        delete Vantrel;
        // The shapes the map's layers loaded once lay in that archive: they
        // are looked up again without it.
        Map.Init_Once();
        StripShapes = nullptr;
    }

    // The 24 x 24 pixels at (x, y) of the view.
    std::vector<uint8_t> Block(int x, int y) const
    {
        std::vector<uint8_t> out;
        for (int row = 0; row < 24; row++) {
            for (int col = 0; col < 24; col++) out.push_back(Pixels[size_t((16 + y + row) * 640 + x + col)]);
        }
        return out;
    }
    static std::vector<uint8_t> Icon(const void* set, int icon)
    {
        int stored = Icon_Set_Map(set)[icon];
        const uint8_t* p = Icon_Set_Data(set) + stored * 24 * 24;
        return std::vector<uint8_t>(p, p + 24 * 24);
    }

    ScenarioFixture Scenario;
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(640 * 400, 0);
    PixelBufferClass Page;
    ViewPortClass View;
    MixArchiveClass* Vantrel;
    ViewPortClass* Old;
    bool Loaded;
};

TEST_F(DrawnMap, CellsDrawTheirTemplatePlacementSquareAndFlag)
{
    ASSERT_TRUE(Loaded);
    const TemplateTypeClass* lake = TemplateTypeClass::From_Index(2);
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(lake->ImageData, nullptr);
    CELL cell = CELL(51 * 128 + 41);  // icon 3 of W2, one column and row into the view
    int32_t drawn = CellDrawCount;
    Map[cell].Draw_It(24, 24);
    EXPECT_EQ(CellDrawCount, drawn + 1);
    EXPECT_EQ(Block(24, 24), Icon(lake->ImageData, 3));
    // Clear ground draws the clear template's icon for the cell's position.
    CELL clear = CELL(50 * 128 + 52);
    const TemplateTypeClass* ground = TemplateTypeClass::From_Index(0);
    ASSERT_NE(ground->ImageData, nullptr);
    Map[clear].Draw_It(12 * 24, 0);
    EXPECT_EQ(Block(12 * 24, 0), Icon(ground->ImageData, Map[clear].Clear_Icon()));
    // Skip draws nothing.
    std::vector<uint8_t> before = Block(48, 48);
    Map[CELL(52 * 128 + 42)].Draw_It(48, 48, true);
    EXPECT_EQ(Block(48, 48), before);

    // The placement square, drawn after what stands on the cell: allowed
    // (icon 0) or refused (icon 2).
    ASSERT_NE(TransIcons, nullptr);
    Map[clear].HasPlacementCursor = 1;
    Map.IsProximate = 1;
    Map[clear].Draw_It(0, 0);
    Map[clear].Draw_Placement_Cursor(0, 0);
    std::vector<uint8_t> allowed = Block(0, 0);
    Map.IsProximate = 0;
    Map[clear].Draw_It(0, 0);
    Map[clear].Draw_Placement_Cursor(0, 0);
    std::vector<uint8_t> refused = Block(0, 0);
    EXPECT_NE(allowed, refused);
    EXPECT_EQ(allowed[0], Icon(TransIcons, 0)[0]);
    EXPECT_EQ(refused[0], Icon(TransIcons, 2)[0]);
    Map[clear].HasPlacementCursor = 0;

    // A planted flag waves over the ground, in its house's colours.
    ASSERT_NE(FlagShapes, nullptr);
    Map[clear].HasFlag = 1;
    Map[clear].Draw_It(0, 0);
    std::vector<uint8_t> plain_flag = Block(0, 0);
    EXPECT_NE(plain_flag, Icon(ground->ImageData, Map[clear].Clear_Icon()));
    HouseClass* owner = new HouseClass(3);
    ASSERT_NE(owner, nullptr);
    owner->ColorScheme = 5;
    ColorScheme saved = ColorSchemes[5];
    for (int c = 0; c < 256; c++) ColorSchemes[5].RemapTable[c] = uint8_t(c == 0 ? 0 : 255 - c);
    Map[clear].OwnerHouse = 3;
    Map[clear].Draw_It(0, 0);
    std::vector<uint8_t> remapped = Block(0, 0);
    ColorSchemes[5] = saved;
    std::vector<uint8_t> bare = Icon(ground->ImageData, Map[clear].Clear_Icon());
    int flag_pixels = 0;
    for (size_t i = 0; i < bare.size(); i++) {
        if (plain_flag[i] == bare[i]) continue;  // ground under the flag
        flag_pixels++;
        EXPECT_EQ(remapped[i], 255 - plain_flag[i]) << i;
    }
    EXPECT_GT(flag_pixels, 0);
    delete owner;
    Map[clear].OwnerHouse = -1;
    Map[clear].HasFlag = 0;

    // The debug view shows the cell's number and zone in place of its ground.
    DebugCellInfo = true;
    Map[cell].Draw_It(24, 24);
    DebugCellInfo = false;
    EXPECT_NE(Block(24, 24), Icon(lake->ImageData, 3));
}

// The editor tints each cell by how infantry get through it and outlines
// its current cell; the game view does neither.
TEST_F(DrawnMap, EditorTintsPassabilityAndOutlinesItsCell)
{
    ASSERT_TRUE(Loaded);
    const TemplateTypeClass* lake = TemplateTypeClass::From_Index(2);
    const TemplateTypeClass* ground = TemplateTypeClass::From_Index(0);
    CELL water = CELL(51 * 128 + 41);
    CELL clear = CELL(50 * 128 + 52);
    auto tinted = [](std::vector<uint8_t> pixels, const uint8_t* table) {
        for (uint8_t& p : pixels) p = table[p];
        return pixels;
    };
    std::vector<uint8_t> bare = Icon(ground->ImageData, Map[clear].Clear_Icon());
    EditorPassability = true;
    Map[clear].Draw_It(0, 0);
    EXPECT_EQ(Block(0, 0), bare);  // not in the editing mode
    EditorMode = true;
    Map[water].Draw_It(24, 24);
    EXPECT_EQ(Block(24, 24), tinted(Icon(lake->ImageData, 3), PassabilityTints[TINT_BLOCKED]));
    Map[clear].Draw_It(0, 0);
    EXPECT_EQ(Block(0, 0), tinted(bare, PassabilityTints[TINT_FAST]));
    // The tints differ from the plain colours and from each other.
    EXPECT_NE(tinted(bare, PassabilityTints[TINT_FAST]), bare);
    EXPECT_NE(tinted(bare, PassabilityTints[TINT_FAST]), tinted(bare, PassabilityTints[TINT_BLOCKED]));
    EditorPassability = false;

    EditCell = clear;
    Map[clear].Draw_It(0, 0);
    std::vector<uint8_t> marked = Block(0, 0);
    for (int i = 0; i < 24; i++) {
        EXPECT_EQ(marked[size_t(i)], 5);
        EXPECT_EQ(marked[size_t(23 * 24 + i)], 5);
        EXPECT_EQ(marked[size_t(i * 24)], 5);
        EXPECT_EQ(marked[size_t(i * 24 + 23)], 5);
    }
    EXPECT_EQ(marked[size_t(12 * 24 + 12)], bare[size_t(12 * 24 + 12)]);
    Map[water].Draw_It(24, 24);
    EXPECT_EQ(Block(24, 24), Icon(lake->ImageData, 3));
    // Cell 0 is no current cell.
    EditCell = 0;
    Map[clear].Draw_It(0, 0);
    EXPECT_EQ(Block(0, 0), bare);
    EditorMode = false;
}

TEST_F(DrawnMap, TheTheaterMakesEveryColourTableFromItsPalette)
{
    ASSERT_TRUE(Loaded);
    const uint8_t* tables[] = {TranslucentTable,      WhiteTranslucentTable, ShadowTable,      ShroudTable,
                               GreyFadingTables,      TranslucencyTables,    LightTranslucentTable,
                               DimTranslucentTable,   ObjectShadowTable,     AirShadowTable,   DarkenTable,
                               InvulnerableRemap,     DefaultFadingTable};
    for (const uint8_t* table : tables) ASSERT_NE(table, nullptr);
    EXPECT_EQ(ObjectShadowTable, ShadowTable);
    EXPECT_EQ(AirShadowTable, TranslucencyTables);

    // Another theater rebuilds the tables in place from its own colours.
    std::vector<uint8_t> temperate(ShadowTable, ShadowTable + 512);
    const uint8_t* shadow = ShadowTable;
    Map.Set_Theater(THEATER_SNOW);
    EXPECT_EQ(ShadowTable, shadow);
    EXPECT_NE(std::vector<uint8_t>(ShadowTable, ShadowTable + 512), temperate);
    Map.Set_Theater(THEATER_TEMPERATE);
    EXPECT_EQ(std::vector<uint8_t>(ShadowTable, ShadowTable + 512), temperate);
}

// A pending tile is drawn in place of the placement square, each cell of the
// footprint with the tile's icon that falls on it; a pending smudge or
// overlay alike with its own picture. Outside the editor the square stays.
TEST_F(DrawnMap, TheEditorsCursorShowsThePendingTileSmudgeOrOverlay)
{
    ASSERT_TRUE(Loaded);
    ASSERT_NE(TransIcons, nullptr);
    const TemplateTypeClass* lake = TemplateTypeClass::From_Index(2);
    ASSERT_NE(lake, nullptr);
    ASSERT_NE(lake->ImageData, nullptr);
    ASSERT_GE(lake->Columns, 2);
    const CELL corner = CELL(50 * 128 + 52);
    const CELL right = CELL(corner + 1);
    const CELL below = CELL(corner + 128);
    Map.PendingObject = lake;
    Map.CursorCell = corner;
    Map.CursorOffset = 0;
    Map.IsProximate = 1;
    for (CELL c : {corner, right, below}) Map[c].HasPlacementCursor = 1;
    EditorMode = true;
    Map[corner].Draw_Placement_Cursor(0, 0);
    Map[right].Draw_Placement_Cursor(24, 0);
    Map[below].Draw_Placement_Cursor(0, 24);
    EXPECT_EQ(Block(0, 0), Icon(lake->ImageData, 0));
    EXPECT_EQ(Block(24, 0), Icon(lake->ImageData, 1));
    EXPECT_EQ(Block(0, 24), Icon(lake->ImageData, lake->Columns));
    // The cursor's centre cell stands in the tile's middle: the corner is
    // counted from the footprint's top left, not from the pointed cell.
    Map.CursorCell = right;
    Map.CursorOffset = -1;
    Map[right].Draw_Placement_Cursor(24, 0);
    EXPECT_EQ(Block(24, 0), Icon(lake->ImageData, 1));

    struct Case {
        const char* What;
        const ObjectTypeClass* Type;
    };
    const SmudgeTypeClass* crater = SmudgeTypeClass::From_Index(0);
    const OverlayTypeClass* ore = nullptr;
    for (int o = 0; o < 40 && ore == nullptr; ++o) {
        const OverlayTypeClass* type = OverlayTypeClass::From_Index(o);
        if (type != nullptr && type->IsOre && type->ImageData != nullptr) ore = type;
    }
    for (const Case& c : {Case{"smudge", crater}, Case{"overlay", ore}}) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Type, nullptr);
        Map.CursorCell = corner;
        Map.CursorOffset = 0;
        Map.PendingObject = c.Type;
        Map[corner].Draw_It(0, 0);
        const std::vector<uint8_t> ground = Block(0, 0);
        Map[corner].Draw_Placement_Cursor(0, 0);
        EXPECT_NE(Block(0, 0), ground);
        EXPECT_NE(Block(0, 0)[0], Icon(TransIcons, 0)[0]) << "no square";
    }

    // Outside the editor the square, whatever is pending.
    EditorMode = false;
    Map.PendingObject = lake;
    Map[corner].Draw_Placement_Cursor(0, 0);
    EXPECT_EQ(Block(0, 0)[0], Icon(TransIcons, 0)[0]);
    Map.PendingObject = nullptr;
    for (CELL c : {corner, right, below}) Map[c].HasPlacementCursor = 0;
    Map.CursorCell = -1;
}

TEST_F(DrawnMap, TheEditorDrawsItsPendingObjectUnderTheCursor)
{
    ASSERT_TRUE(Loaded);
    CombatHouses houses;
    UnitClass* pending = new UnitClass(0, 1);  // in limbo: not yet placed
    ASSERT_NE(pending, nullptr);
    CELL cursor = CELL(53 * 128 + 45);
    const COORDINATE unplaced = pending->Coord;
    Map.PendingObjectPtr = pending;
    Map.CursorCell = cursor;
    Map.Draw_Layer(true);
    EXPECT_EQ(pending->Coord, unplaced) << "only the editor shows it";
    EditorMode = true;
    Map.Draw_Layer(true);
    EditorMode = false;
    EXPECT_EQ(pending->Coord, Cell_Center_Coord(cursor));
    Map.PendingObjectPtr = nullptr;
    delete pending;
}

TEST(ColourTables, EachTableShadesAsItsUseWants)
{
    // A palette of the game's kind: grey ramps in 16..239 and in the
    // translucent colours 240..254, colour 12 black, 13 dark grey, 15 white.
    PaletteClass saved = GamePalette;
    for (int c = 0; c < 256; c++) {
        uint8_t v = uint8_t(c >= 240 ? (c - 240) * 63 / 15 : c / 4);
        GamePalette[c] = RGBClass(v, v, v);
    }
    GamePalette[12] = RGBClass(0, 0, 0);
    GamePalette[13] = RGBClass(16, 16, 16);
    GamePalette[14] = RGBClass(40, 40, 40);
    GamePalette[15] = RGBClass(63, 63, 63);
    Build_Theater_Tables(THEATER_TEMPERATE);
    auto light = [](int colour) {
        const RGBClass& c = GamePalette[colour];
        return c.Red + c.Green + c.Blue;
    };
    // What a table does to the ground colours: -1 darkens, 1 lightens.
    auto shade = [&](const uint8_t* table) {
        long before = 0, after = 0;
        for (int c = 16; c < 240; c++) {
            before += light(c);
            after += light(table[c]);
        }
        return after < before ? -1 : after > before ? 1 : 0;
    };
    // Which colour of a picture picks which row of a set (255: drawn as is).
    struct Set {
        const char* Name;
        const uint8_t* Table;
        std::vector<std::pair<int, int>> Rows;
        int Shade;  // of the first row
    };
    std::vector<std::pair<int, int>> smoke;
    for (int c = 32; c < 40; c++) smoke.push_back({c, c - 32});
    for (auto [c, row] : {std::pair{12, 8}, {15, 9}, {14, 10}, {13, 11}, {4, 12}}) smoke.push_back({c, row});
    const Set sets[] = {
        {"shadow", ShadowTable, {{4, 0}}, -1},
        {"white", WhiteTranslucentTable, {{1, 0}}, 1},
        {"shroud", ShroudTable, {{16, 0}, {15, 1}, {14, 2}, {13, 3}}, -1},
        {"greys", GreyFadingTables, {{12, 0}, {15, 1}, {14, 2}, {13, 3}}, -1},
        {"smoke", TranslucentTable, smoke, -1},
        {"translucency", TranslucencyTables, {{4, 0}}, 0},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.Name);
        std::vector<int> index(256, 255);
        for (auto [colour, row] : set.Rows) index[size_t(colour)] = row;
        EXPECT_EQ(std::vector<int>(set.Table, set.Table + 256), index);
        if (set.Shade != 0) { EXPECT_EQ(shade(set.Table + 256), set.Shade); }
    }
    // The single tables into the translucent colours keep 0 and 241..255.
    for (const uint8_t* table : {DefaultFadingTable, LightTranslucentTable, DimTranslucentTable}) {
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[250], 250);
        for (int c = 1; c <= 240; c++) EXPECT_TRUE(table[c] >= 240 && table[c] <= 254) << c;
    }
    EXPECT_EQ(shade(DefaultFadingTable), -1);
    EXPECT_EQ(shade(LightTranslucentTable), 1);
    EXPECT_EQ(shade(DarkenTable), -1);
    EXPECT_EQ(shade(InvulnerableRemap), 1);
    // Snow's shadow darkens less.
    std::vector<uint8_t> ground(ShadowTable + 256, ShadowTable + 512);
    Build_Theater_Tables(THEATER_SNOW);
    long temperate = 0, snow = 0;
    for (int c = 16; c < 240; c++) {
        temperate += light(ground[size_t(c)]);
        snow += light(ShadowTable[256 + c]);
    }
    EXPECT_GT(snow, temperate);
    GamePalette = saved;
    Build_Theater_Tables(THEATER_TEMPERATE);
}

TEST_F(DrawnMap, CompleteDrawRedrawsEveryRevealedCell)
{
    ASSERT_TRUE(Loaded);
    Map.Set_Map_Dimensions(20, 30, 64, 48);
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = 1;
    int32_t drawn = CellDrawCount;
    Map.Draw_Layer(false);  // nothing marked, no redraw asked
    EXPECT_EQ(CellDrawCount, drawn);
    Map.Draw_Layer(true);
    EXPECT_GE(CellDrawCount - drawn, 20 * 16);
    const TemplateTypeClass* lake = TemplateTypeClass::From_Index(2);
    // The lake's cell (40, 50) is the view's corner cell.
    EXPECT_EQ(Block(0, 0), Icon(lake->ImageData, 0));
}

}  // namespace

namespace {

TEST(ScenarioMap, LargeBridgeIsDamagedByOneHitAndFallsWithTheNext)
{
    ScenarioFixture s;
    CombatHouses houses;
    QVFileClass file("SCG01EA.INI");
    INIClass ini;
    ASSERT_TRUE(ini.Load(file));
    ASSERT_TRUE(Map.Read_Scenario_Section(ini));
    ASSERT_EQ(Map[CELL(61 * 128 + 31)].TemplateType, 131);
    EXPECT_EQ(Map.Count_Intact_Bridges(), 1);
    // The river crosses the playfield under the bridge's deck.
    for (int x = Map.PlayfieldX; x < Map.PlayfieldX + Map.PlayfieldWidth; x++) {
        if (x < 30 || x > 32) Map[CELL(61 * 128 + x)].LandType = LAND_WATER;
    }
    EXPECT_EQ(Map[CELL(61 * 128 + 30)].LandType, LAND_RIVER);
    EXPECT_EQ(Map[CELL(61 * 128 + 31)].LandType, LAND_ROAD);
    LandTable[LAND_RIVER] = LandTable[LAND_WATER];
    EXPECT_EQ(Map.Zone_Reset(), 1);
    CurrentScenario.IntactBridges = Map.Count_Intact_Bridges();

    EXPECT_FALSE(Map.Destroy_Bridge_At(CELL(61 * 128 + 31)));
    EXPECT_EQ(Map[CELL(60 * 128 + 30)].TemplateType, 378);
    EXPECT_EQ(Map[CELL(61 * 128 + 31)].TemplateIcon, 4);
    EXPECT_FALSE(CurrentScenario.IsBridgeDestroyed);
    EXPECT_EQ(Map.Zone_Reset(), 1);

    EXPECT_TRUE(Map.Destroy_Bridge_At(CELL(62 * 128 + 32)));
    EXPECT_EQ(Map[CELL(61 * 128 + 31)].TemplateType, 132);
    EXPECT_EQ(Map[CELL(61 * 128 + 31)].LandType, LAND_RIVER);
    EXPECT_TRUE(CurrentScenario.IsBridgeDestroyed);
    EXPECT_EQ(CurrentScenario.IntactBridges, 0);
    EXPECT_EQ(Map.Zone_Reset(), 2);
    EXPECT_EQ(Map.Count_Intact_Bridges(), 0);
    // Anything else is no bridge.
    EXPECT_FALSE(Map.Destroy_Bridge_At(CELL(10 * 128 + 10)));
    EXPECT_FALSE(Map.Destroy_Bridge_At(CELL(0)));
}

TEST(ScenarioMap, TriggerLeavingTheGameLeavesItsCells)
{
    MapFixture fixture;
    new TriggerTypeClass("ambush");
    INIClass ini;
    ASSERT_TRUE(Parse_Ini(ini, "[CellTriggers]\n300=ambush\n301=ambush\n"));
    ASSERT_TRUE(Map.Read_Scenario_Section(ini));
    TriggerClass* trigger = Map[CELL(300)].CellTrigger;
    ASSERT_NE(trigger, nullptr);
    Map.Detach_Trigger(As_Target(trigger) & 0x00FFFFFFu);  // not a trigger's target: nothing
    EXPECT_TRUE(Map[CELL(300)].CellTrigger.Is_Valid());
    Map.Detach_Trigger(As_Target(trigger));
    EXPECT_FALSE(Map[CELL(300)].CellTrigger.Is_Valid());
    EXPECT_FALSE(Map[CELL(301)].CellTrigger.Is_Valid());
}

TEST(ScenarioMap, CloseObjectPicksTheNearestWithinReach)
{
    MapFixture fixture;
    CombatHouses houses;
    CELL cell = CELL(40 * 128 + 40);
    UnitClass* near = new UnitClass(0, 1);
    near->Coord = Cell_Center_Coord(cell) + 40;
    UnitClass* next = new UnitClass(0, 1);
    next->Coord = Cell_Center_Coord(CELL(cell + 1));
    Map[cell].Occupy_Down(near);
    Map[CELL(cell + 1)].Occupy_Down(next);
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(cell)), near);
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(CELL(cell + 1)) - 20), next);
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(cell) + 100), near);  // nearer of the two
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(CELL(cell + 5))), nullptr);
    // A cloaked vehicle of another house is not picked.
    near->House = houses.Enemy;
    near->CloakState = 2;
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(cell)), nullptr);  // the next is a cell away
    EXPECT_EQ(Map.Close_Object(Cell_Center_Coord(cell) + 100), next);
}

}  // namespace

namespace {

TEST_F(DrawnMap, ScrollingMovesThePictureAndRedrawsTheUncoveredStrip)
{
    ASSERT_TRUE(Loaded);
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = Map[CELL(cell)].IsFullyVisible = 1;
    Map.Draw_Layer(true);
    std::vector<uint8_t> second = Block(24, 0);
    // Less than a pixel: taken at once, nothing moves.
    Map.Set_Tactical_Position(Map.TacticalCoord + 3);
    Map.Draw_Layer(false);
    EXPECT_EQ(Map.TacticalCoord, Map.DesiredTacticalCoord);
    EXPECT_EQ(Block(24, 0), second);
    // One cell east: the second column is now the first, the new last
    // column drawn fresh.
    Map.Set_Tactical_Position(XY_Coord(41 * 256, 50 * 256));
    int32_t drawn = CellDrawCount;
    Map.Draw_Layer(false);
    EXPECT_EQ(Coord_X(Map.TacticalCoord) >> 8, 41);
    EXPECT_EQ(Block(0, 0), second);
    EXPECT_GT(CellDrawCount, drawn);
    EXPECT_LT(CellDrawCount - drawn, 20 * 17);  // strips only
    // Unseen cells are drawn black.
    Map.Unmap_Cell(CELL(51 * 128 + 42));
    Map.Draw_Layer(false);
    EXPECT_EQ(Block(24, 24), std::vector<uint8_t>(24 * 24, 12));
}

}  // namespace

namespace {

TEST_F(DrawnMap, OverlaysDrawOverTheGround)
{
    ASSERT_TRUE(Loaded);
    const OverlayTypeClass* gold = OverlayTypeClass::From_Index(5);
    const OverlayTypeClass* sandbags = OverlayTypeClass::From_Index(0);
    ASSERT_NE(gold->ImageData, nullptr);  // the theater's ore
    ASSERT_NE(sandbags->ImageData, nullptr);
    CELL cell = CELL(50 * 128 + 52);
    const TemplateTypeClass* ground = TemplateTypeClass::From_Index(0);
    std::vector<uint8_t> bare = Icon(ground->ImageData, Map[cell].Clear_Icon());
    Map[cell].OverlayType = 5;
    Map[cell].OverlayData = 11;
    Map[cell].Draw_It(0, 0);
    std::vector<uint8_t> ore = Block(0, 0);
    EXPECT_NE(ore, bare);
    Map[cell].OverlayData = 0;  // thinner ore: fewer nuggets
    Map[cell].Draw_It(0, 0);
    EXPECT_NE(Block(0, 0), ore);
    Map[cell].OverlayType = 0;
    Map[cell].OverlayData = 0x2F;  // past the last frame: the ground alone
    Map[cell].Draw_It(0, 0);
    EXPECT_EQ(Block(0, 0), bare);
    Map[cell].OverlayData = 0x0F;
    Map[cell].Draw_It(0, 0);
    EXPECT_NE(Block(0, 0), bare);
}

}  // namespace

namespace {

// A cell the view shows only in part draws only that part: ore and a planted
// flag in the cells along the view's top and right edges leave the rows above
// the view (the tab row) and the columns right of it (the sidebar) as they
// were, whatever those held.
TEST_F(DrawnMap, CellsAtTheViewsEdgesDrawNothingOutsideIt)
{
    ASSERT_TRUE(Loaded);
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = Map[CELL(cell)].IsFullyVisible = 1;
    // Half a cell off the grid: the view (20 x 16 cells at (0, 16)) shows the
    // top half of row 50 and the left half of column 60.
    const int left = 40;
    const int top = 50;
    std::vector<CELL> edge;
    for (int x = left; x <= left + 20; x++) edge.push_back(CELL(top * 128 + x));
    for (int y = top + 1; y <= top + 16; y++) edge.push_back(CELL(y * 128 + left + 20));
    for (CELL cell : edge) {
        Map[cell].OverlayType = 5;  // the theater's ore, its densest frame
        Map[cell].OverlayData = 11;
    }
    CELL corner = CELL(top * 128 + left + 20);
    Map[corner].HasFlag = 1;
    Map[CELL(top * 128 + left + 10)].HasFlag = 1;
    for (uint8_t fill : {uint8_t(0), uint8_t(0xA5)}) {
        std::fill(Pixels.begin(), Pixels.end(), fill);
        Map.Set_Tactical_Position(XY_Coord(left * 256 + 128, top * 256 + 128));
        Map.DisplayClass::Draw_Layer(true);
        ASSERT_EQ(Map.TacticalCoord, XY_Coord(left * 256 + 128, top * 256 + 128));
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < 400; y++) {
            for (int x = 0; x < 640; x++) {
                bool in_view = x < 480 && y >= 16;
                uint8_t pixel = Pixels[size_t(y * 640 + x)];
                if (!in_view && pixel != fill) outside++;
                if (in_view && pixel != fill) inside++;
            }
        }
        EXPECT_EQ(outside, 0) << "fill " << int(fill);
        EXPECT_GT(inside, 480 * 384 / 2) << "fill " << int(fill);
    }
    for (CELL cell : edge) {
        Map[cell].OverlayType = CELL_OVERLAY_NONE;
        Map[cell].OverlayData = 0;
    }
    Map[corner].HasFlag = 0;
    Map[CELL(top * 128 + left + 10)].HasFlag = 0;
}

// The debug cell view and the editor's labels of a cell the view shows only
// in part stay inside the view too: a label longer than its cell, or one
// at its right half, is cut at the view's edge.
TEST_F(DrawnMap, DebugAndEditorLabelsOfEdgeCellsStayInsideTheView)
{
    ASSERT_TRUE(Loaded);
    std::vector<uint8_t> font = datakit::Write_Font(datakit::Game_Font_Design("8POINT.FNT"));
    ASSERT_FALSE(font.empty());
    testsupport::KeptFont kept;
    Set_Font(font.data());
    TriggerTypeClass* type = new TriggerTypeClass();
    ASSERT_NE(type, nullptr);
    type->Parse_Entry("averylongtriggername", "0,-1,0,0,0,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    ASSERT_NE(trigger, nullptr);
    const CELL cell = CELL(55 * 128 + 45);
    Map[cell].CellTrigger = trigger;
    Map[cell].HasWaypoint = 1;
    const int old_waypoint = CurrentScenario.Waypoints[3];
    const int old_home = CurrentScenario.Waypoints[WAYPOINT_HOME];
    CurrentScenario.Waypoints[3] = cell;
    CurrentScenario.Waypoints[WAYPOINT_HOME] = cell;
    struct Case {
        const char* What;
        bool Debug;
        int X, Y;
    };
    // The view is 480 x 384 at (0, 16): a cell at x 468 shows its left
    // half, one at y -12 its bottom half.
    const Case cases[] = {
        {"debug view, right edge", true, 468, 100},
        {"debug view, top edge", true, 200, -12},
        {"editor labels, right edge", false, 468, 100},
        {"editor labels, near the right edge", false, 444, 200},
        {"editor labels, top edge", false, 200, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        DebugCellInfo = c.Debug;
        EditorMode = !c.Debug;
        std::fill(Pixels.begin(), Pixels.end(), uint8_t(0xA5));
        Map[cell].Draw_It(c.X, c.Y);
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < 400; y++) {
            for (int x = 0; x < 640; x++) {
                bool in_view = x < 480 && y >= 16;
                if (Pixels[size_t(y * 640 + x)] != 0xA5) (in_view ? inside : outside)++;
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 0);
    }
    DebugCellInfo = false;
    EditorMode = false;
    CurrentScenario.Waypoints[3] = old_waypoint;
    CurrentScenario.Waypoints[WAYPOINT_HOME] = old_home;
    Map[cell].HasWaypoint = 0;
    Map[cell].CellTrigger = QVPtr<TriggerClass>();
}

}  // namespace
