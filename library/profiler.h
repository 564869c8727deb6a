// A development aid that records where the program spends its time: once a
// millisecond the instruction address of the thread that started profiling
// (or of the system timer's thread while its callback runs) is stored,
// relative to the start of the program's code, in a table of 60,000
// entries. Stopping writes the table to "profile.bin": the value 1000, then
// one little-endian 32-bit entry per sample. The game never starts it.
// Writes through the numbered file handles (library/archfile.h): asks what
// they ask.
#pragma once

#include <cstdint>

constexpr int PROFILE_ENTRIES = 60000;
constexpr uint32_t PROFILE_MARK = 1000;

// Starts profiling the calling thread; does nothing when already running.
void Start_Profiler();
// Stops profiling and writes "profile.bin" (nothing without a running
// profiler, or when the file cannot be made).
void Stop_Profiler();
bool Profiler_Running();
// One sample (the 1 ms timer's routine); stops profiling once the table is
// full.
void Profiler_Sample();
// Entries in the table, the mark at entry 0 included.
int Profiler_Sample_Count();

// The instruction address last sampled.
extern uintptr_t ProfileCurrentLocation;

// Function entry and exit hooks for code built to call them: while
// profiling, entry pushes the current location and makes the caller's
// return address current, exit pops it; otherwise both do nothing.
struct ProfileHookTable {
    void (*Enter)(uintptr_t return_address);
    void (*Exit)();
};
extern ProfileHookTable ProfileHooks;
