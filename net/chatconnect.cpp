/*
 * Carries an internet game from the chat program's start text to a connected session and back
 * again. Internet_Connect_Dialog polls ChatLink until a start text is there, Start_Internet_Game
 * then uses that text to set up the transport, network and options, and End_Internet_Game undoes
 * this and calls the chat program back. The three share ChatLink's start packet, ChatStarted,
 * InternetTransport and Session.Type, so a failed start resets the same four as a finished game
 * does.
 */
#include "net/chatconnect.h"

#include <spawn.h>
#include <unistd.h>

#include <string>

#include "library/buffer.h"
#include "library/diskfile.h"
#include "library/file.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "net/chatlink.h"
#include "net/chatstart.h"
#include "net/debuglog.h"
#include "net/internet.h"
#include "net/internetdlg.h"
#include "net/netsetup.h"
#include "net/session.h"
#include "platform/chatlink.h"
#include "platform/registry.h"
#include "platform/timer.h"
#include "shell/loop.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/msgbox.h"

extern char** environ;

namespace {

constexpr int CANCEL_ID = 100;
constexpr int TXT_CANCEL = 19;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;

}  // namespace

// True means that the link was already open or that a process was launched; a launched program
// need not be on the link yet, so callers still have to wait for it.
bool Spawn_Parlo()
{
    Debug_Log("KV95 - In Spawn_Parlo.\n");
    if (platform::Chat_Link_Open()) return true;
    platform::RegistryKey key = platform::Registry_Open_Key(platform::REGISTRY_LOCAL_MACHINE, "SOFTWARE\\Tarnwick\\Parlo");
    std::string path;
    // A missing key, a missing or empty value and a path longer than 256 characters all count as
    // not found; the key is closed before that result is acted on.
    bool found = key != 0 && platform::Registry_Query_Value(key, "InstallPath", path) && !path.empty() &&
                 path.size() <= 256;
    platform::Registry_Close_Key(key);
    if (!found) return false;
    // The program is started as it stands, without a shell, in its own
    // directory; its path is the only argument it gets.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A path without a slash leaves dir empty, and the child then keeps this process's working
    // directory.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {path.data(), nullptr};
    pid_t child = 0;
    bool started = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    Flush_Key_Events();
    return started;
}

bool Internet_Connect_Dialog()
{
    const bool small = VisiblePage.Get_Width() == 320;
    // Positions are laid out for a 640 by 400 page and halved on a 320 wide one: the box is 300 by
    // 80 at (170, 160), or 150 by 40 at (85, 80).
    const int scale = small ? 2 : 1;
    const int width = 300 / scale;
    const int height = 80 / scale;
    const int x = (640 / scale - width) / 2;
    const int y = (400 / scale - height) / 2;
    TextButtonClass cancel(CANCEL_ID, TXT_CANCEL, BUTTON_STYLE, x + (width - 100 / scale) / 2,
                           y + height - 28 / scale, 100 / scale, 18 / scale);
    GadgetClass* list = &cancel;
    Flush_Key_Events();
    // Kept as a lambda because the whole box is drawn again from the loop when the surfaces have
    // been restored. The cursor is hidden while the visible page is drawn on.
    auto draw = [&] {
        Hide_Mouse_Cursor();
        Set_Draw_Page(&VisibleView);
        Draw_Dialog_Frame(x, y, width, height);
        Draw_Caption_Text("Connecting....", x, y, width);
        list->Draw_All(true);
        Show_Mouse_Cursor();
    };
    draw();
    // A chat program that was just started, or is coming up, needs a moment
    // to listen on the link: the box waits that long for it before it says
    // that none can be reached.
    const bool started = ChatStarted != 0 || Spawn_Parlo();
    // Starts true when the chat program was marked as started or could be launched, and once true
    // it stays so. The short reach limit therefore applies just when neither held and the link has
    // never connected; otherwise the longer timeout ends the wait.
    bool reached = started;
    TickCountdownClass reach;
    reach.Set(CHAT_REACH_TICKS);
    TickCountdownClass timeout;
    timeout.Set(CONNECT_TIMEOUT_TICKS);
    for (;;) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            draw();
        }
        Background_Service();
        // Tested before the keys and both time limits, so a start text that arrives in the same
        // pass as a cancel or a timeout still wins.
        if (ChatLink.Start_Packet() != nullptr) return true;
        reached |= platform::Chat_Link_Connected();
        int key = list->Input();
        // The button reports its ID with the control bit set, unlike a plain key code; Escape does
        // the same as the button.
        if (key == (CONTROL_KEY_BIT | CANCEL_ID) || key == KEY_ESCAPE) return false;
        if (!reached && reach.Remaining() == 0) {
            int caption = 0;
            Message_Box(caption, "Error - Unable to run Parlo.", Text_String(TXT_CANCEL));
            return false;
        }
        if (timeout.Remaining() == 0) {
            Debug_Log("KV95 - No start packet came.\n");
            return false;
        }
        platform::Sleep_Milliseconds(1);
    }
}

