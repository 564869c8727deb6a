// Keyframe files the data kit writes, decoded with the cache off and on;
// the pools' limits; damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/keyframe.h"
#include "library/memory.h"
#include "tools/datakit/shapewriter.h"

namespace {

using datakit::FrameKind;
using datakit::Picture;

// Draws a disc of colour 100 + n over a fixed pattern of 8 x 8 blocks. Its centre moves two pixels
// a frame, from x = 5 in frame 0 to x = 19 in frame 7, so neighbouring frames differ only around
// the disc.
Picture Frame(int width, int height, int n)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool inside = (x - n * 2 - 5) * (x - n * 2 - 5) + (y - 10) * (y - 10) < 40;
            p.At(x, y) = static_cast<uint8_t>(inside ? 100 + n : ((x ^ y) & 8 ? 3 : 0));
        }
    }
    return p;
}

// The cache and its two switches are global, so they are put back both before and after each test;
// a test that wants the cache turns it on itself.
class Keyframes : public testing::Test {
protected:
    void SetUp() override
    {
        Reset_Keyframe_Cache();
        KeyframeCacheOn = false;
        UseTemporaryKeyframes = false;
        for (int n = 0; n < 8; ++n) Frames.push_back(Frame(40, 21, n));
        // One kind for each frame, making two chains: frames 0 to 4 build on key frame 0, and
        // frames 5 to 7 on key frame 5.
        Kinds = {FrameKind::KEY,   FrameKind::KEY_DELTA, FrameKind::DELTA, FrameKind::DELTA,
                 FrameKind::DELTA, FrameKind::KEY,       FrameKind::KEY_DELTA, FrameKind::DELTA};
        for (int i = 0; i < 768; ++i) Palette[i] = static_cast<uint8_t>(i % 64);
    }
    void TearDown() override
    {
        Reset_Keyframe_Cache();
        KeyframeCacheOn = false;
        UseTemporaryKeyframes = false;
    }
    // Takes whatever Decode_Keyframe returned, the work buffer or a cache record, and lets
    // Keyframe_Cache_Address find the pixels. It copies 40 x 21 = 840 bytes, so it suits only the
    // fixture's own frames.
    std::vector<uint8_t> Pixels(const void* result)
    {
        const auto* p = static_cast<const uint8_t*>(Keyframe_Cache_Address(const_cast<void*>(result)));
        return std::vector<uint8_t>(p, p + 40 * 21);
    }
    std::vector<Picture> Frames;
    std::vector<FrameKind> Kinds;
    uint8_t Palette[768];
    // Large enough for the biggest frames used here, 250 x 250 = 62,500 bytes.
    uint8_t Work[65000];
};

TEST_F(Keyframes, EveryKindDecodesWithAndWithoutPaletteAndCache)
{
    for (bool palette : {false, true}) {
        for (bool cache : {false, true}) {
            SCOPED_TRACE(testing::Message() << "palette " << palette << " cache " << cache);
            Reset_Keyframe_Cache();
            KeyframeCacheOn = cache;
            // Written anew for each combination, because decoding with the cache on marks the
            // file's own header.
            std::vector<uint8_t> file = datakit::Write_Keyframes(Frames, Kinds, palette ? Palette : nullptr);
            ASSERT_FALSE(file.empty());
            EXPECT_EQ(Keyframe_Count(file.data()), 8);
            EXPECT_EQ(Keyframe_Width(file.data()), 40);
            EXPECT_EQ(Keyframe_Height(file.data()), 21);
            uint8_t got_palette[768];
            EXPECT_EQ(Keyframe_Palette(file.data(), file.size(), got_palette), palette);
            if (palette) {
                EXPECT_EQ(std::memcmp(got_palette, Palette, 768), 0);
            }
            // Out of order, so that chains are decoded from their start.
            for (int n : {4, 0, 7, 2, 1, 3, 6, 5}) {
                SCOPED_TRACE(n);
                void* result = Decode_Keyframe(file.data(), file.size(), n, Work, sizeof(Work));
                ASSERT_NE(result, nullptr);
                // Without the cache the caller's buffer comes back; with it, a pointer to a
                // record, which must not be read as pixels directly.
                EXPECT_EQ(result == Work, !cache);
                EXPECT_EQ(Pixels(result), Frames[static_cast<size_t>(n)].Pixels);
            }
            // Eight frames are numbered 0 to 7, so 8 is the first one refused.
            EXPECT_EQ(Decode_Keyframe(file.data(), file.size(), 8, Work, sizeof(Work)), nullptr);
            EXPECT_EQ(Keyframe_Word_2(file.data()), cache ? KEYFRAME_CACHE_MARK : 0);
        }
    }
}

