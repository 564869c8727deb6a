// Animation files the data kit writes, opened loaded, streamed and without
// a work image; the path through the loop delta; damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "library/animfile.h"
#include "library/buffer.h"
#include "tests/support/testsupport.h"
#include "tools/datakit/shapewriter.h"

namespace {

using datakit::Picture;

constexpr int W = 30;
constexpr int H = 12;

// Draws slanted bands that move three pixels left per frame, in a colour of the frame's own. In
// row 0, frame 0 has 40 at x 0 to 3 and frame 1 has 41 at x 0. The colour makes a picture left
// from another frame fail the comparison.
Picture Frame(int n)
{
    Picture p(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) p.At(x, y) = static_cast<uint8_t>(((x + n * 3) / 4 + y) % 7 == 0 ? 40 + n : 5);
    }
    return p;
}

class Animations : public testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 0; n < 10; ++n) Frames.push_back(Frame(n));
        for (int i = 0; i < 768; ++i) Palette[i] = static_cast<uint8_t>(i % 63);
    }
    // The temporary stream closes at the end of its statement, so the bytes are written out before
    // the path is used. A name used again replaces the earlier file's contents.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = Dir.File(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The view's picture at (4, 3).
    std::vector<uint8_t> Shown()
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < H; ++y) {
            // View starts at (1, 2) on the page, so the picture's top left pixel is byte (3 + 2) *
            // 64 + 4 + 1 = 325 of Screen.
            for (int x = 0; x < W; ++x) out.push_back(Screen[static_cast<size_t>((y + 3 + 2) * 64 + x + 4 + 1)]);
        }
        return out;
    }
    testsupport::TempDir Dir;
    std::vector<Picture> Frames;
    uint8_t Palette[768];
    // Screen, Page and View must stay declared in this order: Page takes a pointer to Screen's
    // bytes and View one to Page. Refill Screen in place, since growing it could move the bytes
    // Page points to.
    std::vector<uint8_t> Screen = std::vector<uint8_t>(64 * 40, 0);
    PixelBufferClass Page{64, 40, Screen.data(), 64 * 40};
    ViewPortClass View{&Page, 1, 2, 60, 30};
};

TEST_F(Animations, EveryWayOfOpeningShowsTheFrames)
{
    // The animation carries its own offset of (2, 1), so drawing at (2, 2) puts the picture at (4,
    // 3), where Shown reads it.
    std::string path = Write("LOOP.ANQ", datakit::Write_Animation(Frames, 2, 1, true, Palette));
    for (unsigned options : {0u, ANIMATION_STREAM, ANIMATION_NO_IMAGE, ANIMATION_STREAM | ANIMATION_NO_IMAGE}) {
        SCOPED_TRACE(options);
        // Pixels left by the previous way of opening could otherwise let a draw that does nothing
        // pass.
        std::fill(Screen.begin(), Screen.end(), 0);
        uint8_t palette[768] = {};
        void* a = Open_Animation_File(path.c_str(), nullptr, 0, options, palette);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(std::memcmp(palette, Palette, 768), 0);
        EXPECT_EQ(Animation_Frames(a), 10);
        EXPECT_EQ(Animation_X(a), 2);
        EXPECT_EQ(Animation_Y(a), 1);
        EXPECT_EQ(Animation_Width(a), W);
        EXPECT_NE(Animation_Has_Palette(a), 0);
        EXPECT_EQ(Animation_Current_Frame(a), 10) << "nothing shown yet";
        // Frames are reached from the one drawn before, so the order mixes single steps, jumps,
        // the wrap from 9 to 0, moves backwards and a repeat.
        for (int f : {0, 1, 2, 5, 9, 0, 8, 2, 3, 3, 7, 4}) {
            SCOPED_TRACE(f);
            ASSERT_TRUE(Draw_Animation_Frame(a, View, f, 2, 2));
            EXPECT_EQ(Shown(), Frames[static_cast<size_t>(f)].Pixels);
        }
        EXPECT_FALSE(Draw_Animation_Frame(a, View, 10, 2, 2));
        EXPECT_FALSE(Draw_Animation_Frame(a, View, -1, 2, 2));
        Close_Animation_File(a);
    }
    EXPECT_FALSE(Draw_Animation_Frame(nullptr, View, 0, 0, 0));
    EXPECT_EQ(Open_Animation_File(Dir.File("NONE.ANQ").c_str(), nullptr, 0, 0, nullptr), nullptr);
}

