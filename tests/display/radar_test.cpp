// The radar over the sidebar: its geometry on playfields of several sizes,
// the cell-by-cell drawing against a whole drawing, the colours of what the
// player knows, switching with its animations and sounds, the house logic
// that drives it, clicks, the brackets at the map's edges and the saved
// record's checks. On the headless display, the data set's shapes and
// sounds and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/radar.h"
#include "display/mouse.h"
#include "display/sidebar.h"
#include "houses/house.h"
#include "houses/special.h"
#include "library/font.h"
#include "library/iconset.h"
#include "library/mix.h"
#include "library/sound.h"
#include "model/fightfixture.h"
#include "model/saveload.h"
#include "shell/event.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "terrain/template.h"
#include "ui/uifixture.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int AREA_X = 496;
constexpr int AREA_Y = 21;
constexpr int DOME = 6;

// A started game's screen with the combat world's two houses on a map of
// the temperate theater, the view beside a shown sidebar.
class RadarScreen : public ::testing::Test {
protected:
    RadarScreen()
    {
        MixArchiveClass::Cache_By_Name("SOUNDS.MIX");
        TemplateTypeClass::Populate_Heap();
        SmudgeTypeClass::Populate_Heap();
        World.Player->ColorScheme = 1;
        World.Enemy->ColorScheme = 2;
        Map.ArrayCellCount = MAP_CELL_TOTAL;
        // The sidebar's pieces come from this data set's archives.
        for (const void*& piece : SidePieces) piece = nullptr;
        MouseClass::Reset_Shapes();
        Map.SidebarClass::Init_Once();
        Map.Set_Theater(THEATER_TEMPERATE);
        ShowWholeMap = false;
        Map.Activate(1);
        Use_Playfield(1, 1, 126, 126);
        OutList.Clear();
    }
    ~RadarScreen() override
    {
        OutList.Clear();
        Unselect_All();
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        Map.Radar_Activate(4);
        Map.RadarJammed = 0;
        Map.OutlineGrow = 0;
        Map.Activate(0);
        ScreenGadgets = nullptr;
        for (const void*& piece : SidePieces) piece = nullptr;
        // No font is left selected once the data set's fonts go.
        CurrentFontWidths = nullptr;
        MouseClass::Reset_Shapes();
        ActivationShapes = PulseShapes = FrameShapes = nullptr;
        TransIcons = ShadowShapes = FlagShapes = nullptr;
        ShowWholeMap = false;
    }

    // A new scenario's map of the playfield, the radar on at once and drawn.
    static void Use_Playfield(int x, int y, int width, int height)
    {
        Map.Set_Map_Dimensions(x, y, width, height);
        Map.Clear_State();
        Map.Activate(1);
        Map.Set_Tactical_Position(Cell_Center_Coord(CELL((y + 2) * 128 + x + 2)));
        Map.Radar_Activate(3);
        Map.RadarClass::Draw_Layer(true);
    }

    // The radar window's pixels on the hidden page.
    static std::vector<uint8_t> Radar_Pixels()
    {
        std::vector<uint8_t> out;
        HiddenView.Lock();
        for (int y = 14; y < 154; y++) {
            const uint8_t* row = HiddenView.Get_Offset() + size_t(y) * size_t(HiddenView.Stride());
            out.insert(out.end(), row + 480, row + 640);
        }
        HiddenView.Unlock();
        return out;
    }
    static int Pixel(int x, int y)
    {
        HiddenView.Lock();
        int p = HiddenView.Get_Offset()[size_t(y) * size_t(HiddenView.Stride()) + size_t(x)];
        HiddenView.Unlock();
        return p;
    }
    // The radar pixel at the top left of a cell's square.
    static int Cell_Pixel(int x, int y, int dx = 0, int dy = 0)
    {
        return Pixel(AREA_X + Map.ImageOffsetX + (x - Map.ViewCellX) * Map.ZoomFactor + dx,
                     AREA_Y + Map.ImageOffsetY + (y - Map.ViewCellY) * Map.ZoomFactor + dy);
    }
    // Renders until the radar has nothing left to draw, then the number of
    // pixels that differ from a whole drawing of the same state.
    static int Differences_From_Whole()
    {
        for (int i = 0; i < 60 && (Map.RadarRedraw || RadarFullRedraw); i++) Map.RadarClass::Draw_Layer(false);
        std::vector<uint8_t> parts = Radar_Pixels();
        RadarFullRedraw = true;
        Map.RadarClass::Draw_Layer(false);
        std::vector<uint8_t> whole = Radar_Pixels();
        int differ = 0;
        for (size_t i = 0; i < parts.size(); i++) differ += parts[i] != whole[i];
        return differ;
    }
    static void Frame_Update()
    {
        int key = 0;
        Map.Update(key, 300, 200);
    }
    static bool Playing(const char* name) { return Is_Sample_Playing(MixArchiveClass::Retrieve(name)); }