TEST_F(Keyframes, CacheReturnsTheStoredRecordOnTheSecondDecode)
{
    KeyframeCacheOn = true;
    std::vector<uint8_t> file = datakit::Write_Keyframes(Frames, Kinds);
    // Equal bytes in a second buffer count as a second file, since the id is kept in each buffer's
    // header.
    std::vector<uint8_t> other = datakit::Write_Keyframes(Frames, Kinds);
    EXPECT_EQ(Decode_Keyframe(file.data(), file.size(), 8, Work, sizeof(Work)), nullptr);
    EXPECT_EQ(Keyframe_Word_2(file.data()), 0) << "a refused frame registers nothing";

    void* first = Decode_Keyframe(file.data(), file.size(), 0, Work, sizeof(Work));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Last_Keyframe_Size(), 40 * 21);
    EXPECT_EQ(Keyframe_Word_4(file.data()), 0) << "the first permanent id";
    auto* record = static_cast<KeyframeRecord*>(first);
    EXPECT_EQ(record->LineFlags, -1);
    EXPECT_EQ(record->InTemporaryPool, 0);
    // Overwrites the decoded pixels, so that a hit which decoded again would show in Work.
    std::memset(Work, 0xEE, sizeof(Work));
    EXPECT_EQ(Decode_Keyframe(file.data(), file.size(), 0, Work, sizeof(Work)), first)
        << "also for the record at the very start of its pool";
    EXPECT_EQ(Last_Keyframe_Size(), 0);
    EXPECT_EQ(Work[0], 0xEE) << "a cache hit decodes nothing";

    UseTemporaryKeyframes = true;
    void* theater = Decode_Keyframe(other.data(), other.size(), 3, Work, sizeof(Work));
    ASSERT_NE(theater, nullptr);
    // Permanent ids start at 0 and stay below KEYFRAME_PERMANENT_IDS; temporary ids start at that
    // number.
    EXPECT_EQ(Keyframe_Word_4(other.data()), KEYFRAME_PERMANENT_IDS);
    EXPECT_EQ(static_cast<KeyframeRecord*>(theater)->InTemporaryPool, 1);
    // The pool goes with the file, not with the switch of the moment.
    UseTemporaryKeyframes = false;
    EXPECT_EQ(Decode_Keyframe(other.data(), other.size(), 3, Work, sizeof(Work)), theater);
    EXPECT_EQ(Pixels(theater), Frames[3].Pixels);

    // Gives back the temporary pool and its ids, so the theater pointer must not be used after
    // this. The file's header still carries the released id.
    Release_Temporary_Keyframes();
    EXPECT_EQ(Keyframe_Cache_State().NextTemporaryId, KEYFRAME_PERMANENT_IDS);
    EXPECT_EQ(Keyframe_Cache_State().TemporaryFree, KEYFRAME_TEMPORARY_POOL_SIZE);
    UseTemporaryKeyframes = true;
    void* again = Decode_Keyframe(other.data(), other.size(), 3, Work, sizeof(Work));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Pixels(again), Frames[3].Pixels) << "a file with a released id is registered anew";
}

