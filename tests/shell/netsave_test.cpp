// The network game's saved game "SAVEGAME.NET" on the kit's skirmish map
// played as a two-player LAN game: it carries the session and the player's
// options beside the game, loading it brings back both and marks the game
// just loaded for the lockstep, and the play goes on with the sums of a run
// that never saved. A file whose players are not the session's is refused
// with the running game and the session left as they were; a player who
// is gone leaves his house to the computer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/display.h"
#include "houses/house.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/files.h"
#include "shell/event.h"
#include "shell/globals.h"
#include "shell/queue.h"
#include "shell/rules.h"
#include "shell/saveload.h"
#include "shell/scenfile.h"
#include "shell/textstring.h"
#include "support/bytepipes.h"
#include "support/kitgame.h"
#include "support/session.h"
#include "ui/msglist.h"
#include "ui/options.h"
#include "ui/score.h"

namespace {

std::string Read_File(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game as its saved body, a complete redraw marked (a load marks one).
std::string Game_Image()
{
    Map.Mark_For_Redraw(true);
    const StopwatchClass<SystemTickSource> clock = Score.RunStopwatch;
    Score.RunStopwatch.Started = -1;
    Score.RunStopwatch.Accumulated = 0;
    VectorPipe pipe;
    EXPECT_TRUE(Save_Game_Body(pipe, true));
    Score.RunStopwatch = clock;
    std::string image(pipe.Bytes.begin(), pipe.Bytes.end());
    // The screen chain's image (after the scenario's record and the theater
    // byte) holds the pointer's animation timer and such, which a load
    // starts afresh; the objects, cells and lists are what must come back.
    constexpr size_t MAP_IMAGE_AT = 1987, MAP_IMAGE_SIZE = 2989;
    if (image.size() > MAP_IMAGE_AT + MAP_IMAGE_SIZE) image.replace(MAP_IMAGE_AT, MAP_IMAGE_SIZE, MAP_IMAGE_SIZE, '\0');
    return image;
}

// Two images alike, else where they first differ.
::testing::AssertionResult Same_Image(const std::string& expected, const std::string& actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return ::testing::AssertionFailure() << "the images of " << expected.size() << " and " << actual.size()
                                         << " bytes first differ at byte " << at;
}

std::vector<uint32_t> Play(int frames)
{
    std::vector<uint32_t> sums;
    for (int f = 0; f < frames; ++f) {
        Logic.Process();
        Sum_Game_State();
        sums.push_back(StateCRC);
        ++Frame;
    }
    return sums;
}

// What the session extras hold beyond the game's body: the session's 39
// bytes, build level, whole map, seed, chosen house, special flags and the
// 260 bytes of the player's options.
constexpr size_t SESSION_EXTRAS = 39 + 4 + 4 + 4 + 1 + 4 + 260;

class NetworkSave : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        std::remove("SAVEGAME.NET");
        testsupport::Lan_Session({"Local", "Peer"});
        Seed = 4711;
        CurrentScenario.SyncRandom.Seed = 4711;
        ASSERT_TRUE(Begin("SCM01EA.INI"));
        Frame = 0;
        ASSERT_EQ(PlayerPtr, HouseClass::Find_By_Type(HOUSE_MULTI1));
        Play(40);
    }
    void TearDown() override
    {
        Session.JustLoaded = false;
        PlayerOptions.GameSpeed = 3;
        std::remove("SAVEGAME.NET");
    }
};

TEST_F(NetworkSave, TheSessionAndOptionsComeBackAndThePlayGoesOnAsItWould)
{
    PlayerOptions.GameSpeed = 5;
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    const std::string image = Game_Image();
    VectorPipe plain;
    ASSERT_TRUE(Save_Game_Body(plain, false));
    const int32_t frame = Frame;
    const std::vector<uint32_t> on = Play(300);

    // The file's body is the game's with the session extras after it.
    const std::string file = Read_File("SAVEGAME.NET");
    std::string body, why;
    ASSERT_TRUE(Open_Saved_Game(reinterpret_cast<const uint8_t*>(file.data()), int(file.size()), body, why)) << why;
    EXPECT_EQ(body.size(), image.size());
    EXPECT_EQ(image.size() - plain.Bytes.size(), SESSION_EXTRAS);

    // What the session and options became since is put back.
    Session.Credits = 1;
    Session.UnitCount = 1;
    BuildLevel = 2;
    PlayerOptions.GameSpeed = 0;
    ASSERT_TRUE(Load_Game(NET_SAVE_SLOT, &why)) << why;
    EXPECT_TRUE(Session.JustLoaded);
    EXPECT_EQ(Frame, frame);
    EXPECT_EQ(Session.Credits, 10000);
    EXPECT_EQ(Session.UnitCount, 6);
    EXPECT_EQ(BuildLevel, 10);
    EXPECT_EQ(PlayerOptions.GameSpeed, 5);
    EXPECT_EQ(Session.Players[1]->HouseID, HOUSE_MULTI2);
    EXPECT_TRUE(Same_Image(image, Game_Image())) << "the loaded game differs from the saved one";
    EXPECT_TRUE(testsupport::Same_Sums(on, Play(300)));
}

