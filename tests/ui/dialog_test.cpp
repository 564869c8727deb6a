// Printing in every style against the font printer with the colours the
// style stands for, word wrapping, tabbed columns, the box styles and their
// fill rule, the dialog frame and the caption.
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/cursor.h"
#include "library/textwin.h"
#include "platform/video.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/textstring.h"
#include "uifixture.h"

namespace {

// gtest builds a new fixture object for each test, so each one gets its own UiScreen.
// HardwareFills and EditorMode are globals outside it, and the tests that change them set them
// back themselves.
class Printing : public ::testing::Test {
protected:
    UiScreen Screen;
};

// What a print in Style must leave selected: XSpacing is compared with CharGap and YSpacing with
// LineGap.
struct StyleCase {
    TextPrintStyle Style;
    int Font;  // index into GameFonts; -1 the current one
    int XSpacing;
    int YSpacing;
};

// Font, spacing and colours selected by a print of no text.
TEST_F(Printing, ANullTextSelectsTheFontSpacingAndColoursOfTheStyle)
{
    const StyleCase cases[] = {
        {STYLE_FONT_8POINT, 5, -1, -4},
        {STYLE_FONT_6POINT | STYLE_NO_SHADOW, 2, -1, -2},
        {STYLE_FONT_3POINT | STYLE_DROP_SHADOW, 6, 2, 0},   // the 3-point font ignores this shadow
        {STYLE_FONT_3POINT | STYLE_LIGHT_SHADOW, 6, 1, 0},  // but not the light one
        {STYLE_FONT_LED | STYLE_FULL_SHADOW, 8, -4, 0},
        {STYLE_FONT_EDIT, 4, -1, 1},
        {STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_DROP_SHADOW, 3, 0, 0},  // two shadows: none
        {STYLE_FONT_TYPE, 10, 0, 0},
        {12, -1, 1, 0},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.Style);
        // Entry 0 is selected before each row so that Font -1 can be proved: style 12 must leave
        // the current font alone, which is then still entry 0.
        Set_Font(GameFonts[0]);
        Print_Text(nullptr, 0, 0, nullptr, 0, c.Style);
        EXPECT_EQ(CurrentFont, static_cast<const uint8_t*>(GameFonts[c.Font < 0 ? 0 : c.Font]));
        EXPECT_EQ(CharGap, c.XSpacing);
        EXPECT_EQ(LineGap, c.YSpacing);
    }
}

// The colour table a style stands for, written out from the rules of the
// styles for the scheme.
struct ColourCase {
    TextPrintStyle Style;
    int Background;
};

// Fills the 16 entries for Set_Font_Colors and the foreground colour for the font printer. The
// steps build on one another and later ones overwrite earlier ones: background, gradient and
// colour modes, shadow, and last the entries 0 and 1.
void Expected_Colours(const ColorScheme& s, TextPrintStyle style, int bg, uint8_t table[16], int& text)
{
    // The low four bits of a style are the font number and the next four the shadow. Only fonts 6,
    // 8, 9 and 10 look at the colour mode bits.
    int font = style & 15;
    bool gradient = font == 6 || font == 8 || font == 9 || font == 10;
    for (int i = 0; i < 16; ++i) table[i] = static_cast<uint8_t>(bg);
    text = s.TextColor;
    if (gradient) {
        if (style & STYLE_USE_GRADIENT) {
            std::memcpy(table, s.FontColors, 16);
            if (font == 10) text = s.FontColors[1];
        } else {
            // Entries 0 to 3 stay background here; the shadow and the final step below decide
            // them.
            for (int i = 4; i < 16; ++i) table[i] = s.TextColor;
        }
        if (style & STYLE_MEDIUM_COLOR) {
            for (int i = 4; i < 16; ++i) table[i] = s.TextColor;
            text = s.TextColor;
        }
        // Tested after the medium colour, so a style with both bits ends up bright, in the table
        // and in the text colour.
        if (style & STYLE_BRIGHT_COLOR) {
            for (int i = 4; i < 16; ++i) table[i] = s.BrightColor;
            text = s.BrightTextColor;
        }
    }
    // The whole nibble is compared, not single bits: two shadows together, such as 0x30, match no
    // case and leave entries 2 and 3 as the steps above set them.
    switch (style & 0xF0) {
    case 0x10: table[2] = table[3] = static_cast<uint8_t>(bg); break;
    case 0x20: table[2] = 12; table[3] = static_cast<uint8_t>(bg); break;
    case 0x40: table[2] = table[3] = 12; break;
    case 0x80: table[2] = 232; table[3] = static_cast<uint8_t>(bg); break;
    }
    // This overrides the first two entries of a copied gradient, and entry 1 is the plain text
    // colour even in bright mode. Font 10 keeps what was built above, so with a gradient its
    // entries 0 and 1 come from FontColors.
    if (font != 10) {
        table[0] = static_cast<uint8_t>(bg);
        table[1] = s.TextColor;
    }
}

