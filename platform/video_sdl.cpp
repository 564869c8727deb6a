// The real display: an SDL2 window showing the primary surface through the
// palette, scaled to the window by the largest whole factor that fits and
// centred on black. Every call here runs on the main thread.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/video_backend.h"
#include "platform/window.h"

// The window system's client libraries keep some allocations for the life
// of the process; the leak checker of the sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libX11\nleak:libxcb\nleak:libSDL2\nleak:libdbus\n";
}

namespace platform::videobackend {

namespace {

// The X window of the game's window while SDL shows it on an X server, and
// whether another client destroyed it. A window destroyed from outside
// (xkill's gentler cousins, a session manager) makes every later request
// on it fail; Xlib's default answer to that is to end the process with
// status 1 at once. The program instead hears that its window was
// destroyed, as Windows tells a program, and ends by its own way out.
std::atomic<unsigned long> GameXWindow{0};
Display* GameXDisplay = nullptr;
std::atomic<bool> GameXWindowGone{false};
XErrorHandler PreviousXErrorHandler = nullptr;

int On_X_Error(Display* display, XErrorEvent* error)
{
    unsigned long window = GameXWindow.load();
    if (window != 0 && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        GameXWindowGone.store(true);
        return 0;
    }
    return PreviousXErrorHandler != nullptr ? PreviousXErrorHandler(display, error) : 0;
}

class SdlBackend final : public Backend {
public:
    const char* Name() const override { return "sdl2"; }

    bool Start() override
    {
        // The picture is small and palettised: the software renderer shows
        // it exactly, scaled by whole factors, and needs no graphics driver.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        Started = true;
        return true;
    }

    void Stop() override
    {
        Close_Window();
        if (Started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Started = false;
        // The video system's end closes its X connection.
        GameXDisplay = nullptr;
    }

    bool Open_Window(const char* title, int width, int height) override
    {
        if (Window != nullptr) return true;
        int scale = Start_Scale(width, height);
        Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                  height * scale, SDL_WINDOW_RESIZABLE);
        if (Window == nullptr) return false;
        ShownScale = scale;
        Renderer = SDL_CreateRenderer(Window, -1, 0);
        if (Renderer == nullptr) {
            SDL_DestroyWindow(Window);
            Window = nullptr;
            return false;
        }
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        SDL_RenderClear(Renderer);
        SDL_RenderPresent(Renderer);
        Watch_X_Window();
        return true;
    }

    void Close_Window() override
    {
        if (Texture != nullptr) SDL_DestroyTexture(Texture);
        if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
        if (Window != nullptr) SDL_DestroyWindow(Window);
        // The server's answers to the destruction come in now, while the
        // watch still takes those for a window that was already gone.
        if (Window != nullptr && GameXDisplay != nullptr) XSync(GameXDisplay, False);
        Texture = nullptr;
        Renderer = nullptr;
        Window = nullptr;
        TextureWidth = TextureHeight = 0;
        Last.clear();
        GoneReported = false;
    }

    bool Window_Open() const override { return Window != nullptr; }

    bool Set_Client_Size(int width, int height) override
    {
        if (Window == nullptr || width <= 0 || height <= 0) return false;
        SDL_SetWindowSize(Window, width, height);
        Pump_Events();
        return true;
    }

    void Client_Size(int& width, int& height) const override
    {
        width = height = 0;
        if (Renderer != nullptr) SDL_GetRendererOutputSize(Renderer, &width, &height);
    }

    void Show(const uint32_t* pixels, int width, int height) override
    {
        Last.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
        LastWidth = width;
        LastHeight = height;
        SDL_Rect place;
        if (Draw(place)) SDL_RenderPresent(Renderer);
    }

    bool Read_Shown(std::vector<uint32_t>& pixels, int& width, int& height) override
    {
        SDL_Rect place;
        if (!Draw(place)) return false;
        std::vector<uint32_t> argb(static_cast<size_t>(place.w) * static_cast<size_t>(place.h));
        int result = SDL_RenderReadPixels(Renderer, &place, SDL_PIXELFORMAT_ARGB8888, argb.data(), place.w * 4);
        SDL_RenderPresent(Renderer);
        if (result != 0) return false;
        pixels.resize(argb.size());
        std::transform(argb.begin(), argb.end(), pixels.begin(), [](uint32_t p) { return p & 0xFFFFFFu; });
        width = place.w;
        height = place.h;
        return true;
    }

