/*
 * Lays a text out as separately placed pieces and scrolls them over a cycle of pictures, text and
 * pictures sharing one palette. Show_Credits owns the run: it reads the text, marks which palette
 * entries may fade, loads the pictures and then makes one pass per step. In a pass
 * Credits_Picture_Step works on the backdrop, the hidden view or the palette, the lines are erased
 * by copying the backdrop back, moved and drawn again, and the hidden view is copied out. The step
 * function reaches the pictures through Run, so it does nothing outside a run.
 */
#include "ui/credits.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/pcx.h"
#include "library/timer.h"
#include "model/qvfile.h"
#include "platform/timer.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

std::vector<std::unique_ptr<CreditLine>> CreditLines;

namespace {

constexpr int PICTURE_COUNT = 9;
constexpr const char* PICTURE_FILES[PICTURE_COUNT] = {"credit1.pcx", "credit2.pcx", "credit3.pcx",
                                                      "credit6.pcx", "credit7.pcx", "credit8.pcx",
                                                      "credit9.pcx", "credit4.pcx", "credit5.pcx"};
constexpr int CREDITS_SCHEME = 3;
constexpr int START_SCHEME = 6;
constexpr int THEME_SCORE = 20;
constexpr int FADE_OUT_TICKS = 120;
constexpr uint16_t ESCAPE_EVENT = 4123;
constexpr int STEPS_PER_PICTURE = 400;
constexpr int ROW_HEIGHT = 16;
constexpr int BAND = 16;
constexpr TextPrintStyle PIECE_LEFT = TextPrintStyle(0x4026);
constexpr TextPrintStyle PIECE_CENTRED = TextPrintStyle(0x4126);
constexpr TextPrintStyle PIECE_RIGHT = TextPrintStyle(0x4226);
constexpr TextPrintStyle FONT_PICK = TextPrintStyle(0x4116);

struct CreditsRun {
    std::unique_ptr<PixelBufferClass> Pictures[PICTURE_COUNT];
    PaletteClass Palettes[PICTURE_COUNT];
    std::unique_ptr<PixelBufferClass> Backdrop;
};

// The palette a fade-in heads for. Step 9 replaces only its fading entries with those of the
// current picture, so the entries of the text keep their colours through the run.
PaletteClass CreditTargetPalette;
// Nonzero marks an entry that fades with the pictures; zero marks one the text is drawn in, which
// must hold its colour while the picture is black.
uint8_t CreditFadeMask[256];
// Points at a local of Show_Credits, which must clear it before that local goes away.
CreditsRun* Run = nullptr;

void Copy_Rows(ViewPortClass& from, ViewPortClass& to, int top, int rows)
{
    int width = std::min(from.Get_Width(), to.Get_Width());
    // A view shorter than top + rows gets what it has: with 350 rows, the band from 300 copies 50,
    // and a band that starts at or below the end copies nothing.
    rows = std::min(rows, std::min(from.Get_Height(), to.Get_Height()) - top);
    if (rows <= 0) return;
    Blit_View_To_View(from, to, 0, top, 0, top, width, rows, false);
}

bool Ticks_Run() { return TheSystemTimer != nullptr && TheSystemTimer->Is_Running(); }

// Waits until the step's place in the schedule, counted from the start, or
// until a key event waits.
void Wait_For_Step(uint32_t start, int steps)
{
    // Step 100 is due 300 ticks after the start however long the earlier steps took, so a late
    // step is made up for by shorter waits. The unsigned difference stays right when the tick
    // count wraps, and without a running timer there is no wait at all.
    while (Ticks_Run() && SystemTickSource::Now() - start < uint32_t(steps * CREDIT_STEP_TICKS) &&
           Peek_Key_Event() == 0) {
        platform::Sleep_Milliseconds(1);
    }
}

}  // namespace

CreditLine::CreditLine(int x, int y, const char* text, TextPrintStyle style)
    : Text(text != nullptr ? text : ""), X(x), Y(y), Style(style)
{
}

bool CreditLine::Scroll(int pixels)
{
    Y -= pixels;
    return Y < -20;
}

