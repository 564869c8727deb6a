#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "library/lcw.h"
#include "support/testsupport.h"
#include "codec_samples.h"

using codecsamples::Bytes;

namespace {

Bytes Pack(const Bytes& in)
{
    Bytes out(size_t(LCW_Pack_Bound(int(in.size()))));
    int size = LCW_Pack(in.data(), out.data(), int(in.size()));
    EXPECT_LE(size, int(out.size()));
    out.resize(size_t(size));
    return out;
}

Bytes Pack_Exhaustive(const Bytes& in)
{
    Bytes out(size_t(LCW_Pack_Bound(int(in.size()))));
    out.resize(size_t(LCW_Pack_Exhaustive(in.data(), out.data(), int(in.size()))));
    return out;
}

// Stream and destination are heap blocks of exactly their sizes.
struct Unpacked {
    int Result;
    Bytes Data;
};

Unpacked Unpack(const Bytes& stream, int size, bool limited = false)
{
    auto out = codecsamples::Heap_Copy(Bytes(size_t(size), 0xEE));
    auto in = codecsamples::Heap_Copy(stream);
    int result = limited ? LCW_Unpack_Limited(in.get(), out.get(), size, int(stream.size()))
                         : LCW_Unpack(in.get(), out.get(), size, int(stream.size()));
    return {result, Bytes(out.get(), out.get() + (result > 0 ? result : 0))};
}

Bytes Repeat(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Counting(int count, int first = 0)
{
    Bytes out;
    for (int i = 0; i < count; i++) out.push_back(uint8_t(first + i));
    return out;
}

}  // namespace

// The packer's output for inputs whose coding is known command by command.
TEST(LcwPack, WorkedExamples)
{
    struct Case {
        const char* Name;
        Bytes Input;
        Bytes Expected;
    };
    Bytes literals63 = {0xBF};
    literals63 = Concat(literals63, Counting(63));
    const Case cases[] = {
        {"nothing", {}, {0x80}},
        {"one byte", {0x41}, {0x81, 0x41, 0x80}},
        // The run reaching the end is counted without its last byte.
        {"100 equal", Repeat(0x41, 100), {0x81, 0x41, 0xFE, 98, 0, 0x41, 0x81, 0x41, 0x80}},
        {"65 equal", Repeat(0x41, 65), {0x81, 0x41, 0xFD, 0x00, 0x00, 0x80}},
        {"11 equal", Repeat(0x41, 11), {0x81, 0x41, 0x70, 0x01, 0x80}},
        {"repeated triple", {'A', 'B', 'C', 'A', 'B', 'C', 'A', 'B', 'C', 'A', 'B', 'C'},
         {0x83, 'A', 'B', 'C', 0x60, 0x03, 0x80}},
        // The 64th literal opens a new run.
        {"64 literals", Counting(64), Concat(literals63, {0x81, 63, 0x80})},
        {"two literals", {1, 2}, {0x82, 1, 2, 0x80}},
        // A match of 70 is a long absolute copy.
        {"long copy", Concat(Counting(70), Counting(70)),
         Concat(Concat({0xBF}, Counting(63)), Concat(Concat({0x87}, Counting(7, 63)), {0xFF, 70, 0, 0, 0, 0x80}))},
        // Two bytes of a match are not worth a copy.
        {"short match", {1, 2, 9, 1, 2}, {0x85, 1, 2, 9, 1, 2, 0x80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pack(c.Input), c.Expected) << c.Name;
        EXPECT_EQ(Pack_Exhaustive(c.Input), c.Expected) << c.Name;
    }
}

// Among equally long matches the nearest wins; a short match farther than
// 4095 bytes back becomes an absolute copy.
TEST(LcwPack, MatchChoice)
{
    Bytes far = Concat(Concat({7, 8, 9}, codecsamples::Noise(5000, 11, 4)), {0x77, 0x66});
    far = Concat(far, {7, 8, 9});
    // Noise of four symbols never holds 7, 8, 9 or 0x77 0x66.
    Bytes packed = Pack(far);
    ASSERT_GE(packed.size(), 5u);
    Bytes tail(packed.end() - 4, packed.end());
    EXPECT_EQ(tail, (Bytes{0xC0, 0x00, 0x00, 0x80}));

    Bytes twice = Concat(Concat({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}), {1, 2, 3, 4, 5});
    // One overlapping copy of 10 from distance 5.
    EXPECT_EQ(Pack(twice), (Bytes{0x85, 1, 2, 3, 4, 5, 0x70, 0x05, 0x80}));

    Bytes nearest = {1, 2, 3, 0x10, 1, 2, 3, 0x20, 1, 2, 3};
    // Both earlier 1 2 3 match three bytes; the copy comes from distance 4.
    Bytes expected = {0x84, 1, 2, 3, 0x10, 0x00, 0x04, 0x81, 0x20, 0x00, 0x04, 0x80};
    EXPECT_EQ(Pack(nearest), expected);
}

// The hash-chain search must make exactly the bytes of the plain search.
TEST(LcwPack, ChainSearchMatchesExhaustiveSearch)
{
    for (size_t size : {1u, 2u, 3u, 64u, 65u, 66u, 1000u, 8192u}) {
        for (const auto& sample : codecsamples::Samples(size, uint32_t(size))) {
            EXPECT_EQ(Pack(sample.Data), Pack_Exhaustive(sample.Data)) << sample.Name << " " << size;
        }
    }
    // The whole 16-bit range, with offsets and counts at their limits.
    for (const auto& sample : codecsamples::Samples(LCW_MAX_INPUT, 99)) {
        if (sample.Name == "two symbols" || sample.Name == "four symbols") continue;  // quadratic reference
        EXPECT_EQ(Pack(sample.Data), Pack_Exhaustive(sample.Data)) << sample.Name;
    }
    for (const auto& sample : codecsamples::Samples(16384, 7)) {
        EXPECT_EQ(Pack(sample.Data), Pack_Exhaustive(sample.Data)) << sample.Name;
    }
}

// Runs and two values alternating, in patches of every length and phase,
// side by side and ending with the input: the search passes over such
// stretches whole and must still pick what the plain search picks. Of many
// values, the lists of pairs of values share places.
TEST(LcwPack, PeriodicStretchesPackAsThePlainSearchDoes)
{
    std::mt19937 random(31);
    for (int round = 0; round < 90; ++round) {
        Bytes data;
        size_t size = 100 + random() % 3000;
        const unsigned values = round < 60 ? 4 : 256;
        while (data.size() < size) {
            uint8_t a = uint8_t(random() % values), b = uint8_t(random() % values);
            unsigned kind = random() % 4, length = random() % 70 + 1;
            for (unsigned i = 0; i < length; ++i) data.push_back(kind == 0 || i % 2 != 0 ? a : b);
            if (kind == 3) data.push_back(uint8_t(random()));
        }
        if (round % 2 == 0) data.resize(size);
        ASSERT_EQ(Pack(data), Pack_Exhaustive(data)) << "round " << round << " size " << data.size();
    }
}

TEST(LcwPack, RoundTripsWithinTheBound)
{
    for (size_t size : {1u, 5u, 63u, 64u, 200u, 4096u, 8192u, 30000u, 65536u}) {
        for (const auto& sample : codecsamples::Samples(size, uint32_t(size) * 3)) {
            Bytes packed = Pack(sample.Data);
            EXPECT_LE(int(packed.size()), LCW_Pack_Bound(int(size))) << sample.Name;
            Unpacked back = Unpack(packed, int(size));
            EXPECT_EQ(back.Result, int(size)) << sample.Name << " " << size;
            EXPECT_EQ(back.Data, sample.Data) << sample.Name << " " << size;
            // One byte less room is a corrupt stream for the plain expander
            // and a clean cut for the limited one.
            EXPECT_EQ(Unpack(packed, int(size) - 1).Result, -1) << sample.Name;
            Unpacked cut = Unpack(packed, int(size) / 2, true);
            EXPECT_EQ(cut.Result, int(size) / 2);
            EXPECT_TRUE(std::equal(cut.Data.begin(), cut.Data.end(), sample.Data.begin())) << sample.Name;
        }
    }
}

// Copies alternating with single literals are the packer's worst case.
TEST(LcwPack, WorstCaseStaysWithinTheBound)
{
    Bytes head = codecsamples::Noise(4200, 5);
    Bytes data = head;
    for (size_t k = 0; k + 3 <= 4200 && data.size() < 9000; k += 7) {
        data.insert(data.end(), head.begin() + long(k), head.begin() + long(k) + 3);
        data.push_back(uint8_t(k * 31));
    }
    Bytes packed = Pack(data);
    EXPECT_LE(int(packed.size()), LCW_Pack_Bound(int(data.size())));
    EXPECT_EQ(Unpack(packed, int(data.size())).Data, data);
}

TEST(LcwPack, MoreThanSixteenBitsIsABrokenPrecondition)
{
    testsupport::ExitTrap trap;
    Bytes in(LCW_MAX_INPUT + 1), out(size_t(LCW_Pack_Bound(LCW_MAX_INPUT + 1)));
    EXPECT_THROW(LCW_Pack(in.data(), out.data(), int(in.size())), platform::ExitCalled);
}

TEST(LcwUnpack, WorkedExamples)
{
    struct Case {
        const char* Name;
        Bytes Stream;
        Bytes Expected;
    };
    const Case cases[] = {
        {"end only", {0x80}, {}},
        {"distance 1 count 10", {0x81, 0x41, 0x70, 0x01, 0x80}, Repeat(0x41, 11)},
        {"overlapping relative copy", {0x82, 1, 2, 0x20, 0x02, 0x80}, {1, 2, 1, 2, 1, 2, 1}},
        {"fill", {0xFE, 5, 0, 0x7A, 0x80}, Repeat(0x7A, 5)},
        {"absolute copy", {0x82, 'A', 'B', 0xC1, 0, 0, 0x80}, {'A', 'B', 'A', 'B', 'A', 'B'}},
        {"long absolute copy", {0x81, 9, 0xFF, 5, 0, 0, 0, 0x80}, Repeat(9, 6)},
        {"empty fill and copy", {0x81, 9, 0xFE, 0, 0, 1, 0xFF, 0, 0, 0, 0, 0x80}, {9}},
        {"bytes after the end", {0x81, 9, 0x80, 0x81, 1}, {9}},
    };
    for (const Case& c : cases) {
        Unpacked out = Unpack(c.Stream, int(c.Expected.size()));
        EXPECT_EQ(out.Result, int(c.Expected.size())) << c.Name;
        EXPECT_EQ(out.Data, c.Expected) << c.Name;
    }
}

// Corrupt streams end with -1; the limited expander treats only the room as a
// limit, never a broken command.
TEST(LcwUnpack, CorruptStreamsFail)
{
    struct Case {
        const char* Name;
        Bytes Stream;
        int Room;
        int Limited;  // the limited expander's result
    };
    const Case cases[] = {
        {"nothing", {}, 8, -1},
        {"no end command", {0x81, 0x41}, 8, -1},
        {"literal past the input", {0x83, 0x41, 0x42}, 8, -1},
        {"relative copy cut off", {0x81, 0x41, 0x00}, 8, -1},
        {"relative copy before the start", {0x00, 0x01, 0x80}, 8, -1},
        {"relative copy too far back", {0x81, 0x41, 0x00, 0x02, 0x80}, 8, -1},
        {"relative copy of distance 0", {0x81, 0x41, 0x00, 0x00, 0x80}, 8, -1},
        {"absolute copy of unwritten bytes", {0x81, 0x41, 0xC0, 0x01, 0x00, 0x80}, 8, -1},
        {"long copy of unwritten bytes", {0x81, 0x41, 0xFF, 3, 0, 1, 0, 0x80}, 8, -1},
        {"absolute copy cut off", {0x81, 0x41, 0xC0, 0x00}, 8, -1},
        {"fill cut off", {0xFE, 0x10, 0x00}, 8, -1},
        {"long copy cut off", {0x81, 0x41, 0xFF, 3, 0, 0}, 8, -1},
        {"fill beyond the room", {0xFE, 0x10, 0x00, 0x41, 0x80}, 8, 8},
        {"literals beyond the room", {0x84, 1, 2, 3, 4, 0x80}, 3, 3},
        {"copy beyond the room", {0x81, 1, 0x70, 0x01, 0x80}, 4, 4},
        {"huge long copy", {0x81, 1, 0xFF, 0xFF, 0xFF, 0, 0, 0x80}, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unpack(c.Stream, c.Room).Result, -1) << c.Name;
        EXPECT_EQ(Unpack(c.Stream, c.Room, true).Result, c.Limited) << c.Name;
    }
    EXPECT_EQ(LCW_Unpack(nullptr, nullptr, 0, 0), -1);
}

// The limited expander cuts the last command short and stops there, whether
// or not the rest of the stream is sound.
TEST(LcwUnpack, LimitedStopsAtTheRoom)
{
    Unpacked fill = Unpack({0xFE, 0x10, 0x00, 0x41, 0x99}, 5, true);
    EXPECT_EQ(fill.Result, 5);
    EXPECT_EQ(fill.Data, Repeat(0x41, 5));
    Unpacked literal = Unpack({0x83, 1, 2, 3, 0x80}, 2, true);
    EXPECT_EQ(literal.Data, (Bytes{1, 2}));
    Unpacked ended = Unpack({0x82, 1, 2, 0x80}, 10, true);
    EXPECT_EQ(ended.Result, 2);
    EXPECT_EQ(Unpack({0x80}, 0, true).Result, 0);
}

namespace {

// The expansion rule a byte at a time, for sound streams only.
Bytes Plain_Expand(const Bytes& s)
{
    Bytes out;
    size_t ip = 0;
    auto u16 = [&](size_t at) { return size_t(s[at]) | size_t(s[at + 1]) << 8; };
    for (;;) {
        uint8_t c = s[ip];
        if (c == 0x80) return out;
        size_t count = 0, from = 0;
        if (c < 0x80) {
            count = ((c >> 4) & 7) + 3;
            from = out.size() - ((c & 0x0F) << 8 | s[ip + 1]);
            ip += 2;
        } else if (c < 0xC0) {
            out.insert(out.end(), s.begin() + long(ip) + 1, s.begin() + long(ip) + 1 + (c & 0x3F));
            ip += 1 + (c & 0x3F);
            continue;
        } else if (c < 0xFE) {
            count = (c & 0x3F) + 3;
            from = u16(ip + 1);
            ip += 3;
        } else if (c == 0xFE) {
            out.insert(out.end(), u16(ip + 1), s[ip + 3]);
            ip += 4;
            continue;
        } else {
            count = u16(ip + 1);
            from = u16(ip + 3);
            ip += 5;
        }
        for (size_t k = 0; k < count; ++k) {
            uint8_t byte = out[from + k];  // read before the push may move the bytes
            out.push_back(byte);
        }
    }
}

}  // namespace

// Every command at every length, copies at every distance class (a repeated
// byte, patterns shorter than a word, than a vector, and apart), against the
// plain rule; destinations of exactly the output's size at every alignment,
// so that a write past either end shows, and the limited expander cut at any
// room.
TEST(LcwUnpack, EveryCommandLengthAndDistanceFollowsThePlainRule)
{
    std::mt19937 random(2024);
    auto pick = [&](int low, int high) { return low + int(random() % unsigned(high - low + 1)); };
    for (int round = 0; round < 4000; ++round) {
        Bytes stream;
        int made = 0;
        int first = pick(1, 63);
        stream.push_back(uint8_t(0x80 + first));
        for (int i = 0; i < first; ++i) stream.push_back(uint8_t(pick(0, 255)));
        made += first;
        for (int commands = pick(1, 6); commands > 0; --commands) {
            int kind = pick(0, 4);
            // Near copies favour the distances where the copy changes its way.
            int near = std::min(made, pick(0, 2) == 0 ? pick(1, 70) : pick(1, 20));
            if (kind == 0) {
                int count = pick(3, 10);
                stream.push_back(uint8_t((count - 3) << 4 | near >> 8));
                stream.push_back(uint8_t(near));
                made += count;
            } else if (kind == 1) {
                int count = pick(0, 63);
                stream.push_back(uint8_t(0x80 + count));
                for (int i = 0; i < count; ++i) stream.push_back(uint8_t(pick(0, 255)));
                made += count;
                if (count == 0) stream.back() = 0x81, stream.push_back(7), made += 1;
            } else if (kind == 2) {
                int count = pick(3, 64);  // 0xC0-0xFD
                int from = made - near;
                stream.insert(stream.end(), {uint8_t(0xC0 | (count - 3)), uint8_t(from), uint8_t(from >> 8)});
                made += count;
            } else if (kind == 3) {
                int count = pick(0, 200);
                stream.insert(stream.end(), {0xFE, uint8_t(count), uint8_t(count >> 8), uint8_t(pick(0, 255))});
                made += count;
            } else {
                int count = pick(0, 200);
                int from = pick(0, 1) == 0 ? made - near : pick(0, made - 1);
                stream.insert(stream.end(), {0xFF, uint8_t(count), uint8_t(count >> 8), uint8_t(from), uint8_t(from >> 8)});
                made += count;
            }
        }
        stream.push_back(0x80);
        Bytes want = Plain_Expand(stream);
        ASSERT_EQ(int(want.size()), made);

        int offset = round % 16;
        auto block = std::make_unique<uint8_t[]>(size_t(offset + made));
        auto in = codecsamples::Heap_Copy(stream);
        ASSERT_EQ(LCW_Unpack(in.get(), block.get() + offset, made, int(stream.size())), made) << "round " << round;
        ASSERT_EQ(Bytes(block.get() + offset, block.get() + offset + made), want) << "round " << round;
        int room = pick(0, made);
        Unpacked cut = Unpack(stream, room, true);
        ASSERT_EQ(cut.Result, room) << "round " << round;
        ASSERT_EQ(cut.Data, Bytes(want.begin(), want.begin() + room)) << "round " << round;
    }
}

// The expander copies in whole pieces that may run past a command's end while
// the destination has room behind it. Each kind of command, at distances that
// take each way of copying, placed so that it ends 0..130 bytes before the end
// of a destination of exactly the output's size (and a source that runs on
// past the end command, or is named longer than it is): the output follows
// the plain rule and nothing is read or written outside.
TEST(LcwUnpack, CommandsNearTheDestinationsEndStayInside)
{
    struct Probe {
        const char* Name;
        Bytes Command;
        int Count;
    };
    const int prefix = 200;  // literal bytes the copies draw on
    std::vector<Probe> probes;
    for (int distance : {1, 2, 3, 5, 7, 8, 12, 15, 16, 17, 31, 32, 33, 40, 79, 80, 200}) {
        for (int count : {3, 7, 10}) {
            probes.push_back({"short copy", {uint8_t((count - 3) << 4 | distance >> 8), uint8_t(distance)}, count});
        }
        for (int count : {3, 17, 33, 64}) {
            int from = prefix - distance;
            probes.push_back({"copy", {uint8_t(0xC0 | (count - 3)), uint8_t(from), uint8_t(from >> 8)}, count});
        }
        int from = prefix - distance;
        for (int count : {65, 96, 97, 150}) {
            probes.push_back({"long copy", {0xFF, uint8_t(count), 0, uint8_t(from), uint8_t(from >> 8)}, count});
        }
    }
    for (int count : {1, 15, 16, 17, 31, 32, 33, 63}) {
        Bytes literal{uint8_t(0x80 + count)};
        for (int i = 0; i < count; ++i) literal.push_back(uint8_t(0xA0 + i));
        probes.push_back({"literal", literal, count});
    }
    for (int count : {90, 96, 97, 150}) probes.push_back({"fill", {0xFE, uint8_t(count), 0, 0x5A}, count});
    for (const Probe& probe : probes) {
        for (int gap = 0; gap <= 130; ++gap) {
            Bytes stream;
            for (int made = 0; made < prefix; made += 50) {
                stream.push_back(0x80 + 50);
                for (int i = 0; i < 50; ++i) stream.push_back(uint8_t(made * 7 + i * 13));
            }
            stream.insert(stream.end(), probe.Command.begin(), probe.Command.end());
            for (int left = gap; left > 0; left -= std::min(left, 63)) {
                stream.push_back(uint8_t(0x80 + std::min(left, 63)));
                for (int i = 0; i < std::min(left, 63); ++i) stream.push_back(uint8_t(0x30 + i));
            }
            stream.push_back(0x80);
            const Bytes want = Plain_Expand(stream);
            const int size = prefix + probe.Count + gap;
            ASSERT_EQ(int(want.size()), size);
            const Bytes padded = Concat(stream, Repeat(0x80, 80));
            for (bool limited : {false, true}) {
                auto out = codecsamples::Heap_Copy(Bytes(size_t(size), 0xEE));
                // Callers may name more source than the stream holds (the
                // most it can take): nothing past its end command is read.
                auto in = codecsamples::Heap_Copy(limited ? stream : padded);
                int result = limited ? LCW_Unpack_Limited(in.get(), out.get(), size, int(padded.size()))
                                     : LCW_Unpack(in.get(), out.get(), size, int(padded.size()));
                ASSERT_EQ(result, size) << probe.Name << " gap " << gap;
                ASSERT_EQ(Bytes(out.get(), out.get() + size), want) << probe.Name << " gap " << gap;
            }
            // Cut anywhere in the last command's reach, the limited expander
            // stops there.
            const int room = prefix + probe.Count / 2;
            auto out = codecsamples::Heap_Copy(Bytes(size_t(room), 0xEE));
            auto in = codecsamples::Heap_Copy(padded);
            ASSERT_EQ(LCW_Unpack_Limited(in.get(), out.get(), room, int(padded.size())), room) << probe.Name;
            ASSERT_EQ(Bytes(out.get(), out.get() + room), Bytes(want.begin(), want.begin() + room)) << probe.Name;
        }
    }
}

// Random garbage and damaged streams never write outside the destination.
TEST(LcwUnpack, GarbageNeverEscapesTheBuffers)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; round++) {
        Bytes garbage = codecsamples::Noise(random() % 200, random());
        int room = int(random() % 300);
        int plain = Unpack(garbage, room).Result;
        int limited = Unpack(garbage, room, true).Result;
        EXPECT_TRUE(plain >= -1 && plain <= room);
        EXPECT_TRUE(limited >= -1 && limited <= room);
    }
    auto samples = codecsamples::Samples(3000, 77);
    for (int round = 0; round < 2000; round++) {
        const Bytes& data = samples[size_t(round) % samples.size()].Data;
        Bytes packed = Pack(data);
        if (round % 2) packed.resize(random() % packed.size() + 1);
        for (int flips = int(random() % 4); flips >= 0; flips--) packed[random() % packed.size()] ^= uint8_t(random());
        int plain = Unpack(packed, int(data.size())).Result;
        int limited = Unpack(packed, int(data.size()) / 2, true).Result;
        EXPECT_TRUE(plain >= -1 && plain <= int(data.size()));
        EXPECT_TRUE(limited >= -1 && limited <= int(data.size()) / 2);
    }
}