    void Pump_Events() override
    {
        if (!Started) return;
        SDL_Event event;
        bool redraw = false;
        while (SDL_PollEvent(&event) != 0) {
            switch (event.type) {
            case SDL_QUIT:
                Set_Quit_Requested(true);
                Post_Window_Message(WM_CLOSE, 0, 0);
                break;
            case SDL_SYSWMEVENT:
                if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
                    event.syswm.msg->msg.x11.event.type == DestroyNotify && GameXWindow.load() != 0 &&
                    event.syswm.msg->msg.x11.event.xdestroywindow.window == GameXWindow.load()) {
                    GameXWindowGone.store(true);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Post_Window_Message(WM_ACTIVATEAPP, 1, 0);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Post_Window_Message(WM_ACTIVATEAPP, 0, 0);
                    break;
                case SDL_WINDOWEVENT_LEAVE: {
                    InputEvent input;
                    input.Kind = InputEvent::POINTER_LEAVE;
                    Inject_Input_Event(input);
                    break;
                }
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    redraw = true;
                    break;
                default:
                    break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                InputEvent input;
                input.Kind = event.type == SDL_KEYDOWN ? InputEvent::KEY_DOWN : InputEvent::KEY_UP;
                input.Scancode = static_cast<uint16_t>(event.key.keysym.scancode);
                Sync_Toggles(static_cast<unsigned>(event.key.keysym.mod), input.Scancode);
                Inject_Input_Event(input);
                break;
            }
            case SDL_MOUSEMOTION: {
                InputEvent input;
                input.Kind = InputEvent::POINTER_MOVE;
                To_Picture(event.motion.x, event.motion.y, input.X, input.Y);
                Inject_Input_Event(input);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                InputEvent input;
                input.Kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::BUTTON_DOWN : InputEvent::BUTTON_UP;
                // SDL counts left, middle, right as 1, 2, 3, as InputEvent does.
                input.Button = event.button.button;
                To_Picture(event.button.x, event.button.y, input.X, input.Y);
                Inject_Input_Event(input);
                break;
            }
            default:
                break;
            }
        }
        if (Window != nullptr && GameXWindowGone.load() && !GoneReported) {
            // Destroyed from outside: the program hears it once, as the
            // destruction of its window.
            GoneReported = true;
            Post_Window_Message(WM_DESTROY, 0, 0);
            return;
        }
        SDL_Rect place;
        if (redraw && Draw(place)) SDL_RenderPresent(Renderer);
    }

    void Wait_Vertical_Blank() override
    {
        // The window system hides the beam: wait for the next 60 Hz boundary.
        using namespace std::chrono;
        auto now = steady_clock::now().time_since_epoch();
        auto period = microseconds(16667);
        auto next = (duration_cast<microseconds>(now) / period + 1) * period;
        std::this_thread::sleep_for(next - duration_cast<microseconds>(now));
    }

    bool Push_Window_Event(const InputEvent& input) override
    {
        if (!Started || Window == nullptr) return false;
        SDL_Event event{};
        Uint32 window = SDL_GetWindowID(Window);
        switch (input.Kind) {
        case InputEvent::KEY_DOWN:
        case InputEvent::KEY_UP:
            event.type = input.Kind == InputEvent::KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.windowID = window;
            event.key.state = input.Kind == InputEvent::KEY_DOWN ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = static_cast<SDL_Scancode>(input.Scancode);
            event.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
            break;
        case InputEvent::POINTER_LEAVE:
            event.type = SDL_WINDOWEVENT;
            event.window.windowID = window;
            event.window.event = SDL_WINDOWEVENT_LEAVE;
            break;
        case InputEvent::POINTER_MOVE:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = window;
            event.motion.x = input.X;
            event.motion.y = input.Y;
            break;
        case InputEvent::BUTTON_DOWN:
        case InputEvent::BUTTON_UP:
            event.type = input.Kind == InputEvent::BUTTON_DOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = window;
            event.button.button = input.Button;
            event.button.state = input.Kind == InputEvent::BUTTON_DOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = input.X;
            event.button.y = input.Y;
            break;
        }
        return SDL_PushEvent(&event) == 1;
    }

