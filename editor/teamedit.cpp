// The team type editor: the list of team types, the dialog over one type
// and the grid of its member types.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "editor/typedlists.h"
#include "houses/detach.h"
#include "houses/housetype.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/timer.h"
#include "library/textwin.h"
#include "model/mission.h"
#include "model/target.h"
#include "model/tables.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/droplist.h"
#include "ui/gadget.h"
#include "ui/textedit.h"
#include "ui/typelist.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
// The grid has nine columns, so 50 types take six rows. The sixth starts at 21 + 5 * 51 = 276 and
// its boxes end at 324, clear of the type name at 359 and the buttons at 369.
constexpr int GRID_TYPES = 50;

// The member grid's types: infantry, aircraft, vehicles, ships.
std::vector<const TechnoTypeClass*> Member_Types()
{
    std::vector<const TechnoTypeClass*> types;
    for (int i = 0; i < InfantryTypes.Count(); ++i) types.push_back(InfantryTypes.Active_Ptr(i));
    for (int i = 0; i < AircraftTypes.Count(); ++i) types.push_back(AircraftTypes.Active_Ptr(i));
    for (int i = 0; i < UnitTypes.Count(); ++i) types.push_back(UnitTypes.Active_Ptr(i));
    for (int i = 0; i < VesselTypes.Count(); ++i) types.push_back(VesselTypes.Active_Ptr(i));
    if (types.size() > size_t(GRID_TYPES)) types.resize(GRID_TYPES);
    return types;
}

// The letters of a waypoint as the team editor reads them: one letter, or
// two; -1 for none.
int Letters_To_Waypoint(const char* text)
{
    const int number = Waypoint_Number(text);
    return number;
}


}  // namespace

