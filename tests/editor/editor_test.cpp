// The scenario editor's mode over the kit's first mission, driven as the
// running game drives it: the editor's pass, keys through the keyboard
// queue, the pointer and buttons through the platform's input injection, and
// time on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "editor/scencheck.h"
#include "library/diskfile.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "model/coord.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "platform/window.h"
#include "platform/timer.h"
#include "shell/debug.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "shell/select.h"
#include "support/boxes.h"
#include "support/kitgame.h"
#include "support/scripted.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "editor/typedlists.h"
#include "houses/teamtype.h"
#include "ui/dial.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/typelist.h"
#include "ui/slider.h"
#include "units/unit.h"

namespace {

// Every question the editor asks, and the answers given in turn (yes when
// none is left).
std::vector<std::string> Asked;
std::vector<bool> Answers;

int Answer_Box(const char*, const char* message, unsigned)
{
    Asked.emplace_back(message != nullptr ? message : "");
    bool yes = true;
    if (!Answers.empty()) {
        yes = Answers.front();
        Answers.erase(Answers.begin());
    }
    return yes ? platform::IDYES : platform::IDNO;
}

void Move_Pointer(int x, int y)
{
    platform::InputEvent move;
    move.Kind = platform::InputEvent::POINTER_MOVE;
    move.X = x;
    move.Y = y;
    platform::Inject_Input_Event(move);
}

void Button(bool down, int x, int y, int button = 1)
{
    Move_Pointer(x, y);
    platform::InputEvent event;
    event.Kind = down ? platform::InputEvent::BUTTON_DOWN : platform::InputEvent::BUTTON_UP;
    event.Button = static_cast<uint8_t>(button);
    event.X = x;
    event.Y = y;
    platform::Inject_Input_Event(event);
}

class Editor : public ::testing::Test, public testsupport::KitGame {
protected:
    Editor() : KitGame(Answer_Box) {}

    void SetUp() override
    {
        Answers.clear();
        DebugEnabled = true;
        ASSERT_TRUE(Begin_First_Mission(false));
        // The mission opens with its briefing, which asks nothing of the
        // editor.
        Asked.clear();
        Flush_Key_Events();
        Map.IsDirty = 0;
        Map.PrebuildPercent = 100;
    }
    void TearDown() override
    {
        if (Map.Is_Placing()) {
            Map.IsPrebuilding = 0;
            Map.Drop_Pending();
        }
        Unselect_All();
        Map.HeldObject = nullptr;
        Map.IsButtonHeld = 0;
        Map.AttachTrigger = nullptr;
        Map.ChoiceIndex = 0;
        Map.PlacementHouse = 8;
        if (EditorMode) Toggle_Editor_Mode(false);
        EditCell = 0;
        DebugEnabled = false;
        Flush_Key_Events();
    }

    // One pass of the editor as the game loop runs it.
    static void Pass() { Editor_Loop(); }
    static void Key(int code)
    {
        TheKeyboard->Queue_Event(uint16_t(code));
        Pass();
    }
    static void Enter()
    {
        Key(0x1271);
        ASSERT_TRUE(EditorMode);
        // The view settles where the mission put it before cells are
        // clicked.
        COORDINATE last = Map.TacticalCoord;
        for (int settled = 0, i = 0; settled < 3 && i < 100; ++i) {
            Pass();
            settled = Map.TacticalCoord == last ? settled + 1 : 0;
            last = Map.TacticalCoord;
        }
    }
    // The screen pixel at the centre of a cell of the view.
    static int Pixel_X(CELL cell)
    {
        return Map.TacPixelX + ((cell % 128) * 256 + 128 - Coord_X(Map.TacticalCoord)) * 24 / 256;
    }
    static int Pixel_Y(CELL cell)
    {
        return Map.TacPixelY + ((cell / 128) * 256 + 128 - Coord_Y(Map.TacticalCoord)) * 24 / 256;
    }
    // What a panel gadget reports when it is used, handed to the layer.
    static void Gadget(int id)
    {
        int key = 0x8000 | id;
        Map.Update(key, Mouse_X(), Mouse_Y());
    }
    static void Click(CELL cell)
    {
        Button(true, Pixel_X(cell), Pixel_Y(cell));
        Pass();
        Button(false, Pixel_X(cell), Pixel_Y(cell));
        Pass();
    }
    // A cell in the middle of the view, clear ground that a vehicle enters,
    // with nothing in it or its eight neighbours; the search starts at the
    // view's centre and goes on row by row.
    static CELL Clear_Cell(int skip = 0)
    {
        const int left = Coord_X(Map.TacticalCoord) >> 8;
        const int top = Coord_Y(Map.TacticalCoord) >> 8;
        const int width = Map.TacLeptonWidth / 256;
        const int height = Map.TacLeptonHeight / 256;
        for (int y = top + 2; y < top + height - 2; ++y) {
            for (int x = left + 2; x < left + width - 2; ++x) {
                bool clear = true;
                for (int dy = -1; dy <= 1 && clear; ++dy) {
                    for (int dx = -1; dx <= 1 && clear; ++dx) {
                        const CellClass& cell = Map[CELL((y + dy) * 128 + x + dx)];
                        clear = cell.Cell_Occupier() == nullptr && cell.LandType == LAND_CLEAR &&
                                cell.OverlayType == 0xFF && !cell.CellTrigger.Is_Valid();
                    }
                }
                if (clear && skip-- == 0) return CELL(y * 128 + x);
            }
        }
        return -1;
    }
    // Page Down until the pending type is of the kind.
    static bool Step_To_Kind(RTTIType kind)
    {
        for (int i = 0; i < 10 && Map.PendingObject != nullptr; ++i) {
            if (Map.PendingObject->What_Am_I() == kind) return true;
            Key(0x1022);
        }
        return Map.PendingObject != nullptr && Map.PendingObject->What_Am_I() == kind;
    }
    static UnitClass* Unit_At(CELL cell)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (!unit->IsInLimbo && Cell_Of_Coord(unit->Coord) == cell) return unit;
        }
        return nullptr;
    }
};

