#include "shell/gameassert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <algorithm>

#include "library/mono.h"
#include "support/testsupport.h"

namespace {

TEST(GameAssert, ReportsEverywhereAndEnds)
{
    testsupport::TempDir dir;
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    testsupport::ExitTrap trap;
    // The report clears the page shown on the debug screen: what the
    // debug pages printed there once (their templates are printed on
    // their first use only) comes back after it.
    const std::vector<uint8_t> screen(Debug_Screen_Memory(), Debug_Screen_Memory() + DEBUG_PAGE_COUNT * DEBUG_PAGE_BYTES);
    const bool screen_on = DebugScreenOn;
    {
        std::ofstream longer("ASSERT.TXT");
        longer << std::string(300, '#');
    }
    try {
        Game_Assert("mixfile != NULL", 42, "qvfile");
        ADD_FAILURE() << "Game_Assert returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 255);
        EXPECT_EQ(exit.Message, "assert 'mixfile != NULL' failed at line 42 in module qvfile.\n");
    }
    std::ifstream log("ASSERT.TXT");
    std::stringstream text;
    text << log.rdbuf();
    std::filesystem::current_path(old);
    // "MM/DD/YYYY hh:mm:ss - " and the message, with no tail of the older line.
    EXPECT_EQ(text.str().substr(22), "assert 'mixfile != NULL' failed at line 42 in module qvfile.\n");
    EXPECT_TRUE(DebugScreenOn);
    EXPECT_EQ(Debug_Screen_Text(0).substr(0, 6), "assert");
    std::copy(screen.begin(), screen.end(), Debug_Screen_Memory());
    DebugScreenOn = screen_on;
}

}  // namespace
