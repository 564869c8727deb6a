// The LCW and LZO pipes and straws: the block framing, every way of cutting
// the stream, and corrupt or truncated streams. The codec-specific bytes are
// checked against LCW_Pack and against liblzo2 called directly.
#include <gtest/gtest.h>

#include <lzo/lzo1x.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "library/buffstraw.h"
#include "library/lcw.h"
#include "library/lcwpipe.h"
#include "library/lcwstraw.h"
#include "library/lzopipe.h"
#include "library/lzostraw.h"
#include "codec_samples.h"
#include "streams.h"
#include "support/testsupport.h"

using streamtest::Bytes;

namespace {

Bytes From(const codecsamples::Bytes& v) { return Bytes(v.begin(), v.end()); }

// One block coded the way the codec's own library does it.
Bytes Lcw_Block(const Bytes& in)
{
    Bytes out(size_t(LCW_Pack_Bound(int(in.size()))), 0);
    out.resize(size_t(LCW_Pack(in.data(), out.data(), int(in.size()))));
    return out;
}

// LZO1X-1 as the pipes use it, or (best) LZO1X-999: a different coder whose
// output the pipes' decompressor must read as well.
Bytes Lzo_Coded(const Bytes& in, bool best)
{
    Bytes out(in.size() + in.size() / 16 + 64 + 3, 0);
    std::vector<unsigned char> work(best ? LZO1X_999_MEM_COMPRESS : LZO1X_1_MEM_COMPRESS);
    lzo_uint size = 0;
    int result = best ? lzo1x_999_compress(in.data(), in.size(), out.data(), &size, work.data())
                      : lzo1x_1_compress(in.data(), in.size(), out.data(), &size, work.data());
    EXPECT_EQ(result, LZO_E_OK);
    out.resize(size);
    return out;
}

Bytes Lzo_Block(const Bytes& in) { return Lzo_Coded(in, false); }
Bytes Lzo_999_Block(const Bytes& in) { return Lzo_Coded(in, true); }

Bytes Lzo_Expand(const Bytes& in, size_t size)
{
    Bytes out(size, 0);
    lzo_uint made = size;
    EXPECT_EQ(lzo1x_decompress_safe(in.data(), in.size(), out.data(), &made, nullptr), LZO_E_OK);
    out.resize(made);
    return out;
}

Bytes Header(size_t coded, size_t length)
{
    return {uint8_t(coded), uint8_t(coded >> 8), uint8_t(length), uint8_t(length >> 8)};
}

// A stream framed by hand from a block coder.
Bytes Frame(const Bytes& data, int block, const std::function<Bytes(const Bytes&)>& coder)
{
    Bytes out;
    for (size_t at = 0; at < data.size(); at += size_t(block)) {
        Bytes piece = data.substr(at, size_t(block));
        Bytes coded = coder(piece);
        out += Header(coded.size(), piece.size()) + coded;
    }
    return out;
}

struct Codec {
    const char* Name;
    std::function<std::unique_ptr<BlockPipeClass>(CompControl, int)> Pipe;
    std::function<std::unique_ptr<BlockStrawClass>(CompControl, int)> Straw;
    std::function<Bytes(const Bytes&)> Block;
};

const Codec Codecs[] = {
    {"LCW", [](CompControl c, int b) { return std::make_unique<LCWPipeClass>(c, b); },
     [](CompControl c, int b) { return std::make_unique<LCWStrawClass>(c, b); }, Lcw_Block},
    {"LZO", [](CompControl c, int b) { return std::make_unique<LZOPipeClass>(c, b); },
     [](CompControl c, int b) { return std::make_unique<LZOStrawClass>(c, b); }, Lzo_Block},
};

// A source that hands out at most Piece bytes a call.
class TrickleStraw : public streamtest::BytesStraw {
public:
    TrickleStraw(Bytes data, int piece) : BytesStraw(std::move(data)), Piece(piece) {}
    int Get(void* destination, int length) override { return BytesStraw::Get(destination, std::min(length, Piece)); }
    int Piece;
};

struct PipeResult {
    Bytes Data;
    bool Failed;
};

PipeResult Through_Pipe(const Codec& codec, CompControl control, int block, const Bytes& in, size_t piece)
{
    streamtest::CollectPipe sink;
    auto pipe = codec.Pipe(control, block);
    pipe->Send_To(&sink);
    for (size_t at = 0; at < in.size(); at += piece) pipe->Put(in.data() + at, int(std::min(piece, in.size() - at)));
    pipe->Flush();
    return {sink.Data, pipe->Has_Failed()};
}

// The source trickles (copying what it delivers), or lends the stream in
// place from a heap block of exactly its size, so that a read past it shows.
PipeResult Through_Straw(const Codec& codec, CompControl control, int block, const Bytes& in, int piece,
                         int trickle = 1 << 30, bool lend = false)
{
    TrickleStraw trickling(in, trickle);
    auto exact = codecsamples::Heap_Copy(codecsamples::Bytes(in.begin(), in.end()));
    BufferStrawClass lending(exact.get(), int(in.size()));
    auto straw = codec.Straw(control, block);
    straw->Draw_From(lend ? static_cast<StrawClass*>(&lending) : &trickling);
    Bytes out = streamtest::Drain(*straw, piece);
    return {out, straw->Has_Failed()};
}

Bytes Mixed_Data(size_t size, uint32_t seed)
{
    Bytes out;
    for (const auto& sample : codecsamples::Samples(size / 4 + 1, seed)) out += From(sample.Data);
    return out.substr(0, size);
}

}  // namespace

