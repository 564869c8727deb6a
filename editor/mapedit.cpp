/*
 * Runs the scenario editor as a layer over MouseClass: Update toggles the editing mode, follows
 * the pointer and hands keys to Editor_Key, and the base class then gets the keys that were not
 * consumed. Placement starts in Begin_Placing, which fills the choice list and has Make_Pending
 * create one object off the map; Put_Pending commits that object and Drop_Pending deletes it. The
 * first selected object is edited through gadgets that Show_Object_Panel links in to suit its
 * kind, and it is dragged as HeldObject while the button is down. IsPrebuilding makes placed
 * buildings join BasePlan as well, until End_Prebuild rebuilds the base to the gauge's percentage.
 */
#include "editor/mapedit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/textwin.h"
#include "model/coord.h"
#include "model/ini.h"
#include "model/target.h"
#include "platform/window.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "shell/select.h"
#include "shell/startup.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "editor/editdlg.h"
#include "terrain/theater.h"
#include "ui/button.h"
#include "ui/dial.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"
#include "ui/slider.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

// The cell last clicked on empty ground; 0 is none, so the editor's cell
// keys can never act on cell 0.
CELL EditCell = 0;

// The order list's rows as missions. Show_Object_Panel searches this table to turn a mission into
// a row, and Editor_Key indexes it to turn the chosen row back, so row 3 is MISSION_HARVEST both
// ways.
const MissionType EditorMissions[EDITOR_MISSION_COUNT] = {
    MISSION_GUARD,  MISSION_STICKY, MISSION_HARMLESS, MISSION_HARVEST, MISSION_GUARD_AREA,
    MISSION_RETURN, MISSION_AMBUSH, MISSION_HUNT,     MISSION_SLEEP,
};

namespace {

// The names the order list shows, in the order of EditorMissions.
const char* const MissionNames[EDITOR_MISSION_COUNT] = {
    "Guard", "Sticky", "Harmless", "Harvest", "Area Guard", "Return", "Ambush", "Hunt", "Sleep",
};

constexpr int KEY_CTRL_F2 = 0x1271;
constexpr int KEY_TAB = 0x1009;
constexpr int KEY_INSERT = 0x102D;
constexpr int KEY_DELETE = 0x102E;
constexpr int KEY_F6 = 0x1075;
// Or-ed with a gadget's id to form the key code its event arrives as: the gadget with id 104 comes
// back as KEY_GADGET | 104.
constexpr int KEY_GADGET = 0x8000;

// The map pad keeps what its last event was: a press and its release that
// reach the game in one frame must still count as a press, which the
// button's state at that time no longer shows.
class MapPadClass : public ControlClass {
public:
    using ControlClass::ControlClass;
    // Records the kind of event before the base class handles it, because Map_Click reads WasPress
    // only later, when the pad's key code arrives. When one call carries both a press and a
    // release, the press wins; a call with neither leaves the last answer standing.
    bool Do_Action(uint32_t flags, int& key) override
    {
        if ((flags & (MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE)) != 0) WasPress = (flags & MOUSE_LEFT_PRESS) != 0;
        return ControlClass::Do_Action(flags, key);
    }
    bool WasPress = false;
};

// The direction 0..7 of a Shift+Alt arrow key's virtual key.
int Key_To_Direction(int key)
{
    // The mask drops the modifier bits, so 0x1527 leaves 0x27, the right arrow, and gives 2.
    // Directions count in eighths of a turn from up, so the four arrows yield even values only.
    switch (key & 0xFF) {
    case 0x26: return 0;
    case 0x27: return 2;
    case 0x28: return 4;
    case 0x25: return 6;
    default: return 0;
    }
}

// A cell is 256 units wide in coordinates, so the shift by 8 gives its corner with nothing left
// over inside the cell: column 3 becomes x 768. Cell_Center_Coord is the counterpart for things
// that stand in the middle.
COORDINATE Cell_Top_Left(CELL cell)
{
    return XY_Coord(uint16_t((cell % MAP_CELL_W) << 8), uint16_t((cell / MAP_CELL_W) << 8));
}

// Null when nothing is selected, which callers must check. Panel edits, dragging and deleting act
// on this one object even if more are selected.
ObjectClass* First_Selected() { return CurrentObject.Count() > 0 ? CurrentObject[0] : nullptr; }

}  // namespace

bool Editor_Allowed() { return DebugEnabled; }

// Does not return. The process ends with exit code 255 after the system objects are released, and
// a null message prints as an empty line. Since std::exit does not unwind the stack, destructors
// of the callers' locals do not run.
void Editor_Fatal(const char* message)
{
    Release_System_Objects();
    std::printf("%s\n", message != nullptr ? message : "");
    std::exit(255);
}

// The constructor also writes outside the object: EditCell and the current scenario's home
// waypoint both go to 0, so making an editor while a scenario is loaded would lose its home cell.
MapEditorClass::MapEditorClass() : IsDirty(0), IsButtonHeld(0), IsPrebuilding(0)
{
    EditCell = 0;
    CurrentScenario.Waypoints[WAYPOINT_HOME] = 0;
}

MapEditorClass::~MapEditorClass() { Free_Gadgets(); }

// The ten gadgets as one array, so that the loops which unlink them cannot miss one. Entries are
// null after Free_Gadgets. A new gadget has to be added here as well as to Make_Gadgets and to the
// deletes in Free_Gadgets.
std::array<GadgetClass*, 10> MapEditorClass::Editor_Gadgets() const
{
    return {OwnerList, OrderList, StrengthGauge, StrengthText, FacingControl, PrebuildGauge, PrebuildText, MapPad,
            SellToggle, RebuildToggle};
}

// Unlinks the whole set before deleting any of it, so no gadget is freed while a neighbour still
// points at it. Setting the pointers to null makes a second call harmless and tells Make_Gadgets
// to build the set again.
void MapEditorClass::Free_Gadgets()
{
    for (GadgetClass* gadget : Editor_Gadgets()) {
        if (gadget == nullptr) continue;
        // ScreenGadgets points at the first gadget of the list, so it has to move on before that
        // gadget is unlinked and deleted.
        if (ScreenGadgets == gadget) ScreenGadgets = gadget->Get_Next();
        gadget->Remove();
    }
    delete OwnerList;
    delete OrderList;
    delete StrengthGauge;
    delete MapPad;
    delete SellToggle;
    delete RebuildToggle;
    delete PrebuildGauge;
    delete FacingControl;
    delete StrengthText;
    delete PrebuildText;
    FacingControl = nullptr;
    StrengthText = PrebuildText = nullptr;
    OwnerList = OrderList = nullptr;
    StrengthGauge = nullptr;
    MapPad = nullptr;
    SellToggle = RebuildToggle = nullptr;
    PrebuildGauge = nullptr;
}

void MapEditorClass::Init_Once()
{
    MouseClass::Init_Once();
    // Made anew after the game is set up again (the scroll shapes come from
    // the archives loaded then), when the editing mode first needs them:
    // measuring their texts would leave the start-up's fonts changed.
    Free_Gadgets();
}

