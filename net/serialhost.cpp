/*
 * Runs the set-up screen of a game's host, for a skirmish against the computer or for a serial
 * game with one guest. Each turn of HostDialog::Run hands a key to Handle, which writes the
 * choices straight into Session, BuildLevel, SpecialFlags and Rules; in a serial game the turn
 * then sends options and timing and takes in one packet. Once started, Start_Game fills in the
 * session and Go brings the guest along. The free functions at the end convert between these
 * settings and the gauges and check list, for this dialog and for others.
 */
#include "net/serialhost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "model/qvfile.h"
#include "model/version.h"
#include "net/netdlg.h"
#include "net/nullmgr.h"
#include "net/transfer.h"
#include "net/scenitem.h"
#include "net/serialdlg.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/saveload.h"
#include "shell/soundfx.h"
#include "shell/textstring.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/saveload.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "terrain/theater.h"
#include "ui/button.h"
#include "ui/checklist.h"
#include "ui/dialog.h"
#include "ui/label.h"
#include "ui/msgbox.h"
#include "ui/msglist.h"
#include "ui/mptype.h"
#include "ui/scheme.h"
#include "ui/slider.h"
#include "ui/textedit.h"
#include "ui/typelist.h"

namespace {

// Gadget ids. A used gadget reaches Handle as its id combined with CONTROL_KEY_BIT, so no two may
// be equal.
enum : int {
    NAME_ID = 100,
    GOODGUY_ID = 101,
    BADGUY_ID = 102,
    CREDITS_ID = 103,
    AI_ID = 104,
    OPTIONS_ID = 105,
    PLAYERS_ID = 106,
    SCENARIO_ID = 107,
    UNITS_ID = 108,
    TECH_ID = 109,
    START_ID = 110,
    LOAD_ID = 111,
    CANCEL_ID = 112,
};

// The check list's items, in order.
enum : int { OPTION_BASES, OPTION_ORE, OPTION_CRATES, OPTION_FLAG, OPTION_SHROUD, OPTION_COUNT };
// Text numbers in the order of the enum above. Open adds them in this order, and the check list is
// later read and set by the enum's index, so the two must be changed together.
constexpr int OPTION_TEXTS[OPTION_COUNT] = {219, 477, 220, 301, 476};

constexpr int TXT_START = 23;
constexpr int TXT_LOAD = 38;
constexpr int TXT_LOAD_FAILED = 180;
constexpr int TXT_CANCEL = 19;
constexpr int TXT_ALLIES = 473;
constexpr int TXT_SOVIET = 474;
constexpr int TXT_NAME = 194;
constexpr int TXT_SIDE = 195;
constexpr int TXT_COLOR = 196;
constexpr int TXT_PLAYERS = 198;
constexpr int TXT_SCENARIOS = 222;
constexpr int TXT_UNITS = 295;
constexpr int TXT_TECH = 296;
constexpr int TXT_CREDITS = 223;
constexpr int TXT_COMPUTERS = 221;
constexpr int TXT_NO_GUEST = 224;
constexpr int TXT_OK = 225;

constexpr int HOUSE_GOODGUY = 8;
constexpr int HOUSE_BADGUY = 9;
constexpr int COLOR_BOXES = PLAYER_COLOR_COUNT;
constexpr int COLOR_X = 420;
constexpr int COLOR_Y = 28;
constexpr int COLOR_WIDTH = 20;
constexpr int COLOR_HEIGHT = 18;
constexpr int VALUE_X = 244;
constexpr int MAX_BUILD_LEVEL = 15;

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_MEDIUM_COLOR;

// Ore on the map also makes it grow and spread: bits 6 and 7 of the special
// options and the rules' two flags.
constexpr uint32_t SPECIAL_ORE_BITS = 0xC0;

// The options take the rules' multiplayer defaults the first time the
// dialog opens in a run of the program.
bool DefaultsTaken = false;

// The ore choice lives in three places, the session, the special bits and the rules, and this
// keeps them in step. Changing one alone would let the screen and the game disagree.
void Set_Ore(bool on)
{
    Session.Gravlite = on ? 1 : 0;
    SpecialFlags = on ? (SpecialFlags | SPECIAL_ORE_BITS) : (SpecialFlags & ~SPECIAL_ORE_BITS);
    Rules.OreGrows = on;
    Rules.OreSpreads = on;
}

void Set_Special(uint32_t bit, bool on)
{
    SpecialFlags = on ? (SpecialFlags | bit) : (SpecialFlags & ~bit);
}

uint32_t Link_Time() { return ConnectionClass::Time(); }

// The dialog holds its gadgets and the text buffers they show, so it must outlive their use, and
// it is not copied: the gadgets keep pointers into it. Run is called once for each object.
class HostDialog {
public:
    explicit HostDialog(bool skirmish);
    ~HostDialog();
    HostDialog(const HostDialog&) = delete;
    HostDialog& operator=(const HostDialog&) = delete;

