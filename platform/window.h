// The main window and its message queue. Messages carry the Windows message
// numbers the game's window procedure dispatches on, so that input, focus
// and network notifications can all arrive through one queue.
#pragma once

#include <cstdint>

namespace platform {

// Message numbers.
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;  // wParam 1 = the program gains the focus, 0 = loses it
constexpr uint32_t WM_USER = 0x0400;

struct WindowMessage {
    uint32_t Message;
    uint32_t WParam;
    int32_t LParam;
};

// Opens the main window (client area width x height, shown scaled by a whole
// factor where the screen has room). False when the display cannot open one.
bool Create_Main_Window(const char* title, int width, int height);
void Destroy_Main_Window();
bool Main_Window_Exists();

// The client area in window-system pixels; resizing it changes the scale
// factor at which the primary surface is shown.
bool Set_Window_Client_Size(int width, int height);
void Get_Window_Client_Size(int& width, int& height);

// Turns pending window-system events into messages (closing the window posts
// WM_CLOSE and raises the quit request) and shows the primary surface when
// it has changed. Main thread only.
void Pump_Window_Events();

// The queue (any thread may post). Peek gives the oldest message; false when
// the queue is empty. The queue holds at most WINDOW_QUEUE_LIMIT messages;
// posting to a full queue drops the message and returns false.
constexpr int WINDOW_QUEUE_LIMIT = 10000;
bool Post_Window_Message(uint32_t message, uint32_t wparam, int32_t lparam);
void Post_Quit_Message(int code);
bool Peek_Window_Message(WindowMessage& message, bool remove);
void Clear_Window_Messages();

// Raised when the player asks to close the window.
bool Quit_Requested();
void Set_Quit_Requested(bool on);

}  // namespace platform
