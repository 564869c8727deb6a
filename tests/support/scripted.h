// A player beside a modal screen of the game: a thread of its own that
// injects keys and clicks through the platform layer, one step every so many
// milliseconds of the manual clock (which the screen moves while it waits),
// for screens that flush the keyboard as they go and so cannot be given
// their input beforehand.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "library/keyboard.h"
#include "platform/timer.h"
#include "platform/window.h"

namespace testsupport {

// USB usage numbers.
constexpr uint16_t USB_A = 0x04;
constexpr uint16_t USB_RETURN = 0x28;
constexpr uint16_t USB_ESCAPE = 0x29;
constexpr uint16_t USB_BACKSPACE = 0x2A;
inline uint16_t Usb_Letter(char letter) { return uint16_t(USB_A + (letter | 0x20) - 'a'); }

inline void Inject_Key(uint16_t scancode)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::KEY_DOWN;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(event);
}

// A left click (press and release) at a pixel of the game's views.
inline void Inject_Click(int x, int y)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::POINTER_MOVE;
    event.X = x;
    event.Y = y;
    platform::Inject_Input_Event(event);
    event.Button = 1;
    event.Kind = platform::InputEvent::BUTTON_DOWN;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::BUTTON_UP;
    platform::Inject_Input_Event(event);
}

class ScriptedPlayer {
public:
    using Step = std::function<void()>;

    // The steps in turn, the first after one interval; with repeat the list
    // starts over, else the player stops after the last.
    explicit ScriptedPlayer(std::vector<Step> steps, unsigned interval_ms = 100, bool repeat = true)
        : Steps(std::move(steps)), Interval(interval_ms), Repeat(repeat), Worker([this] { Run(); })
    {
    }
    ~ScriptedPlayer()
    {
        Stop = true;
        Worker.join();
        // What the player typed after the screen ended is not the next
        // screen's.
        Pump_Window_Messages();
        Flush_Key_Events();
    }
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Steps taken so far.
    int Taken() const { return Count.load(); }

    // Return pressed again and again, a click at (x, y) between.
    static std::vector<Step> Impatient(int x = 320, int y = 200)
    {
        return {[] { Inject_Key(USB_RETURN); }, [x, y] { Inject_Click(x, y); }};
    }

private:
    void Run()
    {
        if (Steps.empty()) return;
        size_t next = 0;
        while (!Stop) {
            if (!platform::Wait_Milliseconds(Interval, Stop)) return;
            if (next == Steps.size()) {
                if (!Repeat) return;
                next = 0;
            }
            Steps[next++]();
            ++Count;
        }
    }

    std::vector<Step> Steps;
    unsigned Interval;
    bool Repeat;
    std::atomic<bool> Stop{false};
    std::atomic<int> Count{0};
    std::thread Worker;  // last: it starts once the rest is set
};

}  // namespace testsupport