void MapEditorClass::Make_Gadgets()
{
    // MapPad stands for the whole set: the ten gadgets are made and freed together, so a pad that
    // exists means there is nothing to do.
    if (MapPad != nullptr) return;
    const void* up = Find_Keyframe_Shape("EBTN-UP.SHP");
    const void* down = Find_Keyframe_Shape("EBTN-DN.SHP");
    MapPad = new MapPadClass(EDIT_MAP_PAD, 0, 8, 632, 392, MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE, false);
    OwnerList = new ListBoxClass(EDIT_OWNER_LIST, 10, 100, 60, 90, STYLE_FONT_EDIT | STYLE_NO_SHADOW, up, down);
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        // There may be fewer house types than HOUSE_COUNT. A missing one still gets an empty row,
        // because the row number is used as the house number by Select_Owner_Entry and Set_Owner.
        // Names too long for their buffer are cut.
        const HouseTypeClass* type = house < HouseTypes.Count() ? HouseTypes.Active_Ptr(house) : nullptr;
        std::snprintf(HouseNames[house], sizeof HouseNames[house], "%s", type != nullptr ? type->Name() : "");
        OwnerList->Add_Item(HouseNames[house]);
    }
    OrderList = new ListBoxClass(EDIT_ORDER_LIST, 70, 150, 80, 40, STYLE_FONT_EDIT | STYLE_NO_SHADOW, up, down);
    for (const char* name : MissionNames) OrderList->Add_Item(name);
    StrengthGauge = new TriColorGaugeClass(EDIT_STRENGTH_GAUGE, 200, 170, 50, 10);
    StrengthGauge->Use_Thumb(true);
    // The gauge counts in 256ths of full strength, the raw form of the health ratio, so 128 is
    // half. The marks at 62 and 126 lie just below a quarter and just below a half.
    StrengthGauge->Set_Maximum(256);
    StrengthGauge->Set_Low_Mark(62);
    StrengthGauge->Set_High_Mark(126);
    SellToggle = new TextButtonClass(EDIT_SELL_TOGGLE, 1028, STYLE_FONT_EDIT | STYLE_NO_SHADOW, 255, 175, 60);
    RebuildToggle = new TextButtonClass(EDIT_REBUILD_TOGGLE, 1029, STYLE_FONT_EDIT | STYLE_NO_SHADOW, 255, 185, 60);
    SellToggle->IsToggle = true;
    RebuildToggle->IsToggle = true;
    PrebuildGauge = new GaugeClass(EDIT_PREBUILD_GAUGE, 250, 0, 50, 8);
    PrebuildGauge->Set_Maximum(100);
    PrebuildGauge->Use_Thumb(true);
    // The scenario may have been read before the gadgets existed, when Read_Scenario_Section had
    // no gauge to set, so the value is taken over here.
    PrebuildGauge->Set_Value(PrebuildPercent);
    PrebuildText = new TextLabelClass("Base:", STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_RIGHT, 247, 0);
    StrengthText = new TextLabelClass("", STYLE_FONT_EDIT | STYLE_NO_SHADOW, 225, 181);
    FacingControl = new DirectionDialClass(EDIT_FACING_DIAL, 160, 160, 30, 30, 0);
}

// In the editing mode the screen starts with only the map pad and the prebuild gauge with its
// label; the gadgets for a selected object join later through Show_Object_Panel. Outside the mode
// the base class sets up its own buttons.
void MapEditorClass::Init_Buttons()
{
    if (EditorMode) Make_Gadgets();
    if (!EditorMode || MapPad == nullptr) {
        MouseClass::Init_Buttons();
        return;
    }
    // The old list is dropped and each gadget unlinked before any is added, so that links from an
    // earlier panel do not bring their neighbours into the new list.
    ScreenGadgets = nullptr;
    for (GadgetClass* gadget : Editor_Gadgets()) gadget->Remove();
    Add_Button(*PrebuildGauge);
    Add_Button(*PrebuildText);
    Add_Button(*MapPad);
}

// With render false this only clears the hidden page and marks the map, and nothing new is drawn
// until Render is next called. Callers that want the change visible at once pass true.
void MapEditorClass::Refresh(bool render)
{
    Clear_View_Locked(HiddenView, 0);
    Mark_For_Redraw(true);
    if (render) Render();
}

void MapEditorClass::Draw_Layer(bool forced)
{
    // The base class draws first, so that the editor's text lies on top of the map.
    MouseClass::Draw_Layer(forced);
    if (!EditorMode || DrawPage == nullptr) return;
    char line[64];
    std::snprintf(line, sizeof line, "Gravlite=%ld   ", long(TotalOreValue));
    Print_Text_Style(line, 0, 0, nullptr, 12, STYLE_FONT_EDIT | STYLE_NO_SHADOW);
    ObjectClass* selected = First_Selected();
    // The name, with the object's target number in brackets, is drawn on forced redraws only, so a
    // change of selection has to be followed by a full refresh to show it.
    if (forced && ScreenGadgets != nullptr && selected != nullptr) {
        const char* name = Text_Of_Number(selected->Full_Name());
        char text[128];
        std::snprintf(text, sizeof text, "%s (%d)", name != nullptr ? name : "", int(As_Target(selected)));
        Print_Text_Style(text, 160, 0, nullptr, 12, STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER);
    }
}

void MapEditorClass::Detach(TARGET target)
{
    MouseClass::Detach(target);
    // Update calls Mark_On_Map on HeldObject while the button is down, so a pointer to an object
    // that is going away must not stay here.
    if (HeldObject != nullptr && As_Target(HeldObject) == target) HeldObject = nullptr;
}

bool MapEditorClass::Scroll_Map(int facing, int& distance, bool really)
{
    if (EditorMode && really) Mark_For_Redraw(true);
    return MouseClass::Scroll_Map(facing, distance, really);
}

bool MapEditorClass::Read_Scenario_Section(INIClass& ini)
{
    bool read = MouseClass::Read_Scenario_Section(ini);
    // Clamped to the gauge's range of 0 to 100, so a stored 140 becomes 100. Before Make_Gadgets
    // has run there is no gauge, and only the number is kept.
    PrebuildPercent = std::clamp(int(CurrentScenario.Percent), 0, 100);
    if (PrebuildGauge != nullptr) PrebuildGauge->Set_Value(PrebuildPercent);
    return read;
}

void MapEditorClass::Write_Scenario_Section(INIClass& ini)
{
    Write_Map_Sections(ini);
    // The percentage goes into the live scenario as well as the INI, so that the two agree after a
    // save.
    CurrentScenario.Percent = PrebuildPercent;
    ini.Put_Int("Basic", "Percent", PrebuildPercent);
}

// ---------------------------------------------------------------------------
// The choice list and placement.

int MapEditorClass::Family_Of(const ObjectTypeClass* type)
{
    // The numbers must follow the order in which Fill_Choices adds the kinds, because FamilyStart
    // is summed up in that order. The button names in Object_Picker use it too. Null and unlisted
    // kinds give -1.
    if (type == nullptr) return -1;
    switch (type->What_Am_I()) {
    case RTTI_TEMPLATETYPE: return 0;
    case RTTI_OVERLAYTYPE: return 1;
    case RTTI_SMUDGETYPE: return 2;
    case RTTI_TERRAINTYPE: return 3;
    case RTTI_UNITTYPE: return 4;
    case RTTI_INFANTRYTYPE: return 5;
    case RTTI_VESSELTYPE: return 6;
    case RTTI_BUILDINGTYPE: return 7;
    case RTTI_AIRCRAFTTYPE: return 8;
    default: return -1;
    }
}

bool MapEditorClass::Add_To_Choice_List(const ObjectTypeClass* type)
{
    // The list and the family counts have to grow together, since Fill_Choices works out the
    // family starts from the counts alone. A null type or a full list changes neither and returns
    // false.
    if (type == nullptr || ChoiceCount >= CHOICE_LIMIT) return false;
    ChoiceList[ChoiceCount++] = type;
    int family = Family_Of(type);
    if (family >= 0) ++FamilyCount[family];
    return true;
}

void MapEditorClass::Clear_Choices()
{
    ChoiceCount = 0;
    for (int32_t& count : FamilyCount) count = 0;
}

void MapEditorClass::Fill_Choices()
{
    // Rebuilds the list from nothing. Each kind is added in one go, so a family forms one unbroken
    // run, which the family keys and FamilyStart depend on.
    Clear_Choices();
    TemplateTypeClass::Add_All_To_Choice_List();
    OverlayTypeClass::Add_All_To_Choice_List();
    SmudgeTypeClass::Add_All_To_Choice_List();
    TerrainTypeClass::Add_All_To_Choice_List();
    UnitTypeClass::Add_All_To_Choice_List();
    InfantryTypeClass::Add_All_To_Choice_List();
    VesselTypeClass::Add_All_To_Choice_List();
    BuildingTypeClass::Add_All_To_Choice_List();
    AircraftTypeClass::Add_All_To_Choice_List();
    // Each family starts where the one before it ends: counts of 200, 20 and 40 give starts 0, 200
    // and 220. An empty family shares its start with the next one, so FamilyCount must be checked
    // before a start is used.
    FamilyStart[0] = 0;
    for (int f = 1; f < CHOICE_FAMILIES; ++f) FamilyStart[f] = FamilyStart[f - 1] + FamilyCount[f - 1];
}

