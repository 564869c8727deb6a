/*
 * Runs the joining player's set-up screen of a two-player serial game, and supplies the packet,
 * chat and leaving helpers that stand outside the dialog's namespace. A loop in Run draws, passes
 * one input to Handle, sends what is due and takes in at most one set-up packet, until a start, a
 * cancel, a failure or a silent link ends it. The host's choices land in the session and a few
 * globals, and the screen is drawn from those, so the guest edits only name, side and colour.
 * Edits merely mark the options as due, and SerialDialogLink decides when they go out. On a start
 * the player list is built and the send queue is emptied before the game takes over the link;
 * otherwise the port is shut down.
 */
#include "net/serialdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "houses/house.h"
#include "model/version.h"
#include "model/qvfile.h"
#include "net/netdlg.h"
#include "net/netsetup.h"
#include "net/nullmgr.h"
#include "net/transfer.h"
#include "net/serialhost.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/saveload.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/special.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/checklist.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"
#include "ui/msglist.h"
#include "ui/options.h"
#include "ui/scheme.h"
#include "ui/textedit.h"

// The player at the other end, filled from GAME_OPTIONS packets. Until the first one arrives the
// dialog must not rely on it, which is what OptionsArrived tells.
RemotePlayerType RemotePlayer;

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_MEDIUM_COLOR;
constexpr TextPrintStyle EDIT_STYLE = TEXT_STYLE;
constexpr int HOUSE_GOODGUY = 8;
constexpr int HOUSE_BADGUY = 9;
// Left edge of eight colour swatches, each 20 wide and 18 high. Draw and the click test in Handle
// both work from this corner and must agree on the sizes.
constexpr int COLOR_X = 420;
constexpr int COLOR_Y = 28;
constexpr int OPTION_TEXTS[5] = {219, 477, 220, 301, 476};

// Ticks of the connection clock. Callers subtract two of these as unsigned numbers, so an interval
// stays right even when the clock wraps past zero.
uint32_t Now() { return ConnectionClass::Time(); }

void Bleep(const char* name) { Play_Sound_Effect(Sound_Effect_By_Name(name)); }

const char* Side_Name(int side) { return Text_String(side == HOUSE_GOODGUY ? 473 : 474); }

// The target must hold 12 bytes. Clearing it first ends the name after at most 11 characters and
// leaves no old bytes behind it in a packet; a null source gives an empty name.
void Copy_Name(char* to, const char* from)
{
    std::memset(to, 0, 12);
    if (from != nullptr) std::strncpy(to, from, 11);
}

void Show_Text(int text)
{
    int caption = 0;
    Message_Box_Text_Number(caption, text, 23);
}

// What GAME_OPTIONS carries of the sender's own player; the host's adds
// the game's options.
void Fill_Player_Options(SerialPacketType& packet)
{
    packet.Command = SERIAL_GAME_OPTIONS;
    Copy_Name(packet.Name, Session.Handle);
    packet.MinVersion = VersionInfo.Min_Version();
    packet.MaxVersion = VersionInfo.Max_Version();
    packet.House = Session.PlayerHouse;
    packet.Color = Session.Color;
    // The role lets the receiver notice that both ends took the same one, see JoinDialog::Receive.
    packet.ID = Session.SerialRole;
}

// The guest's screen, used for one Run only. Handle and Receive change the state and set flags;
// Run acts on those flags by redrawing, sending or ending.
class JoinDialog {
public:
    JoinDialog();
    ~JoinDialog();
    JoinDialog(const JoinDialog&) = delete;
    JoinDialog& operator=(const JoinDialog&) = delete;
    bool Run();

private:
    void Draw(bool all);
    void Handle(int key);
    void Receive();
    void Take_Name();
    void Send_Options();
    void Show_Players();
    void Start();

    bool Done = false;
    bool Started = false;
    // Whether the host is told when the dialog is left without a game. Cleared when the host has
    // signed off itself, when the link is silent, and when both ends hold the same role.
    bool SignOff = true;
    bool Loading = false;
    // Set by the first GAME_OPTIONS packet. Before that the options panel stays blank and no
    // colour is refused as taken.
    bool OptionsArrived = false;
    // Shows a waiting notice in place of the options until the host is heard in the set-up again.
    bool HostOnScore = false;
    bool SettingsEdited = false;
    // Set once the host's options have come with a usable version; until then Send_Options leaves
    // the two lists empty.
    bool ListsMade = false;
    bool Redraw = true;
    SerialDialogLink Link;
    uint32_t ResponseTime = 0;
    // The text NameEdit works on directly. Take_Name carries it over to Session.Handle.
    char Name[12] = {};
    char HostLine[64] = {};
    char Lines[2][64] = {};
    char Values[4][16] = {};