void CreditLine::Draw() const
{
    if (DrawPage == nullptr || Y <= -16 || Y >= DrawPage->Get_Height()) return;
    Print_Text_Style(Text.c_str(), X, Y, GadgetScheme, 0, Style);
}

// Has to run before Scroll, since the area follows from the Y at which the line was last drawn.
// The width is measured in the font in force, so a change of font between Draw and Erase would
// restore a strip of the wrong width.
void CreditLine::Erase(ViewPortClass& backdrop) const
{
    if (DrawPage == nullptr) return;
    int width = Font_Text_Width(Text.c_str());
    int x0 = X;
    if ((Style & STYLE_RIGHT) != 0) x0 = X - width;
    else if ((Style & STYLE_CENTER) != 0) x0 = X - width / 2;
    x0 -= 1;
    // Clipped to both views: a line half above the top is erased in part.
    int left = std::max(0, x0);
    int top = std::max(0, Y);
    // One spare pixel on either side: a centred text 100 wide at X 320 covers 270 to 369, and 269
    // to 370 is restored.
    int right = std::min({x0 + width + 2, backdrop.Get_Width(), DrawPage->Get_Width()});
    // Fifteen rows, one less than ROW_HEIGHT, so the row of text below is not touched.
    int bottom = std::min({Y + 15, backdrop.Get_Height(), DrawPage->Get_Height()});
    if (right <= left || bottom <= top) return;
    Blit_View_To_View(backdrop, *DrawPage, left, top, left, top, right - left, bottom - top, false);
}

std::vector<std::unique_ptr<CreditLine>> Lay_Out_Credits(const char* text, size_t length, int width, int height)
{
    std::vector<std::unique_ptr<CreditLine>> lines;
    int row = 0;
    int column = 0;
    size_t at = 0;
    auto layout = [&](char byte, int col) {
        switch (byte) {
        case '\r':
            ++row;
            column = 0;
            break;
        case '\t':
            // On to the next multiple of 8, at least one column further: from 3 to 8, from 8 to
            // 16.
            column = (col / 8 + 1) * 8;
            break;
        default:
            // A line feed or a blank: one column.
            column = col + 1;
            break;
        }
    };
    while (at < length) {
        char byte = text[at];
        if (byte == '\r' || byte == '\n' || byte == ' ' || byte == '\t') {
            // Between pieces a line feed takes no column, so a return followed by a line feed
            // leaves the next row starting at column 0.
            if (byte == '\n') {
                ++at;
                continue;
            }
            layout(byte, column);
            ++at;
            continue;
        }
        // A piece: up to a carriage return, line feed or tab, or a blank
        // after a blank.
        size_t begin = at;
        int start = column;
        // Single blanks stay inside a piece: "a b  c" gives the pieces "a b" and "c".
        while (at < length) {
            char c = text[at];
            if (c == '\r' || c == '\n' || c == '\t') break;
            if (c == ' ' && at > begin && text[at - 1] == ' ') break;
            ++at;
        }
        // A text that ends in a return and a line feed still shows its last piece, because one
        // byte follows the return that ended it.
        if (at >= length || at + 1 >= length) {
            // Running to the end, or ended by the text's last byte: not shown.
            break;
        }
        size_t end = at;
        bool blank_before = end > begin && text[end - 1] == ' ';
        if (blank_before) --end;
        std::string piece(text + begin, end - begin);
        int e = start + int(piece.size());
        TextPrintStyle style;
        int x;
        // Column 40 is the middle. At a width of 640, a piece starting at column 45 begins at x
        // 360, one ending at column 14 has its right edge at x 112, and one from 30 to 50 crosses
        // the middle and is centred on 320.
        if (start >= 40) {
            x = width * start / 80;
            style = PIECE_LEFT;
        } else if (e > 40) {
            x = width / 2;
            style = PIECE_CENTRED;
        } else {
            x = width * e / 80;
            style = PIECE_RIGHT;
        }
        // With a height of 400 row 0 starts at 402 and row 3 at 450, so the lines come in from
        // below in the order of the text.
        lines.push_back(std::make_unique<CreditLine>(x, height + 2 + ROW_HEIGHT * row, piece.c_str(), style));
        // The ending byte as layout, read twice after a blank.
        layout(text[at], start + int(at - begin));
        if (blank_before) layout(text[at], column);
        ++at;
    }
    return lines;
}