bool MapEditorClass::House_May_Own(int house, const ObjectTypeClass* type)
{
    // Each house has one bit in the owner mask, so house 2 tests the value 4. Houses from 32 up
    // are turned away because shifting a 32-bit value that far is undefined.
    if (type == nullptr || house < 0 || house >= 32) return false;
    return (type->Owner_Mask() & (1u << house)) != 0;
}

bool MapEditorClass::Make_Pending()
{
    // Creates the object for the current choice but leaves it off the map until Put_Pending. An
    // earlier pending object must already be placed or deleted, as its pointer is overwritten. On
    // failure PendingObject may stay set, and the callers clear it themselves.
    const ObjectTypeClass* type = Choice(ChoiceIndex);
    if (type == nullptr) return false;
    PendingObject = type;
    PendingHouse = int8_t(PlacementHouse);
    PendingObjectPtr = type->Create_Object(HouseClass::Find_By_Type(PlacementHouse));
    if (PendingObjectPtr == nullptr) return false;
    Set_Cursor_Pos(-1);
    Set_Cursor_Shape(type->Occupied_Cells(false));
    return true;
}

void MapEditorClass::Begin_Placing()
{
    // ChoiceIndex survives from the last placement, so the same type comes up again. It is pulled
    // back in case the refilled list is shorter.
    Fill_Choices();
    if (ChoiceCount == 0) return;
    if (IsPrebuilding) {
        // In a prebuild the index is raised to the first building at least: if buildings start at
        // 300, an index of 40 becomes 300 while 310 stays.
        ChoiceIndex = std::max(ChoiceIndex, FamilyStart[FAMILY_BUILDING]);
        if (ChoiceIndex >= ChoiceCount) ChoiceIndex = ChoiceCount - 1;
        // Buildings added to the plan belong to the plan's house, whatever house was chosen
        // before.
        if (BasePlan.House < HOUSE_COUNT) PlacementHouse = BasePlan.House;
    } else if (ChoiceIndex >= ChoiceCount) {
        ChoiceIndex = ChoiceCount - 1;
    }
    if (ChoiceIndex < 0) ChoiceIndex = 0;
    // Nothing could be created, so the pending state is cleared by hand. IsPrebuilding is handled
    // last: End_Prebuild calls Drop_Pending, which by then finds a null pointer and deletes
    // nothing.
    if (!Make_Pending()) {
        Editor_Tell("No more objects of this type available.");
        Refresh(true);
        PendingObject = nullptr;
        PendingObjectPtr = nullptr;
        PendingHouse = -1;
        Set_Cursor_Shape(nullptr);
        if (IsPrebuilding) End_Prebuild();
    }
}

int MapEditorClass::Put_Pending()
{
    // Returns 0 when the placement is done and -1 when it is refused. After a refusal the pending
    // object is kept, so the user can try another cell.
    if (PendingObject == nullptr || PendingObjectPtr == nullptr) return -1;
    // The offset of the cursor shape can carry the cell off the map even when the cursor itself is
    // on a valid one, so both are checked.
    const CELL cell = CELL(CursorCell + CursorOffset);
    if (!Is_Valid_Cell(CursorCell) || cell < 0 || cell >= MAP_CELL_TOTAL) return -1;
    const RTTIType kind = PendingObject->What_Am_I();
    // The pending object is forgotten here, not deleted: once placed it belongs to the map, and a
    // later Drop_Pending must not free it.
    auto finish = [this] {
        PendingObject = nullptr;
        PendingObjectPtr = nullptr;
        PendingHouse = -1;
        Set_Cursor_Shape(nullptr);
    };

    if (kind == RTTI_TEMPLATETYPE) {
        const auto* type = static_cast<const TemplateTypeClass*>(PendingObject);
        const int16_t* list = type->Occupied_Cells(false);
        const int width = std::max<int>(type->Columns, 1);
        // The new tile may not leave an occupier on ground it cannot stand on.
        for (const int16_t* offset = list; *offset != REFRESH_EOL; ++offset) {
            CELL c = Cell_Plus_Offset(cell, *offset);
            if (c < 0 || c >= MAP_CELL_TOTAL) return -1;
            CellClass& target = (*this)[c];
            ObjectClass* occupier = target.Cell_Occupier();
            if (occupier == nullptr) continue;
            // The occupier is lifted so that it does not block its own cell during the test. The
            // cell then takes on the new tile just long enough to ask Can_Enter_Cell, and
            // everything is put back in reverse order before the answer is used, so a refusal
            // leaves the map as it was.
            occupier->Mark_On_Map(MARK_LIFT);
            uint16_t saved_type = target.TemplateType;
            uint8_t saved_icon = target.TemplateIcon;
            target.TemplateType = type->Type;
            // The icons of a template are numbered row by row: in one that is 3 columns wide, the
            // offset x 2, y 1 is icon 5.
            target.TemplateIcon = uint8_t(Cell_Offset_Y(*offset) * width + Cell_Offset_X(*offset));
            target.Recalc_Land_Type();
            MoveResult answer = occupier->Can_Enter_Cell(Cell_Of_Coord(occupier->Coord), -1);
            target.TemplateType = saved_type;
            target.TemplateIcon = saved_icon;
            target.Recalc_Land_Type();
            occupier->Mark_On_Map(MARK_PLACE);
            if (answer != MOVE_OK) return -1;
        }
        if (PendingObjectPtr->Unlimbo(Cell_Center_Coord(cell), 0)) {
            for (const int16_t* offset = list; *offset != REFRESH_EOL; ++offset) {
                CELL c = Cell_Plus_Offset(cell, *offset);
                if (c < 0 || c >= MAP_CELL_TOTAL) continue;
                CellClass& target = (*this)[c];
                // The new tile also clears what lay on the old ground. Overlay and smudge are
                // reset first, so that the land type and wall connections are worked out from the
                // final state of the cell.
                target.OverlayType = 0xFF;
                target.OverlayData = 0;
                target.SmudgeType = 0xFF;
                target.Recalc_Land_Type();
                target.Update_Wall_Connections();
            }
        }
        finish();
        // The overlays just cleared may have included ore, so the total shown by Draw_Layer has to
        // be settled again.
        Settle_Ore_Total();
        Mark_For_Redraw(false);
        return 0;
    }

    if (kind == RTTI_INFANTRYTYPE) {
        // Several infantry can share a cell on separate spots, so the exact pixel under the mouse
        // counts here and not the cursor cell. A coordinate of 0 means that no place was found.
        COORDINATE coord = Pixel_To_Coord(Mouse_X(), Mouse_Y());
        if (coord == 0 || !Spot_Unoccupied(coord)) return -1;
        coord = Closest_Free_Spot(coord, false);
        if (coord == 0) return -1;
        if (!PendingObjectPtr->Unlimbo(coord, 0)) return -1;
        // The spot is claimed only after Unlimbo has succeeded, so a failed placement leaves no
        // spot taken.
        static_cast<InfantryClass*>(PendingObjectPtr)->Claim_Spot(Cell_Of_Coord(coord), CellClass::Spot_Index(coord));
        finish();
        return 0;
    }

    ObjectClass* placed = PendingObjectPtr;
    if (!placed->Unlimbo(Cell_Center_Coord(cell), 0)) return -1;
    if (kind == RTTI_OVERLAYTYPE && static_cast<const OverlayTypeClass*>(PendingObject)->IsOre) {
        Settle_Ore_Total();
        Mark_For_Redraw(false);
    }
    if (IsPrebuilding && kind == RTTI_BUILDINGTYPE) {
        BaseNodeClass node;
        node.Type = uint8_t(static_cast<const BuildingTypeClass*>(PendingObject)->Type);
        // The node takes its cell from the building's own coordinate after placement. Nodes are
        // appended, so the order of placing becomes the order in which Prebuild_To_Percent puts
        // them up.
        node.Cell = int16_t(Cell_Of_Coord(placed->Coord));
        BasePlan.Nodes.Add(node);
    }
    finish();
    return 0;
}