    UiScreen Screen;
    FightWorld World;
};

TEST_F(RadarScreen, GeometryFollowsThePlayfield)
{
    struct Case {
        int Width, Height;
        bool Whole;  // after one toggle from the starting close view
        bool CanZoom;
        int Zoom, OffsetX, OffsetY, Across, Down;
        bool Framed;
    } cases[] = {
        {42, 42, false, false, 3, 1, 1, 42, 42, false},   {64, 64, true, true, 2, 0, 0, 64, 64, false},
        {50, 40, true, true, 2, 14, 24, 50, 40, true},    {50, 40, false, true, 3, 1, 4, 42, 40, false},
        {40, 30, false, false, 3, 4, 19, 40, 30, false},  {126, 126, true, true, 1, 2, 2, 124, 124, true},
    };
    for (const Case& c : cases) {
        std::string name = std::to_string(c.Width) + "x" + std::to_string(c.Height) + (c.Whole ? " whole" : " close");
        Use_Playfield(1, 1, c.Width, c.Height);
        EXPECT_TRUE(Map.Zoomed) << name;
        EXPECT_EQ(Map.Can_Zoom(), c.CanZoom) << name;
        if (c.Whole || !c.CanZoom) Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
        EXPECT_EQ(bool(Map.Zoomed), !c.Whole) << name;
        Map.RadarClass::Draw_Layer(true);
        EXPECT_EQ(Map.ZoomFactor, c.Zoom) << name;
        EXPECT_EQ(Map.ImageOffsetX, c.OffsetX) << name;
        EXPECT_EQ(Map.ImageOffsetY, c.OffsetY) << name;
        EXPECT_EQ(Map.ViewCellWidth, c.Across) << name;
        EXPECT_EQ(Map.ViewCellHeight, c.Down) << name;
        EXPECT_EQ(Map.ImageWidth, c.Across * c.Zoom) << name;
        // Nothing is seen yet: every square is hidden.
        EXPECT_EQ(Cell_Pixel(Map.ViewCellX, Map.ViewCellY), 12) << name;
        // The white frame one pixel outside a small whole picture.
        int corner = Pixel(AREA_X + c.OffsetX - 1, AREA_Y + c.OffsetY - 1);
        if (c.Framed) {
            EXPECT_EQ(corner, 15) << name;
        } else if (c.OffsetX > 0 && c.OffsetY > 0) {
            EXPECT_NE(corner, 15) << name;
        }
    }
}

