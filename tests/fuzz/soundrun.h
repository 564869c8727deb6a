// The sound system as the sound targets run it: started once on the
// headless device and the manual clock; each input plays for a while of
// game time and is stopped, and the file handles it used are all given back.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/sound.h"
#include "library/soundfile.h"
#include "platform/audio.h"
#include "platform/timer.h"

namespace fuzz {

inline void Start_Sound()
{
    Start();
    platform::Manual_Clock_Enable(true);
    AppInFocus = 1;
    if (!Init_Sound(nullptr, 16, false, 22050, 0)) {
        std::fprintf(stderr, "the headless sound system does not start\n");
        std::abort();
    }
}

// Runs the game for ms milliseconds, a frame (and its sound upkeep) every
// 66 ms, and drops what the mixer made.
inline void Play_For(unsigned ms)
{
    for (unsigned t = 0; t < ms;) {
        unsigned step = std::min(66u, ms - t);
        platform::Manual_Clock_Advance(step);
        Service_Sound();
        t += step;
    }
    platform::Audio_Take_Output();
}

inline void Stop_Every_Channel()
{
    for (int channel = 0; channel < SOUND_CHANNELS; ++channel) Stop_Sample(channel);
    Service_Sound();
    platform::Audio_Take_Output();
}

// Every sound file handle is free again: all of them open at once.
inline void Expect_Handles_Free(const std::string& path)
{
    int handles[10];
    for (int& handle : handles) {
        handle = Sound_Open_File(path.c_str());
        if (handle == -1) {
            std::fprintf(stderr, "a sound file handle was not given back\n");
            std::abort();
        }
    }
    for (int handle : handles) Sound_Close_File(handle);
}

}  // namespace fuzz
