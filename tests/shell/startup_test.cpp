// The program as a player starts it: as a child process on a copy of the
// data set (headless, and through the virtual X server when one runs), and
// in-process through its entry function on the headless display.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "library/buffer.h"
#include "library/ddraw.h"
#include "library/diskfile.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "net/session.h"
#include "platform/exit.h"
#include "platform/instance.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/gameassert.h"
#include "shell/init.h"
#include "support/testsupport.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Program_Path()
{
    // The tests run from the build directory, where the program lies.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantrel").string();
}

void Copy_Data_Set(const std::string& directory)
{
    fs::copy(testsupport::Data_Dir(), directory, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The display the started programs use instead of the test's own, while a
// private X server runs (empty otherwise).
std::string Private_Display;

// An X server of this test's own: other tests' windows on the shared
// virtual X server take the focus, and a game without the focus pauses, as
// it should. Xvfb chooses a free display and writes its number to a pipe.
struct PrivateXServer {
    pid_t Pid = -1;
    std::string Display;

    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Pid > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[16];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty()) Display = ":" + number;
    }
    ~PrivateXServer()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
};

// A started program: its process, in its own working directory, with the
// display forced headless or left to the virtual X server.
struct Child {
    pid_t Pid = -1;
    std::string Output;
    std::string Directory;
    bool Headless;

    Child(const std::string& directory, bool headless) : Directory(directory), Headless(headless)
    {
        Output = directory + "/stdout.txt";
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string variable = *entry;
            if (variable.rfind("VANTREL_VIDEO=", 0) == 0) continue;
            if (!Private_Display.empty() && variable.rfind("DISPLAY=", 0) == 0) continue;
            variables.push_back(variable);
        }
        if (headless) variables.push_back("VANTREL_VIDEO=headless");
        if (!Private_Display.empty()) variables.push_back("DISPLAY=" + Private_Display);
        variables.push_back("VANTREL_AUDIO=headless");
        std::vector<char*> env;
        for (std::string& variable : variables) env.push_back(variable.data());
        env.push_back(nullptr);
        std::string program = Program_Path();
        std::vector<char*> argv = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string old = fs::current_path().string();
        fs::current_path(directory);
        if (posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) Pid = -1;
        fs::current_path(old);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit code; -1 when it did not end within the time. On the X
    // server other tests' windows may take the focus, which pauses the game
    // as it should; starting it again, as a player would, brings it back to
    // the front (with the focus) meanwhile.
    int Wait(int seconds = 120)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int rounds = 0;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            pid_t done = waitpid(Pid, &status, WNOHANG);
            if (done == Pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (!Headless && ++rounds % 10 == 0) Bring_Forward();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        return -1;
    }

    void Bring_Forward() const
    {
        std::string old = fs::current_path().string();
        fs::current_path(Directory);
        platform::Ask_Instance_Forward();
        fs::current_path(old);
    }

};

void Run_Through(bool headless)
{
    {
        testsupport::TempDir dir;
        Copy_Data_Set(dir.Path());
        std::string settings = Read_File(dir.File("VANTREL.INI"));
        Child game(dir.Path(), headless);
        ASSERT_GT(game.Pid, 0);
        EXPECT_EQ(game.Wait(), 0);
        // Not the first run: the settings are left as they were.
        EXPECT_EQ(Read_File(dir.File("VANTREL.INI")), settings);
    }
}

TEST(Program, WithoutTheSettingsFileAsksForSetupAndEndsWithZero)
{
    testsupport::TempDir dir;
    Copy_Data_Set(dir.Path());
    fs::remove(dir.File("VANTREL.INI"));
    Child game(dir.Path(), true);
    ASSERT_GT(game.Pid, 0);
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_EQ(Read_File(game.Output), "Run SETUP program first.\n");
}