// Lets the user set a count for each type in a grid: the left button adds, the right one takes
// away. The counts are kept apart from the team, and its members are rewritten only on OK, which
// returns 0; cancel returns -1 and leaves them alone. The house is used only for drawing the
// icons.
int Choose_Team_Member_Type(TeamTypeClass& team, HousesType house)
{
    const std::vector<const TechnoTypeClass*> types = Member_Types();
    std::vector<int> counts(types.size(), 0);
    // Bounded by the array as well as by the count, so a ClassCount above the limit does not read
    // past Members.
    for (int m = 0; m < team.ClassCount && m < TEAMTYPE_MAX_CLASSES; ++m) {
        for (size_t i = 0; i < types.size(); ++i) {
            if (types[i] == team.Members[m].Class) counts[i] = team.Members[m].Count;
        }
    }
    TextButtonClass ok(100, 23, BUTTON_STYLE, 265, 369, 50, 9);
    TextButtonClass cancel(101, 19, BUTTON_STYLE, 325, 369, 50, 9);
    GadgetClass* list = Link_Gadgets({&ok, &cancel});
    // Turns a mouse position into a grid index, or -1 outside the used cells. At x 200, y 80 the
    // column is 168 / 64 = 2 and the row 59 / 51 = 1, which gives index 11. The boxes are 48 high
    // in rows of 51, so the gap below a box counts as part of it.
    auto cell_at = [&](int x, int y) {
        // Tested before dividing, because integer division rounds toward zero: x = 10 would give
        // -22 / 64 = 0 and pass for the first column.
        if (x < 32 || y < 21) return -1;
        const int column = (x - 32) / 64;
        const int row = (y - 21) / 51;
        // Without this a point right of the grid would run on into the next row: column 9 of row 0
        // would be index 9.
        if (column >= 9) return -1;
        const int index = row * 9 + column;
        return index < int(types.size()) ? index : -1;
    };
    int pointed = -1;
    // The button held over the grid (0 none, else its key) and the system
    // tick of its next repeat.
    int held = 0;
    uint32_t next_repeat = 0;
    // Without a system timer the time stands still at 0. A press still counts once, but the repeat
    // never falls due.
    auto now = [] { return TheSystemTimer != nullptr ? TheSystemTimer->System_Ticks() : 0u; };
    // Changes one count by one. A count does not go below 0, and an index of -1 does nothing.
    auto step = [&](int index, bool add) {
        if (index < 0) return;
        int& count = counts[size_t(index)];
        if (!add) {
            if (count > 0) count--;
            return;
        }
        const int used = int(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; }));
        // A team holds at most five member types.
        if (count > 0 || used < TEAMTYPE_MAX_CLASSES) count++;
    };
    const int result = Run_Editor_Dialog(
        [&] { return list; },
        [&] {
            Draw_Dialog_Frame(0, 0, 640, 400);
            Draw_Caption(455, 0, 0, 640);
            // Window 5 is set to the whole 640 by 400 dialog before the icons are drawn.
            TextWindowTable[5][WINDOWX] = 0;
            TextWindowTable[5][WINDOWY] = 0;
            TextWindowTable[5][WINDOWWIDTH] = 640;
            TextWindowTable[5][WINDOWHEIGHT] = 400;
            for (size_t i = 0; i < types.size(); ++i) {
                const int x = 32 + 64 * int(i % 9);
                const int y = 21 + 51 * int(i / 9);
                Draw_Box(x, y, 64, 48, 4, true);
                // The icon is placed by the middle of its 64 by 48 box, hence half of each added
                // to the corner.
                types[i]->Draw_Icon(x + 32, y + 24, 5, house);
                if (counts[i] > 0) {
                    char text[8];
                    std::snprintf(text, sizeof text, "%d", counts[i]);
                    Print_Text(text, x + 3, y + 2, GadgetScheme, 0, TEXT_STYLE);
                }
            }
            if (pointed >= 0) {
                Print_Text_Number(types[size_t(pointed)]->Full_Name(), 320, 359, GadgetScheme, 0, BUTTON_STYLE);
            }
        },
        [&](int key, bool& redraw) {
            // Worked out on every call, whatever the key, so the name at the bottom follows the
            // mouse without a click. The redraw is asked for only when the cell changes.
            const int index = cell_at(Mouse_X(), Mouse_Y());
            if (index != pointed) {
                pointed = index;
                redraw = true;
            }
            switch (key) {
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 100: return 0;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 101: return -1;
            case KEY_LEFT_PRESS:
            case KEY_RIGHT_PRESS:
                // The first step at once, the next after 20 ticks, then one
                // every 5 while the button stays down.
                step(index, key == KEY_LEFT_PRESS);
                // A press outside the used cells holds nothing, so dragging from there into the
                // grid does not start a repeat.
                held = index >= 0 ? (key == KEY_LEFT_PRESS ? KN_LMOUSE : KN_RMOUSE) : 0;
                next_repeat = now() + 20;
                return DIALOG_GOES_ON;
            default:
                if (held != 0 && !Is_Key_Down(held)) held = 0;
                // The repeat acts on the cell now under the mouse, not on the one first pressed.
                // The signed difference stays right when the tick counter wraps: with next_repeat
                // at 0xFFFFFFFE and now at 3 it is 5, so the step is due.
                if (held != 0 && index >= 0 && int32_t(now() - next_repeat) >= 0) {
                    step(index, held == KN_LMOUSE);
                    next_repeat = now() + 5;
                    redraw = true;
                }
                return DIALOG_GOES_ON;
            }
        });
    // Both buttons are local, so they are unlinked before either way out of the function.
    Unlink_Gadgets({&ok, &cancel});
    if (result != 0) return -1;
    // The members are rebuilt from the counts in grid order, so their order may differ from
    // before. Types with a count of 0 take no place.
    team.ClassCount = 0;
    for (size_t i = 0; i < types.size() && team.ClassCount < TEAMTYPE_MAX_CLASSES; ++i) {
        if (counts[i] <= 0) continue;
        team.Members[team.ClassCount].Class = types[i];
        team.Members[team.ClassCount].Count = counts[i];
        team.ClassCount++;
    }
    return 0;
}

