/*
 * Takes an internet game from the connection to the start of play, on a host's screen or a
 * joiner's. Each screen is one loop that redraws, reads the gadgets, handles set-up packets and
 * services IpxManager. The host waits for a player, counts down, sends the options and starts; the
 * joiner asks the first game it hears of and waits for the go. Both work on the shared Session
 * lists and keep the players only when a game starts. The two connect functions at the end set the
 * timing and Session flags around the screens.
 */
#include "net/internetdlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/timer.h"
#include "net/ipxmgr.h"
#include "net/netdlg.h"
#include "net/netsetup.h"
#include "net/serialhost.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "shell/textstring.h"
#include "terrain/theater.h"
#include "ui/button.h"
#include "ui/checklist.h"
#include "ui/dialog.h"
#include "ui/listbox.h"
#include "ui/msglist.h"
#include "ui/scheme.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;
constexpr TextPrintStyle CAPTION_STYLE = TextPrintStyle(22);
constexpr int TXT_CANCEL = 19;
constexpr int TXT_LOBBY = 384;
constexpr int MAX_BUILD_LEVEL = 15;

int32_t Now() { return int32_t(TickClock.Elapsed()); }

void Bleep(const char* name) { Play_Sound_Effect(Sound_Effect_By_Name(name)); }

// The screens wait for the window to have the focus before they draw.
void Wait_For_Focus(bool tell)
{
    while (!HasFocus) {
        Peek_Key_Event_Lower();
        if (tell) platform::Debug_Printf(".");
        platform::Sleep_Milliseconds(10);
    }
    TheSurfaceList.SurfacesRestored = 0;
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
}

// The players' names in their colours.
void Fill_Players(ColorListClass& box, std::vector<char*>& texts)
{
    const int count = Session.Players.Count();
    bool same = int(texts.size()) == count && box.Count() == count;
    for (int i = 0; same && i < count; ++i) same = std::strncmp(texts[i], Session.Players[i]->Name, MPLAYER_NAME_MAX) == 0;
    if (same) return;
    while (box.Count() > 0) box.Remove_Item(0);
    // The items went first, so none outlives the text it was added with.
    for (char* text : texts) delete[] text;
    texts.clear();
    for (int i = 0; i < count; ++i) {
        // The extra zeroed byte ends the text even when a name fills all MPLAYER_NAME_MAX bytes.
        char* text = new char[MPLAYER_NAME_MAX + 1]();
        std::memcpy(text, Session.Players[i]->Name, MPLAYER_NAME_MAX);
        texts.push_back(text);
        box.Add_Item(text, &ColorSchemes[Held_Color(Session.Players[i]->Color)]);
    }
    box.Mark_For_Redraw();
}

// The vector holds plain pointers, so its own destruction would not free the names; both screens
// call this before they return.
void Free_Texts(ColorListClass& box, std::vector<char*>& texts)
{
    while (box.Count() > 0) box.Remove_Item(0);
    for (char* text : texts) delete[] text;
    texts.clear();
}

// The options of the start text a joiner can take: the build level and
// the unit count within what the host's screen of a LAN game offers.
void Hold_Options_To_What_A_Joiner_Takes()
{
    BuildLevel = std::clamp(BuildLevel, 1, MAX_BUILD_LEVEL);
    const bool bases = Session.Bases;
    Session.UnitCount = std::clamp(Session.UnitCount, Unit_Count_Minimum(bases), Unit_Count_Maximum(bases));
}

}  // namespace