void Second_Start(bool headless)
{
    {
        testsupport::TempDir dir;
        Copy_Data_Set(dir.Path());
        Child first(dir.Path(), headless);
        ASSERT_GT(first.Pid, 0);
        // Wait until the first holds the directory.
        std::string old = fs::current_path().string();
        fs::current_path(dir.Path());
        bool held = false;
        for (int i = 0; i < 500 && !held; ++i) {
            held = platform::Ask_Instance_Forward();
            if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        fs::current_path(old);
        ASSERT_TRUE(held);
        Child second(dir.Path(), headless);
        ASSERT_GT(second.Pid, 0);
        EXPECT_EQ(second.Wait(20), 0);
        EXPECT_EQ(first.Wait(), 0);
    }
}

TEST(Program, RunsThroughTheLogoAndTitleAndEndsWithZero)
{
    Run_Through(true);
}

TEST(Program, ASecondStartInTheSameDirectoryEndsAtOnceWithZero)
{
    Second_Start(true);
}

// On a virtual X server of the test's own, one game window at a time: each
// game pauses while another window has the focus, as it should.
TEST(Program, OnTheVirtualXServerRunsThroughAndASecondStartEndsAtOnce)
{
    if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
    PrivateXServer server;
    ASSERT_FALSE(server.Display.empty()) << "Xvfb did not start";
    Private_Display = server.Display;
    struct Restore {
        ~Restore() { Private_Display.clear(); }
    } restore;
    {
        SCOPED_TRACE("run through");
        Run_Through(false);
    }
    SCOPED_TRACE("second start");
    Second_Start(false);
}

// In-process runs of the entry function in a copy of the data set, on the
// headless display and the manual clock.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        Old = fs::current_path().string();
        Copy_Data_Set(Dir.Path());
        fs::current_path(Dir.Path());
        platform::Manual_Clock_Enable(true);
        platform::Platform_Start();
        platform::Video_Reset_Faults();
    }
    void TearDown() override
    {
        platform::Video_Reset_Faults();
        platform::Platform_Stop();
        platform::Manual_Clock_Enable(false);
        platform::Set_Message_Box_Hook(nullptr);
        fs::current_path(Old);
    }

    void Replace_In_Settings(const std::string& from, const std::string& to)
    {
        std::string text = Read_File(Dir.File("VANTREL.INI"));
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), to);
        std::ofstream(Dir.File("VANTREL.INI"), std::ios::binary) << text;
    }

    testsupport::TempDir Dir;
    std::string Old;
};

TEST(VideoOptions, SocketAndDestinationNetworkTakeOnlyWhatTheyCanUse)
{
    struct Case {
        const char* Options;
        uint16_t Socket;
        bool Destination;
    };
    const Case cases[] = {
        {"Socket=0\n", 0x1234, false},
        {"Socket=16384\n", 0x1234, false},
        {"Socket=1\n", 0x4001, false},
        {"Socket=16383\nDestNet=1.2.3\n", 0x7FFF, false},
        {"DestNet=0a.1B.ff.7.99\n", 0x1234, true},
    };
    testsupport::TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Options);
        std::ofstream(dir.File("VIDEO.INI"), std::ios::binary) << "[Options]\n" << test.Options;
        IPXSocket = 0x1234;
        Session = SessionClass();
        std::string name = dir.File("VIDEO.INI");
        DiskFileClass file(name.c_str());
        Read_Video_Options(file);
        EXPECT_EQ(IPXSocket, test.Socket);
        EXPECT_EQ(Session.DestNetPresent, test.Destination);
        if (test.Destination) {
            const uint8_t net[4] = {0x0A, 0x1B, 0xFF, 0x07};
            EXPECT_EQ(std::memcmp(Session.DestNet, net, 4), 0);
            for (uint8_t byte : Session.DestNode) EXPECT_EQ(byte, 0xFF);
        }
    }
    Session = SessionClass();
}

TEST_F(StartUp, TheEntryRunsInOrderAndFreesWhatItMade)
{
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(ShutdownState, 2);
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_EQ(TheKeyboard, nullptr);
    EXPECT_EQ(ScreenHeight, 400);
    EXPECT_EQ(VisibleView.Get_YPos(), 0);
    EXPECT_FALSE(platform::Main_Window_Exists());
    // The effect types were created, read their rules and loaded their
    // shapes on the way.
    const WeaponTypeClass* tesla = WeaponTypeClass::Type_By_Index(WeaponTypeClass::Type_From_Name("TeslaZap"));
    ASSERT_NE(tesla, nullptr);
    EXPECT_NE(tesla->Warhead, nullptr);
    EXPECT_NE(tesla->Projectile, nullptr);
    EXPECT_NE(AnimTypeClass::Type_By_Index(0)->ImageData, nullptr);
    EXPECT_NE(BulletTypeClass::Type_By_Index(1)->ImageData, nullptr);
    Free_Game_Data();
}

TEST_F(StartUp, WithoutThe400LineModeThePictureLies40LinesDown)
{
    platform::Video_Faults().RefuseModeHeight = 400;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_EQ(ScreenHeight, 400);
    EXPECT_EQ(VisibleView.Get_YPos(), 40);
    EXPECT_EQ(VisibleView.Get_Height(), 400);
    Free_Game_Data();
}

int Box_Answer = platform::IDOK;
std::string Box_Text;
int Answer_Box(const char*, const char* text, unsigned)
{
    Box_Text = text;
    return Box_Answer;
}

TEST_F(StartUp, NoDisplayModeIsAFailure)
{
    // The 480-line setting tries that height only.
    platform::Set_Message_Box_Hook(Answer_Box);
    Replace_In_Settings("Resolution=0", "Resolution=1");
    platform::Video_Faults().RefuseModeHeight = 480;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 255);
    EXPECT_EQ(Box_Text, "Error - Unable to set the video mode.");
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_FALSE(platform::Main_Window_Exists());
}

