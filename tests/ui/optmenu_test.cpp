// The in-game options menu and the dialogs it leads to, over the kit's first
// mission in-process, worked with scripted keys and clicks on the headless
// display and the manual clock: the options key opens the menu between
// frames, each choice acts, the controls reach the options record, the
// settings file and the command events, and a single-player game stands
// still while the menu is open (a network form runs on underneath).
#include "ui/optmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/buffer.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "houses/house.h"
#include "support/kitgame.h"
#include "ui/gamectrl.h"
#include "ui/options.h"
#include "ui/soundctrl.h"
#include "uifixture.h"

namespace {

TEST(OptionsMenuLayout, TheBoxIsCentredOnTheVisibleView)
{
    struct Case {
        int Width;
        int Height;
        int X;
        int Y;
    };
    // The division truncates toward zero, also for a view narrower than the
    // box.
    const Case cases[] = {{640, 400, 96, 100}, {641, 401, 96, 100}, {320, 200, -64, 0}};
    for (const Case& test : cases) {
        PixelBufferClass page(test.Width, test.Height, nullptr);
        VisibleView.Attach(&page, 0, 0, test.Width, test.Height);
        PlayerOptionsClass options;
        EXPECT_EQ(options.OptionWidth, 0);
        Set_Options_Menu_Layout(options);
        EXPECT_EQ(options.OptionX, test.X) << test.Width;
        EXPECT_EQ(options.OptionY, test.Y) << test.Height;
        EXPECT_EQ(options.OptionWidth, 448);
        EXPECT_EQ(options.OptionHeight, 200);
        EXPECT_EQ(options.OptionButtonHeight, 18);
        EXPECT_EQ(options.OptionButtonTop, 42);
        EXPECT_EQ(options.OptionBottomRow, 162);
        VisibleView.Attach(&VisiblePage, 0, 0, 640, 480);
    }
}

// Scripted input: keys and clicks, queued before the dialog runs and taken
// one an input, in their order.
struct Step {
    enum Kind { KEY, KEY_PRESS_ONLY, CLICK } What;
    int A;
    int B = 0;
};
Step Key(uint16_t scancode) { return {Step::KEY, scancode}; }
Step Click_At(int x, int y) { return {Step::CLICK, x, y}; }

constexpr uint16_t SCAN_C = 0x06;
constexpr uint16_t SCAN_R = 0x15;
constexpr uint16_t SCAN_Y = 0x1C;

void Queue_Steps(const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        switch (step.What) {
        case Step::KEY:
            Press_Key(uint16_t(step.A));
            break;
        case Step::KEY_PRESS_ONLY: {
            platform::InputEvent down;
            down.Kind = platform::InputEvent::KEY_DOWN;
            down.Scancode = uint16_t(step.A);
            platform::Inject_Input_Event(down);
            break;
        }
        case Step::CLICK:
            // Apart in time, so that no two make a double click.
            platform::Manual_Clock_Advance(600);
            Button(true, step.A, step.B);
            Button(false, step.A, step.B);
            break;
        }
    }
    // Whatever a faulty dialog left waiting, these close it and the menu.
    for (int i = 0; i < 4; ++i) Press_Key(SCAN_ESCAPE);
}

// The menu's buttons with the default 640x400 view: the box at (96, 100),
// the centre column 42 pixels below its top and 20 apart, resume and
// restate on the bottom row.
constexpr int BOX_X = 96;
constexpr int BOX_Y = 100;
int Column_Y(int row) { return BOX_Y + 42 + 20 * row + 5; }
constexpr int BOTTOM_Y = BOX_Y + 162 + 5;
constexpr int RESUME_X = BOX_X + 34 + 90;
constexpr int RESTATE_X = BOX_X + 448 - 214 + 90;

