#include "shell/gameassert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/mono.h"
#include "support/testsupport.h"

namespace {

TEST(GameAssert, ReportsEverywhereAndEnds)
{
    testsupport::TempDir dir;
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    testsupport::ExitTrap trap;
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
    DebugScreenOn = false;
}

}  // namespace
