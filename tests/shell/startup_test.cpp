// The program as a player starts it: as a child process on a copy of the
// data set (headless, and through the virtual X server when one runs), and
// in-process through its entry function on the headless display.
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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
#include "support/program.h"
#include "support/testsupport.h"
#include "shellfixture.h"
#include "units/infantry.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using program::Child;
using program::Copy_Data_Set;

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

// A started game ends through the main menu's Exit, clicked on its window.
// Headless nobody can click: the game waits in its menu, and is ended.
int End_Through_The_Menu(Child& game)
{
    if (game.Headless) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        EXPECT_TRUE(game.Running()) << "the menu waits for the player";
        return 0;
    }
    return program::Click_Exit_Until_Done(Private_Display, game);
}

void Run_Through(bool headless)
{
    {
        testsupport::TempDir dir;
        Copy_Data_Set(dir.Path());
        std::string settings = Read_File(dir.File("VANTREL.INI"));
        Child game(dir.Path(), headless, Private_Display);
        ASSERT_GT(game.Pid, 0);
        EXPECT_EQ(End_Through_The_Menu(game), 0);
        // Not the first run: the settings are left as they were.
        EXPECT_EQ(Read_File(dir.File("VANTREL.INI")), settings);
    }
}

void Second_Start(bool headless)
{
    {
        testsupport::TempDir dir;
        Copy_Data_Set(dir.Path());
        Child first(dir.Path(), headless, Private_Display);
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
        Child second(dir.Path(), headless, Private_Display);
        ASSERT_GT(second.Pid, 0);
        EXPECT_EQ(second.Wait(20), 0);
        EXPECT_EQ(End_Through_The_Menu(first), 0);
    }
}

TEST(Program, RunsThroughTheLogoAndTitleToTheMenu)
{
    Run_Through(true);
}

TEST(Program, ASecondStartInTheSameDirectoryEndsAtOnceWithZero)
{
    Second_Start(true);
}

