#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/diskfile.h"
#include "library/draw.h"
#include "library/iconcache.h"
#include "library/keyboard.h"
#include "library/keyframe.h"
#include "library/memory.h"
#include "library/movie.h"
#include "library/palette.h"
#include "library/sound.h"
#include "library/textwin.h"
#include "library/timer.h"
#include "model/ini.h"
#include "model/profile.h"
#include "net/internet.h"
#include "net/netsetup.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "shell/cmdline.h"
#include "shell/init.h"
#include "shell/queue.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/libraryhooks.h"
#include "shell/settings.h"
#include "shell/theme.h"
#include "ui/optmenu.h"
#include "ui/options.h"
#include "ui/msgbox.h"

int ScreenWidth = 640;
int ScreenHeight = 400;
bool HasFocus = true;
bool HadFocusAtLastPump = true;
int ShutdownState = 0;
uint32_t GotFocusMessage = 0;
bool SlowPaletteOption = false;
bool MovieSkipAllowed = true;
bool SoundAvailable = false;
const char* const SettingsFileName = "VANTREL.INI";

namespace {

const char* const GameName = "Kormvale";
// Our stand-in for a registered window message number.
constexpr uint32_t GOT_FOCUS_MESSAGE = 0xC000;
constexpr int64_t LOW_DISK_SPACE = 8388608;
constexpr int MAX_ARGUMENTS = 20;
constexpr size_t MAX_PROGRAM_PATH = 132;

SoundSettingsType SoundSettings;

// The arguments, each terminated in place in a copy of the command line.
struct ArgumentList {
    char Program[MAX_PROGRAM_PATH + 1] = {};
    char* Text = nullptr;
    char* Values[MAX_ARGUMENTS] = {};
    int Count = 0;
    ~ArgumentList() { std::free(Text); }
};

void Build_Arguments(const char* command_line, ArgumentList& list)
{
    ssize_t length = readlink("/proc/self/exe", list.Program, MAX_PROGRAM_PATH);
    if (length < 0) std::snprintf(list.Program, sizeof(list.Program), "vantrel");
    else list.Program[length] = '\0';
    list.Values[0] = list.Program;
    list.Count = 1;
    list.Text = strdup(command_line != nullptr ? command_line : "");
    char* cursor = list.Text;
    while (cursor != nullptr && list.Count < MAX_ARGUMENTS) {
        while (*cursor == ' ') ++cursor;
        if (*cursor == '\0' || *cursor == '\r') break;
        list.Values[list.Count++] = cursor;
        while (*cursor != '\0' && *cursor != ' ' && *cursor != '\r') ++cursor;
        if (*cursor != ' ') {
            *cursor = '\0';
            break;
        }
        *cursor++ = '\0';
    }
}

void Delete_Timer()
{
    delete TheSystemTimer;
}

void Delete_Keyboard()
{
    delete TheKeyboard;
}

// An early exit before the window exists: the objects made so far go.
int Early_Exit(int code)
{
    Delete_Timer();
    Delete_Keyboard();
    platform::Release_Single_Instance();
    return code;
}

// A fatal exit once the window and sound exist.
int Fatal_Exit(int code)
{
    Release_System_Objects();
    VisiblePage.Init(0, 0, nullptr, 0, 0);
    HiddenPage.Init(0, 0, nullptr, 0, 0);
    Restore_Video_Mode();
    platform::Destroy_Main_Window();
    platform::Set_Window_Procedure(nullptr);
    return Early_Exit(code);
}

bool Is_Input_Message(uint32_t message)
{
    switch (message) {
    case platform::WM_KEYDOWN:
    case platform::WM_KEYUP:
    case platform::WM_SYSKEYDOWN:
    case platform::WM_SYSKEYUP:
        return true;
    default:
        return message >= platform::WM_MOUSEMOVE && message <= platform::WM_MBUTTONDBLCLK;
    }
}

// Dispatches every waiting message; false when the quit message came.
bool Dispatch_Waiting()
{
    platform::Pump_Window_Events();
    platform::WindowMessage message;
    while (platform::Peek_Window_Message(message, true)) {
        if (message.Message == platform::WM_QUIT) return false;
        platform::Dispatch_Window_Message(message);
    }
    return true;
}

void Clear_Page(PixelBufferClass& page)
{
    if (page.Get_Width() > 0 && page.Get_Height() > 0) Clear_View_Locked(page, 0);
}

void Handle_Destroy()
{
    Release_System_Objects();
    Invalidate_Icon_Cache();
    TheSurfaceList.Release_All();
    VisiblePage.Init(0, 0, nullptr, 0, 0);
    HiddenPage.Init(0, 0, nullptr, 0, 0);
    Restore_Video_Mode();
    platform::Destroy_Main_Window();
    platform::Post_Quit_Message(0);
    if (ShutdownState != 0) {
        ShutdownState = 2;
        return;
    }
    // The window went from outside (the player closed it): sign off and end.
    if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) {
        Leave_Network_Game();
        Send_Sign_Off();
    }
    if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) {
        Serial_Sign_Off();
        Shutdown_Serial_Port();
    }
    InternetTransport.Close();
    delete TheKeyboard;
    platform::Release_Single_Instance();
    platform::Exit_Program(0, nullptr);
}

}  // namespace

