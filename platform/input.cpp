// Keys and the pointer: window-system events become Windows input messages,
// with the key states a window procedure reads while it handles them.
#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "platform/input_internal.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/video_backend.h"
#include "platform/window.h"

namespace platform {

namespace {

// The two tables of key states: as of the last message taken off the queue,
// and as of now. Both are read from any thread.
std::array<std::atomic<uint16_t>, 256> SyncKeys{};
// A key can be down here and still up in SyncKeys, which changes when Note_Taken sees the matching
// message.
std::array<std::atomic<uint16_t>, 256> AsyncKeys{};

// The pointer in view coordinates, packed as y << 32 | x so that a reader on
// another thread never sees half a move.
std::atomic<uint64_t> Pointer{0};
// Cleared when the pointer leaves the window, set again by its next move.
std::atomic<bool> PointerInside{true};

std::mutex InjectLock;  // one event at a time through the translation below
// The rectangle is in view coordinates, right and bottom exclusive; InjectLock guards all five
// values.
bool ClipOn = false;
int ClipLeft = 0;
int ClipTop = 0;
int ClipRight = 0;
int ClipBottom = 0;

// A press that may begin a double click, with its view position after clipping.
struct Click {
    int Button = 0;  // 0: no click waits for its second
    uint32_t Time = 0;
    int X = 0;
    int Y = 0;
};
Click LastClick;

std::atomic<WindowProcedure> Procedure{nullptr};

uint64_t Pack(int x, int y)
{
    // Each coordinate passes through uint32_t first, because sign-extending a negative x to 64
    // bits would overwrite y. Pack(-1, 2) gives 0x00000002FFFFFFFF, and Get_Pointer_Position turns
    // the halves back into signed values.
    return (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32) | static_cast<uint32_t>(x);
}

// Virtual keys by USB keyboard usage (a US layout).
constexpr std::array<uint8_t, 0xE8> Usage_Table()
{
    // Entries left at zero have no virtual key, and Key_Event drops events that land on them.
    std::array<uint8_t, 0xE8> t{};
    for (int i = 0; i < 26; ++i) t[0x04 + i] = static_cast<uint8_t>('A' + i);
    for (int i = 0; i < 9; ++i) t[0x1E + i] = static_cast<uint8_t>('1' + i);
    t[0x27] = '0';
    t[0x28] = VK_RETURN;
    t[0x29] = VK_ESCAPE;
    t[0x2A] = VK_BACK;
    t[0x2B] = VK_TAB;
    t[0x2C] = VK_SPACE;
    t[0x2D] = VK_OEM_MINUS;
    t[0x2E] = VK_OEM_PLUS;
    t[0x2F] = VK_OEM_4;
    t[0x30] = VK_OEM_6;
    t[0x31] = VK_OEM_5;
    t[0x32] = VK_OEM_5;
    t[0x33] = VK_OEM_1;
    t[0x34] = VK_OEM_7;
    t[0x35] = VK_OEM_3;
    t[0x36] = VK_OEM_COMMA;
    t[0x37] = VK_OEM_PERIOD;
    t[0x38] = VK_OEM_2;
    t[0x39] = VK_CAPITAL;
    for (int i = 0; i < 12; ++i) t[0x3A + i] = static_cast<uint8_t>(VK_F1 + i);
    t[0x46] = VK_SNAPSHOT;
    t[0x47] = VK_SCROLL;
    t[0x48] = VK_PAUSE;
    t[0x49] = VK_INSERT;
    t[0x4A] = VK_HOME;
    t[0x4B] = VK_PRIOR;
    t[0x4C] = VK_DELETE;
    t[0x4D] = VK_END;
    t[0x4E] = VK_NEXT;
    t[0x4F] = VK_RIGHT;
    t[0x50] = VK_LEFT;
    t[0x51] = VK_DOWN;
    t[0x52] = VK_UP;
    t[0x53] = VK_NUMLOCK;
    t[0x54] = VK_DIVIDE;
    t[0x55] = VK_MULTIPLY;
    t[0x56] = VK_SUBTRACT;
    t[0x57] = VK_ADD;
    t[0x58] = VK_RETURN;
    for (int i = 0; i < 9; ++i) t[0x59 + i] = static_cast<uint8_t>(VK_NUMPAD0 + 1 + i);
    t[0x62] = VK_NUMPAD0;
    t[0x63] = VK_DECIMAL;
    t[0x64] = VK_OEM_102;
    t[0x65] = VK_APPS;
    // The keypad's separator (the keypad comma of the keyboards that have
    // one).
    t[0x85] = VK_SEPARATOR;
    for (int i = 0; i < 12; ++i) t[0x68 + i] = static_cast<uint8_t>(VK_F1 + 12 + i);
    t[0xE0] = VK_LCONTROL;
    t[0xE1] = VK_LSHIFT;
    t[0xE2] = VK_LMENU;
    t[0xE3] = VK_LWIN;
    t[0xE4] = VK_RCONTROL;
    t[0xE5] = VK_RSHIFT;
    t[0xE6] = VK_RMENU;
    t[0xE7] = VK_RWIN;
    return t;
}
constexpr std::array<uint8_t, 0xE8> UsageToKey = Usage_Table();

// With Num Lock off the keypad's digits and point are the cursor keys.
constexpr uint8_t KeypadOff[11] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR,
                                   VK_RIGHT,  VK_HOME, VK_UP,  VK_PRIOR, VK_DELETE};

// The scan codes the messages carry for the keys that have a left and a
// right hand (the rest carry 0).
constexpr uint32_t SCAN_LSHIFT = 0x2A;
constexpr uint32_t SCAN_RSHIFT = 0x36;
constexpr uint32_t SCAN_CONTROL = 0x1D;
constexpr uint32_t SCAN_ALT = 0x38;

// The generic key of a left or right modifier.
int Generic(int key)
{
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return key;
    }
}