// Each block is its header and exactly what the codec's own library makes of
// it; the last block is short; an empty stream has no block at all.
TEST(BlockCodec, FramingMatchesTheCodecLibraries)
{
    for (const Codec& codec : Codecs) {
        for (int block : {4096, 8192}) {
            Bytes data = Mixed_Data(10000, 3);
            Bytes expected = Frame(data, block, codec.Block);
            EXPECT_EQ(Through_Pipe(codec, COMP_COMPRESS, block, data, data.size()).Data, expected) << codec.Name;
            EXPECT_EQ(Through_Straw(codec, COMP_COMPRESS, block, data, 100000).Data, expected) << codec.Name;
        }
        Bytes stream = Through_Pipe(codec, COMP_COMPRESS, 4096, Mixed_Data(10000, 4), 10000).Data;
        // Block sizes 4096, 4096 and 1808.
        size_t at = 0;
        std::vector<int> sizes;
        while (at + 4 <= stream.size()) {
            sizes.push_back(stream[at + 2] | stream[at + 3] << 8);
            at += 4 + size_t(stream[at] | stream[at + 1] << 8);
        }
        EXPECT_EQ(at, stream.size());
        EXPECT_EQ(sizes, (std::vector<int>{4096, 4096, 1808})) << codec.Name;

        EXPECT_EQ(Through_Pipe(codec, COMP_COMPRESS, 4096, Bytes(), 1).Data, Bytes()) << codec.Name;
        EXPECT_EQ(Through_Straw(codec, COMP_COMPRESS, 4096, Bytes(), 10).Data, Bytes()) << codec.Name;
    }
}

// The LZO side reads what liblzo2 wrote and liblzo2 reads what it wrote,
// with either of liblzo2's LZO1X compressors behind the stream.
TEST(BlockCodec, LzoInteroperatesWithLiblzo2)
{
    const Codec& lzo = Codecs[1];
    for (const auto& sample : codecsamples::Samples(9000, 21)) {
        Bytes data = From(sample.Data);
        for (auto coder : {Lzo_Block, Lzo_999_Block}) {
            Bytes stream = Frame(data, 4096, coder);
            EXPECT_EQ(Through_Straw(lzo, COMP_DECOMPRESS, 4096, stream, 777).Data, data) << sample.Name;
            EXPECT_EQ(Through_Pipe(lzo, COMP_DECOMPRESS, 4096, stream, 333).Data, data) << sample.Name;
        }
        Bytes ours = Through_Pipe(lzo, COMP_COMPRESS, 4096, data, 1000).Data;
        Bytes back;
        for (size_t at = 0; at < ours.size();) {
            size_t coded = ours[at] | ours[at + 1] << 8, length = ours[at + 2] | ours[at + 3] << 8;
            back += Lzo_Expand(ours.substr(at + 4, coded), length);
            at += 4 + coded;
        }
        EXPECT_EQ(back, data) << sample.Name;
    }
}

