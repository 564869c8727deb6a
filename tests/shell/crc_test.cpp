/*
 * Pins the checksums of two short texts, and zero for a null block.
 */
#include <gtest/gtest.h>

#include "shell/lookups.h"

TEST(ComputeCrc, IsTheRotatingChecksumOfTheBlock)
{
    EXPECT_EQ(Compute_CRC("RULES.INI", 9), 0xB1C3B238u);
    EXPECT_EQ(Compute_CRC("ABCDE", 5), 0x888684C7u);
    EXPECT_EQ(Compute_CRC(nullptr, 4), 0u);
}
