// The game loop: the outer loop over games, one game frame, the wait that
// fills the rest of a frame's time, and the upkeep every waiting loop runs.
#pragma once

#include <cstdint>

// The game frame counter: game time at 15 frames a second; every machine of
// a multiplayer game counts the same frames.
extern int32_t Frame;
// True while a game runs: objects are placed and taken off the map only
// then.
extern bool GameRunning;
// 0 none, 1 options menu, 2 surrender confirmation, 3 special options.
extern uint8_t PendingDialog;
// The scenario editor's mode is on.
extern bool EditorMode;
extern bool PlayerWins;
extern bool PlayerLoses;
extern bool PlayerRestarts;
extern bool CheckMapEachFrame;
// The ticks left over at the frames' ends (the frame's budget, FrameTimer,
// and the stopwatch of its work, TickClock, are in shell/globals.h).
extern uint32_t SpareTicks;
// Each frame's visible view is kept and, once the rules' MovieTime is
// filled, written out as "capNNNN.pcx"; the capture then turns itself off.
extern bool CaptureFrames;
// Frees the frames the capture kept (the end of the program).
void Free_Frame_Capture();

class CycleStopwatchClass;
// The game's processor-cycle stopwatches (the logic pass's CycleTimers): 22,
// made at initialisation on processors with a reliable cycle counter, else
// null. Stopwatch 0 times the frame, 17 the palette cycling, 20 the reading
// of the rules.
extern CycleStopwatchClass*& Benchmarks;
constexpr int BENCH_FRAME = 0;
constexpr int BENCH_PALETTE = 17;
constexpr int BENCH_RULES = 20;

// Initialises the game, then plays one chosen game after another; false
// when the initialisation failed.
bool Run_Game(int argc, char* argv[]);
// One game frame; true when the game is over.
bool Main_Loop();
// The frame's input (keys to the chat line, then the hot keys) and the
// drawing of the screen chain.
void Input_And_Render();
// Opens the dialog a frame's events asked for (PendingDialog) between two
// frames, with the plain pointer, and clears the request.
void Handle_Pending_Dialog();
// One pass of the scenario editor's mode: drawing, input and upkeep, no
// pacing and no game logic; true when the game is over.
bool Editor_Loop();
// Switches the scenario editor's mode on or off: the selection emptied, the
// gadgets built again, the hidden page cleared and the whole screen drawn.
void Toggle_Editor_Mode(bool on);
// Spends what is left of the frame's time on palette cycling, upkeep, input
// and drawing.
void Wait_For_Frame();
// Sound, music, speech and network upkeep; any waiting loop may call it.
void Background_Service();
// One step of the palette colour cycling (only while the player's option
// is on).
void Cycle_Palette();
// The length of this frame in system ticks: 60 over the agreed rate in a
// timed multiplayer game (a rate of 0 counting as 1), else the player's game
// speed.
int Frame_Ticks();

// Shakes the picture on the screen count x 2 times, two lines up or down
// at random from SyncRandom (so at the same frame on every machine), a tick
// each, then puts it back (the earthquake, a falling bridge).
void Shake_Screen(int count);
// Debug and editor: every cell is drawn as if revealed.
extern bool ShowWholeMap;