// Returns the user's choice as a number. Team_List_Loop reads it and acts on EditTeamType.
int MapEditorClass::Team_List_Dialog()
{
    return Type_List_Dialog<TeamTypeClass>(TeamTypes, EditTeamType, 1027, 35, 20, 330, 180);
}

// Shows the list again after each action until it answers 0. Answer 1 edits the chosen type, 2
// makes a new one and 3 deletes the chosen one. The scenario is marked dirty only when something
// was really changed.
void MapEditorClass::Team_List_Loop()
{
    for (;;) {
        const int answer = Team_List_Dialog();
        if (answer == 0) break;
        switch (answer) {
        case 1:
            // The pointer is null when no type is chosen, and then nothing happens. A cancelled
            // edit does not mark the scenario dirty.
            if (EditTeamType != nullptr && EditTeamType->Edit_Dialog()) IsDirty = 1;
            break;
        case 2: {
            auto* type = new TeamTypeClass();
            if (type == nullptr) {
                Editor_Tell("No more teams available.");
                break;
            }
            // The new type becomes the current one before it is edited, so after OK the list comes
            // back with it in EditTeamType.
            EditTeamType = type;
            if (type->Edit_Dialog()) {
                IsDirty = 1;
            } else {
                // A cancelled new type is thrown away, and the pointer is cleared so that the next
                // round of the list does not use a deleted type.
                delete type;
                EditTeamType = nullptr;
            }
            break;
        }
        case 3:
            if (EditTeamType != nullptr) {
                // Whatever refers to the type has to let go while it still exists, since As_Target
                // needs the live object. The delete comes after that.
                Detach_From_All(As_Target(EditTeamType));
                delete EditTeamType;
                EditTeamType = nullptr;
                IsDirty = 1;
            }
            break;
        default: break;
        }
        // Runs after every action; the answer 0 leaves the loop before it.
        Refresh(true);
    }
}

