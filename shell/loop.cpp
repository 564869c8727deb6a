#include "shell/loop.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/bufffile.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/keyframe.h"
#include "library/palette.h"
#include "library/pcx.h"
#include "library/sound.h"
#include "model/logic.h"
#include "library/file.h"
#include "net/netplay.h"
#include "net/chatconnect.h"
#include "net/chatlink.h"
#include "net/chatstart.h"
#include "net/netsetup.h"
#include "net/results.h"
#include "net/nullmgr.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/debug.h"
#include "shell/event.h"
#include "shell/globals.h"
#include "shell/hotkeys.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/palettes.h"
#include "shell/record.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/speech.h"
#include "shell/startup.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/msglist.h"
#include "ui/options.h"
#include "ui/optmenu.h"
#include "ui/score.h"
#include "ui/msgbox.h"

int32_t Frame = 0;
bool GameRunning = false;
uint8_t PendingDialog = 0;
bool EditorMode = false;
bool ShowWholeMap = false;
bool PlayerWins = false;
bool PlayerLoses = false;
bool PlayerRestarts = false;
bool CheckMapEachFrame = false;
uint32_t SpareTicks = 0;
TickTimerClass TickClock(TICK_SYSTEM, false);
bool CaptureFrames = false;
CycleStopwatchClass*& Benchmarks = CycleTimers;

namespace {

// The palette cycling's state between calls.
struct CycleState {
    TickCountdownClass Pulse;
    TickCountdownClass Rotate;
    int Value = 255;
    bool Down = true;
};
CycleState Cycling;

}  // namespace

int Frame_Ticks()
{
    if (Session.Type != GAME_NORMAL && Session.Protocol == COMM_PROTOCOL_MULTI_E_COMP) {
        // A rate of 0 (a peer that needs more than a second a frame) counts
        // as 1: a frame a second, never a division by zero.
        int rate = Session.FrameRate > 0 ? Session.FrameRate : 1;
        return 60 / rate;
    }
    return PlayerOptions.GameSpeed;
}

namespace {

// The frames kept by the frame capture, and the page they are copied from.
struct FrameCapture {
    uint8_t** Frames = nullptr;
    int Count = 0;
    int Capacity = 0;
    bool Prepared = false;
    PixelBufferClass* Page = nullptr;
};
FrameCapture Capture;

constexpr int CAPTURE_BYTES = 640 * 400;

// Writes every captured frame as "capNNNN.pcx" and starts counting again.
void Save_Captured_Frames()
{
    char name[32];
    for (int i = 0; i < Capture.Count; ++i) {
        if (Capture.Frames[i] == nullptr) continue;
        std::memcpy(Capture.Page->Get_Offset(), Capture.Frames[i], CAPTURE_BYTES);
        std::snprintf(name, sizeof(name), "cap%04d.pcx", i);
        BufferedFileClass file(name);
        file.Cache(200000);
        Write_PCX_File(file, *Capture.Page, GamePalette.Data());
    }
    Capture.Count = 0;
}

// One frame of the capture: a copy of the visible view, until the store is
// full; then the store is written out and the capture turns off.
void Capture_Frame()
{
    if (!Capture.Prepared) {
        Capture.Prepared = true;
        Capture.Capacity = (Rules.MovieTime.Raw() * 900 + 128) >> 8;
        Capture.Frames = Capture.Capacity > 0 ? new (std::nothrow) uint8_t*[Capture.Capacity]() : nullptr;
        if (Capture.Frames == nullptr) {
            Capture.Prepared = false;
            CaptureFrames = false;
            return;
        }
        Capture.Page = new PixelBufferClass(640, 400, nullptr);
    }
    if (Capture.Count < Capture.Capacity) {
        Copy_View(VisibleView, *Capture.Page);
        uint8_t*& frame = Capture.Frames[Capture.Count];
        if (frame == nullptr) frame = new (std::nothrow) uint8_t[CAPTURE_BYTES];
        // A frame that finds no memory is left out.
        if (frame != nullptr) std::memcpy(frame, Capture.Page->Get_Offset(), CAPTURE_BYTES);
        ++Capture.Count;
    }
    if (Capture.Count >= Capture.Capacity) {
        CaptureFrames = false;
        Save_Captured_Frames();
    }
}

// Runs a dialog between frames with the plain pointer and no help text.
template <typename Dialog>
void Between_Frames(Dialog dialog)
{
    Map.Help_Text(0);
    Map.Override_Mouse_Shape(0, false);
    dialog();
    Map.Revert_Mouse_Shape();
    PendingDialog = 0;
}

}  // namespace

