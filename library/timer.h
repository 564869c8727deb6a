// The program's two clocks and the timers over them. The system timer counts
// ticks of a periodic timer (nominally 60 a second; the period is 1000 / rate
// ms with integer division, so 16 ms at 60); the game counts frames in Frame.
// Over them: the game's countdown and stopwatch templates (over either
// clock), the library's tick stopwatch and tick countdown (system ticks
// only), a wait of whole ticks and a processor-cycle stopwatch.
// Asks of its caller (library/hooks.h): the game's frame count (FrameCount),
// which the frame countdowns and stopwatches run on.
#pragma once

#include <atomic>
#include <cstdint>

#include "library/hooks.h"
#include "platform/timer.h"

// The one periodic system timer. Its counts only ever matter as differences.
class SystemTimerClass {
public:
    // Starts the periodic timer (1000 / rate ms). When it cannot be started
    // the reason goes to the debugger output and the counts never move. With
    // not_global false (the only use) the object becomes TheSystemTimer and
    // TickCount starts.
    explicit SystemTimerClass(unsigned rate = 60, bool not_global = false);
    SystemTimerClass(const SystemTimerClass&) = delete;
    SystemTimerClass& operator=(const SystemTimerClass&) = delete;
    // Stops the periodic timer; TheSystemTimer no longer names the object.
    ~SystemTimerClass();

    uint32_t System_Ticks() const { return SystemTicks.load(std::memory_order_relaxed); }
    uint32_t User_Ticks() const { return UserTicks.load(std::memory_order_relaxed); }
    bool Is_Running() const { return TimerHandle != 0; }
    unsigned Rate() const { return TimerRate; }

private:
    friend void System_Timer_Callback(void* timer);

    platform::TimerId TimerHandle = 0;
    unsigned TimerRate;
    // Counted on the timer's thread, read on the main thread.
    std::atomic<uint32_t> SystemTicks{0};
    std::atomic<uint32_t> UserTicks{0};
};

// The periodic timer's routine (on the timer's thread): counts one tick.
void System_Timer_Callback(void* timer);

// The running system timer; null before it is made and after it is gone.
// Every reader of the ticks takes null as a count of 0.
extern SystemTimerClass* TheSystemTimer;
// True while the periodic timer exists.
extern bool TimerSystemOn;
// How many system timer callbacks are running (0 or 1), and the thread
// identity of the last one: a sampling profiler uses them to decide which
// thread it samples.
extern std::atomic<int> TimerCallbacksInProgress;
extern std::atomic<uint64_t> TimerThreadIdentity;

enum TickKindType : uint8_t {
    TICK_SYSTEM = 0,
    TICK_USER = 1,
};

// The library's stopwatch over the system ticks. It keeps the start tick
// plus 1, so that 0 means stopped.
class TickTimerClass {
public:
    // Stopped with nothing counted; started at once only when asked and the
    // system timer is on.
    constexpr explicit TickTimerClass(uint8_t kind = TICK_SYSTEM, bool start = false) : TickKind(kind)
    {
        if (start && TimerSystemOn) Start();
    }

    // The current count of its kind, 0 for other kinds or without a timer.
    uint32_t Time() const
    {
        if (TheSystemTimer == nullptr) return 0;
        if (TickKind == TICK_SYSTEM) return TheSystemTimer->System_Ticks();
        if (TickKind == TICK_USER) return TheSystemTimer->User_Ticks();
        return 0;
    }
    // Starts a stopped watch; returns the elapsed ticks.
    uint32_t Start()
    {
        if (Started == 0) Started = Time() + 1;
        return Elapsed();
    }
    // The ticks counted so far (folding the running stretch in).
    uint32_t Elapsed()
    {
        if (Started != 0) {
            uint32_t now = Time();
            Accumulated += now - (Started - 1);
            Started = now + 1;
        }
        return Accumulated;
    }
    uint32_t Stop()
    {
        uint32_t elapsed = Elapsed();
        Started = 0;
        return elapsed;
    }
    // Stops, counts value ticks, then starts when asked.
    uint32_t Reset(uint32_t value = 0, bool start = true)
    {
        Started = 0;
        Accumulated = value;
        return start ? Start() : Elapsed();
    }
    bool Is_Active() const { return Started != 0; }

    uint32_t Started = 0;
    uint32_t Accumulated = 0;
    uint8_t TickKind;
};

// A countdown over the system ticks.
class TickCountdownClass : public TickTimerClass {
public:
    constexpr TickCountdownClass() : TickTimerClass(TICK_SYSTEM, false) {}
    constexpr TickCountdownClass(uint8_t kind, bool start) : TickTimerClass(kind, start) {}
    TickCountdownClass(uint8_t kind, int32_t delay, bool start) : TickTimerClass(kind, start)
    {
        Set(delay, start);
    }

