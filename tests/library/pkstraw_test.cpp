/*
 * Checks the envelope that joins public-key and Blowfish encryption: a stream key made from random
 * bytes is sealed in a key block at the front, and the data follows enciphered under it. The straw
 * form is pulled by its reader and the pipe form is pushed by its writer. Two helpers run a whole
 * text through either form in pieces of a chosen size, with random bytes fixed by a seed, so that
 * outputs can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <random>

#include "library/pkpipe.h"
#include "library/pkstraw.h"
#include "keys.h"
#include "streams.h"

using streamtest::Bytes;

namespace {

// The pair is generated at the first call and kept, so the cases that use it share one key. Its
// 15-byte plain blocks make a key block of four, 64 bytes when sealed.
const keytest::KeyPair& Small_Pair()
{
    static const keytest::KeyPair pair = keytest::Generated_Pair(64, 31);  // 127/128-bit modulus
    return pair;
}

const keytest::KeyPair& Game_Sized_Pair()
{
    static const keytest::KeyPair pair = keytest::Generated_Pair(156, 32);  // 311/312-bit modulus
    return pair;
}

// The seed fixes the random bytes and with them the stream key. The envelope is declared last, so
// it is destroyed first, while the source it is linked to still exists.
Bytes Through_Straw(CryptControl control, const PublicKeyClass* key, const Bytes& data, std::uint32_t seed,
                    int piece)
{
    streamtest::BytesStraw random(streamtest::Pattern(4096, seed));
    streamtest::BytesStraw source(data);
    PublicKeyStrawClass envelope(control, random);
    envelope.Set_Key(key);
    envelope.Draw_From(&source);
    return streamtest::Drain(envelope, piece);
}

// The piece must be above zero or the loop would not advance. The last piece may be shorter: 1000
// bytes in pieces of 64 end with one of 40.
Bytes Through_Pipe(CryptControl control, const PublicKeyClass* key, const Bytes& data, std::uint32_t seed,
                   int piece)
{
    streamtest::BytesStraw random(streamtest::Pattern(4096, seed));
    streamtest::CollectPipe sink;
    PublicKeyPipeClass envelope(control, random);
    envelope.Set_Key(key);
    envelope.Send_To(&sink);
    for (std::size_t at = 0; at < data.size(); at += std::size_t(piece)) {
        envelope.Put(data.data() + at, int(std::min<std::size_t>(std::size_t(piece), data.size() - at)));
    }
    // Bytes short of a full block are still held back at this point. With empty data there was no
    // Put at all, so the flush alone has to bring out the key block.
    envelope.Flush();
    return sink.Data;
}

}  // namespace

TEST(PublicKeyStraw, KeyBlockSizes)
{
    struct Case {
        int Bits, Blocks, Plain, Crypt;
    };
    // The number of blocks is the smallest that holds 56 bytes: 31-byte blocks need two (62 plain,
    // 64 sealed), one-byte blocks need 56. A single block of 63 or 255 bytes is more than enough.
    // Nine bits allow no block, so all three figures are 0.
    for (const Case& c : {Case{512, 1, 63, 64}, Case{256, 2, 62, 64}, Case{2048, 1, 255, 256}, Case{10, 56, 56, 112},
                          Case{9, 0, 0, 0}}) {
        EnvelopeSizes sizes = Envelope_Sizes(keytest::Key_Of(keytest::From_U64(3), keytest::Odd_Number_Of_Bits(c.Bits)));
        EXPECT_EQ(sizes.Blocks, c.Blocks) << c.Bits;
        EXPECT_EQ(sizes.PlainSize, c.Plain) << c.Bits;
        EXPECT_EQ(sizes.CryptSize, c.Crypt) << c.Bits;
    }
}

// The private key seals (as the data kit does) and the public key opens (as
// the game does), and the other way round; straw and pipe make the same
// bytes from the same random bytes, so either may read the other's output.
TEST(PublicKeyStraw, EnvelopesRoundTripInEveryForm)
{
    for (const keytest::KeyPair* pair : {&Small_Pair(), &Game_Sized_Pair()}) {
        const int key_block = Envelope_Sizes(pair->Public).CryptSize;
        for (int length : {0, 1, 13, 56, 1000}) {
            Bytes plain = streamtest::Pattern(length, std::uint32_t(length) + 1);
            // Seed 5 is used for both forms but the pieces differ, 7 bytes here and 10 for the
            // pipe, so equal output also shows that the piece size has no influence.
            Bytes sealed = Through_Straw(CRYPT_ENCRYPT, &pair->Private, plain, 5, 7);
            ASSERT_EQ(int(sealed.size()), key_block + length);
            EXPECT_EQ(Through_Pipe(CRYPT_ENCRYPT, &pair->Private, plain, 5, 10), sealed);
            // Below eight bytes there is no full Blowfish block, and the text would be found
            // unchanged behind the key block.
            if (length >= 8) {
                EXPECT_NE(sealed.substr(std::size_t(key_block), 8), plain.substr(0, 8));
            }
            // The last partial Blowfish block travels in the clear.
            EXPECT_EQ(sealed.substr(sealed.size() - std::size_t(length % 8)), plain.substr(plain.size() - std::size_t(length % 8)));

            // Opening uses a different seed from sealing, since the stream key is read from the
            // key block and not from the random source.
            EXPECT_EQ(Through_Straw(CRYPT_DECRYPT, &pair->Public, sealed, 0, 3), plain);
            EXPECT_EQ(Through_Pipe(CRYPT_DECRYPT, &pair->Public, sealed, 0, 5), plain);
            Bytes other = Through_Pipe(CRYPT_ENCRYPT, &pair->Public, plain, 8, 64);
            EXPECT_EQ(Through_Straw(CRYPT_DECRYPT, &pair->Private, other, 0, 1000), plain);
        }
    }
}

TEST(PublicKeyStraw, FreshRandomBytesGiveAFreshStreamKey)
{
    Bytes plain = streamtest::Pattern(64);
    const PublicKeyClass* key = &Small_Pair().Private;
    EXPECT_NE(Through_Straw(CRYPT_ENCRYPT, key, plain, 1, 64), Through_Straw(CRYPT_ENCRYPT, key, plain, 2, 64));
}

TEST(PublicKeyStraw, WithoutKeyDataPassUntouched)
{
    Bytes plain = streamtest::Pattern(77);
    EXPECT_EQ(Through_Straw(CRYPT_ENCRYPT, nullptr, plain, 1, 10), plain);
    EXPECT_EQ(Through_Straw(CRYPT_DECRYPT, nullptr, plain, 1, 10), plain);
    EXPECT_EQ(Through_Pipe(CRYPT_ENCRYPT, nullptr, plain, 1, 10), plain);
    EXPECT_EQ(Through_Pipe(CRYPT_DECRYPT, nullptr, plain, 1, 10), plain);
}

TEST(PublicKeyStraw, KeyTooSmallForABlockPassesNothing)
{
    // 301 has nine bits, one too few for a one-byte block. Unlike a null key, which lets the data
    // through, such a key holds everything back in both directions.
    PublicKeyClass tiny = keytest::Key_Of(keytest::From_U64(3), keytest::From_U64(301));
    Bytes plain = streamtest::Pattern(40);
    for (CryptControl control : {CRYPT_ENCRYPT, CRYPT_DECRYPT}) {
        EXPECT_TRUE(Through_Straw(control, &tiny, plain, 1, 8).empty());
        EXPECT_TRUE(Through_Pipe(control, &tiny, plain, 1, 8).empty());
    }
}

TEST(PublicKeyStraw, ShortOrWrongKeyBlockGivesNothingOrNoise)
{
    const keytest::KeyPair& pair = Small_Pair();
    Bytes plain = streamtest::Pattern(100);
    Bytes sealed = Through_Straw(CRYPT_ENCRYPT, &pair.Private, plain, 5, 100);
    // One byte short, 63 of 64, so the key block never completes and there is no stream key to
    // open anything with.
    Bytes short_block = sealed.substr(0, std::size_t(Envelope_Sizes(pair.Public).CryptSize - 1));
    EXPECT_TRUE(Through_Straw(CRYPT_DECRYPT, &pair.Public, short_block, 0, 10).empty());
    EXPECT_TRUE(Through_Pipe(CRYPT_DECRYPT, &pair.Public, short_block, 0, 10).empty());
    // Another pair opens the key block to a different stream key.
    EXPECT_NE(Through_Straw(CRYPT_DECRYPT, &Game_Sized_Pair().Public, sealed, 0, 10), plain);
}

TEST(PublicKeyStraw, DecodersSurviveGarbage)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 200; ++round) {
        Bytes garbage(rng() % 600, 0);
        for (auto& byte : garbage) byte = static_cast<unsigned char>(rng());
        const PublicKeyClass* key = round % 2 ? &Small_Pair().Public : &Game_Sized_Pair().Public;
        // Adding 1 keeps the piece between 1 and 100; a zero would make the pipe helper loop
        // forever.
        int piece = 1 + int(rng() % 100);
        // The key block is removed and the cipher keeps the length of the rest, so output can
        // never outgrow input.
        EXPECT_LE(Through_Straw(CRYPT_DECRYPT, key, garbage, 0, piece).size(), garbage.size());
        EXPECT_LE(Through_Pipe(CRYPT_DECRYPT, key, garbage, 0, piece).size(), garbage.size());
    }
}

TEST(PublicKeyStraw, DestroyingTheEnvelopeKeepsTheChain)
{
    Bytes plain = streamtest::Pattern(20);
    streamtest::BytesStraw random(streamtest::Pattern(64));
    streamtest::BytesStraw source(plain);
    StrawClass user;
    {
        // No key is set, and the envelope dies at the end of the block while linked on both sides.
        // Its neighbours must then be joined, and the text arrives unchanged through the shorter
        // chain.
        PublicKeyStrawClass envelope(CRYPT_ENCRYPT, random);
        envelope.Draw_From(&source);
        user.Draw_From(&envelope);
    }
    EXPECT_EQ(user.Source_Straw(), &source);
    EXPECT_EQ(source.User_Straw(), &user);
    EXPECT_EQ(streamtest::Drain(user, 50), plain);

    streamtest::CollectPipe sink;
    PipeClass head;
    {
        PublicKeyPipeClass envelope(CRYPT_ENCRYPT, random);
        head.Send_To(&envelope);
        envelope.Send_To(&sink);
    }
    EXPECT_EQ(head.Next_Pipe(), &sink);
    EXPECT_EQ(sink.Prev_Pipe(), &head);
}