// A seen cell of clear ground shows its 24 x 24 icon cut down to the zoom's
// square, each pixel the icon's pixel nearest the middle of the square's
// pixel (the land's colour where the icon has colour 0, and at zoom 1), at each zoom the
// playfields give, the close view and the whole map in turn.
TEST_F(RadarScreen, ASeenCellShowsItsIconSampledAtEveryZoom)
{
    ShowWholeMap = true;
    const TemplateTypeClass* clear = TemplateTypeClass::From_Index(0);
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(clear->ImageData, nullptr);
    std::vector<int> zooms;
    for (int side : {126, 64, 42, 30, 20}) {
        for (int toggle = 0; toggle < 2; toggle++) {
            Use_Playfield(1, 1, side, side);
            if (toggle == 1 && !Map.Can_Zoom()) continue;
            if (toggle == 1) Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
            Map.RadarClass::Draw_Layer(true);
            const int z = Map.ZoomFactor;
            zooms.push_back(z);
            int checked = 0;
            // Cells inside the tactical view, off its bracket's lines.
            const CELL corner = Cell_Of_Coord(Map.TacticalCoord);
            for (int n = 0; n < 6; n++) {
                int x = (corner & 127) + 2 + n * 2;
                int y = (corner >> 7) + 2 + n;
                const CellClass& cell = Map[CELL(y * 128 + x)];
                if (!Map.In_Playfield(CELL(y * 128 + x)) || cell.Cell_Color(true) != 0) continue;
                const void* set = clear->ImageData;
                const uint8_t* icon = Icon_Set_Data(set) + size_t(Icon_Set_Map(set)[cell.Clear_Icon()]) * 24 * 24;
                for (int j = 0; j < z; j++) {
                    for (int i = 0; i < z; i++) {
                        int p = z == 1 ? 0 : icon[(2 * j + 1) * 24 / (2 * z) * 24 + (2 * i + 1) * 24 / (2 * z)];
                        ASSERT_EQ(Cell_Pixel(x, y, i, j), p != 0 ? p : cell.Cell_Color(false))
                            << "zoom " << z << " cell " << x << "," << y << " pixel " << i << "," << j;
                    }
                }
                checked++;
            }
            EXPECT_GT(checked, 0) << "zoom " << z;
        }
    }
    std::sort(zooms.begin(), zooms.end());
    EXPECT_GE(std::unique(zooms.begin(), zooms.end()) - zooms.begin(), 3);
}

TEST_F(RadarScreen, EachRenderOfChangedCellsEqualsAWholeDrawing)
{
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<UnitClass*> units;
    std::vector<InfantryClass*> soldiers;
    for (int i = 0; i < 12; i++) {
        UnitClass* unit = World.Place_Unit(2, i % 2 == 0 ? 1 : 2, pick(3, 40), pick(3, 40));
        if (unit != nullptr) units.push_back(unit);
        // Spies of the player's only: another house's is drawn on the
        // tactical view with a picture the infantry keep for good.
        InfantryClass* soldier = new InfantryClass(i % 3 == 0 ? 6 : 0, i % 3 == 0 ? 1 : 1 + i % 2);
        if (soldier->Unlimbo(FightWorld::Centre(pick(3, 40), pick(3, 40)), 0)) {
            soldiers.push_back(soldier);
        } else {
            delete soldier;
        }
    }
    ASSERT_GT(units.size(), 6u);
    for (int view = 0; view < 2; view++) {
        for (int round = 0; round < 40; round++) {
            std::string name = (view == 0 ? "close, round " : "whole, round ") + std::to_string(round);
            int changes = pick(1, 6);
            for (int n = 0; n < changes; n++) {
                CELL cell = FightWorld::Cell(pick(2, 60), pick(2, 60));
                switch (pick(0, 7)) {
                case 0:
                    for (int d = 0; d < 9; d++) Map.Map_Cell(CELL(cell + (d % 3) + 128 * (d / 3)), World.Player);
                    break;
                case 1: Map.Jam_Area(cell, 2, pick(0, 1) == 0 ? World.Enemy : World.Player); break;
                case 2: Map.Unjam_Area(cell, 2, pick(0, 1) == 0 ? World.Enemy : World.Player); break;
                case 3:
                case 4: {
                    UnitClass* unit = units[size_t(pick(0, int(units.size()) - 1))];
                    COORDINATE was = unit->Coord;
                    unit->Limbo();
                    if (!unit->Unlimbo(Cell_Center_Coord(cell), 0)) unit->Unlimbo(was, 0);
                    break;
                }
                case 5: {
                    if (soldiers.empty()) break;
                    InfantryClass* soldier = soldiers[size_t(pick(0, int(soldiers.size()) - 1))];
                    COORDINATE was = soldier->Coord;
                    soldier->Limbo();
                    if (!soldier->Unlimbo(Cell_Center_Coord(cell), 0)) soldier->Unlimbo(was, 0);
                    break;
                }
                case 6:
                    // The view moves, near or far.
                    Map.Set_Tactical_Position(XY_Coord(uint16_t(pick(0, 110) * 256), uint16_t(pick(0, 110) * 256)));
                    break;
                default:
                    // A burst of more changes than a render draws.
                    if (pick(0, 3) == 0) {
                        for (int k = 0; k < 4; k++) {
                            Map.Reveal_Area(FightWorld::Cell(pick(10, 110), pick(10, 110)), 10, World.Player, false);
                        }
                    }
                    break;
                }
            }
            if (pick(0, 4) == 0) Map.OutlineGrow = 4;
            EXPECT_EQ(Differences_From_Whole(), 0) << name;
        }
        Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
        Map.RadarClass::Draw_Layer(true);
    }
}