    // A new delay, counted from now (running when asked).
    int32_t Set(int32_t delay, bool start = true)
    {
        Delay = delay;
        Reset(0, start);
        return Remaining();
    }
    int32_t Start()
    {
        TickTimerClass::Start();
        return Remaining();
    }
    // The delay less the ticks counted, never below 0 (also while stopped).
    int32_t Remaining()
    {
        int32_t left = Delay - static_cast<int32_t>(Elapsed());
        return left < 0 ? 0 : left;
    }

    int32_t Delay = 0;
};

// Time since the system timer started (palette fading reads it).
extern TickTimerClass TickCount;
// A general-purpose countdown over the system ticks.
extern TickCountdownClass CountDown;

// Waits count ticks (each between one and two tick periods). Returns at once
// for 0, and when no system timer runs (its ticks would never come).
void Delay_Ticks(int count);

// Tick sources of the game timers: empty, so a timer record holds only the
// start and the delay or total beside the source's one byte.
struct FrameTickSource {
    static uint32_t Now() { return static_cast<uint32_t>(Library_Hooks().FrameCount()); }
};
struct SystemTickSource {
    static uint32_t Now() { return Library_Tick(); }
};

#pragma pack(push, 1)

// A countdown over frames or system ticks: {source, start (-1 stopped),
// delay}. While it runs it reads the delay less the time since the start,
// never below 0; stopped, it keeps what was left.
template <class Source>
class CountdownClass {
public:
    // Runs from now with the delay.
    CountdownClass(uint32_t delay = 0) { Set(delay); }
    ~CountdownClass() {}

    void Set(uint32_t delay)
    {
        DelayTime = delay;
        Started = static_cast<int32_t>(Source::Now());
    }
    CountdownClass& operator=(uint32_t delay)
    {
        Set(delay);
        return *this;
    }
    // Starts a stopped countdown from now; a running one goes on.
    void Start()
    {
        if (Started == -1) Started = static_cast<int32_t>(Source::Now());
    }
    // Keeps what is left.
    void Stop()
    {
        if (Started != -1) {
            DelayTime = Value();
            Started = -1;
        }
    }
    uint32_t Value() const
    {
        if (Started == -1) return DelayTime;
        uint32_t elapsed = Source::Now() - static_cast<uint32_t>(Started);
        return elapsed < DelayTime ? DelayTime - elapsed : 0;
    }
    operator uint32_t() const { return Value(); }
    bool Is_Active() const { return Started != -1; }
    bool Expired() const { return Value() == 0; }
    // Frames since the start.
    int32_t Elapsed_Frames() const { return Library_Hooks().FrameCount() - Started; }

    Source Timer;
    int32_t Started = -1;
    uint32_t DelayTime = 0;
};

// A stopwatch over frames or system ticks: {source, start (-1 stopped),
// accumulated}. Its value is the accumulated time plus, while it runs, the
// time since the start.
template <class Source>
class StopwatchClass {
public:
    // Stopped at 0.
    StopwatchClass() = default;
    ~StopwatchClass() {}

    void Start()
    {
        if (Started == -1) Started = static_cast<int32_t>(Source::Now());
    }
    void Stop()
    {
        if (Started != -1) {
            Accumulated += Source::Now() - static_cast<uint32_t>(Started);
            Started = -1;
        }
    }
    // Runs, reading value now.
    void Set(uint32_t value)
    {
        Accumulated = 0;
        Started = static_cast<int32_t>(Source::Now() - value);
    }
    uint32_t Value() const
    {
        uint32_t value = Accumulated;
        if (Started != -1) value += Source::Now() - static_cast<uint32_t>(Started);
        return value;
    }
    operator uint32_t() const { return Value(); }
    bool Is_Active() const { return Started != -1; }
    int32_t Elapsed_Frames() const { return Library_Hooks().FrameCount() - Started; }

    Source Timer;
    int32_t Started = -1;
    uint32_t Accumulated = 0;
};

// A stopwatch of processor cycles for timing pieces of code. A time is the
// cycle counter shifted right by 4, low 32 bits. After 256 samples the total
// becomes a running sum of about the last 256.
class CycleStopwatchClass {
public:
    CycleStopwatchClass() : StartTime(Now()) {}

    void Reset()
    {
        Total = 0;
        Samples = 0;
        Calls = 0;
    }
    void Start(bool reset = false)
    {
        if (reset) Reset();
        StartTime = Now();
    }
    // Adds the time since the start as a sample; returns it. The start time
    // stays, so a second Stop measures from the same start.
    uint32_t Stop();
    uint32_t Average() const { return Samples == 0 ? 0 : Total / Samples; }

    static uint32_t Now();

    struct {
    } Timer;
    uint32_t StartTime;
    uint32_t Total = 0;
    uint32_t Samples = 0;
    uint32_t Calls = 0;
};

#pragma pack(pop)

static_assert(sizeof(CountdownClass<FrameTickSource>) == 9);
static_assert(sizeof(CountdownClass<SystemTickSource>) == 9);
static_assert(sizeof(StopwatchClass<FrameTickSource>) == 9);
static_assert(sizeof(StopwatchClass<SystemTickSource>) == 9);
static_assert(sizeof(CycleStopwatchClass) == 17);