void Credits_Picture_Step(int picture, int step)
{
    if (Run == nullptr || picture < 0 || picture >= PICTURE_COUNT) return;
    PixelBufferClass* source = Run->Pictures[picture].get();
    PixelBufferClass* backdrop = Run->Backdrop.get();
    // The new picture goes to the backdrop and then to the hidden view in bands of 100 rows, which
    // spreads the copying over eight steps. The fading entries are black during these steps, so
    // the change of picture in them does not show.
    if (step >= 1 && step <= 4) {
        if (source != nullptr && backdrop != nullptr) Copy_Rows(*source, *backdrop, 100 * (step - 1), 100);
    } else if (step >= 5 && step <= 8) {
        if (backdrop != nullptr) Copy_Rows(*backdrop, HiddenView, 100 * (step - 5), 100);
    } else if (step == 9) {
        for (int i = 0; i < 256; ++i) {
            if (CreditFadeMask[i] != 0) CreditTargetPalette[i] = Run->Palettes[picture][i];
        }
    } else if (step >= 11 && step <= 59) {
        // The unfaded palette is put back after each step, so that every step fades from the same
        // start instead of from the last result. The amount runs from 36 at step 11 to 255 from
        // step 48 on; step 59 keeps the result, which the fade-out later starts from.
        PaletteClass kept = InterfacePalette;
        Fade_Masked_Toward(InterfacePalette, std::min(6 * step - 30, 255), CreditTargetPalette, CreditFadeMask);
        Set_Palette(InterfacePalette);
        if (step != 59) InterfacePalette = kept;
    } else if (step >= 351 && step <= 399) {
        if (step == 399) {
            for (int i = 0; i < 256; ++i) {
                if (CreditFadeMask[i] != 0) InterfacePalette[i] = RGBClass{};
            }
            Set_Palette(InterfacePalette);
        } else {
            PaletteClass kept = InterfacePalette;
            // From 5 at step 351 to 240 at step 398, again always from the full colours; step 399
            // then sets the entries to black for good.
            Fade_Masked_To_Black(InterfacePalette, std::min(5 * (step - 350), 255), CreditFadeMask);
            Set_Palette(InterfacePalette);
            InterfacePalette = kept;
        }
    }
}

