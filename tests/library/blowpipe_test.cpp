/*
 * Runs byte streams through the Blowfish pipe, which is pushed with Put and Flush, and the
 * Blowfish straw, which is pulled with Get, and compares the output with one engine call over the
 * whole stream. Both are set up in the same order: a direction, a key, then the sink or source
 * they are linked to. Whole 8-byte blocks are enciphered and a shorter tail passes in the clear,
 * however the stream is cut. The pipe holds an incomplete block back until more data or a Flush
 * arrives.
 */
#include <gtest/gtest.h>

#include <random>

#include "library/blowpipe.h"
#include "library/blwstraw.h"
#include "streams.h"
#include "support/testsupport.h"

using streamtest::Bytes;

namespace {

const char StreamKey[] = "a key of the stream";
// Subtracting one leaves out the terminating zero of the literal, so the key is its 19 characters.
const int StreamKeyLength = sizeof(StreamKey) - 1;

// What the engine makes of a whole buffer in one call.
Bytes Engine_Encrypt(const Bytes& plain)
{
    BlowfishCipherClass engine;
    engine.Submit_Key(StreamKey, StreamKeyLength);
    // The copy is encrypted in place, and a tail shorter than 8 bytes keeps its plain values,
    // which is also what the streams must deliver.
    Bytes out = plain;
    engine.Encrypt(out.data(), int(out.size()), nullptr);
    return out;
}

void Put_In_Pieces(PipeClass& head, const Bytes& data, int piece)
{
    for (std::size_t at = 0; at < data.size(); at += std::size_t(piece)) {
        // The last piece is cut to what is left: 1003 bytes in pieces of 64 end with a piece of
        // 43.
        head.Put(data.data() + at, int(std::min<std::size_t>(std::size_t(piece), data.size() - at)));
    }
    // Without the flush, a tail of up to 7 bytes would stay in the pipe and the sink would come up
    // short.
    head.Flush();
}

}  // namespace

TEST(BlowfishPipe, ThirteenBytesThroughPipeAndBackThroughStraw)
{
    Bytes plain = streamtest::Pattern(13);
    streamtest::CollectPipe sink;
    BlowfishPipeClass pipe(CRYPT_ENCRYPT);
    pipe.Key(StreamKey, StreamKeyLength);
    pipe.Send_To(&sink);
    EXPECT_EQ(pipe.Put(plain.data(), 13), 8);  // the 5-byte tail is held
    EXPECT_EQ(sink.Data.size(), 8u);
    EXPECT_EQ(pipe.Flush(), 5);
    ASSERT_EQ(sink.Data.size(), 13u);
    EXPECT_EQ(sink.Data.substr(8), plain.substr(8));  // the tail travels in the clear
    EXPECT_EQ(sink.Data, Engine_Encrypt(plain));

    streamtest::BytesStraw source(sink.Data);
    BlowfishStrawClass straw(CRYPT_DECRYPT);
    straw.Key(StreamKey, StreamKeyLength);
    straw.Draw_From(&source);
    EXPECT_EQ(streamtest::Drain(straw, 100), plain);
}

// However the stream is cut into pieces, the bytes are those of one engine
// call over the whole stream.
TEST(BlowfishPipe, PiecesDoNotChangeTheResult)
{
    // 1003 bytes are 125 blocks and a tail of 3, so every run also covers an incomplete last
    // block.
    Bytes plain = streamtest::Pattern(1000 + 3);
    Bytes expected = Engine_Encrypt(plain);
    // The sizes lie below, at and just above the 8-byte block, and 2000 takes the whole stream in
    // one piece.
    for (int piece : {1, 3, 7, 8, 9, 64, 513, 2000}) {
        streamtest::CollectPipe sink;
        BlowfishPipeClass pipe(CRYPT_ENCRYPT);
        pipe.Key(StreamKey, StreamKeyLength);
        pipe.Send_To(&sink);
        Put_In_Pieces(pipe, plain, piece);
        EXPECT_EQ(sink.Data, expected) << "put in pieces of " << piece;

        streamtest::BytesStraw source(plain);
        BlowfishStrawClass straw(CRYPT_ENCRYPT);
        straw.Key(StreamKey, StreamKeyLength);
        straw.Draw_From(&source);
        EXPECT_EQ(streamtest::Drain(straw, piece), expected) << "drawn in pieces of " << piece;
    }
}

