/*
 * Runs the in-game options menu and the special options dialog, each as its own loop over the game
 * screen until a choice closes it. In single player a loop pass calls Background_Service; in other
 * modes it calls Main_Loop, which can also end the dialog. Choices that concern the whole game
 * leave as events in OutList, while others open a further dialog or set a flag.
 * Set_Options_Menu_Layout must have filled the geometry before Options_Menu reads it. Both loops
 * finish by drawing the game screen again to remove their box.
 */
#include "ui/optmenu.h"

#include <algorithm>
#include <iterator>

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "model/version.h"
#include "net/session.h"
#include "shell/briefing.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gamectrl.h"
#include "ui/msgbox.h"
#include "ui/options.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle VERSION_STYLE = STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_RIGHT;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_USE_GRADIENT;

// The least width of the stacked buttons and the exact width of the two in the bottom row.
constexpr int BUTTON_MIN_WIDTH = 180;
// A sideways inset despite the name: it keeps the bottom row's buttons and the version text off
// the box's sides. Two buttons and two margins take 428 of the 448 pixels, which leaves a gap of
// 20.
constexpr int BOTTOM_MARGIN = 34;
// The text window the menu keeps its box in.
constexpr int MENU_TEXT_WINDOW = 5;

// Text numbers, not strings: buttons, captions and message boxes look the wording up by them.
constexpr int TXT_YES = 13;
constexpr int TXT_NO = 14;
constexpr int TXT_CANCEL = 19;
constexpr int TXT_OK = 23;
constexpr int TXT_RESUME = 43;
constexpr int TXT_MENU = 47;
constexpr int TXT_ABORT_QUESTION = 159;
constexpr int TXT_REPLAY_MOVIE = 299;
constexpr int TXT_RESIGN = 327;
constexpr int TXT_ABORT = 354;
constexpr int TXT_RESTART = 355;

// The special options dialog.
constexpr int SPECIAL_X = 84;
constexpr int SPECIAL_Y = 38;
constexpr int SPECIAL_WIDTH = 472;
constexpr int SPECIAL_HEIGHT = 324;
constexpr int SPECIAL_OK_ID = 200;
constexpr int SPECIAL_CANCEL_ID = 201;
// Box IDs are this value plus the row index, so they must stay below the OK button's 200.
constexpr int SPECIAL_FIRST_BOX_ID = 100;
constexpr int TXT_SPECIAL_OPTIONS = 1002;
constexpr int TXT_SPECIAL_ORE_REGROWS = 1008;
constexpr int TXT_SPECIAL_INSTANT_RECHARGE = 1030;

// The IDs run from 1 without gaps, and the code relies on it: the arrow keys step by one, the
// control keys are tested as a range, and a button is found at index ID - 1.
enum OptionsMenuID : int {
    OPTIONS_LOAD = 1,
    OPTIONS_SAVE = 2,
    OPTIONS_DELETE = 3,
    OPTIONS_GAME_CONTROLS = 4,
    OPTIONS_QUIT = 5,
    OPTIONS_RESUME = 6,
    OPTIONS_RESTATE = 7,
};
constexpr int OPTIONS_COUNT = 7;

struct MenuRow {
    int ID;
    int Text;
    bool Everywhere;  // also outside single player
};
// Row i must hold ID i + 1, because buttons are stored by row and looked up by ID. The first five
// rows are stacked and the last two go to the bottom row, so a new row also affects the placement
// in Options_Menu.
constexpr MenuRow MenuRows[OPTIONS_COUNT] = {
    {OPTIONS_LOAD, 35, false},         {OPTIONS_SAVE, 36, true},   {OPTIONS_DELETE, 37, true},
    {OPTIONS_GAME_CONTROLS, 41, true}, {OPTIONS_QUIT, 45, true},   {OPTIONS_RESUME, TXT_RESUME, true},
    {OPTIONS_RESTATE, 293, false},
};

// The saved-game dialog of the mode; true when it did what it was opened
// for. It is not built yet: it does nothing and reports a cancel, so a
// load never closes the menu.
bool Saved_Game_Dialog(int mode)
{
    (void)mode;
    return false;
}

