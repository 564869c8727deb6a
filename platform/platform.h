// Start and stop of the platform layer as a whole.
#pragma once

namespace platform {

struct PlatformInfo {
    const char* Video;  // the video backend in use: "sdl2" or "headless"
};

// Starts the display: headless when VANTREL_VIDEO is "headless" or no
// display is present (no DISPLAY or WAYLAND_DISPLAY), else the SDL2 window
// backend, falling back to headless when it cannot start. Registers an exit
// cleanup that gives the display back on every way out of the program.
PlatformInfo Platform_Start();
void Platform_Stop();

// Whether a window system is present to open windows on.
bool Display_Present();

}  // namespace platform