    TextEditClass NameEdit;
    TextButtonClass GoodGuy;
    TextButtonClass BadGuy;
    ListBoxClass HostList;
    ColorListClass Players;
    CheckListClass Options;
    TextButtonClass Cancel;
    // Head of the gadget chain, set in Run. Draw and the input call go through it, so neither may
    // come earlier.
    GadgetClass* List = nullptr;
};

JoinDialog::JoinDialog()
    : NameEdit(100, Name, sizeof Name, TEXT_STYLE, 90, 28, 140, 18),
      GoodGuy(101, 473, BUTTON_STYLE, 240, 28, 80, 18),
      BadGuy(102, 474, BUTTON_STYLE, 320, 28, 80, 18),
      HostList(103, 20, 86, 320, 78, TEXT_STYLE, MixArchiveClass::Retrieve("BTN-UP.SHP"),
               MixArchiveClass::Retrieve("BTN-DN.SHP")),
      Players(104, 408, 86, 212, 78, TEXT_STYLE, MixArchiveClass::Retrieve("BTN-UP.SHP"),
              MixArchiveClass::Retrieve("BTN-DN.SHP")),
      Options(110, 408, 170, 212, 68, TEXT_STYLE, MixArchiveClass::Retrieve("BTN-UP.SHP"),
              MixArchiveClass::Retrieve("BTN-DN.SHP")),
      Cancel(105, 19, BUTTON_STYLE, 275, 340, 90, -1)
{
    GoodGuy.IsToggle = true;
    BadGuy.IsToggle = true;
    static const int tabs[] = {120};
    // The tab gives the side its own column; Show_Players writes it after a tab character.
    Players.Set_Tabs(tabs);
}

// Takes the gadgets out of their chain before the members are destroyed, so that no gadget is left
// linked to one already gone.
JoinDialog::~JoinDialog()
{
    GadgetClass* gadgets[] = {&NameEdit, &GoodGuy, &BadGuy, &HostList, &Players, &Options, &Cancel};
    for (GadgetClass* gadget : gadgets) gadget->Remove();
    while (HostList.Count() > 0) HostList.Remove_Item(0);
    while (Players.Count() > 0) Players.Remove_Item(0);
}