bool Is_Lock_Key(int key)
{
    return key == VK_CAPITAL || key == VK_NUMLOCK || key == VK_SCROLL;
}

bool Down(const std::array<std::atomic<uint16_t>, 256>& table, int key)
{
    return (table[static_cast<size_t>(key & 0xFF)].load() & KEY_STATE_DOWN) != 0;
}

// Sets a key up or down in a table; lock keys toggle on each fresh press,
// and the generic modifier follows its two hands.
void Set_Key(std::array<std::atomic<uint16_t>, 256>& table, int key, bool down, bool fresh)
{
    auto& entry = table[static_cast<size_t>(key & 0xFF)];
    uint16_t value = entry.load();
    // A held key can repeat its down event; without the fresh test each repeat would flip the
    // toggle. A release leaves the toggle as it is.
    if (down && fresh && Is_Lock_Key(key)) value ^= KEY_STATE_TOGGLED;
    value = static_cast<uint16_t>(down ? (value | KEY_STATE_DOWN) : (value & ~KEY_STATE_DOWN));
    entry.store(value);
    int generic = Generic(key);
    if (generic != key) {
        // The hands are read back after the store above, so the generic key includes this change.
        // left + 1 works because each right-hand code follows its left-hand one (VK_LSHIFT 0xA0,
        // VK_RSHIFT 0xA1). Letting go of one Shift while the other is held leaves VK_SHIFT down.
        int left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        bool any = Down(table, left) || Down(table, left + 1);
        table[static_cast<size_t>(generic)].store(any ? KEY_STATE_DOWN : 0);
    }
}

// Reads AsyncKeys, so the table must be updated before this is called: Button_Event runs Set_Key
// first, which puts MK_LBUTTON in the left button's press message and leaves it out of the
// release.
uint32_t Button_Bits()
{
    uint32_t bits = 0;
    if (Down(AsyncKeys, VK_LBUTTON)) bits |= MK_LBUTTON;
    if (Down(AsyncKeys, VK_RBUTTON)) bits |= MK_RBUTTON;
    if (Down(AsyncKeys, VK_MBUTTON)) bits |= MK_MBUTTON;
    if (Down(AsyncKeys, VK_SHIFT)) bits |= MK_SHIFT;
    if (Down(AsyncKeys, VK_CONTROL)) bits |= MK_CONTROL;
    return bits;
}

// Picture pixels to view coordinates, confined to the clip rectangle.
void Move_Pointer(int x, int y)
{
    // In the 480-line mode view y is 40 less than picture y: 100 becomes 60, and 10 becomes -30
    // unless the clip stops it.
    if (Video_Mode_Height() == 480) y -= 40;
    if (ClipOn) {
        // With left 0 and right 640, x 700 becomes 639. Clip_Pointer accepts only rectangles with
        // some area, so ClipRight - 1 is never below ClipLeft and the two limits cannot conflict.
        if (x >= ClipRight) x = ClipRight - 1;
        if (y >= ClipBottom) y = ClipBottom - 1;
        if (x < ClipLeft) x = ClipLeft;
        if (y < ClipTop) y = ClipTop;
    }
    Pointer.store(Pack(x, y));
}