TEST_F(RadarScreen, ColoursShowWhatThePlayerKnows)
{
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = 1;
    UnitClass* tank = World.Place_Unit(2, 2, 5, 5);
    UnitClass* own = World.Place_Unit(2, 1, 7, 5);
    InfantryClass* spy = new InfantryClass(6, 2);
    // The spy stands on the radar but off the tactical view.
    ASSERT_TRUE(tank && own && spy->Unlimbo(FightWorld::Centre(30, 5), 0));
    // Another house's jamming hides the cell and what stands in it.
    Map.Jam_Area(FightWorld::Cell(5, 5), 1, World.Enemy);
    Map[FightWorld::Cell(5, 5)].IsRevealed = 1;
    Map.RadarClass::Draw_Layer(true);
    EXPECT_EQ(Cell_Pixel(5, 5), 12);
    EXPECT_EQ(Cell_Pixel(5, 5, 2, 2), 12);
    // The player's own units in the first colour of its scheme; the spy
    // stands where it stands, in the player's colour too.
    int player_colour = ColorSchemes[World.Player->ColorScheme].BrightColor;
    ASSERT_NE(player_colour, ColorSchemes[World.Enemy->ColorScheme].BrightColor);
    EXPECT_EQ(Cell_Pixel(7, 5), player_colour);
    EXPECT_EQ(Cell_Pixel(30, 5, 2, 2), player_colour);
    EXPECT_NE(Cell_Pixel(30, 5, 0, 0), player_colour);
    // Shown again when the jamming ends, the enemy's tank in its colour.
    Map.Unjam_Area(FightWorld::Cell(5, 5), 1, World.Enemy);
    Map.RadarClass::Draw_Layer(false);
    EXPECT_EQ(Cell_Pixel(5, 5), ColorSchemes[World.Enemy->ColorScheme].BrightColor);
    // Nothing changes for cells the player jams itself but its buildings'
    // colour, darkened.
    ++ScenarioInitDepth;
    BuildingClass* dome = new BuildingClass(DOME, World.Player->Type_Number());
    bool placed = dome->Unlimbo(FightWorld::Centre(20, 20), 0);
    --ScenarioInitDepth;
    ASSERT_TRUE(placed);
    Map.RadarClass::Draw_Layer(false);
    int bright = Cell_Pixel(20, 20);
    EXPECT_EQ(bright, ColorSchemes[World.Player->ColorScheme].TextColor);
    Map.Jam_Area(FightWorld::Cell(20, 20), 1, World.Player);
    Map.RadarClass::Draw_Layer(false);
    ASSERT_NE(DarkenTable, nullptr);
    EXPECT_EQ(Cell_Pixel(20, 20), DarkenTable[bright]);
}

