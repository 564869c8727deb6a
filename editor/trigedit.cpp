// The trigger type editor: one type's name, house, persistence, events and
// actions with their values. The record changes only when the dialog is
// confirmed.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

#include "buildings/buildingtype.h"
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "editor/typedlists.h"
#include "houses/housetype.h"
#include "houses/taction.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/draw.h"
#include "library/mix.h"
#include "model/tables.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/droplist.h"
#include "ui/gadget.h"
#include "ui/textedit.h"
#include "ui/typelist.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
// Rows 0 and 1 are the events, rows 2 and 3 the actions. Edit_Dialog indexes its lines and their
// value gadget ids the same way, so the order here must match.
constexpr int ROW_Y[4] = {65, 87, 120, 142};

// With linked events each event's row is joined to its action's row by a
// bracket left of the lists: a stub from each row's middle out to the
// bracket's upright, the outer one for the first pair.
void Draw_Links()
{
    // Without a draw page there is nothing to draw on, so the brackets are left out.
    if (DrawPage == nullptr) return;
    // From and To are rows of ROW_Y, X the bracket's upright. The first pair runs from 65 + 4 = 69
    // down to 120 + 4 = 124, the second from 91 to 146. Those spans overlap, so the uprights need
    // different X values to be told apart.
    static const struct {
        int From, To, X;
    } links[] = {{0, 2, 34}, {1, 3, 39}};
    // The stubs end one pixel left of the event and action lists, which Edit_Dialog places at 45.
    constexpr int LIST_X = 44;
    for (const auto& link : links) {
        const int top = ROW_Y[link.From] + 4;
        const int bottom = ROW_Y[link.To] + 4;
        Draw_View_Line(*DrawPage, link.X, top, LIST_X, top, 15);
        Draw_View_Line(*DrawPage, link.X, top, link.X, bottom, 15);
        Draw_View_Line(*DrawPage, link.X, bottom, LIST_X, bottom, 15);
    }
}
constexpr int VALUE_X = 225;
constexpr int VALUE_WIDTH = 95;
// The value gadget of row i has the id 200 + i, so ids 200 to 203 are taken. The key handler tells
// value gadgets by this range, so another control must not use an id from it.
constexpr int FIRST_VALUE_ID = 200;

// The event and action controls' texts; a table without them gives the
// words.
const char* Control_Text(int number)
{
    // The event button asks for 1022 plus its state 0 to 3. The action button asks for 1023 when
    // both actions run and for 1026, which lands in the default case, when one does.
    const char* text = Text_String(number);
    if (text != nullptr && text[0] != '\0') return text;
    switch (number) {
    case 1022: return "Only";
    case 1023: return "And";
    case 1024: return "Or";
    case 1025: return "Linked";
    default: return "Only one action";
    }
}

// A null name counts as an empty one and so sorts first. strcasecmp itself must not be given null.
bool Kind_Name_Less(const char* a, const char* b) { return strcasecmp(a != nullptr ? a : "", b != nullptr ? b : "") < 0; }