int32_t Pointer_Param()
{
    int x = 0;
    int y = 0;
    Get_Pointer_Position(x, y);
    // Low word x, high word y, each cut to 16 bits, so a reader must sign-extend them: x 10 with y
    // -40 gives 0xFFD8000A.
    return static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

void Key_Event(const InputEvent& event)
{
    if (event.Scancode >= UsageToKey.size()) return;
    int key = UsageToKey[event.Scancode];
    if (key == 0) return;
    // The toggle starts at zero, so the keypad acts as cursor keys until Num Lock is pressed or
    // Set_Key_Toggle turns it on.
    if (event.Scancode >= 0x59 && event.Scancode <= 0x63 && (AsyncKeys[VK_NUMLOCK].load() & KEY_STATE_TOGGLED) == 0) {
        // KeypadOff is ordered by digit with the point last: usage 0x59 (digit one) picks index 1,
        // VK_END; 0x62 (zero) picks 0, VK_INSERT; 0x63 picks 10, VK_DELETE.
        key = KeypadOff[event.Scancode == 0x62 ? 0 : event.Scancode == 0x63 ? 10 : event.Scancode - 0x58];
    }
    bool down = event.Kind == InputEvent::KEY_DOWN;
    // Both old states must be read before Set_Key changes the table. was_down marks repeats, and
    // alt_before lets the release of Alt itself go out as a system key, although VK_MENU may be up
    // afterwards.
    bool was_down = Down(AsyncKeys, key);
    bool alt_before = Down(AsyncKeys, VK_MENU);
    Set_Key(AsyncKeys, key, down, !was_down);
    bool alt = down ? Down(AsyncKeys, VK_MENU) : alt_before;
    bool control = Down(AsyncKeys, VK_CONTROL);

    // The message names the generic key, so the scan code and extended bit must carry the hand.
    // Note_Taken decodes them again, and the two places have to change together.
    int generic = Generic(key);
    uint32_t scan = 0;
    bool extended = false;
    switch (key) {
    case VK_LSHIFT: scan = SCAN_LSHIFT; break;
    case VK_RSHIFT: scan = SCAN_RSHIFT; break;
    case VK_LCONTROL: scan = SCAN_CONTROL; break;
    case VK_RCONTROL: scan = SCAN_CONTROL; extended = true; break;
    case VK_LMENU: scan = SCAN_ALT; break;
    case VK_RMENU: scan = SCAN_ALT; extended = true; break;
    default: break;
    }
    // Alt keys (and F10) go as system keys, unless control is held too.
    bool system = (alt && !control) || generic == VK_F10;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of one, bit 24 the extended flag, bit 29 Alt, bit 30 the previous
    // state and bit 31 a release. Right Alt pressed alone gives 0x21380001 as WM_SYSKEYDOWN, and
    // its release 0xE1380001 as WM_SYSKEYUP.
    uint32_t param = 1u | (scan << 16) | (extended ? 1u << 24 : 0u) | (alt ? 1u << 29 : 0u) |
                     (down ? (was_down ? 1u << 30 : 0u) : (3u << 30));
    Post_Window_Message(message, static_cast<uint32_t>(generic), static_cast<int32_t>(param));
}

void Button_Event(const InputEvent& event, uint32_t now)
{
    int key = event.Button == 1 ? VK_LBUTTON : event.Button == 3 ? VK_RBUTTON : event.Button == 2 ? VK_MBUTTON : 0;
    if (key == 0) return;
    uint32_t base = key == VK_LBUTTON ? WM_LBUTTONDOWN : key == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    Move_Pointer(event.X, event.Y);
    int x = 0;
    int y = 0;
    Get_Pointer_Position(x, y);
    // Each button's codes run down, up, double click, so base + 1 is the release and base + 2 the
    // double click.
    uint32_t message = base + 1;
    if (event.Kind == InputEvent::BUTTON_DOWN) {
        // The unsigned difference stays right when the millisecond clock wraps: presses at
        // 0xFFFFFFF0 and 0x10 are 32 ms apart. The position may differ by up to two pixels on each
        // axis.
        bool second = LastClick.Button == key && now - LastClick.Time <= DOUBLE_CLICK_MS &&
                      std::abs(x - LastClick.X) <= 2 && std::abs(y - LastClick.Y) <= 2;
        if (second) {
            message = base + 2;
            // Forgetting the click makes a quick third press an ordinary one that starts a new
            // pair.
            LastClick = Click{};
        } else {
            message = base;
            LastClick = Click{key, now, x, y};
        }
    }
    Set_Key(AsyncKeys, key, event.Kind == InputEvent::BUTTON_DOWN, true);
    Post_Window_Message(message, Button_Bits(), Pointer_Param());
}

}  // namespace

