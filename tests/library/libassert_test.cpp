/*
 * Checks that a failed LIB_ASSERT exits with a message quoting the condition's source text, and
 * that a true condition lets execution continue.
 */
#include <gtest/gtest.h>

#include "library/libassert.h"
#include "support/testsupport.h"

TEST(LibAssert, BrokenPreconditionExitsWithItsText)
{
    testsupport::ExitTrap trap;
    int value = 2;
    try {
        LIB_ASSERT(value == 3);
        FAIL() << "assertion did not fire";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_NE(exit.Message.find("Assertion failed: value == 3, file "), std::string::npos);
    }
    LIB_ASSERT(value == 2);
}
