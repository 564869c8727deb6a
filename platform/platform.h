// Start and stop of the platform layer as a whole.
#pragma once

namespace platform {

struct PlatformInfo {
    const char* Video;  // the video backend in use: "sdl2" or "headless"
};

PlatformInfo Platform_Start();
void Platform_Stop();

}  // namespace platform