void Handle_Pending_Dialog()
{
    switch (PendingDialog) {
    case 1:
        Between_Frames([] { Options_Menu(PlayerOptions); });
        break;
    case 2:
        // The player's surrender: asked, then the player's house loses. Any
        // game but single player resigns through the resign event, as the
        // options menu does: every machine takes the house out on the
        // event's frame, and a multiplayer house is defeated, never left
        // losing.
        Between_Frames([] {
            if (!Confirm_Dialog() || PlayerPtr == nullptr) return;
            if (Session.Type == GAME_NORMAL) {
                PlayerPtr->Set_Loser();
            } else {
                OutList.Add(EventClass(EventClass::DESTRUCT));
            }
        });
        break;
    case 3:
        Between_Frames([] { Special_Options_Dialog(); });
        break;
    default:
        break;
    }
}

void Input_And_Render()
{
    if (TheMouseCursor != nullptr) TheMouseCursor->Erase_From_Page(HiddenView, true);
    int key = 0;
    int x = 0;
    int y = 0;
    Map.Input(key, x, y);
    if (key != 0 && Game_Chat_Input(key)) key = 0;
    if (key != 0) Handle_Hot_Keys(key);
    Map.Render();
}

namespace {

// The end of a scenario the frame asked for; false when none did.
bool End_Of_Game()
{
    void (*end)() = PlayerWins ? Win_Scenario : PlayerLoses ? Lose_Scenario : PlayerRestarts ? Restart_Scenario : nullptr;
    if (end == nullptr) return false;
    // An internet game's outcome goes to the chat program that started it.
    if (Session.Type == GAME_INTERNET && (PlayerWins || PlayerLoses) && !ResultsSent) {
        Stop_Game_Timer();
        Send_Statistics_Packet();
    }
    if (TheMouseCursor != nullptr) TheMouseCursor->Erase_From_Page(HiddenView, true);
    PlayerWins = PlayerLoses = PlayerRestarts = false;
    Map.Help_Text(0);
    end();
    return true;
}

}  // namespace

void Free_Frame_Capture()
{
    for (int i = 0; i < Capture.Capacity && Capture.Frames != nullptr; ++i) delete[] Capture.Frames[i];
    delete[] Capture.Frames;
    delete Capture.Page;
    Capture = FrameCapture{};
}

bool Run_Game(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    if (!Initialize_Game()) return false;
    while (Choose_Game(1)) {
        ScenarioInitDepth = 0;
        Vortex.Stop();
        Vortex.Setup_Remap_Tables(CurrentScenario.Theater);
        GamePalette.Set_Gradually(15, Background_Service);
        Flush_Key_Events();
        if (Session.Play) Hide_Mouse_Cursor();
        else Show_Mouse_Cursor();
        // Only an internet game hears the chat program while it runs.
        if (Session.Type != GAME_INTERNET) {
            ChatLink.Stop_Listening();
        } else {
            Start_Game_Results();
        }
        for (;;) {
            if (EditorMode ? Editor_Loop() : Main_Loop()) break;
            Handle_Pending_Dialog();
        }
        if (Session.Type == GAME_INTERNET) Send_Held_Results();
        if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) Send_Sign_Off();
        if ((Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) && !Session.Play) Serial_Sign_Off();
        BlackPalette.Set_Gradually(30, Background_Service);
        Clear_View_Locked(VisiblePage, 0);
        if ((Session.Record || Session.Play) && Session.RecordFile != nullptr) Session.RecordFile->Close();
        if (Session.Play) {
            Show_Mouse_Cursor();
            Session.Type = GAME_NORMAL;
            Session.Play = false;
        }
        if (Session.Type == GAME_INTERNET && ChatStarted) End_Internet_Game();
    }
    Session.Free_Lists();
    return true;
}

