/*
 * Checks colour arithmetic, palette loading, timed palette fades and the doubling of pictures
 * through a table of colour pairs. The plain tests work on local palettes and buffers, while the
 * fades act on the shared ActivePalette and read time through Palette_Ticks. The fixture puts that
 * time on a manual clock, so a fade advances only when a callback or a sleep moves it. The
 * interpolation tests share the global table, mode, palette pointer and stale flag, so they set
 * what they need before a call and put the mode and palette pointer back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "library/interpol.h"
#include "library/timer.h"
#include "library/palette.h"
#include "platform/timer.h"
#include "support/testsupport.h"
#include "tools/datakit/fontwriter.h"

namespace {

TEST(Palette, FadesTruncateTowardZero)
{
    // The change is truncated, not the result: 63 to 0 at 128/256 is a change of -31.5, cut to
    // -31, which gives 32. The green component rises by 31.5, cut to 31. Rounding down instead
    // would turn the 32 into 31.
    RGBClass c(63, 0, 63);
    c.Fade_Toward(128, RGBClass(0, 63, 63));
    EXPECT_EQ(c, RGBClass(32, 31, 63));
    PaletteClass p(RGBClass(63, 1, 0));
    // Even at 255 the fade stops short of black: 63 loses 62 of 62.75 and keeps 1, and 1 loses
    // nothing because 255/256 truncates to 0.
    p.Fade_To_Black(255);
    EXPECT_EQ(p[77], RGBClass(1, 1, 0));
    uint8_t mask[256] = {};
    mask[5] = 1;
    PaletteClass q(RGBClass(40, 40, 40));
    Fade_Masked_To_Black(q, 128, mask);
    EXPECT_EQ(q[5], RGBClass(20, 20, 20));
    EXPECT_EQ(q[6], RGBClass(40, 40, 40));
}

// The two searches break ties in opposite directions, the closest colour taking the lower index
// and the fade table the higher, so they can't share one loop without care.
TEST(Palette, NearestColoursAndFadeTables)
{
    PaletteClass p(RGBClass(63, 63, 63));
    p[3] = RGBClass(10, 10, 10);
    p[9] = RGBClass(10, 10, 10);
    EXPECT_EQ(Closest_Palette_Color(p, RGBClass(11, 10, 10)), 3);  // ties: the lower index
    uint8_t table[256];
    p[0] = RGBClass(0, 0, 0);
    p[200] = RGBClass(30, 30, 30);
    // Entries 50 and 60 both lie one red step from entry 200, which makes a tie that only the
    // search order can settle.
    p[50] = RGBClass(31, 30, 30);
    p[60] = RGBClass(29, 30, 30);
    Build_Fade_Table(&p, table, 0, 0);  // no fading: the nearest other entry
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[3], 9);  // 9 is exactly 3's colour
    EXPECT_EQ(table[9], 3);
    EXPECT_EQ(table[200], 60);  // ties: the higher index
    // Index 0 is left out because it maps to itself, as checked above; the other entries must move
    // to a different index even when the fade is zero.
    for (int i = 1; i < 256; ++i) EXPECT_NE(table[i], i);
}

// Components run to 63 but the HSV value to 255, so going to HSV multiplies by four (63 gives 252,
// 20 gives 80) and 255 comes back as 63. Pure red has hue 255, not 0, and a grey has hue and
// saturation 0.
TEST(Palette, HsvConversions)
{
    struct Case {
        RGBClass Colour;
        int Hue, Saturation, Value;
    } cases[] = {{{63, 0, 0}, 255, 255, 252}, {{0, 63, 0}, 85, 255, 252}, {{0, 0, 63}, 170, 255, 252},
                 {{20, 20, 20}, 0, 0, 80}};
    for (const Case& c : cases) {
        int h, s, v;
        c.Colour.To_HSV(h, s, v);
        EXPECT_EQ(h, c.Hue);
        EXPECT_EQ(s, c.Saturation);
        EXPECT_EQ(v, c.Value);
    }
    EXPECT_EQ(HSV_To_RGB(0, 0, 255), RGBClass(63, 63, 63));
    EXPECT_EQ(HSV_To_RGB(85, 255, 255), RGBClass(0, 63, 0));
}

TEST(Palette, FilesAreExactly768BytesOfSixBitComponents)
{
    PaletteClass p;
    std::array<uint8_t, 768> bytes{};
    // Byte 5 is entry 1 (5 / 3), component 2 (5 % 3), which is blue. 63 is the largest value a
    // component may have, and 64 further down makes the whole palette refused.
    bytes[5] = 63;
    EXPECT_TRUE(Palette_From_Memory(bytes.data(), 768, p));
    EXPECT_EQ(p[1].Blue, 63);
    EXPECT_FALSE(Palette_From_Memory(bytes.data(), 767, p));
    bytes[7] = 64;
    EXPECT_FALSE(Palette_From_Memory(bytes.data(), 768, p));
    for (const char* name : datakit::TheaterPaletteNames) {
        std::string path = testsupport::Data_Dir() + "/" + name;
        EXPECT_TRUE(Load_Palette(path.c_str(), p)) << name;
        EXPECT_EQ(p[0], RGBClass(0, 0, 0));
    }
}

// The fades count the system timer's ticks; a system timer on the manual
// clock lets the idle callbacks move time on by hand.
class TimedFades : public DisplayTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the manual clock is on only
        // while the display exists.
        DisplayTest::SetUp();
        platform::Manual_Clock_Enable(true);
    }
    void TearDown() override
    {
        platform::Manual_Clock_Enable(false);
        DisplayTest::TearDown();
    }
    // The integer division gives 16, not 16.67, so thirty calls advance the clock by 480 rather
    // than 500, and a fade may need a few more calls than ticks.
    static void One_Tick() { platform::Manual_Clock_Advance(1000 / 60); }
};

TEST_F(TimedFades, GradualFadeEndsOnTheTargetWithinItsTicks)
{
    // Nothing names this object again, but the fades need it alive to have ticks to count.
    SystemTimerClass timer;
    PixelBufferClass visible(640, 400, GBC_VISIBLE);
    Set_Palette(PaletteClass(RGBClass(0, 0, 0)));
    PaletteClass white(RGBClass(63, 63, 63));
    // Every change of the hardware palette, with the tick it was seen in.
    static std::vector<uint32_t> update_ticks;
    // The callback is a lambda without captures, so what it shares with the test must be static.
    // Statics outlive a run of the test, hence the reset just below.
    static PaletteClass seen;
    update_ticks.clear();
    seen = ActivePalette;
    uint32_t start = Palette_Ticks();
    white.Set_Gradually(60, [] {
        if (!(ActivePalette == seen)) {
            update_ticks.push_back(Palette_Ticks());
            seen = ActivePalette;
        }
        // A step of 4 is much finer than a tick, so the callback looks several times within one
        // tick and would see a second palette change there.
        platform::Manual_Clock_Advance(4);
    });
    EXPECT_EQ(ActivePalette, white);
    // The start may fall anywhere inside a tick, so one tick either way is allowed.
    EXPECT_GE(Palette_Ticks() - start, 59u);
    EXPECT_LE(Palette_Ticks() - start, 61u);
    EXPECT_GT(update_ticks.size(), 30u);
    // Strictly rising ticks mean that the palette changed at most once per tick.
    for (size_t i = 1; i < update_ticks.size(); ++i) EXPECT_LT(update_ticks[i - 1], update_ticks[i]) << i;

    PaletteClass black(RGBClass(0, 0, 0));
    // A fade of zero ticks sets the target at once, and the null callback is accepted.
    black.Set_Gradually(0, nullptr);
    EXPECT_EQ(ActivePalette, black);
    // Without a callback the fade sleeps, which moves the manual clock.
    start = Palette_Ticks();
    white.Set_Gradually(10, nullptr);
    EXPECT_EQ(ActivePalette, white);
    EXPECT_GE(Palette_Ticks() - start, 9u);

    Set_Palette(black);
    start = Palette_Ticks();
    Fade_Palette_Timed(white, 30, One_Tick);
    EXPECT_EQ(ActivePalette, white);
    EXPECT_GE(Palette_Ticks() - start, 29u);
    EXPECT_LE(Palette_Ticks() - start, 33u);
}

TEST_F(TimedFades, WithoutASystemTimerTheFadesEndAtOnce)
{
    // This holds only if timers made by earlier tests are gone again; with a live one the fades
    // below would wait for ticks.
    ASSERT_EQ(TheSystemTimer, nullptr);
    PixelBufferClass visible(640, 400, GBC_VISIBLE);
    Set_Palette(PaletteClass(RGBClass(0, 0, 0)));
    PaletteClass white(RGBClass(63, 63, 63));
    static int calls;
    calls = 0;
    white.Set_Gradually(60, [] { ++calls; });
    EXPECT_EQ(ActivePalette, white);
    EXPECT_EQ(calls, 0);
    Set_Palette(PaletteClass(RGBClass(0, 0, 0)));
    Fade_Palette_Timed(white, 60, [] { ++calls; });
    EXPECT_EQ(ActivePalette, white);
    EXPECT_LE(calls, 64);  // one call a step, no waiting
    // A timer that could not start counts no ticks either.
    platform::Timer_Fail_Next_Start(5);
    SystemTimerClass broken;
    // If the timer did start after all, the last fade would no longer exercise the case without
    // ticks, so the test stops here.
    ASSERT_FALSE(broken.Is_Running());
    Set_Palette(PaletteClass(RGBClass(0, 0, 0)));
    white.Set_Gradually(60, nullptr);
    EXPECT_EQ(ActivePalette, white);
}

TEST(Interpolation, DoublesLinesThroughThePairTable)
{
    for (int i = 0; i < 65536; ++i) InterpolationTable[i] = 0;
    // The left pixel is the low byte of the index and the right one the high byte: the pair 10, 20
    // is entry 5130.
    InterpolationTable[20 * 256 + 10] = 15;  // T(10, 20) at b x 256 + a
    InterpolationTable[30 * 256 + 20] = 25;
    InterpolationTable[40 * 256 + 30] = 35;
    InterpolationStale = false;
    PixelBufferClass source(4, 2, nullptr, 0);
    const uint8_t line[8] = {10, 20, 30, 40, 10, 20, 30, 40};
    std::copy(line, line + 8, source.Get_Offset());
    PixelBufferClass target(8, 4, nullptr, 0);
    for (int mode = 0; mode < 3; ++mode) {
        InterpolationMode = mode;
        std::fill(target.Get_Offset(), target.Get_Offset() + 32, uint8_t{5});
        Scale_Interpolated_2X(source, target, nullptr);
        const uint8_t doubled[8] = {10, 15, 20, 25, 30, 35, 40, 0};
        EXPECT_TRUE(std::equal(doubled, doubled + 8, target.Get_Offset())) << mode;
        uint8_t odd = target.Get_Offset()[8 + 2];
        // In mode 1 the odd line repeats the line above, giving 20. In mode 2 it looks up the pair
        // 20, 20, whose entry is still 0.
        const uint8_t expected_odd[3] = {5, 20, InterpolationTable[20 * 256 + 20]};  // mode 0 leaves odd lines
        EXPECT_EQ(odd, expected_odd[mode]);
        EXPECT_EQ(target.Get_Offset()[24 + 1], mode == 1 ? 15 : 5);  // the last line
    }
    InterpolationMode = 0;
    // Doubling 4 x 2 needs 8 x 4, so 6 x 3 is too small both ways and must stay untouched.
    PixelBufferClass small(6, 3, nullptr, 0);
    std::fill(small.Get_Offset(), small.Get_Offset() + 18, uint8_t{5});
    Scale_Interpolated_2X(source, small, nullptr);  // no room: nothing
    EXPECT_EQ(small.Get_Offset()[0], 5);
}

// The doubling as plainly stated, pixel by pixel, on random pictures and a
// random (asymmetric) pair table: every mode, odd and even widths of the
// fast loops' remainders, a destination wider and taller than needed.
TEST(Interpolation, MatchesThePlainDoublingOnRandomPictures)
{
    std::mt19937 random(1234);
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    for (int i = 0; i < 65536; ++i) InterpolationTable[i] = byte();
    InterpolationStale = false;
    auto pair = [](uint8_t a, uint8_t b) { return InterpolationTable[b * 256 + a]; };
    struct Size {
        int Width, Height;
    } sizes[] = {{4, 1}, {6, 2}, {18, 3}, {34, 5}, {320, 7}};
    for (const Size& size : sizes) {
        const int w = size.Width, h = size.Height;
        // The spare columns and lines show whether the doubling writes outside its area, and
        // whether it steps by the target's width rather than by twice the source's.
        const int dw = w * 2 + 6, dh = h * 2 + 2;
        PixelBufferClass source(w, h, nullptr, 0);
        for (int i = 0; i < w * h; ++i) source.Get_Offset()[i] = byte();
        // Long runs of one colour as well as noise.
        for (int i = 0; i < w; ++i) source.Get_Offset()[i] = static_cast<uint8_t>(i < w / 2 ? 9 : 200);
        for (int mode = 0; mode < 3; ++mode) {
            PixelBufferClass target(dw, dh, nullptr, 0);
            std::vector<uint8_t> before(static_cast<size_t>(dw) * dh);
            for (uint8_t& b : before) b = byte();
            std::copy(before.begin(), before.end(), target.Get_Offset());
            // The model starts as a copy of the target's random bytes, so pixels that a mode
            // should leave alone are compared too.
            std::vector<uint8_t> model = before;
            std::vector<std::vector<uint8_t>> doubled(h, std::vector<uint8_t>(w * 2));
            for (int y = 0; y < h; ++y) {
                const uint8_t* line = source.Get_Offset() + y * w;
                for (int x = 0; x < w; ++x) {
                    doubled[y][x * 2] = line[x];
                    doubled[y][x * 2 + 1] = x + 1 < w ? pair(line[x], line[x + 1]) : 0;
                }
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w * 2; ++x) {
                    model[(y * 2) * dw + x] = doubled[y][x];
                    if (mode == 1) model[(y * 2 + 1) * dw + x] = doubled[y][x];
                    if (mode == 2 && y + 1 < h) model[(y * 2 + 1) * dw + x] = pair(doubled[y][x], doubled[y + 1][x]);
                }
            }
            InterpolationMode = mode;
            Scale_Interpolated_2X(source, target, nullptr);
            ASSERT_TRUE(std::equal(model.begin(), model.end(), target.Get_Offset()))
                << w << "x" << h << " mode " << mode;
        }
    }
    InterpolationMode = 0;
}

TEST(Interpolation, BuildsTheNearestAverageAndSavesOnlyOnce)
{
    PaletteClass p(RGBClass(63, 63, 63));
    p[1] = RGBClass(0, 0, 0);
    p[2] = RGBClass(20, 20, 20);
    p[3] = RGBClass(10, 10, 10);
    p[9] = RGBClass(10, 10, 10);
    // This points into the local palette, so it is set back to null before the palette goes out of
    // scope.
    InterpolationPalette = p.Data();
    Build_Interpolation_Table();
    EXPECT_FALSE(InterpolationStale);
    // Black and 20 average to 10, which entries 3 and 9 match exactly.
    EXPECT_EQ(Interpolated_Pair(InterpolationTable, 1, 2), 3);  // 3 and 9 tie: the lower
    EXPECT_EQ(Interpolated_Pair(InterpolationTable, 2, 1), 3);
    testsupport::TempDir dir;
    std::string path = dir.File("TABLE.BIN");
    EXPECT_TRUE(Save_Interpolation_Table(path.c_str()));
    // The 99 marks the table in memory. Had the second save replaced the file, the load below
    // would bring the 99 back.
    InterpolationTable[5] = 99;
    EXPECT_FALSE(Save_Interpolation_Table(path.c_str()));  // an existing file is kept
    InterpolationStale = true;
    EXPECT_TRUE(Load_Interpolation_Table(path.c_str()));
    EXPECT_NE(InterpolationTable[5], 99);
    InterpolationPalette = nullptr;

    uint8_t bright[768] = {};
    bright[0] = 50;
    bright[1] = 40;
    // With 30 acting as a percentage, 50 becomes 65 and is held at 63, 40 becomes 52, and 0 stays
    // 0.
    Brighten_Palette(bright, 30, 30, 30, 63);
    EXPECT_EQ(bright[0], 63);
    EXPECT_EQ(bright[1], 52);
    EXPECT_EQ(bright[2], 0);
}

}  // namespace
