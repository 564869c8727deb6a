// What the support library asks of the program it runs in. The library
// reaches nothing of the game: where it needs an answer only the game has
// (the data disc, the frame counter, a text of the game's table, ...), it
// calls one of these hooks. Each starts as a default that needs no game
// (written beside it), so that the library and its tests run alone; the game
// installs its own once at start-up, and a test puts its own in place where
// it needs one (and puts the previous set back).
#pragma once

#include <cstdint>

struct LibraryHooks {
    // The data disc the game needs now is there (asked for when it is not);
    // false when the player gave up. Asked before an archive is opened and
    // on every error of an archive-aware file. Default: true.
    bool (*RequireDisc)();
    // The index of the data disc in the drive (0 = A:), -1 when the drive
    // holds none; a drive not ready is asked again until the time-out (in
    // ticks). The search path's disc entry uses it. Default: -1.
    int (*CheckDiscLabel)(int drive, int timeout);
    // Releases what the game holds (sound, cursor, timer) before the library
    // ends the program after a fatal file or disc failure. Default: nothing.
    void (*ReleaseForExit)();
    // Running out of memory where no null can be answered (the global
    // operator new); should not return. Default: none, the library ends the
    // program with "Error - out of memory.".
    void (*OutOfMemory)();
    // The game frame counter: the time of frame countdowns and stopwatches.
    // Default: 0.
    int32_t (*FrameCount)();
    // The text of a number in the game's text table (the debug screen's
    // numbered formats); null for none. Default: null.
    const char* (*TextString)(int number);
    // A movie frame brings a palette of count bytes: the game shows it with
    // the frame (slowly when asked). Default: nothing.
    void (*MoviePalette)(const uint8_t* palette, int32_t count, bool slow);
    // Non-zero when rectangle fills may use the surface's hardware fill (the
    // "HardwareFills" setting). Default: 1.
    int (*HardwareFills)();
    // One line of the serial modem talk for the debug log. Default: the
    // platform's debugger output.
    void (*DebugLog)(const char* text);
};

// The hooks in force; every entry is set (a default where none was given).
const LibraryHooks& Library_Hooks();
// Installs a set: entries left null take the default. Returns the previous
// set, for a test to put back.
LibraryHooks Set_Library_Hooks(const LibraryHooks& hooks);

// Ends the program after a fatal file or disc failure: ReleaseForExit, then
// exit code 255.
[[noreturn]] void Library_Fatal_Exit();
// Ends the program for want of memory: OutOfMemory, then (should it return)
// exit code 255 with "Error - out of memory.".
[[noreturn]] void Library_Out_Of_Memory();

// The system timer's tick count; 0 while no system timer exists. The time of
// every countdown that runs on system ticks.
uint32_t Library_Tick();
