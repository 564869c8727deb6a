/*
 * Checks base64 coding by three routes that must agree: the block functions, a pipe that is fed
 * data and a straw that data is drawn from. Small helpers run a whole string through one route and
 * return the result, so the tests can compare it with fixed pairs. Pipes and straws get their data
 * in pieces that split the coding groups, which tests what they carry over between calls. The
 * remaining tests cover output room, padding and flushing.
 */
#include <gtest/gtest.h>

#include <string>

#include "library/b64pipe.h"
#include "library/b64straw.h"
#include "library/base64.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"

namespace {

std::string Encode(const std::string& bytes)
{
    char out[256];
    int n = Base64_Encode(bytes.data(), static_cast<int>(bytes.size()), out, sizeof(out));
    return std::string(out, static_cast<size_t>(n));
}

std::string Decode(const std::string& text)
{
    char out[256];
    int n = Base64_Decode(text.data(), static_cast<int>(text.size()), out, sizeof(out));
    return std::string(out, static_cast<size_t>(n));
}

// Through a pipe of the mode into a buffer, in pieces of the given size.
std::string Through_Pipe(CryptControl control, const std::string& input, size_t piece)
{
    char out[512] = {};
    Base64PipeClass pipe(control);
    BufferPipeClass sink(out, sizeof(out));
    pipe.Send_To(&sink);
    int passed = 0;
    for (size_t at = 0; at < input.size(); at += piece) {
        passed += pipe.Put(input.data() + at, static_cast<int>(std::min(piece, input.size() - at)));
    }
    // The counts returned by Put and Flush add up to the bytes that reached the sink. Without the
    // flush a partial last group would be lost.
    passed += pipe.Flush();
    return std::string(out, static_cast<size_t>(passed));
}

// Drawn from a straw of the mode over the input, in pieces of the given size.
std::string Through_Straw(CryptControl control, const std::string& input, int piece)
{
    BufferStrawClass source(input.data(), static_cast<int>(input.size()));
    Base64StrawClass straw(control);
    straw.Draw_From(&source);
    std::string got;
    char buffer[512];
    int n;
    while ((n = straw.Get(buffer, piece)) > 0) got.append(buffer, static_cast<size_t>(n));
    return got;
}

struct Vector {
    const char* Plain;
    const char* Coded;
};

// RFC 4648, section 10.
const Vector Rfc4648[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};

}  // namespace

TEST(Base64, Rfc4648VectorsEveryWay)
{
    for (const Vector& v : Rfc4648) {
        EXPECT_EQ(Encode(v.Plain), v.Coded) << v.Plain;
        EXPECT_EQ(Decode(v.Coded), v.Plain) << v.Coded;
        // Plain groups have 3 bytes and coded ones 4 characters; no piece size here is a multiple
        // of either, so groups straddle calls.
        for (size_t piece : {1u, 2u, 5u}) {
            EXPECT_EQ(Through_Pipe(CRYPT_ENCRYPT, v.Plain, piece), v.Coded) << v.Plain << " in pieces of " << piece;
            EXPECT_EQ(Through_Pipe(CRYPT_DECRYPT, v.Coded, piece), v.Plain) << v.Coded << " in pieces of " << piece;
            EXPECT_EQ(Through_Straw(CRYPT_ENCRYPT, v.Plain, static_cast<int>(piece)), v.Coded) << v.Plain;
            EXPECT_EQ(Through_Straw(CRYPT_DECRYPT, v.Coded, static_cast<int>(piece)), v.Plain) << v.Coded;
        }
    }
}

TEST(Base64, CharactersOutsideTheAlphabetAreSkippedAndPadEndsTheData)
{
    struct Case {
        const char* Coded;
        const char* Plain;
    };
    // Two characters left at the end still hold a whole byte, so YQ without its pad gives "a". A
    // single one holds just 6 bits and is dropped.
    for (Case c : {Case{"YW\r\nJj", "abc"}, Case{"Y W J j", "abc"}, Case{"YQ==YWJj", "a"}, Case{"YWJjYQ", "abca"},
                   Case{"YWJjY", "abc"}, Case{"Y\nQ\n=\n=", "a"}}) {
        EXPECT_EQ(Decode(c.Coded), c.Plain) << c.Coded;
        EXPECT_EQ(Through_Pipe(CRYPT_DECRYPT, c.Coded, 1), c.Plain) << c.Coded;
        EXPECT_EQ(Through_Pipe(CRYPT_DECRYPT, c.Coded, 3), c.Plain) << c.Coded;
        EXPECT_EQ(Through_Straw(CRYPT_DECRYPT, c.Coded, 2), c.Plain) << c.Coded;
    }
}

TEST(Base64, RoomAndTerminator)
{
    char out[8];
    // The filler shows whether a terminator was written: four characters fit in a room of 4, but
    // the zero after them needs a fifth place.
    std::fill(out, out + 8, '#');
    EXPECT_EQ(Base64_Encode("abc", 3, out, 4), 4);
    EXPECT_EQ(out[4], '#');
    EXPECT_EQ(Base64_Encode("abc", 3, out, 5), 4);
    EXPECT_EQ(out[4], '\0');
    // Only whole groups are written.
    EXPECT_EQ(Base64_Encode("abcdef", 6, out, 7), 4);
    // Decoding, unlike encoding, may stop inside a group when the room runs out.
    EXPECT_EQ(Base64_Decode("YWJj", 4, out, 2), 2);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(Base64_Encode(nullptr, 3, out, 8), 0);
    EXPECT_EQ(Base64_Decode("YWJj", 0, out, 8), 0);
    EXPECT_EQ(Base64_Decode("YWJj", 4, out, 0), 0);
}

TEST(Base64, EncodingStrawOverSeventyBytes)
{
    std::string data(70, '\0');
    for (int i = 0; i < 70; ++i) data[static_cast<size_t>(i)] = static_cast<char>(i * 37);
    BufferStrawClass source(data.data(), 70);
    Base64StrawClass straw(CRYPT_ENCRYPT);
    straw.Draw_From(&source);
    char line[70];
    // 70 bytes make 24 groups, or 96 characters: 70 now and 26 on the next call. 70 is not a
    // multiple of 4, so the straw must keep half a group. The last group codes one byte and ends
    // in two pads.
    EXPECT_EQ(straw.Get(line, 70), 70);
    EXPECT_EQ(straw.Get(line + 0, 70), 26);
    EXPECT_EQ(std::string(line + 22, 4).substr(2), "==");
    EXPECT_EQ(straw.Get(line, 70), 0);
    // Round trip of the same bytes through the block routine.
    EXPECT_EQ(Decode(Through_Straw(CRYPT_ENCRYPT, data, 70)), data);
}

TEST(Base64, PipeHoldsAPartialGroupUntilFlushed)
{
    char out[16] = {};
    Base64PipeClass pipe(CRYPT_ENCRYPT);
    BufferPipeClass sink(out, sizeof(out));
    pipe.Send_To(&sink);
    // One byte is not a full group of three, so nothing may reach the sink yet.
    EXPECT_EQ(pipe.Put("a", 1), 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(pipe.Flush(), 4);
    EXPECT_EQ(std::string(out), "YQ==");
}