// However the stream is cut (pieces put into a pipe, pieces drawn from a
// straw, a source that trickles), the bytes are the same.
TEST(BlockCodec, EverySplitGivesTheSameStream)
{
    constexpr int BLOCK = 256;
    Bytes data = Mixed_Data(1500, 8);
    for (const Codec& codec : Codecs) {
        Bytes packed = Frame(data, BLOCK, codec.Block);
        for (size_t piece = 1; piece <= packed.size() + 1; piece++) {
            if (piece <= data.size() + 1) {
                ASSERT_EQ(Through_Pipe(codec, COMP_COMPRESS, BLOCK, data, piece).Data, packed)
                    << codec.Name << " compressing pipe, pieces of " << piece;
                ASSERT_EQ(Through_Straw(codec, COMP_COMPRESS, BLOCK, data, int(piece)).Data, packed)
                    << codec.Name << " compressing straw, pieces of " << piece;
                ASSERT_EQ(Through_Straw(codec, COMP_DECOMPRESS, BLOCK, packed, int(piece)).Data, data)
                    << codec.Name << " expanding straw, pieces of " << piece;
            }
            PipeResult expanded = Through_Pipe(codec, COMP_DECOMPRESS, BLOCK, packed, piece);
            ASSERT_EQ(expanded.Data, data) << codec.Name << " expanding pipe, pieces of " << piece;
            ASSERT_FALSE(expanded.Failed);
        }
        for (int trickle : {1, 3, 4, 5, 255, 257}) {
            EXPECT_EQ(Through_Straw(codec, COMP_COMPRESS, BLOCK, data, 1000, trickle).Data, packed) << trickle;
            EXPECT_EQ(Through_Straw(codec, COMP_DECOMPRESS, BLOCK, packed, 1000, trickle).Data, data) << trickle;
        }
    }
}

// The expanding straw hands out the same bytes whatever the caller asks for
// at a time: less than a block, a whole block (expanded straight into the
// caller's buffer), more, and sizes that start inside a block and reach past
// it. Each Get goes into a heap block of exactly the size asked, so a block
// expanded past it shows. The source copies the stream out, or lends it in
// place (from an exact heap block).
TEST(BlockCodec, ExpandingStrawDeliversTheSameBytesForEveryReadSize)
{
    constexpr int BLOCK = 4096;
    Bytes data = Mixed_Data(3 * BLOCK + 1000, 11);
    struct Reads {
        const char* Name;
        std::vector<int> Sizes;  // taken in turn, the last repeated
    };
    const Reads table[] = {
        {"1", {1}},
        {"7", {7}},
        {"300", {300}},
        {"a block", {BLOCK}},
        {"a block and one", {BLOCK + 1}},
        {"more than the stream", {5 * BLOCK}},
        {"inside a block, then a block", {100, BLOCK}},
        {"inside a block, then the rest of it and more", {100, BLOCK - 100, 2 * BLOCK + 50, BLOCK - 1}},
    };
    for (const Codec& codec : Codecs) {
        Bytes packed = Frame(data, BLOCK, codec.Block);
        auto exact = codecsamples::Heap_Copy(codecsamples::Bytes(packed.begin(), packed.end()));
        for (const Reads& reads : table) {
            for (bool lend : {false, true}) {
                streamtest::BytesStraw copying(packed);
                BufferStrawClass lending(exact.get(), int(packed.size()));
                auto straw = codec.Straw(COMP_DECOMPRESS, BLOCK);
                straw->Draw_From(lend ? static_cast<StrawClass*>(&lending) : &copying);
                Bytes out;
                for (size_t k = 0;; ++k) {
                    const int size = reads.Sizes[std::min(k, reads.Sizes.size() - 1)];
                    auto piece = codecsamples::Heap_Copy(codecsamples::Bytes(size_t(size), 0xEE));
                    const int got = straw->Get(piece.get(), size);
                    ASSERT_GE(got, 0);
                    ASSERT_LE(got, size);
                    out += Bytes(piece.get(), piece.get() + got);
                    if (got < size) break;
                }
                EXPECT_EQ(out, data) << codec.Name << ", reads of " << reads.Name << (lend ? ", lent" : "");
                EXPECT_FALSE(straw->Has_Failed()) << codec.Name << ", reads of " << reads.Name;
                EXPECT_EQ(straw->Get(out.data(), 1), 0) << codec.Name << ", reads of " << reads.Name;
            }
        }
    }
}