// The briefing once more: its text screen, else its movie.
void Restate_Briefing()
{
    // Nonzero means the text screen was shown, which leaves only the screen to restore; zero falls
    // through to the movie.
    if (Present_Briefing(CurrentScenario.ScenarioFileName, TXT_REPLAY_MOVIE, TXT_RESUME) != 0) {
        Flash_Black();
        Map.Mark_For_Redraw(true);
        return;
    }
    MovieSkipAllowed = true;
    Play_Movie_By_Number(CurrentScenario.BriefMovie, THEME_NONE, true);
    Flash_Black();
    Map.Mark_For_Redraw(true);
    // The movie is started with THEME_NONE, so this path has to ask for music again.
    ThemePlayer.Queue_Theme(THEME_PICK);
}

// The game screen drawn afresh under whatever comes next.
void Redraw_Game_Screen()
{
    // The clear wipes what the hidden view held, so the map is marked for a full redraw before it
    // renders.
    Clear_View_Locked(HiddenView, 0);
    Map.Mark_For_Redraw(true);
    Map.Render();
}

}  // namespace

// Centres a fixed 448 by 200 box: a 640 by 400 view gives X 96 and Y 100, with the bottom row 162
// below the top. The fields belong to the options record, so Read_Record can replace them with
// another screen's values.
void Set_Options_Menu_Layout(PlayerOptionsClass& options)
{
    options.OptionWidth = 448;
    options.OptionHeight = 200;
    options.OptionX = (VisibleView.Get_Width() - options.OptionWidth) / 2;
    options.OptionY = (VisibleView.Get_Height() - options.OptionHeight) / 2;
    options.OptionLayout232 = 260;
    options.OptionButtonHeight = 18;
    options.OptionLayout240 = 10;
    options.OptionButtonTop = 42;
    options.OptionLayout248 = 144;
    options.OptionLayout252 = 32;
    options.OptionBottomRow = options.OptionHeight - 38;
}

