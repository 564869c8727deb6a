// The debug status refresh: at most every 60 system ticks.
#include <gtest/gtest.h>

#include "shell/cmdline.h"
#include "shell/debug.h"

namespace {

TEST(DebugStatus, RefreshesOnlyOnceItsTimerRanOut)
{
    DebugStatusTimer.Set(0);
    Update_Debug_Status();
    EXPECT_EQ(DebugStatusTimer.Remaining(), 60);
    // With time left the refresh waits and its timer is not restarted.
    DebugStatusTimer.Set(5);
    Update_Debug_Status();
    EXPECT_EQ(DebugStatusTimer.Remaining(), 5);
    EXPECT_FALSE(MonoOutputEnabled);
}

}  // namespace