TEST_F(Editor, CtrlF2SwitchesTheModeOnlyWhenAllowedAndAsksToSaveOnlyWhatChanged)
{
    DebugEnabled = false;
    Key(0x1271);
    EXPECT_FALSE(EditorMode) << "not allowed: the layer does nothing";

    DebugEnabled = true;
    Map.IsDirty = 1;
    Enter();
    EXPECT_FALSE(Map.IsDirty) << "entering clears the changes flag";
    // The editor's gadgets replace the game's: the pre-build gauge and the
    // map pad.
    ASSERT_NE(ScreenGadgets, nullptr);
    EXPECT_EQ(ScreenGadgets, Map.PrebuildGauge);
    EXPECT_EQ(ScreenGadgets->Get_Next(), Map.PrebuildText);
    EXPECT_EQ(Map.PrebuildText->Get_Next(), Map.MapPad);
    // The editor counts frames itself.
    const int32_t frame = Frame;
    Pass();
    EXPECT_EQ(Frame, frame + 1);

    // Nothing changed: leaving asks nothing (the answer is left unread).
    TheKeyboard->Queue_Event(uint16_t(0x1271));
    {
        testsupport::BoxAnswers none{testsupport::BOX_LAST};
        Pass();
        EXPECT_EQ(none.Taken(), 0);
    }
    EXPECT_FALSE(EditorMode);
    EXPECT_TRUE(Asked.empty()) << "the game's box, not the platform's";

    // A change: "Save Changes?" answered no leaves without writing.
    Enter();
    Map.IsDirty = 1;
    TheKeyboard->Queue_Event(uint16_t(0x1271));
    {
        testsupport::BoxAnswers no{testsupport::BOX_LAST};
        Pass();
        EXPECT_EQ(no.Taken(), 1);
    }
    EXPECT_FALSE(EditorMode);

    // Answered yes and the save dialog cancelled: the editor stays and the
    // key is spent.
    Enter();
    Map.IsDirty = 1;
    TheKeyboard->Queue_Event(uint16_t(0x1271));
    {
        testsupport::BoxAnswers yes{testsupport::BOX_FIRST, KEY_ESCAPE};
        Pass();
        EXPECT_EQ(yes.Taken(), 2) << "the box and the save dialog";
    }
    EXPECT_TRUE(EditorMode);
    EXPECT_TRUE(Map.IsDirty);

    // Answered yes and the save dialog accepted: the file is written under
    // the name picked, and the editor is left.
    std::remove("SCG07EA.INI");
    TheKeyboard->Queue_Event(uint16_t(0x1271));
    {
        testsupport::BoxAnswers yes{testsupport::BOX_FIRST, 0x1008, '7', 0x100D};
        Pass();
        EXPECT_EQ(yes.Taken(), 4);
    }
    EXPECT_FALSE(EditorMode);
    EXPECT_FALSE(Map.IsDirty);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG07EA.INI");
    EXPECT_TRUE(QVFileClass("SCG07EA.INI").Exists());
    std::remove("SCG07EA.INI");
}

