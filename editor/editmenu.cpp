// The editor's menus and its scenario files: new, load and save by a
// scenario's number, side, direction and variant, and the map's size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/cell.h"
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/palette.h"
#include "model/coord.h"
#include "net/session.h"
#include "shell/globals.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "editor/scencheck.h"
#include "platform/window.h"
#include "shell/select.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/menus.h"
#include "ui/textedit.h"

namespace {

// Runs the editor's menus as loops around Run_List_Menu and carries out the chosen entry, with a
// shared picker that turns a number, side, direction and variant into a scenario file name. New,
// load and save begin by splitting CurrentScenario's name into NameParts, pass those through the
// picker, then write the new name back into CurrentScenario. IsDirty tells whether a save question
// is due, and LastFile names the file a later save draws on. The file operations answer 0 or -1,
// and the menu sets or clears IsDirty from that answer.
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr int SIDE_MULTIPLAYER = 5;

// A mouse press outside the menu's choices counts as leaving, just like Escape. MenuLastKey is
// shared, so ask this right after Run_List_Menu, before another menu runs.
bool Menu_Dismissed()
{
    return MenuLastKey == KEY_ESCAPE || MenuLastKey == KEY_LEFT_PRESS || MenuLastKey == KEY_RIGHT_PRESS;
}

// The file the scenario was last read from or written to: a scenario saved
// under a new name keeps what that file held beyond the writers' sections.
char LastFile[512] = {};

// Copies the name, so the caller's buffer may change afterwards. Null is stored as an empty name,
// and a name over 511 characters is cut.
void Remember_File(const char* name)
{
    std::snprintf(LastFile, sizeof LastFile, "%s", name != nullptr ? name : "");
}

}  // namespace

// True means the caller may go on: nothing had changed, the answer was no, or the save succeeded.
// False means cancel, a dismissed save dialog or a failed write; cancelled is set just for the
// first of these, so a caller can tell them apart.
bool MapEditorClass::Save_If_Changed(bool cancel, bool* cancelled)
{
    if (cancelled != nullptr) *cancelled = false;
    if (!IsDirty) return true;
    // Both questions are brought to one scale: 0 yes, 1 no, 2 cancel. Without the cancel choice,
    // every answer but yes becomes 1, so the changes are given up and 2 cannot occur.
    int answer = cancel ? Editor_Ask_Yes_No_Cancel("Save Changes?") : (Editor_Ask_Yes("Save Changes?") ? 0 : 1);
    Refresh(true);
    if (answer == 2) {
        if (cancelled != nullptr) *cancelled = true;
        return false;
    }
    // IsDirty stays set on a no; the caller clears or sets it once the next step has gone through.
    if (answer == 1) return true;
    if (Store_Scenario() != 0) return false;
    IsDirty = 0;
    return true;
}