void MapEditorClass::Drop_Pending()
{
    // Deletes an object that never reached the map. With nothing pending the delete does nothing,
    // so End_Prebuild can call this in either case.
    delete PendingObjectPtr;
    PendingObjectPtr = nullptr;
    PendingObject = nullptr;
    PendingHouse = -1;
    Set_Cursor_Shape(nullptr);
    Refresh(true);
}

// Makes entries pending from index on, stepping by direction past those that
// cannot be created, at most once round the list.
void MapEditorClass::Step_To(int index, int direction, int limit)
{
    // The old object is freed before anything else, since Make_Pending overwrites the pointer.
    delete PendingObjectPtr;
    PendingObjectPtr = nullptr;
    PendingObject = nullptr;
    if (ChoiceCount <= 0) return;
    // The limit is the lowest index that stepping may reach. With 500 entries and a limit of 300,
    // index 500 wraps to 300 and 299 wraps to 499. The clamp keeps the limit on a real entry when
    // the family start lies at the end of the list.
    const int low = std::clamp(limit, 0, ChoiceCount - 1);
    auto wrap = [&](int value) {
        if (value >= ChoiceCount) return low;
        if (value < low) return ChoiceCount - 1;
        return value;
    };
    ChoiceIndex = wrap(index);
    for (int tries = 0; tries < ChoiceCount; ++tries) {
        if (Make_Pending()) break;
        PendingObject = nullptr;
        ChoiceIndex = wrap(ChoiceIndex + direction);
    }
    // A whole round without success leaves nothing pending, so the cursor shape goes as well and
    // Is_Placing has nothing to find.
    if (PendingObjectPtr == nullptr) {
        PendingObject = nullptr;
        PendingHouse = -1;
        Set_Cursor_Shape(nullptr);
    }
    Refresh(true);
}

void MapEditorClass::Choice_Forward()
{
    // During a prebuild the list wraps at the first building, which keeps the families listed
    // before it out of reach.
    Step_To(ChoiceIndex + 1, 1, IsPrebuilding ? FamilyStart[FAMILY_BUILDING] : 0);
}

void MapEditorClass::Choice_Back()
{
    Step_To(ChoiceIndex - 1, -1, IsPrebuilding ? FamilyStart[FAMILY_BUILDING] : 0);
}

void MapEditorClass::Family_Forward()
{
    // Families are unbroken runs, so the first entry of another kind is the start of the next
    // family that has entries; empty ones are passed over without a test. With a single kind in
    // the list, the walk ends after one round where it began.
    if (IsPrebuilding || ChoiceCount <= 0) return;
    const RTTIType kind = Choice(ChoiceIndex) != nullptr ? Choice(ChoiceIndex)->What_Am_I() : RTTI_NONE;
    int index = ChoiceIndex;
    for (int step = 0; step < ChoiceCount; ++step) {
        index = (index + 1) % ChoiceCount;
        if (ChoiceList[index]->What_Am_I() != kind) break;
    }
    Step_To(index, 1, 0);
}

void MapEditorClass::Family_Back()
{
    if (IsPrebuilding || ChoiceCount <= 0) return;
    auto back = [this](int index) { return index <= 0 ? ChoiceCount - 1 : index - 1; };
    const RTTIType kind = Choice(ChoiceIndex) != nullptr ? Choice(ChoiceIndex)->What_Am_I() : RTTI_NONE;
    int index = ChoiceIndex;
    // Past the entries of the current kind, one further, then back to the
    // first entry of the kind found there.
    for (int step = 0; step < ChoiceCount && ChoiceList[index]->What_Am_I() == kind; ++step) index = back(index);
    const RTTIType found = ChoiceList[index]->What_Am_I();
    for (int step = 0; step < ChoiceCount; ++step) {
        int previous = back(index);
        // Stepping back from 0 wraps to the last entry, which is not a smaller index. That test
        // stops the walk at the head of the list when the last entry is of the same kind.
        if (previous >= index || ChoiceList[previous]->What_Am_I() != found) break;
        index = previous;
    }
    Step_To(index, -1, 0);
}

void MapEditorClass::Choice_First()
{
    // Starts again at the first entry and moves PlacementHouse on until it may own that entry, so
    // the house can change here too. An entry that cannot be created passes the turn to the next
    // one, and the limit on tries ends the search when nothing fits.
    if (IsPrebuilding || ChoiceCount <= 0) return;
    delete PendingObjectPtr;
    PendingObjectPtr = nullptr;
    PendingObject = nullptr;
    ChoiceIndex = 0;
    for (int tries = 0; tries < ChoiceCount * HOUSE_COUNT; ++tries) {
        if (!House_May_Own(PlacementHouse, ChoiceList[ChoiceIndex])) {
            PlacementHouse = uint8_t(Following_House(PlacementHouse));
            continue;
        }
        if (Make_Pending()) break;
        PendingObject = nullptr;
        ChoiceIndex = (ChoiceIndex + 1) % ChoiceCount;
    }
    if (PendingObjectPtr == nullptr) {
        PendingObject = nullptr;
        PendingHouse = -1;
        Set_Cursor_Shape(nullptr);
    }
    Refresh(true);
}

void MapEditorClass::Pending_House_Forward()
{
    // The cast below is valid only for combat kinds, which are the ones with an owner; others are
    // left alone, as is a prebuild, where the plan fixes the house.
    if (IsPrebuilding || PendingObjectPtr == nullptr || !Is_Combat_Kind(PendingObjectPtr->What_Am_I())) return;
    auto* techno = static_cast<TechnoClass*>(PendingObjectPtr);
    // A house the scenario has no object for cannot own anything: the next
    // one that has is taken.
    int next = Following_House(techno->Owner());
    HouseClass* house = HouseClass::Find_By_Type(next);
    for (int step = 0; house == nullptr && step < HOUSE_COUNT; ++step) {
        next = Following_House(next);
        house = HouseClass::Find_By_Type(next);
    }
    if (house == nullptr) return;
    // The pending object changes hands without being made anew. IsOwnedByPlayer has to follow
    // House, and PlacementHouse is set so that the next object of this run has the same owner.
    PlacementHouse = uint8_t(next);
    techno->House = house;
    techno->IsOwnedByPlayer = house == PlayerPtr;
    PendingHouse = int8_t(next);
    Refresh(true);
}