// The loop delta joins frame 9 to frame 0, which makes the ten frames a ring, and the shorter way
// round is expected. From 8 to 2 is 6 steps back but 4 forwards, through 9, 0, 1 and 2; from 1 to
// 8 is 3 back, through 0, 9 and 8.
TEST_F(Animations, TheLoopDeltaShortensThePath)
{
    struct Case {
        bool Loop;
        int From, To;
        uint32_t Steps;
    };
    const Case cases[] = {{true, 9, 0, 1}, {false, 9, 0, 9}, {true, 8, 2, 4}, {false, 8, 2, 6},
                          {true, 1, 8, 3}, {true, 4, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " to " << c.To << (c.Loop ? " loop" : ""));
        std::string path = Write(c.Loop ? "A.ANQ" : "B.ANQ", datakit::Write_Animation(Frames, 0, 0, c.Loop));
        void* a = Open_Animation_File(path.c_str(), nullptr, 0, 0, nullptr);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(Draw_Animation_Frame(a, View, c.From, 4, 3));
        // The counter runs on from draw to draw and reaching From may take steps too, so the
        // difference over the second draw is compared.
        uint32_t before = Animation_Steps_Taken();
        ASSERT_TRUE(Draw_Animation_Frame(a, View, c.To, 4, 3));
        EXPECT_EQ(Animation_Steps_Taken() - before, c.Steps);
        EXPECT_EQ(Shown(), Frames[static_cast<size_t>(c.To)].Pixels);
        Close_Animation_File(a);
    }
}

TEST_F(Animations, CallerMemoryAndTheFirstFrameCombined)
{
    std::vector<uint8_t> file = datakit::Write_Animation(Frames, 0, 0, true, nullptr, true);
    std::string path = Write("XOR.ANQ", file);
    // The delta size is stored low byte first. The minimum is a work image of 30 * 12 = 360 bytes,
    // the delta size and 6 more; one byte less is refused.
    int delta_size = file[10] | (file[11] << 8);
    int minimum = W * H + delta_size + 6;
    std::vector<uint8_t> memory(static_cast<size_t>(minimum));
    EXPECT_EQ(Open_Animation_File(path.c_str(), memory.data(), minimum - 1, 0, nullptr), nullptr);
    void* a = Open_Animation_File(path.c_str(), memory.data(), minimum, 0, nullptr);
    // The handle is the caller's block itself, so memory must outlive its use.
    ASSERT_EQ(a, memory.data());
    EXPECT_EQ(Animation_Buffer_Size(a), minimum) << "only the minimum fits: the frames stream";
    ASSERT_TRUE(Draw_Animation_Frame(a, View, 6, 4, 3));
    EXPECT_EQ(Shown(), Frames[6].Pixels);
    Close_Animation_File(a);

    // Without a work image the first frame combines with what the view shows.
    std::fill(Screen.begin(), Screen.end(), 0x0F);
    a = Open_Animation_File(path.c_str(), nullptr, 0, ANIMATION_NO_IMAGE, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(Draw_Animation_Frame(a, View, 0, 4, 3));
    std::vector<uint8_t> want = Frames[0].Pixels;
    // The combining is an exclusive or: over 0x0F, frame 0's background 5 shows as 10 and its
    // colour 40 as 39.
    for (uint8_t& p : want) p ^= 0x0F;
    EXPECT_EQ(Shown(), want);
    EXPECT_FALSE(Draw_Animation_Frame(a, View, 1, 40, 3)) << "would leave the view";
    Close_Animation_File(a);
}

// Damaged files are drawn into a view over a heap buffer of exactly the
// picture's size, where the sanitizer sees any write outside it.
TEST_F(Animations, DamagedFilesAreRefusedOrDrawnWithinBounds)
{
    std::vector<uint8_t> file = datakit::Write_Animation(Frames, 0, 0, true, Palette);
    // 14 bytes of header, twelve four-byte offsets and 768 bytes of palette make 830, so the cut
    // at 816 must be refused and the one at 833 may open.
    const size_t header_end = 14 + 4 * (10 + 2) + 768;
    const unsigned all_options[] = {0u, ANIMATION_STREAM, ANIMATION_NO_IMAGE, ANIMATION_STREAM | ANIMATION_NO_IMAGE};
    // The cut is clamped to the file's size, so the last pass covers the undamaged file whatever
    // its length, and the break below ends the loop there.
    for (size_t cut = 0;; cut = std::min(cut + 17, file.size())) {
        SCOPED_TRACE(cut);
        std::string path = Write("CUT.ANQ", std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(cut)));
        for (unsigned options : all_options) {
            SCOPED_TRACE(options);
            void* a = Open_Animation_File(path.c_str(), nullptr, 0, options, nullptr);
            // A file without its whole header, offsets and palette is refused.
            if (cut < header_end) {
                EXPECT_EQ(a, nullptr);
            }
            // Past the header either answer is accepted, but a file that opens must draw the
            // frames asked for, even with deltas cut off.
            if (a == nullptr) continue;
            std::vector<uint8_t> exact(W * H);
            PixelBufferClass page(W, H, exact.data(), W * H);
            ViewPortClass view(&page, 0, 0, W, H);
            for (int f : {0, 5, 9, 2}) {
                ASSERT_TRUE(Draw_Animation_Frame(a, view, f, 0, 0));
                EXPECT_EQ(Animation_Current_Frame(a), f);
                // The whole file draws every frame as it was written.
                if (cut == file.size()) {
                    EXPECT_EQ(exact, Frames[static_cast<size_t>(f)].Pixels) << f;
                }
            }
            Close_Animation_File(a);
        }
        if (cut == file.size()) break;
    }
    // A fixed start value gives the same damage on each run, so a failing round can be repeated.
    uint32_t state = 7;
    int opened = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> hurt = file;
        for (int k = 0; k < 3; ++k) {
            state = state * 1103515245u + 12345u;
            hurt[(state >> 8) % hurt.size()] = static_cast<uint8_t>(state >> 24);
        }
        std::string path = Write("HURT.ANQ", hurt);
        void* a = Open_Animation_File(path.c_str(), nullptr, 0, all_options[round % 4], nullptr);
        if (a == nullptr) continue;
        ++opened;
        // The picture may be any size now: a heap buffer of exactly that.
        int width = Animation_Width(a);
        int height = Animation_Height(a);
        std::vector<uint8_t> exact(static_cast<size_t>(width) * static_cast<size_t>(height));
        PixelBufferClass page(width, height, exact.data(), width * height);
        ViewPortClass view(&page, 0, 0, width, height);
        for (int f : {0, 5, 9, 2}) {
            // The damage may have changed the offset in the header. Taking it off again puts the
            // picture at (0, 0), where it fills the view exactly. A refused draw is accepted here.
            if (Draw_Animation_Frame(a, view, f, -Animation_X(a), -Animation_Y(a))) {
                EXPECT_EQ(Animation_Current_Frame(a), f);
            }
        }
        Close_Animation_File(a);
    }
    // With few files opening, the drawing above would hardly be tested.
    EXPECT_GT(opened, 100);
}