TEST_F(Editor, AVehicleChosenAndPlacedIsWrittenToTheScenarioFile)
{
    Enter();
    const int units = Units.Count();
    const CELL cell = Clear_Cell();
    ASSERT_GE(cell, 0);

    Key(0x102D);  // Insert: placing starts with the current choice
    ASSERT_TRUE(Map.Is_Placing());
    EXPECT_GT(Map.Choice_Count(), 0);
    EXPECT_EQ(Map.FamilyStart[0], 0);
    for (int f = 1; f < CHOICE_FAMILIES; ++f) {
        EXPECT_EQ(Map.FamilyStart[f], Map.FamilyStart[f - 1] + Map.FamilyCount[f - 1]);
    }
    ASSERT_TRUE(Step_To_Kind(RTTI_UNITTYPE));
    EXPECT_EQ(Map.ChoiceIndex, Map.FamilyStart[4]) << "Page Down lands on the first vehicle type";
    const ObjectTypeClass* type = Map.PendingObject;
    // H gives the pending vehicle to the next house.
    // (Houses without an object in the scenario are passed over.)
    int house = MapEditorClass::Following_House(Map.PlacementHouse);
    while (HouseClass::Find_By_Type(house) == nullptr) house = MapEditorClass::Following_House(house);
    TheKeyboard->Queue_Key_Message('H', false, false);
    Pass();
    EXPECT_EQ(Map.PlacementHouse, house);
    EXPECT_EQ(Map.PendingHouse, Map.PlacementHouse);

    Move_Pointer(Pixel_X(cell), Pixel_Y(cell));
    Pass();
    Click(cell);
    UnitClass* unit = Unit_At(cell);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(&unit->Type_Class(), type);
    EXPECT_EQ(unit->Owner(), Map.PlacementHouse);
    EXPECT_EQ(Units.Count(), units + 2) << "placed, and the next one hangs on the cursor";
    EXPECT_TRUE(Map.IsDirty);
    EXPECT_TRUE(Map.Is_Placing());
    EXPECT_EQ(Map.PendingObject, type);

    // Esc leaves placement and deletes the pending object.
    Key(0x101B);
    EXPECT_FALSE(Map.Is_Placing());
    EXPECT_EQ(Units.Count(), units + 1);

    const int owner = unit->Owner();
    ASSERT_TRUE(Write_Scenario_INI("EDITED.INI"));
    Toggle_Editor_Mode(false);
    ASSERT_TRUE(Begin("EDITED.INI"));
    UnitClass* read = Unit_At(cell);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(&read->Type_Class(), type);
    EXPECT_EQ(read->Owner(), owner);
}

TEST_F(Editor, ChoiceSteppingWrapsAndTheHouseWrapsToTheFirst)
{
    EXPECT_EQ(MapEditorClass::Following_House(19), 0);
    EXPECT_EQ(MapEditorClass::Following_House(8), 9);
    Enter();
    Key(0x102D);
    ASSERT_TRUE(Map.Is_Placing());
    const int count = Map.Choice_Count();
    // Left at the first entry wraps to the last creatable one, Right back to
    // the first.
    Map.ChoiceIndex = 0;
    Key(0x1025);
    EXPECT_EQ(Map.ChoiceIndex, count - 1);
    Key(0x1027);
    EXPECT_EQ(Map.ChoiceIndex, 0);
    EXPECT_EQ(Map.PendingObject, Map.Choice(0));
    // Page Up from the first family wraps to the last family's first entry.
    Key(0x1021);
    EXPECT_EQ(Map.ChoiceIndex, Map.FamilyStart[8]);

    // The list holds at most 601 types; null is never added.
    Map.Clear_Choices();
    EXPECT_FALSE(Map.Add_To_Choice_List(nullptr));
    const ObjectTypeClass* any = Map.PendingObject;
    for (int i = 0; i < CHOICE_LIMIT; ++i) ASSERT_TRUE(Map.Add_To_Choice_List(any));
    EXPECT_FALSE(Map.Add_To_Choice_List(any));
    EXPECT_EQ(Map.Choice_Count(), CHOICE_LIMIT);
    Map.Fill_Choices();
}

