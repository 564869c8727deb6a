// The debug keys on the kit's first mission, in-process on the headless
// display and the manual clock: pressed on the keyboard and taken by the
// game loop, each does what it says while the debug switch is on, and
// none does anything while it is off.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "effects/anim.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "library/cursor.h"
#include "shell/cmdline.h"
#include "shell/debug.h"
#include "shell/select.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "ui/options.h"
#include "units/aircraft.h"

namespace {

// Scan codes are USB HID key numbers, which the injected input events carry.
constexpr uint16_t SCAN_BACKSPACE = 0x2A;
constexpr uint16_t SCAN_F1 = 0x3A;
constexpr uint16_t SCAN_F3 = 0x3C;
constexpr uint16_t SCAN_F4 = 0x3D;
constexpr uint16_t SCAN_F11 = 0x44;
constexpr uint16_t SCAN_F12 = 0x45;
constexpr uint16_t SCAN_INSERT = 0x49;
constexpr uint16_t SCAN_DELETE = 0x4C;
constexpr uint16_t SCAN_PAD_DIVIDE = 0x54;
constexpr uint16_t SCAN_PAD_MULTIPLY = 0x55;
constexpr uint16_t SCAN_PAD_MINUS = 0x56;
constexpr uint16_t SCAN_PAD_2 = 0x5A;
constexpr uint16_t SCAN_PAD_3 = 0x5B;
constexpr uint16_t SCAN_PAD_0 = 0x62;
constexpr uint16_t SCAN_CTRL = 0xE0;
constexpr uint16_t SCAN_SHIFT = 0xE1;
constexpr uint16_t SCAN_ALT = 0xE2;
constexpr int VK_NUMLOCK_KEY = 0x90;

void Key(platform::InputEvent::Type kind, uint16_t scancode)
{
    platform::InputEvent event;
    event.Kind = kind;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
}

// The key pressed and let go, with a modifier held (0: none), and the
// frames played that take the presses and releases one by one.
void Press(uint16_t scancode, uint16_t modifier = 0)
{
    // The modifier goes down first and comes up last, so it is held for both events of the key.
    // That makes four events at most, one for each of the four loop passes below.
    if (modifier != 0) Key(platform::InputEvent::KEY_DOWN, modifier);
    Key(platform::InputEvent::KEY_DOWN, scancode);
    Key(platform::InputEvent::KEY_UP, scancode);
    if (modifier != 0) Key(platform::InputEvent::KEY_UP, modifier);
    for (int i = 0; i < 4; ++i) Main_Loop();
}

// What the debug keys may change.
struct Snapshot {
    // Reads the live globals when constructed, so the place where a Snapshot is declared fixes the
    // moment compared. The names with :: are globals that members of the same name would hide.
    Snapshot()
    {
        Mono = MonoOutputEnabled;
        Page = DebugPageNumber;
        WholeMap = ShowWholeMap;
        CellInfo = DebugCellInfo;
        BuildAll = DebugBuildAll;
        Capture = CaptureFrames;
        Vortex = ::Vortex.Is_Active();
        Playfield = {Map.PlayfieldX, Map.PlayfieldY, Map.PlayfieldWidth, Map.PlayfieldHeight};
        // Kept in the order of the Units list, so index 0 is the tank only while the tank is that
        // list's first unit.
        for (int i = 0; i < Units.Count(); ++i) Strengths.push_back(Units.Active_Ptr(i)->Strength);
        Aircraft = ::Aircraft.Count();
        Buildings = ::Buildings.Count();
        Anims = ::Anims.Count();
        Pending = Map.PendingObjectPtr != nullptr;
        for (int i = 0; i < SPC_COUNT; ++i) Specials.push_back(PlayerPtr->SpecialWeapons[i].Is_Present());
    }
    // Compares every member, so a field added here joins the check that the keys do nothing.
    bool operator==(const Snapshot&) const = default;
    bool Mono, WholeMap, CellInfo, BuildAll, Capture, Vortex, Pending;
    int Page, Aircraft, Buildings, Anims;
    std::vector<int32_t> Playfield;
    std::vector<int> Strengths;
    std::vector<bool> Specials;
};

// Starts the mission with a player tank found and the mouse on open ground. This happens in the
// constructor, where gtest's fatal assertions cannot be used, so the tests that use Tank check it
// again first.
class DebugKeys : public testsupport::KitGameTest {
protected:
    DebugKeys()
    {
        PlayerOptions.GameSpeed = 0;
        // With Num Lock off, a keypad digit conventionally acts as a navigation key, and keypad 0
        // would become Insert, which is a debug key of its own.
        platform::Set_Key_Toggle(VK_NUMLOCK_KEY, true);
        EXPECT_TRUE(Begin_First_Mission(false));
        Frames(2);
        Tank = Unit_In(datakit::KIT_PLAYER_CELLS[0]);
        EXPECT_NE(Tank, nullptr);
        // The mouse over the tactical view, on an open cell beside the tank.
        Mouse_On(Open_Cell());
    }
    // A map row is 128 cells, so this is the cell two rows below the tank's.
    static CELL Open_Cell() { return CELL(datakit::KIT_PLAYER_CELLS[0] + 2 * 128); }
    // The pointer moved onto the cell.
    static void Mouse_On(CELL cell)
    {
        int x = 0, y = 0;
        // Coord_To_Pixel answers relative to the tactical view, so the view's corner is added
        // below to make a screen position. The last check turns the mouse's position back into a
        // cell, once two frames have taken the move.
        EXPECT_TRUE(Map.Coord_To_Pixel(Cell_Center_Coord(cell), x, y));
        platform::InputEvent move;
        move.Kind = platform::InputEvent::POINTER_MOVE;
        move.X = x + Map.TacPixelX;
        move.Y = y + Map.TacPixelY;
        platform::Inject_Input_Event(move);
        Frames(2);
        EXPECT_EQ(Cell_Of_Coord(Map.Pixel_To_Coord(Mouse_X(), Mouse_Y())), cell);
    }
    // The switches and options are globals that outlive the test, so they are put back here,
    // before the base fixture's destructor runs.
    ~DebugKeys() override
    {
        DebugEnabled = false;
        MonoOutputEnabled = false;
        DebugBuildAll = false;
        DebugCellInfo = false;
        CaptureFrames = false;
        DebugPageNumber = 2;
        Vortex.Stop();
        Unselect_All();
        Free_Frame_Capture();
        platform::Set_Key_Toggle(VK_NUMLOCK_KEY, false);
        PlayerOptions.GameSpeed = 3;
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Main_Loop();
    }
    static UnitClass* Unit_In(CELL cell)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            if (Cell_Of_Coord(Units.Active_Ptr(i)->Coord) == cell) return Units.Active_Ptr(i);
        }
        return nullptr;
    }
    UnitClass* Tank = nullptr;
};

}  // namespace

