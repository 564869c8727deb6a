// What a display backend does for the common surface code of video.cpp and
// for the window of window.cpp. Inside the platform layer only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/window.h"

namespace platform::videobackend {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool Open_Window(const char* title, int width, int height) = 0;
    virtual void Close_Window() = 0;
    virtual bool Window_Open() const = 0;
    virtual bool Set_Client_Size(int width, int height) = 0;
    virtual void Client_Size(int& width, int& height) const = 0;
    // Shows a picture of 0xRRGGBB pixels, row by row.
    virtual void Show(const uint32_t* pixels, int width, int height) = 0;
    virtual bool Read_Shown(std::vector<uint32_t>& pixels, int& width, int& height) = 0;
    // Turns pending window-system events into window messages.
    virtual void Pump_Events() = 0;
    virtual void Wait_Vertical_Blank() = 0;
    // Shows or hides the window system's own pointer over the window.
    virtual void Show_Pointer(bool) {}
    // Puts an event into the window system's own queue, in window pixels,
    // for the next Pump_Events; false when it cannot.
    virtual bool Push_Window_Event(const InputEvent& event)
    {
        Inject_Input_Event(event);
        return true;
    }
    // Shows a message box and waits for it: the button chosen, 0 when it
    // cannot be shown.
    virtual int Message_Box(const char* caption, const char* text, unsigned style) = 0;
    // Brings the window to the front.
    virtual void Raise_Window() {}
};

std::unique_ptr<Backend> Make_Headless_Backend();
std::unique_ptr<Backend> Make_Sdl_Backend();

// The running backend; null while the display is stopped.
Backend* Current();

}  // namespace platform::videobackend
