/*
 * Turns window key and mouse-button messages into 16-bit events, keeps them in a ring and hands
 * them out as key codes or characters. Peeking first pumps the waiting window messages;
 * Handle_Window_Message makes events and stores them at the tail, and Next_Event and Wait_Event
 * take them from the head. Two tables filled by the constructor translate between characters and
 * key codes with their modifier bits.
 */
#include "library/keyboard.h"

#include <thread>

KeyboardClass* TheKeyboard = nullptr;

namespace {

enum : uint8_t { CLASS_NONE = 0, CLASS_LETTER = 1, CLASS_KEYPAD = 2 };

// The high byte of the state word tells whether the key is held, the low byte whether a lock key
// is switched on.
bool Down(int key)
{
    return (platform::Get_Key_State(key) & 0xFF00) != 0;
}

bool Toggled(int key)
{
    return (platform::Get_Key_State(key) & 0x00FF) != 0;
}

bool Is_Upper(int c)
{
    return c >= 'A' && c <= 'Z';
}

uint16_t Lower_Low_Byte(uint16_t event)
{
    int low = event & 0xFF;
    if (Is_Upper(low)) event = static_cast<uint16_t>((event & 0xFF00) | (low - 'A' + 'a'));
    return event;
}

}  // namespace

KeyboardClass::KeyboardClass()
{
    for (int c = 31; c <= 254; ++c) {
        if (c < 0x20 || c > 0x7E) continue;  // printable characters only
        // An answer holds the key in its low byte and the modifiers above it, laid out like the
        // event bits: 0x141 for 'A' sets KeyToChar[0x141] to 'A' and CharToKey['A'] to 0x41. The
        // upper limit is KeyToChar's size.
        int answer = platform::Vk_Key_Scan(c);
        if (answer > 0 && answer < 2048) {
            KeyToChar[answer] = static_cast<uint8_t>(c);
            CharToKey[c] = static_cast<uint8_t>(answer & 0xFF);
        }
    }
    // The class decides which lock key counts as Shift in Make_Event: Caps Lock for letters, Num
    // Lock for the keypad.
    for (int key = 0; key < 255; ++key) {
        if (Is_Upper(key)) KeyClass[key] = CLASS_LETTER;
        if (key >= 0x60 && key <= 0x6F) KeyClass[key] = CLASS_KEYPAD;
    }
    TheKeyboard = this;
}

KeyboardClass::~KeyboardClass()
{
    // A keyboard made later may have taken the pointer over and must keep it.
    if (TheKeyboard == this) TheKeyboard = nullptr;
}

bool KeyboardClass::Is_Mouse_Event(uint16_t event)
{
    int low = event & 0xFF;
    return low == KN_LMOUSE || low == KN_RMOUSE || low == KN_MMOUSE;
}

uint16_t KeyboardClass::Make_Event(int key, bool release, bool double_click) const
{
    key &= 0xFF;
    uint16_t flags = 0;
    if (!Is_Mouse_Event(static_cast<uint16_t>(key))) {
        if (Down(platform::VK_SHIFT) || (Toggled(platform::VK_CAPITAL) && KeyClass[key] == CLASS_LETTER) ||
            (Toggled(platform::VK_NUMLOCK) && KeyClass[key] == CLASS_KEYPAD)) {
            flags |= KN_SHIFT_BIT;
        }
        if (Down(platform::VK_CONTROL)) flags |= KN_CTRL_BIT;
        if (Down(platform::VK_MENU)) flags |= KN_ALT_BIT;
    }
    // Only the shift, control and alt bits may be set at this lookup, which keeps the index below
    // 2048; the release and double-click bits would run past the table.
    if (KeyToChar[key | flags] == 0) flags |= KN_VK_BIT;
    if (release) flags |= KN_RLSE_BIT;
    if (double_click) flags |= KN_DOUBLE_BIT;
    return static_cast<uint16_t>(key | flags);
}

bool KeyboardClass::Queue_Key_Message(int key, bool release, bool double_click)
{
    return Queue_Event(Make_Event(key, release, double_click));
}

bool KeyboardClass::Queue_Mouse_Event(int key, bool release, bool double_click, int32_t position)
{
    // With room for all three entries checked here, none of the calls below can fail. The position
    // packs x in the low word and y in the high one: 0x00640032 is x 50, y 100.
    if (!Room_For(3)) return false;
    Queue_Event(Make_Event(key, release, double_click));
    Queue_Event(static_cast<uint16_t>(position & 0xFFFF));
    Queue_Event(static_cast<uint16_t>((static_cast<uint32_t>(position) >> 16) & 0xFFFF));
    return true;
}

bool KeyboardClass::Queue_Event(uint16_t value)
{
    if (!Room_For(1)) return false;
    EventRing[RingTail] = value;
    // Room_For keeps one slot empty, so equal head and tail mean an empty ring, not a full one;
    // 256 slots hold 255 entries.
    RingTail = (RingTail + 1) % RING_SIZE;
    return true;
}

void KeyboardClass::Handle_Window_Message(const platform::WindowMessage& message)
{
    using namespace platform;
    int key = static_cast<int>(message.WParam & 0xFF);
    switch (message.Message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (key != VK_SCROLL) Queue_Key_Message(key, false, false);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        Queue_Key_Message(key, true, false);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: {
        // Relies on the nine button messages being numbered in a row, three to a button.
        // WM_RBUTTONUP gives 4: 4 / 3 = 1, the right button, and 4 % 3 = 1, up. A double click
        // carries the release bit too.
        int index = static_cast<int>(message.Message - WM_LBUTTONDOWN);
        static constexpr int buttons[3] = {KN_LMOUSE, KN_RMOUSE, KN_MMOUSE};
        int kind = index % 3;  // 0 down, 1 up, 2 double click
        Queue_Mouse_Event(buttons[index / 3], kind != 0, kind == 2, message.LParam);
        break;
    }
    default:
        break;
    }
}