TEST_F(Editor, PreBuildStandsTheFirstShareOfThePlanAndPlacedBuildingsJoinIt)
{
    Enter();
    const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(BuildingTypes.Count() > 0 ? 0 : -1);
    ASSERT_NE(type, nullptr);
    BasePlan.Clear();
    BasePlan.House = HOUSE_USSR;
    ASSERT_NE(HouseClass::Find_By_Type(HOUSE_USSR), nullptr);
    std::vector<CELL> cells;
    for (int skip = 0; cells.size() < 4; ++skip) {
        CELL cell = Clear_Cell(skip);
        ASSERT_GE(cell, 0);
        bool apart = true;
        for (CELL other : cells) {
            apart &= std::abs(other % 128 - cell % 128) >= 4 || std::abs(other / 128 - cell / 128) >= 4;
        }
        if (apart) cells.push_back(cell);
    }
    for (int i = 0; i < 3; ++i) BasePlan.Nodes.Add(BaseNodeClass{uint8_t(type->Type), int16_t(cells[i])});
    auto built = [] {
        int n = 0;
        for (int i = 0; i < BasePlan.Nodes.Count(); ++i) n += BasePlan.Is_Built(i) ? 1 : 0;
        return n;
    };
    struct Case {
        int Percent;
        int Built;
    };
    for (const Case& c : {Case{100, 3}, Case{50, 1}, Case{0, 0}, Case{67, 2}}) {
        Map.Prebuild_To_Percent(c.Percent);
        EXPECT_EQ(built(), c.Built) << c.Percent << "%";
    }
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(BasePlan.Is_Built(i)) << "the first nodes in plan order";

    // The gauge: the share follows it and the scenario is not marked
    // changed.
    const int gauge_x = Map.PrebuildGauge->X + Map.PrebuildGauge->Width / 3;
    const int gauge_y = Map.PrebuildGauge->Y + Map.PrebuildGauge->Height / 2;
    Button(true, gauge_x, gauge_y);
    Pass();
    Button(false, gauge_x, gauge_y);
    Pass();
    const int share = Map.PrebuildGauge->Get_Value();
    EXPECT_GT(share, 20);
    EXPECT_LT(share, 45);
    EXPECT_EQ(Map.PrebuildPercent, share);
    EXPECT_EQ(built(), 3 * share / 100);
    EXPECT_FALSE(Map.IsDirty);

    // The share goes into "Percent" of "Basic" and comes back.
    ASSERT_TRUE(Write_Scenario_INI("SHARE.INI"));
    QVINIClass written;
    QVFileClass file("SHARE.INI");
    ASSERT_EQ(written.Load(file, true), QVINIClass::LOAD_OK);
    EXPECT_EQ(written.Get_Int("Basic", "Percent", -1), share);

    // In pre-build mode only buildings are offered, for the plan's house,
    // and each one placed becomes the plan's last node.
    Map.Begin_Prebuild();
    EXPECT_EQ(built(), 3) << "the whole plan stands while it is laid out";
    ASSERT_TRUE(Map.Is_Placing());
    EXPECT_EQ(Map.PendingObject->What_Am_I(), RTTI_BUILDINGTYPE);
    EXPECT_EQ(Map.PlacementHouse, HOUSE_USSR);
    // Right past the last entry wraps to the first building type.
    Map.ChoiceIndex = Map.Choice_Count() - 1;
    Key(0x1027);
    EXPECT_EQ(Map.ChoiceIndex, Map.FamilyStart[FAMILY_BUILDING]);
    // A cell in view where the pending building's footprint may stand.
    const auto* pending = static_cast<const BuildingTypeClass*>(Map.PendingObject);
    CELL cell = -1;
    for (int skip = 0; cell < 0 && skip < 400; ++skip) {
        CELL c = Clear_Cell(skip);
        if (c >= 0 && pending->Can_Place_At(CELL(c + Map.CursorOffset))) cell = c;
    }
    ASSERT_GE(cell, 0);
    Move_Pointer(Pixel_X(cell), Pixel_Y(cell));
    Pass();
    Click(cell);
    ASSERT_EQ(BasePlan.Nodes.Count(), 4);
    EXPECT_EQ(BasePlan.Nodes[3].Type, uint8_t(Map.Choice(Map.FamilyStart[FAMILY_BUILDING])->ID));
    EXPECT_TRUE(BasePlan.Is_Built(3));
    // Esc ends it: back to the gauge's share.
    Key(0x101B);
    EXPECT_FALSE(Map.IsPrebuilding);
    EXPECT_FALSE(Map.Is_Placing());
    EXPECT_EQ(built(), 4 * share / 100);
    Map.Prebuild_To_Percent(0);
    BasePlan.Clear();
}

