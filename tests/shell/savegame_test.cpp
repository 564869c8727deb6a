// Saved games of a kit mission: saved during play and loaded again (in the
// same run and in a fresh process), the game goes on exactly as it would
// have; a damaged, cut-short or foreign file is refused with the game left
// as it was; a save that cannot be written leaves the slot's old file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "display/display.h"
#include "houses/house.h"
#include "houses/trigger.h"
#include "model/logic.h"
#include "platform/files.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/saveload.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "ui/score.h"
#include "support/bytepipes.h"
#include "support/kitgame.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

std::string Read_File(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write_File(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Everything a saved game holds of the running game, as its body's bytes,
// but for the score's clock of real time (a load starts it afresh).
std::string Game_Image()
{
    const StopwatchClass<SystemTickSource> clock = Score.RunStopwatch;
    Score.RunStopwatch.Started = -1;
    Score.RunStopwatch.Accumulated = 0;
    VectorPipe pipe;
    EXPECT_TRUE(Save_Game_Body(pipe, false));
    Score.RunStopwatch = clock;
    return std::string(pipe.Bytes.begin(), pipe.Bytes.end());
}

// Two images alike, else where they first differ (they are too long to
// print whole).
::testing::AssertionResult Same_Image(const std::string& expected, const std::string& actual)
{
    if (expected == actual) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return ::testing::AssertionFailure() << "the images of " << expected.size() << " and " << actual.size()
                                         << " bytes first differ at byte " << at;
}

uint32_t Image_Sum(const std::string& image)
{
    uint32_t sum = 0;
    for (unsigned char c : image) sum = ((sum << 1) | (sum >> 31)) + c;
    return sum;
}

// Frames of play, each summed: the game's own state sum, and every fifth
// frame the sum of everything a saved game would hold.
std::vector<uint32_t> Play(int frames, bool summed = true)
{
    std::vector<uint32_t> sums;
    for (int f = 0; f < frames; ++f) {
        Logic.Process();
        Sum_Game_State();
        uint32_t sum = StateCRC;
        if (summed && f % 5 == 0) Add_CRC(sum, Image_Sum(Game_Image()));
        sums.push_back(sum);
        ++Frame;
    }
    return sums;
}

constexpr int FRAMES_BEFORE = 45;
constexpr int FRAMES_AFTER = 300;

class SavedGame : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        ASSERT_TRUE(Begin_First_Mission(false));
        Play(FRAMES_BEFORE, false);
    }
};

TEST_F(SavedGame, LoadedInTheSameRunThePlayGoesOnAsItWould)
{
    const std::string image = Game_Image();
    const int32_t frame = Frame;
    ASSERT_TRUE(Save_Game(3, "Round trip"));
    // Saving changes nothing of the running game.
    ASSERT_TRUE(Same_Image(image, Game_Image()));
    const std::vector<uint32_t> on = Play(FRAMES_AFTER);

    std::string why;
    ASSERT_TRUE(Load_Game(3, &why)) << why;
    EXPECT_EQ(Frame, frame);
    EXPECT_TRUE(Same_Image(image, Game_Image())) << "the loaded game differs from the saved one";
    EXPECT_TRUE(testsupport::Same_Sums(on, Play(FRAMES_AFTER)));
}

// The score's clock of real time is saved stopped, with what it has run,
// and runs on after the save.
TEST_F(SavedGame, TheScoresClockIsSavedStoppedAndRunsOn)
{
    Score.RunStopwatch.Set(500);
    ScoreClass stopped = Score;
    stopped.RunStopwatch.Stop();
    VectorPipe record;
    ASSERT_TRUE(stopped.Save(record));
    VectorPipe body;
    ASSERT_TRUE(Save_Game_Body(body, false));
    const std::string image(body.Bytes.begin(), body.Bytes.end());
    EXPECT_NE(image.find(std::string(record.Bytes.begin(), record.Bytes.end())), std::string::npos)
        << "the score record is not saved with its clock stopped";
    EXPECT_TRUE(Score.RunStopwatch.Is_Active());
    EXPECT_EQ(Score.RunStopwatch.Value(), 500u);
}

