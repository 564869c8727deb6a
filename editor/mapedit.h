// The last layer of the screen chain, the class of the global map: the game
// screen with the scenario editor's mode on top. Outside the editing mode
// every operation is the mouse layer's; in it, keys and clicks on the
// tactical view place, select, drag and delete objects, a panel of gadgets
// edits the selected object, and a status line shows the map's ore value.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "display/mouse.h"
#include "model/missiontype.h"

class ObjectTypeClass;
class ObjectClass;
class TriggerTypeClass;
class TeamTypeClass;
class ControlClass;
class GadgetClass;
class ListBoxClass;
class TriColorGaugeClass;
class GaugeClass;
class TextButtonClass;
class TextLabelClass;
class DirectionDialClass;
class INIClass;

// The most types the object picker offers.
constexpr int CHOICE_LIMIT = 601;
// The nine families of placeable types, in list order.
constexpr int CHOICE_FAMILIES = 9;
constexpr int FAMILY_BUILDING = 7;

// The editor's gadget ids.
enum : int {
    EDIT_OWNER_LIST = 508,
    EDIT_SELL_TOGGLE = 509,
    EDIT_REBUILD_TOGGLE = 510,
    EDIT_ORDER_LIST = 511,
    EDIT_STRENGTH_GAUGE = 512,
    EDIT_FACING_DIAL = 513,
    EDIT_PREBUILD_GAUGE = 514,
    EDIT_MAP_PAD = 515,
};

// The missions an object can be given in the panel, in list order.
constexpr int EDITOR_MISSION_COUNT = 9;
extern const MissionType EditorMissions[EDITOR_MISSION_COUNT];

class MapEditorClass : public MouseClass {
public:
    MapEditorClass();
    ~MapEditorClass() override;
    MapEditorClass(const MapEditorClass&) = delete;
    MapEditorClass& operator=(const MapEditorClass&) = delete;

    void Init_Once() override;
    // In the editing mode the screen's gadgets become the pre-build gauge,
    // its label and the map pad; otherwise the mouse layer's.
    void Init_Buttons() override;
    void Update(int& key, int x, int y) override;
    // The layers below, then the editor's status line.
    void Draw_Layer(bool forced) override;
    void Detach(TARGET target) override;
    bool Read_Scenario_Section(INIClass& ini) override;
    bool Scroll_Map(int facing, int& distance, bool really) override;
    // The map sections and the pre-build share ("Percent" of "Basic").
    virtual void Write_Scenario_Section(INIClass& ini);

    // The object picker's list of placeable types.
    bool Add_To_Choice_List(const ObjectTypeClass* type);
    void Clear_Choices();
    void Clear_Choice_List() { Clear_Choices(); }
    // The entries in use, in list order.
    std::span<const ObjectTypeClass* const> Choice_List() const { return {ChoiceList, size_t(ChoiceCount)}; }
    // Fills the list in family order and recounts the families' starts.
    void Fill_Choices();
    int Choice_Count() const { return ChoiceCount; }
    const ObjectTypeClass* Choice(int index) const
    {
        return index >= 0 && index < ChoiceCount ? ChoiceList[index] : nullptr;
    }
    // The family (0..8) of a type by its kind; -1 for none of them.
    static int Family_Of(const ObjectTypeClass* type);

    // Placement of the current choice: the object hangs on the cursor.
    void Begin_Placing();
    // 0 when the pending object was put down, -1 when refused (it stays).
    int Put_Pending();
    void Drop_Pending();
    void Choice_Forward();
    void Choice_Back();
    void Family_Forward();
    void Family_Back();
    void Choice_First();
    void Pending_House_Forward();
    static bool House_May_Own(int house, const ObjectTypeClass* type);
    static int Following_House(int house) { return house + 1 >= 20 ? 0 : house + 1; }
    // The dialog "Add Game Object": 0 on OK, -1 on cancel or an empty list.
    int Object_Picker();

    // The base plan laid out in the editor.
    void Begin_Prebuild();
    void End_Prebuild();
    void Prebuild_To_Percent(int percent);

    // Selection and the object panel.
    int Select_At_Pointer();
    void Select_Following();
    void Hold_Selected();
    int Drag_Held();
    void Show_Object_Panel();
    int Set_Owner(int house);
    void Select_Owner_Entry(int house);
    // Delete: the selected object's trigger, else the object, else the
    // trigger of EditCell; true when something went.
    bool Delete_Key();