uint16_t Get_Key_State(int virtual_key)
{
    return SyncKeys[static_cast<size_t>(virtual_key & 0xFF)].load();
}

uint16_t Get_Async_Key_State(int virtual_key)
{
    return static_cast<uint16_t>(AsyncKeys[static_cast<size_t>(virtual_key & 0xFF)].load() & KEY_STATE_DOWN);
}

// The result's low byte is the virtual key and its high byte the modifiers, 1 for Shift and 2 for
// Control: 'a' gives 0x41, 'A' gives 0x141. A character not covered here gives -1.
int16_t Vk_Key_Scan(int character)
{
    if (character >= 'a' && character <= 'z') return static_cast<int16_t>(character - 'a' + 'A');
    if (character >= 'A' && character <= 'Z') return static_cast<int16_t>(0x100 | character);
    if (character >= '0' && character <= '9') return static_cast<int16_t>(character);
    // The index is the digit whose key carries the symbol, so '@' at index 2 gives 0x132. Stopping
    // at ten keeps the string's terminating zero from matching character 0.
    static const char shifted_digits[] = ")!@#$%^&*(";
    for (int i = 0; i < 10; ++i) {
        if (character == shifted_digits[i]) return static_cast<int16_t>(0x100 | ('0' + i));
    }
    struct Pair {
        char Plain, Shifted;
        uint8_t Key;
    };
    static const Pair symbols[] = {
        {'-', '_', VK_OEM_MINUS}, {'=', '+', VK_OEM_PLUS}, {'[', '{', VK_OEM_4},     {']', '}', VK_OEM_6},
        {'\\', '|', VK_OEM_5},    {';', ':', VK_OEM_1},    {'\'', '"', VK_OEM_7},    {'`', '~', VK_OEM_3},
        {',', '<', VK_OEM_COMMA}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
    };
    for (const Pair& p : symbols) {
        if (character == p.Plain) return static_cast<int16_t>(p.Key);
        if (character == p.Shifted) return static_cast<int16_t>(0x100 | p.Key);
    }
    switch (character) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\b': return VK_BACK;
    case '\t': return VK_TAB;
    case 27: return 0x200 | VK_OEM_4;  // control with the bracket key
    default: return -1;
    }
}

void Get_Pointer_Position(int& x, int& y)
{
    uint64_t packed = Pointer.load();
    x = static_cast<int32_t>(static_cast<uint32_t>(packed));
    y = static_cast<int32_t>(static_cast<uint32_t>(packed >> 32));
}

void Set_Pointer_Position(int x, int y)
{
    std::lock_guard<std::mutex> guard(InjectLock);
    if (ClipOn) {
        x = x < ClipLeft ? ClipLeft : x >= ClipRight ? ClipRight - 1 : x;
        y = y < ClipTop ? ClipTop : y >= ClipBottom ? ClipBottom - 1 : y;
    }
    Pointer.store(Pack(x, y));
}

void Clip_Pointer(int left, int top, int right, int bottom)
{
    {
        std::lock_guard<std::mutex> guard(InjectLock);
        // An empty or inverted rectangle is refused, and an earlier clip stays in force.
        if (right <= left || bottom <= top) return;
        ClipOn = true;
        ClipLeft = left;
        ClipTop = top;
        ClipRight = right;
        ClipBottom = bottom;
    }
    // InjectLock is not recursive and Set_Pointer_Position takes it again, so the block above must
    // end first. Setting the pointer to its own position pulls it inside the new rectangle.
    int x = 0;
    int y = 0;
    Get_Pointer_Position(x, y);
    Set_Pointer_Position(x, y);
}

void Release_Pointer_Clip()
{
    std::lock_guard<std::mutex> guard(InjectLock);
    ClipOn = false;
}

void Show_System_Pointer(bool show)
{
    if (videobackend::Backend* backend = videobackend::Current()) backend->Show_Pointer(show);
}

