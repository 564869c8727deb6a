/*
 * Types a mission's briefing onto a paper picture and waits for a button. Present_Briefing picks
 * the captions by whether a movie can be played, and falls back to a message box where the screen
 * cannot be used. Show_Briefing_Screen lays out one page, types it on the hidden and visible pages
 * alike, then runs the button loop; "MORE" makes it call itself with the rest of the text. The
 * current font and draw page are shared with the rest of the game, so both are put back after use.
 */
#include "shell/briefing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/pcx.h"
#include "library/sound.h"
#include "library/timer.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/utility.h"
#include "houses/house.h"
#include "platform/video.h"
#include "platform/window.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/options.h"
#include "ui/scheme.h"
#include "shell/soundfx.h"

namespace {

constexpr int PAGE_LENGTH = 510;
constexpr int WRAP_WIDTH = 300;
constexpr int TEXT_LEFT = 20;
constexpr int TEXT_TOP = 25;
constexpr int LINE_PAUSE_TICKS = 5;
constexpr int FADE_TICKS = 15;
constexpr int TYPING_PRIORITY = 255;
constexpr int TYPING_VOLUME = 45;
constexpr int HOUSE_USSR = 2;
constexpr TextPrintStyle BRIEFING_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
// These are return values too: Present_Briefing takes 0 as the wish for the movie and anything
// else as going on.
constexpr int CHOICE_FIRST = 1;
constexpr int CHOICE_SECOND = 0;
constexpr int CHOICE_MORE = 2;
// The ink of the typed text: the darkest grey of the palette the papers
// share with the title picture.
constexpr uint8_t INK = 16;
constexpr int TXT_BRIEFING_OK = 23;
// The third button's caption; a button showing it reads on.
const char* const MORE = "MORE";

const char* Button_Text(int number)
{
    // Number 0 stands for "no button"; the empty caption then makes the layout leave it out.
    if (number <= 0) return "";
    const char* text = Text_Of_Number(number);
    return text != nullptr ? text : "";
}

bool Present(const char* text) { return text != nullptr && text[0] != '\0'; }

// Nothing moves the system ticks without a running system timer: a pause
// then ends at once.
bool Ticks_Run() { return TheSystemTimer != nullptr && TheSystemTimer->Is_Running(); }

// The pause after a typed line, cut short by a key (which stays queued).
void Line_Pause()
{
    CountdownClass<SystemTickSource> pause(LINE_PAUSE_TICKS);
    // The key is looked at but not taken, so one press cuts short the pauses of all later lines as
    // well, until the queue is flushed after the typing.
    while (pause.Value() > 0 && Ticks_Run() && Peek_Key_Event() == 0) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
}

// The screen needs a window someone looks at and the fonts; the palette
// may well be black here (after a movie), the screen fades its own in.
bool Screen_Answerable()
{
    if (!platform::Main_Window_Exists() || std::strcmp(platform::Video_Backend_Name(), "headless") == 0) return false;
    return GameFonts[3] != nullptr && VisibleView.Get_Width() >= 640 && VisibleView.Get_Height() >= 400;
}

void Play_Typing_Sound()
{
    const void* sample = Find_Sample("BRIEFING.AUD");
    if (sample != nullptr) Play_Sample(sample, TYPING_PRIORITY, PlayerOptions.Normalize_Volume(TYPING_VOLUME), 0);
}

// The paper of the player's side, loaded with its palette into the hidden
// page and shown; false when it cannot be read (the page is then black).
void Load_Paper(PaletteClass& palette)
{
    // With no player set, the choice falls to ALIPAPER.PCX.
    const char* name = (PlayerPtr != nullptr && PlayerPtr->Type_Number() == HOUSE_USSR)
                           ? "SOVPAPER.PCX"
                           : "ALIPAPER.PCX";
    Clear_View_Locked(HiddenPage, 0);
    Load_PCX_Into_View(name, HiddenView, palette.Data());
    Copy_View(HiddenView, VisibleView);
}

}  // namespace