uint32_t Create_Main_Window(void* instance, int show_command, int width, int height)
{
    (void)instance;
    (void)show_command;
    platform::Create_Main_Window(GameName, width, height);
    platform::Set_Window_Procedure(Windows_Procedure);
    GotFocusMessage = GOT_FOCUS_MESSAGE;
    LostBufferCallback = Handle_Focus_Loss;
    LostSurfaceCallback = Handle_Focus_Loss;
    return GotFocusMessage;
}

void Windows_Procedure(const platform::WindowMessage& message)
{
    if (message.Message == GotFocusMessage && GotFocusMessage != 0) {
        Restart_Primary_Buffer(true);
        if (!MoviePlaying) {
            ThemePlayer.Stop();
            ThemePlayer.Queue_Theme(-2);
        }
        return;
    }
    if (Is_Input_Message(message.Message)) {
        if (TheKeyboard != nullptr) TheKeyboard->Handle_Window_Message(message);
        return;
    }
    switch (message.Message) {
    case platform::WM_ACTIVATEAPP:
        HasFocus = message.WParam != 0;
        AppInFocus = HasFocus ? 1 : 0;
        if (!HasFocus) Handle_Focus_Loss();
        TheSurfaceList.Set_Focus(HasFocus ? 1 : 0);
        TheSurfaceList.Restore_All();
        if (HasFocus) {
            Restore_Icon_Cache();
            Map.Mark_For_Redraw(true);
            Restart_Primary_Buffer(true);
            if (TheMouseCursor != nullptr) TheMouseCursor->Clip_To_Screen();
        }
        return;
    case platform::WM_CLOSE:
        // Closing the window destroys it, as the window system's default does.
        Handle_Destroy();
        return;
    case platform::WM_DESTROY:
        Handle_Destroy();
        return;
    case WM_NET_ACCEPT:
    case WM_NET_LOOKUP_ADDRESS:
    case WM_NET_LOOKUP_NAME:
    case WM_NET_STREAM:
    case WM_NET_DATAGRAM:
        InternetTransport.Message_Handler(message.Message, message.WParam, message.LParam);
        return;
    default:
        return;
    }
}

void Handle_Focus_Loss()
{
    ThemePlayer.Interrupt();
    if (MoviePlaying) {
        // A movie's clock is its sound: stopping the device now would stop
        // the movie before its next frame sees the loss. The frame callback
        // stops the movie's sound itself and waits for the focus.
        for (int channel = 0; channel < SOUND_CHANNELS; ++channel) Stop_Sample(channel);
    } else {
        Stop_All_Sound();
    }
    if (TheMouseCursor != nullptr) TheMouseCursor->Release_Clip();
    platform::Release_Pointer_Clip();
}

