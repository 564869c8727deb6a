// The editor's marks on cells: waypoints, the multiplayer houses' flags,
// and triggers attached to cells and objects, with the list of trigger
// types they are chosen from.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "display/cell.h"
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "editor/typedlists.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/mix.h"
#include "model/target.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/textedit.h"
#include "ui/typelist.h"
#include "units/unit.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;

// Another waypoint than the given one lies on the cell.
bool Other_Waypoint_On(CELL cell, int except)
{
    // HasWaypoint is one flag for however many waypoints share a cell. Before one is moved away,
    // this tells whether the flag must stay for another.
    for (int n = 0; n < WAYPOINT_COUNT; ++n) {
        if (n != except && CurrentScenario.Waypoints[n] == cell) return true;
    }
    return false;
}

// A lettered waypoint (0..97) lies on the cell.
bool Lettered_Waypoint_On(CELL cell)
{
    for (int n = 0; n < WAYPOINT_HOME; ++n) {
        if (CurrentScenario.Waypoints[n] == cell) return true;
    }
    return false;
}

}  // namespace

// Gives -1 for null or for text that does not begin with a letter. Case does not matter, and
// letters after the second are ignored.
int Waypoint_Number(const char* letters)
{
    if (letters == nullptr) return -1;
    const int first = std::toupper(static_cast<unsigned char>(letters[0]));
    if (first < 'A' || first > 'Z') return -1;
    const int second = std::toupper(static_cast<unsigned char>(letters[1]));
    // A single letter ends here, because the terminator is not a letter either: "A" is 0 and "Z"
    // is 25.
    if (second < 'A' || second > 'Z') return first - 'A';
    // Two letters go on where one stops: "AA" is 26 and "CT" is 26 * 3 + 19 = 97.
    return 26 * (first - 'A' + 1) + (second - 'A');
}

// Does nothing without a valid edit cell or waypoint number. A waypoint already placed is moved.
void MapEditorClass::Set_Waypoint(int waypoint)
{
    if (EditCell <= 0 || EditCell >= MAP_CELL_TOTAL || waypoint < 0 || waypoint >= WAYPOINT_COUNT) return;
    const CELL old = CurrentScenario.Waypoints[waypoint];
    if (old >= 0 && old < MAP_CELL_TOTAL) {
        // With waypoints 3 and 5 on one cell, moving 3 away keeps the flag for 5. The clearing has
        // to come before the new cell is marked, or placing a waypoint again on its own cell would
        // lose the flag.
        if (!Other_Waypoint_On(old, waypoint)) (*this)[old].HasWaypoint = 0;
        Mark_Cell_For_Redraw(old);
    }
    CurrentScenario.Waypoints[waypoint] = EditCell;
    (*this)[EditCell].HasWaypoint = 1;
    IsDirty = 1;
    Mark_Cell_For_Redraw(EditCell);
}

// False means cancelled, with buffer left empty. True can come with an empty text as well, so the
// caller has to check for that.
bool Ask_Waypoint_Name(char* buffer, int size)
{
    if (buffer == nullptr || size < 1) return false;
    buffer[0] = '\0';
    // The typed text stays here until it is confirmed, so a cancelled entry does not reach the
    // buffer.
    char text[4] = {};
    TextEditClass edit(102, text, sizeof text, STYLE_FONT_EDIT | STYLE_NO_SHADOW, 117, 92, 86, 9);
    TextButtonClass ok(100, 23, BUTTON_STYLE, 117, 112, 40, 9);
    TextButtonClass cancel(101, 19, BUTTON_STYLE, 163, 112, 40, 9);
    GadgetClass* list = Link_Gadgets({&edit, &ok, &cancel});
    const int result = Run_Editor_Dialog(
        [&] { return list; }, [] { Draw_Dialog_Frame(110, 72, 100, 56); },
        [](int key, bool&) {
            switch (key) {
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 102:  // Enter in the field
            case EDIT_KEY_GADGET | 100: return 1;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 101: return 0;
            default: return DIALOG_GOES_ON;
            }
        },
        &edit);
    // The gadgets are locals and must leave the chain before they are destroyed.
    Unlink_Gadgets({&edit, &ok, &cancel});
    if (result != 1) return false;
    std::snprintf(buffer, size_t(size), "%s", text);
    return true;
}