TEST_F(Printing, EveryFontShadowAndColourModePrintsAsTheFontPrinterWithTheStylesColours)
{
    const TextPrintStyle styles[] = {
        STYLE_FONT_8POINT,
        STYLE_FONT_8POINT | STYLE_DROP_SHADOW,
        STYLE_FONT_6POINT | STYLE_FULL_SHADOW,
        STYLE_FONT_GRAD6 | STYLE_NO_SHADOW,
        STYLE_FONT_GRAD6 | STYLE_USE_GRADIENT | STYLE_LIGHT_SHADOW,
        STYLE_FONT_GRAD6 | STYLE_USE_GRADIENT | STYLE_MEDIUM_COLOR,
        STYLE_FONT_12MET | STYLE_USE_GRADIENT | STYLE_BRIGHT_COLOR,
        STYLE_FONT_EDIT | STYLE_BRIGHT_COLOR | STYLE_MEDIUM_COLOR,
        STYLE_FONT_TYPE | STYLE_USE_GRADIENT,
        STYLE_FONT_TYPE,
        STYLE_FONT_VCR | STYLE_BRIGHT_COLOR,  // no gradient: the mode bits do nothing
        STYLE_FONT_HELP | STYLE_FULL_SHADOW,
        STYLE_FONT_LED,
        STYLE_FONT_3POINT | STYLE_FULL_SHADOW,
    };
    // The same size as the hidden page, so that the two pixel dumps can be compared whole.
    PixelBufferClass reference(640, 400, static_cast<unsigned>(0));
    for (const ColorScheme* scheme : {&ColorSchemes[2], &ColorSchemes[6], &ColorSchemes[SCHEME_GREY]}) {
        for (TextPrintStyle style : styles) {
            for (int background : {0, 5}) {
                SCOPED_TRACE(std::to_string(style) + " on " + std::to_string(background));
                Clear_View_Locked(HiddenPage, 0);
                Clear_View_Locked(reference, 0);
                Print_Text("Ag 19%", 30, 40, scheme, background, style);
                // The reference is printed in the font and spacing that Print_Text has just left
                // selected, so this test proves the colours, while the choice of font is proved by
                // the test before. The gaps are kept here and put back below so that nothing in
                // between can change them.
                int gap = CharGap;
                int line = LineGap;
                uint8_t table[16];
                int text = 0;
                Expected_Colours(*scheme, style, background, table, text);
                Set_Font_Colors(table, 0, 15);
                CharGap = gap;
                LineGap = line;
                // The font printer is called directly, so the buffer is locked by hand around it.
                ASSERT_TRUE(reference.Lock());
                Print_Font_Text(reference, "Ag 19%", 30, 40, text, background);
                reference.Unlock();
                EXPECT_EQ(Pixels_Of(HiddenView), Pixels_Of(reference));
            }
        }
    }
}