int Show_Briefing_Screen(const char* text, int first, int second)
{
    if (text == nullptr) text = "";
    const char* first_text = Button_Text(first);
    const char* second_text = Button_Text(second);
    const bool long_text = std::strlen(text) > size_t(PAGE_LENGTH);
    const char* more_text = long_text ? MORE : "";
    // The texts move up into the places left empty.
    if (!Present(first_text)) {
        // A button that moves up also takes over the result of its new place: a lone second
        // caption answers as the first button.
        first_text = second_text;
        second_text = "";
    }
    if (!Present(second_text)) {
        second_text = more_text;
        more_text = "";
    }

    // The page: the first 510 characters, cut at the last blank before the
    // end when the text runs on.
    std::vector<char> page(PAGE_LENGTH * 2 + 8, '\0');
    size_t cut = std::min(std::strlen(text), size_t(PAGE_LENGTH));
    // The search starts at index 510 and walks back. In a 600-character text with its last blank
    // before that at 503, the page gets 503 characters; without any blank it stays at 510 and
    // splits the word.
    if (long_text) {
        size_t blank = cut;
        while (blank > 0 && text[blank] != ' ') --blank;
        if (blank > 0) cut = blank;
    }
    // No terminator is copied; the zero-filled buffer supplies it.
    std::memcpy(page.data(), text, cut);

    // Remember the fonts and colours that the rest of the game draws with.
    const void* old_font = Set_Font(nullptr);
    // A copy, so that turning the colours to ink leaves the shared scheme as it was.
    ColorScheme ink = GadgetScheme != nullptr ? *GadgetScheme : ColorSchemes[0];
    for (int i = 1; i < 16; ++i) ink.FontColors[i] = INK;
    ink.FontColors[0] = 0;
    ink.TextColor = INK;
    Print_Text_Style(nullptr, 0, 0, &ink, 0, BRIEFING_STYLE);
    int text_width = 0;
    int text_height = 0;
    Format_Window_String(page.data(), WRAP_WIDTH, text_width, text_height, page.size());

    const int buttons = Present(first_text) ? (Present(second_text) ? (Present(more_text) ? 3 : 2) : 1) : 0;
    // The button style is set before the captions are measured, since their widths depend on its
    // font.
    Print_Text_Style(nullptr, 0, 0, GadgetScheme, 0, BUTTON_STYLE);
    int button_width = 80;
    for (const char* caption : {first_text, second_text, more_text}) {
        if (Present(caption)) button_width = std::max(button_width, Font_Text_Width(caption) + 8);
    }
    const int button_height = CurrentFontHeight + LineGap + 2;
    // The box is the text plus room for margins, and for a button row if there is one. A text 100
    // high on a 400-line view gives a box of 160 with its top at 120.
    const int box_height = text_height + (buttons > 0 ? 60 : 30);
    const int left = (VisibleView.Get_Width() - text_width) / 2;
    const int top = (VisibleView.Get_Height() - box_height) / 2;
    const int button_y = top + box_height - 5 - button_height;
    // For a text 300 wide on a 640 view, left is 170. A lone 80-wide button sits centred at 280;
    // otherwise the first stands at 180, the second at 380, and "MORE" between them at 280.
    TextButtonClass first_button(1, first_text, BUTTON_STYLE,
                                 buttons == 1 ? left + (text_width - button_width) / 2 : left + 10, button_y,
                                 button_width, button_height);
    TextButtonClass second_button(2, second_text, BUTTON_STYLE, left + text_width - 10 - button_width, button_y,
                                  button_width, button_height);
    TextButtonClass more_button(3, more_text, BUTTON_STYLE, left + (text_width - button_width) / 2, button_y,
                                button_width, button_height);
    // Left to right for the arrow keys: the first, "MORE", the second.
    std::vector<TextButtonClass*> order;
    if (buttons >= 1) order.push_back(&first_button);
    if (buttons == 3) {
        order.push_back(&more_button);
        // Linking to the first button lets its Draw_All and Input serve the whole row; buttons
        // without a caption are not linked.
        more_button.Add_Tail(first_button);
    }
    if (buttons >= 2) {
        order.push_back(&second_button);
        second_button.Add_Tail(first_button);
    }

    // The paper, faded in.
    Hide_Mouse_Cursor();
    PaletteClass paper_palette = BlackPalette;
    Load_Paper(paper_palette);
    // Holds the bare paper, taken before any letter is drawn, to repaint from if the surfaces are
    // lost during typing.
    PixelBufferClass backdrop(HiddenPage.Get_Width(), HiddenPage.Get_Height(), static_cast<unsigned>(0));
    Blit_View_To_View(HiddenPage, backdrop, 0, 0, 0, 0, backdrop.Get_Width(), backdrop.Get_Height(), false);
    paper_palette.Set_Gradually(FADE_TICKS, Background_Service);
    // Keys pressed during the fade would otherwise cut the first line's pause.
    Flush_Key_Events();

    // Typed out on both pages, a line at a time.
    auto put = [&](const char* letter, int x, int y) {
        // The hidden page ends up with the full text, which the button loop needs to restore the
        // screen.
        for (ViewPortClass* view : {&HiddenView, &VisibleView}) {
            ViewPortClass* old = Set_Draw_Page(view);
            Print_Text_Style(letter, x, y, &ink, 0, BRIEFING_STYLE);
            Set_Draw_Page(old);
        }
    };
    // The button style was the last one set, so the text style must come back before the line
    // height is taken.
    Print_Text_Style(nullptr, 0, 0, &ink, 0, BRIEFING_STYLE);
    const int line_height = CurrentFontHeight + LineGap;
    int x = left + TEXT_LEFT;
    int y = top + TEXT_TOP;
    for (const char* at = page.data(); *at != '\0'; ++at) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            // Lowered before the blits, so that a loss during them is noticed at the next letter.
            TheSurfaceList.SurfacesRestored = 0;
            Blit_View_To_View(backdrop, HiddenPage, 0, 0, 0, 0, backdrop.Get_Width(), backdrop.Get_Height(), false);
            Copy_View(HiddenView, VisibleView);
        }
        if (*at == '\r' || *at == '@') {
            x = left + TEXT_LEFT;
            y += line_height;
            Play_Typing_Sound();
            Line_Pause();
            continue;
        }
        // These take no room and cause no break, so "\r\n" moves down one line, not two.
        if (*at == 20 || *at == '\n') continue;
        char letter[2] = {*at, '\0'};
        put(letter, x, y);
        Print_Text_Style(nullptr, 0, 0, &ink, 0, BRIEFING_STYLE);
        // The cast keeps characters above 127 from becoming negative numbers.
        x += Font_Char_Width(static_cast<unsigned char>(*at));
    }
    Show_Mouse_Cursor();
    // Drops the key that may have hurried the typing; left queued, it could choose a button at
    // once.
    Flush_Key_Events();

    int choice = CHOICE_FIRST;
    if (buttons > 0) {
        size_t highlighted = 0;
        if (order.size() > 1) order[0]->Turn_On();
        auto draw = [&] {
            Hide_Mouse_Cursor();
            ViewPortClass* old = Set_Draw_Page(&VisibleView);
            first_button.Draw_All(true);
            Set_Draw_Page(old);
            Show_Mouse_Cursor();
        };
        draw();
        auto choice_of = [&](const TextButtonClass* button) {
            // Compares pointers, not letters: "MORE" may sit in the second or the third button,
            // and either way its caption is this very constant.
            if (button->Text == MORE) return CHOICE_MORE;
            return button == &first_button ? CHOICE_FIRST : CHOICE_SECOND;
        };
        bool chosen = false;
        while (!chosen) {
            if (TheSurfaceList.SurfacesRestored != 0) {
                TheSurfaceList.SurfacesRestored = 0;
                Blit_View_To_View(HiddenPage, VisiblePage, 0, 0, 0, 0, HiddenPage.Get_Width(), HiddenPage.Get_Height(),
                                  false);
                // The buttons are drawn on the visible page alone, so restoring from the hidden
                // page loses them.
                draw();
            }
            Background_Service();
            // Waiting for the player need not spin.
            platform::Sleep_Milliseconds(1);
            int key = first_button.Input();
            switch (key) {
            case CONTROL_KEY_BIT | 1:
            case CONTROL_KEY_BIT | 2:
            case CONTROL_KEY_BIT | 3: {
                // Ids count from 1 in this order, so id 3 picks index 2, the "MORE" button.
                TextButtonClass* by_id[3] = {&first_button, &second_button, &more_button};
                choice = choice_of(by_id[(key & 0xFF) - 1]);
                chosen = true;
                break;
            }
            case KEY_RETURN:
                choice = choice_of(order[highlighted]);
                chosen = true;
                break;
            case KEY_ESCAPE:
                // With "MORE" on offer Escape reads on; otherwise it leaves
                // with the first button, the one that starts the mission.
                choice = buttons == 3 ? CHOICE_MORE : CHOICE_FIRST;
                chosen = true;
                break;
            case KEY_LEFT:
            case KEY_RIGHT:
                if (order.size() > 1) {
                    order[highlighted]->Turn_Off();
                    // Adding the size first keeps the unsigned index from going below zero: left
                    // from 0 with three buttons gives (0 + 3 - 1) % 3 = 2.
                    highlighted = key == KEY_LEFT ? (highlighted + order.size() - 1) % order.size()
                                                  : (highlighted + 1) % order.size();
                    order[highlighted]->Turn_On();
                    draw();
                }
                break;
            default: {
                int letter = Char_To_Upper(Key_Event_To_Char(static_cast<uint16_t>(key & 0xFF)));
                if (letter == 0 || (key & 0xFF) == 0) break;
                for (TextButtonClass* button : {&first_button, &second_button, &more_button}) {
                    const char* caption = button->Text;
                    // A caption's first letter is its shortcut; where two share one, the earlier
                    // in this list wins.
                    if (Present(caption) && Char_To_Upper(static_cast<unsigned char>(caption[0])) == letter) {
                        choice = choice_of(button);
                        chosen = true;
                        break;
                    }
                }
                break;
            }
            }
        }
    }
    for (TextButtonClass* button : {&first_button, &second_button, &more_button}) button->Remove();
    if (choice == CHOICE_MORE && long_text) {
        const char* rest = text + cut;
        while (*rest == ' ') ++rest;
        // The font goes back before the next page starts, because that call remembers whatever
        // font it finds. The rest points into the caller's text, which must stay alive until the
        // last page returns.
        Set_Font(old_font);
        return Show_Briefing_Screen(rest, first, second);
    }
    if (choice == CHOICE_FIRST || choice == CHOICE_SECOND) {
        // Skipped between pages; only leaving the briefing fades to black.
        BlackPalette.Set_Gradually(FADE_TICKS, Background_Service);
        Clear_View_Locked(VisiblePage, 0);
    }
    Set_Font(old_font);
    return choice;
}