TEST_F(Editor, SelectDragDeleteAndThePanel)
{
    Enter();
    const CELL cell = Clear_Cell();
    ASSERT_GE(cell, 0);
    HouseClass* greece = HouseClass::Find_By_Type(HOUSE_GREECE);
    ASSERT_NE(greece, nullptr);
    ++ScenarioInitDepth;
    ASSERT_TRUE(UnitTypes.Active_Ptr(0)->Create_At_Cell(cell, HOUSE_GREECE));
    --ScenarioInitDepth;
    UnitClass* unit = Unit_At(cell);
    ASSERT_NE(unit, nullptr);

    // Empty ground becomes the editor's cell.
    // (A cell a few columns on with nothing in it or on it.)
    CELL empty = -1;
    for (int step = 3; step < 10 && empty < 0; ++step) {
        const CellClass& c = Map[CELL(cell + step)];
        if (c.Cell_Occupier() == nullptr && c.OverlayType == 0xFF && Map.In_View(CELL(cell + step))) empty = CELL(cell + step);
    }
    ASSERT_GE(empty, 0);
    Click(empty);
    EXPECT_EQ(EditCell, empty);
    EXPECT_EQ(CurrentObject.Count(), 0);

    // A click on the vehicle selects and holds it, and builds its panel.
    platform::Manual_Clock_Advance(500);
    Button(true, Pixel_X(cell), Pixel_Y(cell));
    Pass();
    ASSERT_EQ(CurrentObject.Count(), 1);
    EXPECT_EQ(CurrentObject[0], unit);
    EXPECT_EQ(EditCell, 0);
    EXPECT_EQ(Map.HeldObject, unit);
    std::vector<GadgetClass*> panel;
    for (GadgetClass* g = ScreenGadgets; g != nullptr; g = g->Get_Next()) panel.push_back(g);
    auto has = [&](GadgetClass* gadget) { return std::find(panel.begin(), panel.end(), gadget) != panel.end(); };
    EXPECT_TRUE(has(Map.StrengthGauge));
    EXPECT_TRUE(has(Map.OwnerList));
    EXPECT_TRUE(has(Map.OrderList));
    EXPECT_TRUE(has(Map.StrengthText));
    EXPECT_TRUE(has(Map.FacingControl));
    EXPECT_FALSE(has(Map.SellToggle));
    EXPECT_EQ(panel.back(), Map.MapPad) << "the map pad last, so the panel takes clicks first";
    EXPECT_EQ(Map.OwnerList->Current_Index(), HOUSE_GREECE);

    // Dragged one cell to the right with the button held.
    const CELL right = CELL(cell + 1);
    Move_Pointer(Pixel_X(right), Pixel_Y(right));
    Pass();
    Button(false, Pixel_X(right), Pixel_Y(right));
    Pass();
    EXPECT_EQ(Cell_Of_Coord(unit->Coord), right);
    EXPECT_TRUE(Map.IsDirty);
    EXPECT_EQ(Map.HeldObject, nullptr);

    // A second press within 15 ticks on a selection changes nothing; after
    // them it selects again.
    Button(true, Pixel_X(empty), Pixel_Y(empty));
    Pass();
    Button(false, Pixel_X(empty), Pixel_Y(empty));
    Pass();
    EXPECT_EQ(CurrentObject.Count(), 1);
    Click(right);
    platform::Manual_Clock_Advance(300);
    Click(empty);
    EXPECT_EQ(CurrentObject.Count(), 0);
    EXPECT_EQ(EditCell, empty);
    platform::Manual_Clock_Advance(300);
    Click(right);
    ASSERT_EQ(CurrentObject.Count(), 1);

    // The strength gauge at 0 leaves one point, never none.
    Map.StrengthGauge->Set_Value(0);
    Gadget(EDIT_STRENGTH_GAUGE);
    EXPECT_EQ(unit->Strength, 1);
    EXPECT_STREQ(Map.StrengthBuffer, "1");
    // The dial turns the body and the turret.
    Map.FacingControl->Set_Direction(64);
    Gadget(EDIT_FACING_DIAL);
    EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), Map.FacingControl->Get_Direction());
    EXPECT_EQ(unit->TurretFacing.Current_Facing(), Map.FacingControl->Get_Direction());
    EXPECT_NE(unit->PrimaryFacing.Current_Facing(), 0);
    // The order list gives the mission of its row.
    Map.OrderList->Set_Selected_Index(7);
    Gadget(EDIT_ORDER_LIST);
    EXPECT_EQ(unit->Get_Mission() == MISSION_HUNT || unit->MissionQueue == MISSION_HUNT, true);
    // The owner list gives it to another house; a house without an object
    // refuses.
    Map.OwnerList->Set_Selected_Index(HOUSE_USSR);
    Gadget(EDIT_OWNER_LIST);
    EXPECT_EQ(unit->Owner(), HOUSE_USSR);
    EXPECT_EQ(Map.Set_Owner(HOUSE_MULTI1 + 7), HouseClass::Find_By_Type(HOUSE_MULTI1 + 7) != nullptr ? 1 : 0);

    // Delete: a trigger goes first, then the vehicle.
    TriggerTypeClass* trigger_type = TriggerTypes.Count() > 0 ? TriggerTypes.Active_Ptr(0) : nullptr;
    if (trigger_type != nullptr) {
        TriggerClass* trigger = TriggerClass::Instance_Of(trigger_type);
        ASSERT_NE(trigger, nullptr);
        unit->Trigger = trigger;
        Key(0x102E);
        EXPECT_FALSE(unit->Trigger.Is_Valid());
        EXPECT_TRUE(unit->IsActive);
    }
    const int units = Units.Count();
    Map.IsDirty = 0;
    Key(0x102E);
    EXPECT_EQ(Units.Count(), units - 1);
    EXPECT_EQ(CurrentObject.Count(), 0);
    EXPECT_TRUE(Map.IsDirty);
    EXPECT_EQ(ScreenGadgets, Map.PrebuildGauge) << "the panel gone with the selection";
}

TEST_F(Editor, AVehicleIsNotDraggedOntoWater)
{
    Enter();
    // Water beside clear ground in the view.
    CELL water = -1;
    for (CELL c = 0; c < MAP_CELL_TOTAL && water < 0; ++c) {
        if (Map[c].LandType == LAND_WATER && Map.In_View(c) && c % 128 > 0 && Map[CELL(c - 1)].LandType == LAND_CLEAR &&
            Map[CELL(c - 1)].Cell_Occupier() == nullptr && Map.In_View(CELL(c - 1))) {
            water = c;
        }
    }
    if (water < 0) GTEST_SKIP() << "no shore in the first view";
    const CELL land = CELL(water - 1);
    ++ScenarioInitDepth;
    ASSERT_TRUE(UnitTypes.Active_Ptr(0)->Create_At_Cell(land, HOUSE_GREECE));
    --ScenarioInitDepth;
    UnitClass* unit = Unit_At(land);
    ASSERT_NE(unit, nullptr);
    Button(true, Pixel_X(land), Pixel_Y(land));
    Pass();
    Move_Pointer(Pixel_X(water), Pixel_Y(water));
    Pass();
    Button(false, Pixel_X(water), Pixel_Y(water));
    Pass();
    EXPECT_EQ(Cell_Of_Coord(unit->Coord), land);
}

TEST_F(Editor, TheStatusLineShowsTheOreValue)
{
    Enter();
    Map.TotalOreValue = 1234;
    Map.Mark_For_Redraw(true);
    Map.Render();
    // The line's background is drawn in colour 12 at the top left, over
    // what the cleared page had there.
    int background = 0;
    int text = 0;
    for (int x = 0; x < 80; ++x) {
        int pixel = Get_View_Pixel(HiddenView, x, 1);
        background += pixel == 12 ? 1 : 0;
        text += pixel != 12 && pixel != 0 ? 1 : 0;
    }
    EXPECT_GT(background, 20);
    EXPECT_GT(text, 5);
}