void MapEditorClass::Editor_Menu()
{
    // The order must match the case numbers in the switch below; the null ends the list.
    static const char* const entries[] = {"New Scenario",     "Load Scenario", "Save Scenario", "Size Map",
                                          "Add Game Object",  "Scenario Options", "AI Options", "Play Scenario",
                                          nullptr};
    Override_Mouse_Shape(0, false);
    bool done = false;
    while (!done) {
        Background_Service();
        if (!GameRunning && !platform::Main_Window_Exists()) break;
        const int choice = Run_List_Menu(entries);
        if (choice < 0) {
            // A negative choice with some other key shows the menu again instead of closing it.
            if (Menu_Dismissed() || MenuLastKey == 0) break;
            continue;
        }
        switch (choice) {
        case 0:
            // This break leaves the switch alone. With done still false, the loop shows the menu
            // again, which is how a refused or cancelled step returns here.
            if (!Save_If_Changed()) break;
            if (Start_New_Scenario() == 0) {
                // A new scenario has not been written yet, so it counts as changed from the start.
                IsDirty = 1;
                CurrentScenario.CarriedMoney = 0;
                done = true;
            }
            break;
        case 1:
            if (!Save_If_Changed()) break;
            if (Open_Scenario() == 0) {
                IsDirty = 0;
                CurrentScenario.CarriedMoney = 0;
                done = true;
            }
            break;
        case 2:
            if (Store_Scenario() == 0) {
                IsDirty = 0;
                done = true;
            }
            break;
        case 3:
            if (Map_Size_Dialog(PlayfieldX, PlayfieldY, PlayfieldWidth, PlayfieldHeight) == 0) {
                IsDirty = 1;
                done = true;
            }
            break;
        case 4:
            if (Object_Picker() == 0) {
                Begin_Placing();
                done = true;
            }
            break;
        case 5:
            if (Scenario_Options_Dialog() == 0) {
                IsDirty = 1;
                done = true;
            }
            break;
        case 6:
            AI_Options_Menu();
            done = true;
            break;
        case 7: {
            bool cancelled = false;
            if (!Save_If_Changed(true, &cancelled)) {
                // Cancel closes the menu and returns to the map, while a failed or dismissed save
                // brings the menu back.
                if (cancelled) done = true;
                break;
            }
            IsDirty = 0;
            EditorMode = false;
            ShowWholeMap = false;
            Unselect_All();
            Init_Buttons();
            // The name is copied out because Begin_Scenario would otherwise be given a pointer
            // into CurrentScenario, the very state that starting a scenario replaces.
            char name[sizeof CurrentScenario.ScenarioFileName];
            std::snprintf(name, sizeof name, "%s", CurrentScenario.ScenarioFileName);
            Begin_Scenario(name, true);
            // Returns straight away, passing by the editor's refresh below, since the game has
            // taken over from the editor.
            return;
        }
        default: break;
        }
    }
    Refresh(true);
}

// Carries out one choice and returns; the editor's menu then closes too, whatever was done here.
void MapEditorClass::AI_Options_Menu()
{
    static const char* const entries[] = {"Pre-Build a Base", "Edit Triggers", "Edit Teams", nullptr};
    Override_Mouse_Shape(0, false);
    for (;;) {
        Background_Service();
        if (!GameRunning && !platform::Main_Window_Exists()) return;
        const int choice = Run_List_Menu(entries);
        if (choice < 0) {
            if (Menu_Dismissed() || MenuLastKey == 0) return;
            continue;
        }
        switch (choice) {
        case 0: Begin_Prebuild(); return;
        case 1:
            Trigger_List_Loop();
            // The trigger list may leave a trigger chosen in AttachTrigger; attaching it to the
            // map starts once the list has closed.
            if (AttachTrigger != nullptr) Begin_Attaching();
            return;
        case 2: Team_List_Loop(); return;
        default: return;
        }
    }
}