    // The editor's menus, run by the right button.
    void Editor_Menu();
    void AI_Options_Menu();
    // New, load and save: 0 when done, -1 when the pick dialog was
    // cancelled.
    int Start_New_Scenario();
    int Open_Scenario();
    int Store_Scenario();
    // Asks "Save Changes?" when the scenario has unsaved changes and saves
    // on yes; false when the save was cancelled or failed (stay put). With
    // cancel, a third button whose answer is also false.
    bool Save_If_Changed(bool cancel = false, bool* cancelled = nullptr);

    // Waypoints, house flags and cell triggers on EditCell.
    void Set_Waypoint(int waypoint);
    // The waypoint, flag and cell keys; true when the key was one of them.
    bool Waypoint_Key(int key);
    void Begin_Attaching();
    void End_Attaching();
    void Attach_At_Pointer();
    // The list of trigger types: 0 done, 1 edit, 2 new, 3 delete.
    int Trigger_List_Dialog();
    void Trigger_List_Loop();
    // The list of team types: 0 done, 1 edit, 2 new, 3 delete.
    int Team_List_Dialog();
    void Team_List_Loop();

    bool Pointer_Moved();
    // Clears the hidden page and asks for a complete redraw, and with render
    // draws it at once.
    void Refresh(bool render);
    bool Is_Placing() const { return PendingObject != nullptr || PendingObjectPtr != nullptr; }

    const ObjectTypeClass* ChoiceList[CHOICE_LIMIT] = {};
    int32_t ChoiceCount = 0;
    int32_t ChoiceIndex = 0;
    uint8_t PlacementHouse = 8;
    ObjectClass* HeldObject = nullptr;
    int16_t HeldOffset = 0;
    int32_t LastClickTick = 0;
    int32_t FamilyCount[CHOICE_FAMILIES] = {};
    int32_t FamilyStart[CHOICE_FAMILIES] = {};
    TriggerTypeClass* AttachTrigger = nullptr;
    TeamTypeClass* EditTeamType = nullptr;
    uint8_t IsDirty : 1;
    uint8_t IsButtonHeld : 1;
    uint8_t IsPrebuilding : 1;
    int32_t PrebuildPercent = 100;
    ListBoxClass* OwnerList = nullptr;
    ListBoxClass* OrderList = nullptr;
    TriColorGaugeClass* StrengthGauge = nullptr;
    ControlClass* MapPad = nullptr;
    TextButtonClass* SellToggle = nullptr;
    TextButtonClass* RebuildToggle = nullptr;
    GaugeClass* PrebuildGauge = nullptr;
    DirectionDialClass* FacingControl = nullptr;
    TextLabelClass* StrengthText = nullptr;
    TextLabelClass* PrebuildText = nullptr;
    // The owner list's names, kept apart from the house types, which a new
    // game makes anew.
    char HouseNames[20][24] = {};
    // What the strength label shows.
    char StrengthBuffer[8] = {};

private:
    bool Make_Pending();
    void Free_Gadgets();
    void Make_Gadgets();
    // The ten gadgets of the editor's screen, null until made.
    std::array<GadgetClass*, 10> Editor_Gadgets() const;
    void Step_To(int index, int direction, int limit);
    void Map_Click();
    bool Editor_Key(int key);
    void Scroll_To_Selected();

    int LastPointerX = -1;
    int LastPointerY = -1;
    CELL LastPointerCell = -1;
};

// The one map of the game.
extern MapEditorClass Map;

// The editor's current cell: the cell last clicked on empty ground, 0 for
// none. The cell drawing outlines it in the editing mode.
extern CELL EditCell;

// The dialog that asks for a scenario's number, side (0, 1, 2 or 5 for
// multiplayer), direction and variant: 0 on OK, -1 on cancel.
int Scenario_Pick_Dialog(const char* caption, int& number, int& side, int& direction, int& variant);
// The map rectangle dragged on an overview of the whole map: 0 when
// confirmed (the map's rectangle changed), -1 when cancelled. x or y -1
// centres that axis.
int Map_Size_Dialog(int x, int y, int width, int height);
// A waypoint's name typed into a small box: true on OK.
bool Ask_Waypoint_Name(char* buffer, int size);
// The waypoint number of letters ("A" 0, "AA" 26, "CT" 97); -1 for a name
// that starts with no letter.
int Waypoint_Number(const char* letters);
// The scenario's settings and each house's: 0 on OK, -1 on cancel.
int Scenario_Options_Dialog();
// Moves the map to another theater: the tiles and terrain objects that
// theater has no type of go, and its images are loaded.
void Change_Editor_Theater(int theater);

// The program may switch the editing mode on (a start-up switch).
bool Editor_Allowed();
// Ends the program on a fault of the editor: the message and exit code 255.
[[noreturn]] void Editor_Fatal(const char* message);