// The expanding pipe passes nothing on until a block has wholly arrived.
TEST(BlockCodec, ExpandingPipeWaitsForWholeBlocks)
{
    for (const Codec& codec : Codecs) {
        Bytes data = Mixed_Data(600, 2);
        Bytes packed = Frame(data, 512, codec.Block);
        size_t first = 4 + size_t(packed[0] | packed[1] << 8);
        streamtest::CollectPipe sink;
        auto pipe = codec.Pipe(COMP_DECOMPRESS, 512);
        pipe->Send_To(&sink);
        for (size_t at = 0; at < packed.size(); at++) {
            EXPECT_EQ(pipe->Put(&packed[at], 1), at + 1 == first ? 512 : at + 1 == packed.size() ? 88 : 0);
            EXPECT_EQ(sink.Data.size(), at + 1 < first ? 0u : at + 1 < packed.size() ? 512u : 600u);
        }
        EXPECT_EQ(pipe->Flush(), 0);
        EXPECT_FALSE(pipe->Has_Failed());
    }
}

// A compressing pipe or straw chained to an expanding one gives the data back.
TEST(BlockCodec, ChainsRoundTrip)
{
    for (const Codec& codec : Codecs) {
        for (const auto& sample : codecsamples::Samples(20000, 5)) {
            Bytes data = From(sample.Data);
            streamtest::CollectPipe sink;
            auto expand = codec.Pipe(COMP_DECOMPRESS, 8192);
            auto compress = codec.Pipe(COMP_COMPRESS, 8192);
            compress->Send_To(expand.get());
            expand->Send_To(&sink);
            compress->Put(data.data(), 7000);
            compress->Put(data.data() + 7000, int(data.size()) - 7000);
            compress->Finish();
            EXPECT_EQ(sink.Data, data) << codec.Name << " " << sample.Name;

            streamtest::BytesStraw source(data);
            auto packer = codec.Straw(COMP_COMPRESS, 8192);
            auto unpacker = codec.Straw(COMP_DECOMPRESS, 8192);
            packer->Draw_From(&source);
            unpacker->Draw_From(packer.get());
            EXPECT_EQ(streamtest::Drain(*unpacker, 3000), data) << codec.Name << " " << sample.Name;
        }
    }
}

// 192 equal bytes and then 8,000 of noise make one block whose first bytes
// expand from a handful of coded ones: expanding in place, from the end of
// the same buffer, the output would overtake input not yet read.
TEST(BlockCodec, LcwBlockThatOutrunsItsInputExpands)
{
    Bytes data = Bytes(192, 0x5A) + From(codecsamples::Noise(8000, 42));
    const Codec& lcw = Codecs[0];
    Bytes packed = Through_Pipe(lcw, COMP_COMPRESS, 8192, data, data.size()).Data;
    EXPECT_EQ(packed, Frame(data, 8192, Lcw_Block));
    EXPECT_EQ(Through_Straw(lcw, COMP_DECOMPRESS, 8192, packed, 8192).Data, data);
    EXPECT_EQ(Through_Pipe(lcw, COMP_DECOMPRESS, 8192, packed, 100).Data, data);
}