// The editor's typed lists draw their rows through their element kinds: a
// list of action kinds shows each kind's name, the selected row on its bar.
TEST_F(Editor, TypedListRowsOfTheEditorsKindsAreDrawn)
{
    const void* up = MixArchiveClass::Retrieve("EBTN-UP.SHP");
    const void* down = MixArchiveClass::Retrieve("EBTN-DN.SHP");
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    Set_Draw_Page(&HiddenView);
    // Pixels of a row unlike the box's own fill (read below the rows).
    auto row_pixels = [](int x, int y, int width, int height) {
        const int fill = Get_View_Pixel(HiddenView, 44, 80);
        int lit = 0;
        for (int yy = y; yy < y + height; ++yy) {
            for (int xx = x; xx < x + width; ++xx) lit += Get_View_Pixel(HiddenView, xx, yy) != fill ? 1 : 0;
        }
        return lit;
    };
    const TextPrintStyle style = STYLE_FONT_EDIT | STYLE_NO_SHADOW;
    TypedListBoxClass<TriggerActionKind> actions(100, 40, 25, 200, 60, style, up, down);
    actions.Add_Item(TriggerActionKind(1));
    actions.Add_Item(TriggerActionKind(2));
    actions.Set_Selected_Index(1);
    Clear_View_Locked(HiddenView, 0);
    actions.Draw_Self(true);
    const int rh = actions.RowHeight;
    // Each row printed, the selected one on the bar of the list's shadow.
    EXPECT_GT(row_pixels(42, 26, 150, rh - 1), 0);
    EXPECT_GT(row_pixels(42, 26 + rh, 150, rh - 1), row_pixels(42, 26, 150, rh - 1));
    EXPECT_EQ(actions.Current_Item(), TriggerActionKind(2));

    // Trigger types and team types: a row for each, none for a null entry.
    TypedListBoxClass<TriggerTypeClass*> triggers(101, 40, 25, 200, 60, style, up, down);
    TypedListBoxClass<TeamTypeClass*> teams(102, 40, 25, 200, 60, style, up, down);
    TeamTypeClass* team = TeamTypes.Count() > 0 ? TeamTypes.Active_Ptr(0) : nullptr;
    TriggerTypeClass* trigger = TriggerTypes.Count() > 0 ? TriggerTypes.Active_Ptr(0) : nullptr;
    if (trigger == nullptr || team == nullptr) GTEST_SKIP() << "the mission has no trigger or team types";
    triggers.Add_Item(nullptr);
    triggers.Add_Item(trigger);
    teams.Add_Item(team);
    teams.Set_Selected_Index(1);  // past the end: ignored
    EXPECT_EQ(teams.Current_Item(), team);
    Clear_View_Locked(HiddenView, 0);
    triggers.Set_Selected_Index(0);
    triggers.Draw_Self(true);
    const int bar = row_pixels(42, 26, 150, rh - 1);
    EXPECT_GT(row_pixels(42, 26 + rh, 150, rh - 1), 0) << "the trigger type's line";
    Clear_View_Locked(HiddenView, 0);
    teams.Draw_Self(true);
    EXPECT_GT(row_pixels(42, 26, 150, rh - 1), bar) << "the team type's name on the selection bar";
}

}  // namespace

TEST_F(Editor, ANewScenarioFromThePickAndSizeDialogsTakesAVehicle)
{
    Enter();
    // The pick dialog: number 5, accepted; the map size dialog accepted.
    for (int code : {0x1008, int('5'), 0x100D, 0x100D}) TheKeyboard->Queue_Event(uint16_t(code));
    ASSERT_EQ(Map.Start_New_Scenario(), 0);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG05EA.INI");
    EXPECT_EQ(Map.PlayfieldX, 49);
    EXPECT_EQ(Map.PlayfieldWidth, 30);
    EXPECT_EQ(CurrentScenario.Waypoints[WAYPOINT_HOME], 64 * 128 + 64);
    EXPECT_EQ(CurrentScenario.Waypoints[WAYPOINT_REINF], 64 * 128 + 64);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Class->ID, HOUSE_GREECE);

    // Cancelled, the pick dialog leaves the scenario as it is.
    TheKeyboard->Queue_Event(uint16_t(0x101B));
    EXPECT_EQ(Map.Start_New_Scenario(), -1);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG05EA.INI");
}

