#include "shell/loop.h"

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/sound.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/startup.h"
#include "shell/theme.h"
#include "ui/options.h"

int32_t Frame = 0;
uint32_t GameTicks = 0;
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

bool Run_Game(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    if (!Initialize_Game()) return false;
    while (Choose_Game(1)) {
        ScenarioInitDepth = 0;
        GamePalette.Set_Gradually(15, Background_Service);
        Flush_Key_Events();
        if (Session.Play) Hide_Mouse_Cursor();
        else Show_Mouse_Cursor();
        for (;;) {
            if (Main_Loop()) break;
            // The dialogs the game asks for between frames come with the
            // options screens.
            PendingDialog = 0;
        }
        BlackPalette.Set_Gradually(30, Background_Service);
        Clear_View_Locked(VisiblePage, 0);
        if (Session.Play) {
            Show_Mouse_Cursor();
            Session.Type = GAME_NORMAL;
            Session.Play = false;
        }
    }
    Session.Free_Lists();
    return true;
}

bool Main_Loop()
{
    Pump_Messages();
    uint32_t process_start = TickClock.Elapsed();
    if (SoundAvailable && !ThemePlayer.Still_Playing()) ThemePlayer.Queue_Theme(-2);
    FrameTimer.Set(Frame_Ticks());
    // Input and drawing (the screen chain), the recording, the logic pass
    // and the frame's command events join here as they are built; the order
    // of this function is the lockstep frame.
    Session.LoadTicks += TickClock.Elapsed() - process_start;
    Session.LoadFrames += 1;
    GameTicks += 4;
    Background_Service();
    if (PlayerWins || PlayerLoses || PlayerRestarts) {
        PlayerWins = PlayerLoses = PlayerRestarts = false;
        return !GameRunning;
    }
    ++Frame;
    Wait_For_Frame();
    return !GameRunning;
}

void Wait_For_Frame()
{
    SpareTicks += static_cast<uint32_t>(FrameTimer.Remaining());
    while (FrameTimer.Remaining() > 0) {
        Cycle_Palette();
        Background_Service();
        // Nothing moves the ticks without a running system timer.
        if (TheSystemTimer == nullptr || !TheSystemTimer->Is_Running()) break;
        if (PendingDialog == 0) Pump_Messages();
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
    }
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
    if (changed) Set_Palette(AdjustedPalette);
}
