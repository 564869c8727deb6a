#include "shell/choose.h"

#include <ctime>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "net/chatlink.h"
#include "net/session.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/menus.h"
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
    if (Session.Play) return;
    if ((Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) && CustomSeed != 0) Seed = CustomSeed;
    CurrentScenario.SyncRandom.Seed = uint32_t(Seed);
}

bool Choose_Game(int mode)
{
    (void)mode;
    ChatLink.Start_Listening();
    int selection = Session.Type == GAME_NORMAL ? SHOW_MENU : MENU_MULTIPLAYER;
    ThemePlayer.Queue_Theme(1);
    bool show_title = (SpecialFlags & SPECIAL_PLAY_INTRO) == 0;
    bool first_run_asked = false;
    for (;;) {
        if (show_title) {
            Show_Title();
            show_title = false;
        }
        if ((SpecialFlags & SPECIAL_PLAY_INTRO) != 0 && !first_run_asked) {
            // The first run goes to a new campaign, once; until campaigns
            // start from here that brings the menu with its title.
            first_run_asked = true;
            selection = SHOW_MENU;
            show_title = true;
            continue;
        }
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
            // The difficulty slider's middle (the player's and the
            // computer's level 1), which the first run always takes.
            CurrentScenario.Difficulty = 1;
            CurrentScenario.ComputerDifficulty = 1;
            BuildLevel = 1;
            ChosenHouse = HOUSE_GOOD_GUY;
            ThemePlayer.Stop();
            if ((SpecialFlags & SPECIAL_PLAY_INTRO) != 0) {
                Play_Movie_By_Number(MOVIE_PROLOG, THEME_NONE);
                CampaignStart = "SCG01EA.INI";
            } else {
                int caption = 0;
                int side = Message_Box_Text_Number(caption, TXT_CHOOSE_SIDE, TXT_ALLIES, TXT_SOVIET);
                CampaignStart = side == 1 ? "SCU01EA.INI" : "SCG01EA.INI";
            }
            Session.Type = GAME_NORMAL;
            // The campaign's first mission starts with the scenarios; until
            // they can be read the menu comes back.
            if (TheKeyboard != nullptr) TheKeyboard->Flush();
            Seed_Random();
            ThemePlayer.Queue_Theme(1);
            selection = SHOW_MENU;
            show_title = true;
            break;
        }
        case MENU_EXIT:
            ThemePlayer.Stop();
            BlackPalette.Set_Gradually(30, Background_Service);
            return false;
        case MENU_TIMED_OUT:
            // A recorded game to play back comes with the recordings.
        default:
            selection = SHOW_MENU;
            break;
        }
    }
}