TEST_F(RadarScreen, SwitchingPlaysItsFramesAndSounds)
{
    Map.Radar_Activate(4);
    EXPECT_FALSE(Map.RadarBuilt);
    EXPECT_FALSE(Map.Radar_Activate(1));
    EXPECT_TRUE(Map.TurningOn);
    EXPECT_TRUE(Playing("RADARON2.AUD"));
    // The first appearance: frames 0 to 21, then on.
    int frames = 0;
    while (Map.TurningOn && frames < 100) {
        Frame_Update();
        frames++;
    }
    EXPECT_EQ(frames, 22);
    EXPECT_TRUE(Map.RadarOn && Map.RadarBuilt);
    EXPECT_TRUE(RadarFullRedraw);
    // Off from frame 22; turned back on half-way it counts back down with
    // its sound.
    Stop_All_Sound();
    EXPECT_TRUE(Map.Radar_Activate(0));
    EXPECT_TRUE(Map.TurningOff);
    EXPECT_FALSE(Map.RadarOn);
    EXPECT_EQ(Map.ActivationFrame, 22);
    EXPECT_TRUE(Playing("RADARDN1.AUD"));
    for (int i = 0; i < 6; i++) Frame_Update();
    EXPECT_EQ(Map.ActivationFrame, 28);
    Map.RadarClass::Draw_Layer(false);
    Stop_All_Sound();
    Map.Radar_Activate(1);
    EXPECT_TRUE(Playing("RADARON2.AUD"));
    EXPECT_TRUE(Map.TurningOn);
    EXPECT_FALSE(Map.TurningOff);
    EXPECT_EQ(Map.ActivationFrame, 28);
    frames = 0;
    while (Map.TurningOn && frames < 100) {
        Frame_Update();
        frames++;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_TRUE(Map.RadarOn);
    // A whole switch-off rests on the last frame.
    Map.Radar_Activate(0);
    while (Map.TurningOff && frames < 200) {
        Frame_Update();
        frames++;
    }
    EXPECT_EQ(Map.ActivationFrame, 41);
    // Jammed, the static loops over frames 22 to 25.
    Map.Radar_Activate(3);
    Map.RadarJammed = 1;
    std::vector<int> seen;
    for (int i = 0; i < 6; i++) {
        Frame_Update();
        seen.push_back(Map.ActivationFrame);
    }
    EXPECT_EQ(seen, (std::vector<int>{22, 23, 24, 25, 22, 23}));
    Map.RadarClass::Draw_Layer(false);
    // Removed at once and gone: nothing runs, nothing was built.
    Map.Radar_Activate(2);
    EXPECT_FALSE(Map.RadarOn || Map.TurningOn || Map.TurningOff);
    EXPECT_TRUE(Map.RadarBuilt);
    Map.Radar_Activate(4);
    EXPECT_FALSE(Map.RadarBuilt);
}

TEST_F(RadarScreen, ThePlayersHouseDrivesTheRadar)
{
    HouseClass& player = *World.Player;
    auto tick = [&] { player.Per_Tick_Logic(); };
    auto with = [&](bool dome, int output, int drain, bool gps) {
        player.BuildingTypesActive = dome ? Building_Type_Bit(DOME) : 0;
        player.PowerOutput = output;
        player.PowerDrain = drain;
        player.IsGPSActive = gps;
    };
    Map.Radar_Activate(4);
    // A powered dome switches it on; low power off again.
    with(true, 100, 50, false);
    tick();
    EXPECT_TRUE(Map.TurningOn);
    Map.Radar_Activate(3);
    with(true, 50, 100, false);
    tick();
    EXPECT_TRUE(Map.TurningOff);
    // No dome left: removed.
    Map.TurningOff = 0;
    Map.RadarBuilt = 1;
    with(false, 100, 50, false);
    tick();
    EXPECT_FALSE(Map.Radar_Exists());
    // The satellite keeps it on without a dome or power, never jammed.
    Map.Radar_Activate(3);
    with(false, 0, 100, true);
    tick();
    EXPECT_TRUE(Map.RadarOn);
    EXPECT_FALSE(Map.TurningOff);
    EXPECT_FALSE(Map.Radar_Is_Jammed());
    EXPECT_FALSE(Map.RadarJammed);
    // On without a dome of its own free of jammers, the radar is jammed,
    // with the jammer's hiss; a free dome clears it.
    with(true, 100, 50, false);
    Stop_All_Sound();
    tick();
    EXPECT_TRUE(Map.Radar_Is_Jammed());
    EXPECT_TRUE(Playing("MRJ7.AUD"));
    ++ScenarioInitDepth;
    BuildingClass* dome = new BuildingClass(DOME, player.Type_Number());
    bool placed = dome->Unlimbo(FightWorld::Centre(30, 30), 0);
    --ScenarioInitDepth;
    ASSERT_TRUE(placed);
    with(true, 100, 50, false);
    tick();
    EXPECT_FALSE(Map.Radar_Is_Jammed());
    dome->IsJammed = 1;
    tick();
    EXPECT_TRUE(Map.Radar_Is_Jammed());
    // Only the player's house drives it.
    Map.Radar_Activate(4);
    World.Enemy->BuildingTypesActive = Building_Type_Bit(DOME);
    World.Enemy->Per_Tick_Logic();
    EXPECT_FALSE(Map.TurningOn || Map.RadarOn);
}

TEST_F(RadarScreen, ClicksCentreTheViewZoomAndGiveTheMapsOrders)
{
    auto click = [&](uint32_t flags, int x, int y) {
        TheKeyboard->EventMouseX = x;
        TheKeyboard->EventMouseY = y;
        int key = KN_VK_BIT | ((flags & MOUSE_RIGHT_PRESS) != 0 ? KN_RMOUSE : KN_LMOUSE);
        return RadarGadget.Do_Action(flags, key);
    };
    // Off the picture nothing moves; on it the view's middle goes to the
    // cell, the brackets grown and shrinking a pixel a frame.
    int x = AREA_X + Map.ImageOffsetX + (30 - Map.ViewCellX) * 3 + 1;
    int y = AREA_Y + Map.ImageOffsetY + (25 - Map.ViewCellY) * 3 + 1;
    EXPECT_EQ(Map.Click_Cell(x, y), FightWorld::Cell(30, 25));
    EXPECT_TRUE(click(MOUSE_LEFT_PRESS, x, y));
    EXPECT_EQ(Map.DesiredTacticalCoord, FightWorld::Centre(30 - 10, 25 - Map.TacLeptonHeight / 256 / 2));
    EXPECT_EQ(Map.OutlineGrow, 4);
    for (int i = 0; i < 4; i++) Frame_Update();
    EXPECT_EQ(Map.OutlineGrow, 0);
    // A right press zooms out and back.
    EXPECT_TRUE(click(MOUSE_RIGHT_PRESS, x, y));
    EXPECT_FALSE(Map.Zoomed);
    EXPECT_EQ(Map.ZoomFactor, 1);
    Map.RadarClass::Draw_Layer(true);
    EXPECT_TRUE(click(MOUSE_RIGHT_PRESS, AREA_X + 64, AREA_Y + 64));
    EXPECT_TRUE(Map.Zoomed);
    Map.RadarClass::Draw_Layer(true);

    // With a tank selected a click on the radar orders what a click on the
    // map orders: the same event.
    UnitClass* tank = World.Place_Unit(2, 1, 20, 20);
    ASSERT_NE(tank, nullptr);
    tank->IsDiscoveredByPlayer = 1;
    tank->Select();
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = 1;
    CELL goal = FightWorld::Cell(Map.ViewCellX + 8, Map.ViewCellY + 6);
    x = AREA_X + Map.ImageOffsetX + 8 * 3 + 1;
    y = AREA_Y + Map.ImageOffsetY + 6 * 3 + 1;
    COORDINATE view = Map.DesiredTacticalCoord;
    EXPECT_TRUE(click(MOUSE_LEFT_PRESS, x, y));
    EXPECT_EQ(Map.DesiredTacticalCoord, view);
    // The move's flash, at the goal's centre, then the move.
    ASSERT_EQ(OutList.Count, 2);
    EventClass flash = OutList[0];
    EXPECT_EQ(flash.Type, EventClass::ANIMATION);
    EXPECT_EQ(flash.Word_At(7), Cell_Center_Coord(goal));
    EventClass by_radar = OutList[1];
    OutList.Clear();
    Map.On_Left_Release(goal, 12, 12, nullptr, Map.Mouse_Action(goal, false, nullptr), false);
    ASSERT_EQ(OutList.Count, 2);
    EXPECT_EQ(OutList[1].Type, by_radar.Type);
    // Compared as they travel: the record's padding is no part of it.
    uint8_t radar_bytes[EventClass::SIZE], map_bytes[EventClass::SIZE];
    by_radar.Encode(radar_bytes);
    OutList[1].Encode(map_bytes);
    EXPECT_EQ(std::vector<uint8_t>(std::begin(radar_bytes), std::end(radar_bytes)),
              std::vector<uint8_t>(std::begin(map_bytes), std::end(map_bytes)));
    EXPECT_EQ(by_radar.Type, EventClass::MEGAMISSION);
    EXPECT_EQ(by_radar.Word_At(14), Cell_As_Target(goal));

    // A building selected takes no order on open ground: the click moves
    // the view as with nothing selected.
    tank->Unselect();
    ++ScenarioInitDepth;
    BuildingClass* plant = new BuildingClass(BUILDING_POWR, PlayerPtr->Type_Number());
    const bool stands = plant->Unlimbo(FightWorld::Centre(24, 24), 0);
    --ScenarioInitDepth;
    ASSERT_TRUE(stands);
    plant->IsDiscoveredByPlayer = 1;
    plant->Select();
    ASSERT_EQ(CurrentObject.Count(), 1);
    OutList.Clear();
    const CELL clicked = Map.Click_Cell(x, y);
    EXPECT_TRUE(click(MOUSE_LEFT_PRESS, x, y));
    EXPECT_EQ(OutList.Count, 0);
    EXPECT_EQ(Map.DesiredTacticalCoord,
              FightWorld::Centre((clicked & 127) - 10, (clicked >> 7) - Map.TacLeptonHeight / 256 / 2))
        << "the view moved to the cell";
    plant->Unselect();

    // Switched off the radar takes no click.
    OutList.Clear();
    Map.Radar_Activate(2);
    EXPECT_FALSE(click(MOUSE_LEFT_PRESS, x, y));
    EXPECT_EQ(OutList.Count, 0);
}

TEST_F(RadarScreen, BracketsAtTheMapsEdgesMarkOnlyPlayfieldCells)
{
    // The playfield touches every edge of the map.
    Use_Playfield(0, 0, 128, 128);
    struct Corner {
        int X, Y;
    } corners[] = {{0, 0}, {127, 0}, {0, 127}, {127, 127}};
    for (int zoomed = 0; zoomed < 2; zoomed++) {
        for (const Corner& corner : corners) {
            Map.Set_Tactical_Position(Cell_Center_Coord(CELL(corner.Y * 128 + corner.X)));
            Map.OutlineGrow = 4;
            Map.RadarClass::Draw_Layer(true);
            int left = Map.TacticalCoord >> 8 & 127;
            int top = Map.TacticalCoord >> 24 & 127;
            int grow = 4 / Map.ZoomFactor + 3;
            int width = (Map.TacLeptonWidth + 128) / 256;
            int height = (Map.TacLeptonHeight + 128) / 256;
            for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
                if (!Map[CELL(cell)].IsRadarOutline) continue;
                int cx = cell & 127;
                int cy = cell >> 7;
                EXPECT_TRUE(cx >= left - grow && cx <= left + width + grow && cy >= top - grow &&
                            cy <= top + height + grow)
                    << "cell " << cx << "," << cy << " corner " << corner.X << "," << corner.Y;
            }
            EXPECT_EQ(Differences_From_Whole(), 0);
        }
        Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
    }
}