void Show_Credits()
{
    std::vector<char> text;
    {
        QVFileClass file("credits.txt");
        if (!file.Exists() || !file.Open(READ)) return;
        int32_t size = file.Size();
        if (size < 0) size = 0;
        text.assign(size_t(size) + 1, '\0');
        int32_t got = size > 0 ? file.Read(text.data(), size) : 0;
        file.Close();
        // A short read keeps only the bytes that arrived, and a failed one leaves an empty text.
        // The closing zero is not counted in the length given to the layout.
        text.resize(size_t(std::max(0, got)) + 1);
        text.back() = '\0';
    }
    CreditsRun run;
    Run = &run;
    GadgetScheme = &ColorSchemes[CREDITS_SCHEME];
    Print_Text_Number(0, 0, 0, GadgetScheme, 0, FONT_PICK);
    const int width = VisibleView.Get_Width();
    const int height = VisibleView.Get_Height();
    CreditLines = Lay_Out_Credits(text.data(), text.size() - 1, width, height);

    // Only the colours the credits' text is not drawn in fade.
    std::memset(CreditFadeMask, 1, sizeof CreditFadeMask);
    const ColorScheme& scheme = ColorSchemes[CREDITS_SCHEME];
    CreditFadeMask[scheme.BrightColor] = 0;
    CreditFadeMask[scheme.TextColor] = 0;
    for (int i = 10; i < 16; ++i) CreditFadeMask[scheme.FontColors[i]] = 0;
    for (uint8_t colour : {scheme.ShadowColor, scheme.FillColor, scheme.CornerColor, scheme.HighlightColor,
                           scheme.FrameColor, scheme.BrightTextColor, scheme.ExtraBrightColor, scheme.ExtraFrameColor}) {
        CreditFadeMask[colour] = 0;
    }

    ThemePlayer.Stop();
    BlackPalette.Set_Gradually(FADE_OUT_TICKS, Background_Service);
    Load_Title_Screen(true);
    CreditTargetPalette = InterfacePalette;
    // The fading entries start at black and the held ones keep the colours InterfacePalette has at
    // this point, so the first fade-in rises from black while the text is already in its own
    // colours.
    for (int i = 0; i < 256; ++i) {
        if (CreditFadeMask[i] != 0) CreditTargetPalette[i] = RGBClass{};
    }
    InterfacePalette = CreditTargetPalette;
    Set_Palette(InterfacePalette);
    Clear_View_Locked(VisibleView, 0);
    for (int i = 0; i < PICTURE_COUNT; ++i) {
        run.Pictures[i] = std::make_unique<PixelBufferClass>(width, height, 0u);
        Load_PCX_Into_View(PICTURE_FILES[i], *run.Pictures[i], run.Palettes[i].Data());
    }
    run.Backdrop = std::make_unique<PixelBufferClass>(width, height, 0u);
    Blit_View_To_View(VisibleView, *run.Backdrop, 0, 0, 0, 0, width, height, false);

    // A key left over from before would otherwise cut the first wait short or end the screen.
    Flush_Key_Events();
    Set_Draw_Page(&HiddenView);
    ThemePlayer.Queue_Theme(THEME_SCORE);
    // Taken after the loading, whose time would otherwise count as steps to be caught up.
    const uint32_t start = SystemTickSource::Now();
    Hide_Mouse_Cursor();
    int step = 0;
    int picture = 0;
    int steps = 0;
    while (!CreditLines.empty()) {
        ++step;
        ++steps;
        // Step 0 does no picture work; the new picture's copying begins with the next pass. The
        // last picture has no successor, so its step runs on past 400 and the picture stays black
        // until the text has passed.
        if (step > STEPS_PER_PICTURE && picture < PICTURE_COUNT - 1) {
            step = 0;
            ++picture;
        }
        Credits_Picture_Step(picture, step);
        for (size_t i = CreditLines.size(); i-- > 0;) {
            CreditLines[i]->Erase(*run.Backdrop);
            if (CreditLines[i]->Scroll(1)) {
                CreditLines.erase(CreditLines.begin() + std::ptrdiff_t(i));
                // The lines not yet visited wait a step. They come earlier in the text and so
                // stand no lower than the removed one did, 20 pixels above the top, where the
                // delay cannot be seen.
                break;
            }
        }
        // Drawn only after all the erasing, so that no line's erasing cuts into one already drawn
        // in this pass.
        for (size_t i = CreditLines.size(); i-- > 0;) CreditLines[i]->Draw();
        ThemePlayer.Service();
        Wait_For_Step(start, steps);
        // The top and bottom bands of 16 rows are left out and stay as cleared, so the text
        // appears and vanishes at their edges.
        Blit_View_To_View(HiddenView, VisibleView, 0, BAND, 0, BAND, width, height - 2 * BAND, false);
        if (Peek_Key_Event() != 0) {
            // Other keys are taken as well, since a waiting event would end every later wait at
            // once.
            uint16_t key = Wait_Key_Event_Lower();
            if (key == ESCAPE_EVENT) break;
        }
    }

    // The current picture fades out; a fade-in under way finishes first.
    while (step <= STEPS_PER_PICTURE) {
        // Leaving at step 200 jumps to 351 and fades out from there; leaving at step 30 first runs
        // the fade-in up to step 61. If the last picture is already past step 400, nothing is left
        // to do.
        if (step > 60 && step < 350) step = 350;
        ++step;
        ++steps;
        Credits_Picture_Step(picture, step);
        ThemePlayer.Service();
        Wait_For_Step(start, steps);
    }

    Clear_View_Locked(VisibleView, 0);
    Show_Mouse_Cursor();
    GadgetScheme = &ColorSchemes[START_SCHEME];
    ThemePlayer.Queue_Theme(-1);
    ThemePlayer.Stop();
    CreditLines.clear();
    Run = nullptr;
}