class OptionsMenu : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        ASSERT_TRUE(Begin_Game());
        Set_Options_Menu_Layout(PlayerOptions);
        Main_Loop();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        Session.Type = GAME_NORMAL;
        PlayerOptions = PlayerOptionsClass();
        Set_Options_Menu_Layout(PlayerOptions);
    }
    virtual bool Begin_Game() { return Begin_First_Mission(false); }
    void Reset()
    {
        Pump_Window_Messages();
        Flush_Key_Events();
        OutList.Clear();
        PendingDialog = 0;
        PlayerRestarts = false;
        std::remove("VANTREL.INI");
    }
    // The menu opened the way the game opens it: the options key read in
    // a frame queues the request, whose event opens the menu between
    // frames; the steps are queued for it once the frame is over. The
    // frames the game ran while the menu was open.
    int Open_Menu(const std::vector<Step>& steps)
    {
        Press_Key(SCAN_ESCAPE);
        Main_Loop();
        EXPECT_EQ(PendingDialog, 1);
        Pump_Window_Messages();
        Flush_Key_Events();
        Queue_Steps(steps);
        const int32_t frame = Frame;
        Handle_Pending_Dialog();
        EXPECT_EQ(PendingDialog, 0);
        return Frame - frame;
    }
    static std::string Settings()
    {
        std::ifstream file("VANTREL.INI");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static bool Queued(EventClass::EventType type, const EventClass** found = nullptr)
    {
        for (int i = 0; i < OutList.Count; ++i) {
            if (OutList[i].Type != type) continue;
            if (found != nullptr) *found = &OutList[i];
            return true;
        }
        return false;
    }
};

// The briefings told through the platform's box: the kit's first
// mission's text.
struct Briefings {
    static inline int Shown = 0;
    static int Hook(const char*, const char* text, unsigned)
    {
        if (text != nullptr && std::strstr(text, "Take the landing ground.") != nullptr) ++Shown;
        return platform::IDOK;
    }
};

TEST_F(OptionsMenu, InSinglePlayerEachChoiceActsWhileTheGameStandsStill)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        bool Written;   // the settings file written (resume)
        bool Restarts;  // the restart request left for the game loop
        bool Exits;     // an EXIT event queued
        bool Restates;  // the briefing shown again
    } cases[] = {
        {"Escape resumes", {}, true, false, false, false},
        {"a click outside the box resumes", {Click_At(20, 380)}, true, false, false, false},
        {"the resume button", {Click_At(RESUME_X, BOTTOM_Y)}, true, false, false, false},
        {"the restate button", {Click_At(RESTATE_X, BOTTOM_Y)}, false, false, false, true},
        // Down from resume reaches restate; Return acts on its release.
        {"Return's press alone does nothing", {Key(SCAN_DOWN), {Step::KEY_PRESS_ONLY, SCAN_RETURN}}, true, false,
         false, false},
        {"Down and Return restate", {Key(SCAN_DOWN), Key(SCAN_RETURN)}, false, false, false, true},
        // The abort question: abort, cancel (back to the menu), restart.
        {"abort, first button", {Click_At(320, Column_Y(4)), Key(SCAN_A)}, false, false, true, false},
        {"abort, cancelled", {Click_At(320, Column_Y(4)), Key(SCAN_C)}, true, false, false, false},
        {"abort, restart", {Click_At(320, Column_Y(4)), Key(SCAN_R)}, false, true, false, false},
        // A click in the box but off the buttons does nothing: the menu
        // is still open for the abort question.
        {"a click in the box", {Click_At(BOX_X + 10, BOX_Y + 20), Click_At(320, Column_Y(4)), Key(SCAN_R)}, false,
         true, false, false},
        // Six Downs from resume reach abort through restate and load.
        {"Down wraps",
         {Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN),
          Click_At(320, Column_Y(4)), Key(SCAN_R)},
         false, true, false, false},
        // The saved-game choices stay in the menu.
        {"load, save and delete stay",
         {Click_At(320, Column_Y(0)), Click_At(320, Column_Y(1)), Click_At(320, Column_Y(2))}, true, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MovieSkipAllowed = false;
        Briefings::Shown = 0;
        platform::MessageBoxHook old = platform::Set_Message_Box_Hook(Briefings::Hook);
        EXPECT_EQ(Open_Menu(c.Steps), 0);
        platform::Set_Message_Box_Hook(old);
        EXPECT_EQ(Settings().find("GameSpeed=3") != std::string::npos, c.Written);
        EXPECT_EQ(PlayerRestarts, c.Restarts);
        EXPECT_EQ(Queued(EventClass::EXIT), c.Exits);
        // The mission has no briefing movie: its text is told again (by
        // the platform's box on this display), and no movie is played.
        EXPECT_EQ(Briefings::Shown, c.Restates ? 1 : 0);
        EXPECT_FALSE(MovieSkipAllowed);
        // The flash after the briefing leaves black black.
        EXPECT_TRUE(BlackPalette == PaletteClass(RGBClass(0, 0, 0)));
        Reset();
    }
    MovieSkipAllowed = true;
}

