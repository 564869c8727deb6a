/*
 * Message_Box counts its buttons, wraps and measures the text, sizes and centres the box from
 * that, draws it, and polls input until a button is chosen. The variants taking text numbers look
 * the texts up and end in the same function. Confirm_Dialog has a loop of its own that calls
 * Main_Loop on each pass, so the game goes on behind the question, and it has the map drawn afresh
 * at the end. Game_Boxes_Ready tests the window, page, font and colour globals these boxes draw
 * with.
 */
#include "ui/msgbox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "ui/button.h"
#include "ui/dialog.h"

namespace {

constexpr TextPrintStyle MESSAGE_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr int MESSAGE_LENGTH = 510;
// Room for the message and for breaks put inside words too wide for a line.
constexpr size_t MESSAGE_BUFFER = 1024;

bool Present(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

int First_Letter(const char* text)
{
    // The cast keeps characters above 127 from turning negative. The text must not be null, so
    // callers go by the button count first.
    return Char_To_Upper(static_cast<unsigned char>(text[0]));
}

}  // namespace

int Message_Box(int& caption, const char* message, const char* button1, const char* button2, const char* button3,
                bool preserve)
{
    int view_width = VisibleView.Get_Width();
    int view_height = VisibleView.Get_Height();
    PixelBufferClass backup(VisiblePage.Get_Width(), VisiblePage.Get_Height(), static_cast<unsigned>(0));
    int buttons = 0;
    // Counting stops at the first absent text: with texts 1 and 3 but no 2, the box has one
    // button.
    if (Present(button1)) {
        buttons = 1;
        if (Present(button2)) buttons = Present(button3) ? 3 : 2;
    }

    // Printing no text selects the font of the style; the heights and widths measured below depend
    // on it.
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, MESSAGE_STYLE);
    int letters[3] = {0, 0, 0};
    int row_height = 0;
    int button_width = 0;
    if (buttons >= 1) {
        letters[0] = First_Letter(button1);
        row_height = CurrentFontHeight + LineGap + 4;
        // The first two buttons share the width of the wider text plus 16, at least 60. The third
        // is not measured here; it is built without a width and its own Width is read later.
        button_width = std::max(Font_Text_Width(button1) + 16, 60);
    }
    if (buttons >= 2) {
        letters[1] = First_Letter(button2);
        button_width = std::max(button_width, Font_Text_Width(button2) + 16);
    }
    if (buttons == 3) letters[2] = First_Letter(button3);