TEST_F(RadarScreen, SpiedHousesAndThePlayerList)
{
    // A single-player game cycles the whole view through spied houses,
    // back to the close view when none is left.
    Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
    ASSERT_FALSE(Map.Zoomed);
    World.Enemy->RadarSpiedByMask = 1u << World.Player->Type_Number();
    Map.Cycle_Radar_Mode();
    EXPECT_TRUE(Map.ShowingSpiedHouse);
    EXPECT_EQ(Map.SpiedHouse, World.Enemy->Type_Number());
    Map.RadarClass::Draw_Layer(true);
    Map.Cycle_Radar_Mode();
    EXPECT_FALSE(Map.ShowingSpiedHouse);
    EXPECT_TRUE(Map.Zoomed);
    // A house no longer spied on shows the map instead.
    Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
    Map.Cycle_Radar_Mode();
    World.Enemy->RadarSpiedByMask = 0;
    RadarFullRedraw = true;
    Map.RadarClass::Draw_Layer(true);
    EXPECT_EQ(Cell_Pixel(Map.PlayfieldX, Map.PlayfieldY), 12);
    // In a multiplayer game the whole view shows the players, and with the
    // radar off the button toggles the list.
    Session.Type = GAME_SKIRMISH;
    Map.ShowingSpiedHouse = 0;
    Map.Cycle_Radar_Mode();
    EXPECT_TRUE(Map.ShowingNames);
    Map.RadarClass::Draw_Layer(true);
    Map.Cycle_Radar_Mode();
    EXPECT_FALSE(Map.ShowingNames);
    EXPECT_TRUE(Map.Zoomed);
    Map.Radar_Activate(2);
    Map.Cycle_Radar_Mode();
    EXPECT_TRUE(Map.ShowingNames);
}

