// Timing of a reference beside our own code in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <utility>

// Keeps a result alive without letting the compiler drop the work that made
// it. The benchmark library's keep-alive for a variable declares it may
// change the variable, with a choice of register or memory that GCC can
// get wrong in builds with sanitizers: the variable read afterwards may be
// a stale copy (a compared result read as 0). Handing it over as a
// constant asks nothing of the kind.
template <typename T>
inline void Keep(const T& value)
{
    benchmark::DoNotOptimize(value);
}

// Seconds per call of f, calling it for about the given time.
template <typename F>
double Seconds_Per_Call(F f, double seconds = 0.2)
{
    using Clock = std::chrono::steady_clock;
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        f();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return elapsed / double(calls);
}

// Seconds per call of a reference and of our own code, timed in short
// batches taken in turns, each at its fastest batch. A batch the scheduler
// interrupts or another core's load slows only comes out slower, never
// faster, so on a shared machine the fastest of many short batches is the
// code's own speed, where an average over a longer time is mostly the load.
template <typename Reference, typename Own>
std::pair<double, double> Fastest_In_Turns(Reference reference, Own own, double seconds = 0.5)
{
    using Clock = std::chrono::steady_clock;
    // Batches of about 100 microseconds, well inside a scheduler's time slice.
    auto calls_per_batch = [](auto& f) {
        const double once = Seconds_Per_Call(f, 0.002);
        return std::max(1L, long(100e-6 / once));
    };
    const long reference_calls = calls_per_batch(reference), own_calls = calls_per_batch(own);
    auto batch = [](auto& f, long calls) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; i++) f();
        return std::chrono::duration<double>(Clock::now() - start).count() / double(calls);
    };
    double best_reference = 1e9, best_own = 1e9;
    const auto start = Clock::now();
    do {
        best_reference = std::min(best_reference, batch(reference, reference_calls));
        best_own = std::min(best_own, batch(own, own_calls));
    } while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
    return {best_reference, best_own};
}