// Answers 0 for OK and -1 otherwise. Side, direction and variant change with each click, even if
// the dialog is then cancelled, whereas number is written on OK alone. Callers therefore pass
// copies they can throw away.
int Scenario_Pick_Dialog(const char* caption, int& number, int& side, int& direction, int& variant)
{
    // The edit field works in this buffer, which is read back after the dialog ends, so it must
    // live as long as the field.
    char text[6] = {};
    std::snprintf(text, sizeof text, "%d", std::clamp(number, 0, 99));
    TextEditClass edit(108, text, sizeof text, STYLE_FONT_EDIT | STYLE_NO_SHADOW, 165, 43, 45, 9, EDIT_DIGITS);
    TextButtonClass variants[4] = {
        TextButtonClass(109, "A", BUTTON_STYLE, 128, 59, 13, 9), TextButtonClass(110, "B", BUTTON_STYLE, 141, 59, 13, 9),
        TextButtonClass(111, "C", BUTTON_STYLE, 154, 59, 13, 9), TextButtonClass(112, "D", BUTTON_STYLE, 167, 59, 13, 9)};
    const HouseTypeClass* third = HouseTypeClass::By_Index(HOUSE_USSR);
    TextButtonClass sides[4] = {TextButtonClass(100, "North (Spain)", BUTTON_STYLE, 115, 91, 90, 9),
                                TextButtonClass(101, "South (Greece)", BUTTON_STYLE, 115, 100, 90, 9),
                                TextButtonClass(102, third != nullptr ? third->Name() : "USSR", BUTTON_STYLE, 115, 109,
                                                90, 9),
                                TextButtonClass(103, "Multiplayer", BUTTON_STYLE, 115, 118, 90, 9)};
    TextButtonClass east(104, "East", BUTTON_STYLE, 105, 75, 50, 9);
    TextButtonClass west(105, "West", BUTTON_STYLE, 165, 75, 50, 9);
    TextButtonClass ok(106, 23, BUTTON_STYLE, 110, 151, 45, 9);
    TextButtonClass cancel(107, 19, BUTTON_STYLE, 165, 151, 45, 9);
    // Button order to side number: the fourth button, id 103, has index 3 and gives side 5.
    static const int side_of[4] = {0, 1, 2, SIDE_MULTIPLAYER};

    // Lights the buttons from the current values, so a click needs to change just the value and
    // call this. A direction other than 1 shows as East, and a side without a button lights none.
    auto light = [&] {
        for (int v = 0; v < 4; ++v) {
            if (v == variant) variants[v].Turn_On();
            else variants[v].Turn_Off();
        }
        for (int s = 0; s < 4; ++s) {
            if (side_of[s] == side) sides[s].Turn_On();
            else sides[s].Turn_Off();
        }
        if (direction == 1) {
            west.Turn_On();
            east.Turn_Off();
        } else {
            east.Turn_On();
            west.Turn_Off();
        }
    };
    // For a single-player name, the current player's house wins over the side passed in, provided
    // it is one of the first three houses.
    if (side != SIDE_MULTIPLAYER) {
        const int player = PlayerPtr != nullptr ? PlayerPtr->Class->ID : -1;
        if (player >= 0 && player <= 2) side = player;
    }
    // Brought into range before light() compares it with the four buttons.
    variant = std::clamp(variant, 0, 3);
    light();
    GadgetClass* list = Link_Gadgets({&edit, &variants[0], &variants[1], &variants[2], &variants[3], &sides[0],
                                      &sides[1], &sides[2], &sides[3], &east, &west, &ok, &cancel});
    int result = Run_Editor_Dialog(
        [&] { return list; },
        [&] {
            Draw_Dialog_Frame(60, 18, 200, 164);
            Draw_Caption_Text(caption, 60, 18, 200);
            Print_Text("Scenario", 155, 43, GadgetScheme, 0, STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_RIGHT);
        },
        [&](int key, bool& redraw) {
            switch (key) {
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 108:  // Enter in the number field
            case EDIT_KEY_GADGET | 106: return 0;
            case KEY_ESCAPE:
            case EDIT_KEY_GADGET | 107: return -1;
            case EDIT_KEY_GADGET | 104: direction = 0; break;
            case EDIT_KEY_GADGET | 105: direction = 1; break;
            default:
                // Ids follow one another within a group, so the offset from the first is the
                // index: id 111 less 109 gives variant 2, the C button.
                if (key >= (EDIT_KEY_GADGET | 100) && key <= (EDIT_KEY_GADGET | 103)) {
                    side = side_of[key - (EDIT_KEY_GADGET | 100)];
                } else if (key >= (EDIT_KEY_GADGET | 109) && key <= (EDIT_KEY_GADGET | 112)) {
                    variant = key - (EDIT_KEY_GADGET | 109);
                } else {
                    // Covers passes without a key as well; returning here avoids a needless
                    // relighting and redraw.
                    return DIALOG_GOES_ON;
                }
                break;
            }
            light();
            redraw = true;
            return DIALOG_GOES_ON;
        },
        &edit);
    // The gadgets are locals, so they leave the list before they go out of scope.
    Unlink_Gadgets({&edit, &variants[0], &variants[1], &variants[2], &variants[3], &sides[0], &sides[1], &sides[2],
                    &sides[3], &east, &west, &ok, &cancel});
    // Folds cancel and a vanished window into one answer, leaving number untouched.
    if (result != 0) return -1;
    // The file name holds two digits.
    number = std::clamp(std::atoi(text), 0, 99);
    return 0;
}

