/*
 * Builds a tiny font in memory, prints with it into pixel buffers and compares the result with
 * pictures written as text. Damaged copies of the same bytes then have to be refused, and the data
 * kit's fonts have to load from disk and print. The current font, the gaps and the colour table
 * are state shared by the whole library, so the fixture sets the font and gaps before its tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/memory.h"
#include "support/testsupport.h"
#include "tools/datakit/fontwriter.h"
#include "support/keptfont.h"

namespace {

// A small font: 'A' 3 wide (a frame with one empty row above), 'B' 2 wide
// in colour 2, height 4.
std::vector<uint8_t> Small_Font()
{
    datakit::FontDesign design;
    design.Height = 4;
    // Pixels are listed row by row, 3 x 4 = 12 of them. The last row is empty like the first, so
    // lit pixels begin one row below the print position.
    design.Glyphs['A'] = {3, {0, 0, 0,  1, 1, 1,  1, 0, 1,  0, 0, 0}};
    design.Glyphs['B'] = {2, {2, 2,  2, 2,  2, 2,  2, 2}};
    return datakit::Write_Font(design);
}

std::string Picture(ViewPortClass& view)
{
    std::string out;
    for (int y = 0; y < view.Get_Height(); ++y) {
        for (int x = 0; x < view.Get_Width(); ++x) {
            int c = Get_Pixel(view, x, y);
            // Only the last digit of the colour is shown, so 5 and 15 look alike.
            out += c == 0 ? '.' : static_cast<char>('0' + c % 10);
        }
        out += '\n';
    }
    return out;
}

class Fonts : public testing::Test {
protected:
    void SetUp() override
    {
        Data = Small_Font();
        ASSERT_TRUE(Font_Is_Valid(Data.data(), Data.size()));
        // The library keeps this pointer and not a copy of the bytes, so Data must not be resized
        // or freed while the font is in use.
        Set_Font(Data.data());
        CharGap = 0;
        LineGap = 0;
    }
    void TearDown() override { CharGap = LineGap = 0; }
    testsupport::KeptFont Kept;
    std::vector<uint8_t> Data;
};

TEST_F(Fonts, GoldenTextWithTransparentAndFilledBackground)
{
    PixelBufferClass buffer(12, 9, nullptr, 0);
    Clear_View(buffer, 0);
    CharGap = 1;
    // With a gap of 1, A covers columns 1 to 3 and B columns 5 to 6. B keeps its own colour 2, as
    // the text colour replaces only colour 1.
    EXPECT_NE(Print_Font_Text(buffer, "AB\rBA", 1, 0, 7, 0), nullptr);
    EXPECT_EQ(Picture(buffer),
              ".....22.....\n"
              ".777.22.....\n"
              ".7.7.22.....\n"
              ".....22.....\n"
              ".22.........\n"  // "\r" returns to the left margin
              ".22.777.....\n"
              ".22.7.7.....\n"
              ".22.........\n"
              "............\n");
    Clear_View(buffer, 0);
    Print_Font_Text(buffer, "A\nA", 2, 0, 7, 3);  // "\n" returns to column 0; the full cell is filled
    // The gap is still 1, but the column after A stays 0: the background fills the glyph's width
    // and not the gap.
    EXPECT_EQ(Picture(buffer),
              "..333.......\n"
              "..777.......\n"
              "..737.......\n"
              "..333.......\n"
              "333.........\n"
              "777.........\n"
              "737.........\n"
              "333.........\n"
              "............\n");
}

TEST_F(Fonts, WrapsAtTheRightEdgeAndStopsAtTheBottom)
{
    PixelBufferClass buffer(7, 8, nullptr, 0);
    Clear_View(buffer, 0);
    // Two letters take 6 of the 7 columns, so the third wraps to row 4; its top row is empty and
    // the first lit pixel is in row 5.
    EXPECT_NE(Print_Font_Text(buffer, "AAA", 0, 0, 1, 0), nullptr);
    EXPECT_EQ(Get_Pixel(buffer, 0, 5), 1);  // the third A moved to the next line
    EXPECT_EQ(Print_Font_Text(buffer, "A\rA\rA", 0, 0, 1, 0), nullptr);  // the third line does not fit
    // A line needs 4 rows, and from row 5 only 3 are left. Null reports text that did not fit.
    EXPECT_EQ(Print_Font_Text(buffer, "A", 0, 5, 1, 0), nullptr);
    Set_Font(nullptr);
    EXPECT_EQ(Set_Font(nullptr), Data.data());  // null keeps the current font
}

TEST_F(Fonts, WidthsAndColours)
{
    // The widest line counts, not the sum: AB is 5 and AAAB is 3 * 3 + 2 = 11.
    EXPECT_EQ(Font_Text_Width("AB\rAAAB"), 11);
    EXPECT_EQ(Font_Text_Width(nullptr), 0);
    CharGap = 2;
    EXPECT_EQ(Font_Char_Width('A'), 5);
    uint8_t before[256];
    std::copy(Font_Color_Table(), Font_Color_Table() + 256, before);
    const uint8_t colours[16] = {40, 41, 42};
    // A first index above the last changes nothing.
    Set_Font_Colors(colours, 3, 2);
    EXPECT_TRUE(std::equal(before, before + 256, Font_Color_Table()));
    // Indexes 2 to 4 take the first three colours. Each is stored a second time at 16 times its
    // index, so 2 also fills 32 and 4 also fills 64.
    Set_Font_Colors(colours, 2, 4);
    EXPECT_EQ(Font_Color_Table()[2], 40);
    EXPECT_EQ(Font_Color_Table()[32], 40);
    EXPECT_EQ(Font_Color_Table()[4 * 16], 42);
}

TEST_F(Fonts, ChecksEverySizeAndOffsetBeforeUse)
{
    auto broken = [&](auto change) {
        std::vector<uint8_t> copy = Data;
        change(copy);
        return copy;
    };
    // Each entry spoils one thing in a valid font. Numbers are stored low byte first, so 5 and 0
    // make a size of 5, and 0xF0 and 0xFF make an offset of 0xFFF0.
    std::vector<std::vector<uint8_t>> bad = {
        broken([](auto& f) { f[3] = 4; }),                          // check byte
        broken([](auto& f) { f.resize(f.size() - 1); }),            // shorter than its size
        broken([](auto& f) { f[12] = 0xF0; f[13] = 0xFF; }),        // line table past the end
        broken([](auto& f) { f[6] = 0xFF; f[7] = 0x7F; }),          // glyph offsets past the end
        broken([](auto& f) { f[14 + 4] = 2; }),                     // glyph rows taller than the font
        broken([](auto& f) { f[20 + 'A' * 2] = 0xFE; f[20 + 'A' * 2 + 1] = 0xFF; }),  // glyph past the end
        broken([](auto& f) { f[0] = 5; f[1] = 0; }),                // size below the header
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(Font_Is_Valid(bad[i].data(), bad[i].size())) << i;
        EXPECT_EQ(Load_Font_From_Memory(bad[i].data(), bad[i].size()), nullptr) << i;
    }
    void* good = Load_Font_From_Memory(Data.data(), Data.size());
    ASSERT_NE(good, nullptr);
    // The loader hands back a block that the caller must free; this one was never made the current
    // font.
    Free_Memory(good);
}

TEST(FontFiles, TheDataKitFontsLoadAndPrint)
{
    for (const char* name : datakit::GameFontNames) {
        std::string path = testsupport::Data_Dir() + "/" + name;
        void* font = Load_Font(path.c_str());
        ASSERT_NE(font, nullptr) << name;
        testsupport::KeptFont kept;
        Set_Font(font);
        PixelBufferClass buffer(320, 40, nullptr, 0);
        Clear_View(buffer, 0);
        EXPECT_NE(Print_Font_Text(buffer, "Vantrel 0123", 0, 0, 15, 0), nullptr) << name;
        // Seven letters wider than 7 pixels means that they average more than one pixel.
        EXPECT_GT(Font_Text_Width("Vantrel"), 7) << name;
        Set_Font(nullptr);
        Free_Memory(font);
    }
    // The variable is cleared directly because Set_Font with null would keep the old pointer.
    CurrentFont = nullptr;
    EXPECT_EQ(Load_Font("/nonexistent/font.fnt"), nullptr);
}

}  // namespace
