// The display, keyboard, timer and sound of a started game, in-process on
// the headless display and the manual clock, in a copy of the data set.
#pragma once

#include <cstring>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "display/screen.h"
#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/sound.h"
#include "library/timer.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shell/startup.h"
#include "support/testsupport.h"
#include "ui/msglist.h"

// What a started game leaves behind that the next one would trip on, put
// back as the test found it: the scenario played last (it decides where a
// win leads: the campaign map, the next mission) and the spacing a dialog
// printed its texts with.
class KeptShellState {
public:
    KeptShellState()
        : Number(ScenarioNumber), Gaps{CharGap, LineGap}, Special(SpecialFlags), OldDrawPage(DrawPage)
    {
        std::memcpy(Name, CurrentScenario.ScenarioFileName, sizeof Name);
    }
    ~KeptShellState()
    {
        std::memcpy(CurrentScenario.ScenarioFileName, Name, sizeof Name);
        ScenarioNumber = Number;
        CharGap = Gaps[0];
        LineGap = Gaps[1];
        // The skirmish set-up takes the game's options (the shroud that
        // grows back among them) into the flags: a later frame on a screen
        // without a map would regrow its shroud and redraw it whole.
        SpecialFlags = Special;
        // A message box leaves the visible view the page drawn on (its
        // callers redraw their screens): the next game would draw there.
        Set_Draw_Page(OldDrawPage);
    }
    KeptShellState(const KeptShellState&) = delete;
    KeptShellState& operator=(const KeptShellState&) = delete;

private:
    char Name[sizeof CurrentScenario.ScenarioFileName];
    int Number;
    int32_t Gaps[2];
    uint32_t Special;
    ViewPortClass* OldDrawPage;
};

class GameScreen {
public:
    explicit GameScreen(bool data_set = true)
    {
        Old = std::filesystem::current_path().string();
        if (data_set) {
            std::filesystem::copy(testsupport::Data_Dir(), Dir.Path(), std::filesystem::copy_options::recursive);
        }
        std::filesystem::current_path(Dir.Path());
        // A test that freed its map's cells may leave the view on its way
        // somewhere and cells marked: with no cells there is nothing to
        // scroll over or draw, as in a program that read no map yet.
        if (Map.Cells.Length() == 0) {
            Map.DesiredTacticalCoord = Map.TacticalCoord;
            CellRedraw.Resize(0);
        }
        // A message another game left (one that never ran this screen's
        // teardown) would expire during this screen's frames and redraw it.
        MessageList.Clear();
        // As in a program just started: nothing drawn on yet, frame 0.
        Set_Draw_Page(static_cast<ViewPortClass*>(nullptr));
        Frame = 0;
        platform::Manual_Clock_Enable(true);
        platform::Platform_Start();
        new SystemTimerClass(60);
        new KeyboardClass();
        Create_Main_Window(nullptr, 1, 640, 400);
        SoundAvailable = Init_Sound(nullptr, 16, false, 22050, 0);
        Set_Video_Mode(640, 400, 8);
        VisiblePage.Init(640, 400, nullptr, 0, GBC_VISIBLE);
        HiddenPage.Init(640, 400, nullptr, 0, 0);
        VisibleView.Attach(&VisiblePage, 0, 0, 640, 400);
        HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
        new MouseCursorClass(&VisibleView, 48, 48);
        HasFocus = HadFocusAtLastPump = true;
    }
    ~GameScreen()
    {
        // The gadgets a game put on the screen (its scenario builds them)
        // leave with it: the next screen starts with none, as a new run does,
        // and with the sidebar hidden, so that its first frame shows it and
        // puts its buttons back (a sidebar left shown has no buttons).
        Map.Activate(0);
        ScreenGadgets = nullptr;
        // Nor does a message of this screen's expire during the next one's
        // frames and ask for its whole redraw.
        MessageList.Clear();
        Free_Game_Data();
        Release_System_Objects();
        delete TheKeyboard;
        VisiblePage.Init(0, 0, nullptr, 0, 0);
        HiddenPage.Init(0, 0, nullptr, 0, 0);
        Restore_Video_Mode();
        platform::Set_Window_Procedure(nullptr);
        platform::Platform_Stop();
        // A key a test pressed and released without a pass taking the
        // release would stay held for the next screen, and input injected
        // that no pass took would reach it.
        platform::Reset_Input_State();
        platform::Clear_Window_Messages();
        platform::Manual_Clock_Enable(false);
        std::filesystem::current_path(Old);
    }
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    KeptShellState Kept;  // first: put back after everything else
    testsupport::TempDir Dir;
    std::string Old;
};