namespace {

// The split name of the current scenario file.
struct NameParts {
    int Number = 1;
    int Side = 0;
    int Direction = 0;
    int Variant = 0;
};

// An empty file name keeps the defaults, number 1 and the rest 0. The clamps keep whatever the
// parser found within what the picker and the name can hold.
NameParts Current_Name_Parts()
{
    NameParts parts;
    const char* name = CurrentScenario.ScenarioFileName;
    if (name[0] != '\0') Parse_Scenario_Name(name, parts.Number, parts.Side, parts.Direction, parts.Variant);
    // The multiplayer letter.
    if (std::strlen(name) > 2 && (name[2] == 'M' || name[2] == 'm')) parts.Side = SIDE_MULTIPLAYER;
    parts.Number = std::clamp(parts.Number, 0, 99);
    parts.Variant = std::clamp(parts.Variant, 0, 3);
    return parts;
}

// The player's house of a side; the player gets its human flag.
void Make_Player(HousesType house)
{
    // Without such a house PlayerPtr stays as it was. The former player's flags are not cleared
    // here; Store_Scenario does that itself before calling.
    HouseClass* player = HouseClass::Find_By_Type(house);
    if (player == nullptr) return;
    PlayerPtr = player;
    player->IsHuman = 1;
    player->IsPlayerControl = 1;
}

// Overwrites the name in CurrentScenario, so a caller that still needs the old one must copy it
// first.
void Name_From(const NameParts& parts)
{
    Make_Scenario_Name(parts.Number, parts.Side == SIDE_MULTIPLAYER ? 5 : parts.Side, parts.Direction, parts.Variant);
}

}  // namespace

// Answers -1 if the picker is cancelled, with the current map untouched; past that point the old
// scenario is gone and the answer is 0.
int MapEditorClass::Start_New_Scenario()
{
    NameParts parts = Current_Name_Parts();
    if (PlayerPtr != nullptr) {
        const int player = PlayerPtr->Class->ID;
        // The suggested side follows the current player: houses 0 and 1 keep their number, any
        // other house gives 2.
        parts.Side = player == 0 || player == 1 ? player : 2;
    }
    if (Scenario_Pick_Dialog("New Scenario", parts.Number, parts.Side, parts.Direction, parts.Variant) != 0) return -1;

    // Raised after the one early return and lowered at the end, so the count stays balanced.
    ++ScenarioInitDepth;
    Drop_Pending();
    Clear_Scenario();
    Name_From(parts);
    // There is no source file yet, so the first save falls back on the scenario's own name.
    Remember_File("");
    // Make_Player finds its house through Find_By_Type, so missing houses are created before a
    // side is chosen.
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        if (HouseClass::Find_By_Type(house) == nullptr) new HouseClass(house);
    }
    PlayerPtr = nullptr;
    switch (parts.Side) {
    case 0:
        Make_Player(HOUSE_SPAIN);
        BasePlan.House = HOUSE_USSR;
        PlacementHouse = HOUSE_GOOD;
        break;
    case 1:
        Make_Player(HOUSE_GREECE);
        BasePlan.House = HOUSE_USSR;
        PlacementHouse = HOUSE_GOOD;
        break;
    case 2:
        Make_Player(HOUSE_USSR);
        BasePlan.House = HOUSE_SPAIN;
        PlacementHouse = HOUSE_GOOD;
        break;
    case SIDE_MULTIPLAYER:
        Make_Player(HOUSE_MULTI1);
        PlacementHouse = HOUSE_MULTI1;
        break;
    default: break;
    }
    Finish_Scenario_Setup();
    // Comes before the centre is worked out, which needs the final playfield. The answer is not
    // looked at: the scenario goes on being set up either way.
    Map_Size_Dialog(-1, -1, 30, 30);
    // A 30 by 30 playfield at column 10, row 20 has its centre at column 25, row 35.
    const CELL centre = CELL((PlayfieldY + PlayfieldHeight / 2) * MAP_CELL_W + PlayfieldX + PlayfieldWidth / 2);
    CurrentScenario.Waypoints[WAYPOINT_HOME] = centre;
    CurrentScenario.Waypoints[WAYPOINT_REINF] = centre;
    (*this)[centre].HasWaypoint = 1;
    Mark_Cell_For_Redraw(centre);
    // Puts the view's corner up and to the left of the centre. With 128 cells to a row, 0x40A is 8
    // rows and 10 columns, so column 25, row 35 becomes column 15, row 27. A centre too near the
    // top would go negative and is held at cell 0.
    const CELL corner = CELL(std::max(centre - 0x40A, 0));
    // A cell is 256 leptons wide, hence the shift by 8: column 15 starts at lepton 3840.
    Set_Tactical_Position(XY_Coord(uint16_t((corner % MAP_CELL_W) << 8), uint16_t((corner / MAP_CELL_W) << 8)));
    --ScenarioInitDepth;
    Refresh(true);
    return 0;
}

