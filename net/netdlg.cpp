/*
 * Runs the two set-up screens of a network game, the lobby where a game is joined and the host's
 * option screen, and the exchange that takes either into a started game. Both screens work alike:
 * a turn draws what is stale, takes one input and one packet, services the IPX manager and refills
 * the lists. They share Session, MessageList and IpxManager, and entry 0 of the chat and player
 * lists is this machine itself, so loops that send start at 1. When the host starts,
 * Start_Hosted_Game sends GO and collects an answer from the joiners, while Start_Joined_Game
 * meets the other players and finds or fetches the scenario. Network_Game_Setup ties the screens
 * together and returns to the lobby when a host gives up.
 */
#include "net/netdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/timer.h"
#include "model/qvfile.h"
#include "net/ipxmgr.h"
#include "net/netsetup.h"
#include "net/scenitem.h"
#include "net/serialhost.h"
#include "net/session.h"
#include "net/transfer.h"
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
#include "terrain/theater.h"
#include "ui/button.h"
#include "ui/checklist.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"
#include "ui/msglist.h"
#include "ui/options.h"
#include "ui/scheme.h"
#include "ui/slider.h"
#include "ui/textedit.h"
#include "ui/typelist.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_MEDIUM_COLOR;
constexpr TextPrintStyle EDIT_STYLE = TextPrintStyle(0x2016);

constexpr int HOUSE_GOODGUY = 8;
constexpr int HOUSE_BADGUY = 9;
constexpr int COLOR_X = 420;
constexpr int COLOR_Y = 28;
constexpr int COLOR_WIDTH = 20;
constexpr int COLOR_HEIGHT = 18;
// The highest level the host can choose. Its gauge counts from 0, so gauge 0 is level 1 and gauge
// 14 is level 15; a BuildLevel above this is shown as "**".
constexpr int MAX_BUILD_LEVEL = 15;

// The check list's items, in order.
enum : int { OPTION_BASES, OPTION_ORE, OPTION_CRATES, OPTION_FLAG, OPTION_SHROUD, OPTION_COUNT };
// Text numbers indexed by the OPTION_ values. Both dialogs add them in this order, and Check_Item
// uses the same values as item indexes, so the enum and this table must change together.
constexpr int OPTION_TEXTS[OPTION_COUNT] = {219, 477, 220, 301, 476};

// The list boxes show at most this many rows of each list; the lists the
// packets fill are bounded to it too.
constexpr int LIST_ROWS = 32;
// Bytes of one row with its terminator: a longer name and side are cut at 23 characters by
// snprintf.
constexpr int ROW_SIZE = 24;

// The clock as a signed number, so that times are compared by the sign of a difference (Now() -
// until < 0) rather than directly. Sixty ticks make a second.
int32_t Now() { return int32_t(TickClock.Elapsed()); }

void Bleep(const char* name) { Play_Sound_Effect(Sound_Effect_By_Name(name)); }

// Adds the line and sounds, but asks for no redraw: the caller must raise its own Level to at
// least REDRAW_CHAT.
void Notice(int text)
{
    MessageList.Add_Message(nullptr, 0, Text_String(text), 7, 22, 1200);
    Bleep("BLEEP5");
}

const char* Side_Name(int side) { return Text_String(side == HOUSE_GOODGUY ? 473 : 474); }

}  // namespace

void Copy_Name(char* to, const char* from)
{
    // The whole field is cleared first, so it ends in zeros whatever the length of the name, and a
    // null source gives an empty name. The target must hold MPLAYER_NAME_MAX bytes and must not be
    // the source, which would be wiped before it is copied.
    std::memset(to, 0, MPLAYER_NAME_MAX);
    if (from != nullptr) std::strncpy(to, from, MPLAYER_NAME_MAX - 1);
}

// The caller owns the new node; the dialogs hand it to one of Session's lists at once. The address
// and the times keep what NetNode starts with.
NetNode* Make_Node(const char* name, uint8_t side, uint8_t color)
{
    auto* node = new NetNode;
    Copy_Name(node->Name, name);
    node->Side = side;
    node->Color = color;
    return node;
}

// A MESSAGE with the own name, the text, the own colour and the CRC of the
// game's title to every node of the list from 1.
void Send_Chat(const OwningListClass<NetNode>& list, const char* name, const char* text)
{
    SetupPacketClass packet;
    packet.Set_Command(NET_MESSAGE);
    packet.Set_Name(name);
    packet.Put_Text(setup::MESSAGE_TEXT, setup::MESSAGE_TEXT_SIZE, text);
    packet.Put8(setup::MESSAGE_COLOR, Session.Color);
    // One byte longer than the field, so that a title which fills all MPLAYER_NAME_MAX bytes still
    // ends in a zero when the CRC is taken. The same copy is made wherever a node's name is
    // printed.
    char title[MPLAYER_NAME_MAX + 1] = {};
    std::memcpy(title, Session.GameTitle, MPLAYER_NAME_MAX);
    packet.Put32(setup::MESSAGE_CRC, Compute_Name_CRC(title));
    // Entry 0 is this machine, which gets no packet; its own copy of the line goes straight into
    // the message list below.
    for (int i = 1; i < list.Count(); ++i) Send_Setup_Packet(packet, &list[i]->Address);
    char line[MessageListClass::MAX_TEXT];
    std::snprintf(line, sizeof line, "%s", text);
    MessageList.Add_Message(name, 0, line, Held_Color(Session.Color), 22, -1);
}

// The global channel's queued packets go out (a packet nobody takes is given
// up by the manager, so this ends).
void Flush_Global()
{
    // The count of passes bounds the wait: with a sleep of a millisecond each, it ends after about
    // a second or somewhat more even when packets are still queued. Returning is therefore no
    // proof that everything was delivered.
    for (int pass = 0; pass < 1000 && IpxManager.Global_Send_Count() > 0; ++pass) {
        IpxManager.Service();
        platform::Sleep_Milliseconds(1);
    }
}

// Services the manager for the ticks given.
void Service_For(int ticks)
{
    const int32_t until = Now() + ticks;
    // Keeps the connection alive while nothing else runs, so that packets still under way and
    // resends are dealt with. Received set-up packets are not taken from the queue here.
    while (Now() - until < 0) {
        IpxManager.Service();
        platform::Sleep_Milliseconds(2);
    }
}

// The IPX timing of a game that starts: from the response time the set-up
// measured. On a fast network the measured time is 0 or a few ticks, which
// would give a time-out shorter than one lost packet's resend: both are
// held to a floor.
void Game_Timing()
{
    // With a response time of 0 this gives a retry of 4 ticks and a time-out of 600; with 10 it
    // gives 12 and 600; with 200 it gives 202 and 800. The time-out leaves its floor only above a
    // response time of 150.
    uint32_t rt = IpxManager.Global_Response_Time();
    IpxManager.Set_Timing(std::max<uint32_t>(rt + 2, 4), 0xFFFFFFFFu, std::max<uint32_t>(4 * rt, 600));
}

