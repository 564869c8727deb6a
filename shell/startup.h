// Program start-up and shutdown: the entry function, the main window and its
// window procedure, the message pump with its handling of the focus, the
// settings the display reads, and the emergency exits.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "shell/special.h"

class FileClass;

// The display mode's size; the height is 400 again once the pages exist.
extern int ScreenWidth;
extern int ScreenHeight;
// The window is the active application (written by the window procedure
// only) and what the pump saw the last time.
extern bool HasFocus;
extern bool HadFocusAtLastPump;
// 0 running; 1 waiting for the window's destruction; 2 destroyed.
extern int ShutdownState;
// The message the pump posts when the focus has come back.
extern uint32_t GotFocusMessage;
extern bool SlowPaletteOption;
// A playing movie may be skipped with Escape (not on the first run).
extern bool MovieSkipAllowed;
// The sound device started: effects play only then.
extern bool SoundAvailable;

// The settings file's name.
extern const char* const SettingsFileName;

// The program's entry: the process exit code. 0 for a normal end (also
// when another game runs in this directory, the command line ends the run or
// the settings file is missing), 255 when the player declines the disk
// space warning or the display cannot be set up.
int WinMain(void* instance, void* previous, const char* command_line, int show_command);

// Opens the window "Kormvale", installs the window procedure and the
// handlers of lost sound buffers and surfaces; the focus message's number.
uint32_t Create_Main_Window(void* instance, int show_command, int width, int height);
void Windows_Procedure(const platform::WindowMessage& message);
// Once a frame and in every waiting loop.
void Pump_Messages();
// Suspends the music, stops all sound and frees the cursor clip.
void Handle_Focus_Loss();
// Stops sound, deletes the mouse cursor and the system timer (both pointers
// cleared); every fatal path runs it.
void Release_System_Objects();
// The [Options] display and network keys of the settings file.
void Read_Video_Options(FileClass& file);
// Free bytes of the current drive.
int64_t Free_Disk_Space();
// The allocator's out-of-memory callback: tells the player and ends the
// program with code 255. Never returns; entered again while it runs (an
// allocation failing inside its own report) it ends the program at once.
[[noreturn]] void Memory_Error_Exit();