bool Start_Internet_Game()
{
    // The text stays in ChatLink's hands and is read again for the game options near the end, so
    // the packet must not be freed before then. With no packet the function leaves before changing
    // anything.
    const char* text = ChatLink.Start_Packet();
    if (text == nullptr) return false;
    const int length = ChatLink.Start_Packet_Length();
    DiskFileClass copy("FROMCHAT.TXT");
    // The copy on disk is optional: when it cannot be opened the start goes on from the text in
    // memory.
    if (copy.Open(WRITE)) {
        copy.Write(text, length);
        copy.Close();
    }
    // From here ready guards each stage, so the first failure skips all later ones and falls
    // through to the common cleanup.
    bool ready = Read_Internet_Start_Settings(text, length);
    Debug_Log("KV95 - About to initialise Winsock.\n");
    if (ready && !InternetTransport.Init()) {
        Debug_Log("KV95 - Winsock failed to initialise.\n");
        ready = false;
    }
    if (ready) {
        Debug_Log("KV95 - About to set addresses.\n");
        InternetTransport.Set_Internet_Host_Address(InternetHost);
        Debug_Log("KV95 - About to call Start_Server or Start_Client.\n");
        if (InternetServer != 0) {
            InternetTransport.Start_Server();
        } else {
            InternetTransport.Start_Client();
        }
        // The results of the start calls are not looked at here; a socket failure is read from the
        // transport's status.
        ready = InternetTransport.Status != InternetTransportClass::STATUS_SOCKET_FAILED;
    }
    if (ready) {
        // Whatever the peer sent before this machine listened belongs to no
        // game yet.
        Debug_Log("KV95 - About to flush packet queue.\n");
        uint8_t scrap[InternetTransportClass::DATAGRAM_SIZE];
        Debug_Log("KV95 - Entering read loop.\n");
        // The count stops the loop after RING_SIZE packets, so a peer that keeps sending cannot
        // hold it here for ever. Each discarded packet is followed by a 30 tick pause in which
        // further ones can come in.
        for (int count = 0; count < InternetTransportClass::RING_SIZE &&
                            InternetTransport.Read(scrap, int(sizeof scrap)) > 0;
             ++count) {
            Debug_Log("KV95 - Discarding a packet.\n");
            TickCountdownClass pause;
            pause.Set(30);
            while (pause.Remaining() > 0) platform::Sleep_Milliseconds(5);
            Debug_Log("KV95 - Ready to check for more packets.\n");
        }
        Debug_Log("KV95 - About to call Init_Network.\n");
        ready = Init_Network();
    }
    if (ready) {
        Debug_Log("KV95 - About to call Read_Game_Options.\n");
        ready = Read_Game_Options(text, length);
    }
    if (ready) {
        if (InternetServer != 0) {
            Debug_Log("KV95 - About to call Server_Remote_Connect.\n");
            ready = Server_Remote_Connect();
            if (ready) Debug_Log("KV95 - Server_Remote_Connect returned success.\n");
        } else {
            Debug_Log("KV95 - About to call Client_Remote_Connect.\n");
            ready = Client_Remote_Connect();
            if (ready) Debug_Log("KV95 - Client_Remote_Connect returned success.\n");
        }
    }
    // Reached from a failure at any stage, so Close also runs when Init failed or was never
    // called. On success the packet is kept until End_Internet_Game.
    if (!ready) {
        InternetTransport.Close();
        Session.Type = GAME_NORMAL;
        ChatStarted = 0;
        ChatLink.Free_Start_Packet();
    }
    return ready;
}

void End_Internet_Game()
{
    InternetTransport.Close();
    ChatStarted = 0;
    // A packet left behind would make the next Internet_Connect_Dialog return true at once with
    // the old game's text.
    ChatLink.Free_Start_Packet();
    Session.Type = GAME_NORMAL;
    // Comes after ChatStarted is cleared, and its result is ignored: if it fails here, the next
    // connect box tries again.
    Spawn_Parlo();
}