int MapEditorClass::Object_Picker()
{
    // A modal dialog that returns 0 for OK and -1 for cancel, an empty list or a closed window. It
    // creates no object: the result lies in ChoiceIndex and PlacementHouse, which are written
    // while the user browses.
    Fill_Choices();
    if (ChoiceCount == 0) return -1;
    if (ChoiceIndex >= ChoiceCount || ChoiceIndex < 0) ChoiceIndex = 0;

    const void* up = Find_Keyframe_Shape("EBTN-UP.SHP");
    const void* down = Find_Keyframe_Shape("EBTN-DN.SHP");
    const TextPrintStyle style = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
    ListBoxClass houses(101, 192, 25, 60, 128, STYLE_FONT_EDIT | STYLE_NO_SHADOW, up, down);
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        const HouseTypeClass* type = house < HouseTypes.Count() ? HouseTypes.Active_Ptr(house) : nullptr;
        houses.Add_Item(type != nullptr ? type->Name() : "");
    }
    houses.Set_Selected_Index(0);
    PlacementHouse = 0;
    TextButtonClass next(102, 26, style, 116, 137, 45, 9);
    TextButtonClass previous(103, 25, style, 61, 137, 45, 9);
    TextButtonClass ok(104, "OK", style, 61, 149, 45, 9);
    TextButtonClass cancel(105, "Cancel", style, 116, 149, 45, 9);
    static const char* const family_names[CHOICE_FAMILIES] = {"Template", "Overlay",  "Smudge",   "Terrain", "Unit",
                                                              "Infantry", "Ships",    "Building", "Aircraft"};
    TextButtonClass* families[CHOICE_FAMILIES] = {};
    GadgetClass* list = &houses;
    for (TextButtonClass* button : {&next, &previous, &ok, &cancel}) button->Add_Tail(*list);
    for (int f = 0; f < CHOICE_FAMILIES; ++f) {
        // The ids run from 106 in family order, so the key handler gets the family by subtraction:
        // KEY_GADGET | 113 is family 7, Building.
        families[f] = new TextButtonClass(106 + f, family_names[f], style, 293, 25 + 9 * f, 70, 9);
        families[f]->Add_Tail(*list);
    }

    auto current_family = [this] {
        int family = 0;
        for (int f = 0; f < CHOICE_FAMILIES; ++f) {
            // The last family that has entries and starts at or before the index wins. With starts
            // 0, 10, 10 and counts 10, 0, 5, index 12 gives family 2; the empty family 1 is ruled
            // out by its count.
            if (FamilyCount[f] > 0 && FamilyStart[f] <= ChoiceIndex) family = f;
        }
        return family;
    };
    bool redraw = true;
    int result = 1;
    Set_Draw_Page(&HiddenView);
    while (result > 0) {
        Background_Service();
        // Without this test the loop would go on waiting for a key after the window is gone.
        if (!GameRunning && !platform::Main_Window_Exists()) {
            result = -1;
            break;
        }
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            Draw_Dialog_Frame(0, 0, 400, 180);
            Draw_Caption(378, 0, 0, 400);
            Draw_Box(35, 25, 152, 105, 4, true);
            // Draw_Icon below is passed 5, so this window is first given the same rectangle as the
            // box just drawn.
            TextWindowTable[5][WINDOWX] = 35;
            TextWindowTable[5][WINDOWY] = 25;
            TextWindowTable[5][WINDOWWIDTH] = 152;
            TextWindowTable[5][WINDOWHEIGHT] = 105;
            const ObjectTypeClass* type = Choice(ChoiceIndex);
            if (type != nullptr) {
                type->Draw_Icon(76, 52, 5, HousesType(PlacementHouse));
                Print_Text_Number(type->Full_Name(), 111, 32, nullptr, 0, style);
                // Shows the cells the type covers as 3-pixel squares on a ten by ten grid: the
                // offset x 2, y 1 fills 334 to 336 across and 111 to 113 down. Offsets outside the
                // grid are skipped, and the lines go on last so that they stay visible over the
                // squares.
                Fill_View_Rect(*DrawPage, 322, 108, 358, 138, 12);
                const int16_t* cells = type->Occupied_Cells(false);
                for (const int16_t* c = cells; c != nullptr && *c != REFRESH_EOL; ++c) {
                    int x = Cell_Offset_X(*c);
                    int y = Cell_Offset_Y(*c);
                    if (x < 0 || y < 0 || x > 9 || y > 9) continue;
                    Fill_View_Rect(*DrawPage, 328 + 3 * x, 108 + 3 * y, 330 + 3 * x, 110 + 3 * y, 15);
                }
                for (int line = 0; line <= 10; ++line) {
                    Draw_Line(*DrawPage, 328 + 3 * line, 108, 328 + 3 * line, 138, 14);
                    Draw_Line(*DrawPage, 328, 108 + 3 * line, 358, 108 + 3 * line, 14);
                }
            }
            int lit = current_family();
            for (int f = 0; f < CHOICE_FAMILIES; ++f) {
                if (f == lit) families[f]->Turn_On();
                else families[f]->Turn_Off();
            }
            list->Draw_All(true);
            Show_Mouse_Cursor();
            Show_Page();
        }
        int key = list->Input();
        if (key == 0) continue;
        redraw = true;
        switch (key) {
        case KEY_RETURN:
        case KEY_GADGET | 104: result = 0; break;
        case KEY_ESCAPE:
        case KEY_GADGET | 105: result = -1; break;
        case KEY_PAGE_UP: {
            // Walks back to the nearest family with entries, going round from the first to the
            // last. If no other family has any, the walk comes back to the current one and the
            // index goes to its start.
            int f = current_family();
            for (int step = 0; step < CHOICE_FAMILIES; ++step) {
                f = f == 0 ? CHOICE_FAMILIES - 1 : f - 1;
                if (FamilyCount[f] > 0) break;
            }
            if (FamilyCount[f] > 0) ChoiceIndex = FamilyStart[f];
            break;
        }
        case KEY_PAGE_DOWN: {
            int f = current_family();
            for (int step = 0; step < CHOICE_FAMILIES; ++step) {
                f = (f + 1) % CHOICE_FAMILIES;
                if (FamilyCount[f] > 0) break;
            }
            if (FamilyCount[f] > 0) ChoiceIndex = FamilyStart[f];
            break;
        }
        case KEY_HOME: ChoiceIndex = 0; break;
        case KEY_LEFT:
        case KEY_GADGET | 103: ChoiceIndex = ChoiceIndex <= 0 ? ChoiceCount - 1 : ChoiceIndex - 1; break;
        case KEY_RIGHT:
        case KEY_GADGET | 102: ChoiceIndex = ChoiceIndex + 1 >= ChoiceCount ? 0 : ChoiceIndex + 1; break;
        case KEY_GADGET | 101: PlacementHouse = uint8_t(std::clamp(houses.Current_Index(), 0, HOUSE_COUNT - 1)); break;
        default:
            if (key >= (KEY_GADGET | 106) && key <= (KEY_GADGET | 114)) {
                int f = key - (KEY_GADGET | 106);
                if (FamilyCount[f] > 0) ChoiceIndex = FamilyStart[f];
            } else {
                // A key that means nothing here cancels the redraw requested above.
                redraw = false;
            }
            break;
        }
    }
    // The gadgets are unlinked before they are deleted or go out of scope, so that none is left
    // pointing at a destroyed neighbour.
    for (TextButtonClass* button : families) {
        button->Remove();
        delete button;
    }
    for (TextButtonClass* button : {&next, &previous, &ok, &cancel}) button->Remove();
    houses.Remove();
    Refresh(true);
    return result;
}

// ---------------------------------------------------------------------------
// The base pre-build.

void MapEditorClass::Prebuild_To_Percent(int percent)
{
    // Removes the plan's standing buildings first, then puts up the leading part of the plan
    // again. The nodes themselves are kept, so a lower percentage loses nothing from the plan.
    percent = std::clamp(percent, 0, 100);
    for (int index = 0; index < BasePlan.Nodes.Count(); ++index) {
        if (BasePlan.Is_Built(index)) delete BasePlan.Get_Building(index);
    }
    // Rounds down: 7 nodes at 50 percent give 3 buildings.
    const int count = BasePlan.Nodes.Count() * percent / 100;
    HouseClass* house = HouseClass::Find_By_Type(BasePlan.House);
    for (int index = 0; index < count; ++index) {
        const BaseNodeClass& node = BasePlan.Nodes[index];
        const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(node.Type);
        ObjectClass* object = type != nullptr && house != nullptr ? type->Create_Object(house) : nullptr;
        bool placed = false;
        if (object != nullptr) {
            // Raised for this one call and lowered whatever the answer, so the depth is back at
            // its old value on every path.
            ++ScenarioInitDepth;
            placed = node.Cell >= 0 && node.Cell < MAP_CELL_TOTAL && object->Unlimbo(Cell_Center_Coord(node.Cell), 0);
            --ScenarioInitDepth;
        }
        // Stops at the first failure, so the buildings put up here are an unbroken run from the
        // start of the plan. The delete covers an object that was created but not placed, and does
        // nothing for null.
        if (!placed) {
            delete object;
            Editor_Tell("Unable to build base!");
            break;
        }
    }
}

void MapEditorClass::Begin_Prebuild()
{
    // The whole plan is put up, so that every building in it can be seen while more are added.
    // IsPrebuilding must be set before Begin_Placing, which reads it to choose the house and the
    // starting entry.
    Prebuild_To_Percent(100);
    IsPrebuilding = 1;
    Begin_Placing();
    Clear_View_Locked(HiddenView, 0);
    Mark_For_Redraw(true);
}

void MapEditorClass::End_Prebuild()
{
    // Goes back from the full base to the share the gauge asks for.
    Prebuild_To_Percent(PrebuildPercent);
    // Dropping a pending building must not start a second end.
    IsPrebuilding = 0;
    Drop_Pending();
    Clear_View_Locked(HiddenView, 0);
    Mark_For_Redraw(true);
}