uint16_t KeyboardClass::Peek_Event()
{
    Pump_Window_Messages();
    if (RingHead == RingTail) return 0;
    return EventRing[RingHead];
}

uint16_t KeyboardClass::Take()
{
    if (RingHead == RingTail) return 0;
    uint16_t value = EventRing[RingHead];
    RingHead = (RingHead + 1) % RING_SIZE;
    return value;
}

// Blocks until an entry arrives. A stored 0 looks like Peek_Event's empty answer, so the wait also
// compares head and tail.
uint16_t KeyboardClass::Next_Event()
{
    while (Peek_Event() == 0 && RingHead == RingTail) std::this_thread::yield();
    uint16_t event = Take();
    if (Is_Mouse_Event(event)) {
        // The position words must leave the ring with their event, or they would be read as keys.
        // The signed cast keeps negative coordinates: 0xFFFF becomes -1.
        EventMouseX = static_cast<int16_t>(Take());
        EventMouseY = static_cast<int16_t>(Take());
    }
    return event;
}

uint16_t KeyboardClass::Wait_Event()
{
    uint16_t event = Next_Event();
    if ((event & KN_VK_BIT) == 0) {
        // Only the key and the shift bit choose the character; the other flags stay in the high
        // byte.
        event = static_cast<uint16_t>((event & 0xFF00) | KeyToChar[event & 0x1FF]);
    }
    return event;
}

void KeyboardClass::Flush()
{
    // Messages not yet pumped are untouched and can still queue events afterwards.
    RingHead = RingTail;
}

bool KeyboardClass::Is_Key_Held(int key) const
{
    return (platform::Get_Async_Key_State(key & 0xFF) & platform::KEY_STATE_DOWN) != 0;
}

void Pump_Window_Messages()
{
    platform::Pump_Window_Events();
    platform::WindowMessage message;
    while (platform::Peek_Window_Message(message, false)) {
        // The first peek leaves the message waiting; this one removes it, without which the loop
        // would meet it again.
        platform::Peek_Window_Message(message, true);
        if (message.Message == platform::WM_QUIT) return;
        platform::Dispatch_Window_Message(message);
    }
}

uint16_t Peek_Key_Event()
{
    if (TheKeyboard == nullptr) return 0;
    return static_cast<uint16_t>(TheKeyboard->Peek_Event() & ~KN_SHIFT_BIT);
}

uint16_t Peek_Key_Event_Lower()
{
    if (TheKeyboard == nullptr) return 0;
    return Lower_Low_Byte(TheKeyboard->Peek_Event());
}

uint16_t Wait_Key_Event_Lower()
{
    if (TheKeyboard == nullptr) return 0;
    return Lower_Low_Byte(TheKeyboard->Wait_Event());
}

uint16_t Wait_Key_Char()
{
    if (TheKeyboard == nullptr) return 0;
    uint16_t event = static_cast<uint16_t>(TheKeyboard->Wait_Event() & ~KN_SHIFT_BIT);
    // The release has already been taken from the ring, so a 0 here does not mean that nothing was
    // consumed.
    return (event & KN_RLSE_BIT) != 0 ? 0 : event;
}

void Flush_Key_Events()
{
    if (TheKeyboard != nullptr) TheKeyboard->Flush();
}

bool Is_Key_Down(int key)
{
    return TheKeyboard != nullptr && TheKeyboard->Is_Key_Held(key);
}

uint16_t Key_Event_To_Char(uint16_t event)
{
    if ((event & KN_RLSE_BIT) != 0) return 0;
    if ((event & KN_VK_BIT) != 0) {
        int low = event & 0xFF;
        // Keypad digits become characters: 0x65 - 0x30 = 0x35, '5'. Other keys without a character
        // return with their flags intact.
        if (low >= platform::VK_NUMPAD0 && low <= platform::VK_NUMPAD9) return static_cast<uint16_t>(low - 0x30);
        return event;
    }
    int low = event & 0xFF;
    if ((event & KN_SHIFT_BIT) != 0) low = Char_To_Upper(low);
    return static_cast<uint16_t>(low);
}

uint16_t Char_Event_To_Key(uint16_t event)
{
    if ((event & KN_RLSE_BIT) != 0) return 0;
    if (TheKeyboard == nullptr) return 0;
    if ((event & KN_VK_BIT) == 0) {
        // Undoes Wait_Event's translation; a character without a key gives a low byte of 0.
        event = static_cast<uint16_t>((event & 0xFF00) | TheKeyboard->CharToKey[event & 0xFF]);
    }
    return static_cast<uint16_t>(event & ~KN_VK_BIT);
}

void Split_Key_Flags(uint16_t& event, int& shift, int& control, int& alt, int& release, int& double_click)
{
    shift = (event & KN_SHIFT_BIT) != 0;
    control = (event & KN_CTRL_BIT) != 0;
    alt = (event & KN_ALT_BIT) != 0;
    release = (event & KN_RLSE_BIT) != 0;
    double_click = (event & KN_DOUBLE_BIT) != 0;
    // Must come last, since the flags above are read from the same word; KN_VK_BIT is dropped
    // unreported.
    event &= 0xFF;
}

int Char_To_Upper(int character)
{
    if (character >= 'a' && character <= 'z') return character - 'a' + 'A';
    return character;
}
