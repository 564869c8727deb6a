/*
 * Samples go into a fixed table while a timer runs, and stopping turns that table into a file.
 * Start_Profiler resets the table, swaps in the working hooks and starts the timer, whose callback
 * reaches Profiler_Sample; that ends the run itself once the table is full. The Running flag gates
 * both sides: samples are stored only while it is set, and the stop that clears it writes the
 * file.
 */
#include "library/profiler.h"

#include <atomic>
#include <cstring>

#include "library/file.h"
#include "library/timer.h"
#include "library/archfile.h"
#include "platform/profile.h"
#include "platform/thread.h"
#include "platform/timer.h"

uintptr_t ProfileCurrentLocation = 0;

namespace {

uint32_t Samples[PROFILE_ENTRIES];
std::atomic<int> SampleCount{0};
uintptr_t CodeBase = 0;
uint64_t MeasuredThread = 0;
std::atomic<platform::TimerId> SampleTimer{0};
std::atomic<bool> Running{false};

// The stack of locations the entry and exit hooks keep; deeper calls than
// it holds are not tracked.
constexpr int HOOK_DEPTH = 256;
uintptr_t HookStack[HOOK_DEPTH];
int HookDepth = 0;

void No_Enter(uintptr_t) {}
void No_Exit() {}

void Profile_Enter(uintptr_t return_address)
{
    // The depth keeps counting past the array, so that exits still pair with entries. From depth
    // 300, 44 exits only count down and the 45th restores HookStack[255].
    if (HookDepth < HOOK_DEPTH) HookStack[HookDepth] = ProfileCurrentLocation;
    ++HookDepth;
    ProfileCurrentLocation = return_address;
}

void Profile_Exit()
{
    // Functions entered before the hooks were installed exit at depth 0 and have nothing to
    // restore.
    if (HookDepth == 0) return;
    --HookDepth;
    if (HookDepth < HOOK_DEPTH) ProfileCurrentLocation = HookStack[HookDepth];
}

void Sample_Tick(void*)
{
    Profiler_Sample();
}

}  // namespace

ProfileHookTable ProfileHooks = {No_Enter, No_Exit};

void Start_Profiler()
{
    if (Running.load()) return;
    std::memset(Samples, 0xFF, sizeof(Samples));
    Samples[0] = PROFILE_MARK;
    SampleCount.store(1);
    CodeBase = platform::Profile_Code_Base();
    HookDepth = 0;
    ProfileHooks = {Profile_Enter, Profile_Exit};
    MeasuredThread = platform::Current_Thread_Identity();
    // Set before the timer starts, because a tick that finds it clear stores nothing.
    Running.store(true);
    platform::TimerId timer = platform::Timer_Start(1, Sample_Tick, nullptr);
    SampleTimer.store(timer);
    if (timer == 0) {
        Running.store(false);
        ProfileHooks = {No_Enter, No_Exit};
    }
}

void Profiler_Sample()
{
    if (!Running.load()) return;
    // The timer's callback thread is sampled while a system-timer callback
    // is in progress; it lives as long as the timer does.
    uint64_t thread = TimerCallbacksInProgress.load() > 0 ? TimerThreadIdentity.load() : MeasuredThread;
    uintptr_t address = platform::Profile_Thread_Address(thread);
    // A zero address uses up no table entry.
    if (address == 0) return;
    ProfileCurrentLocation = address;
    int count = SampleCount.load();
    if (count >= PROFILE_ENTRIES) {
        Stop_Profiler();
        return;
    }
    Samples[count] = static_cast<uint32_t>(address - CodeBase);
    SampleCount.store(count + 1);
}

void Stop_Profiler()
{
    // The exchange lets just one of two overlapping stops carry on to the file.
    if (!Running.exchange(false)) return;
    platform::TimerId timer = SampleTimer.exchange(0);
    if (timer != 0) platform::Timer_Stop(timer);
    ProfileHooks = {No_Enter, No_Exit};
    int count = SampleCount.load();
    uint8_t* bytes = new uint8_t[static_cast<size_t>(count) * 4];
    for (int i = 0; i < count; ++i) {
        // Shifting fixes the byte order whatever the machine's own: 1000 (0x3E8) becomes E8 03 00
        // 00.
        for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(Samples[i] >> (8 * b));
    }
    int file = Open_File_Handle("profile.bin", WRITE);
    if (file != -1) {
        Write_File_Handle(file, bytes, count * 4);
        Close_File_Handle(file);
    }
    delete[] bytes;
}

bool Profiler_Running()
{
    return Running.load();
}

int Profiler_Sample_Count()
{
    return SampleCount.load();
}