// Builds a gadget list for the current mode, then loops: serve the game, redraw if asked, turn
// input into an action, carry it out. The arrow keys and Return work through current, and clicks
// arrive as control IDs; both end up in the same action switch.
void Options_Menu(PlayerOptionsClass& options)
{
    const bool single = Session.Type == GAME_NORMAL;
    Set_Draw_Page(&VisibleView);

    TextButtonClass* buttons[OPTIONS_COUNT] = {};
    GadgetClass* list = nullptr;
    int widest = 0;
    for (int i = 0; i < OPTIONS_COUNT; ++i) {
        const MenuRow& row = MenuRows[i];
        if (!single && !row.Everywhere) continue;
        // Outside single player the delete row becomes resign, and its case in the switch below
        // sends an event instead of opening a dialog.
        int text = !single && row.ID == OPTIONS_DELETE ? TXT_RESIGN : row.Text;
        // The row index also counts rows the mode leaves out, so their places stay empty. In a
        // 400-line view the stacked rows start at 100 + 42 = 142 and follow every 20 pixels.
        int y = i < 5 ? (VisibleView.Get_Height() - options.OptionHeight) / 2 + options.OptionButtonTop +
                            i * (options.OptionButtonHeight + 2)
                      : options.OptionY + options.OptionBottomRow;
        TextButtonClass* button = new TextButtonClass(row.ID, text, BUTTON_STYLE, 0, y);
        // The button is made without a width, so the one it has now is its own; the widest sets
        // the common width further down.
        widest = std::max(widest, int(button->Width));
        // The first button built is the head of the list. Every later gadget must be linked to it,
        // since input, drawing and the final Delete_List all go through this pointer.
        if (list == nullptr) {
            list = button;
        } else {
            button->Add_Tail(*list);
        }
        buttons[i] = button;
    }
    // Null for an ID out of range, such as action 0, and for a row the mode leaves out, so callers
    // test the result unless the row exists in every mode.
    auto button_of = [&buttons](int id) -> TextButtonClass* {
        return id >= 1 && id <= OPTIONS_COUNT ? buttons[id - 1] : nullptr;
    };

    // Resume exists in every mode, so this lookup cannot fail, and pressing Return straight away
    // just resumes.
    int current = OPTIONS_RESUME;
    button_of(current)->Turn_On();
    const int width = std::max(widest, BUTTON_MIN_WIDTH);
    for (TextButtonClass* button : buttons) {
        if (button == nullptr) continue;
        button->Width = width;
        // With the least width of 180 the buttons start (448 - 180) / 2 = 134 pixels inside the
        // box.
        button->X = (options.OptionWidth - width) / 2 + options.OptionX;
    }
    // Resume and restate share the bottom row: resume left, restate right.
    button_of(OPTIONS_RESUME)->X = options.OptionX + BOTTOM_MARGIN;
    button_of(OPTIONS_RESUME)->Width = BUTTON_MIN_WIDTH;
    if (single) {
        // Starts 448 - 214 = 234 pixels inside the box, 20 after the end of the resume button.
        button_of(OPTIONS_RESTATE)->X = options.OptionX + options.OptionWidth - (BUTTON_MIN_WIDTH + BOTTOM_MARGIN);
        button_of(OPTIONS_RESTATE)->Width = BUTTON_MIN_WIDTH;
    }
    // A click inside the box but off the buttons does nothing; one outside
    // it resumes.
    (new GadgetClass(options.OptionX, options.OptionY, options.OptionWidth, options.OptionHeight, MOUSE_LEFT_PRESS))
        ->Add_Tail(*list);
    (new ControlClass(OPTIONS_RESUME, 0, 0, VisibleView.Get_Width(), VisibleView.Get_Height(),
                      MOUSE_LEFT_PRESS | MOUSE_RIGHT_PRESS))
        ->Add_Tail(*list);

    Flush_Key_Events();
    Print_Text_Style("", 0, 0, nullptr, 0, BUTTON_STYLE);

    bool running = true;
    bool redraw = true;
    // Set while a Return press taken by this menu awaits its release.
    bool return_down = false;
    while (running) {
        if (single) {
            Background_Service();
        } else if (Main_Loop()) {
            // This does not leave the pass at once: drawing and input below still run before the
            // loop tests the flag.
            running = false;
        }
        // Restored DirectDraw surfaces have lost their contents, so everything is drawn again;
        // clearing the count keeps that to one redraw.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        if (redraw) {
            redraw = false;
            Redraw_Game_Screen();
            Set_Draw_Page(&VisibleView);
            Set_Window_Rect(MENU_TEXT_WINDOW, options.OptionX, options.OptionY, options.OptionWidth,
                            options.OptionHeight);
            // The box is drawn straight onto the visible view, so the cursor stays hidden until
            // Show_Mouse_Cursor below.
            Hide_Mouse_Cursor();
            Draw_Dialog_Frame(options.OptionX, options.OptionY, options.OptionWidth, options.OptionHeight);
            Draw_Caption(TXT_MENU, options.OptionX, options.OptionY, options.OptionWidth);
            // The scenario's name over the version.
            Print_Text("%s\rV%s", options.OptionX + options.OptionWidth - BOTTOM_MARGIN,
                       options.OptionY + options.OptionHeight - (single ? 64 : 48), GadgetScheme, 0, VERSION_STYLE,
                       static_cast<const char*>(CurrentScenario.ScenarioFileName), Version_Text());
            list->Draw_All(true);
            Map.Draw_Pressed_Tab(false);
            Show_Mouse_Cursor();
        }

        int key = list->Input();
        int action = 0;
        const int lowest = single ? OPTIONS_LOAD : OPTIONS_DELETE;
        const int highest = single ? OPTIONS_RESTATE : OPTIONS_RESUME;
        switch (key) {
        // Taken as resume, so Escape saves the settings as well.
        case KEY_ESCAPE:
            action = OPTIONS_RESUME;
            break;
        case KEY_UP:
        case KEY_DOWN: {
            // The arrow keys only move the highlight. The action stays 0, so the pass ends at the
            // null test below.
            if (TextButtonClass* old = button_of(current)) old->Turn_Off();
            current += key == KEY_UP ? -1 : 1;
            if (current < lowest) current = highest;
            if (current > highest) current = lowest;
            if (TextButtonClass* now = button_of(current)) now->Turn_On();
            break;
        }
        case KEY_RETURN:
            return_down = true;
            break;
        case KEY_RETURN | KN_RLSE_BIT:
            // Only the release of a press the menu took itself: a dialog
            // closed with Return leaves its release to the menu, which
            // would open that dialog again.
            if (!return_down) break;
            return_down = false;
            if (TextButtonClass* chosen = button_of(current)) {
                // Shows the button pressed before its action runs, as a mouse click would.
                chosen->IsPressed = true;
                chosen->Draw_Self(true);
            }
            action = current;
            Flush_Key_Events();
            break;
        default:
            // A control reports its ID with CONTROL_KEY_BIT added; removing the bit gives the
            // action. A click outside the box arrives here with the ID of resume.
            if (key >= (CONTROL_KEY_BIT | OPTIONS_LOAD) && key <= (CONTROL_KEY_BIT | OPTIONS_RESTATE)) {
                action = key & ~CONTROL_KEY_BIT;
            }
            break;
        }
        TextButtonClass* acting = button_of(action);
        if (acting == nullptr) continue;

        // The old button goes off before the new one comes on. When both are the same button, the
        // other order would leave it dark.
        if (TextButtonClass* old = button_of(current)) old->Turn_Off();
        current = action;
        acting->Turn_On();
        // Forgets a Return still held down, so its release after a dialog does not trigger the
        // button again.
        return_down = false;
        switch (action) {
        case OPTIONS_LOAD:
            if (Saved_Game_Dialog(1)) running = false;
            redraw = true;
            break;
        case OPTIONS_SAVE:
            if (single) {
                Saved_Game_Dialog(2);
                redraw = true;
            } else {
                // The save is queued as an event rather than done here, and the menu closes to let
                // the game go on.
                OutList.Add(EventClass(EventClass::SAVEGAME));
                running = false;
            }
            break;
        case OPTIONS_DELETE:
            if (single) {
                Saved_Game_Dialog(3);
                redraw = true;
            } else {
                // The menu closes whatever the answer; only a confirmed one queues the event.
                if (Confirm_Dialog()) OutList.Add(EventClass(EventClass::DESTRUCT));
                running = false;
            }
            break;
        case OPTIONS_GAME_CONTROLS:
            Game_Controls_Dialog();
            redraw = true;
            break;
        case OPTIONS_QUIT: {
            int caption = 0;
            // The answer is the button's position: in single player 0 aborts, 1 cancels and 2
            // restarts; otherwise 0 is yes and 1 is no.
            int answer = single ? Message_Box_Text_Number(caption, TXT_ABORT_QUESTION, TXT_ABORT, TXT_CANCEL, TXT_RESTART)
                                : Message_Box_Text_Number(caption, TXT_ABORT_QUESTION, TXT_YES, TXT_NO);
            if (answer == 0) {
                Queue_Exit_Event();
                running = false;
            } else if (single && answer == 2) {
                // Only sets the flag; the restart itself is left to code that runs after the menu
                // closes.
                PlayerRestarts = true;
                running = false;
            } else {
                redraw = true;
            }
            break;
        }
        case OPTIONS_RESUME:
            // Escape, the resume button and a click outside the box all arrive here, the one case
            // in this switch that writes the settings file itself.
            options.Save_Settings();
            running = false;
            break;
        case OPTIONS_RESTATE:
            Restate_Briefing();
            running = false;
            break;
        default:
            break;
        }
        // Releases the button for the next pass. The gadgets still exist even when running is
        // false, because the list is deleted after the loop.
        acting->IsPressed = false;
        acting->Turn_Off();
        acting->Mark_For_Redraw();
    }

    list->Delete_List();
    Flush_Key_Events();
    Redraw_Game_Screen();
}

