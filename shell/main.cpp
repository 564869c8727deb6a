// The program's entry point.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {

// Shows a grey ramp for a moment so that a real display visibly works; the
// game's start-up takes over from here as it grows.
void Show_Start_Picture()
{
    if (!platform::Create_Main_Window("Vantrel", 640, 400)) return;
    if (platform::Video_Set_Mode(640, 400, 8) != platform::VIDEO_OK) return;
    platform::VideoColour ramp[256];
    for (int i = 0; i < 256; ++i) {
        uint8_t level = static_cast<uint8_t>(i);
        ramp[i] = platform::VideoColour{level, level, level, 0};
    }
    platform::Video_Set_Palette(0, 256, ramp);
    platform::VideoSurface* primary = platform::Video_Create_Surface(true, 0, 0);
    if (primary == nullptr) return;
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    if (platform::Video_Lock_Surface(primary, &pixels, &pitch) == platform::VIDEO_OK) {
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) pixels[y * pitch + x] = static_cast<uint8_t>((x * 256) / 640);
        }
        platform::Video_Unlock_Surface(primary);
    }
    platform::Pump_Window_Events();
    platform::Video_Release_Surface(primary);
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantrel\n");
            return 0;
        }
    }
    platform::PlatformInfo info = platform::Platform_Start();
    Show_Start_Picture();
    std::printf("vantrel: platform started (video: %s)\n", info.Video);
    platform::Platform_Stop();
    return 0;
}
