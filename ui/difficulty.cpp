/*
 * Runs a modal dialog that asks for a value by slider, and sets the low byte of an option word.
 * The dialog wraps its message once, links button and slider into one gadget list, then loops:
 * redraw if needed, run the background service, hand one input event to the list. Return or the
 * button ends the loop, and the slider's value is the result.
 */
#include "ui/difficulty.h"

#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "shell/loop.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/slider.h"

namespace {

constexpr int BOX_X = 70;
constexpr int BOX_Y = 120;
constexpr int BOX_WIDTH = 500;
constexpr int BOX_HEIGHT = 160;
constexpr int SLIDER_X = 110;
constexpr int SLIDER_Y = 222;
constexpr int SLIDER_WIDTH = 420;
constexpr int SLIDER_HEIGHT = 16;
constexpr int TXT_OK = 23;
constexpr int TXT_EASY = 469;
constexpr int TXT_HARD = 470;
constexpr int TXT_NORMAL = 471;
constexpr int TXT_SET_DIFFICULTY = 472;
constexpr TextPrintStyle MESSAGE_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = MESSAGE_STYLE | STYLE_CENTER;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_GRAD6 | STYLE_DROP_SHADOW;
constexpr int OK_ID = 1;
constexpr int SLIDER_ID = 2;

}  // namespace

int Difficulty_Dialog()
{
    char message[PRINT_BUFFER_SIZE] = {};
    if (const char* text = Text_Of_Number(TXT_SET_DIFFICULTY)) std::strncpy(message, text, sizeof message - 1);
    // The wrapping below measures in the current font, so the message's style has to be selected
    // first.
    Print_Text_Style("", 0, 0, nullptr, 0, MESSAGE_STYLE);
    int text_width = 0;
    int text_height = 0;
    Format_Window_String(message, 380, text_width, text_height, sizeof message);

    TextButtonClass ok(OK_ID, TXT_OK, BUTTON_STYLE, 470, 244, 60);
    SliderClass slider(SLIDER_ID, SLIDER_X, SLIDER_Y, SLIDER_WIDTH, SLIDER_HEIGHT);
    slider.Set_Maximum(5);
    slider.Set_Thumb_Size(1);
    slider.Set_Value(2);
    // The button heads the list; the slider's end buttons stay after it.
    ok.Add_Head(slider);
    Set_Draw_Page(&VisibleView);

    bool redraw = true;
    for (;;) {
        // A restored surface has lost its picture, so the whole dialog is drawn again; clearing
        // the mark keeps it to one redraw per restore.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            Draw_Dialog_Frame(BOX_X, BOX_Y, BOX_WIDTH, BOX_HEIGHT);
            Print_Text_Style(message, 110, 150, GadgetScheme, 0, MESSAGE_STYLE);
            int label_y = SLIDER_Y - 18;
            Print_Text_Number(TXT_EASY, SLIDER_X, label_y, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(TXT_HARD, SLIDER_X + SLIDER_WIDTH, label_y, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            // Centred on 110 + 420 / 2 = 320, which is also the middle of the box, 70 + 500 / 2.
            Print_Text_Number(TXT_NORMAL, SLIDER_X + SLIDER_WIDTH / 2, label_y, GadgetScheme, 0,
                              LABEL_STYLE | STYLE_CENTER);
            // The button is the head, so drawing from it reaches the slider as well.
            ok.Draw_All(true);
            Show_Mouse_Cursor();
        }
        Background_Service();
        int key = ok.Input();
        if (key == KEY_RETURN || key == (CONTROL_KEY_BIT | OK_ID)) break;
    }
    // The list goes with the dialog; the buttons go with the slider.
    ok.Remove();
    return slider.Get_Value();
}

void Init_Special_Options(uint32_t& flags)
{
    // For example, 0x12345678 becomes 0x123456C0.
    flags = (flags & ~uint32_t{0xFF}) | 0xC0u;
}