// Edits a copy of the special flags. OK and Escape both send the result as an event, while cancel
// drops it; SpecialFlags itself is not written here.
void Special_Options_Dialog()
{
    const bool single = Session.Type == GAME_NORMAL;
    uint32_t flags = SpecialFlags;
    struct SpecialRow {
        int Text;
        uint32_t Bit;
    };
    // The row index ties this table to boxes and states, so a new row also needs a check box with
    // the next ID below.
    static constexpr SpecialRow Rows[] = {{TXT_SPECIAL_ORE_REGROWS, 0x20}, {TXT_SPECIAL_INSTANT_RECHARGE, 0x02}};
    constexpr int ROW_COUNT = int(std::size(Rows));

    // Heads the gadget list that cancel and the boxes join. All of them are local objects, so no
    // Delete_List call follows the loop.
    TextButtonClass ok(SPECIAL_OK_ID, TXT_OK, BUTTON_STYLE, 114, 332);
    TextButtonClass cancel(SPECIAL_CANCEL_ID, TXT_CANCEL, BUTTON_STYLE, 436, 332);
    cancel.Add_Tail(ok);
    CheckBoxClass boxes[ROW_COUNT] = {{SPECIAL_FIRST_BOX_ID, 118, 78, 7, 7}, {SPECIAL_FIRST_BOX_ID + 1, 118, 98, 7, 7}};
    bool states[ROW_COUNT] = {};
    for (int i = 0; i < ROW_COUNT; ++i) {
        boxes[i].Add_Tail(ok);
        states[i] = (flags & Rows[i].Bit) != 0;
        if (states[i]) {
            boxes[i].Turn_On();
        } else {
            boxes[i].Turn_Off();
        }
    }
    // Stays in force for the whole dialog and is undone by Revert_Mouse_Shape after the loop.
    Map.Override_Mouse_Shape(0, false);
    Set_Draw_Page(&VisibleView);

    bool running = true;
    bool drawn = false;
    while (running) {
        if (single) {
            Background_Service();
        } else if (Main_Loop()) {
            running = false;
        }
        // Drawn once: a restore of the display surfaces leaves it undrawn.
        if (!drawn) {
            drawn = true;
            Hide_Mouse_Cursor();
            Draw_Dialog_Frame(SPECIAL_X, SPECIAL_Y, SPECIAL_WIDTH, SPECIAL_HEIGHT);
            Draw_Caption(TXT_SPECIAL_OPTIONS, SPECIAL_X, SPECIAL_Y, SPECIAL_WIDTH);
            for (int i = 0; i < ROW_COUNT; ++i) {
                // The labels are not gadgets, so Draw_All would not draw them; they start 20
                // pixels right of their box, at 138.
                Print_Text_Number(Rows[i].Text, boxes[i].X + 20, boxes[i].Y, GadgetScheme, 0, LABEL_STYLE);
            }
            ok.Draw_All(true);
            Show_Mouse_Cursor();
        }
        int key = ok.Input();
        if (key >= (CONTROL_KEY_BIT | SPECIAL_FIRST_BOX_ID) && key < (CONTROL_KEY_BIT | (SPECIAL_FIRST_BOX_ID + ROW_COUNT))) {
            // ID 101 gives row 1, the instant recharge box.
            int row = (key & ~CONTROL_KEY_BIT) - SPECIAL_FIRST_BOX_ID;
            states[row] = boxes[row].IsOn;
        } else if (key == (CONTROL_KEY_BIT | SPECIAL_OK_ID) || key == KEY_ESCAPE) {
            for (int i = 0; i < ROW_COUNT; ++i) {
                // Changes just the bits listed in Rows and passes the others through: 0x22 with
                // the first box cleared becomes 0x02.
                flags = states[i] ? flags | Rows[i].Bit : flags & ~Rows[i].Bit;
            }
            // The options change for every player when the event executes.
            OutList.Add(EventClass(flags));
            running = false;
        } else if (key == (CONTROL_KEY_BIT | SPECIAL_CANCEL_ID)) {
            running = false;
        }
    }
    Map.Revert_Mouse_Shape();
    Redraw_Game_Screen();
}