// ---------------------------------------------------------------------------
// Selection and the object panel.

int MapEditorClass::Select_At_Pointer()
{
    // The place where the event happened is used and not where the mouse is now, since it may have
    // moved before the event was handled.
    const int x = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : Mouse_X();
    const int y = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : Mouse_Y();
    CELL cell = Click_Cell(x, y);
    ObjectClass* object = nullptr;
    if (cell >= 0) {
        // Gives the pixel inside the 24-pixel cell. The second modulo keeps the result in 0 to 23
        // for points left of or above the view: -5 becomes 19.
        int dx = ((x - TacPixelX) % 24 + 24) % 24;
        int dy = ((y - TacPixelY) % 24 + 24) % 24;
        object = Cell_Object(cell, dx, dy);
    }
    // Empty ground drops the selection and returns -1, from which Map_Click knows to remember the
    // cell instead.
    if (object == nullptr) {
        if (CurrentObject.Count() > 0) {
            Unselect_All();
            Show_Object_Panel();
        }
        return -1;
    }
    // Pressing on the object already selected still counts as a hit, so that Map_Click can hold it
    // for dragging.
    if (object == First_Selected()) {
        Refresh(false);
        return 0;
    }
    Unselect_All();
    object->Select();
    Set_Default_Mouse(0, false);
    Override_Mouse_Shape(0, false);
    Show_Object_Panel();
    Refresh(false);
    return 0;
}

void MapEditorClass::Hold_Selected()
{
    ObjectClass* object = First_Selected();
    if (object == nullptr) return;
    HeldObject = object;
    // Keeps the distance from the cursor to the object's own cell, so the object does not jump to
    // the pointer. An object at cell 1000 grabbed at 1003 gives -3, and with the cursor at 1010 it
    // goes to 1007.
    HeldOffset = int16_t(Cell_Of_Coord(object->Coord) - CursorCell);
}

int MapEditorClass::Drag_Held()
{
    ObjectClass* object = HeldObject;
    if (object == nullptr) return -1;
    // Lifted at its old coordinate, so that it neither leaves marks there nor blocks its own move.
    // Both outcomes run on to the single MARK_PLACE below; a return in between would leave the
    // object off the map.
    object->Mark_On_Map(MARK_LIFT);
    const RTTIType kind = object->What_Am_I();
    const COORDINATE old_coord = object->Coord;
    COORDINATE coord = 0;
    bool refused = false;
    if (kind == RTTI_INFANTRY) {
        coord = Pixel_To_Coord(Mouse_X(), Mouse_Y());
        if (coord != 0 && Spot_Unoccupied(coord)) {
            coord = Closest_Free_Spot(coord, false);
            if (coord != 0) {
                static_cast<InfantryClass*>(object)->Release_Spot(Cell_Of_Coord(old_coord),
                                                                  CellClass::Spot_Index(old_coord));
            } else {
                refused = true;
            }
        } else {
            refused = true;
        }
    } else {
        int cell = CursorCell + HeldOffset;
        if (CursorCell < 0 || cell < 0 || cell >= MAP_CELL_TOTAL || !Is_Valid_Cell(CELL(cell))) {
            refused = true;
        } else {
            // Buildings and terrain are positioned by the corner of their cell, the other kinds by
            // its centre.
            coord = kind == RTTI_BUILDING || kind == RTTI_TERRAIN ? Cell_Top_Left(CELL(cell))
                                                                   : Cell_Center_Coord(CELL(cell));
            refused = object->Can_Enter_Cell(CELL(cell), -1) != MOVE_OK;
        }
    }
    if (!refused) {
        if (kind == RTTI_BUILDING) {
            // A building from the base plan takes its node along; otherwise the next
            // Prebuild_To_Percent would put it back in the old cell.
            BaseNodeClass* node = BasePlan.Get_Node(static_cast<BuildingClass*>(object));
            if (node != nullptr) node->Cell = int16_t(Cell_Of_Coord(coord));
        }
        object->Coord = coord;
    }
    object->Mark_On_Map(MARK_PLACE);
    if (kind == RTTI_INFANTRY && !refused) {
        static_cast<InfantryClass*>(object)->Claim_Spot(Cell_Of_Coord(coord), CellClass::Spot_Index(coord));
    }
    Set_Default_Mouse(0, false);
    Override_Mouse_Shape(0, false);
    Mark_For_Redraw(true);
    return refused ? -1 : 0;
}

void MapEditorClass::Scroll_To_Selected()
{
    ObjectClass* object = First_Selected();
    if (object == nullptr) return;
    const CELL cell = Cell_Of_Coord(object->Coord);
    // The view in whole cells, where half a cell or more counts as one: 3968 units are 15.5 cells
    // and give 16.
    const int width = TacLeptonWidth / 256 + (TacLeptonWidth % 256 >= 128 ? 1 : 0);
    const int height = TacLeptonHeight / 256 + (TacLeptonHeight % 256 >= 128 ? 1 : 0);
    int view_x = Coord_X(TacticalCoord) >> 8;
    int view_y = Coord_Y(TacticalCoord) >> 8;
    const int x = cell % MAP_CELL_W;
    const int y = cell / MAP_CELL_W;
    // Moves the view only as far as needed to bring the cell inside. With a view 15 cells wide
    // starting at column 10, an object in column 30 moves the start to 16; one in column 12 moves
    // nothing.
    if (x < view_x) view_x = x;
    if (x >= view_x + width) view_x = x - width + 1;
    if (y < view_y) view_y = y;
    if (y >= view_y + height) view_y = y - height + 1;
    ++ScenarioInitDepth;
    Set_Tactical_Position(XY_Coord(uint16_t(std::max(view_x, 0) << 8), uint16_t(std::max(view_y, 0) << 8)));
    --ScenarioInitDepth;
}

void MapEditorClass::Select_Following()
{
    ObjectClass* next = Next_Object(First_Selected());
    // When there is no next object the present selection stays, and the panel and view are still
    // brought up to date for it.
    if (next != nullptr) {
        Unselect_All();
        next->Select();
    }
    Set_Default_Mouse(0, false);
    Override_Mouse_Shape(0, false);
    Show_Object_Panel();
    Scroll_To_Selected();
    Refresh(false);
}

void MapEditorClass::Select_Owner_Entry(int house)
{
    if (OwnerList != nullptr && house >= 0 && house < OwnerList->Count()) OwnerList->Set_Selected_Index(house);
}

void MapEditorClass::Show_Object_Panel()
{
    // Unlinks the whole set and adds back what the first selected object needs, so it has to run
    // after every change of selection. The prebuild gadgets and the map pad return in every case.
    if (MapPad == nullptr) return;
    for (GadgetClass* gadget : Editor_Gadgets()) {
        if (gadget == nullptr) continue;
        if (ScreenGadgets == gadget) ScreenGadgets = gadget->Get_Next();
        gadget->Remove();
    }
    StrengthBuffer[0] = '\0';
    ObjectClass* object = First_Selected();
    if (EditorMode && object != nullptr && Is_Combat_Kind(object->What_Am_I())) {
        auto* techno = static_cast<TechnoClass*>(object);
        // A mission that is not in EditorMissions shows as row 0, Guard. This affects the display
        // only; the object keeps its mission.
        int row = 0;
        for (int i = 0; i < EDITOR_MISSION_COUNT; ++i) {
            if (EditorMissions[i] == object->Get_Mission()) row = i;
        }
        const int value = object->Health_Ratio().Raw();
        std::snprintf(StrengthBuffer, sizeof StrengthBuffer, "%d", int(object->Strength));
        StrengthGauge->Set_Value(value);
        StrengthText->Set_Text(StrengthBuffer);
        FacingControl->Set_Direction(techno->PrimaryFacing.Current_Facing());
        Add_Button(*StrengthGauge);
        Select_Owner_Entry(techno->Owner());
        Add_Button(*OwnerList);
        // Buildings get the sell and rebuild toggles in place of the order list, and the facing
        // dial only if their type has a turret.
        if (object->What_Am_I() == RTTI_BUILDING) {
            auto* building = static_cast<BuildingClass*>(object);
            if (building->IsAutoSellable) SellToggle->Turn_On();
            else SellToggle->Turn_Off();
            if (building->IsRebuildable) RebuildToggle->Turn_On();
            else RebuildToggle->Turn_Off();
            Add_Button(*StrengthText);
            Add_Button(*SellToggle);
            Add_Button(*RebuildToggle);
            const auto& type = static_cast<const TechnoTypeClass&>(building->Type_Class());
            if (type.HasTurret) Add_Button(*FacingControl);
        } else {
            OrderList->Set_Selected_Index(row);
            Add_Button(*OrderList);
            Add_Button(*StrengthText);
            Add_Button(*FacingControl);
        }
    }
    Add_Button(*PrebuildGauge);
    Add_Button(*PrebuildText);
    Add_Button(*MapPad);
    if (ScreenGadgets != nullptr) ScreenGadgets->Mark_List_For_Redraw();
}