// Returns false only for a key that is not one of its own. Its own keys give true even when there
// is no cell or house to act on.
bool MapEditorClass::Waypoint_Key(int key)
{
    const bool letter = key >= 0x1461 && key <= 0x147A;
    const bool flag = key >= 0x1431 && key <= 0x1434;
    if (!letter && !flag && key != 0x1124 && key != 0x172 && key != 0x2E && key != 0x142E && key != 0x1420) {
        return false;
    }
    // Handled before the cell check below, because a flag can also go to the first selected
    // object, if that is a unit, when no cell is chosen.
    if (flag) {
        HouseClass* house = HouseClass::Find_By_Type(HOUSE_MULTI1 + (key - 0x1431));
        if (house == nullptr) return true;
        if (EditCell != 0) {
            house->Flag_Attach(EditCell, true);
        } else if (CurrentObject.Count() > 0 && CurrentObject[0]->What_Am_I() == RTTI_UNIT) {
            house->Flag_Attach(static_cast<UnitClass*>(CurrentObject[0]), true);
        }
        Mark_For_Redraw(true);
        return true;
    }
    if (EditCell <= 0 || EditCell >= MAP_CELL_TOTAL) return true;
    if (letter) {
        // The range holds 26 keys, which give waypoints 0 to 25: 0x1463 - 0x1400 - 0x61 is 2.
        Set_Waypoint(key - 0x1400 - 0x61);
        return true;
    }
    switch (key) {
    case 0x2E:
    case 0x142E: {
        char name[4] = {};
        if (Ask_Waypoint_Name(name, sizeof name) && name[0] != '\0') {
            const int number = Waypoint_Number(name);
            // Names can reach beyond the lettered waypoints: "ZZ" is 26 * 26 + 25 = 701, which is
            // ignored. So is -1 for text that is no name.
            if (number >= 0 && number < WAYPOINT_HOME) Set_Waypoint(number);
        }
        // Needed after a cancel too, since the dialog was drawn over the map.
        Refresh(true);
        return true;
    }
    case 0x1124:
    case 0x172: {
        const int which = key == 0x1124 ? WAYPOINT_HOME : WAYPOINT_REINF;
        // The reinforcement waypoint is not put on the home waypoint's cell; the key is used up
        // without a change.
        if (which == WAYPOINT_REINF && EditCell == CurrentScenario.Waypoints[WAYPOINT_HOME]) return true;
        const CELL old = CurrentScenario.Waypoints[which];
        if (old >= 0 && old < MAP_CELL_TOTAL && !Other_Waypoint_On(old, which)) {
            (*this)[old].HasWaypoint = 0;
            Mark_Cell_For_Redraw(old);
        }
        CurrentScenario.Waypoints[which] = EditCell;
        (*this)[EditCell].HasWaypoint = 1;
        Mark_Cell_For_Redraw(EditCell);
        IsDirty = 1;
        return true;
    }
    case 0x1420: {
        // Takes away the lettered waypoints on the cell, however many there are. The home and
        // reinforcement waypoints stay.
        for (int n = 0; n < WAYPOINT_HOME; ++n) {
            if (CurrentScenario.Waypoints[n] == EditCell) CurrentScenario.Waypoints[n] = -1;
        }
        for (int house = HOUSE_MULTI1; house < HOUSE_MULTI1 + 8; ++house) {
            HouseClass* owner = HouseClass::Find_By_Type(house);
            if (owner != nullptr && owner->FlagCell == EditCell) owner->Flag_Remove(Cell_As_Target(EditCell), true);
        }
        // A home or reinforcement waypoint left on the cell still needs the flag, so it is touched
        // only when neither is there.
        if (EditCell != CurrentScenario.Waypoints[WAYPOINT_HOME] &&
            EditCell != CurrentScenario.Waypoints[WAYPOINT_REINF]) {
            (*this)[EditCell].HasWaypoint = Lettered_Waypoint_On(EditCell) ? 1 : 0;
        }
        IsDirty = 1;
        Mark_Cell_For_Redraw(EditCell);
        Mark_For_Redraw(true);
        return true;
    }
    default: return true;
    }
}