namespace {

// A list box's rows made from a list of nodes: the texts stay in the rows,
// and the box is filled again only when they change.
struct Rows {
    char Text[LIST_ROWS][ROW_SIZE] = {};
    uint8_t Color[LIST_ROWS] = {};
    // -1 stands for never filled. It differs from every real count, so the first fill goes through
    // even when the wanted list is empty.
    int Count = -1;
};

// Compares the wanted rows with those last shown and leaves the box alone when they agree, as it
// is called on every turn of the loop and would otherwise redraw without end. The color counts as
// part of a row, so a player who only changes color is shown too.
void Fill_Color_List(ColorListClass& box, Rows& shown, const Rows& wanted)
{
    bool same = shown.Count == wanted.Count;
    for (int i = 0; same && i < wanted.Count; ++i) {
        same = std::strcmp(shown.Text[i], wanted.Text[i]) == 0 && shown.Color[i] == wanted.Color[i];
    }
    if (same) return;
    // The selection is kept by index, not by name: when an earlier row goes, the bar stays at its
    // place and lies on the next player. An index past the new end is dropped.
    const int selected = box.Current_Index();
    while (box.Count() > 0) box.Remove_Item(0);
    // The rows may be overwritten only now that the box is empty, since its items use the texts
    // held in them. The new items are then made from the kept copy and not from the caller's
    // temporary one.
    shown = wanted;
    for (int i = 0; i < shown.Count; ++i) box.Add_Item(shown.Text[i], &ColorSchemes[Held_Color(shown.Color[i])]);
    if (selected >= 0 && selected < box.Count()) box.Set_Selected_Index(selected);
    box.Mark_For_Redraw();
}

// Row i is node i of the list, which lets the host's reject button use the selected row as a
// player index. Nodes past LIST_ROWS are left out. With a side, a tab parts it from the name and
// the box's tab stop makes the second column.
void Player_Rows(const OwningListClass<NetNode>& list, Rows& rows, bool with_side)
{
    rows.Count = std::min(list.Count(), LIST_ROWS);
    for (int i = 0; i < rows.Count; ++i) {
        char name[MPLAYER_NAME_MAX + 1] = {};
        std::memcpy(name, list[i]->Name, MPLAYER_NAME_MAX);
        if (with_side) {
            std::snprintf(rows.Text[i], ROW_SIZE, "%s\t%s", name, Side_Name(list[i]->Side));
        } else {
            std::snprintf(rows.Text[i], ROW_SIZE, "%s", name);
        }
        rows.Color[i] = uint8_t(Held_Color(list[i]->Color));
    }
}


// Each buffer must hold 16 bytes. The values come from Session and BuildLevel, which on the host
// are set by its gauges and on a joiner by the host's options.
void Show_Option_Values(char* units, char* tech, char* credits, char* ai)
{
    std::snprintf(units, 16, "%d", Session.UnitCount);
    if (BuildLevel > MAX_BUILD_LEVEL) {
        std::snprintf(tech, 16, "**");
    } else {
        std::snprintf(tech, 16, "%d", BuildLevel);
    }
    std::snprintf(credits, 16, "%d", Session.Credits);
    std::snprintf(ai, 16, "%d", Session.AIPlayers);
}

// ---------------------------------------------------------------------------
// The lobby and join screen.

enum : int {
    // A control reports itself from Input as CONTROL_KEY_BIT with its number, which is what Handle
    // switches on. The host's screen uses the same range of numbers, which works because only one
    // screen's controls are linked at a time.
    J_NAME = 100,
    J_GOODGUY = 101,
    J_BADGUY = 102,
    J_GAMES = 103,
    J_PLAYERS = 104,
    J_JOIN = 105,
    J_CANCEL = 106,
    J_NEW = 107,
    J_UNITS = 108,
    J_TECH = 109,
    J_CREDITS = 110,
    J_AI = 111,
    J_OPTIONS = 112,
};

// The lobby, the wait for an answer and the accepted player's view are one dialog, told apart by
// State. Handle changes State from the player's input and Process_Join_Packet from the network;
// Packet_Result then brings the lists and the layout into line with it. Run repeats until Result
// leaves -2.
class JoinDialog {
public:
    JoinDialog();
    ~JoinDialog();
    JoinDialog(const JoinDialog&) = delete;
    JoinDialog& operator=(const JoinDialog&) = delete;

    int Run();

private:
    void Open();
    void Lobby_Layout();
    void Accepted_Layout();
    void Link_Controls();
    void Draw(int level);
    void Handle(int key);
    void Take_Name();
    void Ask(int index);
    void Leave();
    void Packet_Result(int result);
    void Take_Options();
    void Age_Lists();
    void Fill_Games();
    void Fill_Players();
    void Start();

    // -2 while the dialog runs, -1 when the player leaves or the start fails, 0 when a joined game
    // starts and 1 when the player wants to host.
    int Result = -2;
    // 0 is the lobby, 1 an asked game that has not answered, 2 an accepted player and -1 a failed
    // request, from which the player may ask again as from 0. Both 3 and 4 mean that the host has
    // started; 4 also loads the saved game.
    int State = 0;
    // Written while packets are handled and used as an index into the table of texts in
    // Packet_Result, after its range is checked.
    int Reason = 0;
    // Index into Session.GameList of the game whose players are shown, with 0 for the lobby.
    // Whatever removes an entry before it must lower it by one, or it would point at another game.
    int Viewed = 0;
    // The highest redraw level asked for since the last draw. It is raised with std::max, so a
    // small change cannot cancel a larger redraw that is still due.
    int Level = REDRAW_ALL;
    int32_t LastClick = -1000;
    int LastClicked = -1;
    // Set by the first options of the host after an acceptance. Until then the values in Session
    // are not the host's, and Draw leaves them out.
    bool OptionsCame = false;

    char Name[MPLAYER_NAME_MAX] = {};
    char UnitText[16] = {};
    char TechText[16] = {};
    char CreditText[16] = {};
    char AIText[16] = {};
    char ScenarioLine[96] = {};
    char Heading[96] = {};

    TextEditClass NameEdit;
    TextButtonClass GoodGuy;
    TextButtonClass BadGuy;
    ListBoxClass Games;
    ColorListClass Players;
    TextButtonClass Join;
    TextButtonClass Cancel;
    TextButtonClass New;
    GaugeClass Units;
    GaugeClass Tech;
    GaugeClass Credits;
    GaugeClass Computers;
    CheckListClass Options;
    TextLabelClass UnitValue;
    TextLabelClass TechValue;
    TextLabelClass CreditValue;
    TextLabelClass AIValue;
    TextLabelClass ScenarioLabel;
    GadgetClass* List = nullptr;