// Returns true when Start_Hosted_Game has started a game, false when the player cancels or that
// start fails. The options are held to their limits before the loop, which sends them to the
// joiner.
bool Internet_Host_Dialog()
{
    ColorListClass players(100, 20, 24, 236, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                           Find_Keyframe_Shape("BTN-DN.SHP"));
    TextButtonClass cancel(101, TXT_CANCEL, BUTTON_STYLE, 280, 360, 80, 18);
    players.Set_Selected_Style(SELECT_BAR);
    // Both gadgets form one chain headed by players, so one Draw_All and one Input call serve
    // them.
    cancel.Add_Tail(players);
    GadgetClass* list = &players;
    std::vector<char*> texts;

    // The ore options follow the start text's.
    if (Session.Gravlite != 0) {
        SpecialFlags |= SPECIAL_ORE_SPREADS;
    } else {
        SpecialFlags &= ~SPECIAL_ORE_SPREADS;
    }
    Rules.OreSpreads = Session.Gravlite != 0;
    Rules.OreGrows = (SpecialFlags & SPECIAL_ORE_GROWS) != 0;
    Hold_Options_To_What_A_Joiner_Takes();
    bool used[8] = {};
    // The host's own colour is taken before any joiner's packet is handled with this table.
    used[Held_Color(Session.Color)] = true;
    Seed = std::rand() & 0x7FFF;
    VersionInfo.Init_Clipping();
    Session.Players.Free();
    // The host is entry 0, so a count above 1 means that somebody has joined.
    Session.Players.Add(Make_Node(Session.Handle, Session.PlayerHouse, Session.Color));

    Wait_For_Focus(true);
    bool redraw = true;
    bool options_changed = true;
    bool started = false;
    bool counting = false;
    TickCountdownClass countdown;
    int32_t last_join = Now();
    int32_t last_ping = Now();
    for (;;) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        Fill_Players(players, texts);
        if (redraw) {
            Hide_Mouse_Cursor();
            Load_Title_Screen(true);
            Set_Draw_Page(&VisibleView);
            Draw_Dialog_Frame(0, 0, 640, 400);
            char caption[64] = "Connecting....";
            int width = 0;
            int height = 0;
            Format_Window_String(caption, 640, width, height, sizeof caption);
            Print_Text(caption, 320, 50, GadgetScheme, 0, CAPTION_STYLE | STYLE_CENTER);
            list->Draw_All(true);
            Show_Mouse_Cursor();
            redraw = false;
        } else {
            Hide_Mouse_Cursor();
            list->Draw_All(false);
            Show_Mouse_Cursor();
        }
        const int key = list->Input();
        if (key == KEY_ESCAPE || key == (CONTROL_KEY_BIT | 101)) {
            Host_Sign_Off();
            break;
        }
        if (Session.Players.Count() > 1) {
            // The countdown is set once, at the first joiner; later joins do not restart it.
            if (!counting) {
                counting = true;
                countdown.Set(INTERNET_START_DELAY);
            }
            // A slot beyond the scenario list holds the start back, and the loop keeps waiting.
            if (countdown.Remaining() == 0 && Session.ScenarioSlot < Session.ScenarioList.Count()) {
                // The player who joined must have the options before GO.
                const int wait = std::max<int>(120, int(2 * IpxManager.Global_Response_Time()));
                // The wait is counted from the last join and is at least 120 ticks: a response
                // time of 45 gives 120, one of 90 gives 180. Packets are still handled and
                // serviced meanwhile, so that the traffic does not stand still.
                while (Now() - last_join < wait) {
                    Process_Host_Packet(used);
                    IpxManager.Service();
                    platform::Sleep_Milliseconds(2);
                }
                Send_Game_Options(true);
                Flush_Global();
                started = true;
                break;
            }
        }
        // A result of 3 is treated as a new player: it renews the wait before the start and has
        // the options sent again.
        if (Process_Host_Packet(used) == 3) {
            last_join = Now();
            options_changed = true;
        }
        // The flag stays set while the host is alone, so the first joiner gets the options.
        if (options_changed && Session.Players.Count() > 1) {
            options_changed = false;
            Send_Game_Options(true);
        }
        Ping_Players(last_ping);
        IpxManager.Service();
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    // The internet host offers no resumption: always GO.
    if (started) started = Start_Hosted_Game(false);
    Game_Timing();
    Free_Texts(players, texts);
    players.Remove();
    cancel.Remove();
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    if (!started) Session.Players.Free();
    return started;
}

