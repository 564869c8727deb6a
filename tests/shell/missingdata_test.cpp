// Started where the game's first archive is missing or damaged, the
// program says so and ends with 255 instead of running in a black window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/exit.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shellfixture.h"

namespace {

std::string Asked;
int Record_Box(const char*, const char* text, unsigned)
{
    Asked = text;
    return platform::IDOK;
}

TEST(MissingData, WithoutItsFirstArchiveTheGameSaysSoAndEnds)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        GameScreen screen(false);
        if (damaged) std::ofstream(screen.Dir.File("KORMVALE.MIX"), std::ios::binary) << "KV";
        Asked.clear();
        platform::MessageBoxHook old = platform::Set_Message_Box_Hook(Record_Box);
        testsupport::ExitTrap trap;
        int code = -1;
        try {
            Bootstrap();
        } catch (const platform::ExitCalled& exit) {
            code = exit.Code;
        }
        platform::Set_Message_Box_Hook(old);
        EXPECT_EQ(code, 255);
        EXPECT_EQ(Asked, "Error - the game's data archive KORMVALE.MIX is missing or damaged.");
    }
}

}  // namespace