TEST_F(DebugKeys, DoNothingWithoutTheDebugSwitch)
{
    ASSERT_NE(Tank, nullptr);
    DebugEnabled = false;
    // Insert and Delete act on the selection, so without a selected tank their silence would prove
    // nothing.
    Tank->Select();
    const Snapshot before;
    for (uint16_t scancode : {SCAN_BACKSPACE, SCAN_PAD_0, SCAN_PAD_2, SCAN_PAD_DIVIDE, SCAN_PAD_3, SCAN_PAD_MULTIPLY,
                              SCAN_PAD_MINUS, SCAN_F1, SCAN_F3, SCAN_F4, SCAN_INSERT, SCAN_F11, SCAN_F12}) {
        Press(scancode);
    }
    Press(SCAN_F4, SCAN_CTRL);
    Press(SCAN_DELETE, SCAN_SHIFT);
    Press(SCAN_F11, SCAN_ALT);
    Frames(1);
    Press(SCAN_DELETE);
    Frames(1);
    EXPECT_TRUE(before == Snapshot());
    // The selection is not part of Snapshot, so it is checked on its own.
    EXPECT_TRUE(Tank->IsActive && Tank->IsSelected);
}

// The cases share one running mission and their order counts: the second Backspace ends the vortex
// the first opened, the second F4 case turns the map switch back, and Delete comes last because
// Insert and Shift+Delete still need the tank. Pages wrap at four: from page 2, F12 gives 3 and
// F11 then gives (3 + 3) % 4 = 2.
TEST_F(DebugKeys, EachKeyDoesItsWorkUnderTheDebugSwitch)
{
    ASSERT_NE(Tank, nullptr);
    DebugEnabled = true;
    struct Case {
        const char* What;
        uint16_t Scancode;
        uint16_t Modifier;
        std::function<void(const Snapshot& before, const Snapshot& after)> Check;
        bool AtTheMouse = false;
    } cases[] = {
        {"keypad - switches the debug screen", SCAN_PAD_MINUS, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_NE(a.Mono, b.Mono); }},
        {"F12 shows the next page", SCAN_F12, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_EQ(a.Page, (b.Page + 1) % 4); }},
        {"F11 the one before", SCAN_F11, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_EQ(a.Page, (b.Page + 3) % 4); }},
        {"F4 alone shows the whole map in single player", SCAN_F4, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_NE(a.WholeMap, b.WholeMap); }},
        {"Ctrl+F4 too", SCAN_F4, SCAN_CTRL,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_NE(a.WholeMap, b.WholeMap); }},
        {"F3 draws the cells' information", SCAN_F3, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_NE(a.CellInfo, b.CellInfo); }},
        {"keypad 3 lets every type be built", SCAN_PAD_3, 0,
         [](const Snapshot& b, const Snapshot& a) {
             EXPECT_NE(a.BuildAll, b.BuildAll);
             EXPECT_FALSE(PlayerPtr->IsSidebarDirty) << "the next logic pass took the sidebar's flag";
         }},
        {"keypad * starts the frame capture", SCAN_PAD_MULTIPLY, 0,
         [](const Snapshot&, const Snapshot& a) { EXPECT_TRUE(a.Capture); }},
        {"keypad 2 makes a helicopter at the mouse", SCAN_PAD_2, 0,
         [](const Snapshot& b, const Snapshot& a) {
             // A failed ASSERT leaves only this lambda, so the last aircraft is not looked up when
             // the count is wrong, and the loop goes on with the next case.
             ASSERT_EQ(a.Aircraft, b.Aircraft + 1);
             const AircraftClass* heli = Aircraft.Active_Ptr(Aircraft.Count() - 1);
             EXPECT_EQ(heli->Class->ID, 5);
             EXPECT_EQ(heli->House, PlayerPtr);
             EXPECT_EQ(Cell_Of_Coord(heli->Coord), Open_Cell());
             // Off the map again, so that the next one finds the spot free.
             Aircraft.Active_Ptr(Aircraft.Count() - 1)->Limbo();
             delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
         },
         true},
        {"keypad / a Hind", SCAN_PAD_DIVIDE, 0,
         [](const Snapshot& b, const Snapshot& a) {
             ASSERT_EQ(a.Aircraft, b.Aircraft + 1);
             EXPECT_EQ(Aircraft.Active_Ptr(Aircraft.Count() - 1)->Class->ID, 6);
         },
         true},
        {"keypad 0 an explosion", SCAN_PAD_0, 0,
         [](const Snapshot& b, const Snapshot& a) { EXPECT_GT(a.Anims, b.Anims); }, true},
        {"Backspace opens the vortex under the mouse", SCAN_BACKSPACE, 0,
         [](const Snapshot&, const Snapshot& a) { EXPECT_TRUE(a.Vortex); }, true},
        {"Backspace again ends it", SCAN_BACKSPACE, 0,
         [](const Snapshot&, const Snapshot& a) { EXPECT_FALSE(a.Vortex); }},
        {"F1 makes every special weapon ready", SCAN_F1, 0,
         [](const Snapshot&, const Snapshot& a) {
             for (int i = 0; i < SPC_COUNT; ++i) {
                 EXPECT_TRUE(a.Specials[size_t(i)]) << i;
                 // Snapshot records only that a weapon is present; whether it is ready has to be
                 // read live.
                 EXPECT_TRUE(PlayerPtr->SpecialWeapons[i].Is_Ready()) << i;
             }
         }},
        {"Alt+F11 makes the whole map the playfield", SCAN_F11, SCAN_ALT,
         [](const Snapshot&, const Snapshot& a) { EXPECT_EQ(a.Playfield, std::vector<int32_t>({1, 1, 126, 126})); }},
        {"Insert takes up a copy of the selected tank to place", SCAN_INSERT, 0,
         [this](const Snapshot&, const Snapshot& a) {
             EXPECT_TRUE(a.Pending);
             EXPECT_EQ(Map.PendingObject, &Tank->Type_Class());
             EXPECT_EQ(Map.PendingHouse, PlayerPtr->Type_Number());
         }},
        {"Shift+Delete damages the selected tank (50 points before its armour)", SCAN_DELETE, SCAN_SHIFT,
         [this](const Snapshot& b, const Snapshot&) {
             // The armour cuts the 50 points but not to nothing, so the loss must lie between 1
             // and 49.
             EXPECT_LT(Tank->Strength, b.Strengths[0]);
             EXPECT_GT(Tank->Strength, b.Strengths[0] - 50);
         }},
        {"Delete takes it off the map", SCAN_DELETE, 0,
         [this](const Snapshot&, const Snapshot&) {
             EXPECT_FALSE(Tank->IsActive);
             EXPECT_EQ(CurrentObject.Count(), 0);
         }},
    };
    // Taken before the cases run, since the Alt+F11 case overwrites the playfield and the press
    // after the loop must bring these numbers back.
    const std::vector<int32_t> playfield = {Map.PlayfieldX, Map.PlayfieldY, Map.PlayfieldWidth, Map.PlayfieldHeight};
    ASSERT_EQ(Units.Active_Ptr(0), Tank) << "the tank's strength is the snapshot's first";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Moving the mouse plays two frames, so it is done before the snapshot; what those frames
        // change is not put down to the key.
        if (c.AtTheMouse) Mouse_On(Open_Cell());
        // An earlier case may have dropped the selection, which Insert and both Delete cases need.
        if (!Tank->IsSelected) Tank->Select();
        const Snapshot before;
        Press(c.Scancode, c.Modifier);
        const Snapshot after;
        // Cleared once the second snapshot has seen it, so that the later cases run without the
        // frame capture.
        CaptureFrames = false;
        c.Check(before, after);
    }
    // The second press of Alt+F11 gives the playfield back exactly, over
    // what was written in between.
    Map.PlayfieldWidth = 50;
    Press(SCAN_F11, SCAN_ALT);
    Frames(1);
    EXPECT_EQ(Snapshot().Playfield, playfield);
    // The object taken up by Insert is deleted here, and both pointers are cleared so that the map
    // does not keep the address of a deleted object.
    Map.Set_Cursor_Shape(nullptr);
    if (Map.PendingObjectPtr != nullptr) delete Map.PendingObjectPtr;
    Map.PendingObjectPtr = nullptr;
    Map.PendingObject = nullptr;
}