// Answers -1 while the old map still stands and 0 once it has been replaced or cleared.
int MapEditorClass::Open_Scenario()
{
    NameParts parts = Current_Name_Parts();
    if (Scenario_Pick_Dialog("Load Scenario", parts.Number, parts.Side, parts.Direction, parts.Variant) != 0) return -1;
    // Kept because Name_From overwrites the name, which must come back if the check fails.
    const std::string previous = CurrentScenario.ScenarioFileName;
    Name_From(parts);
    const std::string name = CurrentScenario.ScenarioFileName;

    // The file is checked before the map goes: one that cannot be read
    // leaves the editor on the map it had.
    std::string error;
    if (!Check_Scenario_INI(name.c_str(), error)) {
        CurrentScenario.Set_Scenario_Name(previous.c_str());
        char message[200];
        std::snprintf(message, sizeof message, "Unable to read scenario!\r%s", error.c_str());
        Editor_Tell(message);
        Refresh(true);
        return -1;
    }
    // A multiplayer map gets a player list of one, built from the session's own name, house and
    // colour, in place before the scenario is read.
    if (parts.Side == SIDE_MULTIPLAYER) {
        Session.Players.Free();
        auto* node = new NetNode();
        std::snprintf(node->Name, sizeof node->Name, "%s", Session.Handle);
        node->Side = Session.PlayerHouse;
        node->Color = Session.Color;
        Session.Players.Add(node);
        Session.NumPlayers = 1;
        PlacementHouse = HOUSE_MULTI1;
    } else {
        PlacementHouse = HOUSE_GOOD;
    }
    Drop_Pending();
    Clear_Scenario();
    if (!Read_Scenario_INI(name.c_str())) {
        Editor_Tell("Unable to read scenario!");
        Refresh(true);
        // The old map has already been cleared, so there is nothing to go back to and the answer
        // is not -1.
        return 0;
    }
    // Remembered once the read has succeeded, so that a later save under another name draws on
    // this file.
    Remember_File(name.c_str());
    Finish_Scenario_Setup();
    GamePalette.Set_Gradually(15, Background_Service);
    Refresh(true);
    return 0;
}

// Leaves IsDirty alone: callers clear it when the answer is 0.
int MapEditorClass::Store_Scenario()
{
    NameParts parts = Current_Name_Parts();
    if (Scenario_Pick_Dialog("Save Scenario", parts.Number, parts.Side, parts.Direction, parts.Variant) != 0) return -1;
    // Taken as a copy before Name_From changes the name, because the write below needs the old
    // file as its source.
    const std::string previous = LastFile[0] != '\0' ? LastFile : CurrentScenario.ScenarioFileName;
    Name_From(parts);
    if (parts.Side >= 0 && parts.Side <= 2) {
        // Takes the flags from the former player first; otherwise two houses would be saved as the
        // human's. A multiplayer name leaves the player as it is.
        if (PlayerPtr != nullptr && PlayerPtr->Class->ID != parts.Side) {
            PlayerPtr->IsHuman = 0;
            PlayerPtr->IsPlayerControl = 0;
        }
        Make_Player(HousesType(parts.Side));
        PlacementHouse = HOUSE_GOOD;
    }
    const char* name = CurrentScenario.ScenarioFileName;
    if (!Write_Scenario_INI(name, previous.c_str())) {
        Editor_Tell("Unable to save the scenario.");
        Refresh(true);
        return -1;
    }
    Remember_File(name);
    return 0;
}
