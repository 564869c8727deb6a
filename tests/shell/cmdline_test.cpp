// The command line as a player types it: each switch and what it sets, the
// usage text and the refused "-X" letters, hidden switches by their texts,
// and arguments the program does not know.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "library/diskfile.h"
#include "library/pathfile.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/cmdline.h"
#include "shell/debug.h"
#include "shell/loop.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "support/testsupport.h"

namespace {

using testsupport::TempDir;

// The switches write into globals, so each test starts from Reset; a test that reads several lines
// calls it again where an earlier line's values would hide a later one's.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        SpecialFlags = 0;
        // A directory given with -cd would otherwise stay on the search path after its temporary
        // folder's test is over.
        SearchPathFileClass::Clear_Search_Path();
    }
    // Some values are set apart from what a read should leave: ChosenHouse starts at 3, so the 8
    // found later was written by the reader, and Protected starts true, so -Messages can be seen
    // clearing it. SpecialFlags is not touched here, only in TearDown.
    static void Reset()
    {
        QuietMode = MonoOutputEnabled = CheatKeysEnabled = DebugEnabled = false;
        EditorMode = ShowWholeMap = CheckMapEachFrame = false;
        MovieSkipAllowed = true;
        Session.Stealth = Session.Attract = Session.Record = Session.Play = false;
        Session.Protected = true;
        Session.DestNetPresent = false;
        std::memset(Session.DestNet, 0, sizeof(Session.DestNet));
        IPXSocket = 0x4000;
        CustomSeed = 0;
        ScreenHeight = 400;
        ChosenHouse = 3;
    }
    // Runs the reader on the words as the entry function passes them.
    bool Read(std::vector<std::string> words, std::string* printed = nullptr)
    {
        // The words live in a member because argv holds bare pointers into their buffers, which
        // must stay valid while the reader runs.
        Words = std::move(words);
        std::vector<char*> argv = {Program};
        for (std::string& word : Words) argv.push_back(word.data());
        testing::internal::CaptureStdout();
        bool result = Read_Command_Line(int(argv.size()), argv.data());
        std::string out = testing::internal::GetCapturedStdout();
        if (printed != nullptr) *printed = out;
        return result;
    }
    char Program[16] = "vantrel";
    std::vector<std::string> Words;
};

TEST_F(CommandLine, EachSwitchSetsItsValue)
{
    EXPECT_TRUE(Read({"-checkmap", "-stealth", "-Messages", "-ATTRACT", "-SOCKET16383", "-seed70000", "foo-480"}));
    EXPECT_TRUE(CheckMapEachFrame);
    EXPECT_TRUE(Session.Stealth);
    EXPECT_FALSE(Session.Protected);
    EXPECT_TRUE(Session.Attract);
    // The switch's number is added to the base 0x4000: 16383 is 0x3FFF, giving 0x7FFF.
    EXPECT_EQ(IPXSocket, 0x7FFF);
    // Only the low 16 bits of the seed are kept, so 70000 becomes 4464.
    EXPECT_EQ(CustomSeed, 70000 & 0xFFFF);
    // The word was foo-480, so this switch counts inside a word too.
    EXPECT_EQ(ScreenHeight, 480);
    // The defaults come first: no house chosen, ore growth and spread only.
    EXPECT_EQ(ChosenHouse, 8);
    EXPECT_EQ(SpecialFlags & 0xFF, 0xC0u);

    // Without this the socket would still hold 0x7FFF, and the check for an unchanged 0x4000 would
    // fail.
    Reset();
    EXPECT_TRUE(Read({"-SOCKET16384", "-SEED0", "-DESTNET0A.0B.0C"}));
    EXPECT_EQ(IPXSocket, 0x4000) << "out of range: unchanged";
    EXPECT_EQ(CustomSeed, 0);
    EXPECT_FALSE(Session.DestNetPresent) << "three parts are no network";
    // The parts are hexadecimal and the first four make the network; the node's last byte is 0xFF
    // although a fifth part, 77, follows.
    EXPECT_TRUE(Read({"-DESTNET0A.0B.0C.FF.77"}));
    ASSERT_TRUE(Session.DestNetPresent);
    EXPECT_EQ(Session.DestNet[0], 0x0A);
    EXPECT_EQ(Session.DestNet[3], 0xFF);
    EXPECT_EQ(Session.DestNode[5], 0xFF);

    // The directory, upper-cased with the rest, is still found: names are
    // found without regard to case.
    TempDir dir;
    std::ofstream(dir.File("CDTEST.TXT")) << "found";
    EXPECT_TRUE(Read({"-cd" + dir.Path()}));
    SearchPathFileClass file("cdtest.txt");
    EXPECT_TRUE(file.Exists());
}