TEST_F(DebugKeys, DeleteSellsABuildingAndF4IsForSinglePlayerOnly)
{
    DebugEnabled = true;
    BuildingClass* building = nullptr;
    for (int i = 0; i < Buildings.Count() && building == nullptr; ++i) {
        if (Buildings.Active_Ptr(i)->House == PlayerPtr) building = Buildings.Active_Ptr(i);
    }
    ASSERT_NE(building, nullptr);
    Unselect_All();
    ASSERT_TRUE(building->Select());
    // Handed straight to the handler, past the keyboard and the game loop, so no frame passes and
    // the building is seen just as the key left it.
    Handle_Debug_Key(0x102E);
    EXPECT_TRUE(building->IsActive) << "sold, not deleted";
    EXPECT_EQ(building->Mission, MISSION_DECONSTRUCTION);

    // In a skirmish the two codes part: 0x1073 changes nothing, while 0x1273, which adds the bit
    // 0x200, still switches the map.
    Session.Type = GAME_SKIRMISH;
    const bool whole = ShowWholeMap;
    Handle_Debug_Key(0x1073);
    EXPECT_EQ(ShowWholeMap, whole);
    Handle_Debug_Key(0x1273);
    EXPECT_NE(ShowWholeMap, whole);
    // Both values go back first, so the last check compares with the map switch as the test found
    // it.
    Session.Type = GAME_NORMAL;
    ShowWholeMap = whole;
    // Releases and codes with the top bit do nothing.
    Handle_Debug_Key(0x1273 | 0x800);
    Handle_Debug_Key(0x8000 | 0x1273);
    EXPECT_EQ(ShowWholeMap, whole);
}
