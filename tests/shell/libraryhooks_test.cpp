// The game's answers to what the support library asks: in force in every
// program built on the game core, before start-up runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/hooks.h"
#include "library/memory.h"
#include "library/timer.h"
#include "shell/libraryhooks.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/textstring.h"
#include "support/testsupport.h"
#include "tools/datakit/textwriter.h"

namespace {

// Checks the installed hook set against the game globals and functions behind it, and drives two
// answers directly: the out-of-memory exit and the text lookup. The tests work on process-wide
// globals, so those that change them restore or clear them at the end.
void* Sink = nullptr;
// More than any machine can give; every allocator refuses it at once.
const size_t HUGE_SIZE = SIZE_MAX / 4;

TEST(LibraryHooks, FrameCountdownsRunOnTheGameFrame)
{
    int32_t saved = Frame;
    Frame = 100;
    CountdownClass<FrameTickSource> countdown(10);
    Frame = 104;
    // Started at frame 100 with 10 to run; at frame 104 four have passed, so 10 - 4 = 6 remain.
    EXPECT_EQ(countdown.Value(), 6u);
    EXPECT_EQ(Library_Hooks().FrameCount(), 104);
    Frame = saved;
}

TEST(LibraryHooks, HardwareFillsFollowTheSetting)
{
    int saved = HardwareFills;
    for (int setting : {0, 1}) {
        HardwareFills = setting;
        EXPECT_EQ(Library_Hooks().HardwareFills(), setting);
    }
    HardwareFills = saved;
}

TEST(LibraryHooks, InstallingAgainKeepsTheGameSet)
{
    Install_Library_Hooks();
    EXPECT_EQ(Library_Hooks().TextString, &Text_String);
    EXPECT_EQ(Library_Hooks().ReleaseForExit, &Release_System_Objects);
}

TEST(LibraryHooks, GameCallbackEndsTheProgram)
{
    testsupport::ExitTrap trap;
    void (*old)() = Memory_Error.exchange(Memory_Error_Exit);
    try {
        // The refused request reaches the handler set above, whose exit the trap turns into an
        // exception, so Sink is not assigned.
        Sink = Alloc_Memory(HUGE_SIZE);
        FAIL() << "allocation returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Message, "Error - out of memory.");
    }
    Memory_Error = old;
}

TEST(LibraryHooks, TextStringSplitsAtOneThousand)
{
    auto first = datakit::Build_Text_Table(std::vector<std::string>{"", "main one"});
    auto second = datakit::Build_Text_Table(std::vector<std::string>{"debug zero", "debug one"});
    ASSERT_TRUE(first && second);
    SystemStrings = first->data();
    DebugStrings = second->data();
    EXPECT_STREQ(Text_String(1), "main one");
    // Numbers from 1000 index the debug table less 1000: 1000 reads entry 0, 1001 entry 1.
    EXPECT_STREQ(Text_String(1000), "debug zero");
    EXPECT_STREQ(Text_String(1001), "debug one");
    // The globals only borrow the local tables' memory and must not outlast them.
    SystemStrings = nullptr;
    DebugStrings = nullptr;
    EXPECT_EQ(Text_String(1), nullptr);
}

}  // namespace