TEST_F(Printing, AlignmentAndTextsStartingOffThePage)
{
    // Selects the font first, because Font_Text_Width measures in the current one.
    Print_Text(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    int width = Font_Text_Width("Wide text");
    ASSERT_GT(width, 20);
    // Searches column by column from the left for a pixel that is not 0 and gives -1 for a blank
    // page, so the page must have been cleared to 0 before the print.
    auto first_column = [&]() {
        std::vector<uint8_t> pixels = Pixels_Of(HiddenView);
        for (int x = 0; x < 640; ++x) {
            for (int y = 0; y < 400; ++y) {
                if (pixels[static_cast<size_t>(y) * 640 + x] != 0) return x;
            }
        }
        return -1;
    };
    // For a text 50 wide, centring at 300 starts it at 275 and right alignment at 250. Both flags
    // together cancel out, and the text starts at X as if neither were set.
    struct Case {
        TextPrintStyle Align;
        int X;
        int Expected;
    } cases[] = {
        {0, 100, 100},
        {STYLE_CENTER, 300, 300 - width / 2},
        {STYLE_RIGHT, 300, 300 - width},
        {STYLE_CENTER | STYLE_RIGHT, 300, 300},
        {STYLE_CENTER, width / 2 - 1, -1},  // would start at -1: not drawn at all
        {0, 640, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        Clear_View_Locked(HiddenPage, 0);
        Print_Text("Wide text", c.X, 10, nullptr, 0, STYLE_FONT_8POINT | c.Align);
        int found = first_column();
        // A glyph may start with an empty column.
        if (c.Expected < 0) {
            EXPECT_EQ(found, -1);
        } else {
            EXPECT_GE(found, c.Expected);
            EXPECT_LE(found, c.Expected + 2);
        }
    }
    Clear_View_Locked(HiddenPage, 0);
    // Row 400 is the first below the page and -3 lies above it; both prints must leave the page
    // blank.
    Print_Text("x", 10, 400, nullptr, 0, STYLE_FONT_8POINT);
    Print_Text("x", 10, -3, nullptr, 0, STYLE_FONT_8POINT);
    EXPECT_EQ(first_column(), -1);
}

TEST_F(Printing, DataTextsAreFormattedThroughTheCheckedFormatterAndCut)
{
    PixelBufferClass reference(640, 400, static_cast<unsigned>(0));
    // Prints the expected text on the reference with no format arguments and compares it with the
    // hidden page. The old draw page is put back before returning, or the next Print_Text would
    // land on the reference.
    auto same_as = [&](const char* printed) {
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
        ViewPortClass* old = Set_Draw_Page(&reference);
        Clear_View_Locked(reference, 0);
        Print_Text_Style(printed, 5, 5, nullptr, 0, STYLE_FONT_8POINT);
        Set_Draw_Page(old);
        return Pixels_Of(HiddenView) == Pixels_Of(reference);
    };
    Clear_View_Locked(HiddenPage, 0);
    Print_Text("%d units of %s", 5, 5, nullptr, 0, STYLE_FONT_8POINT, 12, "ore");
    EXPECT_TRUE(same_as("12 units of ore"));
    // A format that does not fit its arguments prints as it stands.
    Clear_View_Locked(HiddenPage, 0);
    // Passed on unchecked, the 3 would be taken by %s as an address, and %n would write through
    // one.
    Print_Text("%s%s%n", 5, 5, nullptr, 0, STYLE_FONT_8POINT, 3);
    EXPECT_TRUE(same_as("%s%s%n"));
    // Text number 0 only selects the style; 1000 on are the second table.
    EXPECT_EQ(Text_Of_Number(0), nullptr);
    EXPECT_EQ(std::string(Text_Of_Number(1000)), std::string(Text_String(1000)));
    EXPECT_EQ(std::string(Text_Of_Number(23)), "OK");
}

int Measure(const char* text)
{
    // The result depends on the current font, so a style has to be selected before the call.
    return Font_Text_Width(text);
}

TEST_F(Printing, WordWrapBreaksAtSpacesAtForcedBreaksAndInsideLongWords)
{
    Print_Text(nullptr, 0, 0, nullptr, 0, STYLE_FONT_GRAD6 | STYLE_NO_SHADOW);
    // Taken after the style is selected, since both globals belong to it; the expected heights
    // below are multiples of this.
    int line_height = CurrentFontHeight + LineGap;
    int word = Measure("word");
    // A break at a space or an @ replaces that character and needs no room. A break inside a word
    // inserts one, so the 12 letters of the long word grow to 14 characters, which is why that row
    // passes a Capacity.
    struct Case {
        const char* Text;
        int Width;
        size_t Capacity;
        const char* Result;
        int Lines;
    } cases[] = {
        {"one@two", 500, 0, "one\rtwo", 2},
        {"word word word", word * 2 + 5, 0, "word word\rword", 2},
        {"@@x", 500, 0, "\r\rx", 3},
        {"a\rb", 500, 0, "a\rb", 2},
        // No space to break at: broken inside the word when there is room.
        {"wordwordword", word + 2, 64, "word\rword\rword", 3},
        // Without room the word stays whole on its line.
        {"wordwordword", word + 2, 0, "wordwordword", 1},
        {"", 500, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The wrapping rewrites the text in place, so the literal is copied into a buffer that may
        // be written.
        char buffer[64] = {};
        std::strcpy(buffer, c.Text);
        // Starting at -1 shows that the height is really set, even to 0 for the empty text.
        int width = -1;
        int height = -1;
        EXPECT_EQ(Format_Window_String(buffer, c.Width, width, height, c.Capacity), c.Lines);
        EXPECT_STREQ(buffer, c.Result);
        EXPECT_EQ(height, c.Lines * line_height);
        // Only the row with room to break is held to the width: without it the unbroken long word
        // is wider than the limit.
        if (c.Lines > 0 && c.Capacity != 0) {
            EXPECT_LE(width, c.Width);
        }
    }
    // Start values other than 0, so that the zeros below must come from the call itself.
    int width = 7;
    int height = 7;
    EXPECT_EQ(Format_Window_String(nullptr, 100, width, height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(Printing, TabbedColumnsStandAtTheirStopsAndStopAtTheWidth)
{
    // The stops count from the print's own x, not from the page: with x 20, the stop at 100 puts
    // its column at 120.
    const int stops[] = {0, 100, 200};
    PixelBufferClass reference(640, 400, static_cast<unsigned>(0));
    for (int width : {400, 150}) {
        SCOPED_TRACE(width);
        Clear_View_Locked(HiddenPage, 0);
        Print_Tabbed("a\tb\tc", 20, 30, nullptr, 0, STYLE_FONT_8POINT, width, stops, 3);
        ViewPortClass* old = Set_Draw_Page(&reference);
        Clear_View_Locked(reference, 0);
        Print_Text_Style("a", 20, 30, nullptr, 0, STYLE_FONT_8POINT);
        Print_Text_Style("b", 120, 30, nullptr, 0, STYLE_FONT_8POINT);
        // At width 150 the stop at 200 lies beyond the limit, so the third column must be missing
        // altogether.
        if (width > 200) Print_Text_Style("c", 220, 30, nullptr, 0, STYLE_FONT_8POINT);
        Set_Draw_Page(old);
        EXPECT_EQ(Pixels_Of(HiddenView), Pixels_Of(reference));
    }
}

TEST_F(Printing, BoxStylesDrawTheirEdgesCornersAndFills)
{
    ColorScheme& s = *GadgetScheme;
    // Styles 0 and 1 are the same box with highlight and shadow exchanged, sunken and raised. The
    // other two use fixed colours and do not follow the scheme.
    struct Case {
        int Style;
        int Fill, BottomRight, TopLeft, Corner;
    } cases[] = {
        {0, s.FillColor, s.HighlightColor, s.ShadowColor, s.CornerColor},
        {1, s.FillColor, s.ShadowColor, s.HighlightColor, s.CornerColor},
        {2, 13, 15, 12, 13},
        {3, 13, 12, 14, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        // 200 is none of the fixed colours in the table, so a pixel the box has not touched stands
        // out.
        Clear_View_Locked(HiddenPage, 200);
        Draw_Box(10, 20, 10, 10, c.Style, true);
        // The box covers x 10 to 19 and y 20 to 29; the scan goes one pixel further on each side
        // to catch drawing outside it.
        for (int y = 19; y <= 30; ++y) {
            for (int x = 9; x <= 20; ++x) {
                int expected = 200;
                if (x >= 10 && x <= 19 && y >= 20 && y <= 29) {
                    expected = c.Fill;
                    // The order of these tests matters, as the later assignment wins. The top left
                    // pixel ends as TopLeft and the bottom right one as BottomRight, while the two
                    // corners where the edge colours meet take Corner.
                    if (y == 29 || x == 19) expected = c.BottomRight;
                    if (y == 20 || x == 10) expected = c.TopLeft;
                    if ((x == 10 && y == 29) || (x == 19 && y == 20)) expected = c.Corner;
                }
                ASSERT_EQ(Get_View_Pixel(HiddenView, x, y), expected) << x << "," << y;
            }
        }
    }
    // The panels: filled with 12, framed on the edge or one pixel inside.
    for (int style : {4, 5}) {
        Clear_View_Locked(HiddenPage, 200);
        Draw_Box(10, 20, 10, 10, style, true);
        // Style 4 has its frame on columns 10 and 19, style 5 on 11 and 18.
        int inset = style - 4;
        EXPECT_EQ(Get_View_Pixel(HiddenView, 10 + inset, 25), s.FrameColor);
        EXPECT_EQ(Get_View_Pixel(HiddenView, 19 - inset, 25), s.FrameColor);
        EXPECT_EQ(Get_View_Pixel(HiddenView, 15, 20 + inset), s.FrameColor);
        EXPECT_EQ(Get_View_Pixel(HiddenView, 12 + inset, 25), 12);
        if (style == 5) {
            // With the frame moved inwards, the outermost pixel shows the fill.
            EXPECT_EQ(Get_View_Pixel(HiddenView, 10, 20), 12);
        }
    }
    // Unfilled leaves the inside alone.
    Clear_View_Locked(HiddenPage, 200);
    Draw_Box(10, 20, 10, 10, 1, false);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 15, 25), 200);
}

TEST_F(Printing, LargeFillsOnADisplaySurfaceAreTheDisplaysWhenTheSettingsAllow)
{
    Set_Draw_Page(&VisibleView);
    struct Case {
        int Size;
        int Fills;
        bool Setting;
        bool OnSurface;
    } cases[] = {
        {33, 1, true, true},   // 32 x 32 = 1024
        {32, 0, true, true},
        {33, 0, false, true},
        {33, 0, true, false},
    };
    // A global that outlives the test. The checks in the loop are EXPECTs, which do not return
    // early, so the line that restores it is reached even after a failure.
    int old_setting = HardwareFills;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        HardwareFills = c.Setting ? 1 : 0;
        // The last row is the one off the surface, so the loop ends with the draw page on
        // HiddenView.
        Set_Draw_Page(c.OnSurface ? &VisibleView : &HiddenView);
        Clear_View_Locked(*DrawPage, 0);
        // The counter is a running total, so only the difference counts. It is read after the
        // clear, so that a fill made by the clear is not taken for the box's.
        uint64_t before = platform::Video_Fill_Count();
        // From x 620 only 20 columns of the box lie on the page, so the 32 x 32 of the first row
        // is its size before clipping.
        Draw_Box(620, 50, c.Size, c.Size, 1, true);
        EXPECT_EQ(platform::Video_Fill_Count() - before, static_cast<uint64_t>(c.Fills));
        // Either way the same pixels, the fill clipped to the view.
        EXPECT_EQ(Get_View_Pixel(*DrawPage, 630, 60), GadgetScheme->FillColor);
        // The last column of the page still shows the fill, since the box's right edge, at 652 for
        // size 33, is off the page.
        EXPECT_EQ(Get_View_Pixel(*DrawPage, 639, 60), GadgetScheme->FillColor);
    }
    HardwareFills = old_setting;
}

TEST_F(Printing, TheDialogFrameIsDrawnFromItsShapePiecesInsideItsWindow)
{
    // The frame is built from shapes in the archives, so a missing one ends the test here and not
    // in a puzzling pixel mismatch below.
    ASSERT_NE(MixArchiveClass::Retrieve("DD-CRNR.SHP"), nullptr);
    Clear_View_Locked(HiddenPage, 7);
    Draw_Dialog_Frame(100, 50, 300, 200);
    // Drawing the frame also sets the dialog's row in the text window table.
    EXPECT_EQ(TextWindowTable[DIALOG_WINDOW][WINDOWX], 100);
    EXPECT_EQ(TextWindowTable[DIALOG_WINDOW][WINDOWHEIGHT], 200);
    // Nothing outside the window.
    EXPECT_EQ(Get_View_Pixel(HiddenView, 99, 60), 7);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 400, 60), 7);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 200, 250), 7);
    // Corners over everything, sides, bars and the background inside.
    int corner = Get_View_Pixel(HiddenView, 100, 50);
    EXPECT_NE(corner, 7);
    // The opposite corner at its outermost pixel: equal colours show that the corner piece reaches
    // exactly to the window's end.
    EXPECT_EQ(Get_View_Pixel(HiddenView, 399, 249), corner);
    int inside = Get_View_Pixel(HiddenView, 250, 150);
    EXPECT_NE(inside, 7);
    EXPECT_NE(Get_View_Pixel(HiddenView, 105, 150), inside);  // the left side
    EXPECT_NE(Get_View_Pixel(HiddenView, 250, 55), inside);   // the top bar
    // Height 0: no piece is drawn.
    Clear_View_Locked(HiddenPage, 7);
    Draw_Dialog_Frame(100, 50, 300, 0);
    EXPECT_EQ(Pixels_Of(HiddenView), std::vector<uint8_t>(640 * 400, 7));
}