TEST_F(Keyframes, PoolsCheckTheirRoomBeforeStoring)
{
    KeyframeCacheOn = true;
    // Frames of 250 x 250 fill the 8,000,000-byte pools in 127 stores.
    std::vector<Picture> big;
    std::vector<FrameKind> kinds;
    for (int n = 0; n < 140; ++n) {
        // Each frame is filled with its own number plus one, 1 to 140, so a record that returned
        // another frame's pixels would be noticed.
        big.push_back(Picture(250, 250, static_cast<uint8_t>(n + 1)));
        kinds.push_back(FrameKind::KEY);
    }
    std::vector<uint8_t> file = datakit::Write_Keyframes(big, kinds);
    for (bool temporary : {true, false}) {
        SCOPED_TRACE(temporary ? "temporary pool" : "main pool");
        UseTemporaryKeyframes = temporary;
        // The first decode writes an id into the header and thereby ties the file to a pool, so
        // each pool gets a fresh copy.
        std::vector<uint8_t> copy = file;
        int stored = 0;
        int overflowed = 0;
        for (int n = 0; n < 140; ++n) {
            auto* r = static_cast<KeyframeRecord*>(Decode_Keyframe(copy.data(), copy.size(), n, Work, sizeof(Work)));
            ASSERT_NE(r, nullptr);
            auto* pixels = static_cast<uint8_t*>(Keyframe_Cache_Address(r));
            ASSERT_EQ(pixels[0], n + 1);
            ASSERT_EQ(pixels[250 * 250 - 1], n + 1);
            // A frame that no longer fits is still decoded, but its record carries 2 here instead
            // of 0 for the main pool or 1 for the temporary one.
            if (r->InTemporaryPool == 2) {
                ++overflowed;
            } else {
                ++stored;
            }
        }
        KeyframeCacheState state = Keyframe_Cache_State();
        int32_t left = temporary ? state.TemporaryFree : state.MainFree;
        EXPECT_GE(left, 0);
        EXPECT_LT(left, 62500 + 300);
        // 8,000,000 / 62,500 is exactly 128, but the pool also holds data besides pixels, so the
        // last frame doesn't fit. The other 140 - 127 = 13 frames overflow.
        EXPECT_EQ(stored, 127);
        EXPECT_EQ(overflowed, 13);
        if (!temporary) {
            EXPECT_TRUE(state.MainNearlyFull);
            Grow_Keyframe_Cache();
            EXPECT_EQ(Keyframe_Cache_State().MainSize, KEYFRAME_MAIN_POOL_SIZE + KEYFRAME_POOL_GROWTH);
            EXPECT_FALSE(Keyframe_Cache_State().MainNearlyFull);
            // Frame 130 was among those that overflowed (127 to 139), so this decode has to store
            // it for the first time.
            auto* r = static_cast<KeyframeRecord*>(Decode_Keyframe(copy.data(), copy.size(), 130, Work, sizeof(Work)));
            EXPECT_EQ(r->InTemporaryPool, 0) << "stored once the pool has grown";
            EXPECT_EQ(static_cast<uint8_t*>(Keyframe_Cache_Address(r))[0], 131);
            // Frame 0 was stored before the growth. It is looked up again instead of through its
            // old pointer, because the pool may lie elsewhere now.
            EXPECT_EQ(static_cast<uint8_t*>(Keyframe_Cache_Address(
                          Decode_Keyframe(copy.data(), copy.size(), 0, Work, sizeof(Work))))[0],
                      1)
                << "records moved with the pool";
        }
    }
}

TEST_F(Keyframes, GrowthIsShieldedFromTheOutOfMemoryCallback)
{
    // The limit itself still gives false; one byte more gives true.
    EXPECT_FALSE(Check_Physical_Memory(16u * 1024 * 1024));
    EXPECT_TRUE(Check_Physical_Memory(16u * 1024 * 1024 + 1));
    KeyframeCacheOn = true;
    std::vector<Picture> big;
    std::vector<FrameKind> kinds;
    for (int n = 0; n < 130; ++n) {
        big.push_back(Picture(250, 250, 9));
        kinds.push_back(FrameKind::KEY);
    }
    std::vector<uint8_t> file = datakit::Write_Keyframes(big, kinds);
    // 130 frames are three more than the main pool takes, which leaves it nearly full, the state
    // in which it is grown.
    for (int n = 0; n < 130; ++n) Decode_Keyframe(file.data(), file.size(), n, Work, sizeof(Work));
    ASSERT_TRUE(Keyframe_Cache_State().MainNearlyFull);
    // The growth does not end the program on failure; the out-of-memory
    // callback is back afterwards.
    static int calls = 0;
    // A lambda converts to a plain function pointer only if it captures nothing, so the counter
    // has to be static.
    void (*hook)() = [] { ++calls; };
    Memory_Error.store(hook);
    Grow_Keyframe_Cache();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Memory_Error.load(), hook);
    // The callback is global, so it is taken out again before other tests run.
    Memory_Error.store(nullptr);
}