// The names a value list of the need offers, in index order.
std::vector<std::string> Value_Names(NeedType need)
{
    // A row's position matters: for most needs Take_Value stores the row index itself as the data.
    // A missing name therefore becomes an empty row and is not skipped, or the rows after it would
    // stand for the wrong numbers.
    std::vector<std::string> names;
    // Generic, because each heap holds another element type. A type without a text in the table is
    // listed under its IniName.
    auto full_names = [&](auto& heap) {
        for (int i = 0; i < heap.Count(); ++i) {
            const char* text = Text_String(heap.Active_Ptr(i)->Full_Name());
            names.emplace_back(text != nullptr && text[0] != '\0' ? text : heap.Active_Ptr(i)->IniName);
        }
    };
    switch (need) {
    case NEED_HOUSE:
        for (int i = 0; i < HOUSE_COUNT; ++i) {
            const HouseTypeClass* type = HouseTypeClass::By_Index(i);
            names.emplace_back(type != nullptr ? type->Name() : "");
        }
        break;
    case NEED_BUILDING: full_names(BuildingTypes); break;
    case NEED_INFANTRY: full_names(InfantryTypes); break;
    case NEED_AIRCRAFT: full_names(AircraftTypes); break;
    case NEED_UNIT: full_names(UnitTypes); break;
    case NEED_TEAM:
        for (int i = 0; i < TeamTypes.Count(); ++i) names.emplace_back(TeamTypes.Active_Ptr(i)->Name());
        break;
    case NEED_TRIGGER:
        for (int i = 0; i < TriggerTypes.Count(); ++i) names.emplace_back(TriggerTypes.Active_Ptr(i)->Name());
        break;
    case NEED_THEME:
        for (int i = 0; i < THEME_COUNT; ++i) {
            const char* name = ThemePlayer.Full_Name(i);
            names.emplace_back(name != nullptr ? name : "");
        }
        break;
    case NEED_MOVIE:
        for (const char* name : MovieNames) names.emplace_back(name);
        break;
    case NEED_SOUND:
        for (int i = 0; i < VOC_COUNT; ++i) {
            const char* name = Sound_Effect_Name(i);
            names.emplace_back(name != nullptr ? name : "");
        }
        break;
    case NEED_SPEECH:
        for (int i = 0; i < VOX_COUNT; ++i) {
            const char* name = Speech_Name(i);
            names.emplace_back(name != nullptr ? name : "");
        }
        break;
    case NEED_SPECIAL_WEAPON:
        for (const char* name : SpecialWeaponNames) names.emplace_back(name);
        break;
    case NEED_TARGET_KIND:
        for (const char* name : QuarryNames) names.emplace_back(name);
        break;
    case NEED_ON_OFF:
        // The index is stored as the value, so OFF must stay row 0 and ON row 1.
        names.emplace_back("OFF");
        names.emplace_back("ON");
        break;
    // Waypoints and numbers are typed in as text, so they have no names to list.
    default: break;
    }
    return names;
}

// One event or action line of the dialog and the value it holds while the
// dialog runs.
struct Line {
    // Tells how Kind is to be read: as a TriggerActionKind when set, as a TriggerEventKind
    // otherwise.
    bool IsAction = false;
    int Kind = 0;
    int32_t Data = 0;
    TeamTypeClass* Team = nullptr;
    TriggerTypeClass* Trigger = nullptr;
    // The kind's drop list writes its text here through a pointer, so the line must stay in place
    // for as long as that list exists.
    char Buffer[36] = {};
    // The value gadget works on this buffer, and Take_Value reads waypoints and numbers back from
    // it.
    char ValueBuffer[512] = {};
    // The need that Value was built for. It can differ from Need() once Kind has changed, until
    // the next Make_Value, and Take_Value goes by it to know what sort of gadget Value is.
    NeedType Shown = NEED_NONE;
    std::unique_ptr<TextEditClass> Value;
    // The rows of the value list as they were when it was built. Take_Value turns the chosen row
    // back into a team or trigger name with them.
    std::vector<std::string> Names;

    NeedType Need() const
    {
        return IsAction ? Action_Needs(Kind) : TriggerEventClass::Event_Needs(Kind);
    }

    // The value gadget the kind needs, showing the line's value.
    TextEditClass* Make_Value(int id, int y, const void* up, const void* down)
    {
        // The old gadget goes first, before the buffer and the names it was built on are changed.
        Value.reset();
        Shown = Need();
        ValueBuffer[0] = '\0';
        if (Shown == NEED_NONE) return nullptr;
        if (Shown == NEED_WAYPOINT) {
            // Two letters and the terminator, which is also why the field has size 3.
            char letters[3] = {};
            Waypoint_Letters(Data, letters);
            std::snprintf(ValueBuffer, 3, "%s", letters);
            Value = std::make_unique<TextEditClass>(id, ValueBuffer, 3, TEXT_STYLE, VALUE_X, y, VALUE_WIDTH, 9,
                                                    EDIT_LETTERS);
            return Value.get();
        }
        if (Shown == NEED_NUMBER) {
            std::snprintf(ValueBuffer, 10, "%d", int(Data));
            Value = std::make_unique<TextEditClass>(id, ValueBuffer, 10, TEXT_STYLE, VALUE_X, y, VALUE_WIDTH, 9,
                                                    EDIT_DIGITS);
            return Value.get();
        }
        Names = Value_Names(Shown);
        const int length = Shown == NEED_TEAM || Shown == NEED_TRIGGER || Shown == NEED_ON_OFF ? 10 : 35;
        auto list = std::make_unique<DropListClass>(id, ValueBuffer, length, TEXT_STYLE, VALUE_X, y, VALUE_WIDTH, 40,
                                                    up, down);
        for (const std::string& name : Names) list->Add_Item(name.c_str());
        int index = 0;
        // Sounds use the low 16 bits of Data and the remaining indexed kinds the low 8, the same
        // parts that Take_Value writes back. With Data 0x0105 a building list starts at row 5, a
        // sound list at row 261.
        switch (Shown) {
        case NEED_SOUND: index = Data & 0xFFFF; break;
        case NEED_ON_OFF: index = Data; break;
        case NEED_TEAM: index = Team != nullptr ? TeamTypes.Active_Index(Team) : 0; break;
        case NEED_TRIGGER: index = Trigger != nullptr ? TriggerTypes.Active_Index(Trigger) : 0; break;
        default: index = Data & 0xFF; break;
        }
        // Special weapons are accepted from 0 to 8 and target kinds from 0 to 11; a higher number
        // shows the first row.
        if (Shown == NEED_SPECIAL_WEAPON && index > 8) index = 0;
        if (Shown == NEED_TARGET_KIND && index > 11) index = 0;
        // Catches what is left, such as a number carried over from another kind or an index of -1,
        // and shows the first row.
        if (index < 0 || index >= list->Count()) index = 0;
        list->Set_Selected_Index(index);
        // The list is given up to Value here, so the return below has to ask Value for the
        // pointer.
        Value = std::move(list);
        return Value.get();
    }