TEST_F(Animations, HeadersBeyondTheirBuffersOrAnyScreenAreRefused)
{
    std::vector<uint8_t> file = datakit::Write_Animation(Frames, 0, 0, true);
    auto get16 = [&](size_t at) { return file[at] | (file[at + 1] << 8); };
    auto put16 = [](std::vector<uint8_t>& bytes, size_t at, int value) {
        bytes[at] = static_cast<uint8_t>(value);
        bytes[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    // The first delta's stored size, and the delta size that makes a buffer
    // of exactly that (the buffer is the delta size + 6 - 43 bytes).
    int first = static_cast<int>((file[18] | (file[19] << 8)) - (file[14] | (file[15] << 8)));
    // A first delta of 100 bytes gives 137, since 137 + 6 - 43 is 100; a delta size one lower
    // leaves room for 99.
    int fits = first + ANIMATION_HEADER_SIZE - 6;
    ASSERT_GE(get16(10), fits);
    struct Case {
        const char* What;
        int DeltaSize, Width, Height;
        bool Opens;
    };
    const Case cases[] = {
        {"a delta buffer that holds the first delta", fits, W, H, true},
        {"a delta buffer smaller than the first delta", fits - 1, W, H, false},
        {"1,024 x 1,024 pixels", fits, 1024, 1024, true},
        {"1,025 x 1,024 pixels", fits, 1025, 1024, false},
        {"65,535 x 65,535 pixels", fits, 65535, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = file;
        put16(bytes, 10, c.DeltaSize);
        put16(bytes, 6, c.Width);
        put16(bytes, 8, c.Height);
        std::string path = Write("HEAD.ANQ", bytes);
        for (unsigned options : {0u, ANIMATION_NO_IMAGE}) {
            void* a = Open_Animation_File(path.c_str(), nullptr, 0, options, nullptr);
            EXPECT_EQ(a != nullptr, c.Opens) << options;
            // Refused files pass null here, so closing has to accept it.
            Close_Animation_File(a);
        }
    }
}

}  // namespace
