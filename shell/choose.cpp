#include "shell/choose.h"

#include <cstring>
#include <ctime>

#include "editor/mapedit.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "net/chatconnect.h"
#include "net/chatlink.h"
#include "net/netdlg.h"
#include "net/netsetup.h"
#include "net/session.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/event.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loaddlg.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/record.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "net/serialdlg.h"
#include "net/serialhost.h"
#include "net/serialmenu.h"
#include "ui/difficulty.h"
#include "ui/menus.h"
#include "ui/mptype.h"
#include "ui/msglist.h"
#include "ui/msgbox.h"
#include "ui/options.h"

namespace {

// The selections of the choosing loop beyond the menu's own results.
constexpr int SHOW_MENU = 8;
constexpr int MOVIE_PROLOG = 75;
// One minute without input ends the menu in attract mode.
constexpr int ATTRACT_TIMEOUT = 3600;

void Show_Title()
{
    Hide_Mouse_Cursor();
    Load_Title_Screen(false);
    GamePalette = InterfacePalette;
    Copy_View(HiddenView, VisibleView);
    Set_Palette(InterfacePalette);
    Set_Draw_Page(&VisibleView);
    Show_Mouse_Cursor();
}

// The side question of a new campaign and its two answers.
constexpr int TXT_CHOOSE_SIDE = 483;
constexpr int TXT_ALLIES = 473;
constexpr int TXT_SOVIET = 474;
constexpr int HOUSE_GOOD_GUY = 8;

}  // namespace

int32_t Seed = 0;
int32_t CustomSeed = 0;
int ChosenHouse = HOUSE_GOOD_GUY;
int BuildLevel = 1;
const char* CampaignStart = "SCG01EA.INI";

void Seed_Random()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    struct timespec moment {};
    clock_gettime(CLOCK_REALTIME, &moment);
    KeyRandomSource.Seed_Byte(uint8_t((moment.tv_nsec / 1000000) & 0xFF));
    for (int shift = 0; shift < 5; ++shift) KeyRandomSource.Seed_Bit(local.tm_sec >> shift);
    for (int shift = 0; shift < 5; ++shift) KeyRandomSource.Seed_Bit(local.tm_min >> shift);
    KeyRandomSource.Seed_Bit(local.tm_hour);
    KeyRandomSource.Seed_Bit(local.tm_mday);
    KeyRandomSource.Seed_Bit(local.tm_wday);
    KeyRandomSource.Seed_Bit(local.tm_mon + 1);
    KeyRandomSource.Seed_Bit(local.tm_year + 1900);
    if (Session.JustLoaded || Session.Play) return;
    if ((Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) && CustomSeed != 0) Seed = CustomSeed;
    CurrentScenario.SyncRandom.Seed = uint32_t(Seed);
}

void Play_Intro_Prolog()
{
    ChosenHouse = HOUSE_GOOD_GUY;
    Play_Movie_By_Number(MOVIE_PROLOG, THEME_NONE);
}

