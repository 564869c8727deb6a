// Timing of a reference beside our own code in the same run.
#pragma once

#include <chrono>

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
