// The shape blitter: for random frames, flags and tables, the line-class
// path, the general path and a per-pixel model written here agree; and a
// few cases worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"
#include "tools/datakit/shapewriter.h"

namespace {

constexpr int BUFFER_W = 64;
constexpr int BUFFER_H = 40;
constexpr int VIEW_X = 3;
constexpr int VIEW_Y = 2;
constexpr int VIEW_W = 50;
constexpr int VIEW_H = 30;

struct Draw {
    int X, Y, Width, Height;
    std::vector<uint8_t> Frame;
    uint32_t Flags;
    std::vector<uint8_t> Ghost;
    std::vector<uint8_t> Fading;
    int Count = 1;
    int Phase = 0;
    int Rate = 256;
};

// The per-pixel rule over a whole buffer, positions in the view's frame.
void Model(const Draw& d, std::vector<uint8_t>& buffer)
{
    int pitch = BUFFER_W;
    int x = d.X;
    int y = d.Y;
    if (d.Flags & BLIT_CENTRED) {
        x -= d.Width >> 1;
        y -= d.Height >> 1;
    }
    bool t = d.Flags & BLIT_SKIP_ZERO;
    bool g = d.Flags & BLIT_GHOST;
    int count = d.Count & 63;
    bool f = (d.Flags & BLIT_FADING) && count != 0;
    bool s = d.Flags & BLIT_SHIMMER;
    int rate = (d.Flags & BLIT_SHIMMER_RATE) ? (d.Rate & 255) : 256;
    int same[8] = {1, 3, 2, 5, 2, 3, 4, 1};
    int next[8] = {pitch - 1, pitch - 3, pitch - 2, pitch - 5, pitch - 2, pitch - 4, pitch - 3, pitch - 1};
    const int* table = d.Phase >= 0 ? same : next;
    int index = (d.Phase < 0 ? -d.Phase : d.Phase) % 8;
    int accumulator = 0;
    for (int row = 0; row < d.Height; ++row) {
        for (int col = 0; col < d.Width; ++col) {
            int vx = x + col;
            int vy = y + row;
            if (vx < 0 || vy < 0 || vx >= VIEW_W || vy >= VIEW_H) continue;
            size_t at = static_cast<size_t>((VIEW_Y + vy) * pitch + VIEW_X + vx);
            uint8_t c = d.Frame[static_cast<size_t>(row * d.Width + col)];
            if (t && c == 0) continue;
            if (s) {
                accumulator += rate;
                if (accumulator >= 256) {
                    accumulator -= 256;
                    size_t near = at + static_cast<size_t>(table[index]);
                    c = near < buffer.size() ? buffer[near] : buffer[at];
                    index = (index + 1) % 8;
                }
            }
            if (g && d.Ghost[c] != 0xFF) c = d.Ghost[256 + d.Ghost[c] * 256 + buffer[at]];
            if (f) {
                for (int k = 0; k < count; ++k) c = d.Fading[c];
            }
            buffer[at] = c;
        }
    }
}

void Blit(const Draw& d, void const* frame, ViewPortClass& view)
{
    // The optional arguments in their order.
    uint32_t fl = d.Flags;
    const uint8_t* ghost = d.Ghost.data();
    const uint8_t* fading = d.Fading.data();
    bool G = fl & BLIT_GHOST, F = fl & BLIT_FADING, S = fl & BLIT_SHIMMER, R = fl & BLIT_SHIMMER_RATE;
    if (G && F && S && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, fading, d.Count, d.Phase, d.Rate);
    if (G && F && S) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, fading, d.Count, d.Phase);
    if (G && F && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, fading, d.Count, d.Rate);
    if (G && F) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, fading, d.Count);
    if (G && S && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, d.Phase, d.Rate);
    if (G && S) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, d.Phase);
    if (G && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost, d.Rate);
    if (G) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, ghost);
    if (F && S && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, fading, d.Count, d.Phase, d.Rate);
    if (F && S) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, fading, d.Count, d.Phase);
    if (F && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, fading, d.Count, d.Rate);
    if (F) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, fading, d.Count);
    if (S && R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, d.Phase, d.Rate);
    if (S) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, d.Phase);
    if (R) return Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl, d.Rate);
    Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, fl);
}

