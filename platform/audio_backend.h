// Inside the audio layer: what the device core (audio.cpp) and its two
// backends (audio_sdl.cpp, audio_headless.cpp) share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace platform::audio_backend {

// Guards every buffer and the mixer; held by each call of the interface and
// by the mixer while it runs.
std::mutex& Mixer_Lock();

// Mixes `frames` output samples from the playing buffers of the open device
// (silence without one) and moves their play cursors on. Mixer_Lock held.
void Mix(int16_t* out, size_t frames);

// SDL2: opens the default audio device at the mix format and runs Mix from
// its callback; false with the reason when no device opens.
bool Sdl_Open(std::string& error);
void Sdl_Close();

// Headless: Mix runs from the clock. Start takes the present as time zero;
// Catch_Up mixes from the last time up to the present (Mixer_Lock held).
void Headless_Start();
void Headless_Catch_Up();
std::vector<int16_t> Headless_Take_Output();

}  // namespace platform::audio_backend