    bool Run();

private:
    // Human players in the game. The limit on computer players and Session.NumPlayers both rest on
    // it.
    int Humans() const { return Skirmish ? 1 : 2; }
    void Open();
    void Draw(int level);
    void Draw_Colors();
    void Show_Values();
    void Handle(int key);
    void Take_Name();
    void Take_Options();
    void Color_Follows();
    void Start_Game();
    // The link to the guest (not in a skirmish).
    void Send_Link();
    void Receive();
    void Chat(int key);
    void Show_Players();
    bool Go();

    bool Skirmish;
    bool Done = false;
    bool Started = false;
    // Set when the name or the colour changed; Run then writes the settings, even if the dialog
    // was cancelled.
    bool SettingsEdited = false;
    // The redraw level the next turn owes. Handlers raise it with std::max, so that a small
    // request never hides a larger one.
    int Level = REDRAW_ALL;
    // True once the guest's options have come; until then a serial game cannot be started.
    bool GuestPresent = false;
    // Whether leaving without a game should tell the guest. It is cleared when the guest left,
    // fell silent or has the same role as this side.
    bool SignOff = true;
    SerialDialogLink Link;
    // The guest's own measure of the link, in ticks. 10000 means that no timing packet has come,
    // and Go then ignores it.
    uint32_t GuestResponse = 10000;
    char Lines[2][64] = {};

    // The buffer NameEdit edits. Take_Name carries its content to Session.Handle.
    char Name[MPLAYER_NAME_MAX] = {};
    // The number labels show these buffers; Show_Values fills them.
    char UnitText[16] = {};
    char TechText[16] = {};
    char CreditText[16] = {};
    char AIText[16] = {};

