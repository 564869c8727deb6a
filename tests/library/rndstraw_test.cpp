#include <gtest/gtest.h>

#include <string>

#include "library/mp.h"
#include "library/rndstraw.h"

namespace {

std::string Hex_Of_Next(RandomStrawClass& straw, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        unsigned char byte;
        EXPECT_EQ(straw.Get(&byte, 1), 1);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// Seeds 1024 bits, all 0 but those at the given positions.
void Seed_With_Ones_At(RandomStrawClass& straw, std::initializer_list<int> ones)
{
    for (int bit = 0; bit < RandomStrawClass::SEED_BITS; ++bit) {
        bool one = false;
        for (int at : ones) one = one || at == bit;
        straw.Seed_Bit(one ? 1 : 0);
    }
}

}  // namespace

TEST(RandomStraw, SeedBitsNeededCountsDown)
{
    RandomStrawClass straw;
    EXPECT_EQ(straw.Seed_Bits_Needed(), 1024);
    straw.Seed_Byte(0xA5);
    straw.Seed_Short(0x1234);
    EXPECT_EQ(straw.Seed_Bits_Needed(), 1000);
    for (int i = 0; i < 1000 / 32; ++i) straw.Seed_Long(0xDEADBEEF);
    for (int i = 0; i < 1000 % 32; ++i) straw.Seed_Bit(i);
    EXPECT_EQ(straw.Seed_Bits_Needed(), 0);
    straw.Seed_Long(7);
    EXPECT_EQ(straw.Seed_Bits_Needed(), 0);
    straw.Reset();
    EXPECT_EQ(straw.Seed_Bits_Needed(), 1024);
}

// Unseeded, every generator starts from seed 0, whose first number is 12.
TEST(RandomStraw, UnseededStrawTakesTheGeneratorsInTurn)
{
    RandomStrawClass straw;
    std::string twelves;
    for (int i = 0; i < 32; ++i) twelves += "0C";
    EXPECT_EQ(Hex_Of_Next(straw, 32), twelves);
    unsigned char out[4];
    EXPECT_EQ(straw.Get(out, 4), 4);
    EXPECT_EQ(straw.Get(nullptr, 4), 0);
    EXPECT_EQ(straw.Get(out, 0), 0);
}

// The stirred pool, checked against a separate model of the stir (SHA-1 of
// the growing message of pool copies, each digest laid one byte further).
TEST(RandomStraw, StirMatchesTheModel)
{
    RandomStrawClass zeros;
    Seed_With_Ones_At(zeros, {});
    EXPECT_EQ(Hex_Of_Next(zeros, 64),
              "796E279871D7513B45CDB92097F88594405A2B04F153799BE38C0F27DBA449027C3CCDF652D5DBD700888D1BF94A50B87915346D349AE2A48B74436D9058F533");
    RandomStrawClass some;
    Seed_With_Ones_At(some, {0, 5, 1023});
    EXPECT_EQ(Hex_Of_Next(some, 64),
              "F5E9B1A8270A81A9FB2C1F699815325484A1EE3FF2E0FF253CE43ABA7826756519F0B9D77B480C161DCC50DE0E80EB4019DF46D5D6CF777FAE3E1D780D6D395E");
}

TEST(RandomStraw, SameSeedBitsGiveTheSameBytes)
{
    RandomStrawClass a, b, c;
    for (std::uint32_t i = 0; i < 32; ++i) {
        a.Seed_Long(i * 2654435761u);
        b.Seed_Long(i * 2654435761u);
        c.Seed_Long(i * 2654435761u ^ (i == 31 ? 0x80000000u : 0));
    }
    std::string from_a = Hex_Of_Next(a, 200);
    EXPECT_EQ(from_a, Hex_Of_Next(b, 200));
    EXPECT_NE(from_a, Hex_Of_Next(c, 200));  // the last bit reaches every byte
}

TEST(RandomStraw, StirsOnlyAtTheThousandTwentyFourthBit)
{
    // 1023 bits leave the pool unstirred: with all of them 0 the output is
    // still that of the unseeded straw.
    RandomStrawClass straw;
    for (int i = 0; i < 1023; ++i) straw.Seed_Bit(0);
    unsigned char byte;
    straw.Get(&byte, 1);
    EXPECT_EQ(byte, 12);

    // Bits after the stir flip pool bits from the start again, without a
    // second stir: bit 1024 flips bit 0 of generator 0's seed.
    RandomStrawClass stirred, flipped;
    Seed_With_Ones_At(stirred, {});
    Seed_With_Ones_At(flipped, {});
    flipped.Seed_Bit(1);
    stirred.Seed_Bit(0);
    std::string a = Hex_Of_Next(stirred, 64), b = Hex_Of_Next(flipped, 64);
    EXPECT_NE(a.substr(0, 2), b.substr(0, 2));
    EXPECT_EQ(a.substr(2, 62), b.substr(2, 62));
}

TEST(RandomStraw, FeedsBigRandomNumbers)
{
    RandomStrawClass straw;
    Seed_With_Ones_At(straw, {3, 333});
    std::uint32_t number[MAX_UNIT_PRECISION];
    XMP_Random_Bits(number, straw, 1000, MAX_UNIT_PRECISION);
    EXPECT_LE(XMP_Bit_Count(number, MAX_UNIT_PRECISION), 1000);
    EXPECT_GT(XMP_Bit_Count(number, MAX_UNIT_PRECISION), 900);
}
