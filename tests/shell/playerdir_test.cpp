// The program started by hand as a player starts it, away from any data
// set: it plays in the player's own directory, filled from the data set
// the build wrote beside the program, and tells where the data is expected
// when there is none; "--help" answers with the usage text; a second copy
// in the same directory says why it ends. Child processes, headless, with
// their own XDG_DATA_HOME and their stdout and stderr kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/program.h"
#include "support/testsupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program run in a directory with the player's data home given, its
// output kept in files of the test's own.
struct Spawned {
    pid_t Pid = -1;
    std::string Out, Err;
    Spawned(const std::string& program, const std::string& directory, const std::string& data_home,
        const std::string& logs, const std::vector<std::string>& arguments = {}, const std::string& display = "")
    {
        Out = logs + "/out-" + std::to_string(Count) + ".txt";
        Err = logs + "/err-" + std::to_string(Count++) + ".txt";
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string v = *entry;
            if (v.rfind("VANTREL_", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0) {
                continue;
            }
            variables.push_back(v);
        }
        if (display.empty()) {
            variables.push_back("VANTREL_VIDEO=headless");
        } else {
            variables.push_back("DISPLAY=" + display);
        }
        variables.push_back("VANTREL_AUDIO=headless");
        variables.push_back("XDG_DATA_HOME=" + data_home);
        std::vector<char*> env;
        for (std::string& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        std::string path = program;
        std::vector<std::string> args = {path};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const fs::path old = fs::current_path();
        fs::current_path(directory);
        if (posix_spawn(&Pid, path.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) Pid = -1;
        fs::current_path(old);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Spawned()
    {
        if (Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    // The exit code, or -1 when it runs on after the time.
    int Wait(int seconds = 30)
    {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid) {
                Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    static inline int Count = 0;
};

}  // namespace

TEST(PlayerDirectory, StartedAwayFromItsDataTheGamePlaysInThePlayersOwnDirectory)
{
    testsupport::TempDir elsewhere, home, logs;
    const std::string player = home.Path() + "/vantrel";
    {
        Spawned game(program::Program_Path(), elsewhere.Path(), home.Path(), logs.Path());
        ASSERT_GT(game.Pid, 0);
        // It plays (waits in its menu) rather than ending.
        EXPECT_EQ(game.Wait(4), -1) << Read_File(game.Out) << Read_File(game.Err);
        // The settings are the player's own copy; the archives are the
        // build's, linked.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(player + "/VANTREL.INI")));
        EXPECT_TRUE(fs::is_symlink(player + "/MAIN.MIX"));
        EXPECT_TRUE(fs::exists(player + "/MAIN.MIX"));

        // A second copy, also away from its data, finds the first in the
        // player's directory and says so.
        Spawned second(program::Program_Path(), logs.Path(), home.Path(), logs.Path());
        ASSERT_GT(second.Pid, 0);
        EXPECT_EQ(second.Wait(20), 0);
        EXPECT_NE(Read_File(second.Err).find("already running in this directory"), std::string::npos)
            << Read_File(second.Err);
    }
    // The player's settings survive: a rebuilt data set does not replace
    // them at the next start.
    std::ofstream(player + "/VANTREL.INI", std::ios::app) << "; mine\n";
    {
        Spawned game(program::Program_Path(), elsewhere.Path(), home.Path(), logs.Path());
        EXPECT_EQ(game.Wait(3), -1);
    }
    EXPECT_NE(Read_File(player + "/VANTREL.INI").find("; mine"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere.File("VANTREL.INI"))) << "nothing is written where it was started";
}

TEST(PlayerDirectory, WithoutAnyDataSetTheGameSaysWhereItIsExpectedAndEndsWith255)
{
    // The program alone in a directory: no data set beside it.
    testsupport::TempDir bare, elsewhere, home, logs;
    const std::string program = bare.File("vantrel");
    fs::copy_file(program::Program_Path(), program);
    fs::permissions(program, fs::perms::owner_all);
    Spawned game(program, elsewhere.Path(), home.Path(), logs.Path());
    ASSERT_GT(game.Pid, 0);
    EXPECT_EQ(game.Wait(), 255);
    const std::string said = Read_File(game.Err);
    EXPECT_NE(said.find("Run SETUP program first."), std::string::npos) << said;
    EXPECT_NE(said.find(home.Path() + "/vantrel"), std::string::npos) << "where the data is expected: " << said;
    EXPECT_FALSE(fs::exists(home.Path() + "/vantrel/VANTREL.INI"));
}

TEST(PlayerDirectory, HelpPrintsTheUsageAndEnds)
{
    testsupport::TempDir elsewhere, home, logs;
    for (const char* asked : {"--help", "-?"}) {
        SCOPED_TRACE(asked);
        Spawned game(program::Program_Path(), elsewhere.Path(), home.Path(), logs.Path(), {asked});
        ASSERT_GT(game.Pid, 0);
        EXPECT_EQ(game.Wait(), 0);
        EXPECT_EQ(Read_File(game.Out).rfind("Parameters:", 0), 0u) << Read_File(game.Out);
        EXPECT_FALSE(fs::exists(home.Path() + "/vantrel")) << "no game was started";
    }
}

// With a display the player sees each fatal start-up message in a box of
// its own, answered with Return; the line stays on stderr and the program
// ends with 255.
TEST(PlayerDirectory, OnTheDisplayAFatalStartUpMessageIsShownInABox)
{
    VANTREL_SKIP_UNLESS(program::Tool_Present("Xvfb") && program::Tool_Present("xdotool") &&
                            program::Tool_Present("xwininfo"),
                        "no Xvfb, xdotool or xwininfo");
    program::PrivateXServer server;
    ASSERT_FALSE(server.Display.empty()) << "Xvfb did not start";
    struct Case {
        const char* What;
        const char* Text;
        bool Bare;  // the program alone, no data set anywhere
    };
    for (const Case& c : {Case{"no first archive", "KORMVALE.MIX is missing or damaged", false},
                          Case{"no data set", "Run SETUP program first.", true}}) {
        SCOPED_TRACE(c.What);
        testsupport::TempDir dir, bare, home, logs;
        std::string program = program::Program_Path();
        if (c.Bare) {
            program = bare.File("vantrel");
            fs::copy_file(program::Program_Path(), program);
        } else {
            program::Copy_Data_Set(dir.Path());
            fs::remove(dir.File("KORMVALE.MIX"));
        }
        Spawned game(program, dir.Path(), home.Path(), logs.Path(), {}, server.Display);
        ASSERT_GT(game.Pid, 0);
        // The box: a window of the game's name, smaller than the game's.
        std::string box;
        // The window system's box has no class, so it is read from the
        // window tree.
        for (int i = 0; i < 200 && box.empty(); ++i) {
            std::istringstream tree(program::Run_On(server.Display, "xwininfo -root -tree 2>/dev/null"));
            for (std::string line; std::getline(tree, line);) {
                if (line.find("\"Kormvale\"") == std::string::npos || line.find("640x400") != std::string::npos) continue;
                std::istringstream words(line);
                words >> box;
            }
            if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_FALSE(box.empty()) << "no message box; stderr: " << Read_File(game.Err);
        EXPECT_EQ(game.Wait(1), -1) << "it waits for the player";
        program::Run_On(server.Display, "xdotool key --window " + box + " Return");
        EXPECT_EQ(game.Wait(), 255);
        EXPECT_NE(Read_File(game.Err).find(c.Text), std::string::npos) << Read_File(game.Err);
    }
}