    TextEditClass NameEdit;
    TextButtonClass GoodGuy;
    TextButtonClass BadGuy;
    ColorListClass Players;
    TypedListBoxClass<ScenarioDescription*> Scenarios;
    GaugeClass Units;
    GaugeClass Tech;
    GaugeClass Credits;
    GaugeClass Computers;
    CheckListClass Options;
    TextButtonClass Start;
    TextButtonClass Load;
    TextButtonClass Cancel;
    TextLabelClass UnitValue;
    TextLabelClass TechValue;
    TextLabelClass CreditValue;
    TextLabelClass AIValue;
    bool HasLoad = false;
    // Set when the game was started with the load button: Go then sends a different command, and
    // Run has the saved game loaded.
    bool Resume = false;
    // Head of the chain of linked gadgets, which is NameEdit. It owns nothing, as the gadgets are
    // members.
    GadgetClass* List = nullptr;
};

HostDialog::HostDialog(bool skirmish)
    : Skirmish(skirmish),
      NameEdit(NAME_ID, Name, sizeof Name, TEXT_STYLE, 90, 28, 140, 18),
      GoodGuy(GOODGUY_ID, TXT_ALLIES, BUTTON_STYLE, 240, 28, 80, 18),
      BadGuy(BADGUY_ID, TXT_SOVIET, BUTTON_STYLE, 320, 28, 80, 18),
      Players(PLAYERS_ID, 30, 64, 236, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      Scenarios(SCENARIO_ID, skirmish ? 158 : 286, 64, 324, 78, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
                Find_Keyframe_Shape("BTN-DN.SHP")),
      Units(UNITS_ID, 188, 158, 50, 14),
      Tech(TECH_ID, 188, 172, 50, 14),
      Credits(CREDITS_ID, 188, 186, 50, 14),
      Computers(AI_ID, 188, 200, 50, 14),
      Options(OPTIONS_ID, 342, 148, 212, 68, TEXT_STYLE, Find_Keyframe_Shape("BTN-UP.SHP"),
              Find_Keyframe_Shape("BTN-DN.SHP")),
      Start(START_ID, TXT_START, BUTTON_STYLE, 61, 360, 90, 18),
      Load(LOAD_ID, TXT_LOAD, BUTTON_STYLE, 488, 360, 90, 18),
      Cancel(CANCEL_ID, TXT_CANCEL, BUTTON_STYLE, 275, 360, 90, 18),
      UnitValue("", TEXT_STYLE, VALUE_X, 158, 40, 14),
      TechValue("", TEXT_STYLE, VALUE_X, 172, 40, 14),
      CreditValue("", TEXT_STYLE, VALUE_X, 186, 40, 14),
      AIValue("", TEXT_STYLE, VALUE_X, 200, 40, 14)
{
    GoodGuy.IsToggle = true;
    BadGuy.IsToggle = true;
    static const int tabs[] = {120};
    Players.Set_Tabs(tabs);
    // A skirmish saves into the network game's file too, and resumes from
    // it; a serial game lost with its link was kept there by both machines.
    HasLoad = QVFileClass("SAVEGAME.NET").Exists();
}

HostDialog::~HostDialog()
{
    // The gadgets go with the dialog: none may stay linked to another.
    GadgetClass* gadgets[] = {&NameEdit, &GoodGuy, &BadGuy, &Players, &Scenarios, &Units,     &Tech,
                              &Credits,  &Computers, &Options, &Start, &Load,      &Cancel,    &UnitValue,
                              &TechValue, &CreditValue, &AIValue};
    // Done in the destructor's body, while all the members still exist; once they are being
    // destroyed, a link could lead to a gadget already gone.
    for (GadgetClass* gadget : gadgets) gadget->Remove();
    Delete_List_Items(Players);
}

// Brings the session's values into range, shows them in the gadgets and links the gadgets into one
// chain. Run calls it before the first drawing, since Draw relies on List.
void HostDialog::Open()
{
    // The players of an earlier game are owned by the session and freed here; Start_Game later
    // adds this machine's player to the empty list.
    for (int i = 0; i < Session.Players.Count(); ++i) delete Session.Players[i];
    Session.Players.Clear();

    Session.Color = uint8_t(Held_Color(Session.PreferredColor));
    // The two arrays may differ in size, so the smaller one bounds the copy and the last byte is
    // then forced to zero.
    std::memcpy(Name, Session.Handle, std::min(sizeof Name, sizeof Session.Handle));
    Name[sizeof Name - 1] = '\0';
    Show_Side(GoodGuy, BadGuy);

    Open_Host_Options(DefaultsTaken, Units, Tech, Credits);
    const int players = std::max(Rules.MaxPlayers, Humans());
    // With 8 players allowed the gauge runs from 0 to 6. In a serial game that is 0 to 6 computer
    // players beside two humans; in a skirmish the value stands for one more, 1 to 7 beside one
    // human.
    Computers.Set_Maximum(players - 2);
    // A skirmish needs an opponent. The upper limit is applied afterwards, so the room left by the
    // humans has the last word.
    if (Skirmish) Session.AIPlayers = std::max(Session.AIPlayers, 1);
    Session.AIPlayers = std::min(Session.AIPlayers, players - Humans());
    Computers.Set_Value(Session.AIPlayers - (Skirmish ? 1 : 0));
    // Brings the special bits and the rules in line with the session's value, which may have been
    // set without them.
    Set_Ore(Session.Gravlite != 0);

    for (int text : OPTION_TEXTS) Options.Add_Item(text);
    Show_Game_Options(Options);

    for (int i = 0; i < Session.ScenarioList.Count(); ++i) Scenarios.Add_Item(Session.ScenarioList[i]);
    Session.ScenarioSlot = 0;
    Scenarios.Set_Selected_Index(0);

    // The list in the order the player meets the gadgets.
    List = &NameEdit;
    GadgetClass* rest[] = {&GoodGuy, &BadGuy, &Scenarios, &Units, &Tech, &Credits, &Computers, &Options,
                           &UnitValue, &TechValue, &CreditValue, &AIValue, &Start, &Cancel};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*List);
    // Players and Load join the chain only when they have a use; a gadget left out is neither
    // drawn with the list nor reached through it.
    if (!Skirmish) Players.Add_Tail(*List);
    if (HasLoad) Load.Add_Tail(*List);
    Color_Follows();
    Show_Values();
    if (!Skirmish) {
        // Only a serial game has a link: the response time and the version range start afresh, and
        // the silence is counted from the moment the screen opens, not from an earlier use of the
        // link.
        NullModemManager.Reset_Response_Time();
        VersionInfo.Init_Clipping();
        MessageList.Init(31, 221, 8, 40, 14, 31, 339, 1, 20, 35);
        MessageList.Start_Edit(Held_Color(Session.Color), TEXT_STYLE, nullptr, '_');
        Show_Connect_Notice();
        Link.Heard_Now();
    }
}

// Gives the name field, and in a serial game the chat's edit line, the colour of Session.Color. It
// has to be called after each change of that colour.
void HostDialog::Color_Follows()
{
    NameEdit.Scheme = &ColorSchemes[Held_Color(Session.Color)];
    NameEdit.Mark_For_Redraw();
    if (!Skirmish) MessageList.Set_Edit_Color(Held_Color(Session.Color));
}

void HostDialog::Show_Values()
{
    std::snprintf(UnitText, sizeof UnitText, "%d", Session.UnitCount);
    // A level above the highest the gauge can set, as other code may leave it, is shown as stars
    // instead of a number.
    if (BuildLevel > MAX_BUILD_LEVEL) {
        std::snprintf(TechText, sizeof TechText, "**");
    } else {
        std::snprintf(TechText, sizeof TechText, "%d ", BuildLevel);
    }
    std::snprintf(CreditText, sizeof CreditText, "%d", Session.Credits);
    std::snprintf(AIText, sizeof AIText, "%d", Session.AIPlayers);
    UnitValue.Set_Text(UnitText);
    TechValue.Set_Text(TechText);
    CreditValue.Set_Text(CreditText);
    AIValue.Set_Text(AIText);
    UnitValue.Mark_For_Redraw();
    TechValue.Mark_For_Redraw();
    CreditValue.Mark_For_Redraw();
    AIValue.Mark_For_Redraw();
}

void HostDialog::Draw_Colors()
{
    for (int i = 0; i < COLOR_BOXES; ++i) {
        int x = COLOR_X + i * COLOR_WIDTH;
        // The held colour decides which box looks pressed, so the mark agrees with the colour used
        // for the name.
        bool chosen = i == Held_Color(Session.Color);
        Draw_Box(x, COLOR_Y, COLOR_WIDTH, COLOR_HEIGHT, chosen ? 0 : 1, false);
        // Two pixels are left on each side for the box's edge. The corners are inclusive, so the
        // fill is 16 by 14 pixels in a box of 20 by 18.
        Fill_Box_Rect(x + 2, COLOR_Y + 2, x + COLOR_WIDTH - 3, COLOR_Y + COLOR_HEIGHT - 3,
                      ColorSchemes[i].BrightColor);
    }
}

// Each part is drawn at its own level and at those above it, the background first because it
// covers what lies beneath. The lock is released only if it was obtained.
void HostDialog::Draw(int level)
{
    if (level <= REDRAW_NONE) return;
    // Shown once when drawn, not after each line (see the join dialog).
    const bool held = VisibleView.Lock();
    Hide_Mouse_Cursor();
    if (level >= REDRAW_ALL) {
        Load_Title_Screen(true);
        Draw_Dialog_Frame(0, 0, 640, 400);
        Print_Text_Number(TXT_NAME, 90, 16, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(TXT_SIDE, 240, 16, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(TXT_COLOR, COLOR_X, 16, GadgetScheme, 0, LABEL_STYLE);
        if (!Skirmish) Print_Text_Number(TXT_PLAYERS, 30, 52, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(TXT_SCENARIOS, Scenarios.X, 52, GadgetScheme, 0, LABEL_STYLE);
        Print_Text_Number(TXT_UNITS, 184, 160, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(TXT_TECH, 184, 174, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(TXT_CREDITS, 184, 188, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        Print_Text_Number(TXT_COMPUTERS, 184, 202, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
    }
    if (level >= REDRAW_GADGETS) List->Mark_List_For_Redraw();
    if (level >= REDRAW_COLORS) Draw_Colors();
    if (level >= REDRAW_CHAT && !Skirmish) {
        // The chat area: the message lines and the edit line.
        Draw_Box(30, 220, 580, 118, 0, true);
        Draw_Box(30, 338, 580, 18, 0, true);
        MessageList.Draw();
    }
    if (level >= REDRAW_VALUES) Show_Values();
    Show_Mouse_Cursor();
    if (held) VisibleView.Unlock();
}

// Handle calls this on each turn, so a name counts as typed, without a closing key. An unchanged
// name returns at once, which keeps the settings from being written for nothing.
void HostDialog::Take_Name()
{
    if (std::strncmp(Name, Session.Handle, sizeof Session.Handle) == 0) return;
    std::memset(Session.Handle, 0, sizeof Session.Handle);
    // At most the array's size less one is copied after the clearing, so the handle always ends in
    // a zero.
    std::memcpy(Session.Handle, Name, std::min(std::strlen(Name), sizeof Session.Handle - 1));
    SettingsEdited = true;
}

void HostDialog::Take_Options()
{
    Read_Game_Options(Options, Units);
}

// Runs once in each turn of the loop, with key 0 when nothing happened. Choices are stored at once
// and a redraw is only noted in Level; the drawing itself comes later.
void HostDialog::Handle(int key)
{
    const int players = std::max(Rules.MaxPlayers, Humans());
    switch (key) {
    case KEY_LEFT_PRESS: {
        // Without a keyboard object the position is -1, which lies outside the colour boxes.
        int x = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : -1;
        int y = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : -1;
        if (x >= COLOR_X && x < COLOR_X + COLOR_BOXES * COLOR_WIDTH && y >= COLOR_Y && y < COLOR_Y + COLOR_HEIGHT) {
            // A click at x 465 is 45 pixels into the row, and 45 / 20 gives colour 2.
            Session.PreferredColor = uint8_t((x - COLOR_X) / COLOR_WIDTH);
            Session.Color = Session.PreferredColor;
            Color_Follows();
            SettingsEdited = true;
            Level = std::max(Level, int(REDRAW_COLORS));
        }
        break;
    }
    case KEY_ESCAPE:
    case CONTROL_KEY_BIT | CANCEL_ID:
        Done = true;
        break;
    case CONTROL_KEY_BIT | NAME_ID:
        Take_Name();
        break;
    case CONTROL_KEY_BIT | GOODGUY_ID:
    case CONTROL_KEY_BIT | BADGUY_ID:
        Choose_Side(key == (CONTROL_KEY_BIT | GOODGUY_ID), GoodGuy, BadGuy);
        Take_Name();
        break;
    case CONTROL_KEY_BIT | CREDITS_ID:
        // The gauge gives fine steps; the session keeps multiples of 500.
        Session.Credits = Round_Credits(Credits.Get_Value());
        Level = std::max(Level, int(REDRAW_VALUES));
        break;
    case CONTROL_KEY_BIT | AI_ID:
        Session.AIPlayers = Computers.Get_Value() + (Skirmish ? 1 : 0);
        // With 8 players in a skirmish the gauge's 6 means 7 computer players; 7 + 1 reaches the
        // limit, the count is set to 8 - 1 = 7 and the gauge back to 6. The gauge must follow, or
        // it would show a number that is not in force.
        if (Session.AIPlayers + Humans() >= players) {
            Session.AIPlayers = players - Humans();
            Computers.Set_Value(Session.AIPlayers - (Skirmish ? 1 : 0));
        }
        Level = std::max(Level, int(REDRAW_VALUES));
        break;
    case CONTROL_KEY_BIT | OPTIONS_ID:
        Take_Options();
        Level = std::max(Level, int(REDRAW_VALUES));
        break;
    case CONTROL_KEY_BIT | SCENARIO_ID:
        if (Scenarios.Current_Index() != Session.ScenarioSlot) {
            Session.ScenarioSlot = Scenarios.Current_Index();
            Take_Name();
        }
        break;
    case CONTROL_KEY_BIT | UNITS_ID:
        // The gauge starts at 0, while a game without bases needs at least one unit, so the
        // minimum is added back.
        Session.UnitCount = Units.Get_Value() + Unit_Count_Minimum(Session.Bases);
        Level = std::max(Level, int(REDRAW_VALUES));
        break;
    case CONTROL_KEY_BIT | TECH_ID:
        // Gauge values 0 to 14 stand for levels 1 to 15.
        BuildLevel = std::min(Tech.Get_Value() + 1, MAX_BUILD_LEVEL);
        Level = std::max(Level, int(REDRAW_VALUES));
        break;
    case CONTROL_KEY_BIT | START_ID:
    case CONTROL_KEY_BIT | LOAD_ID:
        // Without a scenario there is nothing to start.
        if (unsigned(Session.ScenarioSlot) >= unsigned(Session.ScenarioList.Count())) break;
        if (std::string why; key == (CONTROL_KEY_BIT | LOAD_ID) && !Check_Saved_Game(NET_SAVE_SLOT, why)) {
            // A file that cannot load is told of before the guest is sent
            // to load its own.
            platform::Debug_Printf("The saved game was refused: %s\n", why.c_str());
            int caption = 0;
            Message_Box_Text_Number(caption, TXT_LOAD_FAILED, TXT_OK);
            Level = REDRAW_ALL;
        } else if (Skirmish || GuestPresent) {
            Started = true;
            Done = true;
            Resume = key == (CONTROL_KEY_BIT | LOAD_ID);
            // The loop still runs Send_Link in this turn although Done is set, so the final
            // options go to the guest before Go sends the start command.
            Link.Options_Now();
        } else {
            // The guest's options have not arrived: there is no one to
            // play against yet.
            int caption = 0;
            Message_Box_Text_Number(caption, TXT_NO_GUEST, TXT_OK);
            Level = REDRAW_ALL;
        }
        break;
    default:
        if (!Skirmish) Chat(key);
        break;
    }
    // Any used gadget or mouse press makes the options due, even if nothing changed. Send_Link
    // sends them when the link's interval allows.
    if ((key & CONTROL_KEY_BIT) != 0 || key == KEY_LEFT_PRESS) Link.OptionsDue = true;
    Take_Name();
}

void HostDialog::Chat(int key)
{
    // While the name field has the focus the typing belongs to it and must not show up in the chat
    // line as well.
    if (key == 0 || NameEdit.Has_Focus()) return;
    if (Chat_Key(key, Held_Color(Session.Color), TEXT_STYLE, Send_Serial_Chat)) {
        Level = std::max(Level, int(REDRAW_CHAT));
    }
}

// Rebuilds both rows, this player first and the guest second, each with its side after a tab and
// in its own colour. The old texts are freed first, and each new row is a heap copy that
// Delete_List_Items frees later.
void HostDialog::Show_Players()
{
    std::snprintf(Lines[0], sizeof Lines[0], "%s\t%s", Session.Handle,
                  Text_String(Session.PlayerHouse == HOUSE_GOODGUY ? TXT_ALLIES : TXT_SOVIET));
    std::snprintf(Lines[1], sizeof Lines[1], "%s\t%s", RemotePlayer.Name,
                  Text_String(RemotePlayer.House == HOUSE_GOODGUY ? TXT_ALLIES : TXT_SOVIET));
    // The list's texts are its own, freed with it.
    Delete_List_Items(Players);
    for (int i = 0; i < 2; ++i) {
        char* line = new char[sizeof Lines[i]];
        std::memcpy(line, Lines[i], sizeof Lines[i]);
        Players.Add_Item(line, &ColorSchemes[Held_Color(i == 0 ? Session.Color : RemotePlayer.Color)]);
    }
    Players.Mark_For_Redraw();
}

void HostDialog::Send_Link()
{
    if (Link.Options_Go_Out()) {
        SerialPacketType packet{};
        Fill_Host_Options(packet);
        Send_Serial_Packet(packet, true);
        // The guest's row has nothing to show until its options have come.
        if (GuestPresent) Show_Players();
        Play_Sound_Effect(Sound_Effect_By_Name("BLEEP17"));
    }
    Link.Send_Timing();
}

// Takes at most one packet in a turn. Each message box inside sets Done as well, so the loop ends
// after it.
void HostDialog::Receive()
{
    SerialPacketType packet{};
    if (!Link.Receive(packet)) return;
    int caption = 0;
    // The other side claims the role this one has, so the two cannot form a host and a guest. The
    // dialog ends without a sign-off.
    if (Carries_Role(packet.Command) && packet.ID == Session.SerialRole) {
        Message_Box_Text_Number(caption, 266, TXT_OK);
        Done = true;
        SignOff = false;
        return;
    }
    switch (packet.Command) {
    case SERIAL_GAME_OPTIONS: {
        GuestPresent = true;
        std::memset(RemotePlayer.Name, 0, sizeof RemotePlayer.Name);
        std::memcpy(RemotePlayer.Name, packet.Name, sizeof RemotePlayer.Name - 1);
        // The mask keeps a colour from the link within 0 to 7; the next line likewise turns any
        // house but the Soviet one into the Allied one, so that a bad packet cannot give an index
        // out of range.
        RemotePlayer.Color = uint8_t(packet.Color & 7);
        RemotePlayer.House = packet.House == HOUSE_BADGUY ? HOUSE_BADGUY : HOUSE_GOODGUY;
        uint32_t clipped = VersionInfo.Clip_Version(packet.MinVersion, packet.MaxVersion);
        // The two results that mean no common version each have their own text. SignOff stays true
        // on this path, so the guest is told that the host leaves.
        if (clipped == 0xFFFFFFFFu || clipped == 0) {
            Message_Box_Text_Number(caption, clipped == 0 ? 212 : 211, TXT_OK);
            Done = true;
            return;
        }
        Session.Protocol = VersionClass::Version_Protocol(clipped);
        Show_Players();
        Play_Sound_Effect(Sound_Effect_By_Name("BLEEP17"));
        break;
    }
    case SERIAL_SIGN_OFF:
        Service_Serial_For(60);
        Message_Box_Text_Number(caption, 250, TXT_OK);
        Done = true;
        SignOff = false;
        break;
    case SERIAL_MESSAGE:
        Show_Serial_Chat(packet);
        Level = std::max(Level, int(REDRAW_CHAT));
        break;
    case SERIAL_TIMING:
        GuestResponse = packet.ResponseTime;
        // The guest is there but its options are missing, so the host's own are sent again. This
        // repeats with each timing packet until the guest is present.
        if (!GuestPresent) Link.OptionsDue = true;
        break;
    case SERIAL_SCORE_SCREEN:
        Level = std::max(Level, int(REDRAW_CHAT));
        break;
    default:
        if (Link.Transfer_Notice(packet.Command)) {
            Level = std::max(Level, int(REDRAW_CHAT));
        }
        break;
    }
}

// Tells the guest to start or to load, then waits for its answer. It returns true even when no
// answer came: a sent scenario, a key or the time-out ends the wait just as well.
bool HostDialog::Go()
{
    uint32_t response = NullModemManager.Response_Time();
    // The slower of the two measures counts. With 12 ticks here and 20 from the guest, 20 is used.
    if (GuestResponse != 10000 && GuestResponse > response) response = GuestResponse;
    SerialPacketType go{};
    go.Command = Resume ? SERIAL_LOADGAME : SERIAL_GO;
    go.ResponseTime = response;
    go.ID = Session.SerialRole;
    // Computed from the same response time that the packet carries, so both machines can arrive at
    // the same lead.
    Session.MaxAhead = Serial_Max_Ahead(response);
    Send_Serial_Packet(go, true);
    Flush_Serial_Sends(1800);
    platform::Debug_Printf("KV95 - About to wait for 'GO' response.\n");
    // The guest answers that it holds the scenario; a key ends the wait.
    Flush_Key_Events();
    uint32_t start = Link_Time();
    for (;;) {
        NullModemManager.Service();
        Background_Service();
        uint8_t buffer[256];
        int length = 0;
        SerialPacketType answer{};
        if (NullModemManager.Get(buffer, &length) && Read_Serial_Packet(buffer, length, answer)) {
            if (answer.Command == SERIAL_SCENARIO_OK) break;
            // The guest lacks the scenario, so the file is sent over the same link before the game
            // begins. The slot was checked in Handle when the start button was pressed.
            if (answer.Command == TRANSFER_SCENARIO_REQUEST) {
                platform::Debug_Printf("KV95 - About to call 'Send_Remote_File'.\n");
                ManagerTransferCarrier carrier(NullModemManager);
                if (!Send_Remote_File(Session.ScenarioList[Session.ScenarioSlot]->FileName, carrier)) {
                    platform::Debug_Printf("The scenario did not reach the other player.\n");
                }
                break;
            }
        }
        // The key is only looked at, not taken, so it stays in the queue. The flush before the
        // loop keeps an old key from ending the wait at once.
        if (TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) break;
        // A guest that never answers is not waited for past the link's
        // time-out.
        if (Link_Time() - start > 1200) break;
        platform::Sleep_Milliseconds(1);
    }
    NullModemManager.Reset_Send_Queue();
    return true;
}

// Turns the dialog's choices into the session's player list and the scenario to load. The slot
// must be valid, which Handle makes sure of before it sets Started.
void HostDialog::Start_Game()
{
    const ScenarioDescription& scenario = *Session.ScenarioList[Session.ScenarioSlot];
    auto* me = new NetNode;
    std::memcpy(me->Name, Session.Handle, std::min(sizeof me->Name, sizeof Session.Handle));
    me->Name[sizeof me->Name - 1] = '\0';
    me->Color = Session.Color;
    me->Side = Session.PlayerHouse;
    // The session owns the node from here on; it is freed by Run if the start fails, or by Open
    // the next time.
    Session.Players.Add(me);
    if (!Skirmish) Make_Serial_Players();
    // A skirmish has one human; its opponents are the computer players.
    Session.NumPlayers = Humans();
    CurrentScenario.Set_Scenario_Name(scenario.FileName);
    ScenarioNumber = Session.ScenarioSlot;
}

// Returns true only if a game is to begin. After the loop the order is fixed: the players are set
// up, the guest is told, the settings are written, and only then is the screen closed, with the
// saved game loaded if one was chosen.
bool HostDialog::Run()
{
    Open();
    Set_Draw_Page(&VisibleView);
    Flush_Key_Events();
    Level = REDRAW_ALL;
    while (!Done) {
        Background_Service();
        Handle(Setup_Screen_Turn(Level, [this](int level) { Draw(level); }, *List));
        if (!Skirmish) {
            if (MessageList.Expire()) Level = std::max(Level, int(REDRAW_CHAT));
            Send_Link();
            // Checked again after sending, because Handle may have ended the dialog in this turn.
            // A packet taken now could open a message box over a game about to start.
            if (!Done) {
                Receive();
                if (!Done && Link.Silent()) {
                    int caption = 0;
                    Message_Box_Text_Number(caption, 266, TXT_OK);
                    Done = true;
                    SignOff = false;
                    Started = false;
                }
            }
            NullModemManager.Service();
        }
        // The dialog waits for the player without taking the whole processor.
        platform::Sleep_Milliseconds(1);
    }
    if (Started) {
        Start_Game();
        if (!Skirmish) Go();
    } else if (!Skirmish) {
        Leave_Serial_Dialog(SignOff);
    }
    if (SettingsEdited) Session.Write_Settings();
    // If the screen cannot be closed as asked, as when a load fails, the players are freed and the
    // caller is told that no game began.
    if (!Close_Setup_Screen(Started && Resume, !Skirmish)) {
        Session.Players.Free();
        Started = false;
    } else if (Started && Resume && !Skirmish) {
        Take_Loaded_Serial_Houses();
    }
    return Started;
}

}  // namespace

int Unit_Count_Minimum(bool bases)
{
    return bases ? 0 : 1;
}

int Unit_Count_Maximum(bool bases)
{
    return bases ? 12 : 50;
}

// Keeps the count at the same place in its range when bases are switched. Six units of 0 to 12 are
// half, a fraction of 128 in 256; over 1 to 50 that gives 128 * 49 + 128 = 6400, shifted down to
// 25, plus 1 = 26. Going back, 26 gives a fraction of 130 and again 6. A count outside the old
// range is first drawn to its nearest end.
int Rescale_Unit_Count(int count, bool old_bases, bool new_bases)
{
    const int old_min = Unit_Count_Minimum(old_bases);
    const int old_range = Unit_Count_Maximum(old_bases) - old_min;
    const int new_min = Unit_Count_Minimum(new_bases);
    const int new_range = Unit_Count_Maximum(new_bases) - new_min;
    const int difference = std::clamp(count - old_min, 0, old_range);
    const int fraction = old_range != 0 ? difference * 256 / old_range : difference;
    const int product = std::min(fraction * new_range + 128, 0xFFFFFF);
    return std::clamp(new_min + (product >> 8), new_min, new_min + new_range);
}

// Rounds to the nearest 500, halves upward: 1249 becomes 1000 and 1250 becomes 1500. A negative
// value counts as 0.
int Round_Credits(int value)
{
    return ((std::max(value, 0) + 250) / 500) * 500;
}

bool Serial_Host_Dialog(bool skirmish)
{
    HostDialog dialog(skirmish);
    return dialog.Run();
}

// Overwrites the session's options with the rules' defaults. The ore choice reaches only
// Session.Gravlite here, so a caller has to follow with Set_Ore or Set_Ore_Option, as
// HostDialog::Open does.
void Take_Multiplayer_Defaults()
{
    Session.Credits = Rules.MPDefaultMoney;
    Session.Bases = Rules.IsMPBasesOn;
    Session.Gravlite = Rules.IsMPTiberiumGrow ? 1 : 0;
    Session.Goodies = Rules.IsMPCrates;
    Set_Special(SPECIAL_CAPTURE_THE_FLAG, Rules.IsMPCaptureTheFlag);
    Set_Special(SPECIAL_SHROUD_REGROWS, Rules.IsMPShadowGrow);
    Session.AIPlayers = 0;
    // The middle of the range, so Session.Bases must be set before: 6 units with bases, 25
    // without.
    Session.UnitCount = (Unit_Count_Minimum(Session.Bases) + Unit_Count_Maximum(Session.Bases)) / 2;
}

// Lets code outside the unnamed namespace use Set_Ore.
void Set_Ore_Option(bool on) { Set_Ore(on); }

void Show_Game_Options(CheckListClass& options)
{
    options.Check_Item(OPTION_BASES, Session.Bases);
    options.Check_Item(OPTION_ORE, Session.Gravlite != 0);
    options.Check_Item(OPTION_CRATES, Session.Goodies);
    options.Check_Item(OPTION_FLAG, (SpecialFlags & SPECIAL_CAPTURE_THE_FLAG) != 0);
    options.Check_Item(OPTION_SHROUD, (SpecialFlags & SPECIAL_SHROUD_REGROWS) != 0);
}

// Gauges count from 0, so the smallest unit count and level 1 are taken off the values. Each
// maximum is set before its value, which belongs to the new range.
void Show_Option_Gauges(GaugeClass& units, GaugeClass& tech, GaugeClass& credits)
{
    const bool bases = Session.Bases;
    units.Set_Maximum(Unit_Count_Maximum(bases) - Unit_Count_Minimum(bases));
    units.Set_Value(Session.UnitCount - Unit_Count_Minimum(bases));
    tech.Set_Maximum(MAX_BUILD_LEVEL - 1);
    tech.Set_Value(BuildLevel - 1);
    credits.Set_Maximum(Rules.MPMaxMoney);
    credits.Set_Value(Session.Credits);
}

// The flag is the caller's, so each dialog that keeps one takes the defaults only on its first
// opening and keeps the player's choices later. The clamping runs each time.
void Open_Host_Options(bool& taken, GaugeClass& units, GaugeClass& tech, GaugeClass& credits)
{
    if (!taken) {
        taken = true;
        Take_Multiplayer_Defaults();
    }
    const bool bases = Session.Bases;
    Session.UnitCount = std::clamp(Session.UnitCount, Unit_Count_Minimum(bases), Unit_Count_Maximum(bases));
    // The inner std::max keeps the upper bound from falling below 0, as std::clamp requires
    // ordered bounds.
    Session.Credits = std::clamp(Session.Credits, 0, std::max(Rules.MPMaxMoney, 0));
    Show_Option_Gauges(units, tech, credits);
}

void Read_Game_Options(CheckListClass& options, GaugeClass& units)
{
    const bool bases = options.Is_Checked(OPTION_BASES);
    if (bases != Session.Bases) {
        // Must run before Session.Bases is overwritten, since both the old and the new setting are
        // needed. When bases did not change the count is left alone, so repeated calls cannot
        // shift it by rounding.
        Session.UnitCount = Rescale_Unit_Count(Session.UnitCount, Session.Bases, bases);
        Session.Bases = bases;
        units.Set_Maximum(Unit_Count_Maximum(bases) - Unit_Count_Minimum(bases));
        units.Set_Value(Session.UnitCount - Unit_Count_Minimum(bases));
    }
    Set_Ore(options.Is_Checked(OPTION_ORE));
    Session.Goodies = options.Is_Checked(OPTION_CRATES);
    Set_Special(SPECIAL_CAPTURE_THE_FLAG, options.Is_Checked(OPTION_FLAG));
    Set_Special(SPECIAL_SHROUD_REGROWS, options.Is_Checked(OPTION_SHROUD));
}