// The edge strips inside the sides are six rows of the shape repeated every
// six rows, down the whole height between the bars: each row of them is
// alike, light on its outer column and dark within, whatever its distance
// from the top.
TEST_F(Printing, TheDialogFramesEdgeStripsRunDownItsWholeHeight)
{
    Clear_View_Locked(HiddenPage, 7);
    // 203 is 33 times 6 and 5 over, so the last repeat of a strip has to be cut.
    const int x = 100, y = 50, width = 300, height = 203;
    Draw_Dialog_Frame(x, y, width, height);
    const int inside = Get_View_Pixel(HiddenView, x + 150, y + 100);
    // The left strip at 14, the right one 30 from the right side.
    const struct {
        // The columns to sample: 114 and 120 on the left, 383 and 376 on the right, where the
        // light column is again the outer one.
        int Light, Dark;
    } strips[] = {{x + 14, x + 20}, {x + width - 30 + 13, x + width - 30 + 6}};
    for (const auto& strip : strips) {
        SCOPED_TRACE(strip.Light);
        // Row 24 is the first below the upper corners; its two colours serve as the pattern for
        // all rows down to 178.
        const int light = Get_View_Pixel(HiddenView, strip.Light, y + 24);
        const int dark = Get_View_Pixel(HiddenView, strip.Dark, y + 24);
        EXPECT_NE(light, dark);
        EXPECT_NE(dark, inside);
        // Below the corners, down to the lower ones (the strips' last rows
        // cut by the window's height, which is no multiple of six).
        for (int row = 24; row < height - 24; ++row) {
            // ASSERT here, so that a broken strip reports its first bad row and not well over a
            // hundred of them.
            ASSERT_EQ(Get_View_Pixel(HiddenView, strip.Light, y + row), light) << "row " << row;
            ASSERT_EQ(Get_View_Pixel(HiddenView, strip.Dark, y + row), dark) << "row " << row;
        }
    }
}