namespace {

// The state every game starts from, whatever is chosen.
void Prepare_Game_State()
{
    GameRunning = true;
    OutList.Clear();
    DoList.Clear();
    Frame = 0;
    CurrentScenario.MissionTimer = 0;
    CurrentScenario.MissionTimer.Stop();
    PlayerWins = PlayerLoses = PlayerRestarts = false;
    ShowWholeMap = false;
    Session.LocalDefeated = 0;
    Map.Set_Cursor_Shape(nullptr);
    Map.PendingObjectPtr = nullptr;
    Map.PendingObject = nullptr;
    Map.PendingHouse = HOUSE_NONE;
    Session.LoadTicks = 0;
    Session.LoadFrames = 0;
    Session.FrameRate = 30;
    if (Session.ScoreGame >= 0 && Session.ScoreGame < 4) {
        for (int i = 0; i < 4; ++i) Session.Score[i].GameScores[Session.ScoreGame] = -1;
    }
    Map.Set_Default_Mouse(0, false);
}

// The difficulty slider's position as the player's and the computer's
// levels: left the player has it easy, right the computer.
void Take_Difficulty(int position)
{
    static constexpr uint8_t Levels[5][2] = {{0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}};
    if (position < 0 || position > 4) position = 2;
    CurrentScenario.Difficulty = Levels[position][0];
    CurrentScenario.ComputerDifficulty = Levels[position][1];
}

// The first mission's set-up once it is chosen: the scenario read with
// its movies, the screen cleared for its first frame and drawn. False when
// the scenario cannot be read. A saved game loaded is the game: its
// scenario is not begun again.
bool Start_Chosen_Game(int selection, bool loaded)
{
    if (TheKeyboard != nullptr) TheKeyboard->Flush();
    Seed_Random();
    Start_Recording();
    if (!loaded && !Session.JustLoaded) {
        Hide_Mouse_Cursor();
        if (selection != MENU_NEW_CAMPAIGN) {
            BlackPalette.Set_Gradually(15, Background_Service);
            Clear_View_Locked(HiddenPage, 0);
            Clear_View_Locked(VisiblePage, 0);
        }
        Show_Mouse_Cursor();
        SpecialFlags &= ~SPECIAL_PLAY_INTRO;
        char name[sizeof CurrentScenario.ScenarioFileName];
        std::memcpy(name, CurrentScenario.ScenarioFileName, sizeof name);
        if (!Begin_Scenario(name, true)) return false;
    }
    // Only the lockstep's start reads the mark further; a game whose events
    // stay on this machine is done with it here.
    if (Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) Session.JustLoaded = false;
    MessageList.Init(Map.TacPixelX, Map.TacPixelY, 6, 28, 14, -1, -1, 1, 5, 23);
    if (Session.Type != GAME_NORMAL && Session.Type != GAME_SKIRMISH && !Session.Play) Session.Connect_Players();
    Background_Service();
    Hide_Mouse_Cursor();
    BlackPalette.Set_Gradually(15, Background_Service);
    Clear_View_Locked(HiddenPage, 0);
    Clear_View_Locked(VisiblePage, 0);
    Show_Mouse_Cursor();
    Set_Draw_Page(&VisibleView);
    Map.Mark_For_Redraw(true);
    Background_Service();
    Map.Render();
    return true;
}

// The multiplayer choice by the session's game type: a skirmish goes
// straight to its set-up, backing out of that to the choice of game types,
// as does any other type the shell cannot set up again by itself. True
// when a game is set up and the choosing ends.
bool Multiplayer_Setup()
{
    if (Session.Type == GAME_SKIRMISH) {
        if (!Serial_Host_Dialog(true)) Session.Type = GameType(Select_Multiplayer_Type());
    } else if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) {
        // After a serial game both players meet again over the same link:
        // the host in its set-up, the guest in its own; a player who leaves
        // it comes to the serial menu, then to the choice of game types.
        const bool host = Session.SerialRole == ROLE_NULL_HOST || Session.SerialRole == ROLE_DIALLED;
        if (!(host ? Serial_Host_Dialog(false) : Serial_Join_Dialog())) {
            Session.Type = GameType(Serial_Menu());
            if (Session.Type == GAME_NORMAL) Session.Type = GameType(Select_Multiplayer_Type());
        }
    } else if (Session.Type != GAME_IPX) {
        Session.Type = GameType(Select_Multiplayer_Type());
    }
    switch (Session.Type) {
    case GAME_NORMAL:
        return false;
    case GAME_IPX:
        if (!Init_Network() || !Network_Game_Setup()) {
            Session.Type = GAME_NORMAL;
            return false;
        }
        PlayerOptions.Set_Score_Volume(FixedClass(0, 1), false);
        ThemePlayer.Stop();
        return true;
    default:
        PlayerOptions.Set_Score_Volume(FixedClass(0, 1), false);
        ThemePlayer.Stop();
        return true;
    }
}

}  // namespace

int Ask_Campaign_Side()
{
    // The difficulty dialog's picture would stay round the question: the
    // title goes back under it first.
    Hide_Mouse_Cursor();
    Load_Title_Screen(true);
    Show_Mouse_Cursor();
    int caption = 0;
    return Message_Box_Text_Number(caption, TXT_CHOOSE_SIDE, TXT_ALLIES, TXT_SOVIET) == 1 ? 1 : 0;
}