// With all set, the title picture, frame, captions and gadgets are painted too, as needed at the
// start and after lost surfaces. Otherwise only the swatches, the options panel and the messages
// are renewed.
void JoinDialog::Draw(bool all)
{
    // Shown once when drawn: each line drawn on the shown page alone would
    // show the whole window again, and a key typed into the chat took a
    // third of a second to appear.
    const bool held = VisibleView.Lock();
    Hide_Mouse_Cursor();
    if (all) {
        Load_Title_Screen(true);
        Draw_Dialog_Frame(0, 0, 640, 400);
        Print_Text_Number(194, 90, 16, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(195, 240, 16, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(196, COLOR_X, 16, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(385, 20, 74, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(198, 408, 74, GadgetScheme, 0, LABEL_STYLE);
        List->Mark_List_For_Redraw();
    }
    for (int i = 0; i < 8; ++i) {
        // Swatch i starts at 420 + 20 * i, so colour 3 is drawn at 480. The colour in use gets the
        // other box style.
        int x = COLOR_X + i * 20;
        Draw_Box(x, COLOR_Y, 20, 18, i == Held_Color(Session.Color) ? 0 : 1, false);
        Fill_Box_Rect(x + 2, COLOR_Y + 2, x + 17, COLOR_Y + 15, ColorSchemes[i].BrightColor);
    }
    // The options panel.
    Fill_Box_Rect(20, 168, 400, 238, 0);
    // The notice takes precedence over options that have already arrived. With neither, the panel
    // just cleared stays empty.
    if (HostOnScore) {
        Print_Text_Number(346, 20, 172, GadgetScheme, 0, TEXT_STYLE);
    } else if (OptionsArrived) {
        char line[96];
        if (Session.Scenario[0] != '\0') {
            std::snprintf(line, sizeof line, "%s %.43s", Text_String(199), Session.Scenario);
            Print_Text(line, 20, 168, &ColorSchemes[Held_Color(Session.Color)], 0, TEXT_STYLE);
        } else {
            std::snprintf(line, sizeof line, "%s %s", Text_String(199), Text_String(200));
            Print_Text(line, 20, 168, GadgetScheme, 0, TEXT_STYLE);
        }
        const int labels[4] = {295, 296, 223, 221};
        std::snprintf(Values[0], sizeof Values[0], "%d", Session.UnitCount);
        // Take_Host_Options lets levels up to 99 through; 16 and above are shown as two stars
        // instead of a number.
        if (BuildLevel > 15) {
            std::snprintf(Values[1], sizeof Values[1], "**");
        } else {
            std::snprintf(Values[1], sizeof Values[1], "%d", BuildLevel);
        }
        std::snprintf(Values[2], sizeof Values[2], "%d", Session.Credits);
        std::snprintf(Values[3], sizeof Values[3], "%d", Session.AIPlayers);
        for (int i = 0; i < 4; ++i) {
            // Labels end at 176 and values begin at 184, on rows 182, 196, 210 and 224.
            Print_Text_Number(labels[i], 176, 182 + 14 * i, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text(Values[i], 184, 182 + 14 * i, GadgetScheme, 0, TEXT_STYLE);
        }
    }
    Draw_Box(30, 242, 620 - 20, 64, 0, true);
    Draw_Box(10, 306, 620, 18, 0, true);
    MessageList.Draw();
    Show_Mouse_Cursor();
    // Unlocked only if the lock was obtained, to keep the calls paired.
    if (held) VisibleView.Unlock();
}

// Runs after every input, so a changed name is noticed whatever key or click ended the edit. An
// unchanged name returns at once and causes neither a packet nor a settings write.
void JoinDialog::Take_Name()
{
    if (std::strncmp(Name, Session.Handle, sizeof Session.Handle) == 0) return;
    Copy_Name(Session.Handle, Name);
    // Only marks the options as due. Options_Go_Out spaces the packets, so fast typing does not
    // send one for each letter.
    Link.OptionsDue = true;
    SettingsEdited = true;
}

// Rebuilds both lists from the session and RemotePlayer, the guest's own line first. Text 213 is
// used as a format that takes the host's name.
void JoinDialog::Show_Players()
{
    std::snprintf(HostLine, sizeof HostLine, Text_String(213), RemotePlayer.Name);
    std::snprintf(Lines[0], sizeof Lines[0], "%s\t%s", Session.Handle, Side_Name(Session.PlayerHouse));
    std::snprintf(Lines[1], sizeof Lines[1], "%s\t%s", RemotePlayer.Name, Side_Name(RemotePlayer.House));
    while (HostList.Count() > 0) HostList.Remove_Item(0);
    HostList.Add_Item(HostLine);
    while (Players.Count() > 0) Players.Remove_Item(0);
    Players.Add_Item(Lines[0], &ColorSchemes[Held_Color(Session.Color)]);
    Players.Add_Item(Lines[1], &ColorSchemes[Held_Color(RemotePlayer.Color)]);
    HostList.Mark_For_Redraw();
    Players.Mark_For_Redraw();
}

void JoinDialog::Send_Options()
{
    SerialPacketType packet{};
    Fill_Player_Options(packet);
    Send_Serial_Packet(packet, true);
    if (ListsMade) Show_Players();
    Bleep("BLEEP17");
}

// Takes a key, a click or a gadget's number joined with CONTROL_KEY_BIT; the numbers are those
// given in the constructor.
void JoinDialog::Handle(int key)
{
    switch (key) {
    case KEY_LEFT_PRESS: {
        // Without a keyboard object the position is -1, which lies in none of the areas tested
        // below.
        int x = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : -1;
        int y = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : -1;
        if (x >= COLOR_X && x < COLOR_X + 160 && y >= COLOR_Y && y < COLOR_Y + 18) {
            // The test above keeps x within 420..579, so the result is 0..7. A click at x = 475
            // gives 55 / 20 = 2.
            int color = (x - COLOR_X) / 20;
            // The host's colour cannot be picked, but it is known only once its options have
            // arrived.
            if (OptionsArrived && color == RemotePlayer.Color) break;
            // A click changes the lasting preference as well as the colour in use. The forced
            // change in Receive leaves the preference alone.
            Session.PreferredColor = uint8_t(color);
            Session.Color = uint8_t(color);
            MessageList.Set_Edit_Color(color);
            Link.OptionsDue = true;
            SettingsEdited = true;
            Redraw = true;
        } else if ((x >= 180 && x <= 230 && y >= 180 && y <= 222) || (x >= 408 && x <= 620 && y >= 170 && y <= 238)) {
            // Clicks on the host's values or on the check list change nothing; they are answered
            // with a message and a sound.
            MessageList.Add_Message(nullptr, 0, Text_String(390), 7, 0x16, 1200);
            Bleep("BLEEP5");
            Redraw = true;
        }
        break;
    }
    case KEY_ESCAPE:
    case CONTROL_KEY_BIT | 105:
        // SignOff stays set here, so Run tells the host that the guest is leaving.
        Done = true;
        break;
    case CONTROL_KEY_BIT | 100:
        Take_Name();
        break;
    case CONTROL_KEY_BIT | 101:
    case CONTROL_KEY_BIT | 102:
        Choose_Side(key == (CONTROL_KEY_BIT | 101), GoodGuy, BadGuy);
        Link.OptionsDue = true;
        break;
    case CONTROL_KEY_BIT | 110:
        // Only the host sets the options: the check list shows its values.
        Show_Game_Options(Options);
        MessageList.Add_Message(nullptr, 0, Text_String(390), 7, 0x16, 1200);
        Bleep("BLEEP5");
        Redraw = true;
        break;
    default:
        // While the name field has the focus, keys belong to it; otherwise they go to the chat
        // line.
        if (key == 0 || NameEdit.Has_Focus()) break;
        if (Chat_Key(key, Held_Color(Session.Color), EDIT_STYLE, Send_Serial_Chat)) Redraw = true;
        break;
    }
    Take_Name();
}

// Handles at most one set-up packet for each pass of the loop in Run. Ending the dialog from here
// means setting Done, with SignOff cleared if the host need not be told.
void JoinDialog::Receive()
{
    SerialPacketType packet{};
    if (!Link.Receive(packet)) return;
    // Two ends with the same role cannot set up a game. Carries_Role is asked first because ID
    // does not always hold a role: in a chat message it is the sender's colour.
    if (Carries_Role(packet.Command) && packet.ID == Session.SerialRole) {
        Show_Text(266);
        Done = true;
        SignOff = false;
        return;
    }
    switch (packet.Command) {
    case SERIAL_GAME_OPTIONS: {
        HostOnScore = false;
        Copy_Name(RemotePlayer.Name, packet.Name);
        // The mask keeps the colour within 0..7 whatever value arrived; likewise a side other than
        // HOUSE_BADGUY becomes HOUSE_GOODGUY below.
        RemotePlayer.Color = uint8_t(packet.Color & 7);
        RemotePlayer.House = packet.House == HOUSE_BADGUY ? HOUSE_BADGUY : HOUSE_GOODGUY;
        OptionsArrived = true;
        // On a clash the guest gives way by moving one colour on, from 5 or above back to 0: 2
        // becomes 3, 5 becomes 0. With a single opponent one step is enough.
        if (Session.Color == RemotePlayer.Color) {
            Session.Color = Session.Color + 1 > 5 ? 0 : uint8_t(Session.Color + 1);
            MessageList.Set_Edit_Color(Session.Color);
            Link.Options_Now();
        }
        // Must precede Show_Game_Options, which shows the check list from the session.
        Take_Host_Options(packet);
        Show_Game_Options(Options);
        uint32_t clipped = VersionInfo.Clip_Version(packet.MinVersion, packet.MaxVersion);
        // Either value means the versions cannot play together, each with its own text. SignOff is
        // still set, so the host hears that the guest leaves.
        if (clipped == 0xFFFFFFFFu || clipped == 0) {
            Show_Text(clipped == 0 ? 212 : 211);
            Done = true;
            return;
        }
        // Has to be settled before a start packet is handled, since Serial_Max_Ahead chooses its
        // rule by the protocol.
        Session.Protocol = VersionClass::Version_Protocol(clipped);
        // Only the first usable options packet calls for the guest's own in return; later ones
        // just refresh the screen.
        if (!ListsMade) {
            ListsMade = true;
            Link.Options_Now();
        }
        Show_Players();
        Bleep("BLEEP17");
        Redraw = true;
        break;
    }
    case SERIAL_SIGN_OFF:
        Service_Serial_For(60);
        Show_Text(250);
        Done = true;
        SignOff = false;
        break;
    case SERIAL_MESSAGE:
        Show_Serial_Chat(packet);
        HostOnScore = false;
        Redraw = true;
        break;
    case SERIAL_TIMING:
        // Timing packets come often, so a redraw is asked for only if the notice was actually
        // showing.
        if (HostOnScore) Redraw = true;
        HostOnScore = false;
        break;
    case SERIAL_SCORE_SCREEN:
        HostOnScore = true;
        Redraw = true;
        break;
    case SERIAL_GO:
    case SERIAL_LOADGAME: {
        // With the scenario already here, a short confirmation replaces the file transfer.
        if (Find_Local_Scenario()) {
            SerialPacketType ok{};
            ok.Command = uint16_t(SERIAL_SCENARIO_OK);
            Send_Serial_Packet(ok, true);
        } else {
            // The host sends its scenario; the game begins with the file as
            // it was stored here, numbered as the host's name for it.
            ManagerTransferCarrier carrier(NullModemManager);
            char name[16] = {};
            // The transfer is tried only for a plain file name. If the name or the transfer fails,
            // Done stays unset and the player remains in the dialog.
            if (!Is_Plain_File_Name(Session.ScenarioFileName) ||
                !Get_Remote_File(name, Session.ScenarioDigest, carrier)) {
                // The dialog stays open: the player hears why.
                MessageList.Add_Message(nullptr, 0, Text_String(207), 7, 0x16, 1200);
                Redraw = true;
                break;
            }
            Link.Heard_Now();
            // This call serves only to get the number from the host's name. Naming the stored file
            // next may change ScenarioNumber, so it is put back afterwards.
            CurrentScenario.Set_Scenario_Name(Session.ScenarioFileName);
            const int number = ScenarioNumber;
            CurrentScenario.Set_Scenario_Name(name);
            ScenarioNumber = number;
        }
        ResponseTime = packet.ResponseTime;
        // Uses the response time the host sent, not the one measured here.
        Session.MaxAhead = Serial_Max_Ahead(packet.ResponseTime);
        Loading = packet.Command == SERIAL_LOADGAME;
        Started = true;
        Done = true;
        break;
    }
    default:
        // Other commands may still show that the host is busy elsewhere; they bring up the same
        // notice as the score screen.
        if (Link.Transfer_Notice(packet.Command)) {
            HostOnScore = true;
            Redraw = true;
        }
        break;
    }
}

// Prepares the session and gadgets, loops until Done, then either hands the link to the game or
// shuts it down. True only if a game starts.
bool JoinDialog::Run()
{
    // Forgets an earlier scenario, so the panel names none until the host sends one.
    Session.Scenario[0] = '\0';
    Session.Color = uint8_t(Held_Color(Session.PreferredColor));
    Copy_Name(Name, Session.Handle);
    Show_Side(GoodGuy, BadGuy);
    for (int text : OPTION_TEXTS) Options.Add_Item(text);
    Show_Game_Options(Options);
    Session.Players.Free();
    VersionInfo.Init_Clipping();
    NullModemManager.Reset_Response_Time();

    List = &NameEdit;
    GadgetClass* rest[] = {&GoodGuy, &BadGuy, &HostList, &Players, &Options, &Cancel};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*List);
    MessageList.Init(31, 243, 14, 40, 14, 12, 308, 1, 20, 35);
    MessageList.Start_Edit(Held_Color(Session.Color), EDIT_STYLE, nullptr, '_');
    Show_Connect_Notice();
    Set_Draw_Page(&VisibleView);
    Flush_Key_Events();
    // Starts the silence count at the opening of the screen, so the host gets its full time to be
    // heard.
    Link.Heard_Now();
    bool all = true;
    while (!Done) {
        Background_Service();
        // Restored surfaces have lost their picture, so the whole screen is painted again.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            all = true;
        }
        if (all || Redraw) {
            Draw(all);
            all = false;
            Redraw = false;
        }
        Handle(List->Input());
        if (MessageList.Expire()) Redraw = true;
        // Leaves before anything more is sent or received once the player has cancelled.
        if (Done) break;
        if (Link.Options_Go_Out()) Send_Options();
        Link.Send_Timing();
        Receive();
        // Nobody is answering any more, so the dialog ends without a sign-off and its wait.
        if (!Done && Link.Silent()) {
            Show_Text(266);
            Done = true;
            SignOff = false;
        }
        NullModemManager.Service();
        platform::Sleep_Milliseconds(1);
    }
    if (Started) {
        Session.NumPlayers = 2;
        Make_Serial_Players();
        // Gives the last packets, such as the scenario confirmation, up to 1800 ticks to get out.
        // Resetting the queue first would throw them away.
        Flush_Serial_Sends(1800);
        NullModemManager.Reset_Send_Queue();
    } else {
        Leave_Serial_Dialog(SignOff);
    }
    // Edited settings are kept even if no game follows.
    if (SettingsEdited) Session.Write_Settings();
    // Can still fail after a start was agreed; the player list built above is then dropped and no
    // game begins.
    if (!Close_Setup_Screen(Started && Loading)) {
        Session.Players.Free();
        return false;
    }
    if (Started && Loading) Take_Loaded_Serial_Houses();
    return Started;
}

}  // namespace

// True at most once in more than 30 ticks. A change made sooner stays due and goes out with later
// ones: after a packet at tick 100, one due at 110 leaves at 131. A true result uses up the
// request, so the caller must send.
bool SerialDialogLink::Options_Go_Out()
{
    if (!OptionsDue || Now() - LastOptions <= 30) return false;
    OptionsDue = false;
    LastOptions = Now();
    return true;
}

// Sends a sign of life with the role and the measured response time, more than 40 ticks apart.
void SerialDialogLink::Send_Timing()
{
    if (Now() - LastTiming <= 40) return;
    LastTiming = Now();
    SerialPacketType timing{};
    timing.Command = SERIAL_TIMING;
    timing.ResponseTime = NullModemManager.Response_Time();
    timing.ID = Session.SerialRole;
    Send_Serial_Packet(timing, false);
}

void SerialDialogLink::Heard_Now() { LastReceive = Now(); }

// Anything heard restarts the silence count, but true is returned only for a set-up packet that
// the caller should act on.
bool SerialDialogLink::Receive(SerialPacketType& packet)
{
    bool heard = false;
    bool setup = Receive_Serial_Packet(packet, heard);
    if (!heard) return false;
    LastReceive = Now();
    // Once the other end has been heard, 600 ticks without a packet are the most allowed.
    SilenceLimit = 600;
    return setup;
}

bool SerialDialogLink::Silent() const { return Now() - LastReceive > SilenceLimit; }

bool SerialDialogLink::Transfer_Notice(uint16_t command)
{
    // The low byte is read as signed, so 0..25 and 128..255 pass while 26..127 do not. Notices are
    // also kept more than 60 ticks apart.
    if (int8_t(command & 0xFF) > 25 || Now() - LastTransferNotice <= 60) return false;
    LastTransferNotice = Now();
    return true;
}

// Turns a response time into a number of frames, an eighth of it, held within limits. Under
// protocol 2 it is rounded up to whole send intervals, at least two: time 100 with send rate 5
// gives 12, then 15. Otherwise 100 gives 12, and 20 gives 2, raised to 5.
int Serial_Max_Ahead(uint32_t response_time)
{
    if (Session.Protocol == 2) {
        // A rate of zero would divide by zero below.
        int send = std::max(Session.SendRate, 1);
        int n = (int(response_time >> 3) + send - 1) / send * send;
        return std::clamp(std::max(n, 2 * send), 1, 64);
    }
    return std::clamp(int(response_time >> 3), 5, 64);
}

// Replaces the list with two nodes, this machine's player first and the other second.
// Take_Loaded_Serial_Houses relies on that order.
void Make_Serial_Players()
{
    Session.Players.Free();
    auto* me = new NetNode;
    Copy_Name(me->Name, Session.Handle);
    me->Side = Session.PlayerHouse;
    me->Color = Session.Color;
    me->LastHeard = -1;
    Session.Players.Add(me);
    auto* other = new NetNode;
    Copy_Name(other->Name, RemotePlayer.Name);
    other->Side = RemotePlayer.House;
    other->Color = RemotePlayer.Color;
    other->LastHeard = -1;
    Session.Players.Add(other);
}

// Ties the two nodes to houses of a loaded game, so it must run after loading. With fewer than two
// nodes or no PlayerPtr it does nothing.
void Take_Loaded_Serial_Houses()
{
    if (Session.Players.Count() < 2 || PlayerPtr == nullptr) return;
    Session.Players[0]->HouseID = int8_t(PlayerPtr->Type_Number());
    const int last = std::min(int(HOUSE_COUNT), HOUSE_MULTI1 + Session.PlayerSlots);
    for (int type = HOUSE_MULTI1; type < last; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        // The first human house that is not the local player's must be the other player's, as only
        // two people take part.
        if (house != nullptr && house->IsHuman && house != PlayerPtr) {
            Session.Players[1]->HouseID = int8_t(type);
            return;
        }
    }
}

void Flush_Serial_Sends(int max_ticks)
{
    uint32_t start = Now();
    for (;;) {
        NullModemManager.Service();
        uint32_t passed = Now() - start;
        if (passed >= uint32_t(max_ticks)) break;
        // Even an empty queue is serviced for at least 60 ticks; after that the wait ends as soon
        // as nothing is queued, or at max_ticks.
        if (passed >= 60 && NullModemManager.Send_Queue_Count() == 0) break;
        platform::Sleep_Milliseconds(1);
    }
}

// Shuts the port in either case. With sign_off it first sends the notice and keeps servicing the
// link, since closing at once could cut the packet off.
void Leave_Serial_Dialog(bool sign_off)
{
    if (sign_off) {
        SerialPacketType packet{};
        packet.Command = SERIAL_SIGN_OFF;
        packet.Color = Session.Color;
        packet.ID = Session.SerialRole;
        Send_Serial_Packet(packet, true);
        uint32_t start = Now();
        for (;;) {
            NullModemManager.Service();
            uint8_t buffer[256];
            int length = 0;
            SerialPacketType answer{};
            // A sign-off carrying this machine's own role ends the wait early. Other packets read
            // here are dropped.
            if (NullModemManager.Get(buffer, &length) && Read_Serial_Packet(buffer, length, answer) &&
                answer.Command == SERIAL_SIGN_OFF && answer.ID == Session.SerialRole) {
                break;
            }
            uint32_t passed = Now() - start;
            // Waits 900 ticks at most, or just 60 if the queue has emptied by then.
            if (passed >= 900 || (passed >= 60 && NullModemManager.Send_Queue_Count() == 0)) break;
            platform::Sleep_Milliseconds(1);
        }
    }
    Shutdown_Serial_Port();
}

void Send_Serial_Chat(const char* text)
{
    SerialPacketType packet{};
    packet.Command = SERIAL_MESSAGE;
    Copy_Name(packet.Name, Session.Handle);
    // Null text is sent as an empty message. The last byte is never written and stays zero, so
    // long text is cut but still ended.
    std::strncpy(packet.Message, text != nullptr ? text : "", sizeof packet.Message - 1);
    // In a chat packet ID is the sender's colour, not the role; Show_Serial_Chat reads it as such.
    packet.ID = Session.Color;
    Send_Serial_Packet(packet, true);
    NullModemManager.Service();
    char line[MessageListClass::MAX_TEXT];
    std::snprintf(line, sizeof line, "%s:%s", packet.Name, packet.Message);
    MessageList.Add_Message(nullptr, 0, line, Held_Color(Session.Color), TextPrintStyle(0x4046), -1);
}

void Show_Serial_Chat(const SerialPacketType& packet)
{
    char line[MessageListClass::MAX_TEXT];
    std::snprintf(line, sizeof line, "%s:%s", packet.Name, packet.Message);
    MessageList.Add_Message(nullptr, 0, line, Held_Color(packet.ID), TextPrintStyle(0x4046), -1);
    Bleep("BLEEP6");
}

void Show_Connect_Notice()
{
    // The text is cleared after being shown, so the notice appears once for each connection text.
    if (ModemConnectText[0] == '\0') return;
    char line[37];
    std::snprintf(line, sizeof line, "%.36s", ModemConnectText);
    MessageList.Add_Message(nullptr, 0, line, 7, TextPrintStyle(0x4046), -1);
    ModemConnectText[0] = '\0';
}

// Copies the host's options into the session and globals, forcing numbers into their ranges, as
// they come from the other machine. The bit values must match Fill_Host_Options.
void Take_Host_Options(const SerialPacketType& packet)
{
    // Limited while still unsigned, so a huge value becomes 10000000 instead of a negative amount.
    Session.Credits = int(std::min<uint32_t>(packet.Credits, 10000000u));
    Session.Bases = (packet.Options & 1) != 0;
    Session.Goodies = (packet.Options & 4) != 0;
    Session.AIPlayers = std::min<int>(packet.AI, 7);
    BuildLevel = std::clamp<int>(packet.BuildLevel, 1, 99);
    // Bases must be set before this, as it decides the range: a count of 30 becomes 12 with bases,
    // and 0 becomes 1 without.
    Session.UnitCount = std::clamp<int>(packet.UnitCount, Unit_Count_Minimum(Session.Bases),
                                        Unit_Count_Maximum(Session.Bases));
    Seed = int32_t(packet.Seed);
    SpecialFlags = packet.Special;
    Set_Ore_Option((packet.Options & 2) != 0);
    PlayerOptions.GameSpeed = std::clamp<int32_t>(int32_t(packet.GameSpeed), 0, 7);
    std::memset(Session.Scenario, 0, sizeof Session.Scenario);
    // One byte less than the field is copied into a cleared buffer, which keeps the description
    // terminated.
    std::memcpy(Session.Scenario, packet.Description, sizeof packet.Description - 1);
    // The file name fills its field without a terminator when it is 12
    // characters long; a name that is no plain file name finds nothing.
    std::memset(Session.ScenarioFileName, 0, sizeof Session.ScenarioFileName);
    std::memcpy(Session.ScenarioFileName, packet.FileName, sizeof packet.FileName);
    if (!Is_Plain_File_Name(Session.ScenarioFileName)) Session.ScenarioFileName[0] = '\0';
    std::memcpy(Session.ScenarioDigest, packet.Digest, sizeof Session.ScenarioDigest);
    // Larger lengths would turn negative in the signed field.
    Session.ScenarioFileLength = int32_t(std::min<uint32_t>(packet.FileLength, 0x7FFFFFFF));
}

// Fills the guest's common fields first, then the game's options. Bit 1 is bases, 2 ore and 4
// crates, so bases and crates without ore give 5.
void Fill_Host_Options(SerialPacketType& packet)
{
    Fill_Player_Options(packet);
    packet.Options = (Session.Bases ? 1u : 0u) | (Session.Gravlite != 0 ? 2u : 0u) | (Session.Goodies ? 4u : 0u);
    // A negative amount would become a huge unsigned one, so it is sent as 0.
    packet.Credits = uint32_t(std::max(Session.Credits, 0));
    packet.BuildLevel = uint8_t(BuildLevel);
    packet.UnitCount = uint8_t(Session.UnitCount);
    packet.AI = uint8_t(Session.AIPlayers);
    packet.Seed = uint32_t(Seed);
    packet.Special = SpecialFlags;
    packet.GameSpeed = uint32_t(PlayerOptions.GameSpeed);
    // The unsigned comparison rejects a negative slot as well as one past the end. The scenario
    // fields then stay as the caller left them.
    if (unsigned(Session.ScenarioSlot) < unsigned(Session.ScenarioList.Count())) {
        const ScenarioDescription& scenario = *Session.ScenarioList[Session.ScenarioSlot];
        std::memcpy(packet.Description, scenario.Description, sizeof packet.Description - 1);
        std::strncpy(packet.FileName, scenario.FileName, sizeof packet.FileName);
        std::memcpy(packet.Digest, scenario.Digest, sizeof packet.Digest);
        QVFileClass file(scenario.FileName);
        // A scenario file that does not exist is announced with length 0.
        packet.FileLength = file.Exists() ? uint32_t(std::max(file.Size(), 0)) : 0;
    }
}

bool Serial_Join_Dialog()
{
    JoinDialog dialog;
    return dialog.Run();
}