// The lock is held from the first state change through the post, so events from different threads
// cannot interleave and a message describes the buttons and pointer as its own event left them.
void Inject_Input_Event(const InputEvent& event)
{
    uint32_t now = event.Time != 0 ? event.Time : Clock_Milliseconds();
    std::lock_guard<std::mutex> guard(InjectLock);
    switch (event.Kind) {
    case InputEvent::KEY_DOWN:
    case InputEvent::KEY_UP:
        Key_Event(event);
        break;
    case InputEvent::POINTER_MOVE:
        Move_Pointer(event.X, event.Y);
        PointerInside.store(true);
        Post_Window_Message(WM_MOUSEMOVE, Button_Bits(), Pointer_Param());
        break;
    case InputEvent::POINTER_LEAVE:
        // exchange tells whether the pointer was still inside, so repeated leave events post one
        // WM_MOUSELEAVE until a move sets the flag again.
        if (PointerInside.exchange(false)) Post_Window_Message(WM_MOUSELEAVE, 0, 0);
        break;
    case InputEvent::BUTTON_DOWN:
    case InputEvent::BUTTON_UP:
        Button_Event(event, now);
        break;
    }
}

bool Push_Window_System_Event(const InputEvent& event)
{
    videobackend::Backend* backend = videobackend::Current();
    return backend != nullptr && backend->Push_Window_Event(event);
}

// Both tables are set here because no message is posted that would carry the change to SyncKeys.
// The down bit is left alone.
void Set_Key_Toggle(int virtual_key, bool on)
{
    for (auto* table : {&SyncKeys, &AsyncKeys}) {
        auto& entry = (*table)[static_cast<size_t>(virtual_key & 0xFF)];
        uint16_t value = entry.load();
        entry.store(static_cast<uint16_t>(on ? (value | KEY_STATE_TOGGLED) : (value & ~KEY_STATE_TOGGLED)));
    }
}

void Reset_Input_State()
{
    std::lock_guard<std::mutex> guard(InjectLock);
    for (auto& entry : SyncKeys) entry.store(0);
    for (auto& entry : AsyncKeys) entry.store(0);
    Pointer.store(0);
    PointerInside.store(true);
    ClipOn = false;
    LastClick = Click{};
}

bool Pointer_In_Window() { return PointerInside.load(); }

WindowProcedure Set_Window_Procedure(WindowProcedure procedure)
{
    return Procedure.exchange(procedure);
}

void Dispatch_Window_Message(const WindowMessage& message)
{
    // Loading once into a local means a change on another thread cannot make the pointer null
    // between test and call.
    if (WindowProcedure procedure = Procedure.load()) procedure(message);
}

namespace input {

void Note_Taken(const WindowMessage& message)
{
    int key = static_cast<int>(message.WParam & 0xFF);
    uint32_t param = static_cast<uint32_t>(message.LParam);
    switch (message.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        bool down = message.Message == WM_KEYDOWN || message.Message == WM_SYSKEYDOWN;
        // The message names the generic modifier; its scan code and extended
        // bit tell which hand.
        uint32_t scan = (param >> 16) & 0xFF;
        bool extended = (param & (1u << 24)) != 0;
        if (key == VK_SHIFT) key = scan == SCAN_RSHIFT ? VK_RSHIFT : VK_LSHIFT;
        if (key == VK_CONTROL) key = extended ? VK_RCONTROL : VK_LCONTROL;
        if (key == VK_MENU) key = extended ? VK_RMENU : VK_LMENU;
        // Among down messages bit 30 is clear for a first press alone, so repeats do not flip a
        // lock key here either.
        Set_Key(SyncKeys, key, down, (param & (1u << 30)) == 0);
        break;
    }
    // Button_Event posts a double click in place of the second down message, so it has to count as
    // a press too.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Set_Key(SyncKeys, VK_LBUTTON, true, true);
        break;
    case WM_LBUTTONUP:
        Set_Key(SyncKeys, VK_LBUTTON, false, true);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        Set_Key(SyncKeys, VK_RBUTTON, true, true);
        break;
    case WM_RBUTTONUP:
        Set_Key(SyncKeys, VK_RBUTTON, false, true);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        Set_Key(SyncKeys, VK_MBUTTON, true, true);
        break;
    case WM_MBUTTONUP:
        Set_Key(SyncKeys, VK_MBUTTON, false, true);
        break;
    default:
        break;
    }
}

}  // namespace input

}  // namespace platform