// The pointer shape stays until End_Attaching sets it back, so the two calls belong together.
void MapEditorClass::Begin_Attaching()
{
    Set_Default_Mouse(18, false);
    Override_Mouse_Shape(18, false);
}

void MapEditorClass::End_Attaching()
{
    // From here on Attach_At_Pointer returns without doing anything.
    AttachTrigger = nullptr;
    Set_Default_Mouse(0, false);
    Override_Mouse_Shape(0, false);
}

// An object under the pointer comes first, if the type can attach to objects. Otherwise the cell
// gets the trigger, if the type allows cells; if neither fits, nothing is attached.
void MapEditorClass::Attach_At_Pointer()
{
    if (AttachTrigger == nullptr) return;
    const int x = Mouse_X();
    const int y = Mouse_Y();
    const CELL cell = Click_Cell(x, y);
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return;
    TriggerClass* trigger = TriggerClass::Instance_Of(AttachTrigger);
    if (trigger == nullptr) return;
    const int bits = AttachTrigger->Attaches_To();
    // The remainders are the pointer's place inside the 24 pixel cell: 50 pixels from the view's
    // left edge is pixel 2 of the third column.
    ObjectClass* object = Cell_Object(cell, (x - TacPixelX) % 24, (y - TacPixelY) % 24);
    if (object != nullptr && (bits & ATTACHES_TO_OBJECT) != 0) {
        object->Attach_Trigger(trigger);
    } else if ((bits & ATTACHES_TO_CELL) != 0) {
        CellClass& target = (*this)[cell];
        // The trigger being replaced loses one attachment before the new one gains it. When both
        // are the same trigger, the count ends where it began.
        if (target.CellTrigger.Is_Valid()) target.CellTrigger->AttachCount--;
        target.CellTrigger = trigger;
        trigger->AttachCount++;
        trigger->Cell = cell;
    }
    Clear_View_Locked(HiddenView, 0);
    Mark_For_Redraw(true);
}

int MapEditorClass::Trigger_List_Dialog()
{
    return Type_List_Dialog<TriggerTypeClass>(TriggerTypes, AttachTrigger, 1021, 40, 25, 320, 180);
}

// Shows the list again after each answer until 0 ends it. 1 edits the current type, 2 makes a new
// one and 3 deletes the current one.
void MapEditorClass::Trigger_List_Loop()
{
    for (;;) {
        const int answer = Trigger_List_Dialog();
        if (answer == 0) break;
        switch (answer) {
        case 1:
            if (AttachTrigger != nullptr && AttachTrigger->Edit_Dialog()) IsDirty = 1;
            Refresh(true);
            break;
        case 2: {
            auto* type = new TriggerTypeClass();
            if (type == nullptr || !type->IsActive) {
                delete type;
                Editor_Tell("No more triggers available.");
                Refresh(true);
                break;
            }
            // The new type becomes the current one before it is edited. If the dialog is
            // cancelled, the type is deleted and the pointer cleared with it, so that it does not
            // point to a deleted type.
            AttachTrigger = type;
            if (type->Edit_Dialog()) {
                IsDirty = 1;
            } else {
                delete type;
                AttachTrigger = nullptr;
            }
            Refresh(true);
            break;
        }
        case 3:
            if (AttachTrigger != nullptr) {
                // References to the type are dropped while it still exists, as its target value is
                // asked from the object itself.
                Detach_From_All(AttachTrigger->As_Target());
                delete AttachTrigger;
                AttachTrigger = nullptr;
                IsDirty = 1;
            }
            break;
        default: break;
        }
    }
    // A type that attaches to neither cells nor objects is let go on leaving, so a type still held
    // here is one that Attach_At_Pointer can place.
    if (AttachTrigger != nullptr && (AttachTrigger->Attaches_To() & (ATTACHES_TO_CELL | ATTACHES_TO_OBJECT)) == 0) {
        AttachTrigger = nullptr;
    }
}