void Pump_Messages()
{
    if (!HasFocus) {
        Handle_Focus_Loss();
        if (!Dispatch_Waiting()) return;
    }
    if (!HadFocusAtLastPump && HasFocus) {
        // The focus came back: let the window system settle for a second
        // while still dispatching, then restart sound and music.
        Movie_Stop_Audio();
        TickCountdownClass settle(TICK_SYSTEM, 60, true);
        while (settle.Remaining() > 0) {
            if (!Dispatch_Waiting()) return;
            if (TheSystemTimer == nullptr || !TheSystemTimer->Is_Running()) break;
            platform::Sleep_Milliseconds(16);
        }
        Movie_Restart_Audio();
        platform::Post_Window_Message(GotFocusMessage, 0, 0);
    }
    HadFocusAtLastPump = HasFocus;
}

void Release_System_Objects()
{
    Shutdown_Sound();
    delete TheMouseCursor;
    TheMouseCursor = nullptr;
    delete TheSystemTimer;
    TheSystemTimer = nullptr;
}

void Read_Video_Options(FileClass& file)
{
    INIClass ini;
    ini.Load(file);
    VideoBackBuffer = ini.Get_Int("Options", "VideoBackBuffer", 1);
    HardwareFills = ini.Get_Int("Options", "HardwareFills", 1);
    // The "-480" switch came first and stays.
    if (ini.Get_Int("Options", "Resolution", 0) != 0) ScreenHeight = 480;
    int socket = ini.Get_Int("Options", "Socket", 0);
    if (socket >= 1 && socket <= 16383) IPXSocket = static_cast<uint16_t>(socket + 0x4000);
    char text[512];
    if (ini.Get_String("Options", "DestNet", "", text, sizeof(text)) > 0) {
        uint8_t net[4] = {};
        int parts = 0;
        for (char* part = std::strtok(text, "."); part != nullptr; part = std::strtok(nullptr, ".")) {
            if (parts < 4) net[parts] = static_cast<uint8_t>(std::strtoul(part, nullptr, 16));
            ++parts;
        }
        if (parts >= 4) {
            std::memcpy(Session.DestNet, net, sizeof(net));
            std::memset(Session.DestNode, 0xFF, sizeof(Session.DestNode));
            Session.DestNetPresent = true;
        }
    }
}

int64_t Free_Disk_Space()
{
    return platform::Free_Disk_Space(nullptr);
}

void Memory_Error_Exit()
{
    static bool running = false;
    if (running) platform::Exit_Program(255, "Error - out of memory.");
    running = true;
    struct Done {
        ~Done() { running = false; }
    } done;
    Clear_Page(VisiblePage);
    Set_Palette(InterfacePalette);
    if (TheMouseCursor != nullptr) {
        while (TheMouseCursor->Get_Hide_Count() > 0) TheMouseCursor->Show();
    }
    bool shown = false;
    if (Game_Boxes_Ready()) {
        // The box needs memory of its own; when even that is not there, the
        // platform's box still tells the player.
        try {
            int caption = 0;
            Message_Box(caption, "Error - out of memory.", "Abort");
            shown = true;
        } catch (const std::bad_alloc&) {
        }
    }
    if (!shown) {
        platform::Message_Box(GameName, "Error - out of memory.", platform::MB_OK | platform::MB_ICONSTOP);
    }
    ShutdownState = 1;
    Handle_Destroy();
    // Ending the program as a success would hide the failure: 255.
    platform::Exit_Program(255, "Error - out of memory.");
}

