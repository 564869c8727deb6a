/*
 * Checks that a trapped program exit arrives as an exception with its code and message, that exit
 * cleanups run in reverse order and just once, and that a debug sink gets text while debug output
 * is disabled.
 */
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/exit.h"
#include "support/testsupport.h"

namespace {

// CleanupRuns is both the count and the next free slot, so the array shows the order of calls.
int CleanupOrder[3];
int CleanupRuns = 0;
void Cleanup_A() { CleanupOrder[CleanupRuns++] = 1; }
void Cleanup_B() { CleanupOrder[CleanupRuns++] = 2; }

TEST(Exit, TrapTurnsExitIntoOutcome)
{
    testsupport::ExitTrap trap;
    try {
        platform::Exit_Program(3, "Error - out of memory.");
        FAIL() << "exit returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 3);
        EXPECT_EQ(exit.Message, "Error - out of memory.");
    }
}

TEST(Exit, CleanupsRunLastFirstAndOnce)
{
    CleanupRuns = 0;
    platform::Add_Exit_Cleanup(Cleanup_A);
    platform::Add_Exit_Cleanup(Cleanup_B);
    platform::Run_Exit_Cleanups();
    // The second run must find nothing left, or the count would be 4.
    platform::Run_Exit_Cleanups();
    ASSERT_EQ(CleanupRuns, 2);
    EXPECT_EQ(CleanupOrder[0], 2);
    EXPECT_EQ(CleanupOrder[1], 1);
}

std::string Captured;
void Capture(const char* text) { Captured += text; }

TEST(Debug, SinkSeesOutputEvenWhenQuiet)
{
    platform::Debug_Enable(false);
    Captured.clear();
    auto old = platform::Set_Debug_Sink(Capture);
    platform::Debug_Printf("Error - timer system failed to start. Error code %d\n", 5);
    platform::Set_Debug_Sink(old);
    EXPECT_EQ(Captured, "Error - timer system failed to start. Error code 5\n");
}

}  // namespace