bool Choose_Game(int mode)
{
    (void)mode;
    ChatLink.Start_Listening();
    Prepare_Game_State();
    int selection = Session.Type == GAME_NORMAL ? SHOW_MENU : MENU_MULTIPLAYER;
    ThemePlayer.Queue_Theme(1);
    bool show_title = (SpecialFlags & SPECIAL_PLAY_INTRO) == 0;
    // A playback asked for starts its game without the menu.
    bool choosing = !Start_Playback();
    if (!choosing) {
        ThemePlayer.Stop();
        selection = MENU_TIMED_OUT;
    }
    // The editor's switch opens the first mission for editing, without the
    // menu.
    if (choosing && EditorMode) {
        ThemePlayer.Stop();
        CurrentScenario.Set_Scenario_Name("SCG01EA.INI");
        ShowWholeMap = true;
        Session.Type = GAME_NORMAL;
        choosing = false;
        selection = MENU_TIMED_OUT;
    }
    bool loaded = false;
    while (choosing) {
        if (show_title) {
            Show_Title();
            show_title = false;
        }
        if ((SpecialFlags & SPECIAL_PLAY_INTRO) != 0) selection = MENU_NEW_CAMPAIGN;
        if (selection == SHOW_MENU) selection = Main_Menu(Session.Attract ? ATTRACT_TIMEOUT : 0);
        Background_Service();
        switch (selection) {
        case MENU_INTRO:
            ThemePlayer.Stop();
            // A developer steps back through the movies, one a time.
            if (DebugEnabled) {
                Show_Logo_Movie(1);
            } else {
                Play_Movie_By_Number(MOVIE_PROLOG, THEME_NONE);
            }
            ThemePlayer.Queue_Theme(1);
            selection = SHOW_MENU;
            show_title = true;
            break;
        case MENU_NEW_CAMPAIGN: {
            bool first_run = (SpecialFlags & SPECIAL_PLAY_INTRO) != 0;
            Take_Difficulty(first_run ? 2 : Difficulty_Dialog());
            Forget_Campaign();
            BuildLevel = 1;
            ChosenHouse = HOUSE_GOOD_GUY;
            ThemePlayer.Stop();
            const char* start = "SCG01EA.INI";
            if (first_run) {
                Play_Intro_Prolog();
            } else {
                if (Ask_Campaign_Side() == 1) start = "SCU01EA.INI";
            }
            CampaignStart = start;
            CurrentScenario.Set_Scenario_Name(start);
            Session.Type = GAME_NORMAL;
            choosing = false;
            break;
        }
        case MENU_INTERNET:
            // The chat program arranges the game and hands over its start
            // text; without one the menu comes back.
            if (ChatLink.Start_Packet() != nullptr || Internet_Connect_Dialog()) {
                Session.Type = GAME_INTERNET;
                if (Start_Internet_Game()) {
                    PlayerOptions.Set_Score_Volume(FixedClass(0, 1), false);
                    ThemePlayer.Stop();
                    choosing = false;
                    break;
                }
            }
            selection = SHOW_MENU;
            show_title = true;
            break;
        case MENU_MULTIPLAYER:
            if (Multiplayer_Setup()) {
                choosing = false;
            } else {
                selection = SHOW_MENU;
                show_title = true;
            }
            break;
        case MENU_TIMED_OUT:
            // Left alone in attract mode, the menu gives way to the
            // recording's playback.
            selection = SHOW_MENU;
            if (Session.Attract) {
                Session.Play = true;
                if (Start_Playback()) {
                    ThemePlayer.Stop();
                    selection = MENU_TIMED_OUT;
                    choosing = false;
                }
            }
            break;
        case MENU_LOAD: {
            SaveGameDialogClass dialog(SaveGameDialogClass::LOAD);
            if (dialog.Process()) {
                ThemePlayer.Queue_Theme(0);
                loaded = true;
                choosing = false;
            } else {
                selection = SHOW_MENU;
                show_title = true;
            }
            break;
        }
        case MENU_EXIT:
            ThemePlayer.Stop();
            BlackPalette.Set_Gradually(30, Background_Service);
            return false;
        default:
            // The choices that do not start a game yet bring the menu
            // back.
            selection = SHOW_MENU;
            break;
        }
    }
    return Start_Chosen_Game(selection, loaded);
}