TEST_F(CommandLine, OptionLettersAndTheirRefusal)
{
    EXPECT_TRUE(Read({"-xy"}));
    EXPECT_TRUE(Session.Play);
    EXPECT_TRUE(Read({"-XQMHI"}));
    EXPECT_TRUE(QuietMode);
    EXPECT_TRUE(MonoOutputEnabled);
    EXPECT_EQ(SpecialFlags & (SPECIAL_INSTANT_RECHARGE | SPECIAL_NO_DAMAGE),
              SPECIAL_INSTANT_RECHARGE | SPECIAL_NO_DAMAGE);
    // The first X opens the option letters and the second is itself an option, the recording.
    EXPECT_TRUE(Read({"-XX"}));
    EXPECT_TRUE(Session.Record);
    std::string printed;
    EXPECT_FALSE(Read({"-XZ"}, &printed));
    EXPECT_EQ(printed, "Invalid option switch.\n");
}

TEST_F(CommandLine, UsageEndsTheProgramAfterItsText)
{
    for (const char* ask : {"/?", "-?", "-h", "/H", "--help"}) {
        std::string printed;
        EXPECT_FALSE(Read({"-STEALTH", ask, "-ATTRACT"}, &printed)) << ask;
        // Searching backwards from position 0 can match only at the very start, so nothing may be
        // printed before the heading.
        EXPECT_EQ(printed.rfind("Parameters:\r\n", 0), 0u) << ask;
        EXPECT_NE(printed.find("  -SOCKET   = Network Socket ID (0 - 16383)\n  -STEALTH"), std::string::npos);
        EXPECT_EQ(printed.substr(printed.size() - 5), ".\r\n\r\n");
        EXPECT_FALSE(Session.Attract) << "nothing after the request is read";
    }
}

TEST_F(CommandLine, HiddenSwitchesAndUnknownWords)
{
    // Words the reader does not know are passed over and the line is still accepted, unlike an
    // unknown letter after -X.
    EXPECT_TRUE(Read({"-bogus", "whatever", "--version"}));
    EXPECT_FALSE(DebugEnabled || CheatKeysEnabled || EditorMode || Session.Record || QuietMode);

    EXPECT_TRUE(Read({"-devmode"}));
    EXPECT_TRUE(DebugEnabled && CheatKeysEnabled);
    EXPECT_FALSE(EditorMode);
    Reset();
    EXPECT_TRUE(Read({"-testers"}));
    EXPECT_TRUE(DebugEnabled && CheatKeysEnabled);
    Reset();
    EXPECT_TRUE(Read({"-MapEdit"}));
    EXPECT_TRUE(EditorMode && ShowWholeMap && DebugEnabled && CheatKeysEnabled);
    Reset();
    EXPECT_TRUE(Read({"-firstrun"}));
    EXPECT_NE(SpecialFlags & SPECIAL_PLAY_INTRO, 0u);
    EXPECT_FALSE(MovieSkipAllowed);
    EXPECT_FALSE(DebugEnabled);
    Reset();
    EXPECT_TRUE(Read({"-cheatkeys"}));
    EXPECT_TRUE(CheatKeysEnabled);
    EXPECT_FALSE(DebugEnabled);
    // Digests of upper-cased text: case does not matter, a letter does.
    EXPECT_EQ(Switch_Digest("-devmode"), Switch_Digest("-DEVMODE"));
    EXPECT_NE(Switch_Digest("-DEVMODE"), Switch_Digest("-DEVMODF"));
}

// The settings file's resolution adds to the switch; it does not undo it.
TEST_F(CommandLine, TheSettingsLeaveThe480LinesOfTheSwitch)
{
    TempDir dir;
    {
        // The inner block closes the stream, so the settings are on disk before they are read.
        std::ofstream ini(dir.File("VANTREL.INI"));
        ini << "[Options]\nResolution=0\n";
    }
    // The order matters: the switch first raises the height from Reset's 400 to 480, and only then
    // does Resolution=0 have its chance to lower it.
    ASSERT_TRUE(Read({"-480"}));
    std::string name = dir.File("VANTREL.INI");
    DiskFileClass file(name.c_str());
    Read_Video_Options(file);
    EXPECT_EQ(ScreenHeight, 480);
}

}  // namespace