    // What the value gadget holds, into the line's value.
    void Take_Value()
    {
        // A hidden line, or a kind without a value, has no gadget and keeps its data, team and
        // trigger as they are.
        if (Value == nullptr) return;
        switch (Shown) {
        case NEED_NONE: break;
        case NEED_WAYPOINT: {
            // The cast keeps a character above 127 from reaching toupper as a negative number,
            // which it does not allow.
            const int first = std::toupper(static_cast<unsigned char>(ValueBuffer[0]));
            const int second = std::toupper(static_cast<unsigned char>(ValueBuffer[1]));
            // One letter gives 0 to 25, two letters go on from 26: "C" is 2, "AB" is 0 * 26 + 26 +
            // 1 = 27. Text that does not begin with a letter leaves the old waypoint.
            if (first >= 'A' && first <= 'Z') {
                Data = first - 'A';
                if (second >= 'A' && second <= 'Z') Data = (first - 'A') * 26 + 26 + (second - 'A');
            }
            break;
        }
        // An empty field gives 0.
        case NEED_NUMBER: Data = int32_t(std::atoi(ValueBuffer)); break;
        default: {
            // A list with nothing chosen counts as its first row.
            const int index = std::max(static_cast<DropListClass*>(Value.get())->Current_Index(), 0);
            // With an empty list even row 0 lies past the end of Names, so an empty name is looked
            // up instead.
            const char* chosen = index < int(Names.size()) ? Names[size_t(index)].c_str() : "";
            switch (Shown) {
            // Replaces the low 16 bits and keeps the upper ones: 0x00020005 with row 7 becomes
            // 0x00020007.
            case NEED_SOUND: Data = int32_t((uint32_t(Data) & 0xFFFF0000u) | uint32_t(index & 0xFFFF)); break;
            case NEED_ON_OFF: Data = index; break;
            // Teams and triggers are held as pointers, so the row is turned into a type by its
            // name and Data stays untouched.
            case NEED_TEAM: Team = TeamTypeClass::By_Name(chosen); break;
            case NEED_TRIGGER: Trigger = TriggerTypeClass::By_Name(chosen); break;
            // Replaces the low byte and keeps the other three: 0x1203 with row 5 becomes 0x1205.
            default: Data = int32_t((uint32_t(Data) & 0xFFFFFF00u) | uint32_t(index & 0xFF)); break;
            }
            break;
        }
        }
    }
};

}  // namespace

// Edit_Dialog sorts by these same names, so the rows of its lists stand in the order of the texts
// they show.
const char* Typed_Item_Name(TriggerEventKind kind) { return TriggerEventClass::Name_Of(kind); }
const char* Typed_Item_Name(TriggerActionKind kind) { return TriggerActionClass::Name_Of(kind); }