int Present_Briefing(const char* scenario, int button1, int button2)
{
    if (scenario == nullptr) return 0;
    const ScenarioClass& s = CurrentScenario;
    const bool movie = s.BriefMovie != MOVIE_NONE && Movie_Available(s.BriefMovie);
    // With a movie the two numbers change places: button2 becomes the first button, which goes on,
    // and button1 the second, which returns 0 for the movie.
    int first = movie ? button2 : TXT_BRIEFING_OK;
    int second = movie ? button1 : 0;
    if (s.BriefingText[0] == '\0') return 0;
    std::vector<char> copy(s.BriefingText, s.BriefingText + sizeof s.BriefingText);
    // Ends the copy even if the text fills its whole field, at the cost of the last character.
    copy.back() = '\0';
    if (!Screen_Answerable()) {
        // Nobody can answer the screen here (the headless display, a game
        // without its fonts yet): the platform's box tells the text.
        unsigned style = movie ? platform::MB_YESNO : platform::MB_OK;
        int answer = platform::Message_Box("Kormvale", copy.data(), style);
        // Without a movie any answer goes on; with one, No returns 0 and so asks for the movie.
        return !movie || answer == platform::IDYES || answer == platform::IDOK ? 1 : 0;
    }
    BlackPalette.Set_Gradually(FADE_TICKS, Background_Service);
    int choice = Show_Briefing_Screen(copy.data(), first, second);
    if (choice != 0) return 1;
    return movie ? 0 : 1;
}