class ShapeBlit : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Keyframe_Cache();
        KeyframeCacheOn = false;
        ShapeIsTransformed = false;
    }
    void TearDown() override
    {
        Reset_Keyframe_Cache();
        KeyframeCacheOn = false;
    }
    uint32_t Next()
    {
        State = State * 1103515245u + 12345u;
        return State >> 8;
    }
    int Pick(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint32_t>(high - low + 1)); }

    // Draws on a copy of the screen through the view and returns the buffer.
    std::vector<uint8_t> Run(const Draw& d, void const* frame, const std::vector<uint8_t>& screen)
    {
        std::vector<uint8_t> memory = screen;
        PixelBufferClass buffer(BUFFER_W, BUFFER_H, memory.data(), BUFFER_W * BUFFER_H);
        ViewPortClass view(&buffer, VIEW_X, VIEW_Y, VIEW_W, VIEW_H);
        Blit(d, frame, view);
        return memory;
    }

    // The frame's cache record, made by decoding a one-frame file.
    void* Record(const Draw& d, std::vector<uint8_t>& file)
    {
        datakit::Picture p(d.Width, d.Height);
        p.Pixels = d.Frame;
        file = datakit::Write_Keyframes({p}, {datakit::FrameKind::KEY});
        return Decode_Keyframe(file.data(), file.size(), 0, Work, sizeof(Work));
    }

    uint32_t State = 12345;
    uint8_t Work[65000];
};

TEST_F(ShapeBlit, LinePathGeneralPathAndModelAgree)
{
    int line_path_draws = 0;
    for (int round = 0; round < 1500; ++round) {
        Draw d;
        d.Width = Pick(1, 40);
        d.Height = Pick(1, 14);
        int zeros = Pick(0, 3);  // none, some, many, all-zero lines
        d.Frame.resize(static_cast<size_t>(d.Width * d.Height));
        for (int row = 0; row < d.Height; ++row) {
            bool empty = zeros == 3 && Pick(0, 2) == 0;
            for (int col = 0; col < d.Width; ++col) {
                bool zero = empty || (zeros == 1 && Pick(0, 7) == 0) || (zeros >= 2 && Pick(0, 1) == 0);
                d.Frame[static_cast<size_t>(row * d.Width + col)] = zero ? 0 : static_cast<uint8_t>(Pick(1, 255));
            }
        }
        d.Flags = 0;
        for (uint32_t bit : {BLIT_SKIP_ZERO, BLIT_GHOST, BLIT_FADING, BLIT_SHIMMER, BLIT_SHIMMER_RATE, BLIT_CENTRED}) {
            if (Pick(0, 1) != 0) d.Flags |= bit;
        }
        if ((d.Flags & BLIT_SHIMMER) == 0) d.Flags &= ~BLIT_SHIMMER_RATE;
        int rows = Pick(1, 4);
        d.Ghost.assign(256 + 256 * static_cast<size_t>(rows), 0xFF);
        for (int c = 0; c < 256; ++c) d.Ghost[static_cast<size_t>(c)] = Pick(0, 2) == 0 ? static_cast<uint8_t>(Pick(0, rows - 1)) : 0xFF;
        if (Pick(0, 3) == 0) std::fill(d.Ghost.begin(), d.Ghost.begin() + 256, 0xFF);  // nothing blends
        for (size_t i = 256; i < d.Ghost.size(); ++i) d.Ghost[i] = static_cast<uint8_t>(Pick(0, 255));
        d.Fading.resize(256);
        for (uint8_t& c : d.Fading) c = static_cast<uint8_t>(Pick(0, 255));
        d.Count = Pick(0, 4) == 0 ? 64 * Pick(0, 1) : Pick(1, 3);
        d.Phase = Pick(-20, 20);
        d.Rate = Pick(0, 300);
        bool clipped = Pick(0, 3) == 0;
        d.X = clipped ? Pick(-d.Width, VIEW_W + 2) : Pick(0, VIEW_W - d.Width);
        d.Y = clipped ? Pick(-d.Height, VIEW_H + 2) : Pick(0, VIEW_H - d.Height);
        if (!clipped && (d.Flags & BLIT_CENTRED) != 0) {
            d.X += d.Width >> 1;
            d.Y += d.Height >> 1;
        }
        if (d.X < -d.Width || d.Y < -d.Height) continue;

        std::vector<uint8_t> screen(BUFFER_W * BUFFER_H);
        for (uint8_t& p : screen) p = static_cast<uint8_t>(Pick(0, 255));
        std::vector<uint8_t> want = screen;
        Model(d, want);
        SCOPED_TRACE(testing::Message() << "round " << round << " flags 0x" << std::hex << d.Flags << std::dec
                                        << " at " << d.X << "," << d.Y << " size " << d.Width << "x" << d.Height);

        KeyframeCacheOn = false;
        ASSERT_EQ(Run(d, d.Frame.data(), screen), want) << "general path";

        KeyframeCacheOn = true;
        std::vector<uint8_t> file;
        auto* record = static_cast<KeyframeRecord*>(Record(d, file));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(Run(d, record, screen), want) << "first draw, classes built";
        EXPECT_NE(record->LineFlags, -1);
        ASSERT_EQ(Run(d, record, screen), want) << "classes reused";
        if (!clipped) ++line_path_draws;
        // Classes of other flags send the draw down the general path.
        Draw other = d;
        other.Flags ^= BLIT_SKIP_ZERO;
        std::vector<uint8_t> other_want = screen;
        Model(other, other_want);
        ASSERT_EQ(Run(other, record, screen), other_want) << "classes of other flags";
        // Classes built with another ghost table do not decide this draw.
        if ((d.Flags & BLIT_GHOST) != 0) {
            Draw retabled = d;
            for (int c = 0; c < 256; ++c) retabled.Ghost[static_cast<size_t>(c)] = static_cast<uint8_t>(Pick(0, rows - 1));
            std::vector<uint8_t> retabled_want = screen;
            Model(retabled, retabled_want);
            ASSERT_EQ(Run(retabled, record, screen), retabled_want) << "another ghost table";
            ASSERT_EQ(Run(d, record, screen), want) << "the first table again";
        }
        ShapeIsTransformed = true;
        ASSERT_EQ(Run(d, d.Frame.data(), screen), want) << "a transformed frame";
        ShapeIsTransformed = false;
        KeyframeCacheOn = false;
        if (round % 200 == 199) Reset_Keyframe_Cache();
    }
    EXPECT_GT(line_path_draws, 600);
}

