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
// Brings the window to the front and restores it when minimised.
void Raise_Main_Window();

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

// Message boxes. With the real display a box is shown on the window and
// waits for the player; headless, the text goes to stderr. A hook, when set,
// answers in place of either (tests see the caption, text and style).
// The answer is the button chosen. Headless nobody can choose: a box with
// Yes and No answers Yes (the warnings that ask go on), one with Retry and
// Cancel answers Cancel (nobody can put in what it asks for).
constexpr unsigned MB_OK = 0x0000;
constexpr unsigned MB_OKCANCEL = 0x0001;
constexpr unsigned MB_YESNO = 0x0004;
constexpr unsigned MB_RETRYCANCEL = 0x0005;
constexpr unsigned MB_ICONSTOP = 0x0010;
constexpr unsigned MB_ICONQUESTION = 0x0020;
constexpr unsigned MB_ICONWARNING = 0x0030;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
int Message_Box(const char* caption, const char* text, unsigned style);
using MessageBoxHook = int (*)(const char* caption, const char* text, unsigned style);
MessageBoxHook Set_Message_Box_Hook(MessageBoxHook hook);

// Raised when the player asks to close the window.
bool Quit_Requested();
void Set_Quit_Requested(bool on);

}  // namespace platform

// ---------------------------------------------------------------------------
// Input. The backends report keys and the pointer as InputEvents (the
// headless one takes them from tests); the common code turns them into the
// Windows input messages below, keeps the key states and the pointer, and
// synthesises double clicks.
namespace platform {

constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The pointer left the window (no parameters); the next move brings it back.
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;

// The button and modifier bits of a mouse message's wParam.
constexpr uint32_t MK_LBUTTON = 0x01;
constexpr uint32_t MK_RBUTTON = 0x02;
constexpr uint32_t MK_SHIFT = 0x04;
constexpr uint32_t MK_CONTROL = 0x08;
constexpr uint32_t MK_MBUTTON = 0x10;

// Key messages' lParam: bits 0-15 repeat count (1), 16-23 the key's scan
// code, 24 an extended key, 29 alt held, 30 the key was already down, 31 a
// release. Mouse messages' lParam: x in the low 16 bits, y in the high 16
// (signed), in view coordinates.

// Virtual keys. Letters and digits are their upper-case characters.
enum : int {
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
    VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C,
    VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, VK_F10 = 0x79, VK_F12 = 0x7B, VK_F24 = 0x87,
    VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
};

// A key's state: KEY_STATE_DOWN while held, KEY_STATE_TOGGLED while a lock
// key (Caps, Num, Scroll Lock) is on. Get_Key_State answers as of the last
// input message taken from the queue, as a window procedure sees it;
// Get_Async_Key_State answers as of this moment.
constexpr uint16_t KEY_STATE_DOWN = 0x8000;
constexpr uint16_t KEY_STATE_TOGGLED = 0x0001;
uint16_t Get_Key_State(int virtual_key);
uint16_t Get_Async_Key_State(int virtual_key);

// The key that types a character on our keyboard (a US layout): the virtual
// key in the low byte, the shift state in the high byte (1 shift, 2 control,
// 4 alt); -1 when no key types it.
int16_t Vk_Key_Scan(int character);

// The pointer, in the coordinates of the game's views: the picture's pixels,
// less the view's offset in a 480-line display mode (the 400-line views lie
// 40 lines down). Clip_Pointer confines it to a rectangle (right and bottom
// excluded), as the pointer of the window system would be.
void Get_Pointer_Position(int& x, int& y);
void Set_Pointer_Position(int x, int y);
void Clip_Pointer(int left, int top, int right, int bottom);
void Release_Pointer_Clip();
// Whether the window system draws its own pointer over the window.
void Show_System_Pointer(bool show);
// Whether the pointer is over the window: false from its leaving the window
// (POINTER_LEAVE) until it moves in it again. The last position stays.
bool Pointer_In_Window();

// What a window system reports. Scancode is the key's USB keyboard usage
// number (4 = A ... 0xE7 = right GUI); Button counts 1 left, 2 middle,
// 3 right; X and Y are pixels of the shown picture (before the view offset);
// Time is in milliseconds (0: the clock's now).
struct InputEvent {
    // POINTER_LEAVE: the pointer left the window (no place, no button).
    enum Type : uint8_t { KEY_DOWN, KEY_UP, POINTER_MOVE, BUTTON_DOWN, BUTTON_UP, POINTER_LEAVE };
    Type Kind = POINTER_MOVE;
    uint16_t Scancode = 0;  // a press of a key already down is a repeat
    uint8_t Button = 0;
    int X = 0;
    int Y = 0;
    uint32_t Time = 0;
};
// Turns the event into messages on the queue. The backends call it for the
// window system's events; tests call it to script input.
void Inject_Input_Event(const InputEvent& event);
// Hands an event to the window system as if it came from the devices, with
// X and Y in window pixels (the scale and margins not yet taken off); the
// next Pump_Window_Events turns it into messages. Headless, it goes straight
// to Inject_Input_Event. For tests of the real backend's translation.
bool Push_Window_System_Event(const InputEvent& event);
// Tells the input code the window system's lock-key toggles.
void Set_Key_Toggle(int virtual_key, bool on);
// Forgets every held key, toggle, click and clip and puts the pointer at 0, 0.
void Reset_Input_State();

// A second press of a button within this time and within 2 pixels of the
// first is a double click.
constexpr uint32_t DOUBLE_CLICK_MS = 500;

// The window procedure that dispatched messages go to.
using WindowProcedure = void (*)(const WindowMessage& message);
WindowProcedure Set_Window_Procedure(WindowProcedure procedure);
void Dispatch_Window_Message(const WindowMessage& message);

}  // namespace platform