namespace {

namespace fs = std::filesystem;

// The player's own directory for the game: settings, saved games and the
// hall of fame live there, apart from the build that made the data set.
fs::path Player_Directory()
{
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') return fs::path(data_home) / "vantrel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return fs::path(home) / ".local" / "share" / "vantrel";
    return {};
}

// The data set the build writes beside the program ("data" in the
// program's directory), when there is one.
fs::path Built_Data_Set()
{
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    fs::path data = program.parent_path() / "data";
    return fs::exists(data / SettingsFileName, error) ? data : fs::path();
}

// Puts the built data set into the player's directory: its files linked
// (a rebuild is seen at the next start), the settings file copied once so
// that the player's own settings are kept. A file of the player's own of
// the same name is left alone.
bool Place_Data_Set(const fs::path& data, const fs::path& player)
{
    std::error_code error;
    fs::create_directories(player, error);
    if (!fs::is_directory(player, error)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
        const fs::path name = entry.path().filename();
        if (name.string()[0] == '.' || !entry.is_regular_file(error)) continue;
        const fs::path target = player / name;
        if (name == SettingsFileName) {
            if (!fs::exists(target, error)) fs::copy_file(entry.path(), target, error);
            continue;
        }
        if (fs::is_symlink(fs::symlink_status(target, error))) {
            fs::remove(target, error);
        } else if (fs::exists(fs::symlink_status(target, error))) {
            continue;
        }
        fs::create_symlink(entry.path(), target, error);
    }
    return fs::exists(player / SettingsFileName, error);
}

// The directory the game runs in: the one it was started in when that
// holds the settings file (each game plays in its own, several on one
// machine); else the player's directory, filled from the built data set
// when there is one. Empty with the text for the player when none serves.
bool Enter_Data_Directory(std::string& why)
{
    std::error_code error;
    if (fs::exists(SettingsFileName, error)) return true;
    const fs::path player = Player_Directory();
    const fs::path data = Built_Data_Set();
    bool ready = false;
    if (!player.empty() && !data.empty()) {
        ready = Place_Data_Set(data, player);
    } else if (!player.empty()) {
        ready = fs::exists(player / SettingsFileName, error);
    }
    if (ready) {
        fs::current_path(player, error);
        if (!error) return true;
    }
    why = "Run SETUP program first.\n\nThe game's data set (" + std::string(SettingsFileName) +
          " and its archives) was not found in " + fs::current_path(error).string();
    if (!player.empty()) why += " nor in " + player.string();
    why += ". Build it with \"make play\", or start the game in the directory that holds it.";
    return false;
}

}  // namespace

