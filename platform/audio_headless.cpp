// The headless audio backend: the mixer runs from the clock instead of a
// device. Each call of the audio interface first mixes the time that has
// passed since the last one, so play cursors move with the clock, to the
// sample, whether that clock is the real one or the manual clock of tests.
#include <algorithm>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "platform/timer.h"

namespace platform::audio_backend {

namespace {

// While the manual clock runs the output is kept, up to this many samples
// (about three minutes); older samples give way.
constexpr size_t OUTPUT_LIMIT = size_t(1) << 22;
// A jump of the clock larger than this (the machine slept) is not mixed.
constexpr uint32_t LONGEST_GAP_MS = 10 * 60 * 1000;

bool ClockIsManual = false;
uint32_t LastMs = 0;
uint64_t Carry = 0;  // output samples x 1000 not yet whole
std::vector<int16_t> Output;

void Keep_Newest(size_t count)
{
    if (Output.size() > count) Output.erase(Output.begin(), Output.end() - static_cast<std::ptrdiff_t>(count));
}

}  // namespace

void Headless_Start()
{
    ClockIsManual = Manual_Clock_Enabled();
    LastMs = Clock_Milliseconds();
    Carry = 0;
    Output.clear();
}

void Headless_Catch_Up()
{
    bool manual = Manual_Clock_Enabled();
    uint32_t now = Clock_Milliseconds();
    if (manual != ClockIsManual) {
        // The clock was switched: its time runs from elsewhere.
        ClockIsManual = manual;
        LastMs = now;
        Carry = 0;
        return;
    }
    uint32_t elapsed = now - LastMs;
    LastMs = now;
    if (elapsed == 0 || elapsed > LONGEST_GAP_MS) return;
    uint64_t units = static_cast<uint64_t>(elapsed) * AUDIO_MIX_RATE + Carry;
    size_t frames = static_cast<size_t>(units / 1000);
    Carry = units % 1000;
    if (!manual) {
        Mix(nullptr, frames);
        return;
    }
    size_t at = Output.size();
    Output.resize(at + frames);
    Mix(Output.data() + at, frames);
    // Trimmed only once twice the limit has gathered: trimming at every
    // call past the limit moved the whole kept output for each few samples
    // mixed, and a long game on the manual clock crawled.
    if (Output.size() > 2 * OUTPUT_LIMIT) Keep_Newest(OUTPUT_LIMIT);
}

std::vector<int16_t> Headless_Take_Output()
{
    Keep_Newest(OUTPUT_LIMIT);
    std::vector<int16_t> out;
    out.swap(Output);
    return out;
}

}  // namespace platform::audio_backend