    std::vector<char> text(MESSAGE_BUFFER, '\0');
    if (message != nullptr) std::strncpy(text.data(), message, MESSAGE_LENGTH);
    text[MESSAGE_LENGTH] = '\0';
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, MESSAGE_STYLE);
    int text_width = 0;
    int text_height = 0;
    // The text is wrapped in place, with '\r' between lines; the call also fills in the width and
    // height from which the box is sized.
    int lines = Format_Window_String(text.data(), MESSAGE_LENGTH, text_width, text_height, text.size());
    int margin = buttons > 0 ? 120 : 80;
    int line_height = CurrentFontHeight + LineGap;
    if (text_height + margin > view_height && line_height > 0) {
        // A box taller than the screen keeps the lines that fit.
        int keep = std::max(0, (view_height - margin) / line_height);
        char* cut = text.data();
        // Each step moves just past the next '\r'. If the text runs out of breaks first, cut
        // becomes null and nothing is cut off.
        for (int i = 0; i < keep && cut != nullptr; ++i) {
            cut = std::strchr(cut, '\r');
            if (cut != nullptr) ++cut;
        }
        if (cut != nullptr) {
            // Stepping back onto the '\r' drops the break after the last kept line. With keep at
            // 0, cut is still at the start and the text becomes empty.
            if (cut > text.data() && cut[-1] == '\r') --cut;
            *cut = '\0';
        }
        lines = keep;
        text_height = keep * line_height;
    }
    // The text gets 40 pixels on either side, and the box is never narrower than 260.
    int box_width = std::max(text_width, 180) + 80;
    int box_height = text_height + margin;
    int box_x = (view_width - box_width) / 2;
    int box_y = (view_height - box_height) / 2;
    int text_x = box_x + 40;
    TextPrintStyle text_style = MESSAGE_STYLE;
    // A single line is centred on the middle of the box; several lines start at the left margin.
    if (lines == 1) {
        text_x = box_x + box_width / 2;
        text_style = MESSAGE_STYLE | STYLE_CENTER;
    }

    Set_Draw_Page(&VisibleView);
    Blit_View_To_View(VisiblePage, backup, 0, 0, 0, 0, backup.Get_Width(), backup.Get_Height(), false);

    int button_y = box_y + box_height - (row_height + 30);
    // All three button objects are built whatever the count; only those linked to the first take
    // part in drawing and input. A lone button is centred, otherwise the first stands at the left
    // margin.
    TextButtonClass first(1, button1, BUTTON_STYLE, buttons == 1 ? box_x + (box_width - button_width) / 2 : box_x + 40,
                          button_y, button_width);
    TextButtonClass second(2, button2, BUTTON_STYLE, box_x + box_width - (button_width + 40), button_y, button_width);
    TextButtonClass third(3, button3, BUTTON_STYLE, 0, button_y);
    int third_x = box_width - third.Width;
    // Halves rounding down even when the third button is wider than the box: third_x = -3 gives
    // -((1 + 3) / 2) = -2, where plain division would give -1.
    third.X = box_x + (third_x >= 0 ? third_x / 2 : -((1 - third_x) / 2));
    // The buttons by position from left to right.
    int positions[3] = {1, 0, 0};
    if (buttons == 2) {
        positions[1] = 2;
        second.Add_Tail(first);
    } else if (buttons == 3) {
        positions[1] = 3;
        positions[2] = 2;
        second.Add_Tail(first);
        third.Add_Tail(first);
    }
    TextButtonClass* by_number[3] = {&first, &second, &third};
    // A lone button is not highlighted, yet Return still chooses it, because the highlighted
    // position starts at 0.
    if (buttons >= 2) first.Turn_On();

    Hide_Mouse_Cursor();
    std::unique_ptr<uint8_t[]> saved;
    int32_t saved_size = 0;
    if (preserve) {
        // One byte for each pixel of the box. The area is saved with the cursor hidden and before
        // the first draw, so neither gets into the copy.
        saved_size = box_width * box_height;
        saved.reset(new uint8_t[static_cast<size_t>(std::max(saved_size, 1))]);
        std::memset(saved.get(), 0, static_cast<size_t>(std::max(saved_size, 1)));
        if (VisibleView.Lock()) {
            ViewPortClass::Copy_To_Memory(VisibleView, box_x, box_y, box_width, box_height, saved.get(), saved_size);
            VisibleView.Unlock();
        }
    }
    auto draw = [&]() {
        Draw_Dialog_Frame(box_x, box_y, box_width, box_height);
        Draw_Caption(caption, box_x, box_y, box_width);
        Print_Text_Style(text.data(), text_x, box_y + 25, GadgetScheme, 0, text_style);
        if (buttons > 0) first.Draw_All(true);
    };
    draw();
    Show_Mouse_Cursor();

    int result = 0;
    if (buttons > 0) {
        int highlighted = 0;
        bool redraw = false;
        int chosen = 0;
        while (chosen == 0) {
            if (TheSurfaceList.SurfacesRestored != 0) {
                TheSurfaceList.SurfacesRestored = 0;
                // The whole page comes back first, then the box is drawn over it on this same
                // pass.
                Blit_View_To_View(backup, VisiblePage, 0, 0, 0, 0, backup.Get_Width(), backup.Get_Height(), false);
                redraw = true;
            }
            if (redraw) {
                redraw = false;
                Hide_Mouse_Cursor();
                draw();
                Show_Mouse_Cursor();
            }
            Background_Service();
            // The player takes a while to choose: the box gives the time
            // back meanwhile.
            platform::Sleep_Milliseconds(1);
            int key = first.Input();
            switch (key) {
            case CONTROL_KEY_BIT | 1:
            case CONTROL_KEY_BIT | 2:
            case CONTROL_KEY_BIT | 3:
                // The low byte is the button number: CONTROL_KEY_BIT | 2 gives 2.
                chosen = key & 0xFF;
                break;
            case KEY_RETURN:
                chosen = positions[highlighted];
                break;
            case KEY_ESCAPE:
                // The last of one or two buttons ("No", "Cancel"), the middle
                // one of three.
                chosen = buttons == 3 ? positions[1] : positions[buttons - 1];
                break;
            case KEY_LEFT:
            case KEY_RIGHT:
                if (buttons > 1) {
                    // The highlight is a position, so it goes through positions to a number and
                    // then, less one, to the button. Right from the first of three reaches
                    // position 1, number 3, by_number[2].
                    TextButtonClass* old = by_number[positions[highlighted] - 1];
                    old->Turn_Off();
                    highlighted = key == KEY_LEFT ? (highlighted + buttons - 1) % buttons : (highlighted + 1) % buttons;
                    by_number[positions[highlighted] - 1]->Turn_On();
                }
                break;
            default: {
                // Only the low byte is converted, so modifier bits do not matter. If two texts
                // begin with the same letter, the lower button number wins.
                int letter = Char_To_Upper(Key_Event_To_Char(static_cast<uint16_t>(key & 0xFF)));
                if (letter == 0) break;
                if (letter == letters[0]) {
                    chosen = 1;
                } else if (buttons >= 2 && letter == letters[1]) {
                    chosen = 2;
                } else if (buttons == 3 && letter == letters[2]) {
                    chosen = 3;
                }
                break;
            }
            }
        }
        // Numbers run from 1 inside the loop so that 0 can mean nothing chosen yet; callers count
        // from 0.
        result = chosen - 1;
    } else {
        Flush_Key_Events();
    }
    if (preserve) {
        Hide_Mouse_Cursor();
        if (VisibleView.Lock()) {
            ViewPortClass::Copy_From_Memory(box_x, box_y, box_width, box_height, saved.get(), VisibleView);
            VisibleView.Unlock();
        }
        Show_Mouse_Cursor();
    }
    return result;
}

