/*
 * Runs two modal dialogs over the game, each as a loop that does a frame of upkeep or play,
 * repaints what is flagged, then reads one input from its gadget list. Game_Controls_Dialog holds
 * its slider values back until an action, then queues a speed event, stores the options and may
 * open a sub-dialog. Visual_Controls_Dialog hands each change to PlayerOptions as it happens. In
 * both, the OK button heads the list that input and drawing start from, and the gadgets are
 * locals, so the list lasts as long as the call.
 */
#include "ui/gamectrl.h"

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/startup.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"
#include "ui/options.h"
#include "ui/slider.h"
#include "ui/soundctrl.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW;

constexpr int TXT_OK = 23;
constexpr int TXT_GAME_CONTROLS = 41;
constexpr int TXT_SOUND_CONTROLS = 42;
constexpr int TXT_VISUAL_CONTROLS = 44;
constexpr int TXT_BRIGHTNESS = 51;
constexpr int TXT_TINT = 54;
constexpr int TXT_CONTRAST = 55;
constexpr int TXT_GAME_SPEED = 56;
constexpr int TXT_SCROLL_RATE = 57;
constexpr int TXT_COLOR = 58;
constexpr int TXT_DONE = 145;
constexpr int TXT_RESET = 158;
constexpr int TXT_FASTER = 172;
constexpr int TXT_SLOWER = 173;
constexpr int TXT_NO_SOUND = 340;

// Game controls.
constexpr int GAME_WIDTH = 464;
constexpr int GAME_HEIGHT = 282;
// These stay consecutive and in the order of the items array: a slider's selection is its ID less
// SPEED_ID, and Return adds SPEED_ID back. SCROLL_ID, 101, gives selection 1.
constexpr int SPEED_ID = 100;
constexpr int SCROLL_ID = 101;
constexpr int VISUAL_ID = 102;
constexpr int SOUND_ID = 103;
constexpr int GAME_OK_ID = 104;
constexpr int GAME_ITEMS = 5;
// The sliders' seven positions: the right end (6) is the fastest, 0.
constexpr int FASTEST_POSITION = 6;

// Visual controls.
constexpr int VISUAL_X = 104;
constexpr int VISUAL_Y = 78;
constexpr int VISUAL_WIDTH = 432;
constexpr int VISUAL_HEIGHT = 244;
constexpr int PICTURE_SLIDERS = 4;
constexpr int RESET_ID = 5;
constexpr int VISUAL_OK_ID = 6;
// Selections 0 to 3 are the sliders, so each item is its control ID less one: RESET_ID 5 is item
// 4.
constexpr int RESET_ITEM = 4;
constexpr int OK_ITEM = 5;

// Runs the frame of the pass: upkeep in single player, a whole game frame
// otherwise; false when that frame ended the game.
bool Run_Pass(bool single)
{
    if (single) {
        Background_Service();
        return true;
    }
    return !Main_Loop();
}

// Reads the flag and clears it, so one restore causes one repaint. A sub-dialog shares the flag
// and may use it up, so the caller repaints on its own account when the sub-dialog returns.
bool Surfaces_Restored()
{
    if (TheSurfaceList.SurfacesRestored == 0) return false;
    TheSurfaceList.SurfacesRestored = 0;
    return true;
}

}  // namespace

void Add_Slider_Tail(SliderClass& slider, GadgetClass& list)
{
    slider.Add_Tail(list);
    GadgetClass* last = &slider;
    for (ShapeButtonClass* button : {slider.MinusButton, slider.PlusButton}) {
        if (button == nullptr) continue;
        // Each button hangs on the part before it, giving slider, minus, plus; the slider must be
        // in the list first.
        button->Add(*last);
        last = button;
    }
}