// Returns 0 when the game starts and -1 otherwise; inside the loop -2 means undecided. state runs
// from 0, not asked, through 1, asked, and 2, joined, to 3 or 4, which end the loop; only 3
// becomes a start.
int Internet_Join_Dialog()
{
    ListBoxClass games(100, 20, 68, 320, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                       Find_Keyframe_Shape("BTN-DN.SHP"));
    ColorListClass players(101, 384, 68, 236, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                           Find_Keyframe_Shape("BTN-DN.SHP"));
    TextButtonClass cancel(102, TXT_CANCEL, BUTTON_STYLE, 280, 360, 80, 18);
    players.Set_Selected_Style(SELECT_BAR);
    players.Add_Tail(games);
    cancel.Add_Tail(games);
    GadgetClass* list = &games;
    std::vector<char*> texts;

    Session.Color = Session.PreferredColor;
    // A join asks with this program's whole range of versions.
    VersionInfo.Init_Clipping();
    char name[MPLAYER_NAME_MAX] = {};
    std::memcpy(name, Session.Handle, MPLAYER_NAME_MAX - 1);
    Session.Scenario[0] = '\0';
    Session.GameList.Free();
    Session.ChatList.Free();
    Session.Players.Free();
    // An empty node stands for the lobby at index 0, so that a game has the same index in GameList
    // as in the list box.
    Session.GameList.Add(new NetNode);
    Session.ChatList.Add(Make_Node(name, Session.PlayerHouse, Session.Color));
    // The message list is there for the set-up packets' messages only.
    MessageList.Init(0, 0, 8, 40, 14, -1, -1, 1, 20, 35);
    int rows = 0;
    games.Add_Item(TXT_LOBBY);
    games.Set_Selected_Index(0);
    int state = 0;
    int reason = 0;
    int viewed = 0;
    Poll_Network_Games(viewed, state, true, false, true, name, true);

    Wait_For_Focus(false);
    bool redraw = true;
    int result = -2;
    while (result == -2) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        // The games heard of, under the lobby's entry.
        const int count = std::min(Session.GameList.Count(), 32);
        // rows leaves the lobby out: a list of 3 nodes is 2 rows. At most 31 games are shown, as
        // count stops at 32 with the lobby.
        if (count != rows + 1) {
            while (games.Count() > 1) games.Remove_Item(1);
            for (int i = 1; i < count; ++i) games.Add_Item(Session.GameList[i]->Name);
            rows = count - 1;
            games.Set_Selected_Index(std::clamp(viewed, 0, count - 1));
            games.Mark_For_Redraw();
        }
        Fill_Players(players, texts);
        Hide_Mouse_Cursor();
        if (redraw) {
            Load_Title_Screen(true);
            Set_Draw_Page(&VisibleView);
            Draw_Dialog_Frame(0, 0, 640, 400);
            list->Draw_All(true);
            redraw = false;
        } else {
            list->Draw_All(false);
        }
        Show_Mouse_Cursor();
        const int key = list->Input();
        if (key == KEY_ESCAPE || key == (CONTROL_KEY_BIT | 102)) {
            // Within a joined game, cancel only leaves that game and the screen stays open;
            // otherwise it signs off to the players in the chat list and closes the screen.
            if (state == 2) {
                Leave_Joined_Game(name);
                state = 0;
                Session.Players.Free();
                viewed = 0;
            } else {
                SetupPacketClass off;
                off.Set_Command(NET_SIGN_OFF);
                off.Set_Name(name);
                for (int i = 1; i < Session.ChatList.Count(); ++i) {
                    Send_Setup_Packet(off, &Session.ChatList[i]->Address);
                }
                Send_Setup_Packet(off, nullptr, true);
                // The loop ends here and stops servicing, so the sign-offs have to go out now.
                Flush_Global();
                result = -1;
                break;
            }
        }
        // The first game heard of is the one the chat program arranged.
        if (state == 0 && Session.GameList.Count() >= 2) {
            games.Set_Selected_Index(1);
            std::memcpy(Session.Handle, name, MPLAYER_NAME_MAX);
            viewed = 1;
            // When Ask_To_Join returns false, state stays 0 and the next pass asks again.
            if (Ask_To_Join(name, 1, Session.PlayerHouse, Session.Color)) state = 1;
        }
        Poll_Network_Games(viewed, state, false, false, false, name, false);
        // Kept so that the change into state 2 is acted on once, not at each later packet.
        const int before = state;
        switch (Process_Join_Packet(state, viewed, name, reason)) {
        case 1:
            if (state == 2 && before != 2) {
                Session.Players.Free();
                Session.Players.Add(Make_Node(name, Session.PlayerHouse, Session.Color));
                Poll_Network_Games(viewed, state, false, true, false, name, false);
            } else if (state == 3 || state == 4) {
                platform::Debug_Printf("KV95 - Received 'go' packet - players = %d\n", Session.Players.Count());
                result = 0;
            } else if (state == -1) {
                Bleep("BLEEP5");
                Poll_Network_Games(viewed, state, false, false, true, name, false);
            }
            break;
        case 6:
            Bleep("BLEEP17");
            break;
        default:
            break;
        }
        // Leaves before the pruning below, so viewed still names the joined game for
        // Start_Joined_Game.
        if (result != -2) break;
        IpxManager.Service();
        // Games not heard of for a while go, but the one joined.
        for (int i = Session.GameList.Count() - 1; i >= 1; --i) {
            if (Now() - Session.GameList[i]->LastHeard <= 400) continue;
            // The joined game stays however long it is silent, because viewed has to keep pointing
            // at it.
            if ((state == 1 || state == 2) && i == viewed) continue;
            delete Session.GameList[i];
            Session.GameList.Delete_Index(i);
            // Removing an entry at or below viewed shifts or ends the game it named: with viewed
            // 3, removing 2 would leave 3 naming another game, so the choice returns to the lobby.
            if (i <= viewed) viewed = 0;
        }
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    // A LOADGAME is no start here: the internet host never resumes.
    if (result == 0 && state != 3) result = -1;
    // viewed is an index into GameList, which is therefore freed only further down.
    if (result == 0 && !Start_Joined_Game(viewed, name, reason)) result = -1;
    if (result == 0) {
        Session.NumPlayers = Session.Players.Count();
        platform::Debug_Printf("KV95 - Setting Session.NumPlayers - players = %d\n", Session.NumPlayers);
        Service_For(std::max<int>(120, int(2 * IpxManager.Global_Response_Time())));
    }
    Game_Timing();
    Free_Texts(players, texts);
    games.Remove();
    players.Remove();
    cancel.Remove();
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    Session.GameList.Free();
    Session.ChatList.Free();
    if (result != 0) Session.Players.Free();
    return result;
}

namespace {

// What both connects do around their screens.
template <class Dialog> bool Remote_Connect(Dialog dialog)
{
    // Resends every 30 ticks, half a second, with no limit on the number of tries; only the
    // timeout of 600 ticks, ten seconds, is left to fail a connection.
    IpxManager.Set_Timing(30, 0xFFFFFFFFu, 600);
    const bool stealth = Session.Stealth;
    Session.Stealth = false;
    Session.GameOpen = 1;
    const bool started = dialog();
    Session.GameOpen = 0;
    // Restored before the settings are written, so the temporary false is not what Write_Settings
    // finds.
    Session.Stealth = stealth;
    Session.Write_Settings();
    return started;
}

}  // namespace

bool Server_Remote_Connect()
{
    return Remote_Connect([] { return Internet_Host_Dialog(); });
}

bool Client_Remote_Connect()
{
    // Compared with -1, because the results 0 and -1 would otherwise convert to the wrong truth
    // values.
    return Remote_Connect([] { return Internet_Join_Dialog() != -1; });
}