// A house-coloured draw (transparency and a fading table, with or without
// the shadow's ghost table) of a cache frame goes through a copy of the
// frame remapped once. The copy must follow its table when the table is
// changed in place or another is given, and the frame when the cache puts
// another frame in the same record; a table that turns a drawn colour into
// 0 must still draw that colour 0.
TEST_F(ShapeBlit, RemappedDrawsFollowTheirTableAndTheirFrame)
{
    auto frame_of = [&](Draw& d, int seed) {
        d.Frame.resize(static_cast<size_t>(d.Width * d.Height));
        for (size_t i = 0; i < d.Frame.size(); ++i) {
            d.Frame[i] = (i + static_cast<size_t>(seed)) % 5 == 0 ? 0 : static_cast<uint8_t>(Pick(1, 255));
        }
    };
    for (uint32_t flags : {BLIT_SKIP_ZERO | BLIT_FADING, BLIT_SKIP_ZERO | BLIT_FADING | BLIT_GHOST}) {
        Draw d;
        d.Width = 24;
        d.Height = 12;
        d.X = 5;
        d.Y = 4;
        d.Flags = flags;
        d.Count = 1;
        // Blends only colour 7, which a line or two holds.
        d.Ghost.assign(512, 0xFF);
        d.Ghost[7] = 0;
        for (int c = 0; c < 256; ++c) d.Ghost[static_cast<size_t>(256 + c)] = static_cast<uint8_t>(255 - c);
        d.Fading.resize(256);
        for (int c = 0; c < 256; ++c) d.Fading[static_cast<size_t>(c)] = static_cast<uint8_t>(c < 16 ? c + 100 : c);
        frame_of(d, 0);
        d.Frame[30] = 7;
        std::vector<uint8_t> screen(BUFFER_W * BUFFER_H);
        for (uint8_t& p : screen) p = static_cast<uint8_t>(Pick(0, 255));
        auto expect_model = [&](void* record, const char* what) {
            std::vector<uint8_t> want = screen;
            Model(d, want);
            ASSERT_EQ(Run(d, record, screen), want) << what << ", flags 0x" << std::hex << flags;
        };
        Reset_Keyframe_Cache();
        KeyframeCacheOn = true;
        std::vector<uint8_t> file;
        void* record = Record(d, file);
        ASSERT_NE(record, nullptr);
        expect_model(record, "first draw");
        expect_model(record, "again");
        for (int c = 0; c < 256; ++c) d.Fading[static_cast<size_t>(c)] = static_cast<uint8_t>(255 - c);
        expect_model(record, "the table changed in place");
        std::vector<uint8_t> other(256);
        for (int c = 0; c < 256; ++c) other[static_cast<size_t>(c)] = static_cast<uint8_t>(c ^ 0x55);
        std::swap(other, d.Fading);
        expect_model(record, "another table");
        std::swap(other, d.Fading);
        expect_model(record, "the first table again");
        d.Count = 3;
        expect_model(record, "the table taken three times");
        d.Count = 1;
        // Colour 0x55 turns into 0, which is drawn.
        d.Frame[40] = 0x55;
        d.Fading[0x55] = 0;
        Reset_Keyframe_Cache();
        record = Record(d, file);
        ASSERT_NE(record, nullptr);
        expect_model(record, "a colour faded to 0");
        // Another frame in the record the last one had, under the same table.
        Reset_Keyframe_Cache();
        d.Fading[0x55] = 0x56;
        record = Record(d, file);
        expect_model(record, "before the frame changes");
        Reset_Keyframe_Cache();
        frame_of(d, 2);
        // The first record of an emptied cache: the place the last one had.
        record = Record(d, file);
        expect_model(record, "another frame in the same record");
    }
}

