/*
 * Carries start and stop through to the video layer, resetting the quit request on the way in and
 * clearing window messages on the way out.
 */
#include "platform/platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/exit.h"
#include "platform/video.h"
#include "platform/window.h"

namespace platform {

namespace {
std::atomic<bool> CleanupRegistered{false};

void Restore_Display()
{
    Video_Stop();
}

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as absent.
    return value != nullptr && *value != '\0';
}
}  // namespace

bool Display_Present()
{
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

PlatformInfo Platform_Start()
{
    const char* wanted = std::getenv("VANTREL_VIDEO");
    bool headless = (wanted != nullptr && std::strcmp(wanted, "headless") == 0) || !Display_Present();
    // exchange gives the old value, so repeated starts register the cleanup once.
    if (!CleanupRegistered.exchange(true)) Add_Exit_Cleanup(Restore_Display);
    Set_Quit_Requested(false);
    return PlatformInfo{Video_Start(!headless)};
}

void Platform_Stop()
{
    Video_Stop();
    Clear_Window_Messages();
}

}  // namespace platform
