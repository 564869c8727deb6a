#include "shell/choose.h"

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/palette.h"
#include "net/chatlink.h"
#include "net/session.h"
#include "shell/debug.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/palettes.h"
#include "shell/special.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/menus.h"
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

}  // namespace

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