TEST_F(Editor, WaypointNamesAndKeysMarkCellsAndALoadThatFailsKeepsTheMap)
{
    EXPECT_EQ(Waypoint_Number("A"), 0);
    EXPECT_EQ(Waypoint_Number("A1"), 0);
    EXPECT_EQ(Waypoint_Number("AA"), 26);
    EXPECT_EQ(Waypoint_Number("ct"), 97);
    EXPECT_EQ(Waypoint_Number("CU"), 98);
    EXPECT_EQ(Waypoint_Number("1A"), -1);

    Enter();
    const CELL b_cell = Clear_Cell();
    ASSERT_GE(b_cell, 0);
    EditCell = b_cell;
    Key(0x1462);  // Alt+B
    EXPECT_EQ(CurrentScenario.Waypoints[1], b_cell);
    EXPECT_TRUE(Map[b_cell].HasWaypoint);
    Key(0x1463);  // Alt+C on the same cell
    const CELL other = Clear_Cell(3);
    EditCell = other;
    Key(0x1462);  // B moves on; C keeps the old cell marked
    EXPECT_EQ(CurrentScenario.Waypoints[1], other);
    EXPECT_TRUE(Map[b_cell].HasWaypoint);
    // Alt+Space clears the lettered waypoints of the cell.
    EditCell = b_cell;
    Key(0x1420);
    EXPECT_EQ(CurrentScenario.Waypoints[2], -1);
    EXPECT_FALSE(Map[b_cell].HasWaypoint);
    // Shift+R on the home cell is refused.
    EditCell = CurrentScenario.Waypoints[WAYPOINT_HOME];
    const CELL reinforcement = CurrentScenario.Waypoints[WAYPOINT_REINF];
    Key(0x172);
    EXPECT_EQ(CurrentScenario.Waypoints[WAYPOINT_REINF], reinforcement);
    // With no cell chosen the keys do nothing.
    EditCell = 0;
    const CELL d_cell = CurrentScenario.Waypoints[3];
    Key(0x1464);
    EXPECT_EQ(CurrentScenario.Waypoints[3], d_cell);

    // A scenario that cannot be read is reported by section and key, and the
    // map stays.
    {
        DiskFileClass bad("SCG09EA.INI");
        const char text[] = "[Basic]\nName=x\n[Map]\nWidth=200\n";
        ASSERT_TRUE(bad.Open(WRITE));
        bad.Write(text, int(sizeof text - 1));
        bad.Close();
    }
    std::string error;
    EXPECT_FALSE(Check_Scenario_INI("SCG09EA.INI", error));
    EXPECT_NE(error.find("[Map] Width=200"), std::string::npos) << error;
    const int units = Units.Count();
    {
        // The name typed, then the game's box that tells the error.
        testsupport::BoxAnswers answers{0x1008, '9', 0x100D, testsupport::BOX_FIRST};
        EXPECT_EQ(Map.Open_Scenario(), -1);
        EXPECT_EQ(answers.Taken(), 4);
    }
    EXPECT_EQ(Units.Count(), units);
    std::remove("SCG09EA.INI");
}

// The box that tells why a scenario cannot be read keeps both its lines
// inside itself: the second line began at the screen's left edge, over the
// map, where the box's background copy does not reach.
TEST_F(Editor, TheUnreadableScenarioBoxKeepsItsLinesInside)
{
    Enter();
    {
        DiskFileClass bad("SCG09EA.INI");
        const char text[] = "[Basic]\nName=x\n[Map]\nWidth=200\n";
        ASSERT_TRUE(bad.Open(WRITE));
        bad.Write(text, int(sizeof text - 1));
        bad.Close();
    }
    // The strip at the screen's left edge, well left of any box.
    static std::vector<uint8_t> before;
    static std::vector<uint8_t> during;
    auto strip = [](std::vector<uint8_t>& into) {
        into.clear();
        VisiblePage.Lock();
        for (int y = 0; y < VisiblePage.Get_Height(); ++y) {
            for (int x = 0; x < 40; ++x) into.push_back(uint8_t(Get_Pixel(VisiblePage, x, y)));
        }
        VisiblePage.Unlock();
    };
    strip(before);
    {
        // The name typed into the pick dialog; the box read while it waits,
        // then answered.
        testsupport::BoxAnswers answers{0x1008, '9', 0x100D};
        testsupport::ScriptedPlayer player({[&] { strip(during); }, [] { testsupport::Inject_Key(testsupport::USB_RETURN); }},
                                           200, false);
        EXPECT_EQ(Map.Open_Scenario(), -1);
        EXPECT_GE(player.Taken(), 1);
    }
    std::remove("SCG09EA.INI");
    ASSERT_EQ(during.size(), before.size());
    EXPECT_TRUE(during == before) << "the box drew beside itself";
}

// A character typed into a dialog's field shows on the screen at once: the
// field drew itself into the hidden page, which was shown only at the next
// event the dialog itself saw (a click elsewhere).
TEST_F(Editor, ACharacterTypedIntoADialogFieldShowsAtOnce)
{
    Enter();
    // The number field of the pick dialog, which has the keyboard from the
    // start.
    static std::vector<uint8_t> before;
    static std::vector<uint8_t> typed;
    auto field = [](std::vector<uint8_t>& into) {
        into.clear();
        VisiblePage.Lock();
        for (int y = 43; y < 52; ++y) {
            for (int x = 165; x < 210; ++x) into.push_back(uint8_t(Get_Pixel(VisiblePage, x, y)));
        }
        VisiblePage.Unlock();
    };
    int number = 1;
    int side = 1;
    int direction = 0;
    int variant = 0;
    {
        testsupport::ScriptedPlayer player({[&] { field(before); }, [] { testsupport::Inject_Key(0x24); },  // 7
                                            [&] { field(typed); }, [] { testsupport::Inject_Key(testsupport::USB_RETURN); }},
                                           200, false);
        EXPECT_EQ(Scenario_Pick_Dialog("Save Scenario", number, side, direction, variant), 0);
        EXPECT_EQ(player.Taken(), 4);
    }
    EXPECT_EQ(number, 17);
    ASSERT_EQ(typed.size(), before.size());
    EXPECT_FALSE(typed == before) << "the typed digit is not on the screen";
}