TEST_F(StartUp, APrimarySurfaceInSystemMemoryIsAFailure)
{
    platform::Video_Faults().PrimaryInSystemMemory = true;
    platform::Set_Message_Box_Hook(Answer_Box);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 255);
    EXPECT_EQ(Box_Text, "Error - Unable to allocate primary video buffer - aborting.");
    EXPECT_EQ(TheKeyboard, nullptr);
}

TEST_F(StartUp, TheFirstRunPlaysTheIntroOnceAndMarksTheSettings)
{
    Replace_In_Settings("PlayIntro=no", "PlayIntro=yes");
    SpecialFlags = 0;
    MovieSkipAllowed = true;
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    EXPECT_NE(SpecialFlags & SPECIAL_PLAY_INTRO, 0u);
    EXPECT_FALSE(MovieSkipAllowed);
    std::string text = Read_File(Dir.File("VANTREL.INI"));
    EXPECT_NE(text.find("PlayIntro=no"), std::string::npos);
    EXPECT_EQ(text.find("PlayIntro=yes"), std::string::npos);
    SpecialFlags = 0;
    MovieSkipAllowed = true;
    Free_Game_Data();
}

TEST_F(StartUp, ClosingTheWindowEndsTheProgramWithZero)
{
    testsupport::ExitTrap trap;
    ShutdownState = 0;
    platform::Create_Main_Window("Kormvale", 640, 400);
    try {
        Windows_Procedure(platform::WindowMessage{platform::WM_CLOSE, 0, 0});
        ADD_FAILURE() << "the window procedure returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 0);
    }
    EXPECT_FALSE(platform::Main_Window_Exists());
}

TEST_F(StartUp, FocusLossStopsAndTheReturnWaitsThenPostsTheFocusMessage)
{
    new SystemTimerClass(60);
    new KeyboardClass();
    Create_Main_Window(nullptr, 1, 640, 400);
    HasFocus = HadFocusAtLastPump = true;
    Windows_Procedure(platform::WindowMessage{platform::WM_ACTIVATEAPP, 0, 0});
    EXPECT_FALSE(HasFocus);
    Pump_Messages();
    EXPECT_FALSE(HadFocusAtLastPump);
    platform::Post_Window_Message(platform::WM_ACTIVATEAPP, 1, 0);
    uint32_t before = TheSystemTimer->System_Ticks();
    Map.RedrawAll = Map.RedrawChanged = 0;
    Pump_Messages();
    EXPECT_TRUE(HasFocus);
    // The return asks for the whole screen again.
    EXPECT_EQ(Map.RedrawAll, 1u);
    EXPECT_TRUE(HadFocusAtLastPump);
    // About a second of ticks went by while messages were still taken.
    EXPECT_GE(TheSystemTimer->System_Ticks() - before, 60u);
    platform::WindowMessage message{};
    bool posted = false;
    while (platform::Peek_Window_Message(message, true)) posted |= message.Message == GotFocusMessage;
    EXPECT_TRUE(posted);
    platform::Set_Window_Procedure(nullptr);
    platform::Destroy_Main_Window();
    delete TheKeyboard;
    Release_System_Objects();
}

TEST_F(StartUp, KeyAndMouseMessagesGoToTheKeyboard)
{
    new KeyboardClass();
    Windows_Procedure(platform::WindowMessage{platform::WM_KEYDOWN, platform::VK_ESCAPE, 0x00010001});
    Windows_Procedure(platform::WindowMessage{platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, (20 << 16) | 10});
    EXPECT_EQ(TheKeyboard->Next_Event() & 0xFF, platform::VK_ESCAPE);
    EXPECT_EQ(TheKeyboard->Next_Event() & 0xFF, KN_LMOUSE);
    delete TheKeyboard;
}

TEST_F(StartUp, AnAssertionEndsWith255AndLeavesOnlyTheNewerLine)
{
    testsupport::ExitTrap trap;
    for (const char* expression : {"a very long first expression that leaves a long line", "x"}) {
        try {
            Game_Assert(expression, 7, "unit");
            ADD_FAILURE() << "returned";
        } catch (const platform::ExitCalled& exit) {
            EXPECT_EQ(exit.Code, 255);
        }
    }
    std::string text = Read_File("ASSERT.TXT");
    ASSERT_GT(text.size(), 22u);
    EXPECT_EQ(text.substr(22), "assert 'x' failed at line 7 in module unit.\n");
}

TEST_F(StartUp, OutOfMemoryEndsWith255AndNeverRecurses)
{
    testsupport::ExitTrap trap;
    platform::Set_Message_Box_Hook(+[](const char*, const char* text, unsigned) {
        // An allocation failing inside the report comes back here.
        Box_Text = text;
        Memory_Error_Exit();
        return platform::IDOK;
    });
    try {
        Memory_Error_Exit();
        ADD_FAILURE() << "returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 255);
        EXPECT_EQ(exit.Message, "Error - out of memory.");
    }
    EXPECT_EQ(Box_Text, "Error - out of memory.");
    ShutdownState = 0;
}

}  // namespace