TEST_F(RadarScreen, ThePlayersSonarPulseRingsOverTheRadarAndAnotherHousesDoesNot)
{
    auto pulse = [](HouseClass& house) {
        SpecialWeaponClass& sonar = house.SpecialWeapons[SPC_SONAR];
        sonar.Enable(false);
        sonar.Make_Ready();
        EventClass event(EventClass::SPECIAL_PLACE, int32_t(SPC_SONAR), int16_t(-1));
        event.ID = uint32_t(house.ID);
        event.Execute();
        return !sonar.Is_Ready();
    };
    const std::vector<uint8_t> plain = Radar_Pixels();
    // Another house's pulse leaves this screen as it is.
    ASSERT_TRUE(pulse(*World.Enemy));
    EXPECT_FALSE(Map.Pulsing);
    // The player's: the ring's eight frames over the map, each different,
    // a frame a render (the pulse asks for the whole screen), then the map
    // alone again.
    ASSERT_TRUE(pulse(*World.Player));
    ASSERT_TRUE(Map.Pulsing);
    std::vector<std::vector<uint8_t>> rings;
    for (int frame = 0; frame < 12 && Map.Pulsing; frame++) {
        Frame_Update();
        if (!Map.Pulsing) break;
        Map.RadarClass::Draw_Layer(true);
        rings.push_back(Radar_Pixels());
    }
    EXPECT_FALSE(Map.Pulsing);
    ASSERT_EQ(rings.size(), 8u);
    for (size_t i = 0; i < rings.size(); i++) {
        EXPECT_NE(rings[i], plain) << i;
        if (i > 0) { EXPECT_NE(rings[i], rings[i - 1]) << i; }
        // The ring stays on the map area: the window's frame and the tab
        // row's bottom lines over the window's top are as they were.
        int outside = 0;
        for (int y = 0; y < 140; y++) {
            for (int x = 0; x < 160; x++) {
                bool area = x >= AREA_X - 480 && x < AREA_X - 480 + 128 && y >= AREA_Y - 14 && y < AREA_Y - 14 + 128;
                if (!area) outside += rings[i][size_t(y * 160 + x)] != plain[size_t(y * 160 + x)];
            }
        }
        EXPECT_EQ(outside, 0) << i;
    }
    Map.RadarClass::Draw_Layer(true);
    // The radar's own picture again.
    EXPECT_EQ(Radar_Pixels(), plain);
    // With the radar off there is nothing to pulse on.
    Map.Radar_Activate(2);
    ASSERT_TRUE(pulse(*World.Player));
    EXPECT_FALSE(Map.Pulsing);
}