// Another theater for the map: the tiles and terrain objects it has no type
// of go, the rest stay, and the new theater's images are loaded.
TEST_F(Editor, ATheaterChangeRemovesWhatTheNewTheaterLacks)
{
    Enter();
    ASSERT_EQ(CurrentScenario.Theater, THEATER_TEMPERATE);
    auto lacks = [](int type, int theater) {
        const TemplateTypeClass* t = TemplateTypeClass::From_Index(type);
        return t != nullptr && (t->TheaterMask & (1 << theater)) == 0;
    };
    int tiles_lacking = 0;
    int tiles_kept = 0;
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        const int type = Map[cell].TemplateType;
        if (type == TEMPLATE_NONE || type == 0 || type == 255) continue;
        (lacks(type, THEATER_INTERIOR) ? tiles_lacking : tiles_kept) += 1;
    }
    const int trees = Terrains.Count();
    ASSERT_GT(tiles_lacking, 0) << "the mission has no tile the interior lacks";
    ASSERT_GT(trees, 0);

    // Back to the same theater changes nothing.
    Change_Editor_Theater(THEATER_TEMPERATE);
    EXPECT_EQ(Terrains.Count(), trees);

    Change_Editor_Theater(THEATER_INTERIOR);
    EXPECT_EQ(CurrentScenario.Theater, THEATER_INTERIOR);
    int left_lacking = 0;
    int left = 0;
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        const int type = Map[cell].TemplateType;
        if (type == TEMPLATE_NONE || type == 0 || type == 255) continue;
        ++left;
        left_lacking += lacks(type, THEATER_INTERIOR) ? 1 : 0;
    }
    EXPECT_EQ(left_lacking, 0);
    EXPECT_EQ(left, tiles_kept);
    for (int i = 0; i < Terrains.Count(); ++i) {
        const auto& type = static_cast<const TerrainTypeClass&>(Terrains.Active_Ptr(i)->Type_Class());
        EXPECT_NE(type.TheaterMask & (1 << THEATER_INTERIOR), 0);
    }
    EXPECT_LT(Terrains.Count(), trees);
    // The clear tile of the interior is drawn from the interior's images.
    const TemplateTypeClass* clear = TemplateTypeClass::From_Index(0);
    ASSERT_NE(clear, nullptr);
    EXPECT_NE(clear->ImageData, nullptr);
    EXPECT_EQ(LastTheater, THEATER_INTERIOR);
}

// The options dialog over the shown house: a press on the credits slider's
// track right of its thumb pages it up a step of 100; the theater list
// opened and its last row, the interior, chosen. Accepted, the credits are
// the house's and the map is the interior's; cancelled, nothing changes.
TEST_F(Editor, TheOptionsDialogWritesCreditsAndTheaterOnlyOnOk)
{
    Enter();
    ASSERT_NE(PlayerPtr, nullptr);
    const int32_t before = PlayerPtr->Settings.InitialCredits / 100 * 100;
    const int tech = PlayerPtr->Settings.TechLevel;
    constexpr int SCAN_RETURN = 0x28;
    constexpr int SCAN_ESCAPE = 0x29;
    auto click = [](int x, int y) {
        // The slider reads where the pointer is when its press comes, the
        // pointer's last place: its presses come last. Presses far apart in
        // time make no double click.
        platform::Manual_Clock_Advance(600);
        Move_Pointer(x, y);
        Background_Service();
        Button(true, x, y);
        Button(false, x, y);
    };
    auto page_up = [&] { click(199, 129); };
    auto interior = [&] {
        click(98, 33);
        click(50, 60);
    };
    interior();
    page_up();
    testsupport::Inject_Key(SCAN_ESCAPE);
    EXPECT_EQ(Scenario_Options_Dialog(), -1);
    EXPECT_EQ(PlayerPtr->Settings.InitialCredits / 100 * 100, before) << "cancelled";
    EXPECT_EQ(CurrentScenario.Theater, THEATER_TEMPERATE);

    interior();
    page_up();
    page_up();
    testsupport::Inject_Key(SCAN_RETURN);
    EXPECT_EQ(Scenario_Options_Dialog(), 0);
    EXPECT_EQ(PlayerPtr->Settings.InitialCredits, before + 200);
    EXPECT_EQ(PlayerPtr->Settings.TechLevel, tech) << "the other values as they were";
    EXPECT_EQ(CurrentScenario.Theater, THEATER_INTERIOR);
    EXPECT_EQ(LastTheater, THEATER_INTERIOR);
}