bool Main_Loop()
{
    Pump_Messages();
    Grow_Keyframe_Cache();
    if (static_cast<uint32_t>(Frame) >= Session.WatchFrame) Session.Find_Watched_Object();
    uint32_t process_start = TickClock.Elapsed();
    Update_Debug_Status();
    if (Benchmarks != nullptr) Benchmarks[BENCH_FRAME].Start();
    if (SoundAvailable && !ThemePlayer.Is_Theme_Playing()) ThemePlayer.Queue_Theme(THEME_PICK);
    FrameTimer.Set(Frame_Ticks());
    if (!Session.Play && PendingDialog == 0 && HasFocus) Input_And_Render();
    if (Session.Record || Session.Play) Record_Playback_Frame();
    DisplayLayers[LAYER_GROUND].Sort();
    Logic.Process();
    PendingQuake = 0;
    if (MessageList.Expire()) {
        Clear_View_Locked(HiddenPage, 0);
        Map.Mark_For_Redraw(true);
    }
    Session.LoadTicks += TickClock.Elapsed() - process_start;
    Session.LoadFrames += 1;
    Process_Event_Queue();
    Score.GameTime += 4;
    Background_Service();
    if (End_Of_Game()) return !GameRunning;
    ++Frame;
    if (CheckMapEachFrame && !Map.Validate_Templates()) {
        bool stop = false;
        if (Game_Boxes_Ready()) {
            int caption = 0;
            stop = Message_Box(caption, "Map Error!", "Stop", "Continue") == 0;
        } else {
            stop = platform::Message_Box("Kormvale", "Map Error!\n\nYes: Stop    No: Continue", platform::MB_YESNO) ==
                   platform::IDYES;
        }
        if (stop) GameRunning = false;
        Map.Validate_Templates();
    }
    if (CaptureFrames) Capture_Frame();
    if (Benchmarks != nullptr) Benchmarks[BENCH_FRAME].Stop();
    Wait_For_Frame();
    return !GameRunning;
}

bool Editor_Loop()
{
    Map.Render();
    if (TheMouseCursor != nullptr) TheMouseCursor->Erase_From_Page(HiddenView, true);
    int key = 0;
    int x = 0;
    int y = 0;
    Map.Input(key, x, y);
    if (key != 0) Handle_Hot_Keys(key);
    Background_Service();
    Cycle_Palette();
    return !GameRunning;
}

void Toggle_Editor_Mode(bool on)
{
    EditorMode = on;
    ShowWholeMap = on;
    Unselect_All();
    // The gadget list is built again: in the editor's mode without the map's
    // own gadget, with the editor's.
    Map.Init_Buttons();
    if (on) Clear_View_Locked(HiddenPage, 0);
    else Clear_View_Locked(HiddenView, 0);
    Map.Mark_For_Redraw(true);
    Map.Render();
}

void Wait_For_Frame()
{
    SpareTicks += static_cast<uint32_t>(FrameTimer.Remaining());
    // The logic debug page shows how much of the frame was spare.
    FrameIdleCount += static_cast<int32_t>(FrameTimer.Remaining());
    while (FrameTimer.Remaining() > 0) {
        Cycle_Palette();
        Background_Service();
        // Nothing moves the ticks without a running system timer.
        if (TheSystemTimer == nullptr || !TheSystemTimer->Is_Running()) break;
        // A playback takes no orders: its keys are the event queue's, to
        // end it.
        if (Session.Play) {
            Map.Render();
        } else if (PendingDialog == 0) {
            Input_And_Render();
        }
        platform::Sleep_Milliseconds(1);
    }
    Cycle_Palette();
    Background_Service();
}

void Background_Service()
{
    if (SoundAvailable) {
        Service_Sound();
        ThemePlayer.Service();
        Speech_Service();
    }
    if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) Service_IPX_Messages();
    if (Session.Type == GAME_NULL_MODEM || (Session.Type == GAME_MODEM && Session.ModemServiceOn)) {
        NullModemManager.Service();
    }
    // The chat program's heart beats come while an internet game runs.
    if (Session.Type == GAME_INTERNET) ChatLink.Service();
}

void Cycle_Palette()
{
    if (!PlayerOptions.PaletteScroll) return;
    bool changed = false;
    if (Cycling.Pulse.Remaining() == 0) {
        Cycling.Pulse.Set(10);
        if (Cycling.Down) {
            Cycling.Value -= 20;
            if (Cycling.Value <= 32) {
                Cycling.Value = 32;
                Cycling.Down = false;
            }
        } else {
            Cycling.Value += 20;
            if (Cycling.Value >= 150) {
                Cycling.Value = 150;
                Cycling.Down = true;
            }
        }
        RGBClass pulse = GamePalette[15];
        pulse.Fade_Toward(Cycling.Value, BlackColor);
        AdjustedPalette[255] = pulse;
        RGBClass red(63, 20, 20);
        red.Fade_Toward(Cycling.Value, BlackColor);
        AdjustedPalette[103] = red;
        changed = true;
    }
    if (Cycling.Rotate.Remaining() == 0) {
        Cycling.Rotate.Set(15);
        RGBClass last = AdjustedPalette[102];
        for (int i = 102; i > 96; --i) AdjustedPalette[i] = AdjustedPalette[i - 1];
        AdjustedPalette[96] = last;
        changed = true;
    }
    if (!changed) return;
    if (Benchmarks != nullptr) Benchmarks[BENCH_PALETTE].Start();
    Set_Palette(AdjustedPalette);
    if (Benchmarks != nullptr) Benchmarks[BENCH_PALETTE].Stop();
}