// Runs the dialog on copies: a name buffer, four lines and two control states. Returns true after
// OK or Return, when the copies have been written to the type, and false after Cancel or Escape.
bool TriggerTypeClass::Edit_Dialog()
{
    // Without this the clamp for the house list would turn a negative house into row 0 instead of
    // 8.
    if (House < 0) House = 8;
    const void* up = MixArchiveClass::Retrieve("EBTN-UP.SHP");
    const void* down = MixArchiveClass::Retrieve("EBTN-DN.SHP");

    // The field holds a whole name: a longer name shown cut would be cut
    // when the dialog is confirmed.
    char name[sizeof IniName] = {};
    std::snprintf(name, sizeof name, "%s", IniName);
    TextEditClass name_edit(104, name, sizeof name, TEXT_STYLE, 40, 30, 55, 9, EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS);
    char house_text[36] = {};
    DropListClass houses(143, house_text, sizeof house_text, TEXT_STYLE, 100, 30, 95, 40, up, down);
    Add_House_Names(houses);
    houses.Set_Selected_Index(std::clamp(int(House), 0, HOUSE_COUNT - 1));
    char persist_text[36] = {};
    DropListClass persistence(144, persist_text, sizeof persist_text, TEXT_STYLE, 215, 30, 105, 40, up, down);
    for (const char* text : {"Volatile", "Semi-persistent", "Persistent"}) persistence.Add_Item(text);
    // The rows stand in the order of the values 0 to 2, since the chosen index is cast straight
    // back to PersistenceType.
    persistence.Set_Selected_Index(std::clamp(int(Persistence), 0, 2));

    // Sorted copies of the kind tables. A row number therefore says nothing about the kind, and
    // the lists are set and read by item, not by index. The stable sort leaves kinds with equal
    // names in table order.
    std::vector<TriggerEventKind> events(TriggerEventKinds, TriggerEventKinds + EVENT_COUNT);
    std::stable_sort(events.begin(), events.end(), [](TriggerEventKind a, TriggerEventKind b) {
        return Kind_Name_Less(Typed_Item_Name(a), Typed_Item_Name(b));
    });
    std::vector<TriggerActionKind> actions(TriggerActionKinds, TriggerActionKinds + ACTION_COUNT);
    std::stable_sort(actions.begin(), actions.end(), [](TriggerActionKind a, TriggerActionKind b) {
        return Kind_Name_Less(Typed_Item_Name(a), Typed_Item_Name(b));
    });

    Line lines[4];
    const TriggerEventClass* event_of[2] = {&Event1, &Event2};
    const TriggerActionClass* action_of[2] = {&Action1, &Action2};
    for (int i = 0; i < 2; ++i) {
        lines[i].Kind = event_of[i]->Event;
        lines[i].Data = event_of[i]->Data;
        lines[i].Team = static_cast<TeamTypeClass*>(event_of[i]->Team);
        lines[2 + i].IsAction = true;
        lines[2 + i].Kind = action_of[i]->Action;
        lines[2 + i].Data = action_of[i]->Data;
        lines[2 + i].Team = static_cast<TeamTypeClass*>(action_of[i]->Team);
        lines[2 + i].Trigger = static_cast<TriggerTypeClass*>(action_of[i]->Trigger);
    }
    TypedDropListClass<TriggerEventKind> event_lists[2] = {
        TypedDropListClass<TriggerEventKind>(100, lines[0].Buffer, 35, TEXT_STYLE, 45, ROW_Y[0], 160, 40, up, down),
        TypedDropListClass<TriggerEventKind>(101, lines[1].Buffer, 35, TEXT_STYLE, 45, ROW_Y[1], 160, 40, up, down)};
    TypedDropListClass<TriggerActionKind> action_lists[2] = {
        TypedDropListClass<TriggerActionKind>(102, lines[2].Buffer, 35, TEXT_STYLE, 45, ROW_Y[2], 160, 40, up, down),
        TypedDropListClass<TriggerActionKind>(103, lines[3].Buffer, 35, TEXT_STYLE, 45, ROW_Y[3], 160, 40, up, down)};
    for (int i = 0; i < 2; ++i) {
        for (TriggerEventKind kind : events) event_lists[i].Add_Item(kind);
        event_lists[i].Set_Selected_Item(TriggerEventKind(lines[i].Kind));
        for (TriggerActionKind kind : actions) action_lists[i].Add_Item(kind);
        action_lists[i].Set_Selected_Item(TriggerActionKind(lines[2 + i].Kind));
    }
    // The state picks a caption from 1022 to 1025 and 3 means linked, so it has to stay within 0
    // to 3.
    int event_control = std::clamp(int(EventControl), 0, 3);
    int action_control = ActionControl != 0 ? 1 : 0;
    TextButtonClass ok(145, 23, BUTTON_STYLE, 35, 190, 45, 9);
    TextButtonClass cancel(146, 19, BUTTON_STYLE, 340, 190, 45, 9);
    // Held by pointer because rebuild makes both buttons anew with the caption of the current
    // state.
    std::unique_ptr<TextButtonClass> event_button;
    std::unique_ptr<TextButtonClass> action_button;
    // The gadgets now in the chain, not owned here. They must be unlinked before rebuild destroys
    // a button or value gadget among them.
    std::vector<GadgetClass*> shown;
    GadgetClass* head = nullptr;

    auto take_kinds = [&] {
        for (int i = 0; i < 2; ++i) {
            lines[i].Kind = event_lists[i].Current_Item();
            lines[2 + i].Kind = action_lists[i].Current_Item();
        }
    };
    auto take_values = [&] {
        for (Line& line : lines) line.Take_Value();
    };
    // Brings the gadgets in line with the chosen kinds and controls. Values are taken before
    // Make_Value throws the old gadgets away. Data carries over when a kind changes: row 2 of a
    // house list becomes row 2 of a building list, if there is one. On the first call there are no
    // value gadgets yet, so the loaded values stay.
    auto rebuild = [&] {
        take_values();
        take_kinds();
        for (GadgetClass* gadget : shown) gadget->Remove();
        shown.clear();
        // These lists live on through a rebuild, unlike the buttons and value gadgets, so an open
        // one has to be closed by hand.
        for (auto& list : event_lists) list.Collapse();
        for (auto& list : action_lists) list.Collapse();
        houses.Collapse();
        persistence.Collapse();
        event_button = std::make_unique<TextButtonClass>(148, Control_Text(1022 + event_control), BUTTON_STYLE, 45,
                                                         76, 100, 9);
        action_button = std::make_unique<TextButtonClass>(147, Control_Text(action_control != 0 ? 1023 : 1026),
                                                          BUTTON_STYLE, 45, 131, 100, 9);
        shown = {&name_edit, &houses, &persistence, &ok, &cancel, event_button.get(), &event_lists[0], &action_lists[0]};
        const bool second_event = event_control != 0;
        // Linked events have an action each, so the second action is shown whatever action_control
        // says and its button goes. The state itself is kept for when the link is undone.
        const bool linked = event_control == 3;
        if (second_event) shown.push_back(&event_lists[1]);
        if (linked) {
            shown.push_back(&action_lists[1]);
        } else {
            shown.push_back(action_button.get());
            if (action_control != 0) shown.push_back(&action_lists[1]);
        }
        const bool line_shown[4] = {true, second_event, true, linked || action_control != 0};
        for (int i = 0; i < 4; ++i) {
            TextEditClass* value = line_shown[i] ? lines[i].Make_Value(FIRST_VALUE_ID + i, ROW_Y[i], up, down) : nullptr;
            // Without its gadget a hidden line is passed over by Take_Value, so its value is still
            // there when the line is shown again.
            if (!line_shown[i]) lines[i].Value.reset();
            if (value != nullptr) shown.push_back(value);
        }
        // The first gadget becomes the head and the others follow in the order of shown. Each is
        // unlinked before it is added, so that none brings along an old link.
        head = nullptr;
        for (GadgetClass* gadget : shown) {
            gadget->Remove();
            if (head == nullptr) head = gadget;
            else gadget->Add_Tail(*head);
        }
    };
    // Makes the buttons, the value gadgets and the head, which is null until now.
    rebuild();

    // The head is handed over as a function and not as a pointer, because a key can lead to a
    // rebuild that makes a new chain.
    const int result = Run_Editor_Dialog(
        [&] { return head; },
        [&] {
            Draw_Dialog_Frame(0, 0, 420, 220);
            Draw_Caption(1021, 0, 0, 420);
            Print_Text("Name:", 40, 23, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("House:", 100, 23, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Persistence:", 215, 23, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Trigger Event:", 45, ROW_Y[0] - 7, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("Action to Perform:", 45, ROW_Y[2] - 7, GadgetScheme, 0, TEXT_STYLE);
            if (event_control == 3) Draw_Links();
        },
        [&](int key, bool& redraw) {
            switch (key) {
            case 0: return DIALOG_GOES_ON;
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 145: return 1;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 146: return 0;
            // Steps through Only, And, Or and Linked and back to Only. Leaving the switch by break
            // leads to the rebuild below, which shows or hides the second rows.
            case EDIT_KEY_GADGET | 148: event_control = (event_control + 1) % 4; break;
            case EDIT_KEY_GADGET | 147: action_control = action_control != 0 ? 0 : 1; break;
            // The typed name is already in its buffer, so nothing has to be rebuilt.
            case EDIT_KEY_GADGET | 104: return DIALOG_GOES_ON;
            default:
                for (int i = 2; i < 4; ++i) {
                    if (key != (EDIT_KEY_GADGET | (FIRST_VALUE_ID + i)) || lines[i].Value == nullptr) continue;
                    const int index = static_cast<DropListClass*>(lines[i].Value.get())->Current_Index();
                    // The chosen speech or sound is played at once. The row can serve as its
                    // number because Value_Names lists both in index order.
                    if (lines[i].Shown == NEED_SPEECH && index >= 0) Speak(index);
                    if (lines[i].Shown == NEED_SOUND && index >= 0) Play_Sound_Effect(index);
                }
                // A value gadget's own choice keeps the dialog as it is.
                if (key >= (EDIT_KEY_GADGET | FIRST_VALUE_ID) && key < (EDIT_KEY_GADGET | (FIRST_VALUE_ID + 4))) {
                    // The choice stays in the gadget until the next rebuild or the confirmation
                    // takes it, so a redraw is enough.
                    redraw = true;
                    return DIALOG_GOES_ON;
                }
                // Plain keys change nothing. What is left are gadgets such as the kind lists,
                // whose new choice may need another value gadget and so a rebuild.
                if (key < EDIT_KEY_GADGET) return DIALOG_GOES_ON;
                break;
            }
            rebuild();
            redraw = true;
            return DIALOG_GOES_ON;
        },
        nullptr,
        [&] {
            // An open list lies over the gadgets below it.
            for (GadgetClass* gadget : shown) {
                Draw_Dropped(dynamic_cast<DropListClass*>(gadget));
            }
            for (auto& list : event_lists) Draw_Dropped(&list);
            for (auto& list : action_lists) Draw_Dropped(&list);
        });
    // Choices made since the last rebuild are still in the gadgets and have to be fetched before
    // the type is written.
    if (result == 1) {
        take_values();
        take_kinds();
    }
    // Done on both ways out, while the gadgets still exist; they are destroyed when the function
    // returns.
    for (GadgetClass* gadget : shown) gadget->Remove();
    if (result != 1) return false;

    // A list without a choice gives a negative index, which the clamp turns into the first row.
    House = int8_t(std::clamp(houses.Current_Index(), 0, HOUSE_COUNT - 1));
    Persistence = PersistenceType(std::clamp(persistence.Current_Index(), 0, 2));
    // An empty name is "____".
    char* start = Trim_Blanks(name);
    std::snprintf(IniName, sizeof IniName, "%s", start[0] != '\0' ? start : "____");
    EventControl = EventControlType(event_control);
    ActionControl = uint8_t(action_control);
    TriggerEventClass* events_out[2] = {&Event1, &Event2};
    TriggerActionClass* actions_out[2] = {&Action1, &Action2};
    // Hidden lines are written too, so a second event or action outlives being switched off. The
    // kind is stored in any case, but data, team and trigger only where the kind needs them;
    // otherwise the type's old ones stay.
    for (int i = 0; i < 2; ++i) {
        events_out[i]->Event = TriggerEventKind(lines[i].Kind);
        if (lines[i].Need() != NEED_NONE) events_out[i]->Data = lines[i].Data;
        if (lines[i].Need() == NEED_TEAM) events_out[i]->Team = lines[i].Team;
        actions_out[i]->Action = TriggerActionKind(lines[2 + i].Kind);
        if (lines[2 + i].Need() != NEED_NONE) actions_out[i]->Data = lines[2 + i].Data;
        if (lines[2 + i].Need() == NEED_TEAM) actions_out[i]->Team = lines[2 + i].Team;
        if (lines[2 + i].Need() == NEED_TRIGGER) actions_out[i]->Trigger = lines[2 + i].Trigger;
    }
    return true;
}