void Game_Controls_Dialog()
{
    const bool single = Session.Type == GAME_NORMAL;
    const int x = (VisibleView.Get_Width() - GAME_WIDTH) / 2;
    const int y = (VisibleView.Get_Height() - GAME_HEIGHT) / 2;
    Set_Draw_Page(&VisibleView);

    SliderClass speed(SPEED_ID, x + 34, y + 73, 396, 12);
    SliderClass scroll(SCROLL_ID, x + 34, y + 131, 396, 12);
    for (SliderClass* slider : {&speed, &scroll}) {
        // A maximum of 7 with a thumb of one leaves positions 0 to 6.
        slider->Set_Maximum(FASTEST_POSITION + 1);
        slider->Set_Thumb_Size(1);
    }
    // The scale is turned round, as a lower setting is faster: GameSpeed 2 stands at position 4,
    // and 6 - 4 gives 2 again on reading.
    speed.Set_Value(FASTEST_POSITION - PlayerOptions.GameSpeed);
    scroll.Set_Value(FASTEST_POSITION - PlayerOptions.ScrollRate);
    TextButtonClass visual(VISUAL_ID, TXT_VISUAL_CONTROLS, BUTTON_STYLE, x + 40, y + 176, 384, 18);
    TextButtonClass sound(SOUND_ID, TXT_SOUND_CONTROLS, BUTTON_STYLE, x + 40, y + 204, 384, 18);
    TextButtonClass ok(GAME_OK_ID, TXT_DONE, BUTTON_STYLE, 0, y + 246);
    ok.X = (VisibleView.Get_Width() - ok.Width) / 2;
    Add_Slider_Tail(speed, ok);
    Add_Slider_Tail(scroll, ok);
    visual.Add_Tail(ok);
    sound.Add_Tail(ok);
    // The sliders have no button to light up, so their entries are null and their labels turn
    // bright instead; an entry is checked before use.
    TextButtonClass* items[GAME_ITEMS] = {nullptr, nullptr, &visual, &sound, &ok};

    // What the dialog last took over, which the sliders are compared with.
    int taken_speed = PlayerOptions.GameSpeed;
    int selection = 0;
    bool running = true;
    bool full_redraw = true;
    bool labels = false;
    while (running) {
        if (!Run_Pass(single)) running = false;
        if (Surfaces_Restored()) full_redraw = true;
        if (full_redraw) {
            full_redraw = false;
            labels = true;
            Hide_Mouse_Cursor();
            Map.Mark_For_Redraw(true);
            Map.Render();
            Set_Draw_Page(&VisibleView);
            Draw_Dialog_Frame(x, y, GAME_WIDTH, GAME_HEIGHT);
            Draw_Caption(TXT_GAME_CONTROLS, x, y, GAME_WIDTH);
            Show_Mouse_Cursor();
        }
        if (labels) {
            labels = false;
            Hide_Mouse_Cursor();
            const TextPrintStyle speed_style = selection == 0 ? LABEL_STYLE | STYLE_BRIGHT_COLOR : LABEL_STYLE;
            const TextPrintStyle scroll_style = selection == 1 ? LABEL_STYLE | STYLE_BRIGHT_COLOR : LABEL_STYLE;
            Print_Text_Number(TXT_GAME_SPEED, x + 34, y + 60, GadgetScheme, 0, speed_style);
            Print_Text_Number(TXT_SLOWER, x + 34, y + 87, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_FASTER, x + 430, y + 87, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text_Number(TXT_SCROLL_RATE, x + 34, y + 118, GadgetScheme, 0, scroll_style);
            Print_Text_Number(TXT_SLOWER, x + 34, y + 145, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_FASTER, x + 430, y + 145, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            ok.Draw_All(true);
            Show_Mouse_Cursor();
        }

        int key = ok.Input();
        int action = 0;
        switch (key) {
        case CONTROL_KEY_BIT | SPEED_ID:
        case CONTROL_KEY_BIT | SCROLL_ID:
            // Using a slider moves the selection to it, so a button lit by the arrow keys has to
            // go dark first, while selection still names it.
            if (items[selection] != nullptr) items[selection]->Turn_Off();
            selection = (key & ~CONTROL_KEY_BIT) - SPEED_ID;
            labels = true;
            break;
        case CONTROL_KEY_BIT | VISUAL_ID:
        case CONTROL_KEY_BIT | SOUND_ID:
        case CONTROL_KEY_BIT | GAME_OK_ID:
            action = key & ~CONTROL_KEY_BIT;
            break;
        case KEY_LEFT:
        case KEY_RIGHT:
            // Just the slider moves here; event, options and file wait for an action, which is
            // what lets Escape drop the change.
            if (selection == 0) speed.Step(key == KEY_LEFT);
            if (selection == 1) scroll.Step(key == KEY_LEFT);
            break;
        case KEY_UP:
        case KEY_DOWN:
            if (items[selection] != nullptr) items[selection]->Turn_Off();
            // Up adds 4 rather than taking 1 away, which keeps the remainder from going negative:
            // from 0 it gives 4 % 5 = 4, from 3 it gives 7 % 5 = 2.
            selection = (selection + (key == KEY_UP ? GAME_ITEMS - 1 : 1)) % GAME_ITEMS;
            if (items[selection] != nullptr) items[selection]->Turn_On();
            labels = true;
            break;
        case KEY_RETURN:
            // On a slider this gives SPEED_ID or SCROLL_ID, which the last switch has no case for,
            // so its default closes the dialog after the values are taken over.
            action = SPEED_ID + selection;
            break;
        case KEY_ESCAPE:
            running = false;
            break;
        default:
            break;
        }
        if (action == 0) continue;

        const int new_speed = FASTEST_POSITION - speed.Get_Value();
        // Compared with taken_speed because, outside single player, PlayerOptions.GameSpeed is put
        // back to the old speed below. Going from 3 to 1, opening a sub-dialog and then pressing
        // OK queues one event, not two.
        if (new_speed != taken_speed) {
            OutList.Add(EventClass(EventClass::GAMESPEED, int32_t(new_speed)));
            taken_speed = new_speed;
        }
        const int new_scroll = FASTEST_POSITION - scroll.Get_Value();
        if (new_scroll != PlayerOptions.ScrollRate) PlayerOptions.ScrollRate = new_scroll;
        if (single) {
            PlayerOptions.GameSpeed = new_speed;
            PlayerOptions.Save_Settings();
        } else {
            // The event sets the speed for every player on its frame; the
            // file takes the new one already.
            const int32_t speed_now = PlayerOptions.GameSpeed;
            // Save_Settings is given no values, so the new speed stands in the options just for
            // that call; left there, it would change this machine's speed ahead of the event.
            PlayerOptions.GameSpeed = new_speed;
            PlayerOptions.Save_Settings();
            PlayerOptions.GameSpeed = speed_now;
        }
        switch (action) {
        case VISUAL_ID:
            Visual_Controls_Dialog();
            full_redraw = true;
            break;
        case SOUND_ID:
            if (SoundAvailable) {
                Sound_Controls_Dialog();
            } else {
                int caption = 0;
                Message_Box_Text(caption, Text_Of_Number(TXT_NO_SOUND), TXT_OK);
            }
            full_redraw = true;
            break;
        default:
            running = false;
            break;
        }
    }
}

void Visual_Controls_Dialog()
{
    const bool single = Session.Type == GAME_NORMAL;
    Set_Draw_Page(&VisibleView);

    // Ties a label to the getter and setter of one picture setting, so that loops can treat all
    // four alike. The table and the sliders array must keep the same order.
    struct Picture {
        int Label;
        FixedClass (PlayerOptionsClass::*Get)() const;
        void (PlayerOptionsClass::*Set)(FixedClass);
    };
    static constexpr Picture Pictures[PICTURE_SLIDERS] = {
        {TXT_BRIGHTNESS, &PlayerOptionsClass::Get_Brightness, &PlayerOptionsClass::Set_Brightness},
        {TXT_COLOR, &PlayerOptionsClass::Get_Color, &PlayerOptionsClass::Set_Color},
        {TXT_CONTRAST, &PlayerOptionsClass::Get_Contrast, &PlayerOptionsClass::Set_Contrast},
        {TXT_TINT, &PlayerOptionsClass::Get_Tint, &PlayerOptionsClass::Set_Tint},
    };
    SliderClass brightness(1, 314, 138, 140, 10);
    SliderClass color(2, 314, 160, 140, 10);
    SliderClass contrast(3, 314, 182, 140, 10);
    SliderClass tint(4, 314, 204, 140, 10);
    SliderClass* sliders[PICTURE_SLIDERS] = {&brightness, &color, &contrast, &tint};
    for (int i = 0; i < PICTURE_SLIDERS; ++i) {
        sliders[i]->Set_Thumb_Size(40);
        sliders[i]->Set_Value((PlayerOptions.*Pictures[i].Get)().Raw());
    }
    TextButtonClass reset(RESET_ID, TXT_RESET, BUTTON_STYLE, 138, 282);
    TextButtonClass ok(VISUAL_OK_ID, TXT_DONE, BUTTON_STYLE, 0, 282);
    ok.X = 502 - ok.Width;
    // Takes left presses on the dialog's own background. It is linked before the outside control,
    // which covers the whole screen and would otherwise take them as a wish to close.
    GadgetClass box(VISUAL_X, VISUAL_Y, VISUAL_WIDTH, VISUAL_HEIGHT, MOUSE_LEFT_PRESS);
    // Carries the OK button's ID, so a press beside the dialog closes it just as OK does. It must
    // stay last in the list, behind the gadgets it overlaps.
    ControlClass outside(VISUAL_OK_ID, 0, 0, VisibleView.Get_Width(), VisibleView.Get_Height(),
                         MOUSE_LEFT_PRESS | MOUSE_RIGHT_PRESS);
    reset.Add_Tail(ok);
    for (SliderClass* slider : sliders) Add_Slider_Tail(*slider, ok);
    box.Add_Tail(ok);
    outside.Add_Tail(ok);

    auto apply = [&](int i) {
        (PlayerOptions.*Pictures[i].Set)(FixedClass::From_Raw(uint16_t(sliders[i]->Get_Value())));
    };
    // The middle of every slider, the neutral palette.
    auto reset_all = [&] {
        for (int i = 0; i < PICTURE_SLIDERS; ++i) {
            // The slider counts in raw units and the setting in fractions: 128 of 256 is the 1/2
            // set below, so the two agree.
            sliders[i]->Set_Value(128);
            (PlayerOptions.*Pictures[i].Set)(FixedClass(1, 2));
        }
    };
    auto button_of = [&](int item) -> TextButtonClass* {
        return item == RESET_ITEM ? &reset : item == OK_ITEM ? &ok : nullptr;
    };
    int selection = 0;
    bool running = true;
    bool frame = true;
    bool labels = false;
    while (running) {
        if (!Run_Pass(single)) running = false;
        if (Surfaces_Restored()) frame = true;
        if (frame) {
            frame = false;
            labels = true;
            Hide_Mouse_Cursor();
            Set_Draw_Page(&VisibleView);
            Draw_Dialog_Frame(VISUAL_X, VISUAL_Y, VISUAL_WIDTH, VISUAL_HEIGHT);
            Draw_Caption(TXT_VISUAL_CONTROLS, VISUAL_X, VISUAL_Y, VISUAL_WIDTH);
            Show_Mouse_Cursor();
        }
        if (labels) {
            labels = false;
            Hide_Mouse_Cursor();
            for (int i = 0; i < PICTURE_SLIDERS; ++i) {
                TextPrintStyle style = LABEL_STYLE | STYLE_RIGHT;
                if (i == selection) style |= STYLE_BRIGHT_COLOR;
                // The step of 22 follows the sliders' own rows: label 2 lies at 138 + 44 = 182,
                // where the contrast slider is.
                Print_Text_Number(Pictures[i].Label, 298, 138 + 22 * i, GadgetScheme, 0, style);
            }
            ok.Draw_All(true);
            Show_Mouse_Cursor();
        }

        const int key = ok.Input();
        auto move_to = [&](int item) {
            if (TextButtonClass* old = button_of(selection)) old->Turn_Off();
            selection = item;
            if (TextButtonClass* now = button_of(selection)) now->Turn_On();
            labels = true;
        };
        switch (key) {
        case CONTROL_KEY_BIT | 1:
        case CONTROL_KEY_BIT | 2:
        case CONTROL_KEY_BIT | 3:
        case CONTROL_KEY_BIT | 4:
            apply((key & ~CONTROL_KEY_BIT) - 1);
            break;
        case CONTROL_KEY_BIT | RESET_ID:
            reset_all();
            break;
        case CONTROL_KEY_BIT | VISUAL_OK_ID:
        // Escape undoes nothing here, since each slider move has already reached PlayerOptions.
        case KEY_ESCAPE:
            running = false;
            break;
        case KEY_RETURN:
            if (selection == RESET_ITEM) {
                reset_all();
            } else if (selection == OK_ITEM) {
                running = false;
            }
            break;
        case KEY_LEFT:
        case KEY_RIGHT:
            if (selection < PICTURE_SLIDERS) {
                sliders[selection]->Step(key == KEY_LEFT);
                apply(selection);
            } else {
                move_to(selection == RESET_ITEM ? OK_ITEM : RESET_ITEM);
            }
            break;
        case KEY_UP:
            // Up and Down treat the two buttons as one row, entered at Reset: from 0 Up goes to 4,
            // and from either button it goes to slider 3. OK is reached by Left or Right.
            move_to(selection == OK_ITEM ? PICTURE_SLIDERS - 1 : selection == 0 ? RESET_ITEM : selection - 1);
            break;
        case KEY_DOWN:
            // From slider 3 this goes on to Reset, 4; from Reset or OK it wraps to slider 0.
            move_to(selection + 1 > RESET_ITEM ? 0 : selection + 1);
            break;
        default:
            break;
        }
    }
}