// On a virtual X server of the test's own, one game window at a time: each
// game pauses while another window has the focus, as it should.
TEST(Program, OnTheVirtualXServerRunsThroughToExitAndASecondStartEndsAtOnce)
{
    VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
    VANTREL_SKIP_UNLESS(program::Tool_Present("xdotool"), "no xdotool");
    program::PrivateXServer server;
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
// A player who clicks the main menu's Exit again and again, from the logo
// on, until stopped; the clock is moved on between clicks so that none of
// them makes a double click. offset: where the 400-line picture lies.
struct ExitClicker {
    std::atomic<bool> Stop{false};
    std::thread Player;
    explicit ExitClicker(int offset = 0)
        : Player([this, offset] {
              while (!Stop) {
                  platform::Manual_Clock_Advance(600);
                  platform::InputEvent event;
                  event.Kind = platform::InputEvent::POINTER_MOVE;
                  event.X = 319;
                  event.Y = 303 + offset;
                  platform::Inject_Input_Event(event);
                  event.Button = 1;
                  event.Kind = platform::InputEvent::BUTTON_DOWN;
                  platform::Inject_Input_Event(event);
                  event.Kind = platform::InputEvent::BUTTON_UP;
                  platform::Inject_Input_Event(event);
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          })
    {
    }
    ~ExitClicker()
    {
        Stop = true;
        Player.join();
    }
    ExitClicker(const ExitClicker&) = delete;
    ExitClicker& operator=(const ExitClicker&) = delete;
};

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
        // The entry starts as a fresh program does, with no game type chosen
        // and nothing recorded or played back: after a test that left its
        // skirmish, the game selection opened the multiplayer choice where
        // the player's clicks expect the main menu.
        Session.Type = GAME_NORMAL;
        Session.Record = Session.Play = false;
        // Nor is there input waiting that no one typed for it, nor the
        // 480-line mode an earlier start's settings or switch asked for
        // (the picture would lie 40 lines down, under the player's clicks).
        platform::Clear_Window_Messages();
        platform::Reset_Input_State();
        ScreenHeight = 400;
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

    KeptShellState Kept;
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
    int result = 0;
    {
        ExitClicker player;
        result = WinMain(nullptr, nullptr, "", 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ShutdownState, 2);
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_EQ(TheKeyboard, nullptr);
    EXPECT_EQ(ScreenHeight, 400);
    EXPECT_EQ(VisibleView.Get_YPos(), 0);
    EXPECT_FALSE(platform::Main_Window_Exists());
    // The effect types were created and read their rules on the way.
    const WeaponTypeClass* tesla = WeaponTypeClass::Type_By_Index(WeaponTypeClass::Type_From_Name("TeslaZap"));
    ASSERT_NE(tesla, nullptr);
    EXPECT_NE(tesla->Warhead, nullptr);
    EXPECT_NE(tesla->Projectile, nullptr);
    // The shapes they loaded went with the archives at the end.
    EXPECT_EQ(AnimTypeClass::Type_By_Index(0)->ImageData, nullptr);
    EXPECT_EQ(BulletTypeClass::Type_By_Index(1)->ImageData, nullptr);
    for (int type = 0; type < INFANTRY_COUNT; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(InfantryTypeClass::Type_By_Index(type)->ImageData, nullptr);
        EXPECT_EQ(InfantryTypeClass::Type_By_Index(type)->IconData, nullptr);
    }
    // The rules made the dog a dog.
    EXPECT_TRUE(InfantryTypeClass::Type_By_Index(INFANTRY_DOG)->IsCanine);
    EXPECT_TRUE(InfantryTypeClass::Type_By_Index(INFANTRY_TANYA)->Infiltrate);
    Free_Game_Data();
}

TEST_F(StartUp, WithoutThe400LineModeThePictureLies40LinesDown)
{
    platform::Video_Faults().RefuseModeHeight = 400;
    int result = 0;
    {
        ExitClicker player(40);
        result = WinMain(nullptr, nullptr, "", 1);
    }
    EXPECT_EQ(result, 0);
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
    testsupport::ExitTrap trap;
    ShutdownState = 0;
    // The first run goes past the menu into the campaign, where only
    // closing the window ends it: the player closes it once the settings
    // are marked, whether the prolog still plays or the mission has begun.
    std::atomic<bool> stop{false};
    std::thread player([&] {
        bool closed = false;
        while (!stop) {
            platform::Manual_Clock_Advance(100);
            if (!closed && Read_File(Dir.File("VANTREL.INI")).find("PlayIntro=no") != std::string::npos) {
                closed = platform::Post_Window_Message(platform::WM_CLOSE, 0, 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    int result = -1;
    try {
        result = WinMain(nullptr, nullptr, "", 1);
    } catch (const platform::ExitCalled& exit) {
        result = exit.Code;
    }
    stop = true;
    player.join();
    EXPECT_EQ(result, 0);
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

// Writes one line into a file of /proc (the user namespace's maps).
bool Write_Proc(const char* path, const std::string& text)
{
    int fd = open(path, O_WRONLY);
    if (fd < 0) return false;
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}

// Nearly full disks come from a small file system of our own: a child
// process in a user namespace of its own mounts one, starts the game there
// and refuses the warning. Where namespaces are not allowed, the test skips.
TEST(Program, OnANearlyFullDiskTheWarningIsAskedAndNoEndsWith255)
{
    constexpr int SKIPPED = 77;
    testsupport::TempDir dir;
    std::string small = dir.File("small");
    fs::create_directory(small);
    std::string data = testsupport::Data_Dir();
    // Room for the data set and 4 MB more: well below the 8 MB the warning
    // asks for, however large the data set grows.
    uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    std::string size = "size=" + std::to_string(bytes / 1024 + 4096) + "k";
    uid_t uid = getuid();
    gid_t gid = getgid();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(SKIPPED);
        Write_Proc("/proc/self/setgroups", "deny");
        if (!Write_Proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !Write_Proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") ||
            mount("tmpfs", small.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            _exit(SKIPPED);
        }
        fs::copy(data, small, fs::copy_options::recursive);
        fs::current_path(small);
        platform::Manual_Clock_Enable(true);
        platform::Platform_Start();
        platform::Set_Message_Box_Hook(+[](const char*, const char* text, unsigned style) {
            Box_Text = text;
            return style == (platform::MB_YESNO | platform::MB_ICONQUESTION) ? platform::IDNO : platform::IDOK;
        });
        int result = WinMain(nullptr, nullptr, "", 1);
        bool asked = Box_Text ==
                     "Warning - you are critically low on free disk space for saving games. Do you want to play Q&V "
                     "anyway?";
        bool freed = TheSystemTimer == nullptr && TheKeyboard == nullptr && !platform::Main_Window_Exists();
        platform::Platform_Stop();
        _exit(result == 255 && asked && freed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == SKIPPED) GTEST_SKIP() << "no user namespace for a small file system";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "answered No, the game ends with 255 before its window, freeing what it made";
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