// Plain transparency goes a vector at a time, the last vector of a line
// overlapping the one before: every width from 1 to 200, at every alignment,
// whole and clipped at each side, through the general path and the line
// classes, against the pixel rule, in a view inside a larger buffer so that
// a write outside the view shows.
TEST_F(ShapeBlit, TransparentDrawsOfEveryWidthFollowThePixelRule)
{
    constexpr int WIDE_W = 260, WIDE_H = 7, VIEW_LEFT = 3, VIEW_TOP = 2, VIEW_WIDE = 240, VIEW_HIGH = 4;
    for (int width = 1; width <= 200; ++width) {
        Draw d;
        d.Width = width;
        d.Height = 4;
        d.Flags = BLIT_SKIP_ZERO;
        d.Frame.resize(static_cast<size_t>(width * d.Height));
        for (int row = 0; row < d.Height; ++row) {
            for (int col = 0; col < width; ++col) {
                // A line of frame pixels only, one with zeros scattered and at
                // its ends, one of zeros only, one with a zero every 16th.
                bool zero = row == 1 ? (Pick(0, 3) == 0 || col == 0 || col == width - 1) : row == 2 ? true
                          : row == 3 ? col % 16 == 5 : false;
                d.Frame[static_cast<size_t>(row * width + col)] = zero ? 0 : static_cast<uint8_t>(Pick(1, 255));
            }
        }
        std::vector<uint8_t> file;
        KeyframeCacheOn = true;
        void* record = Record(d, file);
        ASSERT_NE(record, nullptr);
        KeyframeCacheOn = false;
        const int places[] = {width % 17, VIEW_WIDE - width - width % 5, -(width / 2) - 1, VIEW_WIDE - width / 2};
        for (int x : places) {
            d.X = x;
            d.Y = Pick(-1, 0);
            std::vector<uint8_t> screen(static_cast<size_t>(WIDE_W * WIDE_H));
            for (uint8_t& p : screen) p = static_cast<uint8_t>(Pick(0, 255));
            std::vector<uint8_t> want = screen;
            for (int row = 0; row < d.Height; ++row) {
                for (int col = 0; col < width; ++col) {
                    int vx = x + col, vy = d.Y + row;
                    if (vx < 0 || vy < 0 || vx >= VIEW_WIDE || vy >= VIEW_HIGH) continue;
                    uint8_t c = d.Frame[static_cast<size_t>(row * width + col)];
                    if (c != 0) want[static_cast<size_t>((VIEW_TOP + vy) * WIDE_W + VIEW_LEFT + vx)] = c;
                }
            }
            auto run = [&](void const* frame) {
                std::vector<uint8_t> memory = screen;
                PixelBufferClass buffer(WIDE_W, WIDE_H, memory.data(), WIDE_W * WIDE_H);
                ViewPortClass view(&buffer, VIEW_LEFT, VIEW_TOP, VIEW_WIDE, VIEW_HIGH);
                Blit_Shape_Frame(d.X, d.Y, d.Width, d.Height, frame, view, d.Flags);
                return memory;
            };
            SCOPED_TRACE(testing::Message() << "width " << width << " at " << x << "," << d.Y);
            ASSERT_EQ(run(d.Frame.data()), want) << "general path";
            KeyframeCacheOn = true;
            ASSERT_EQ(run(record), want) << "line classes";
            ASSERT_EQ(run(record), want) << "line classes again";
            KeyframeCacheOn = false;
        }
        if (width % 50 == 0) Reset_Keyframe_Cache();
    }
}