// A damaged stream ends at the last sound block, passes nothing of the bad
// one on and reports failure; a stream that ends between blocks does not.
TEST(BlockCodec, CorruptOrTruncatedStreamsFail)
{
    constexpr int BLOCK = 512;
    for (const Codec& codec : Codecs) {
        Bytes data = Mixed_Data(1200, 6);
        Bytes good = Frame(data, BLOCK, codec.Block);
        size_t first = 4 + size_t(good[0] | good[1] << 8);
        Bytes second_block = good.substr(first);
        Bytes first_block = good.substr(0, first);
        Bytes lying_length = second_block;
        lying_length[2] = 0xFF;  // 511: the block expands to more than its header says
        lying_length[3] = 0x01;
        Bytes bad_coding = Header(3, BLOCK) + Bytes{0xFF, 0xFF, 0xFF};
        struct Case {
            const char* Name;
            Bytes Stream;
            size_t Sound;  // bytes delivered before the damage
        };
        const Case cases[] = {
            {"cut inside a header", first_block + second_block.substr(0, 3), 512},
            {"cut inside a block", first_block + second_block.substr(0, 20), 512},
            {"cut right after a header", first_block + second_block.substr(0, 4), 512},
            {"coded size beyond any block", first_block + Header(60000, BLOCK) + Bytes(100, 0), 512},
            {"length beyond the block size", first_block + Header(10, BLOCK + 1) + Bytes(10, 0), 512},
            {"length other than the header's", first_block + lying_length, 512},
            {"undecodable block", bad_coding + good, 0},
            {"empty coded block", Header(0, 100) + good, 0},
        };
        for (const Case& c : cases) {
            for (int piece : {1, 7, 5000}) {
                for (bool lend : {false, true}) {
                    PipeResult straw = Through_Straw(codec, COMP_DECOMPRESS, BLOCK, c.Stream, piece, 1 << 30, lend);
                    EXPECT_TRUE(straw.Failed) << codec.Name << " straw: " << c.Name << (lend ? ", lent" : "");
                    EXPECT_EQ(straw.Data, data.substr(0, c.Sound)) << codec.Name << " straw: " << c.Name
                                                                   << (lend ? ", lent" : "");
                }
                PipeResult pipe = Through_Pipe(codec, COMP_DECOMPRESS, BLOCK, c.Stream, size_t(piece));
                EXPECT_TRUE(pipe.Failed) << codec.Name << " pipe: " << c.Name;
                EXPECT_EQ(pipe.Data, data.substr(0, c.Sound)) << codec.Name << " pipe: " << c.Name;
            }
        }
        EXPECT_FALSE(Through_Straw(codec, COMP_DECOMPRESS, BLOCK, good, 9).Failed);
        EXPECT_FALSE(Through_Straw(codec, COMP_DECOMPRESS, BLOCK, good, 9, 1 << 30, true).Failed);
        EXPECT_FALSE(Through_Pipe(codec, COMP_DECOMPRESS, BLOCK, good, 9).Failed);
    }
}

// Seeded garbage and damaged streams fed to every expanding member: nothing
// is written out of bounds (the sanitizers watch) and nothing longer than
// the blocks the stream could hold comes out.
TEST(BlockCodec, GarbageNeverEscapesTheBuffers)
{
    std::mt19937 random(2024);
    for (const Codec& codec : Codecs) {
        Bytes good = Frame(Mixed_Data(3000, 9), 1024, codec.Block);
        for (int round = 0; round < 600; round++) {
            Bytes stream;
            if (round % 3 == 0) {
                stream = From(codecsamples::Noise(random() % 3000, random()));
            } else {
                stream = good;
                for (int flips = int(random() % 6); flips >= 0; flips--) stream[random() % stream.size()] ^= uint8_t(random());
                if (round % 3 == 2) stream.resize(random() % stream.size());
            }
            // Headers sized for blocks up to 1024 bytes and garbage to match.
            if (round % 5 == 0 && stream.size() >= 4) {
                stream[0] = uint8_t(random() % 200);
                stream[1] = 0;
                stream[2] = uint8_t(random());
                stream[3] = uint8_t(random() % 5);
            }
            size_t most = (stream.size() / 5 + 1) * 1024;
            PipeResult straw = Through_Straw(codec, COMP_DECOMPRESS, 1024, stream, int(random() % 2000) + 1);
            PipeResult pipe = Through_Pipe(codec, COMP_DECOMPRESS, 1024, stream, random() % 2000 + 1);
            EXPECT_LE(straw.Data.size(), most);
            EXPECT_EQ(pipe.Data, straw.Data);
            EXPECT_EQ(pipe.Failed, straw.Failed);
        }
    }
}

TEST(BlockCodec, BlockSizeOutOfRangeIsABrokenPrecondition)
{
    testsupport::ExitTrap trap;
    EXPECT_THROW(LCWPipeClass(COMP_COMPRESS, 0), platform::ExitCalled);
    EXPECT_THROW(LZOStrawClass(COMP_DECOMPRESS, BLOCK_SIZE_MAX + 1), platform::ExitCalled);
}