    void Show_Pointer(bool show) override
    {
        if (Started) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    int Message_Box(const char* caption, const char* text, unsigned style) override
    {
        if (!Started) return 0;
        Uint32 kind = (style & 0x00F0u) == 0x0010u   ? SDL_MESSAGEBOX_ERROR
                      : (style & 0x00F0u) == 0x0030u ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
        // Buttons as the style names them; Return takes the first, Escape the last.
        SDL_MessageBoxButtonData buttons[2];
        int count = 1;
        auto button = [&](int index, int id, const char* label) {
            buttons[index].flags = 0;
            buttons[index].buttonid = id;
            buttons[index].text = label;
        };
        switch (style & 0x000Fu) {
        case MB_OKCANCEL: button(0, IDOK, "OK"); button(1, IDCANCEL, "Cancel"); count = 2; break;
        case MB_YESNO: button(0, IDYES, "Yes"); button(1, IDNO, "No"); count = 2; break;
        case MB_RETRYCANCEL: button(0, IDRETRY, "Retry"); button(1, IDCANCEL, "Cancel"); count = 2; break;
        default: button(0, IDOK, "OK"); break;
        }
        buttons[0].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        buttons[count - 1].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        SDL_MessageBoxData data{};
        data.flags = kind;
        data.window = Window;
        data.title = caption;
        data.message = text;
        data.numbuttons = count;
        data.buttons = buttons;
        int chosen = 0;
        if (SDL_ShowMessageBox(&data, &chosen) != 0) return 0;
        return chosen < 0 ? buttons[count - 1].buttonid : chosen;
    }

    void Raise_Window() override
    {
        if (Window == nullptr) return;
        SDL_RestoreWindow(Window);
        SDL_RaiseWindow(Window);
        // Without a window manager nobody else hands over the keyboard.
        SDL_SetWindowInputFocus(Window);
    }

private:
    // On an X server: errors for the window once it is gone are taken as
    // its destruction, and so is the server's word that it was destroyed.
    void Watch_X_Window()
    {
        GameXWindowGone.store(false);
        GoneReported = false;
        // A window the server cannot be asked about has no connection to
        // sync: never the one a closed video system left.
        GameXDisplay = nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(Window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
        GameXWindow.store(static_cast<unsigned long>(info.info.x11.window));
        GameXDisplay = info.info.x11.display;
        XErrorHandler previous = XSetErrorHandler(On_X_Error);
        if (previous != On_X_Error) PreviousXErrorHandler = previous;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }

    // Window pixels to pixels of the shown picture: the scale and the
    // centring margins taken off.
    void To_Picture(int wx, int wy, int& x, int& y) const
    {
        int scale = std::max(1, ShownScale);
        x = (wx - ShownX) / scale;
        y = (wy - ShownY) / scale;
        if (wx < ShownX) x = -((ShownX - wx + scale - 1) / scale);
        if (wy < ShownY) y = -((ShownY - wy + scale - 1) / scale);
    }

    // The lock keys' toggles as the window system knows them; a press of a
    // lock key toggles it on its own as the message is made.
    void Sync_Toggles(unsigned mod, uint16_t scancode)
    {
        if (scancode != SDL_SCANCODE_CAPSLOCK) Set_Key_Toggle(VK_CAPITAL, (mod & KMOD_CAPS) != 0);
        if (scancode != SDL_SCANCODE_NUMLOCKCLEAR) Set_Key_Toggle(VK_NUMLOCK, (mod & KMOD_NUM) != 0);
    }

    // The largest whole factor at which the picture fits the screen with a
    // margin; VANTREL_VIDEO_SCALE sets it.
    static int Start_Scale(int width, int height)
    {
        if (const char* env = std::getenv("VANTREL_VIDEO_SCALE")) {
            int wanted = std::atoi(env);
            if (wanted >= 1 && wanted <= 8) return wanted;
        }
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        int scale = std::min(usable.w * 9 / 10 / width, usable.h * 9 / 10 / height);
        return std::clamp(scale, 1, 4);
    }

    // Renders the last picture into the back buffer; place gets where it went.
    bool Draw(SDL_Rect& place)
    {
        if (Renderer == nullptr || Last.empty()) return false;
        if (Texture == nullptr || TextureWidth != LastWidth || TextureHeight != LastHeight) {
            if (Texture != nullptr) SDL_DestroyTexture(Texture);
            Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, LastWidth,
                                        LastHeight);
            if (Texture == nullptr) return false;
            TextureWidth = LastWidth;
            TextureHeight = LastHeight;
        }
        std::vector<uint32_t> argb(Last.size());
        std::transform(Last.begin(), Last.end(), argb.begin(), [](uint32_t p) { return p | 0xFF000000u; });
        SDL_UpdateTexture(Texture, nullptr, argb.data(), LastWidth * 4);
        int out_w = 0;
        int out_h = 0;
        SDL_GetRendererOutputSize(Renderer, &out_w, &out_h);
        int scale = std::max(1, std::min(out_w / LastWidth, out_h / LastHeight));
        place.w = LastWidth * scale;
        place.h = LastHeight * scale;
        place.x = std::max(0, (out_w - place.w) / 2);
        place.y = std::max(0, (out_h - place.h) / 2);
        ShownX = place.x;
        ShownY = place.y;
        ShownScale = scale;
        SDL_RenderSetViewport(Renderer, nullptr);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, &place);
        return true;
    }

    bool Started = false;
    bool GoneReported = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    int TextureWidth = 0;
    int TextureHeight = 0;
    std::vector<uint32_t> Last;
    int LastWidth = 0;
    int LastHeight = 0;
    int ShownX = 0;  // where the picture went in the window, and its scale
    int ShownY = 0;
    int ShownScale = 1;
};

}  // namespace

std::unique_ptr<Backend> Make_Sdl_Backend()
{
    return std::make_unique<SdlBackend>();
}

}  // namespace platform::videobackend