int WinMain(void* instance, void* previous, const char* command_line, int show_command)
{
    (void)previous;
    ShutdownState = 0;
    HasFocus = HadFocusAtLastPump = true;
    ArgumentList arguments;
    Build_Arguments(command_line, arguments);
    if (!Read_Command_Line(arguments.Count, arguments.Values)) return Early_Exit(0);
    // Each game runs in its own working directory (several play on one
    // machine): the one it was started in, or the player's own.
    std::string why;
    if (!Enter_Data_Directory(why)) {
        platform::Message_Box(GameName, why.c_str(), platform::MB_OK | platform::MB_ICONSTOP);
        return Early_Exit(255);
    }
    if (!platform::Claim_Single_Instance()) {
        // The game already running there has been asked to come forward:
        // its window is what the player sees; the terminal says why.
        std::fprintf(stderr, "%s: the game is already running in this directory; its window was brought to the "
                             "front.\n", GameName);
        return 0;
    }
    new SystemTimerClass(60);
    // The game's clock runs from here on: the network's resends and
    // time-outs and the lobby's ageing count its ticks.
    TickClock.Start();
    DiskFileClass settings_file(SettingsFileName);
    new KeyboardClass();
    Check_Physical_Memory();
    int64_t free_space = Free_Disk_Space();
    if (free_space >= 0 && free_space < LOW_DISK_SPACE) {
        int answer = platform::Message_Box(GameName,
                                           "Warning - you are critically low on free disk space for saving games. "
                                           "Do you want to play Q&V anyway?",
                                           platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDNO) return Early_Exit(255);
    }
    if (!settings_file.Exists()) {
        platform::Message_Box(GameName, "Run SETUP program first.", platform::MB_OK | platform::MB_ICONSTOP);
        return Early_Exit(255);
    }
    Read_Sound_Settings(settings_file, SoundSettings);
    Read_Video_Options(settings_file);
    Create_Main_Window(instance, show_command, ScreenWidth, ScreenHeight);
    SoundAvailable = Init_Sound(nullptr, 16, false, 22050, 0);

    bool mode_set = Set_Video_Mode(ScreenWidth, ScreenHeight, 8);
    if (!mode_set && ScreenHeight == 400) {
        mode_set = Set_Video_Mode(ScreenWidth, 480, 8);
        if (mode_set) ScreenHeight = 480;
    }
    if (!mode_set) {
        platform::Message_Box(GameName, "Error - Unable to set the video mode.", platform::MB_OK | platform::MB_ICONWARNING);
        return Fatal_Exit(255);
    }
    VisiblePage.Init(ScreenWidth, ScreenHeight, nullptr, 0, GBC_VISIBLE);
    if (VisiblePage.Get_DD_Surface() == nullptr ||
        !platform::Video_Surface_In_Video_Memory(VisiblePage.Get_DD_Surface())) {
        const char* text = "Error - Unable to allocate primary video buffer - aborting.";
        platform::Debug_Printf("%s\n", text);
        platform::Message_Box(GameName, text, platform::MB_OK | platform::MB_ICONWARNING);
        return Fatal_Exit(255);
    }
    unsigned caps = Get_Video_Hardware_Caps();
    bool video_hidden = Get_Free_Video_Memory() >= static_cast<uint32_t>(ScreenWidth * ScreenHeight) &&
                        (caps & VIDEO_BLITTER) != 0 && (caps & VIDEO_NO_HARDWARE_ASSIST) == 0 &&
                        VideoBackBuffer != 0;
    if (video_hidden) {
        HiddenPage.Init(ScreenWidth, ScreenHeight, nullptr, 0, GBC_VIDEOMEM);
        if (HiddenPage.Get_DD_Surface() == nullptr ||
            !platform::Video_Surface_In_Video_Memory(HiddenPage.Get_DD_Surface())) {
            if (HiddenPage.Get_DD_Surface() != nullptr) TheSurfaceList.Remove_Surface(HiddenPage.Get_DD_Surface());
            HiddenPage.Init(ScreenWidth, ScreenHeight, nullptr, 0, 0);
        } else {
            VisiblePage.Attach_Surface(HiddenPage);
        }
    } else {
        HiddenPage.Init(ScreenWidth, ScreenHeight, nullptr, 0, 0);
    }
    int view_y = VisiblePage.Get_Height() == 480 ? 40 : 0;
    ScreenHeight = 400;
    VisibleView.Attach(&VisiblePage, 0, view_y, ScreenWidth, ScreenHeight);
    HiddenView.Attach(&HiddenPage, 0, view_y, ScreenWidth, ScreenHeight);
    Set_Options_Menu_Layout(PlayerOptions);
    Memory_Error.store(Memory_Error_Exit);
    Install_Library_Hooks();
    for (int window : {0, 5}) {
        TextWindowTable[window][WINDOWWIDTH] = VisibleView.Get_Width();
        TextWindowTable[window][WINDOWHEIGHT] = VisibleView.Get_Height();
    }
    new MouseCursorClass(&VisibleView, 48, 48);

    {
        INIClass ini;
        ini.Load(settings_file);
        if ((SpecialFlags & SPECIAL_PLAY_INTRO) == 0 && ini.Get_Bool("Intro", "PlayIntro", true)) {
            SpecialFlags |= SPECIAL_PLAY_INTRO;
        }
        SlowPaletteOption = ini.Get_Bool("Options", "SlowPalette", false);
        if ((SpecialFlags & SPECIAL_PLAY_INTRO) != 0) {
            // The intro plays on the first run only, and cannot be skipped then.
            MovieSkipAllowed = false;
            ini.Put_String("Intro", "PlayIntro", "no");
            ini.Save(settings_file);
        }
    }

    Run_Game(arguments.Count, arguments.Values);

    Clear_Page(VisiblePage);
    Clear_Page(HiddenPage);
    ShutdownState = 1;
    platform::Post_Window_Message(platform::WM_DESTROY, 0, 0);
    while (ShutdownState == 1) {
        if (!Dispatch_Waiting() && ShutdownState == 1) Handle_Destroy();
    }
    platform::Set_Window_Procedure(nullptr);
    Memory_Error.store(nullptr);
    Free_Frame_Capture();
    Free_Game_Data();
    Delete_Keyboard();
    platform::Release_Single_Instance();
    return 0;
}