// The fresh process's half of the test below: it starts the game anew,
// loads the saved game it was handed and plays on, comparing each frame's
// sums with those the saving process wrote. Run only by that test.
TEST_F(SavedGame, DISABLED_LoadedInAFreshProcess)
{
    const char* from = std::getenv("VANTREL_SAVED_GAME_DIR");
    ASSERT_NE(from, nullptr);
    const std::string dir = from;
    std::filesystem::copy_file(dir + "/SAVEGAME.005", "SAVEGAME.005",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string expected = Read_File(dir + "/sums.bin");
    std::string why;
    ASSERT_TRUE(Load_Game(5, &why)) << why;
    EXPECT_TRUE(Same_Image(Read_File(dir + "/image.bin"), Game_Image())) << "the loaded game differs from the saved one";
    std::vector<uint32_t> on(expected.size() / 4);
    std::memcpy(on.data(), expected.data(), on.size() * 4);
    EXPECT_TRUE(testsupport::Same_Sums(on, Play(int(on.size()))));
}

TEST_F(SavedGame, LoadedInAFreshProcessThePlayGoesOnAsItWould)
{
    ASSERT_TRUE(Save_Game(5, "Fresh process"));
    const std::string dir = std::filesystem::current_path().string();
    Write_File(dir + "/image.bin", Game_Image());
    const std::vector<uint32_t> on = Play(FRAMES_AFTER);
    Write_File(dir + "/sums.bin", std::string(reinterpret_cast<const char*>(on.data()), on.size() * 4));

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        setenv("VANTREL_SAVED_GAME_DIR", dir.c_str(), 1);
        // This folder holds a copy of the data set too.
        setenv("VANTREL_DATA", dir.c_str(), 1);
        execl("/proc/self/exe", "savegame_child", "--gtest_also_run_disabled_tests",
              "--gtest_filter=SavedGame.DISABLED_LoadedInAFreshProcess", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process did not play the loaded game the same";
}

// One saved game damaged in every way the loader must catch, each loaded
// over the running game in turn.
class DamagedSave : public SavedGame {
protected:
    void SetUp() override
    {
        SavedGame::SetUp();
        ASSERT_TRUE(Save_Game(1, "Good"));
        Good = Read_File("SAVEGAME.001");
        ASSERT_GT(Good.size(), size_t(SAVE_HEADER_SIZE));
        std::string why;
        ASSERT_TRUE(Open_Saved_Game(reinterpret_cast<const uint8_t*>(Good.data()), int(Good.size()), Body, why))
            << why;
        // Play moves on, so that a load that took anything would show.
        Play(10, false);
        Image = Game_Image();
        House = PlayerPtr->Type_Number();
    }

    // The file refused for the reason, the running game untouched.
    void Expect_Refused(const std::string& file, const char* reason, const std::string& label)
    {
        Write_File("SAVEGAME.002", file);
        std::string why;
        EXPECT_FALSE(Load_Game(2, &why)) << label;
        EXPECT_NE(why.find(reason), std::string::npos) << label << ": " << why;
        EXPECT_TRUE(GameRunning) << label;
        EXPECT_TRUE(Same_Image(Image, Game_Image())) << label << ": the running game changed";
    }

    // The body with a 32-bit word replaced at the first place the pattern
    // of words stands, sealed again as a good file.
    std::string Resealed(const std::vector<uint32_t>& pattern, int word, uint32_t value)
    {
        std::string bytes(pattern.size() * 4, '\0');
        std::memcpy(bytes.data(), pattern.data(), bytes.size());
        size_t at = Body.find(bytes);
        EXPECT_NE(at, std::string::npos) << "the pattern is not in the body";
        std::string body = Body;
        if (at != std::string::npos) std::memcpy(&body[at + size_t(word) * 4], &value, 4);
        return Seal_Saved_Game("Forged", ScenarioNumber, House, body);
    }

    std::string Good;
    std::string Body;
    std::string Image;
    int House = HOUSE_NONE;
};

TEST_F(DamagedSave, CutShortDamagedOrForeignFilesAreRefusedAndTheGameGoesOn)
{
    const int size = int(Good.size());
    for (int cut : {0, 30, 52, 72, 73, 200, size / 2, size - 1}) {
        Expect_Refused(Good.substr(0, size_t(cut)), cut < 73 ? "cut short" : "digest",
                       "cut at " + std::to_string(cut));
    }
    std::string version = Good;
    version[49] ^= 0x01;
    Expect_Refused(version, "version", "another version");

    // The digest covers the body only: a changed scenario number passes it
    // but does not agree with the body.
    std::string scenario = Good;
    scenario[44] ^= 0x07;
    Expect_Refused(scenario, "another scenario", "another scenario");
    std::string house = Good;
    house[48] = char(HOUSE_ENGLAND);
    Expect_Refused(house, "another house", "another house");

    for (int at : {73, 100, size / 3, size - 2}) {
        std::string flipped = Good;
        flipped[size_t(at)] ^= 0x5A;
        Expect_Refused(flipped, "digest", "byte flipped at " + std::to_string(at));
    }

    std::string foreign(size_t(size), '\0');
    for (int i = 0; i < size; ++i) foreign[size_t(i)] = char(i * 131 + 7);
    std::memcpy(&foreign[49], &SaveGameVersion, 4);
    Expect_Refused(foreign, "digest", "a foreign file");
    Expect_Refused("[General]\nName=Not a saved game\n" + std::string(200, ';'), "version", "a text file");
}

TEST_F(DamagedSave, ASealedBodyNamingNothingIsRefusedAndTheGameGoesOn)
{
    // The logic list: its count, then the first entries' target numbers.
    ASSERT_GE(Logic.Count(), 2);
    std::vector<uint32_t> logic;
    // The body is of the saved frame; the running game has played on, but
    // the list's first entries stand.
    logic.push_back(As_Target(Logic[0]));
    logic.push_back(As_Target(Logic[1]));
    int free_unit = 0;
    while (Units.Is_Allocated(free_unit)) ++free_unit;
    Expect_Refused(Resealed(logic, 0, Build_Target(RTTI_UNIT, uint32_t(free_unit))), "logic list",
                   "a logic entry naming a free vehicle slot");
    Expect_Refused(Resealed(logic, 1, 0xFFFFFFFFu), "logic list", "a logic entry naming no kind");

    // A trigger list naming a trigger that is not there.
    TriggerClass* trigger = nullptr;
    for (const auto& list : HouseTriggers) {
        if (trigger == nullptr && list.Count() > 0) trigger = list[0];
    }
    ASSERT_NE(trigger, nullptr);
    int free_trigger = 0;
    while (Triggers.Is_Allocated(free_trigger)) ++free_trigger;
    Expect_Refused(Resealed({As_Target(trigger)}, 0, Build_Target(RTTI_TRIGGER, uint32_t(free_trigger))),
                   "triggers", "a trigger list naming a free trigger slot");

    // Good bytes sealed again load: the forging itself is sound.
    Write_File("SAVEGAME.002", Seal_Saved_Game("Resealed", ScenarioNumber, PlayerPtr->Type_Number(), Body));
    std::string why;
    EXPECT_TRUE(Load_Game(2, &why)) << why;
}

TEST_F(DamagedSave, ASaveThatCannotBeWrittenLeavesTheSlotsOldFile)
{
    for (platform::FileOperation operation : {platform::FileOperation::WRITE, platform::FileOperation::FLUSH,
                                              platform::FileOperation::RENAME}) {
        platform::File_Inject_Fault(operation, platform::ERROR_DISK_FULL);
        EXPECT_FALSE(Save_Game(1, "Never written"));
        platform::File_Inject_Fault(operation, 0, 0);
        EXPECT_TRUE(Read_File("SAVEGAME.001") == Good);
        EXPECT_FALSE(std::filesystem::exists("SAVETEMP.$$$"));
    }
    EXPECT_TRUE(Same_Image(Image, Game_Image()));
    EXPECT_TRUE(Save_Game(1, "Written"));
    EXPECT_FALSE(Read_File("SAVEGAME.001") == Good);
}

TEST_F(SavedGame, TheHeaderHoldsTheDescriptionScenarioAndHouse)
{
    const std::string forty(40, 'x');
    ASSERT_TRUE(Save_Game(7, (forty + "beyond").c_str()));
    const std::string file = Read_File("SAVEGAME.007");
    EXPECT_EQ(file.substr(0, 44), forty + "\r\n" + std::string(1, '\0') + "\x1A");
    char description[48];
    int scenario = -1, house = -1;
    ASSERT_TRUE(Read_Game_Header(7, description, scenario, house));
    EXPECT_EQ(std::string(description), forty);
    EXPECT_EQ(scenario, ScenarioNumber);
    EXPECT_EQ(house, PlayerPtr->Type_Number());

    // The description is outside the digest: a changed one still loads.
    std::string renamed = file;
    renamed.replace(0, 7, "Renamed");
    Write_File("SAVEGAME.008", renamed);
    ASSERT_TRUE(Read_Game_Header(8, description, scenario, house));
    EXPECT_EQ(std::string(description).substr(0, 7), "Renamed");
    std::string why;
    EXPECT_TRUE(Load_Game(8, &why)) << why;

    std::string foreign = file;
    foreign[50] ^= 1;
    Write_File("SAVEGAME.009", foreign);
    EXPECT_FALSE(Read_Game_Header(9, description, scenario, house));
    EXPECT_FALSE(Read_Game_Header(10, description, scenario, house));
    EXPECT_FALSE(Load_Game(10, &why));
}

}  // namespace