// The map and the sidebar stay drawn behind the menu and the dialogs it
// opens: what shows beside the menu's box while the briefing is told again
// from it is what showed before the menu opened. Before, the map was cleared
// to black behind the menu.
struct Behind {
    static inline std::vector<uint8_t> Seen;
    static void Take()
    {
        Seen.clear();
        VisiblePage.Lock();
        // The strips left and right of the box, over the map and the sidebar.
        for (int y = 0; y < VisiblePage.Get_Height(); y += 3) {
            for (int x = 0; x < VisiblePage.Get_Width(); x += 3) {
                if (x >= BOX_X - 4 && x < BOX_X + 448 + 4) continue;
                Seen.push_back(uint8_t(Get_Pixel(VisiblePage, x, y)));
            }
        }
        VisiblePage.Unlock();
    }
    static int Hook(const char*, const char*, unsigned)
    {
        Take();
        return platform::IDOK;
    }
};

TEST_F(OptionsMenu, TheMapStaysDrawnBehindTheMenuAndItsDialogs)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
    } cases[] = {
        {"the briefing told again", {Click_At(RESTATE_X, BOTTOM_Y)}},
        // Game controls, visual controls and done, done; then the briefing.
        {"the controls dialogs, then the briefing",
         {Click_At(320, Column_Y(3)), Click_At(320, 241), Click_At(486, 287), Click_At(318, 310),
          Click_At(RESTATE_X, BOTTOM_Y)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        for (int frame = 0; frame < 5; ++frame) Main_Loop();
        Behind::Take();
        const std::vector<uint8_t> before = Behind::Seen;
        ASSERT_GT(std::count_if(before.begin(), before.end(), [](uint8_t p) { return p != 0; }),
                  int(before.size() / 4))
            << "the map and sidebar were not drawn before the menu";
        Behind::Seen.clear();
        MovieSkipAllowed = false;
        platform::MessageBoxHook old = platform::Set_Message_Box_Hook(Behind::Hook);
        Open_Menu(c.Steps);
        platform::Set_Message_Box_Hook(old);
        MovieSkipAllowed = true;
        ASSERT_EQ(Behind::Seen.size(), before.size()) << "no box was shown";
        size_t same = 0;
        for (size_t i = 0; i < before.size(); ++i) same += Behind::Seen[i] == before[i] ? 1 : 0;
        EXPECT_GT(same, before.size() * 9 / 10) << "of " << before.size() << " pixels beside the box";
        Reset();
    }
}

TEST_F(OptionsMenu, TheRestartChoiceRestartsTheMission)
{
    ASSERT_NE(PlayerPtr, nullptr);
    const int32_t credits = PlayerPtr->Credits;
    PlayerPtr->Credits += 1234;
    Open_Menu({Click_At(320, Column_Y(4)), Key(SCAN_R)});
    ASSERT_TRUE(PlayerRestarts);
    Main_Loop();
    EXPECT_FALSE(PlayerRestarts);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Credits, credits);
}