bool Game_Boxes_Ready()
{
    if (!platform::Main_Window_Exists()) return false;
    if (VisibleView.Get_Width() < 640 || VisibleView.Get_Height() < 400) return false;
    if (GameFonts[3] == nullptr || GadgetScheme == nullptr) return false;
    bool schemes = false;
    // One font colour other than 0 is enough to count the scheme as loaded.
    for (uint8_t colour : GadgetScheme->FontColors) schemes |= colour != 0;
    if (!schemes) return false;
    // A palette whose 256 entries are all equal would show nothing, so a single entry differing
    // from the first is required.
    for (int i = 1; i < 256; ++i) {
        if (!(ActivePalette[i] == ActivePalette[0])) return true;
    }
    return false;
}

int Message_Box_Text(int& caption, const char* message, int button1, int button2, int button3, bool preserve)
{
    return Message_Box(caption, message, Text_Of_Number(button1), Text_Of_Number(button2), Text_Of_Number(button3),
                       preserve);
}

int Message_Box_Text_Number(int& caption, int message, int button1, int button2, int button3, bool preserve)
{
    return Message_Box_Text(caption, Text_Of_Number(message), button1, button2, button3, preserve);
}

bool Confirm_Dialog()
{
    TextButtonClass yes(100, 23, BUTTON_STYLE, 220, 225, 90, 18);
    TextButtonClass no(101, 19, BUTTON_STYLE, 330, 225, 90, 18);
    Set_Draw_Page(&VisibleView);
    // Links the two buttons, so that redrawing and input can both go through yes.
    no.Add(yes);
    bool redraw = true;
    bool answer = false;
    for (;;) {
        // A true result means the game has ended, which counts as a refusal. The frame runs before
        // the first draw of the dialog.
        if (Main_Loop()) {
            answer = false;
            break;
        }
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            // Everything is centred on x 320: the frame runs from 150 to 490, and the buttons
            // leave 10 pixels on either side of the middle.
            Draw_Dialog_Frame(150, 137, 340, 126);
            Draw_Caption(0, 150, 137, 340);
            Print_Text_Number(312, 320, 177, GadgetScheme, 0, BUTTON_STYLE | STYLE_USE_GRADIENT);
            yes.Mark_List_For_Redraw();
            Show_Mouse_Cursor();
        }
        int key = yes.Input();
        if (key == KEY_RETURN || key == (CONTROL_KEY_BIT | 100)) {
            answer = true;
            break;
        }
        if (key == KEY_ESCAPE || key == (CONTROL_KEY_BIT | 101)) {
            answer = false;
            break;
        }
    }
    // Both answers and the end of the game come through here: the hidden page is cleared and the
    // whole map drawn again to replace the dialog.
    Clear_View_Locked(HiddenView, 0);
    Map.Mark_For_Redraw(true);
    Map.Render();
    return answer;
}