// Edits one team type and returns true after OK. The text fields, flags, lists and mission steps
// work on local copies, which are written into the type after the dialog has closed with OK.
bool TeamTypeClass::Edit_Dialog()
{
    if (House < 0) House = 8;
    const void* up = MixArchiveClass::Retrieve("EBTN-UP.SHP");
    const void* down = MixArchiveClass::Retrieve("EBTN-DN.SHP");

    // The whole name: one shown cut would be cut on OK.
    char name[sizeof IniName] = {};
    std::snprintf(name, sizeof name, "%s", IniName);
    TextEditClass name_edit(100, name, sizeof name, TEXT_STYLE, 20, 25, 60, 9);
    char house_text[36] = {};
    DropListClass houses(101, house_text, sizeof house_text, TEXT_STYLE, 90, 25, 55, 40, up, down);
    Add_House_Names(houses);
    houses.Set_Selected_Index(std::clamp(int(House), 0, HOUSE_COUNT - 1));
    char priority[5] = {};
    char maximum[5] = {};
    char number[5] = {};
    char location[3] = {};
    // The buffer holds four digits and the closing zero, hence the clamp to 9999. A higher
    // priority shows as 9999 and is stored so on OK.
    std::snprintf(priority, sizeof priority, "%d", std::clamp(int(Priority), 0, 9999));
    std::snprintf(maximum, sizeof maximum, "%d", int(MaxTeams));
    std::snprintf(number, sizeof number, "%d", int(StartNumber));
    char letters[3] = {};
    Waypoint_Letters(StartWaypoint, letters);
    std::snprintf(location, sizeof location, "%s", letters);
    TextEditClass priority_edit(102, priority, sizeof priority, TEXT_STYLE, 170, 25, 25, 9, EDIT_DIGITS);
    TextEditClass max_edit(103, maximum, sizeof maximum, TEXT_STYLE, 205, 25, 25, 9, EDIT_DIGITS);
    TextEditClass number_edit(104, number, sizeof number, TEXT_STYLE, 240, 25, 25, 9, EDIT_DIGITS);
    TextEditClass location_edit(105, location, sizeof location, TEXT_STYLE, 275, 25, 20, 9, EDIT_LETTERS);
    char trigger_text[11] = {};
    DropListClass triggers(106, trigger_text, sizeof trigger_text, TEXT_STYLE, 310, 25, 60, 40, up, down);
    // Item 0 means no trigger, so trigger i is item i + 1. Reading the choice back after OK takes
    // the one off again.
    triggers.Add_Item("<NONE>");
    for (int i = 0; i < TriggerTypes.Count(); ++i) triggers.Add_Item(TriggerTypes.Active_Ptr(i)->Name());
    const TriggerTypeClass* trigger = Trigger;
    triggers.Set_Selected_Index(trigger != nullptr ? TriggerTypes.Active_Index(trigger) + 1 : 0);
    TextButtonClass members(107, "Members", BUTTON_STYLE, 20, 42, 50, 9);

    static const char* const flag_texts[5] = {
        "Use safest, possibly longer, route to target?", "Charge toward target ignoring distractions?",
        "Only 'Autocreate A.I.' uses this team type?", "Prebuild team members before team is created?",
        "Automatically reinforce team whenever possible?"};
    // The boxes, their texts, the starting values and the assignments after OK share one order.
    CheckBoxClass flags[5] = {CheckBoxClass(110, 20, 58, 7, 7), CheckBoxClass(111, 20, 67, 7, 7),
                              CheckBoxClass(112, 20, 76, 7, 7), CheckBoxClass(113, 20, 85, 7, 7),
                              CheckBoxClass(114, 20, 94, 7, 7)};
    const bool flag_values[5] = {bool(IsSafeRoute), bool(IsCharge), bool(IsAutocreateOnly), bool(IsPrebuild),
                                 bool(IsAutoReinforce)};
    for (int i = 0; i < 5; ++i) {
        if (flag_values[i]) flags[i].Turn_On();
        else flags[i].Turn_Off();
    }

    // This vector owns the steps, while the list box holds plain pointers to them. Each step is
    // allocated on its own so that those pointers stay good when the vector grows.
    std::vector<std::unique_ptr<TeamMissionStep>> steps;
    TypedListBoxClass<TeamMissionStep*> step_list(115, 20, 115, 240, 56, TEXT_STYLE, up, down);
    static const int tabs[] = {13, 40};
    step_list.Set_Tabs(tabs, 2);
    for (int i = 0; i < StepCount && i < TEAMTYPE_MAX_STEPS; ++i) {
        steps.push_back(std::make_unique<TeamMissionStep>(Steps[i]));
        step_list.Add_Item(steps.back().get());
    }
    char mission_text[36] = {};
    DropListClass missions(116, mission_text, sizeof mission_text, TEXT_STYLE, 20, 180, 170, 40, up, down);
    // The item index is the mission number, which built_step and show_step rely on.
    for (int i = 0; i < TMISSION_COUNT; ++i) missions.Add_Item(Mission_Name(i));
    missions.Set_Selected_Index(0);
    char argument_text[36] = {};
    // The control for the mission's argument: a text field for a waypoint, number or cell, a drop
    // list for a named choice, or null when the mission takes none. Code that uses it has to
    // expect all three.
    std::unique_ptr<TextEditClass> argument;
    int argument_kind = -1;
    // Makes the argument control fit the mission now selected. It only creates the control; relink
    // has to run afterwards to put it into the gadget chain.
    auto make_argument = [&] {
        const int kind = Argument_Kind(std::max(missions.Current_Index(), 0));
        // The same kind keeps its control, so what was typed or picked survives a relink and a
        // change to another mission of that kind.
        if (kind == argument_kind && argument != nullptr) return;
        argument_kind = kind;
        argument.reset();
        argument_text[0] = '\0';
        if (kind == NEED_WAYPOINT || kind == NEED_NUMBER || kind == NEED_CELL) {
            // Seven bytes, so six characters can be typed; show_step writes with the same limit.
            argument = std::make_unique<TextEditClass>(117, argument_text, 7, TEXT_STYLE, 215, 180, 60, 9);
            return;
        }
        std::vector<const char*> names;
        if (kind == NEED_TARGET_KIND) names.assign(QuarryNames, QuarryNames + QUARRY_NAME_COUNT);
        if (kind == NEED_FORMATION) names.assign(FormationNames, FormationNames + FORMATION_NAME_COUNT);
        if (kind == NEED_MISSION) {
            for (int m = 0; m < MISSION_COUNT; ++m) names.push_back(MissionClass::Mission_Name(MissionType(m)));
        }
        if (names.empty()) return;
        auto list = std::make_unique<DropListClass>(117, argument_text, 35, TEXT_STYLE, 215, 180, 100, 40, up, down);
        // A missing name still takes a line, since the index itself is the argument that gets
        // stored.
        for (const char* text : names) list->Add_Item(text != nullptr ? text : "");
        list->Set_Selected_Index(0);
        argument = std::move(list);
    };
    // Makes a step from the mission and argument controls, for Append, Insert and Replace alike.
    // Anything unusable in the argument gives 0 and not an error.
    auto built_step = [&] {
        TeamMissionStep step{};
        step.Mission = TeamMissionType(std::clamp(missions.Current_Index(), 0, TMISSION_COUNT - 1));
        step.Argument = 0;
        switch (argument_kind) {
        case NEED_WAYPOINT: {
            const int waypoint = Letters_To_Waypoint(argument_text);
            // A step has to have a waypoint from 0 to 97; with no letters or a number beyond that
            // it gets 0.
            step.Argument = waypoint >= 0 && waypoint < 98 ? waypoint : 0;
            break;
        }
        case NEED_NUMBER: step.Argument = std::atoi(argument_text); break;
        case NEED_CELL:
            // A cell of the map: a typed number past the last is the last.
            step.Argument = int32_t(std::clamp(std::strtol(argument_text, nullptr, 16), 0L, long(MAP_CELL_TOTAL - 1)));
            break;
        case NEED_TARGET_KIND:
        case NEED_FORMATION:
        case NEED_MISSION:
            // The cast holds because make_argument builds a drop list for these three kinds. A
            // list with nothing selected answers below 0 and is taken as 0.
            if (argument != nullptr) step.Argument = std::max(static_cast<DropListClass*>(argument.get())->Current_Index(), 0);
            break;
        default: break;
        }
        return step;
    };
    // The reverse of built_step: puts a step into the mission and argument controls. The mission
    // is selected first because make_argument reads it.
    auto show_step = [&](const TeamMissionStep& step) {
        missions.Set_Selected_Index(int(step.Mission));
        // Forces a new control even for the same kind, so nothing is left of the earlier argument.
        argument_kind = -1;
        make_argument();
        switch (argument_kind) {
        case NEED_WAYPOINT: {
            char text[3] = {};
            Waypoint_Letters(step.Argument, text);
            std::snprintf(argument_text, 7, "%s", text);
            break;
        }
        case NEED_NUMBER: std::snprintf(argument_text, 7, "%d", int(step.Argument)); break;
        // Cut to 16 bits, which is at most four hexadecimal digits and fits the field.
        case NEED_CELL: std::snprintf(argument_text, 7, "%x", unsigned(step.Argument) & 0xFFFFu); break;
        default:
            if (argument != nullptr) static_cast<DropListClass*>(argument.get())->Set_Selected_Index(step.Argument);
            break;
        }
    };
    TextButtonClass append(118, "Append", BUTTON_STYLE, 20, 200, 50, 9);
    TextButtonClass insert(119, "Insert", BUTTON_STYLE, 75, 200, 50, 9);
    TextButtonClass remove(120, "Delete", BUTTON_STYLE, 130, 200, 50, 9);
    TextButtonClass replace(121, "Replace", BUTTON_STYLE, 185, 200, 50, 9);
    TextButtonClass ok(122, 23, BUTTON_STYLE, 264, 221, 50, 9);
    TextButtonClass cancel(123, 19, BUTTON_STYLE, 315, 221, 50, 9);

    GadgetClass* head = nullptr;
    // Fits the argument control to the mission, closes the drop lists and links all gadgets again.
    // Link_Gadgets gives the new head, which the dialog asks for through its first callback.
    auto relink = [&] {
        make_argument();
        for (DropListClass* list : {&houses, &triggers, &missions}) list->Collapse();
        // Only the drop list form can be open; for a text field or no control at all the cast
        // gives null.
        if (auto* list = dynamic_cast<DropListClass*>(argument.get())) list->Collapse();
        head = Link_Gadgets({&name_edit, &houses, &priority_edit, &max_edit, &number_edit, &location_edit, &triggers,
                             &members, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &step_list, &missions,
                             argument.get(), &append, &insert, &remove, &replace, &ok, &cancel});
    };
    relink();
    int last_click_count = -1;
    int last_click_index = -1;
    const int result = Run_Editor_Dialog(
        [&] { return head; },
        [&] {
            Draw_Dialog_Frame(0, 0, 400, 250);
            Draw_Caption(1027, 0, 0, 400);
            static const struct {
                const char* Text;
                int X;
            } labels[] = {{"Name:", 20}, {"House:", 90}, {"Pri:", 170}, {"Max:", 205},
                          {"Num:", 240}, {"Loc:", 275}, {"Trigger:", 310}};
            for (const auto& label : labels) Print_Text(label.Text, label.X, 18, GadgetScheme, 0, TEXT_STYLE);
            // Made from the team itself at each draw, so a change in the member grid shows at
            // once.
            Print_Text(Team_Member_Description(*this).c_str(), 75, 43, GadgetScheme, 0, TEXT_STYLE);
            for (int i = 0; i < 5; ++i) Print_Text(flag_texts[i], 30, 58 + 9 * i, GadgetScheme, 0, TEXT_STYLE);
            Print_Text("#  Team Mission", 20, 108, GadgetScheme, 0, TEXT_STYLE);
        },
        [&](int key, bool&) {
            const bool list_click = key == (EDIT_KEY_GADGET | 115);
            const int count = step_list.Count();
            const int selected = step_list.Current_Index();
            // Here 1 is OK and 0 is cancel, unlike the member grid, where 0 is OK. The test after
            // the dialog depends on it.
            int outcome = DIALOG_GOES_ON;
            switch (key) {
            case 0: return DIALOG_GOES_ON;
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 122: outcome = 1; break;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 123: outcome = 0; break;
            case EDIT_KEY_GADGET | 107: Choose_Team_Member_Type(*this, HousesType(houses.Current_Index())); break;
            case EDIT_KEY_GADGET | 118:
            case EDIT_KEY_GADGET | 119:
                // At the limit the button does nothing, so the steps always fit into the team's
                // array.
                if (count < TEAMTYPE_MAX_STEPS) {
                    // The vector takes the step first, and the list then gets the pointer to it.
                    steps.push_back(std::make_unique<TeamMissionStep>(built_step()));
                    if (key == (EDIT_KEY_GADGET | 118)) step_list.Add_Item(steps.back().get());
                    else step_list.Insert_Item(steps.back().get());
                }
                break;
            case EDIT_KEY_GADGET | 120:
                // Only the list lets go of the step; the vector keeps it until the dialog ends.
                // From here on the order in the list is the one that counts.
                if (selected >= 0 && selected < count) step_list.Remove_Item(selected);
                break;
            case EDIT_KEY_GADGET | 121:
                // Overwrites the step where it is, so the list keeps its pointer and its place.
                if (TeamMissionStep* step = step_list.Current_Item()) *step = built_step();
                break;
            case EDIT_KEY_GADGET | 115:
                // A second click on the selected step loads it into the
                // controls.
                if (count == last_click_count && selected == last_click_index) {
                    if (TeamMissionStep* step = step_list.Current_Item()) show_step(*step);
                }
                break;
            default: break;
            }
            // Any other key clears the record, so the two clicks have to follow each other. Calls
            // with key 0 return earlier and leave it alone, and so the idle time between the
            // clicks does no harm.
            last_click_count = list_click ? count : -1;
            last_click_index = list_click ? selected : -1;
            // A click on a typed field keeps it; any other control may have
            // changed what is shown (the argument follows the mission).
            const int id = key & 0x7FFF;
            const bool typed_field = id == 100 || (id >= 102 && id <= 105) ||
                                     (id == 117 && dynamic_cast<DropListClass*>(argument.get()) == nullptr);
            // This is also what links the argument control that show_step has just made, so the
            // list box must not be counted among the typed fields.
            if (outcome == DIALOG_GOES_ON && key >= EDIT_KEY_GADGET && !typed_field) relink();
            return outcome;
        },
        nullptr,
        [&] {
            // An open list lies over the gadgets below it.
            for (DropListClass* list : {&houses, &triggers, &missions, dynamic_cast<DropListClass*>(argument.get())}) {
                Draw_Dropped(list);
            }
        });
    // All of these are local and must be out of the chain before they go, on cancel too. The
    // argument may be null here.
    Unlink_Gadgets({&name_edit, &houses, &priority_edit, &max_edit, &number_edit, &location_edit, &triggers, &members,
                    &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &step_list, &missions, argument.get(),
                    &append, &insert, &remove, &replace, &ok, &cancel});
    if (result != 1) return false;

    // Gives the first character that is not blank, inside the same buffer. A name left empty is
    // stored as "----".
    char* start = Trim_Blanks(name);
    Set_Name(start[0] != '\0' ? start : "----");
    IsSafeRoute = flags[0].IsOn;
    IsCharge = flags[1].IsOn;
    IsAutocreateOnly = flags[2].IsOn;
    IsPrebuild = flags[3].IsOn;
    IsAutoReinforce = flags[4].IsOn;
    Priority = std::atoi(priority);
    // Clamped before the cast: a typed 300 becomes 255, where the bare cast would make it 44.
    StartNumber = uint8_t(std::clamp(std::atoi(number), 0, 255));
    MaxTeams = uint8_t(std::clamp(std::atoi(maximum), 0, 255));
    House = int8_t(std::clamp(houses.Current_Index(), 0, HOUSE_COUNT - 1));
    const int trigger_index = triggers.Current_Index();
    // Item 1 is trigger 0. Item 0, no selection or an index past the end all store no trigger.
    Trigger = trigger_index > 0 && trigger_index - 1 < TriggerTypes.Count() ? TriggerTypes.Active_Ptr(trigger_index - 1)
                                                                             : nullptr;
    StepCount = std::min(step_list.Count(), TEAMTYPE_MAX_STEPS);
    // Copies the steps by value in the order of the list, while the vector that owns them is still
    // alive.
    for (int i = 0; i < StepCount; ++i) Steps[i] = *step_list.Get_Item(i);
    const int waypoint = Letters_To_Waypoint(location);
    // Unlike a step's waypoint, which falls back to 0, the team's own may be missing: empty or
    // unreadable letters store -1.
    StartWaypoint = location[0] == '\0' || waypoint < 0 ? -1 : waypoint;
    return true;
}