TEST_F(OptionsMenu, TheGameControlsSetSpeedAndScrollRateThroughTheMenu)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        int Speed;
        int Scroll;
        bool Event;
    } cases[] = {
        // Right moves the selected speed slider a position toward the
        // fastest; Return on it takes the sliders over and closes.
        {"one step faster", {Click_At(320, Column_Y(3)), Key(SCAN_RIGHT), Key(SCAN_RETURN)}, 2, 3, true},
        {"to the fastest and OK",
         {Click_At(320, Column_Y(3)), Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_RIGHT),
          Click_At(320, (400 - 282) / 2 + 246 + 5)},
         0, 3, true},
        // Down selects the scroll slider; Left makes it slower.
        {"scroll rate slower", {Click_At(320, Column_Y(3)), Key(SCAN_DOWN), Key(SCAN_LEFT), Key(SCAN_RETURN)}, 3, 4,
         false},
        {"Escape drops the change", {Click_At(320, Column_Y(3)), Key(SCAN_RIGHT), Key(SCAN_ESCAPE)}, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Open_Menu(c.Steps);
        EXPECT_EQ(PlayerOptions.GameSpeed, c.Speed);
        EXPECT_EQ(PlayerOptions.ScrollRate, c.Scroll);
        const EventClass* event = nullptr;
        EXPECT_EQ(Queued(EventClass::GAMESPEED, &event), c.Event);
        if (event != nullptr) {
            EXPECT_EQ(int(event->Word_At(5)), c.Speed);
        }
        // The menu's resume writes what the controls set.
        EXPECT_NE(Settings().find("GameSpeed=" + std::to_string(c.Speed)), std::string::npos);
        EXPECT_NE(Settings().find("ScrollRate=" + std::to_string(c.Scroll)), std::string::npos);
        PlayerOptions.GameSpeed = 3;
        PlayerOptions.ScrollRate = 3;
        Reset();
    }
}

TEST_F(OptionsMenu, TheVisualControlsChangeThePictureSettingsAtOnce)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        int Brightness;  // the stored factors, raw
        int Color;
        int Contrast;
        int Tint;
    } cases[] = {
        // A step is the thumb's 40: 128 + 40 = 168 gives 64 + 84.
        {"brightness one step", {Key(SCAN_RIGHT)}, 148, 128, 128, 128},
        // Down cycles the four sliders and reset back to brightness.
        {"Down comes round to brightness",
         {Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_RIGHT)}, 148, 128,
         128, 128},
        {"tint down a step", {Key(SCAN_UP), Key(SCAN_UP), Key(SCAN_LEFT)}, 128, 128, 128, 88},
        // The sliders stop at 215: brightness and contrast reach 0.67,
        // colour and tint 0.84.
        {"as high as they go",
         {Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_DOWN), Key(SCAN_RIGHT), Key(SCAN_RIGHT),
          Key(SCAN_RIGHT), Key(SCAN_DOWN), Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_DOWN),
          Key(SCAN_RIGHT), Key(SCAN_RIGHT), Key(SCAN_RIGHT)},
         171, 215, 171, 215},
        // Up from brightness is the reset button.
        {"reset", {Key(SCAN_RIGHT), Key(SCAN_DOWN), Key(SCAN_LEFT), Key(SCAN_UP), Key(SCAN_UP), Key(SCAN_RETURN)},
         128, 128, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Queue_Steps(c.Steps);
        Visual_Controls_Dialog();
        EXPECT_EQ(PlayerOptions.Brightness.Raw(), c.Brightness);
        EXPECT_EQ(PlayerOptions.Color.Raw(), c.Color);
        EXPECT_EQ(PlayerOptions.Contrast.Raw(), c.Contrast);
        EXPECT_EQ(PlayerOptions.Tint.Raw(), c.Tint);
        // Only the settings' next writer writes them.
        EXPECT_EQ(Settings(), "");
        PlayerOptions = PlayerOptionsClass();
        Set_Options_Menu_Layout(PlayerOptions);
        Reset();
    }
    // From the menu, through the game controls: the menu's resume writes
    // the brightness the visual controls set.
    Open_Menu({Click_At(320, Column_Y(3)), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_RETURN), Key(SCAN_RIGHT)});
    EXPECT_EQ(PlayerOptions.Brightness.Raw(), 148);
    EXPECT_NE(Settings().find("Brightness=0.6"), std::string::npos) << Settings();
}

