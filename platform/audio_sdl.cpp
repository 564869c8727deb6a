// The SDL2 audio backend: the device's callback runs the mixer at 22,050 Hz
// 16-bit mono.
#include <SDL.h>

#include "platform/audio.h"
#include "platform/audio_backend.h"

namespace platform::audio_backend {

namespace {

SDL_AudioDeviceID Device = 0;

void SDLCALL Fill(void*, Uint8* stream, int length)
{
    std::lock_guard<std::mutex> guard(Mixer_Lock());
    Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2);
}

}  // namespace

bool Sdl_Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AUDIO_MIX_RATE);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 23 ms
    want.callback = Fill;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware plays.
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (Device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(Device, 0);
    return true;
}

void Sdl_Close()
{
    if (Device == 0) return;
    SDL_CloseAudioDevice(Device);
    Device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio_backend