TEST(BlowfishPipe, DecryptingPipeUndoesEncryptingStraw)
{
    // 517 bytes leave a tail of 5 after 64 blocks. The pieces of 50 and 11 used below are not
    // multiples of 8, so blocks straddle piece boundaries on both sides.
    Bytes plain = streamtest::Pattern(517, 9);
    streamtest::BytesStraw source(plain);
    BlowfishStrawClass straw(CRYPT_ENCRYPT);
    straw.Key(StreamKey, StreamKeyLength);
    straw.Draw_From(&source);
    Bytes cipher = streamtest::Drain(straw, 50);
    EXPECT_NE(cipher, plain);

    streamtest::CollectPipe sink;
    BlowfishPipeClass pipe(CRYPT_DECRYPT);
    pipe.Key(StreamKey, StreamKeyLength);
    pipe.Send_To(&sink);
    Put_In_Pieces(pipe, cipher, 11);
    EXPECT_EQ(sink.Data, plain);
}

TEST(BlowfishPipe, WithoutKeyDataPassUntouched)
{
    Bytes plain = streamtest::Pattern(29);
    streamtest::CollectPipe sink;
    BlowfishPipeClass pipe(CRYPT_ENCRYPT);
    pipe.Send_To(&sink);
    // Without a key nothing is held back: all 29 bytes arrive without a Flush, though they are not
    // a whole number of blocks.
    EXPECT_EQ(pipe.Put(plain.data(), 29), 29);
    EXPECT_EQ(sink.Data, plain);

    // An empty key makes an engine that is not keyed: still a pass-through.
    streamtest::BytesStraw source(plain);
    BlowfishStrawClass straw(CRYPT_DECRYPT);
    straw.Key(StreamKey, 0);
    straw.Draw_From(&source);
    EXPECT_EQ(streamtest::Drain(straw, 4), plain);

    EXPECT_EQ(straw.Get(nullptr, 4), 0);
    unsigned char byte;
    EXPECT_EQ(straw.Get(&byte, 0), 0);
}

TEST(BlowfishPipe, OverlongKeyIsRefused)
{
    // The pipe and the straw each key an engine, so the 56-byte limit applies to both and is
    // reported through the same trapped exit.
    testsupport::ExitTrap trap;
    unsigned char key[57] = {};
    BlowfishPipeClass pipe(CRYPT_ENCRYPT);
    EXPECT_THROW(pipe.Key(key, 57), platform::ExitCalled);
    BlowfishStrawClass straw(CRYPT_ENCRYPT);
    EXPECT_THROW(straw.Key(key, 57), platform::ExitCalled);
}

TEST(BlowfishPipe, DecodersSurviveGarbage)
{
    std::mt19937 rng(13);
    for (int round = 0; round < 200; ++round) {
        Bytes garbage = streamtest::Pattern(int(rng() % 3000), rng());
        int piece = 1 + int(rng() % 300);
        streamtest::BytesStraw source(garbage);
        BlowfishStrawClass straw(CRYPT_DECRYPT);
        // The key is capped at 56 bytes because a longer one would be refused. An empty stream
        // gives a key of length 0, and the straw then passes data through.
        straw.Key(garbage.data(), int(std::min<std::size_t>(garbage.size(), 56)));
        straw.Draw_From(&source);
        // Any bytes are valid cipher text, so only the length can be checked: decrypting neither
        // adds nor drops a byte.
        EXPECT_EQ(streamtest::Drain(straw, piece).size(), garbage.size());

        streamtest::CollectPipe sink;
        BlowfishPipeClass pipe(CRYPT_DECRYPT);
        pipe.Key(StreamKey, StreamKeyLength);
        pipe.Send_To(&sink);
        Put_In_Pieces(pipe, garbage, piece);
        EXPECT_EQ(sink.Data.size(), garbage.size());
    }
}