int MapEditorClass::Set_Owner(int house)
{
    ObjectClass* object = First_Selected();
    // Returns 1 when the owner was set and 0 when nothing changed. The buildings of the base plan
    // are refused, because the plan has a single house for all its nodes.
    if (object == nullptr || !Is_Combat_Kind(object->What_Am_I())) return 0;
    if (object->What_Am_I() == RTTI_BUILDING && BasePlan.Get_Node(static_cast<BuildingClass*>(object)) != nullptr) {
        return 0;
    }
    HouseClass* owner = HouseClass::Find_By_Type(house);
    if (owner == nullptr) return 0;
    auto* techno = static_cast<TechnoClass*>(object);
    techno->House = owner;
    techno->IsOwnedByPlayer = owner == PlayerPtr;
    return 1;
}

bool MapEditorClass::Delete_Key()
{
    bool removed = false;
    ObjectClass* object = First_Selected();
    if (object != nullptr) {
        // A trigger on the object goes first, and the object itself only on a further press. With
        // nothing selected, the key removes the trigger of the cell last clicked.
        if (object->Trigger.Is_Valid()) {
            object->Trigger = QVPtr<TriggerClass>();
            Refresh(false);
        } else {
            if (object->What_Am_I() == RTTI_BUILDING) {
                BaseNodeClass* node = BasePlan.Get_Node(static_cast<BuildingClass*>(object));
                if (node != nullptr) {
                    for (int i = 0; i < BasePlan.Nodes.Count(); ++i) {
                        // Delete_Index needs a position, so the node is found by its address. If
                        // it stayed in the plan, the next prebuild would put the deleted building
                        // up again.
                        if (&BasePlan.Nodes[i] == node) {
                            BasePlan.Nodes.Delete_Index(i);
                            break;
                        }
                    }
                }
            }
            // The held pointer and the selection are cleared while the object still exists, so
            // that neither is left pointing at freed memory.
            if (HeldObject == object) HeldObject = nullptr;
            object->Unselect();
            delete object;
            Show_Object_Panel();
            Refresh(false);
        }
        removed = true;
    } else if (EditCell != 0 && EditCell > 0 && EditCell < MAP_CELL_TOTAL && (*this)[EditCell].CellTrigger.Is_Valid()) {
        (*this)[EditCell].CellTrigger = QVPtr<TriggerClass>();
        Refresh(false);
        removed = true;
    }
    if (removed) {
        Mark_For_Redraw(true);
        IsDirty = 1;
    }
    return removed;
}

bool MapEditorClass::Pointer_Moved()
{
    const int x = Mouse_X();
    const int y = Mouse_Y();
    const CELL cell = CursorCell;
    // The last position is updated on every call, even with nothing in hand, so the next call
    // measures from this one.
    const bool same = x == LastPointerX && y == LastPointerY;
    const bool cell_changed = cell != LastPointerCell;
    LastPointerX = x;
    LastPointerY = y;
    LastPointerCell = cell;
    if (same) return false;
    RTTIType kind = RTTI_NONE;
    // Infantry stand on spots inside a cell, so any movement of the pointer counts for them.
    // Everything else moves by whole cells and waits until the cell changes.
    if (PendingObject != nullptr) kind = PendingObject->What_Am_I() == RTTI_INFANTRYTYPE ? RTTI_INFANTRY : RTTI_NONE;
    else if (HeldObject != nullptr) kind = HeldObject->What_Am_I();
    else return false;
    if (kind == RTTI_INFANTRY) return true;
    return cell_changed;
}

// ---------------------------------------------------------------------------
// The per-frame update.

void MapEditorClass::Map_Click()
{
    // The cast holds because Make_Gadgets creates the pad as a MapPadClass. A press goes to the
    // first that applies of placing, attaching a trigger and selecting.
    if (static_cast<MapPadClass*>(MapPad)->WasPress) {
        IsButtonHeld = 1;
        if (Is_Placing()) {
            if (Put_Pending() == 0) {
                IsDirty = 1;
                // The next object of the same type is made ready at once, which lets Update go on
                // placing while the button is held and the pointer moves.
                Begin_Placing();
            }
        } else if (AttachTrigger != nullptr) {
            Attach_At_Pointer();
            IsDirty = 1;
        } else if (CurrentObject.Count() > 0 && int32_t(TickClock.Time()) - LastClickTick < 15) {
            // A quick second press on a selection changes nothing.
        } else if (Select_At_Pointer() == 0) {
            // A cell and an object are not marked at the same time: hitting an object clears the
            // cell before the object is held for dragging.
            EditCell = 0;
            Hold_Selected();
        } else {
            const int x = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : Mouse_X();
            const int y = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : Mouse_Y();
            CELL cell = Click_Cell(x, y);
            // Both a click off the map and cell 0 end up as 0, which stands for no cell.
            EditCell = cell > 0 ? cell : 0;
            Refresh(true);
        }
        LastClickTick = int32_t(TickClock.Time());
        return;
    }
    // The release ends the drag: Update moves nothing until the next press sets the flag again.
    IsButtonHeld = 0;
    HeldObject = nullptr;
}