TEST_F(OptionsMenu, TheSpecialOptionsTravelAsAnEventAndOnlyCancelDropsThem)
{
    const uint32_t flags = SpecialFlags;
    SpecialFlags = 0xC0 | 0x20;
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        bool Event;
        uint32_t Sent;
    } cases[] = {
        {"Escape sends them unchanged", {}, true, 0xC0 | 0x20},
        {"OK sends them unchanged", {Click_At(118, 336)}, true, 0xC0 | 0x20},
        {"both boxes flipped", {Click_At(120, 80), Click_At(120, 100)}, true, 0xC0 | 0x02},
        {"cancel drops them", {Click_At(120, 100), Click_At(440, 336)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Queue_Steps(c.Steps);
        Special_Options_Dialog();
        const EventClass* event = nullptr;
        ASSERT_EQ(Queued(EventClass::SPECIAL, &event), c.Event);
        if (event != nullptr) {
            EXPECT_EQ(event->Word_At(5), c.Sent);
        }
        // The options change only when the event executes.
        EXPECT_EQ(SpecialFlags, 0xC0u | 0x20u);
        Reset();
    }
    SpecialFlags = flags;
}

// The music and sound dialog: the track list starts on the theme playing,
// play and Space queue the selected track, stop quiets the music, the
// switches and volumes reach the options at once.
TEST_F(OptionsMenu, TheSoundControlsPlayStopAndSetTheMusicOptions)
{
    ASSERT_TRUE(SoundAvailable);
    // The themes the list offers, in order; the second plays, so that its
    // selection is no default.
    std::vector<int> allowed;
    for (int theme = 0; theme < THEME_COUNT; ++theme) {
        if (ThemePlayer.May_Play(theme)) allowed.push_back(theme);
    }
    ASSERT_GE(allowed.size(), 3u);
    const int playing = allowed[1];
    const int next = allowed[2];
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        int Queued;  // the theme asked for; THEME_NONE: not looked at
        bool Playing;
        bool Repeat;
        bool Shuffle;
        int MusicVolume;
        int SoundVolume;
    } cases[] = {
        {"Space plays the selected track: the one playing", {Key(SCAN_SPACE)}, playing, true, false, false, 153, 204},
        {"the play button", {Click_At(110, 318)}, playing, true, false, false, 153, 204},
        {"Down selects the next track allowed", {Key(SCAN_DOWN), Key(SCAN_SPACE)}, next, true, false, false, 153, 204},
        {"stop", {Click_At(74, 318)}, THEME_NONE, false, false, false, 153, 204},
        {"repeat and shuffle", {Click_At(370, 318), Click_At(230, 318)}, THEME_NONE, true, true, true, 153, 204},
        {"repeat twice", {Click_At(370, 318), Click_At(370, 318)}, THEME_NONE, true, false, false, 153, 204},
        // A click outside the box closes the dialog as OK does.
        {"a click outside closes", {Click_At(10, 10), Click_At(370, 318)}, THEME_NONE, true, false, false, 153,
         204},
        // A click on the track beside the thumb moves it by the thumb's 16.
        {"the effect volume up a step", {Click_At(536, 138)}, THEME_NONE, true, false, false, 153, 220},
        // The music slider taken down to 0: closing stops the music.
        {"the music volume down to nothing",
         std::vector<Step>(10, Click_At(325, 114)), THEME_NONE, false, false, false, 0, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ThemePlayer.Stop();
        ThemePlayer.Queue_Theme(THEME_NONE);
        ASSERT_GE(ThemePlayer.Play_Theme(playing), 0);
        Queue_Steps(c.Steps);
        Sound_Controls_Dialog();
        // The theme asked for waits, or has started already.
        if (c.Queued != THEME_NONE) {
            EXPECT_TRUE(ThemePlayer.Queued_Theme() == c.Queued || ThemePlayer.What_Is_Playing() == c.Queued);
        }
        EXPECT_EQ(ThemePlayer.Is_Theme_Playing(), c.Playing);
        EXPECT_EQ(PlayerOptions.IsScoreRepeat, c.Repeat);
        EXPECT_EQ(PlayerOptions.IsScoreShuffle, c.Shuffle);
        EXPECT_EQ(PlayerOptions.ScoreVolume.Raw(), c.MusicVolume);
        EXPECT_EQ(PlayerOptions.Volume.Raw(), c.SoundVolume);
        // The game controls write the settings, not this dialog.
        EXPECT_EQ(Settings(), "");
        PlayerOptions = PlayerOptionsClass();
        Set_Options_Menu_Layout(PlayerOptions);
        PlayerOptions.Set_Score_Volume(PlayerOptions.ScoreVolume, false);
        Reset();
    }
    // From the menu through the game controls' sound button: the menu's
    // resume writes the switch.
    Open_Menu({Click_At(320, Column_Y(3)), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_DOWN), Key(SCAN_RETURN),
               Click_At(370, 318)});
    EXPECT_TRUE(PlayerOptions.IsScoreRepeat);
    EXPECT_NE(Settings().find("IsScoreRepeat=yes"), std::string::npos) << Settings();
}