TEST_F(Keyframes, FilesBeyondTheIdTableStayUncached)
{
    KeyframeCacheOn = true;
    std::vector<uint8_t> tiny = datakit::Write_Keyframes({Picture(2, 2, 7)}, {FrameKind::KEY});
    // One file more than there are permanent ids. Each copy has its own header and so asks for an
    // id of its own.
    std::vector<std::vector<uint8_t>> files(KEYFRAME_PERMANENT_IDS + 1, tiny);
    for (auto& f : files) ASSERT_NE(Decode_Keyframe(f.data(), f.size(), 0, Work, sizeof(Work)), nullptr);
    EXPECT_EQ(Keyframe_Cache_State().NextPermanentId, KEYFRAME_PERMANENT_IDS);
    auto& last = files.back();
    // The file left without an id keeps an unmarked header, yet it still decodes, through a record
    // that belongs to neither pool.
    EXPECT_EQ(Keyframe_Word_2(last.data()), 0);
    auto* r = static_cast<KeyframeRecord*>(Decode_Keyframe(last.data(), last.size(), 0, Work, sizeof(Work)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->InTemporaryPool, 2);
    EXPECT_EQ(static_cast<uint8_t*>(Keyframe_Cache_Address(r))[3], 7);
}

// Ids given back with the cache: a file still in memory that carries its
// old id is never read from the frames of the file that id went to since,
// neither in the main pool nor in the temporary one.
TEST_F(Keyframes, AFileKeptOverAResetIsRegisteredAfresh)
{
    KeyframeCacheOn = true;
    for (bool temporary : {false, true}) {
        SCOPED_TRACE(temporary);
        UseTemporaryKeyframes = temporary;
        std::vector<uint8_t> kept = datakit::Write_Keyframes({Picture(2, 2, 7)}, {FrameKind::KEY});
        std::vector<uint8_t> other = datakit::Write_Keyframes({Picture(2, 2, 9)}, {FrameKind::KEY});
        ASSERT_NE(Decode_Keyframe(kept.data(), kept.size(), 0, Work, sizeof(Work)), nullptr);
        const int old_id = Keyframe_Word_4(kept.data());
        // Either call starts its ids over, so the next file registered gets the id that kept still
        // has in its header.
        if (temporary) Release_Temporary_Keyframes();
        else Reset_Keyframe_Cache();
        // The other file takes the id the kept one still carries.
        ASSERT_NE(Decode_Keyframe(other.data(), other.size(), 0, Work, sizeof(Work)), nullptr);
        ASSERT_EQ(Keyframe_Word_4(other.data()), old_id);
        void* r = Decode_Keyframe(kept.data(), kept.size(), 0, Work, sizeof(Work));
        ASSERT_NE(r, nullptr);
        // Both files now carry the same id, but the pixels tell them apart: 7 belongs to kept and
        // 9 to other.
        EXPECT_EQ(static_cast<uint8_t*>(Keyframe_Cache_Address(r))[3], 7);
        EXPECT_NE(Keyframe_Word_4(kept.data()), old_id);
        // Registering kept again must leave the other file's frames in place.
        r = Decode_Keyframe(other.data(), other.size(), 0, Work, sizeof(Work));
        EXPECT_EQ(static_cast<uint8_t*>(Keyframe_Cache_Address(r))[3], 9);
    }
}

TEST_F(Keyframes, DamagedFilesGiveNull)
{
    std::vector<uint8_t> file = datakit::Write_Keyframes(Frames, Kinds, Palette);
    // Every cut of the file is refused or decodes within its bounds: into a
    // heap buffer of exactly one frame, where the sanitizer sees a stray
    // write. A cut inside the header, the frame table or the palette is
    // always refused; the whole file decodes every frame.
    const size_t table_end = 14 + 8 * (8 + 2) + 768;
    // The step is capped at the file's size, so the last round always tries the whole file, and
    // the break below then ends the loop.
    for (size_t cut = 0;; cut = std::min(cut + 7, file.size())) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
        // Asks for the spare capacity to be dropped, so that a read past the cut leaves the
        // allocation.
        part.shrink_to_fit();
        for (int n = 0; n < 8; ++n) {
            std::vector<uint8_t> exact(40 * 21, 0xEE);
            void* result = Decode_Keyframe(part.empty() ? nullptr : part.data(), part.size(), n, exact.data(),
                                           static_cast<int32_t>(exact.size()));
            if (cut < table_end) {
                EXPECT_EQ(result, nullptr) << n;
            }
            if (result == nullptr) continue;
            EXPECT_EQ(result, exact.data());
            EXPECT_LE(Last_Keyframe_Size(), 40 * 21);
            if (cut == file.size()) {
                EXPECT_EQ(exact, Frames[static_cast<size_t>(n)].Pixels) << n;
            }
        }
        if (cut == file.size()) break;
    }
    std::vector<uint8_t> file2 = file;
    // A frame needs 840 bytes; 839 must be refused before anything is written past the end.
    EXPECT_EQ(Decode_Keyframe(file2.data(), file2.size(), 0, Work, 40 * 21 - 1), nullptr) << "a destination too small";
    // A delta frame whose chain names a later frame, or a key frame.
    std::vector<uint8_t> bad = file;
    // Entry 3 starts at byte 14 + 8 * 3 = 38, and byte 42 is where it names the frame it refers
    // to.
    bad[14 + 8 * 3 + 4] = 5;
    EXPECT_EQ(Decode_Keyframe(bad.data(), bad.size(), 3, Work, sizeof(Work)), nullptr);
    bad[14 + 8 * 3 + 4] = 0;
    EXPECT_EQ(Decode_Keyframe(bad.data(), bad.size(), 3, Work, sizeof(Work)), nullptr);
    // An offset past the end.
    bad = file;
    // Numbers are little-endian, so 0x7F in the third byte puts the offset at 127 * 65,536 =
    // 8,323,072 or more.
    bad[14 + 8 * 0 + 2] = 0x7F;
    EXPECT_EQ(Decode_Keyframe(bad.data(), bad.size(), 0, Work, sizeof(Work)), nullptr);
    // A frame of 65,536 bytes.
    bad = file;
    // Width is in bytes 6 and 7, height in bytes 8 and 9, low byte first: 256 x 256.
    bad[6] = 0;
    bad[7] = 1;
    bad[8] = 0;
    bad[9] = 1;
    EXPECT_EQ(Decode_Keyframe(bad.data(), bad.size(), 0, Work, sizeof(Work)), nullptr);
    // 65,535 x 65,535: refused without overflowing the size.
    for (int at = 6; at < 10; ++at) bad[static_cast<size_t>(at)] = 0xFF;
    EXPECT_EQ(Decode_Keyframe(bad.data(), bad.size(), 0, Work, sizeof(Work)), nullptr);
    // Random damage inside the data never crashes.
    uint32_t state = 1;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> hurt = file;
        for (int k = 0; k < 4; ++k) {
            // A fixed seed and wrapping unsigned arithmetic give the same damage on every run, so
            // a failure can be repeated.
            state = state * 1103515245u + 12345u;
            // Positions start at 14, so the header with the frame size stays whole, while the
            // table, the palette and the frame data can all be hit.
            hurt[14 + (state >> 8) % (hurt.size() - 14)] = static_cast<uint8_t>(state >> 24);
        }
        // The results are ignored: a damaged frame may decode to wrong pixels or give null, as
        // long as the call returns.
        for (int n = 0; n < 8; ++n) Decode_Keyframe(hurt.data(), hurt.size(), n, Work, sizeof(Work));
    }
}

}  // namespace