// The save every machine makes on the save event: one that cannot be
// written says so on this machine's message list, and the network slot
// keeps the file it had.
TEST_F(NetworkSave, ASaveThatCannotBeWrittenSaysSoAndKeepsTheFileItHad)
{
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    const std::string before = Read_File("SAVEGAME.NET");
    Play(10);
    MessageList.Init(0, 0, 6, 80, 14, -1, -1, 0, 0, 0);
    // Saved without the notice's wait, as under an open dialog.
    const uint8_t dialog = PendingDialog;
    PendingDialog = 1;
    for (platform::FileOperation operation : {platform::FileOperation::OPEN, platform::FileOperation::WRITE,
                                              platform::FileOperation::RENAME}) {
        MessageList.Clear();
        platform::File_Inject_Fault(operation, platform::ERROR_DISK_FULL);
        EventClass(EventClass::SAVEGAME).Execute();
        platform::File_Inject_Fault(operation, 0, 0);
        EXPECT_EQ(Read_File("SAVEGAME.NET"), before);
        EXPECT_FALSE(std::filesystem::exists("SAVETEMP.$$$"));
        ASSERT_EQ(MessageList.Num_Messages(), 1) << "the failed save is not told";
        EXPECT_STREQ(MessageList.Get_Message(0)->Text, Text_String(183));
    }
    MessageList.Clear();
    EventClass(EventClass::SAVEGAME).Execute();
    PendingDialog = dialog;
    EXPECT_EQ(MessageList.Num_Messages(), 0);
    EXPECT_NE(Read_File("SAVEGAME.NET"), before);
}

// The skirmish map changes the rules (its gold grows faster); a game is
// resumed in a new session, where the rules file's rules alone hold, and
// must play by the rules it was saved under.
TEST_F(NetworkSave, AGameResumedInANewSessionPlaysByItsScenariosRules)
{
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    const int growth = Rules.GrowthRate;
    const std::vector<uint32_t> on = Play(300);
    Read_Scenario_Rules(RulesINI);
    ASSERT_NE(Rules.GrowthRate, growth) << "the map no longer changes the rules";
    std::string why;
    ASSERT_TRUE(Load_Game(NET_SAVE_SLOT, &why)) << why;
    EXPECT_EQ(Rules.GrowthRate, growth);
    EXPECT_TRUE(testsupport::Same_Sums(on, Play(300)));
}

TEST_F(NetworkSave, PlayersWhoAreNotTheFilesAreRefusedAndNothingChanges)
{
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    Play(10);
    Session.Credits = 1234;
    std::snprintf(Session.Players[1]->Name, sizeof Session.Players[1]->Name, "Zed");
    const std::string image = Game_Image();
    std::string why;
    EXPECT_FALSE(Load_Game(NET_SAVE_SLOT, &why));
    EXPECT_NE(why.find("players"), std::string::npos) << why;
    EXPECT_FALSE(Session.JustLoaded);
    EXPECT_EQ(Session.Credits, 1234);
    EXPECT_EQ(Session.NumPlayers, 2);
    EXPECT_TRUE(Same_Image(image, Game_Image())) << "the running game changed";
}

// A damaged file or one of another version is found out before anything
// is loaded (the host checks its file so before it sends the players to
// load theirs), and loading it changes nothing.
TEST_F(NetworkSave, ADamagedOrForeignFileIsRefusedBeforeAnythingChanges)
{
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    const std::string good = Read_File("SAVEGAME.NET");
    std::string why;
    EXPECT_TRUE(Check_Saved_Game(NET_SAVE_SLOT, why)) << why;
    Play(10);
    const std::string image = Game_Image();
    struct Case {
        size_t At;
        const char* Label;
    };
    for (const Case& c : {Case{good.size() - 3, "a byte of the body"}, Case{50, "the version"}}) {
        std::string bad = good;
        bad[c.At] = char(bad[c.At] ^ 0x5A);
        {
            std::ofstream out("SAVEGAME.NET", std::ios::binary | std::ios::trunc);
            out << bad;
        }
        EXPECT_FALSE(Check_Saved_Game(NET_SAVE_SLOT, why)) << c.Label;
        EXPECT_FALSE(Load_Game(NET_SAVE_SLOT, &why)) << c.Label;
        EXPECT_FALSE(Session.JustLoaded) << c.Label;
        EXPECT_TRUE(Same_Image(image, Game_Image())) << c.Label;
    }
    std::remove("SAVEGAME.NET");
    EXPECT_FALSE(Check_Saved_Game(NET_SAVE_SLOT, why));
}

TEST_F(NetworkSave, AHouseWhosePlayerIsGoneGoesToTheComputer)
{
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Network game"));
    delete Session.Players[1];
    Session.Players.Delete_Index(1);
    std::string why;
    ASSERT_TRUE(Load_Game(NET_SAVE_SLOT, &why)) << why;
    EXPECT_EQ(Session.NumPlayers, 1);
    const HouseClass* gone = HouseClass::Find_By_Type(HOUSE_MULTI2);
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(gone->IsHuman);
    EXPECT_TRUE(HouseClass::Find_By_Type(HOUSE_MULTI1)->IsHuman);
}

// A skirmish saves into the network game's file as well (its options
// menu sends the save event) and resumes from it, against the same
// computer players.
TEST_F(NetworkSave, ASkirmishResumesAsItWould)
{
    Clear_Scenario();
    Skirmish_Session(2, true, 6);
    CurrentScenario.SyncRandom.Seed = 4711;
    ASSERT_TRUE(Begin("SCM01EA.INI"));
    Frame = 0;
    Play(60);
    ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Skirmish"));
    const std::string image = Game_Image();
    const std::vector<uint32_t> on = Play(300);
    std::string why;
    ASSERT_TRUE(Load_Game(NET_SAVE_SLOT, &why)) << why;
    EXPECT_EQ(Session.NumPlayers, 1);
    EXPECT_TRUE(Same_Image(image, Game_Image()));
    EXPECT_TRUE(testsupport::Same_Sums(on, Play(300)));
}

}  // namespace