TEST_F(Printing, TheCaptionIsCentredAndUnderlinedExceptInTheEditor)
{
    const char* text = Text_Of_Number(23);
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        // Set before drawing, because Draw_Caption behaves differently by it: the text stands
        // higher and has no line below.
        EditorMode = editor;
        Clear_View_Locked(HiddenPage, 0);
        Draw_Caption(23, 100, 50, 200);
        std::vector<uint8_t> pixels = Pixels_Of(HiddenView);
        int top = -1;
        // Finds the topmost row with anything drawn. The break leaves only the inner loop; the
        // test of top in the outer condition ends the search.
        for (int y = 0; y < 400 && top < 0; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (pixels[static_cast<size_t>(y) * 640 + x] != 0) {
                    top = y;
                    break;
                }
            }
        }
        // The text starts 16 rows below the y of 50, or 4 rows in the editor. The range of four
        // rows allows for empty rows at the top of the glyphs.
        EXPECT_GE(top, editor ? 54 : 66);
        EXPECT_LE(top, editor ? 58 : 70);
        // Selects the style the caption is measured in, so that the width and line height below
        // match the printed text.
        Print_Text(nullptr, 0, 0, nullptr, 0, 0x116);
        int w = Font_Text_Width(text);
        int v = 50 + 16 + CurrentFontHeight + LineGap;
        bool underlined = true;
        // The middle is 100 + 200 / 2 = 200, and the line runs half the text's width to either
        // side, both ends included: a text 20 wide gives 190 to 210.
        for (int x = 200 - w / 2; x <= 200 + w / 2; ++x) {
            underlined &= Get_View_Pixel(HiddenView, x, v) == GadgetScheme->FrameColor;
        }
        // One pixel of another colour clears the flag, so outside the editor the line must be
        // unbroken.
        EXPECT_EQ(underlined, !editor);
    }
    EditorMode = false;
    Clear_View_Locked(HiddenPage, 0);
    // Text number 0 has no text, so neither letters nor underline may appear.
    Draw_Caption(0, 100, 50, 200);
    EXPECT_EQ(Pixels_Of(HiddenView), std::vector<uint8_t>(640 * 400, 0));
}

}  // namespace