// A skirmish on the kit's skirmish map: one person and three computer
// players, a session other than single player.
class NetworkMenu : public OptionsMenu {
protected:
    bool Begin_Game() override
    {
        Skirmish_Session(2, true, 6);
        return Begin("SCM01EA.INI");
    }
};

// Outside single player the menu runs the game on underneath and offers
// five buttons: save and resign become events, the abort question asks yes
// or no.
TEST_F(NetworkMenu, TheGameRunsOnAndChoicesBecomeEvents)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        EventClass::EventType Event;  // EMPTY: none
        bool Written;
    } cases[] = {
        {"Escape resumes", {}, EventClass::EMPTY, true},
        {"save", {Click_At(320, Column_Y(1))}, EventClass::SAVEGAME, false},
        // The yes-or-no question is answered yes, or no.
        {"resign", {Click_At(320, Column_Y(2)), Key(SCAN_RETURN)}, EventClass::DESTRUCT, false},
        {"resign refused", {Click_At(320, Column_Y(2)), Key(SCAN_ESCAPE)}, EventClass::EMPTY, false},
        {"abort", {Click_At(320, Column_Y(4)), Key(SCAN_Y)}, EventClass::EXIT, false},
        // There is no restate button: the bottom right is outside the
        // buttons, inside the box.
        {"no restate", {Click_At(RESTATE_X, BOTTOM_Y), Click_At(320, Column_Y(4)), Key(SCAN_Y)}, EventClass::EXIT,
         false},
        // Up from resume wraps from resign to resume: the fourth Up is
        // resume again, which Return chooses.
        {"Up wraps over resign to resume", {Key(SCAN_UP), Key(SCAN_UP), Key(SCAN_UP), Key(SCAN_UP), Key(SCAN_RETURN)},
         EventClass::EMPTY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_GT(Open_Menu(c.Steps), 0);
        if (c.Event == EventClass::EMPTY) {
            EXPECT_EQ(OutList.Count, 0);
        } else {
            EXPECT_TRUE(Queued(c.Event));
        }
        EXPECT_EQ(Settings().find("GameSpeed=3") != std::string::npos, c.Written);
        Reset();
    }
}

// The surrender question between frames: in single player a yes makes
// the player's house lose at once; in any other game the yes is the resign
// event, which every machine executes on its frame, and nothing changes
// here before it. A no does nothing.
TEST_F(OptionsMenu, TheSurrenderQuestionMakesThePlayerLose)
{
    PendingDialog = 2;
    Queue_Steps({Key(SCAN_RETURN)});
    Handle_Pending_Dialog();
    EXPECT_TRUE(PlayerPtr->IsLosing);
    EXPECT_EQ(OutList.Count, 0);
}

TEST_F(NetworkMenu, TheSurrenderQuestionSendsTheResignEvent)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        PendingDialog = 2;
        Queue_Steps({Key(yes ? SCAN_RETURN : SCAN_ESCAPE)});
        Handle_Pending_Dialog();
        EXPECT_EQ(PendingDialog, 0);
        EXPECT_FALSE(PlayerPtr->IsLosing);
        EXPECT_EQ(Queued(EventClass::DESTRUCT), yes);
        EXPECT_EQ(OutList.Count, yes ? 1 : 0);
        Reset();
    }
}

// Outside single player the speed changes on the event's frame for every
// player; the settings file takes it at once.
TEST_F(NetworkMenu, TheSpeedWaitsForItsEvent)
{
    PendingDialog = 1;
    Queue_Steps({Key(SCAN_RIGHT), Key(SCAN_RETURN)});
    Game_Controls_Dialog();
    EXPECT_EQ(PlayerOptions.GameSpeed, 3);
    const EventClass* event = nullptr;
    ASSERT_TRUE(Queued(EventClass::GAMESPEED, &event));
    EXPECT_EQ(event->Word_At(5), 2u);
    EXPECT_NE(Settings().find("GameSpeed=2"), std::string::npos);
    PendingDialog = 0;
    Pump_Window_Messages();
    Flush_Key_Events();
    Main_Loop();
    EXPECT_EQ(PlayerOptions.GameSpeed, 2);
}

}  // namespace