bool MapEditorClass::Editor_Key(int key)
{
    // Returns true when the key is used up, upon which Update clears it; false lets the base class
    // see it too.
    const bool placing = Is_Placing();
    auto leave_placing = [this] {
        if (IsPrebuilding) End_Prebuild();
        else Drop_Pending();
    };
    switch (key) {
    case KEY_RIGHT_PRESS:
        // Leaves whatever is in progress before the menu opens, so that the menu never runs with
        // an object pending or a trigger being attached.
        if (placing) {
            leave_placing();
        } else if (AttachTrigger != nullptr) {
            End_Attaching();
        } else if (CurrentObject.Count() > 0) {
            CurrentObject[0]->Unselect();
            Show_Object_Panel();
        }
        Editor_Menu();
        return true;
    case KEY_ESCAPE:
        if (placing) {
            leave_placing();
            return true;
        }
        // Escape backs out one stage at a time: placing, then attaching, and only with neither
        // does it ask about leaving.
        if (AttachTrigger != nullptr) {
            End_Attaching();
            return true;
        }
        if (!Editor_Ask_Yes("Exit Scenario Editor?")) {
            Refresh(true);
            return true;
        }
        Refresh(true);
        // A false answer keeps the editor running, so the changes are not lost.
        if (!Save_If_Changed()) return true;
        Release_System_Objects();
        std::exit(0);
    case KEY_TAB: Select_Following(); return true;
    case KEY_INSERT:
        if (!placing) {
            if (CurrentObject.Count() > 0) {
                CurrentObject[0]->Unselect();
                Show_Object_Panel();
            }
            Begin_Placing();
        }
        return true;
    case KEY_DELETE: Delete_Key(); return true;
    case KEY_RIGHT:
        if (!placing) return false;
        Choice_Forward();
        return true;
    case KEY_LEFT:
        if (!placing) return false;
        Choice_Back();
        return true;
    case KEY_PAGE_DOWN:
        if (!placing) return false;
        Family_Forward();
        return true;
    case KEY_PAGE_UP:
        if (!placing) return false;
        Family_Back();
        return true;
    case KEY_HOME:
        if (placing) {
            Choice_First();
        } else {
            CELL home = CurrentScenario.Waypoints[WAYPOINT_HOME];
            // A home waypoint outside the map is ignored, and the view stays where it is.
            if (home >= 0 && home < MAP_CELL_TOTAL) {
                ++ScenarioInitDepth;
                Set_Tactical_Position(Cell_Top_Left(home));
                --ScenarioInitDepth;
            }
            Refresh(true);
        }
        return true;
    case 'h':
    case 0x168:
        if (!placing) return false;
        Pending_House_Forward();
        return true;
    case KEY_F6:
        EditorPassability = !EditorPassability;
        Refresh(false);
        return true;
    case 0x1525:
    case 0x1526:
    case 0x1527:
    case 0x1528:
        if (CurrentObject.Count() > 0) {
            CurrentObject[0]->Step_In_Direction(Key_To_Direction(key));
            IsDirty = 1;
            Mark_For_Redraw(true);
        }
        return true;
    default: break;
    }
    // Waypoint keys come after the fixed keys above, so a code handled in that switch does not
    // reach them.
    if (Waypoint_Key(key)) return true;
    if (key == (KEY_GADGET | EDIT_MAP_PAD)) {
        Map_Click();
        return true;
    }
    if (key == (KEY_GADGET | EDIT_PREBUILD_GAUGE)) {
        // The gauge can report without its value having changed, and taking down and rebuilding
        // the base is then skipped.
        if (PrebuildGauge != nullptr && PrebuildGauge->Get_Value() != PrebuildPercent) {
            PrebuildPercent = PrebuildGauge->Get_Value();
            Prebuild_To_Percent(PrebuildPercent);
            Clear_View_Locked(HiddenView, 0);
            Mark_For_Redraw(true);
        }
        return true;
    }
    ObjectClass* object = First_Selected();
    const bool combat = object != nullptr && Is_Combat_Kind(object->What_Am_I());
    switch (key) {
    case KEY_GADGET | EDIT_OWNER_LIST:
        if (combat && OwnerList->Current_Index() != static_cast<TechnoClass*>(object)->Owner()) {
            if (Set_Owner(OwnerList->Current_Index()) != 0) IsDirty = 1;
        }
        Refresh(false);
        if (ScreenGadgets != nullptr) ScreenGadgets->Mark_List_For_Redraw();
        return true;
    case KEY_GADGET | EDIT_SELL_TOGGLE:
    case KEY_GADGET | EDIT_REBUILD_TOGGLE:
        if (object != nullptr && object->What_Am_I() == RTTI_BUILDING) {
            auto* building = static_cast<BuildingClass*>(object);
            const bool sell = key == (KEY_GADGET | EDIT_SELL_TOGGLE);
            const auto& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
            if (type.TechLevel != -1) {
                if (sell) building->IsAutoSellable = !building->IsAutoSellable;
                else building->IsRebuildable = !building->IsRebuildable;
                building->Mark_On_Map(MARK_REDRAW);
            }
            // The button flips itself when clicked, so it is set again from the building's flag.
            // For a type with tech level -1 the flag does not change, and this turns the button
            // back.
            TextButtonClass* button = sell ? SellToggle : RebuildToggle;
            if (sell ? building->IsAutoSellable : building->IsRebuildable) button->Turn_On();
            else button->Turn_Off();
        }
        // The lower layers see these codes too.
        return false;
    case KEY_GADGET | EDIT_ORDER_LIST:
        if (combat) {
            int row = std::clamp(OrderList->Current_Index(), 0, EDITOR_MISSION_COUNT - 1);
            MissionType mission = EditorMissions[row];
            if (mission != object->Get_Mission()) {
                static_cast<TechnoClass*>(object)->Set_Mission(mission);
                IsDirty = 1;
                if (ScreenGadgets != nullptr) ScreenGadgets->Mark_List_For_Redraw();
                Mark_For_Redraw(true);
            }
        }
        return true;
    case KEY_GADGET | EDIT_STRENGTH_GAUGE:
        if (combat) {
            const int maximum = object->Type_Class().MaxStrength;
            // The reverse of what Show_Object_Panel does: a gauge value of 128 with a maximum
            // strength of 400 gives 200. The result is kept at 1 or more, so the gauge cannot
            // leave an object with no strength.
            const FixedClass ratio = FixedClass::From_Raw(uint16_t(std::clamp(StrengthGauge->Get_Value(), 0, 256)));
            int strength = std::max(ratio * maximum, 1);
            if (strength != object->Strength) {
                object->Strength = int16_t(strength);
                Refresh(false);
                IsDirty = 1;
            }
            std::snprintf(StrengthBuffer, sizeof StrengthBuffer, "%d", int(object->Strength));
            StrengthText->Set_Text(StrengthBuffer);
        }
        return true;
    case KEY_GADGET | EDIT_FACING_DIAL:
        if (combat) {
            auto* techno = static_cast<TechnoClass*>(object);
            const uint8_t facing = uint8_t(FacingControl->Get_Direction());
            if (facing != techno->PrimaryFacing.Current_Facing()) {
                techno->PrimaryFacing.Set_Current(facing);
                // The desired facing is set along with the current one, or the object would have a
                // turn left to make. Units have a separate turret facing, which is kept in line
                // with the body.
                techno->PrimaryFacing.Set_Desired(facing);
                if (object->What_Am_I() == RTTI_UNIT) {
                    static_cast<UnitClass*>(object)->TurretFacing.Set_Current(facing);
                    static_cast<UnitClass*>(object)->TurretFacing.Set_Desired(facing);
                }
                Refresh(false);
                IsDirty = 1;
            }
        }
        return true;
    default: return false;
    }
}

void MapEditorClass::Update(int& key, int x, int y)
{
    if (Editor_Allowed() && key == KEY_CTRL_F2) {
        ScenarioInitDepth = 0;
        bool toggle = true;
        // If the save question is answered with false, the mode stays on and the key is used up.
        if (EditorMode && IsDirty && !Save_If_Changed()) {
            key = 0;
            toggle = false;
        }
        if (toggle) {
            // Entering the mode starts with a clear flag, so only edits made from here on lead to
            // the save question.
            if (!EditorMode) IsDirty = 0;
            Toggle_Editor_Mode(!EditorMode);
        }
    }
    if (EditorMode) {
        ++Frame;
        // Converts view units to pixels at 24 pixels to 256 units, with 128 added to round to the
        // nearest: 3840 gives 360.
        const int view_width = (TacLeptonWidth * 24 + 128) / 256;
        const int view_height = (TacLeptonHeight * 24 + 128) / 256;
        if (x > TacPixelX && x < TacPixelX + view_width && y > TacPixelY && y < TacPixelY + view_height) {
            Override_Mouse_Shape(AttachTrigger != nullptr ? 18 : 0, false);
        }
        if (x >= TacPixelX && x <= TacPixelX + view_width && y >= TacPixelY && y <= TacPixelY + view_height) {
            // The cursor is brought under the pointer before the held button is handled, because
            // both Put_Pending and Drag_Held work from CursorCell.
            CELL cell = Click_Cell(x, y);
            if (cell >= 0) Set_Cursor_Pos(cell);
            if (Is_Placing()) Mark_For_Redraw(true);
        }
        // With the button held, movement either places one object after another or drags the held
        // one. Pointer_Moved keeps the same step from being repeated each frame while the mouse
        // rests.
        if (IsButtonHeld && Pointer_Moved()) {
            if (Is_Placing()) {
                Mark_For_Redraw(true);
                if (Put_Pending() == 0) {
                    IsDirty = 1;
                    Begin_Placing();
                }
            } else if (HeldObject != nullptr) {
                HeldObject->Mark_On_Map(MARK_REDRAW);
                if (Drag_Held() == 0) IsDirty = 1;
            }
        }
        if (key != 0 && Editor_Key(key)) key = 0;
    }
    // Runs in both modes and comes last, so a key the editor has used arrives here as 0.
    MouseClass::Update(key, x, y);
}