TEST_F(ShapeBlit, WorkedCases)
{
    std::vector<uint8_t> screen(BUFFER_W * BUFFER_H);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint8_t>(i & 0xFF);
    auto view_at = [](const std::vector<uint8_t>& b, int x, int y) {
        return b[static_cast<size_t>((VIEW_Y + y) * BUFFER_W + VIEW_X + x)];
    };
    Draw d;
    d.Width = 20;
    d.Height = 1;
    for (int i = 0; i < 20; ++i) d.Frame.push_back(static_cast<uint8_t>(100 + i));
    d.Flags = 0;
    d.X = -5;
    d.Y = 0;
    std::vector<uint8_t> got = Run(d, d.Frame.data(), screen);
    EXPECT_EQ(view_at(got, 0, 0), 105);
    EXPECT_EQ(view_at(got, 14, 0), 119);
    EXPECT_EQ(view_at(got, 15, 0), view_at(screen, 15, 0));
    d.X = VIEW_W;
    EXPECT_EQ(Run(d, d.Frame.data(), screen), screen);
    d.X = VIEW_W - 20;
    EXPECT_EQ(view_at(Run(d, d.Frame.data(), screen), VIEW_W - 1, 0), 119) << "ending at the edge is whole";

    // Centred: 7 x 5 at (10, 10) puts the top left at (7, 8).
    Draw c;
    c.Width = 7;
    c.Height = 5;
    c.Frame.assign(35, 9);
    c.Flags = BLIT_CENTRED;
    c.X = 10;
    c.Y = 10;
    got = Run(c, c.Frame.data(), screen);
    EXPECT_EQ(view_at(got, 7, 8), 9);
    EXPECT_EQ(view_at(got, 6, 8), view_at(screen, 6, 8));
    EXPECT_EQ(view_at(got, 7, 7), view_at(screen, 7, 7));

    // Fading three times: 5 -> 6 -> 7 -> 8.
    Draw f;
    f.Width = 1;
    f.Height = 1;
    f.Frame = {5};
    f.Fading.resize(256);
    for (int i = 0; i < 256; ++i) f.Fading[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    f.Fading[5] = 6;
    f.Fading[6] = 7;
    f.Fading[7] = 8;
    f.Flags = BLIT_FADING;
    f.Count = 3;
    f.X = f.Y = 0;
    EXPECT_EQ(view_at(Run(f, f.Frame.data(), screen), 0, 0), 8);
    f.Count = 64;
    EXPECT_EQ(view_at(Run(f, f.Frame.data(), screen), 0, 0), 5);

    // Shimmer with phase 9: +3, +2, +5; with phase -1 the first pixel reads
    // the next line's second entry (pitch - 3).
    Draw s;
    s.Width = 3;
    s.Height = 1;
    s.Frame = {1, 1, 1};
    s.Flags = BLIT_SHIMMER;
    s.Phase = 9;
    s.X = 10;
    s.Y = 4;
    got = Run(s, s.Frame.data(), screen);
    EXPECT_EQ(view_at(got, 10, 4), view_at(screen, 13, 4));
    EXPECT_EQ(view_at(got, 11, 4), view_at(screen, 13, 4));
    EXPECT_EQ(view_at(got, 12, 4), view_at(screen, 17, 4));
    s.Phase = -1;
    got = Run(s, s.Frame.data(), screen);
    EXPECT_EQ(got[static_cast<size_t>((VIEW_Y + 4) * BUFFER_W + VIEW_X + 10)],
              screen[static_cast<size_t>((VIEW_Y + 4) * BUFFER_W + VIEW_X + 10 + BUFFER_W - 3)]);

    // Ghost: an entry of 0xFF draws the colour itself, an entry 1 row 1 at
    // the colour underneath.
    Draw g;
    g.Width = 2;
    g.Height = 1;
    g.Frame = {12, 13};
    g.Ghost.assign(256 + 512, 0);
    std::fill(g.Ghost.begin(), g.Ghost.begin() + 256, 0xFF);
    g.Ghost[13] = 1;
    for (int i = 0; i < 256; ++i) g.Ghost[static_cast<size_t>(512 + i)] = static_cast<uint8_t>(255 - i);
    g.Flags = BLIT_GHOST;
    g.X = 0;
    g.Y = 0;
    got = Run(g, g.Frame.data(), screen);
    EXPECT_EQ(view_at(got, 0, 0), 12);
    EXPECT_EQ(view_at(got, 1, 0), 255 - view_at(screen, 1, 0));
}

TEST_F(ShapeBlit, ShimmerNeverReadsPastTheBuffer)
{
    // A frame in the bottom right corner of a view that fills its buffer:
    // the next-line offsets point past the last line.
    std::vector<uint8_t> memory(16 * 8, 7);
    PixelBufferClass buffer(16, 8, memory.data(), 16 * 8);
    std::vector<uint8_t> frame(6 * 2, 1);
    Blit_Shape_Frame(10, 6, 6, 2, frame.data(), buffer, BLIT_SHIMMER, -3);
    EXPECT_EQ(memory.back(), 7);
}

}  // namespace
