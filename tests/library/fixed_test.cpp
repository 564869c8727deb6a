/*
 * Checks FixedClass, an unsigned 16-bit number with 8 fraction bits, so raw 256 stands for 1.
 * Values go in as ratios, text or raw numbers and come out as raw numbers, text or products with
 * integers. Conversions in and out cut off what does not fit, while products round to the nearest
 * integer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/fixed.h"

namespace {

TEST(Fixed, RatioConstructorAndConstants)
{
    // The raw value is numerator * 256 / denominator, cut down: 256 / 3 gives 85. A zero
    // denominator gives 0, and 300 * 256 = 0x12C00 keeps only its low 16 bits.
    const struct {
        unsigned Numerator, Denominator;
        uint16_t Raw;
    } cases[] = {
        {1, 3, 85}, {1, 2, 128}, {3, 4, 192}, {2, 3, 170}, {7, 0, 0}, {0, 5, 0}, {3, 2, 384}, {300, 1, 0x2C00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedClass(c.Numerator, c.Denominator).Raw(), c.Raw) << c.Numerator << "/" << c.Denominator;
    }
    EXPECT_EQ(Fixed_1_2.Raw(), 128);
    EXPECT_EQ(Fixed_1_3.Raw(), 85);
    EXPECT_EQ(Fixed_1_4.Raw(), 64);
    EXPECT_EQ(Fixed_3_4.Raw(), 192);
    EXPECT_EQ(Fixed_2_3.Raw(), 170);
}

TEST(Fixed, FromText)
{
    // Fractions are cut down as well: 0.05 * 256 = 12.8 gives 12.
    const struct {
        const char* Text;
        uint16_t Raw;
    } cases[] = {
        {"  25%", 64},  {"2", 512},     {".5", 128},     {"3.", 768},      {"0.5", 128},
        {"0.25", 64},   {"0.05", 12},   {"1.75", 448},   {"50%", 128},     {"150%", 384},
        {"\t 1.5", 384}, {"0", 0},      {"", 0},         {"%", 0},         {"1.5 trailing", 384},
        {"0.123", 31},  {"0.123456789012345", 31},       {"255.996", 65534},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedClass(c.Text).Raw(), c.Raw) << '"' << c.Text << '"';
    }
    EXPECT_EQ(FixedClass(static_cast<const char*>(nullptr)).Raw(), 0);
}

TEST(Fixed, ToText)
{
    // Text has at most three decimals, cut and without trailing zeros: 13 / 256 = 0.0507 becomes
    // "0.05".
    const struct {
        uint16_t Raw;
        const char* Text;
    } cases[] = {
        {128, "0.5"}, {64, "0.25"}, {448, "1.75"}, {13, "0.05"},      {1, "0.003"},
        {256, "1"},   {0, "0"},     {384, "1.5"},  {65535, "255.996"}, {512 + 26, "2.101"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        int length = FixedClass::From_Raw(c.Raw).To_Text(buffer);
        EXPECT_STREQ(buffer, c.Text) << c.Raw;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.Text))) << c.Raw;
        EXPECT_STREQ(FixedClass::From_Raw(c.Raw).As_Text(), c.Text) << c.Raw;
    }
}

TEST(Fixed, ToTextKeepsToTheBuffer)
{
    FixedClass value = FixedClass::From_Raw(448);  // "1.75"
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // The size includes the end mark, so 3 leaves room for two characters, and the result counts
    // what was written.
    EXPECT_EQ(value.To_Text(buffer, 3), 2);
    EXPECT_STREQ(buffer, "1.");
    EXPECT_EQ(buffer[3], 'x');
    EXPECT_EQ(value.To_Text(buffer, 1), 0);
    EXPECT_STREQ(buffer, "");
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(value.To_Text(buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x') << "no room even for the end mark";
    EXPECT_EQ(value.To_Text(nullptr, 10), 0);
    // A negative size means no limit.
    EXPECT_EQ(value.To_Text(buffer, -1), 4);
    EXPECT_STREQ(buffer, "1.75");
}

TEST(Fixed, TextRoundTripNeverGains)
{
    // The counter is wider than 16 bits, or it could never pass 0xFFFF. Two cuts lose one step at
    // most: 65535 prints as "255.996" and reads back as 65534.
    for (unsigned raw = 0; raw <= 0xFFFF; ++raw) {
        FixedClass value = FixedClass::From_Raw(static_cast<uint16_t>(raw));
        unsigned back = FixedClass(value.As_Text()).Raw();
        ASSERT_TRUE(back == raw || back + 1 == raw) << raw << " -> " << value.As_Text() << " -> " << back;
    }
}

TEST(Fixed, AppliedToIntegers)
{
    EXPECT_EQ(Fixed_1_2 * 3, 2) << "1.5 rounds up";
    EXPECT_EQ(Fixed_1_3 * 3, 1);
    EXPECT_EQ(3 * Fixed_3_4, 2);
    EXPECT_EQ(FixedClass("1.5") * 900, 1350) << "minutes to frames";
    // Halves round upwards, so -1.5 gives -1 and not -2.
    EXPECT_EQ(Fixed_1_2 * -3, -1);
    EXPECT_EQ(FixedClass(1, 1) * 1000000, 1000000);
    EXPECT_LT(Fixed_1_3, Fixed_1_2);
    EXPECT_EQ(FixedClass(2, 4), Fixed_1_2);
}

}  // namespace