    char GameText[LIST_ROWS][ROW_SIZE] = {};
    int GameRows = -1;
    Rows PlayerRowsShown;
};

// Controls of the lobby and of the accepted view overlap on the screen: the scenario line at y 28
// takes the place of the name box and the side buttons. Link_Controls decides which of them are
// live.
JoinDialog::JoinDialog()
    : NameEdit(J_NAME, Name, sizeof Name, TEXT_STYLE, 90, 28, 140, 18),
      GoodGuy(J_GOODGUY, 473, BUTTON_STYLE, 240, 28, 80, 18),
      BadGuy(J_BADGUY, 474, BUTTON_STYLE, 320, 28, 80, 18),
      Games(J_GAMES, 30, 64, 310, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
            Find_Keyframe_Shape("BTN-DN.SHP")),
      Players(J_PLAYERS, 384, 64, 226, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      Join(J_JOIN, 192, BUTTON_STYLE, 66, 366, 80, 18),
      Cancel(J_CANCEL, 19, BUTTON_STYLE, 270, 366, 100, 18),
      New(J_NEW, 191, BUTTON_STYLE, 493, 366, 80, 18),
      Units(J_UNITS, 185, 156, 50, 14),
      Tech(J_TECH, 185, 170, 50, 14),
      Credits(J_CREDITS, 185, 184, 50, 14),
      Computers(J_AI, 185, 198, 50, 14),
      Options(J_OPTIONS, 384, 156, 212, 68, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      UnitValue("", TEXT_STYLE, 239, 156, 40, 14),
      TechValue("", TEXT_STYLE, 239, 170, 40, 14),
      CreditValue("", TEXT_STYLE, 239, 184, 40, 14),
      AIValue("", TEXT_STYLE, 239, 198, 40, 14),
      ScenarioLabel("", STYLE_FONT_GRAD6 | STYLE_NO_SHADOW, 32, 28, 576, 14)
{
    GoodGuy.IsToggle = true;
    BadGuy.IsToggle = true;
    Players.Set_Selected_Style(0);
    static const int tabs[] = {120};
    Players.Set_Tabs(tabs);
}

// Every control leaves the chain before the members are destroyed, so no link to a dead neighbour
// remains. A control added to the class must be added here and in Link_Controls as well.
JoinDialog::~JoinDialog()
{
    GadgetClass* gadgets[] = {&NameEdit, &GoodGuy,   &BadGuy,    &Games,      &Players,    &Join,
                              &Cancel,   &New,       &Units,     &Tech,       &Credits,    &Computers,
                              &Options,  &UnitValue, &TechValue, &CreditValue, &AIValue, &ScenarioLabel};
    for (GadgetClass* gadget : gadgets) gadget->Remove();
}

// The list begins at y 152, two pixels inside the frame that Draw puts at 150 for the lobby; the
// accepted view pairs 230 with 228 in the same way. A change of one needs the other.
void JoinDialog::Lobby_Layout()
{
    MessageList.Init(32, 152, 14, 40, 14, 32, 348, 1, 20, 35);
    MessageList.Start_Edit(Held_Color(Session.Color), EDIT_STYLE, nullptr, '_');
}

void JoinDialog::Accepted_Layout()
{
    MessageList.Init(32, 230, 8, 40, 14, 32, 348, 1, 20, 35);
    MessageList.Start_Edit(Held_Color(Session.Color), EDIT_STYLE, nullptr, '_');
}

// Takes every control out of the chain and links only the set that fits State, so it can be called
// again after any change. Games is the head in both sets, which keeps List valid throughout. Draw
// calls it for REDRAW_GADGETS and above, so a new State reaches the controls with the next full
// redraw.
void JoinDialog::Link_Controls()
{
    GadgetClass* all[] = {&NameEdit, &GoodGuy,   &BadGuy,    &Games,      &Players,    &Join,
                          &Cancel,   &New,       &Units,     &Tech,       &Credits,    &Computers,
                          &Options,  &UnitValue, &TechValue, &CreditValue, &AIValue, &ScenarioLabel};
    for (GadgetClass* gadget : all) gadget->Remove();
    List = &Games;
    if (State == 2) {
        GadgetClass* rest[] = {&Players,   &Units,       &Tech,    &Credits,       &Computers, &Options,
                               &UnitValue, &TechValue,   &CreditValue, &AIValue, &ScenarioLabel, &Cancel};
        for (GadgetClass* gadget : rest) gadget->Add_Tail(*List);
    } else {
        GadgetClass* rest[] = {&Players, &NameEdit, &GoodGuy, &BadGuy, &Join, &New, &Cancel};
        for (GadgetClass* gadget : rest) gadget->Add_Tail(*List);
    }
}

void JoinDialog::Open()
{
    Session.Scenario[0] = '\0';
    // A join asks with this program's whole range of versions.
    VersionInfo.Init_Clipping();
    Session.Color = uint8_t(Held_Color(Session.PreferredColor));
    // The lists may hold nodes from an earlier pass through the lobby, as Network_Game_Setup opens
    // this dialog again after a host gives up.
    Session.Players.Free();
    Session.GameList.Free();
    Session.ChatList.Free();
    Copy_Name(Name, Session.Handle);
    Show_Side(GoodGuy, BadGuy);
    {
        // The own node must be the first in the chat list: Age_Lists refreshes entry 0 from the
        // name and color being edited, and the sending loops skip it.
        NetNode* self = Make_Node(Name, Session.PlayerHouse, Session.Color);
        self->LastHeard = 0;
        self->HouseID = 0;
        Session.ChatList.Add(self);
    }
    // An empty node takes index 0 of the game list for the lobby row, so real games start at 1 and
    // Viewed can use 0 for no game.
    Session.GameList.Add(new NetNode);
    for (int text : OPTION_TEXTS) Options.Add_Item(text);
    Options.Check_Item(OPTION_BASES, Rules.IsMPBasesOn);
    Options.Check_Item(OPTION_ORE, Rules.IsMPTiberiumGrow);
    Options.Check_Item(OPTION_CRATES, Rules.IsMPCrates);
    Options.Check_Item(OPTION_FLAG, Rules.IsMPCaptureTheFlag);
    Options.Check_Item(OPTION_SHROUD, Rules.IsMPShadowGrow);
    Fill_Games();
    Games.Set_Selected_Index(0);
    Lobby_Layout();
    Poll_Network_Games(0, State, true, false, true, Name, true);
    Link_Controls();
    NameEdit.Scheme = &ColorSchemes[Held_Color(Session.Color)];
}

// The levels build on each other: a higher one also draws what the lower ones stand for. With
// REDRAW_NONE it returns before the mouse cursor is hidden, which spares a flicker on every idle
// turn.
void JoinDialog::Draw(int level)
{
    if (level <= REDRAW_NONE) return;
    Hide_Mouse_Cursor();
    if (level >= REDRAW_ALL) {
        Load_Title_Screen(true);
        Draw_Dialog_Frame(0, 0, 640, 400);
        if (State == 2) {
            char name[MPLAYER_NAME_MAX + 1] = {};
            std::memcpy(name, Name, MPLAYER_NAME_MAX);
            Format_Text_Into(Heading, sizeof Heading, Text_String(389), name, Side_Name(Session.PlayerHouse));
            Print_Text_Style(Heading, 320, 14, &ColorSchemes[Held_Color(Session.Color)], 0,
                             STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_CENTER);
            Print_Text_Number(295, 181, 158, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text_Number(296, 181, 172, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text_Number(223, 181, 186, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text_Number(221, 181, 200, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        } else {
            Print_Text_Number(385, 185, 50, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
            Print_Text_Number(198, 497, 50, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
            Print_Text_Number(194, 160, 14, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
            Print_Text_Number(195, 320, 14, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
            Print_Text_Number(196, 480, 14, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
        }
    }
    // The controls are linked anew before they are marked, so the marks fall on the set that
    // belongs to the present State.
    if (level >= REDRAW_GADGETS) {
        Link_Controls();
        List->Mark_List_For_Redraw();
    }
    // The color boxes belong to the lobby only. Box 3 starts at x 480 and its fill runs from 482
    // to 497, inside the frame; the sunken one is the color held now. Handle finds the clicked box
    // from the same constants.
    if (level >= REDRAW_COLORS && State != 2) {
        for (int i = 0; i < 8; ++i) {
            int x = COLOR_X + i * COLOR_WIDTH;
            Draw_Box(x, COLOR_Y, COLOR_WIDTH, COLOR_HEIGHT, i == Held_Color(Session.Color) ? 0 : 1, false);
            Fill_Box_Rect(x + 2, COLOR_Y + 2, x + COLOR_WIDTH - 3, COLOR_Y + COLOR_HEIGHT - 3,
                          ColorSchemes[i].BrightColor);
        }
    }
    if (level >= REDRAW_CHAT) {
        if (State == 2) {
            Draw_Box(30, 228, 580, 118, 0, true);
        } else {
            Draw_Box(30, 150, 580, 196, 0, true);
        }
        Draw_Box(30, 346, 580, 18, 0, true);
        MessageList.Draw();
    }
    if (level >= REDRAW_VALUES && State == 2 && OptionsCame) {
        Show_Option_Values(UnitText, TechText, CreditText, AIText);
        UnitValue.Set_Text(UnitText);
        TechValue.Set_Text(TechText);
        CreditValue.Set_Text(CreditText);
        AIValue.Set_Text(AIText);
        if (Session.Scenario[0] != '\0') {
            std::snprintf(ScenarioLine, sizeof ScenarioLine, "%s %s", Text_String(199), Session.Scenario);
        } else {
            std::snprintf(ScenarioLine, sizeof ScenarioLine, "%s %s", Text_String(199), Text_String(200));
        }
        ScenarioLabel.Set_Text(ScenarioLine);
        GadgetClass* labels[] = {&UnitValue, &TechValue, &CreditValue, &AIValue, &ScenarioLabel};
        for (GadgetClass* label : labels) label->Mark_For_Redraw();
    }
    List->Draw_All(false);
    Show_Mouse_Cursor();
}

void JoinDialog::Take_Name()
{
    if (std::strncmp(Name, Session.Handle, MPLAYER_NAME_MAX) == 0) return;
    Copy_Name(Session.Handle, Name);
}

// Builds all the texts first and refills the box only when one of them or their number differs
// from what is shown. Row 0 is a fixed text for the lobby; for the others the node's Side serves
// as a flag that picks one of two wordings around the title.
void JoinDialog::Fill_Games()
{
    bool changed = GameRows != std::min(Session.GameList.Count(), LIST_ROWS);
    const int count = std::min(Session.GameList.Count(), LIST_ROWS);
    char text[LIST_ROWS][ROW_SIZE] = {};
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            std::snprintf(text[i], ROW_SIZE, "%s", Text_String(384));
        } else {
            char title[MPLAYER_NAME_MAX + 1] = {};
            std::memcpy(title, Session.GameList[i]->Name, MPLAYER_NAME_MAX);
            Format_Text_Into(text[i], ROW_SIZE, Text_String(Session.GameList[i]->Side ? 213 : 214), title);
        }
        if (!changed && std::strcmp(text[i], GameText[i]) != 0) changed = true;
    }
    if (!changed) return;
    int selected = Games.Current_Index();
    while (Games.Count() > 0) Games.Remove_Item(0);
    GameRows = count;
    // GameText backs the box's items, so it is replaced after the box was emptied and before items
    // are added from it.
    std::memcpy(GameText, text, sizeof text);
    for (int i = 0; i < count; ++i) Games.Add_Item(GameText[i]);
    // A selection of -1 becomes 0, and one past the end falls back to the last row: 5 with three
    // rows left gives 2. An empty list also asks for 0.
    Games.Set_Selected_Index(std::clamp(selected, 0, std::max(count - 1, 0)));
    Games.Mark_For_Redraw();
}

// The lobby row shows the chat partners without a side. Any other row, or an accepted join, shows
// the players of the game with theirs.
void JoinDialog::Fill_Players()
{
    Rows wanted;
    if (Viewed == 0 && State != 2) {
        Player_Rows(Session.ChatList, wanted, false);
    } else {
        Player_Rows(Session.Players, wanted, true);
    }
    Fill_Color_List(Players, PlayerRowsShown, wanted);
}

// Asks the game at the index and goes to State 1 when the request was made; Viewed then follows
// the asked game. Index 0, the lobby row, can arrive here from the join button, and Ask_To_Join's
// result decides about it. On a refusal only the chat area is redrawn.
void JoinDialog::Ask(int index)
{
    NameEdit.Clear_Focus();
    Take_Name();
    if (Ask_To_Join(Name, index, Session.PlayerHouse, Session.Color)) {
        State = 1;
        Viewed = index;
    } else {
        Level = std::max(Level, int(REDRAW_CHAT));
    }
}

// Goes back to the lobby from an asked or accepted game without closing the screen. It also puts
// Viewed and the selection on row 0, so a caller that still needs the clicked row must have read
// it before.
void JoinDialog::Leave()
{
    Leave_Joined_Game(Name);
    State = 0;
    Session.Players.Free();
    Lobby_Layout();
    Viewed = 0;
    Games.Set_Selected_Index(0);
    Level = REDRAW_ALL;
}

void JoinDialog::Take_Options()
{
    OptionsCame = true;
    Show_Option_Gauges(Units, Tech, Credits);
    // The computers can fill only the places the players leave: with room for 8 and 3 players the
    // gauge ends at 5. The floor of 0 keeps a full game from giving a negative maximum.
    Computers.Set_Maximum(std::max(Rules.MaxPlayers - Session.Players.Count(), 0));
    Computers.Set_Value(Session.AIPlayers);
    Show_Game_Options(Options);
    Bleep("BLEEP17");
    Level = std::max(Level, int(REDRAW_GADGETS));
}

void JoinDialog::Handle(int key)
{
    switch (key) {
    case KEY_LEFT_PRESS: {
        // The position stored with the event is used, as the mouse may have moved on before the
        // key is handled. Without a keyboard -1 falls outside every area tested below.
        int x = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : -1;
        int y = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : -1;
        if (State == 0 || State == -1) {
            if (x > COLOR_X && x < COLOR_X + 8 * COLOR_WIDTH && y > COLOR_Y && y < COLOR_Y + COLOR_HEIGHT) {
                // The bounds are strict, so x runs from 421 to 579 and the quotient from 0 to 7; x
                // 465 gives 45 / 20 = 2. The choice is also kept as the preferred color, from
                // which Open starts the next time.
                Session.Color = Session.PreferredColor = uint8_t((x - COLOR_X) / COLOR_WIDTH);
                NameEdit.Scheme = &ColorSchemes[Held_Color(Session.Color)];
                NameEdit.Mark_For_Redraw();
                MessageList.Set_Edit_Color(Held_Color(Session.Color));
                Level = std::max(Level, int(REDRAW_COLORS));
            }
        } else if ((x >= 185 && x <= 235 && y >= 156 && y <= 212) || (x >= 384 && x <= 596 && y >= 156 && y <= 224)) {
            Notice(390);
            Level = std::max(Level, int(REDRAW_CHAT));
        }
        return;
    }
    case KEY_ESCAPE:
    case CONTROL_KEY_BIT | J_CANCEL:
        if (State == 2) {
            Leave();
        } else {
            // Everyone in the lobby is told that this machine leaves.
            SetupPacketClass packet;
            packet.Set_Command(NET_SIGN_OFF);
            packet.Set_Name(Name);
            // The partners are told one by one and the packet then goes out once more without an
            // address. The flush has to come before Result ends the loop, since nothing services
            // the manager after that on this path.
            for (int i = 1; i < Session.ChatList.Count(); ++i) Send_Setup_Packet(packet, &Session.ChatList[i]->Address);
            Send_Setup_Packet(packet, nullptr, true);
            Flush_Global();
            Result = -1;
        }
        return;
    case CONTROL_KEY_BIT | J_GOODGUY:
    case CONTROL_KEY_BIT | J_BADGUY:
        Choose_Side(key == (CONTROL_KEY_BIT | J_GOODGUY), GoodGuy, BadGuy);
        return;
    case CONTROL_KEY_BIT | J_NAME:
        Take_Name();
        return;
    case CONTROL_KEY_BIT | J_GAMES: {
        // The row is read once up here because Leave below moves the selection to 0; the request
        // after it needs the row that was clicked.
        const int index = Games.Current_Index();
        // Two clicks on the same row within 30 ticks, half a second, count as a double click.
        // LastClicked starts at -1, so the first click on a row cannot be taken for a second one.
        const bool twice = index == LastClicked && Now() - LastClick <= 30;
        LastClick = Now();
        LastClicked = index;
        if (twice) {
            // A double click on another game leaves the present one first. Leave sets State to 0,
            // so the next test then holds and the new game is asked in the same step; on row 0 the
            // player just ends up in the lobby.
            if ((State == 1 || State == 2) && index != Viewed) {
                Leave();
                Players.Set_Selected_Index(0);
            }
            if ((State == 0 || State == -1) && index > 0) {
                Games.Set_Selected_Index(index);
                Ask(index);
            }
            Level = std::max(Level, int(REDRAW_CHAT));
            return;
        }
        // While a game is asked or joined, a single click may not move the view: the selection
        // springs back to that game. Otherwise the old players are dropped and the newly chosen
        // game is asked for its own.
        if (State == 2 || State == 1) {
            Games.Set_Selected_Index(Viewed);
        } else if (index != Viewed) {
            Session.Players.Free();
            Viewed = index;
            Poll_Network_Games(Viewed, State, false, true, false, Name, false);
        }
        return;
    }
    case CONTROL_KEY_BIT | J_JOIN:
        if (State == 0 || State == -1) Ask(Games.Current_Index());
        return;
    case CONTROL_KEY_BIT | J_NEW: {
        Take_Name();
        if (Name[0] == '\0') {
            Notice(209);
            Level = std::max(Level, int(REDRAW_CHAT));
            return;
        }
        // The player's name becomes the game's title, so it must differ from every listed game,
        // ignoring case. Row 0 is the lobby and is skipped.
        for (int i = 1; i < Session.GameList.Count(); ++i) {
            if (strncasecmp(Session.GameList[i]->Name, Name, MPLAYER_NAME_MAX) == 0) {
                Notice(314);
                Level = std::max(Level, int(REDRAW_CHAT));
                return;
            }
        }
        Copy_Name(Session.Handle, Name);
        Copy_Name(Session.GameTitle, Name);
        Result = 1;
        return;
    }
    default:
        break;
    }
    // Keys typed while the name box has the focus belong to the name and must not reach the chat
    // line as well.
    if (key == 0 || NameEdit.Has_Focus()) return;
    if (Chat_Key(key, Held_Color(Session.Color), EDIT_STYLE, [&](const char* text) {
            Send_Chat(State == 2 ? Session.Players : Session.ChatList, Name, text);
        })) {
        Level = std::max(Level, int(REDRAW_CHAT));
    }
}

// Acts on what Process_Join_Packet reports: 1 is a change of State, 2 and 7 need the chat drawn
// again, 5 is a game that left the list and 6 new options. Other results need nothing.
void JoinDialog::Packet_Result(int result)
{
    switch (result) {
    case 1:
        if (State == 2) {
            // On acceptance the player list starts anew with this machine at index 0, and the poll
            // asks the others to make themselves known. The message list is laid out again because
            // the accepted view gives it less room.
            Session.Players.Free();
            NetNode* self = Make_Node(Name, Session.PlayerHouse, Session.Color);
            Session.Players.Add(self);
            Poll_Network_Games(Viewed, State, false, true, false, Name, false);
            Accepted_Layout();
            OptionsCame = false;
            Level = REDRAW_ALL;
        } else if (State == 3 || State == 4) {
            platform::Debug_Printf("KV95 - Received 'go' packet - players = %d\n", Session.Players.Count());
            Result = 0;
        } else if (State == -1) {
            // The layout comes before the notices, so that they land in the list as it was set up
            // anew.
            Lobby_Layout();
            Notice(206);
            // Explains a refusal by Reason: 1 gives text 387, while 4 has a 0 here and adds
            // nothing to the general notice. A value outside 0 to 5 is skipped too.
            const int texts[] = {316, 387, 211, 212, 0, 391};
            if (Reason >= 0 && Reason < 6 && texts[Reason] != 0) Notice(texts[Reason]);
            Poll_Network_Games(Viewed, State, false, false, true, Name, false);
            Level = REDRAW_ALL;
        }
        break;
    case 2:
        Level = std::max(Level, int(REDRAW_CHAT));
        break;
    case 5:
        if (State == 2 || State == 1) {
            // The entry before the joined game went: the indexes follow it.
            Viewed = std::max(Viewed - 1, 0);
            Games.Set_Selected_Index(Viewed);
        } else {
            Session.Players.Free();
            Viewed = Games.Current_Index();
            Poll_Network_Games(Viewed, State, false, true, false, Name, false);
        }
        break;
    case 6:
        Take_Options();
        break;
    case 7:
        Level = std::max(Level, int(REDRAW_CHAT));
        Bleep("BLEEP6");
        break;
    default:
        break;
    }
}

// Drops games and chat partners that have gone silent and keeps the indexes right. The loops run
// from the end, so removing an entry does not make them skip the one after it. Run calls it before
// Fill_Games and Fill_Players, which then show the result in the same turn.
void JoinDialog::Age_Lists()
{
    const int32_t now = Now();
    for (int i = Session.GameList.Count() - 1; i >= 1; --i) {
        if (now - Session.GameList[i]->LastHeard <= 400) continue;
        // The game asked for or joined stays listed however long it is silent, since State and
        // Viewed depend on its entry.
        if ((State == 1 || State == 2) && i == Viewed) continue;
        delete Session.GameList[i];
        Session.GameList.Delete_Index(i);
        // With Viewed at 4 and entry 2 removed, the same game is now at 3. When the viewed game
        // itself goes, the view returns to the lobby and its players are freed.
        if (i < Viewed) {
            --Viewed;
        } else if (i == Viewed) {
            Viewed = 0;
            Session.Players.Free();
        }
        Games.Set_Selected_Index(Viewed);
    }
    if (Session.ChatList.Count() > 0) {
        NetNode& self = *Session.ChatList[0];
        Copy_Name(self.Name, Name);
        self.Color = Session.Color;
    }
    for (int i = Session.ChatList.Count() - 1; i >= 1; --i) {
        NetNode& partner = *Session.ChatList[i];
        const int32_t silent = now - partner.LastHeard;
        // A partner silent for more than 300 ticks is sent one probe and has until 361 to be
        // heard, about a second. HouseID is used as the mark that the probe went out; without it a
        // probe would be sent on each turn.
        if (silent >= 361) {
            delete Session.ChatList[i];
            Session.ChatList.Delete_Index(i);
        } else if (silent > 300 && partner.HouseID == 0) {
            partner.HouseID = 1;
            SetupPacketClass probe;
            probe.Set_Command(NET_CHAT_PROBE);
            Send_Setup_Packet(probe, &partner.Address);
        }
    }
}

void JoinDialog::Start()
{
    if (!Start_Joined_Game(Viewed, Name, Reason)) Result = -1;
}

// Opens the screen and runs its turns until Result is set. The input is handled before the packet,
// and each can end the loop at once, so no packet is handled for a player who has just left.
int JoinDialog::Run()
{
    Open();
    Set_Draw_Page(&VisibleView);
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    Flush_Key_Events();
    Level = REDRAW_ALL;
    while (Result == -2) {
        Handle(Setup_Screen_Turn(Level, [this](int level) { Draw(level); }, *List));
        if (Result != -2) break;
        if (MessageList.Expire()) Level = std::max(Level, int(REDRAW_CHAT));
        Poll_Network_Games(Viewed, State, false, false, false, Name, false);
        Packet_Result(Process_Join_Packet(State, Viewed, Name, Reason));
        if (Result != -2) break;
        IpxManager.Service();
        Age_Lists();
        Fill_Games();
        Fill_Players();
        Background_Service();
        // The dialog waits for the player without taking the whole processor.
        platform::Sleep_Milliseconds(1);
    }
    // Start can turn a Result of 0 into -1, which is why it is tested again before the players are
    // counted.
    if (Result == 0) Start();
    if (Result == 0) {
        Session.NumPlayers = Session.Players.Count();
        platform::Debug_Printf("KV95 - Setting Session.NumPlayers - players = %d\n", Session.NumPlayers);
        // The others may still be waiting for this machine's packets or for its acknowledgement.
        // It serves them for a second or two response times, whichever is longer: 20 ticks give
        // 60, and 40 give 80.
        Service_For(std::max<int>(60, int(2 * IpxManager.Global_Response_Time())));
    }
    // The game's timing comes after the handshake, which ran with the slower set-up timing that
    // Network_Game_Setup chose.
    Game_Timing();
    if (!Close_Setup_Screen(Result == 0 && State == 4)) Result = -1;
    // A started game keeps its player list. With 1 the list is left for HostDialog::Open, which
    // frees it before adding the host; with -1 it goes here.
    if (Result != 0) {
        Session.GameList.Free();
        if (Result != 1) Session.Players.Free();
    }
    Session.ChatList.Free();
    return Result;
}

// ---------------------------------------------------------------------------
// The host's screen.

enum : int {
    H_PLAYERS = 100,
    H_SCENARIOS = 101,
    H_REJECT = 102,
    H_UNITS = 103,
    H_TECH = 104,
    H_CREDITS = 105,
    H_AI = 106,
    H_OPTIONS = 107,
    H_START = 108,
    H_LOAD = 109,
    H_CANCEL = 110,
};

// Kept outside the dialog, as a new HostDialog is made each time the player hosts and the mark has
// to outlast it.
bool HostDefaultsTaken = false;

// The host's choices go from a control into Session or BuildLevel, and OptionsChanged then has
// Send_Options pass them to the joiners on the next turn. Done ends the loop, Started tells
// whether a game came of it and Resume whether it is the saved one.
class HostDialog {
public:
    HostDialog();
    ~HostDialog();
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    bool Run();

private:
    void Open();
    void Draw(int level);
    void Handle(int key);
    void Take_Options();
    void Send_Options();
    void Cap_AI();
    bool Start_Game();

    bool Done = false;
    bool Started = false;
    bool Resume = false;
    // True from the start and after every change or join, and cleared only when the options were
    // queued for every player. A full queue thus leads to another try on the next turn.
    bool OptionsChanged = true;
    bool HasLoad = false;
    int Level = REDRAW_ALL;
    // Time of the last join. Handle keeps the start back until some time after it, so that the
    // newest player can receive the options.
    int32_t LastJoin = 0;
    int32_t LastPing = 0;
    // The colors taken, by index. Open marks the host's own, and the array is passed on whenever a
    // packet is processed.
    bool Used[8] = {};

    char UnitText[16] = {};
    char TechText[16] = {};
    char CreditText[16] = {};
    char AIText[16] = {};

    ColorListClass Players;
    TypedListBoxClass<ScenarioDescription*> Scenarios;
    TextButtonClass Reject;
    GaugeClass Units;
    GaugeClass Tech;
    GaugeClass Credits;
    GaugeClass Computers;
    CheckListClass Options;
    TextButtonClass StartButton;
    TextButtonClass Load;
    TextButtonClass Cancel;
    TextLabelClass UnitValue;
    TextLabelClass TechValue;
    TextLabelClass CreditValue;
    TextLabelClass AIValue;
    GadgetClass* List = nullptr;
    Rows PlayerRowsShown;
};

HostDialog::HostDialog()
    : Players(H_PLAYERS, 30, 28, 236, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      Scenarios(H_SCENARIOS, 286, 28, 324, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                Find_Keyframe_Shape("BTN-DN.SHP")),
      Reject(H_REJECT, 216, BUTTON_STYLE, 93, 110, -1, 18),
      Units(H_UNITS, 188, 132, 50, 14),
      Tech(H_TECH, 188, 146, 50, 14),
      Credits(H_CREDITS, 188, 160, 50, 14),
      Computers(H_AI, 188, 174, 50, 14),
      Options(H_OPTIONS, 342, 116, 212, 68, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      StartButton(H_START, 23, BUTTON_STYLE, 56, 366, 120, 18),
      Load(H_LOAD, 38, BUTTON_STYLE, 483, 366, 120, 18),
      Cancel(H_CANCEL, 19, BUTTON_STYLE, 270, 366, 120, 18),
      UnitValue("", TEXT_STYLE, 242, 132, 40, 14),
      TechValue("", TEXT_STYLE, 242, 146, 40, 14),
      CreditValue("", TEXT_STYLE, 242, 160, 48, 14),
      AIValue("", TEXT_STYLE, 242, 174, 40, 14)
{
    Players.Set_Selected_Style(SELECT_BAR);
    static const int tabs[] = {154};
    Players.Set_Tabs(tabs);
    static const int option_tabs[] = {16};
    Options.Set_Tabs(option_tabs);
    // Looked up once, when the dialog is made. Open links the load button only when the file was
    // there, so a save that appears later is not offered on this screen.
    HasLoad = QVFileClass("SAVEGAME.NET").Exists();
}

HostDialog::~HostDialog()
{
    GadgetClass* gadgets[] = {&Players, &Scenarios, &Reject,     &Units,      &Tech,        &Credits,
                              &Computers, &Options, &StartButton, &Load,      &Cancel,      &UnitValue,
                              &TechValue, &CreditValue, &AIValue};
    for (GadgetClass* gadget : gadgets) gadget->Remove();
}

// Keeps players and computers together within Rules.MaxPlayers: with room for 8 and 6 players the
// gauge ends at 2, and 4 computers become 2. It is needed both when the gauge moves and when a
// player joins.
void HostDialog::Cap_AI()
{
    const int room = std::max(Rules.MaxPlayers - Session.Players.Count(), 0);
    Computers.Set_Maximum(room);
    if (Session.AIPlayers > room) {
        Session.AIPlayers = room;
        Computers.Set_Value(room);
    }
}

void HostDialog::Open()
{
    BuildLevel = std::clamp(BuildLevel, 1, MAX_BUILD_LEVEL);
    Open_Host_Options(HostDefaultsTaken, Units, Tech, Credits);
    for (int text : OPTION_TEXTS) Options.Add_Item(text);
    Show_Game_Options(Options);
    Computers.Set_Maximum(std::max(Rules.MaxPlayers - 1, 0));
    Computers.Set_Value(Session.AIPlayers);
    Set_Ore_Option(Session.Gravlite != 0);

    // The rows are added in the order of Session.ScenarioList, so the selected row is directly the
    // ScenarioSlot.
    for (int i = 0; i < Session.ScenarioList.Count(); ++i) Scenarios.Add_Item(Session.ScenarioList[i]);
    Session.ScenarioSlot = 0;
    Scenarios.Set_Selected_Index(0);
    // A seed from 0 to 32767. It travels with the options, because the joiners must begin from the
    // same number as the host.
    Seed = std::rand() & 0x7FFF;
    VersionInfo.Init_Clipping();

    Session.Players.Free();
    Session.Players.Add(Make_Node(Session.Handle, Session.PlayerHouse, Session.Color));
    Used[Held_Color(Session.Color)] = true;

    MessageList.Init(32, 202, 11, 40, 14, 32, 348, 1, 20, 35);
    MessageList.Start_Edit(Held_Color(Session.Color), EDIT_STYLE, nullptr, '_');

    // Players heads the chain for the life of the dialog; the host's controls do not change with
    // any state, so they are linked only once.
    List = &Players;
    GadgetClass* rest[] = {&Scenarios, &Reject,    &Units,     &Tech,        &Credits, &Computers, &Options,
                           &UnitValue, &TechValue, &CreditValue, &AIValue,   &StartButton, &Cancel};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*List);
    if (HasLoad) Load.Add_Tail(*List);
    LastJoin = LastPing = Now();
}

void HostDialog::Draw(int level)
{
    if (level <= REDRAW_NONE) return;
    Hide_Mouse_Cursor();
    if (level >= REDRAW_GADGETS) {
        Load_Title_Screen(true);
        Draw_Dialog_Frame(0, 0, 640, 400);
        Print_Text_Number(198, 148, 14, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
        Print_Text_Number(222, 448, 14, GadgetScheme, 0, LABEL_STYLE | STYLE_CENTER);
        Print_Text_Number(295, 184, 134, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(296, 184, 148, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(223, 184, 162, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(221, 184, 176, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        List->Mark_List_For_Redraw();
    }
    if (level >= REDRAW_CHAT) {
        Draw_Box(30, 200, 580, 146, 0, true);
        Draw_Box(30, 346, 580, 18, 0, true);
        MessageList.Draw();
    }
    if (level >= REDRAW_VALUES) {
        Show_Option_Values(UnitText, TechText, CreditText, AIText);
        UnitValue.Set_Text(UnitText);
        TechValue.Set_Text(TechText);
        CreditValue.Set_Text(CreditText);
        AIValue.Set_Text(AIText);
        GadgetClass* labels[] = {&UnitValue, &TechValue, &CreditValue, &AIValue};
        for (GadgetClass* label : labels) label->Mark_For_Redraw();
    }
    List->Draw_All(false);
    Show_Mouse_Cursor();
}

void HostDialog::Take_Options() { Read_Game_Options(Options, Units); }

// Costs nothing while the options stand as sent, so Run can call it every turn. A send that fails
// for one player is repeated for all of them.
void HostDialog::Send_Options()
{
    if (!OptionsChanged) return;
    OptionsChanged = !Send_Game_Options(false);
}

void HostDialog::Handle(int key)
{
    switch (key) {
    case KEY_ESCAPE:
    case CONTROL_KEY_BIT | H_CANCEL: {
        // The sign-off needs the player list, which Run frees only after the loop because Started
        // is still false.
        Host_Sign_Off();
        Session.GameTitle[0] = '\0';
        Done = true;
        return;
    }
    case CONTROL_KEY_BIT | H_SCENARIOS:
        if (Scenarios.Current_Index() != Session.ScenarioSlot) {
            Session.ScenarioSlot = Scenarios.Current_Index();
            OptionsChanged = true;
        }
        return;
    case CONTROL_KEY_BIT | H_REJECT: {
        const int index = Players.Current_Index();
        // Row 0 is the host, and -1 means that nothing is selected; neither can be refused. An
        // index beyond the list is caught as well, since the box is refilled only later in the
        // turn.
        if (index <= 0) {
            Notice(217);
        } else if (index >= Session.Players.Count()) {
            Notice(218);
        } else {
            SetupPacketClass refuse;
            refuse.Set_Command(NET_JOIN_REFUSE);
            // Only the refusal is sent; the player list is not changed here.
            Send_Setup_Packet(refuse, &Session.Players[index]->Address);
        }
        Level = std::max(Level, int(REDRAW_CHAT));
        return;
    }
    case CONTROL_KEY_BIT | H_UNITS:
        // The gauge counts from 0 while the units have a lowest number that depends on the bases
        // option: gauge 3 with a minimum of 1 gives 4.
        Session.UnitCount = Units.Get_Value() + Unit_Count_Minimum(Session.Bases);
        break;
    case CONTROL_KEY_BIT | H_TECH:
        BuildLevel = std::min(Tech.Get_Value() + 1, MAX_BUILD_LEVEL);
        break;
    case CONTROL_KEY_BIT | H_CREDITS:
        Session.Credits = Round_Credits(Credits.Get_Value());
        break;
    case CONTROL_KEY_BIT | H_AI:
        Session.AIPlayers = Computers.Get_Value();
        Cap_AI();
        break;
    case CONTROL_KEY_BIT | H_OPTIONS:
        Take_Options();
        break;
    case CONTROL_KEY_BIT | H_START:
    case CONTROL_KEY_BIT | H_LOAD: {
        // The unsigned comparison also catches a slot of -1, which turns into a very large number.
        // Start_Hosted_Game uses the slot without a test of its own and relies on this one.
        if (unsigned(Session.ScenarioSlot) >= unsigned(Session.ScenarioList.Count())) return;
        // A player who joined just now must have the game's options first.
        const int wait = std::max<int>(60, int(2 * IpxManager.Global_Response_Time()));
        while (Now() - LastJoin < wait) {
            Process_Host_Packet(Used);
            IpxManager.Service();
            platform::Sleep_Milliseconds(2);
        }
        // The options may wait for room in the send queue (the players'
        // machines take their packets late): they go before the start.
        for (const int32_t given_up = Now() + 300; Now() - given_up < 0;) {
            Send_Options();
            if (!OptionsChanged) break;
            IpxManager.Service();
            platform::Sleep_Milliseconds(2);
        }
        Flush_Global();
        std::string why;
        if (key == (CONTROL_KEY_BIT | H_LOAD) && !Check_Saved_Game(NET_SAVE_SLOT, why)) {
            // A file that cannot load is told of before the players are
            // sent to load theirs.
            platform::Debug_Printf("The saved game was refused: %s\n", why.c_str());
            int caption = 0;
            Message_Box_Text_Number(caption, 180, 23);
            // One box for the saved game's refusal covered the screen, so all of it is drawn again
            // and the host stays in the dialog.
            Level = REDRAW_ALL;
        } else if (Session.Players.Count() + Session.AIPlayers > 1) {
            Resume = key == (CONTROL_KEY_BIT | H_LOAD);
            Started = true;
            Done = true;
        } else {
            Notice(224);
            Level = std::max(Level, int(REDRAW_CHAT));
        }
        return;
    }
    default:
        if (key == 0) return;
        if (Chat_Key(key, Held_Color(Session.Color), EDIT_STYLE,
                     [](const char* text) { Send_Chat(Session.Players, Session.Handle, text); })) {
            Level = std::max(Level, int(REDRAW_CHAT));
        }
        return;
    }
    // Reached only by the cases that break, those of the gauges and the check list. The others
    // return before this, so a chat key or a button does not send the options again.
    OptionsChanged = true;
    Level = std::max(Level, int(REDRAW_VALUES));
}

bool HostDialog::Start_Game() { return Start_Hosted_Game(Resume); }

bool HostDialog::Run()
{
    Open();
    Set_Draw_Page(&VisibleView);
    Flush_Key_Events();
    Level = REDRAW_ALL;
    while (!Done) {
        Handle(Setup_Screen_Turn(Level, [this](int level) { Draw(level); }, *List));
        if (Done) break;
        if (MessageList.Expire()) Level = std::max(Level, int(REDRAW_CHAT));
        // 3 means that a player was taken in: the computers may have to make room and the newcomer
        // needs the options, so they are sent to everybody again. 7 needs only the chat drawn.
        switch (Process_Host_Packet(Used)) {
        case 3:
            LastJoin = Now();
            Cap_AI();
            OptionsChanged = true;
            Level = std::max(Level, int(REDRAW_VALUES));
            break;
        case 7:
            Level = std::max(Level, int(REDRAW_CHAT));
            break;
        default:
            break;
        }
        Send_Options();
        Ping_Players(LastPing);
        IpxManager.Service();
        Rows wanted;
        Player_Rows(Session.Players, wanted, true);
        Fill_Color_List(Players, PlayerRowsShown, wanted);
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    // The handshake runs before Game_Timing, so its packets still go out with the set-up's timing.
    if (Started) Start_Game();
    Game_Timing();
    while (Scenarios.Count() > 0) Scenarios.Remove_Item(0);
    // Loading the saved game can still fail here; the game then counts as not started and the
    // player list is freed below.
    if (!Close_Setup_Screen(Started && Resume)) Started = false;
    if (!Started) Session.Players.Free();
    return Started;
}

}  // namespace

namespace {

// Until every player the host named is known here (each answers the
// queries), answering the others' queries meanwhile; false when some stay
// unknown.
bool Meet_All_Players(int viewed, const char* name, int& reason)
{
    // Ten seconds at most. The first query goes out at once, as next_query starts at the present
    // time, and then again every 20 ticks for as long as players are missing.
    const int32_t give_up = Now() + 600;
    int32_t next_query = Now();
    // A local copy, fixed at the accepted state: the packet handler may write to it without
    // changing the dialog's State.
    int state = 2;
    while (Session.Players.Count() < AnnouncedPlayers && Now() - give_up < 0) {
        if (Now() - next_query >= 0) {
            Poll_Network_Games(viewed, 2, false, true, false, name, false);
            next_query = Now() + 20;
        }
        IpxManager.Service();
        SetupPacketClass packet;
        if (Get_Setup_Packet(packet)) {
            const uint16_t command = packet.Command();
            // Only answers and queries count at this point. Other packets are taken from the queue
            // and dropped, so late options cannot alter a game that is starting.
            if (command == NET_PLAYER_ANSWER || command == NET_PLAYER_QUERY || command == NET_GAME_QUERY) {
                Handle_Join_Packet(packet, Session.SetupSender, state, viewed, name, reason);
            }
        } else {
            platform::Sleep_Milliseconds(2);
        }
    }
    return Session.Players.Count() >= AnnouncedPlayers;
}

}  // namespace

// Ends in one of three ways: the scenario is here and the host is told so, it is fetched from the
// host, or this player signs off and false is returned. A local file is looked for only when every
// player was met, since without them the game could not begin anyway.
bool Start_Joined_Game(int viewed, const char* name, int& reason)
{
    // The host's seed makes every machine's map and forces the same.
    Seed = AnnouncedSeed;
    const bool met = Meet_All_Players(viewed, name, reason);
    const bool found = met && Find_Local_Scenario();
    if (found) {
        SetupPacketClass ok;
        ok.Set_Command(NET_SCENARIO_OK);
        Send_Setup_Packet(ok, &Session.HostAddress);
        Flush_Global();
        return true;
    }
    if (met) {
        // The host sends its scenario; the game begins with the file as it
        // was stored here.
        IPXTransferCarrier carrier(IpxManager, Session.HostAddress, Session.Type == GAME_INTERNET);
        char file[16] = {};
        if (Get_Remote_File(file, Session.ScenarioDigest, carrier)) {
            // The scenario's number comes from the host's name for it, as on
            // the host, even when the file is stored here under another.
            CurrentScenario.Set_Scenario_Name(Session.ScenarioFileName);
            const int number = ScenarioNumber;
            // Naming the stored file would change the number again, so the one derived from the
            // host's name is saved before this and put back after it.
            CurrentScenario.Set_Scenario_Name(file);
            ScenarioNumber = number;
            return true;
        }
    }
    // The scenario cannot be had: this player signs off from the game.
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    int caption = 0;
    // The text tells the two failures apart: 207 when the players were met but the scenario was
    // not to be had, 206 when some player stayed unknown.
    Message_Box_Text_Number(caption, met ? 207 : 206, 23);
    SetupPacketClass off;
    off.Set_Command(NET_SIGN_OFF);
    off.Set_Name(name);
    for (int i = 1; i < Session.Players.Count(); ++i) Send_Setup_Packet(off, &Session.Players[i]->Address);
    Send_Setup_Packet(off, nullptr, true);
    Send_Setup_Packet(off, nullptr, true);
    Flush_Global();
    return false;
}

bool Send_Game_Options(bool with_ai)
{
    // Without a valid slot there is nothing to send. That counts as success, or the host's dialog
    // would try again on every turn.
    if (unsigned(Session.ScenarioSlot) >= unsigned(Session.ScenarioList.Count())) return true;
    const ScenarioDescription& scenario = *Session.ScenarioList[Session.ScenarioSlot];
    SetupPacketClass packet;
    packet.Set_Command(NET_GAME_OPTIONS);
    packet.Put_Text(setup::DESCRIPTION, 44, scenario.Description);
    packet.Put32(setup::CREDITS, uint32_t(Session.Credits));
    // Each option has its own bit: bases and goodies without the ore option give 1 + 4 = 5, and
    // the computers' bit, added only on request, makes it 13.
    uint32_t bits = (Session.Bases ? 1u : 0u) | (Session.Gravlite ? 2u : 0u) | (Session.Goodies ? 4u : 0u);
    if (with_ai && Session.AIEnabled) bits |= 8u;
    packet.Put32(setup::OPTION_BITS, bits);
    packet.Put8(setup::BUILD_LEVEL, uint8_t(BuildLevel));
    packet.Put8(setup::UNIT_COUNT, uint8_t(Session.UnitCount));
    packet.Put8(setup::COMPUTERS, uint8_t(Session.AIPlayers));
    packet.Put32(setup::SEED, uint32_t(Seed));
    packet.Put32(setup::SPECIAL, SpecialFlags);
    packet.Put32(setup::GAME_SPEED, uint32_t(PlayerOptions.GameSpeed));
    packet.Put32(setup::VERSION, VersionInfo.Highest_Accepted());
    QVFileClass file(scenario.FileName);
    // A file that is not there is announced with length 0. The joiner compares this length with
    // its own copy in Find_Local_Scenario.
    packet.Put32(setup::FILE_LENGTH, file.Exists() ? uint32_t(file.Size()) : 0u);
    packet.Put_Text(setup::FILE_NAME, SETUP_NAME_SIZE, scenario.FileName);
    std::memcpy(packet.Bytes + setup::DIGEST, scenario.Digest, sizeof scenario.Digest);
    // A full send queue takes nothing: the options then go again later,
    // or a joiner would start another game than the host's.
    bool queued = true;
    for (int i = 1; i < Session.Players.Count(); ++i) {
        // The send stands to the left of && on purpose: it runs for every player even after one
        // has failed. The other way round, the first failure would keep the options from all who
        // follow.
        queued = Send_Setup_Packet(packet, &Session.Players[i]->Address) && queued;
    }
    if (Session.Players.Count() > 1) Bleep("BLEEP17");
    return queued;
}

// GO (or LOADGAME) to every player and their answers: each player's first
// packet after it, which tells whether it has the scenario.
bool Start_Hosted_Game(bool resume)
{
    // The slot must be valid here, as Handle has checked. The host takes its number and name from
    // this entry before it tells the others to start.
    const ScenarioDescription& scenario = *Session.ScenarioList[Session.ScenarioSlot];
    Session.NumPlayers = Session.Players.Count();
    ScenarioNumber = Session.ScenarioSlot;
    CurrentScenario.Set_Scenario_Name(scenario.FileName);
    const uint32_t rt = IpxManager.Global_Response_Time();
    // At least 1, as it divides below.
    const int rate = std::max(Session.SendRate, 1);
    if (Session.Protocol == 2) {
        // Rounds an eighth of the response time up to whole multiples of the rate. With a response
        // time of 100 and a rate of 5, 12 becomes 3 steps and MaxAhead 15; with 20 it would be 5
        // and is raised to the floor of two rates, 10. The other protocols take the eighth itself,
        // at least 2.
        const int steps = (int(rt / 8) + rate - 1) / rate;
        Session.MaxAhead = std::max(2 * rate, rate * steps);
    } else {
        Session.MaxAhead = std::max(2, int(rt / 8));
    }
    // A joiner takes no options after GO, and on a network that loses or
    // reorders packets GO can overtake the newest options (a change made
    // just before the start): every packet to the players is acknowledged
    // first, or each joiner would play another game than the host's. A
    // player whose machine went away holds the start up a few seconds
    // only.
    Flush_Key_Events();
    const int32_t delivered_by = Now() + 300;
    while (IpxManager.Global_Send_Count() > 0 && Now() - delivered_by < 0) {
        // A key ends the wait early. Older key events were flushed before it, so only one pressed
        // during the wait counts.
        if (TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) break;
        IpxManager.Service();
        platform::Sleep_Milliseconds(2);
    }
    SetupPacketClass go;
    go.Set_Command(resume ? NET_LOADGAME : NET_GO);
    go.Put32(setup::MAX_AHEAD, uint32_t(Session.MaxAhead));
    // Every machine must know every player before the houses are given
    // out: a joiner learns of the others from their answers, and one that
    // joined just now may not have answered everyone yet.
    go.Put8(setup::GO_PLAYERS, uint8_t(Session.Players.Count()));
    for (int i = 1; i < Session.Players.Count(); ++i) Send_Setup_Packet(go, &Session.Players[i]->Address);
    Flush_Global();
    platform::Debug_Printf("KV95 - About to wait for 'GO' response.\n");

    const int others = Session.Players.Count() - 1;
    // By player index, so that a player who answers twice is counted once. Without it a repeated
    // packet could end the wait before another player had answered.
    bool heard[MAX_PLAYERS] = {};
    int answered = 0;
    int missing = 0;
    Session.FileRequesterCount = 0;
    // A player whose machine went away after GO would hold the host here
    // for ever without a key; after half a minute the game starts without
    // waiting for it any more.
    Flush_Key_Events();
    const int32_t give_up = Now() + 1800;
    while (answered < others && Now() - give_up < 0) {
        if (TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) break;
        IpxManager.Service();
        SetupPacketClass packet;
        if (!Get_Setup_Packet(packet)) {
            platform::Sleep_Milliseconds(2);
            continue;
        }
        // The joiners are still looking for each other and for the host in Meet_All_Players, so
        // their queries must be answered here or they would give up.
        if (Answer_Network_Queries(packet, Session.SetupSender)) continue;
        // A player's other packets (its queries, chat lines) may come before
        // its answer: only the answer counts.
        if (packet.Command() != NET_SCENARIO_REQUEST && packet.Command() != NET_SCENARIO_OK) continue;
        for (int i = 1; i < Session.Players.Count() && i < MAX_PLAYERS; ++i) {
            // The sender is matched by address; an answer from a machine that is not in the list
            // changes nothing.
            if (heard[i] || !(Session.Players[i]->Address == Session.SetupSender)) continue;
            heard[i] = true;
            if (packet.Command() == NET_SCENARIO_REQUEST) {
                // Stores the player's index, not the address. The addresses are gathered after the
                // wait, when all who need the file are known and one carrier can serve them
                // together.
                Session.FileRequesters[Session.FileRequesterCount++] = i;
                ++missing;
                ++answered;
            } else if (packet.Command() == NET_SCENARIO_OK) {
                ++answered;
            }
        }
    }
    if (missing > 0) {
        std::vector<IPXAddressClass> requesters;
        for (int i = 0; i < Session.FileRequesterCount; ++i) {
            requesters.push_back(Session.Players[Session.FileRequesters[i]]->Address);
        }
        IPXTransferCarrier carrier(IpxManager, requesters);
        // A player the file did not reach signs off when the game starts.
        if (!Send_Remote_File(scenario.FileName, carrier)) {
            platform::Debug_Printf("The scenario did not reach every player that asked for it.\n");
        }
    }
    return true;
}

// Sends at most one round every 16 ticks, about a quarter of a second, however often it is called.
// The caller keeps the time of the last round, so each screen has its own.
void Ping_Players(int32_t& last_ping)
{
    if (Now() - last_ping <= 15) return;
    last_ping = Now();
    SetupPacketClass ping;
    ping.Set_Command(NET_PING);
    for (int i = 1; i < Session.Players.Count(); ++i) Send_Setup_Packet(ping, &Session.Players[i]->Address);
}

// Clears the screen and, for a resumed game, loads the save. It returns false only when that load
// fails, after telling the player; a new game passes in every case.
bool Close_Setup_Screen(bool resume, bool lockstep)
{
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    if (!resume) return true;
    std::string why;
    if (!Load_Game(NET_SAVE_SLOT, &why)) {
        platform::Debug_Printf("The saved game was refused: %s\n", why.c_str());
        int caption = 0;
        Message_Box_Text_Number(caption, 180, 23);
        return false;
    }
    if (lockstep) ++Frame;
    return true;
}

// A house that is neither of the two becomes the first, so the rest of the set-up can rely on a
// valid side. Only the chosen button is turned on; the other is expected to be off, as on a new
// dialog.
void Show_Side(TextButtonClass& goodguy, TextButtonClass& badguy)
{
    if (Session.PlayerHouse != HOUSE_GOODGUY && Session.PlayerHouse != HOUSE_BADGUY) {
        Session.PlayerHouse = HOUSE_GOODGUY;
    }
    (Session.PlayerHouse == HOUSE_GOODGUY ? goodguy : badguy).Turn_On();
}

// The buttons are separate toggles and are made to act as a pair here. The chosen one is turned on
// explicitly, because a second click on it would otherwise switch it off and leave no side shown.
void Choose_Side(bool good, TextButtonClass& goodguy, TextButtonClass& badguy)
{
    Session.PlayerHouse = uint8_t(good ? HOUSE_GOODGUY : HOUSE_BADGUY);
    (good ? goodguy : badguy).Turn_On();
    (good ? badguy : goodguy).Turn_Off();
}

// One draw and one look at the input. When the surfaces were restored their contents are gone, so
// everything is drawn. The level is reset before the input is read, so whatever the caller raises
// while handling it is still there for the next turn.
int Setup_Screen_Turn(int& level, const std::function<void(int)>& draw, GadgetClass& list)
{
    if (TheSurfaceList.SurfacesRestored != 0) {
        TheSurfaceList.SurfacesRestored = 0;
        level = REDRAW_ALL;
    }
    draw(level);
    level = REDRAW_NONE;
    return list.Input();
}

// Returns true when the message list took the key and has to be drawn again. The caller supplies
// the send function, since the receivers differ between the lobby, a joined game and the host.
bool Chat_Key(int key, int color, int style, const std::function<void(const char*)>& send)
{
    switch (MessageList.Input(key)) {
    case MessageListClass::INPUT_ADDED:
    case MessageListClass::INPUT_REMOVED: return true;
    case MessageListClass::INPUT_ENDED:
    case MessageListClass::INPUT_OVERFLOWED: {
        char* overflow = MessageList.Get_Overflow_Text();
        // A line that ran over its length is sent from the overflow text, an ended one from the
        // edit text. The overflow is emptied afterwards, or the next ended line would send it
        // again. Sending comes before a new edit is started, because the text passed on is the
        // list's own buffer.
        send(overflow[0] == '\0' ? MessageList.Get_Edit_Text() : overflow);
        overflow[0] = '\0';
        if (!MessageList.Is_Editing()) MessageList.Start_Edit(color, TextPrintStyle(style), nullptr, '_');
        return true;
    }
    default: return false;
    }
}

// Tells first everybody and then each player, with a flush after both, so the packets leave the
// queue before the screen closes. It must run while Session.Players is still filled.
void Host_Sign_Off()
{
    SetupPacketClass off;
    off.Set_Command(NET_SIGN_OFF);
    off.Set_Name(Session.Handle);
    Send_Setup_Packet(off, nullptr, true);
    Send_Setup_Packet(off, nullptr, true);
    Flush_Global();
    for (int i = 1; i < Session.Players.Count(); ++i) Send_Setup_Packet(off, &Session.Players[i]->Address);
    Flush_Global();
}

// Looks for the host's scenario among the local ones. Name, description, digest and length must
// all agree; the same name with another digest is passed over and the search goes on. The
// comparisons with the list come first and the file is opened only for an entry that passes them.
bool Find_Local_Scenario()
{
    for (int i = 0; i < Session.ScenarioList.Count(); ++i) {
        const ScenarioDescription& scenario = *Session.ScenarioList[i];
        if (strncasecmp(scenario.FileName, Session.ScenarioFileName, sizeof scenario.FileName) != 0) continue;
        if (std::strncmp(scenario.Description, Session.Scenario, sizeof scenario.Description) != 0) continue;
        if (std::memcmp(scenario.Digest, Session.ScenarioDigest, sizeof scenario.Digest) != 0) continue;
        QVFileClass file(scenario.FileName);
        if (!file.Exists() || file.Size() != Session.ScenarioFileLength) continue;
        // A copy that no longer agrees with its own digest is not the host's.
        std::string digest;
        if (!Scenario_File_Digest(scenario.FileName, digest)) continue;
        // The name the game opens is the list's own, never the packet's.
        ScenarioNumber = i;
        CurrentScenario.Set_Scenario_Name(scenario.FileName);
        return true;
    }
    return false;
}

// Returns -1 when the player leaves, 0 when a joined game starts and 1 when the player wants to
// host. The dialog lives only for this call, so its controls are unlinked before the next screen
// builds its own.
int Net_Join_Dialog()
{
    JoinDialog dialog;
    return dialog.Run();
}

bool Net_Host_Dialog()
{
    HostDialog dialog;
    return dialog.Run();
}

bool Network_Game_Setup()
{
    // The timing for the set-up, used until a dialog ends and puts the measured one in its place.
    IpxManager.Set_Timing(30, 0xFFFFFFFFu, 600);
    // Switched off for the length of the set-up and put back on every way out, whether a game
    // started or not.
    const bool stealth = Session.Stealth;
    Session.Stealth = false;
    Session.GameTitle[0] = '\0';
    Session.GameOpen = 1;
    bool started = false;
    for (;;) {
        const int result = Net_Join_Dialog();
        if (result == -1) break;
        // The host's screen is opened only for a result of 1. When it returns false the title is
        // cleared and the loop shows the lobby again; only leaving the lobby itself ends the
        // set-up without a game.
        if (result == 0 || Net_Host_Dialog()) {
            Session.Write_Settings();
            started = true;
            break;
        }
        Session.GameTitle[0] = '\0';
    }
    Session.Stealth = stealth;
    Session.GameOpen = 0;
    return started;
}