TEST_F(RadarScreen, ASavedRecordTheRadarCannotDrawIsRefused)
{
    RecordWriter good;
    Map.RadarClass::Walk(good);
    ASSERT_EQ(good.Size(), RADAR_RECORD_SIZE);
    {
        RecordReader back(good.Data().data(), good.Size());
        Map.RadarClass::Walk(back);
        EXPECT_TRUE(back.Ok()) << back.Error_Text();
    }
    auto put = [](std::vector<uint8_t>& bytes, int at, int32_t value, int width) {
        for (int i = 0; i < width; i++) bytes[size_t(at + i)] = uint8_t(uint32_t(value) >> (8 * i));
    };
    struct Case {
        const char* What;
        int At;
        int32_t Value;
        int Width;
    } cases[] = {
        {"queue past 400", 97, 401, 4},    {"zoom below 1", 92, 0, 4},       {"view off the map", 56, 100, 4},
        {"picture off its area", 76, 100, 4}, {"view cell not its corner", 72, 5, 4},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good.Data();
        put(bytes, c.At, c.Value, c.Width);
        RecordReader reader(bytes.data(), int(bytes.size()));
        Map.RadarClass::Walk(reader);
        EXPECT_FALSE(reader.Ok()) << c.What;
    }
    // A queued cell off the map.
    std::vector<uint8_t> bytes = good.Data();
    put(bytes, 97, 1, 4);
    put(bytes, 101, 16384, 2);
    RecordReader reader(bytes.data(), int(bytes.size()));
    Map.RadarClass::Walk(reader);
    EXPECT_FALSE(reader.Ok());
}

}  // namespace
