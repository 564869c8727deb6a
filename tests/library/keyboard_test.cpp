// The keyboard queue fed through the platform's input translation, as the
// window procedure feeds it in the game.
#include <gtest/gtest.h>

#include <vector>

#include "library/keyboard.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Stands in for the game's window procedure. TheKeyboard is null while no KeyboardClass exists,
// and messages are then dropped.
void Forward(const WindowMessage& message)
{
    if (TheKeyboard != nullptr) TheKeyboard->Handle_Window_Message(message);
}

// Usage numbers of a few keys.
constexpr uint16_t U_A = 0x04;
constexpr uint16_t U_Q = 0x14;
constexpr uint16_t U_1 = 0x1E;
constexpr uint16_t U_F1 = 0x3A;
constexpr uint16_t U_CAPS = 0x39;
constexpr uint16_t U_NUMLOCK = 0x53;
constexpr uint16_t U_KP7 = 0x5F;
constexpr uint16_t U_SCROLL = 0x47;
constexpr uint16_t U_LSHIFT = 0xE1;
constexpr uint16_t U_LCTRL = 0xE0;
constexpr uint16_t U_LALT = 0xE2;

// Injected events travel as window messages through Forward into the keyboard's ring, and the
// tests read them back from there. The window procedure, message queue and input state are global,
// so each test sets them up and puts them back.
class KeyboardQueue : public testing::Test {
protected:
    void SetUp() override
    {
        // Leftover messages and held keys go first, so that nothing from an earlier test reaches
        // the new keyboard.
        Clear_Window_Messages();
        Reset_Input_State();
        Old = Set_Window_Procedure(Forward);
        Keyboard = new KeyboardClass;
    }
    void TearDown() override
    {
        delete Keyboard;
        Set_Window_Procedure(Old);
        Clear_Window_Messages();
        Reset_Input_State();
    }
    void Key(uint16_t usage, bool down)
    {
        InputEvent e;
        e.Kind = down ? InputEvent::KEY_DOWN : InputEvent::KEY_UP;
        e.Scancode = usage;
        Inject_Input_Event(e);
    }
    void Tap(uint16_t usage)
    {
        Key(usage, true);
        Key(usage, false);
    }
    void Button(int button, bool down, int x, int y, uint32_t time)
    {
        InputEvent e;
        e.Kind = down ? InputEvent::BUTTON_DOWN : InputEvent::BUTTON_UP;
        e.Button = static_cast<uint8_t>(button);
        e.X = x;
        e.Y = y;
        e.Time = time;
        Inject_Input_Event(e);
    }
    // Everything in the ring, mouse positions included.
    std::vector<uint16_t> Drain()
    {
        std::vector<uint16_t> all;
        // The pump passes waiting messages to Forward, which fills the ring; without it Queued
        // could miss events just injected.
        Pump_Window_Messages();
        while (Keyboard->Queued() > 0) {
            uint16_t event = Keyboard->Next_Event();
            all.push_back(event);
            // Next_Event takes a mouse event's coordinates along with it and leaves them in
            // EventMouseX and EventMouseY. They are put back into the list here, so a left press
            // at 10, 20 reads 0x1001, 10, 20.
            if (KeyboardClass::Is_Mouse_Event(event)) {
                all.push_back(static_cast<uint16_t>(Keyboard->EventMouseX));
                all.push_back(static_cast<uint16_t>(Keyboard->EventMouseY));
            }
        }
        return all;
    }
    KeyboardClass* Keyboard = nullptr;
    WindowProcedure Old = nullptr;
};

TEST_F(KeyboardQueue, ModifiersAndLockKeysSetTheEventBits)
{
    struct Case {
        const char* Name;
        std::vector<uint16_t> Held;  // pressed before, released after
        bool Caps;
        bool NumLock;
        uint16_t Usage;
        uint16_t Press;
    };
    // The bits add up: 0x100 for shift, 0x200 for control, 0x400 for alt and 0x1000 for a key that
    // gives no plain character. Control with Q is thus 0x1000 + 0x200 + 'Q'. Caps lock sets the
    // shift bit for letters only, and num lock sets it for keypad digits.
    const Case cases[] = {
        {"plain letter", {}, false, false, U_A, 'A'},
        {"shift letter", {U_LSHIFT}, false, false, U_A, 0x100 | 'A'},
        {"caps letter", {}, true, false, U_A, 0x100 | 'A'},
        {"shift with caps stays shifted", {U_LSHIFT}, true, false, U_A, 0x100 | 'A'},
        {"caps leaves digits alone", {}, true, false, U_1, '1'},
        {"shift digit", {U_LSHIFT}, false, false, U_1, 0x100 | '1'},
        {"control letter has no character", {U_LCTRL}, false, false, U_Q, 0x1200 | 'Q'},
        {"alt letter", {U_LALT}, false, false, U_A, 0x1400 | 'A'},
        {"function key", {}, false, false, U_F1, 0x1000 | VK_F1},
        {"keypad with num lock", {}, false, true, U_KP7, 0x1100 | (VK_NUMPAD9 - 2)},
        {"keypad without num lock is home", {}, false, false, U_KP7, 0x1000 | VK_HOME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reset_Input_State();
        // The toggles are set after the reset and without a key press, so no lock key events enter
        // the ring.
        Set_Key_Toggle(VK_CAPITAL, c.Caps);
        Set_Key_Toggle(VK_NUMLOCK, c.NumLock);
        for (uint16_t h : c.Held) Key(h, true);
        // Throws away the presses of the held keys, so that the tap's own press and release come
        // first in the next drain.
        Drain();
        Tap(c.Usage);
        // The held keys are up again before the tap is drained, yet its events must carry the
        // modifiers of the moment it was made. These releases also land in the list, hence the
        // check for at least two entries.
        for (uint16_t h : c.Held) Key(h, false);
        std::vector<uint16_t> got = Drain();
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[0], c.Press);
        EXPECT_EQ(got[1], c.Press | KN_RLSE_BIT);
    }
}

TEST_F(KeyboardQueue, LockKeysToggleAsTheyArePressed)
{
    Tap(U_CAPS);
    Tap(U_A);
    Tap(U_CAPS);
    Tap(U_A);
    std::vector<uint16_t> got = Drain();
    ASSERT_EQ(got.size(), 8u);
    // A tap queues a press and a release, so entry 2 is the first A press and entry 6 the second,
    // after caps lock has gone off again.
    EXPECT_EQ(got[2], 0x100 | 'A');
    EXPECT_EQ(got[6], 'A');
    Tap(U_NUMLOCK);
    Tap(U_KP7);
    got = Drain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2], 0x1100 | 0x67);
}

TEST_F(KeyboardQueue, ScrollLockQueuesNoPress)
{
    Tap(U_SCROLL);
    std::vector<uint16_t> got = Drain();
    // Only the release arrives: 0x1000 + 0x800 + the key.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], 0x1800 | VK_SCROLL);
}

TEST_F(KeyboardQueue, ClickThenDoubleClick)
{
    Button(1, true, 10, 20, 1000);
    Button(1, false, 10, 20, 1050);
    Button(1, true, 11, 21, 1200);
    Button(1, false, 11, 21, 1250);
    // The second press comes 200 ms after the first and one pixel away, so it counts as double.
    // Its code 0x3801 is 0x1001 with 0x2000 and 0x800 added, so the release bit alone does not
    // tell a release from a double press.
    std::vector<uint16_t> want = {0x1001, 10, 20, 0x1801, 10, 20, 0x3801, 11, 21, 0x1801, 11, 21};
    EXPECT_EQ(Drain(), want);
    // A third press is a plain one again; so is a second press too late or
    // too far away, or of another button.
    Button(1, true, 11, 21, 1300);
    Button(1, false, 11, 21, 1310);
    // One millisecond over the limit, counted from the press at 1300.
    Button(1, true, 11, 21, 1300 + DOUBLE_CLICK_MS + 1);
    Button(1, false, 11, 21, 1900);
    Button(1, true, 30, 21, 1950);
    Button(1, false, 30, 21, 1960);
    // Button numbers and event codes run differently: button 3 gives 0x1002 and button 2 gives
    // 0x1004.
    Button(3, true, 30, 21, 2000);
    Button(3, false, 30, 21, 2010);
    Button(2, true, 30, 21, 2100);
    // No release lies between these two presses, and the second is still a double one, 0x3804.
    Button(2, true, 30, 21, 2150);
    std::vector<uint16_t> got = Drain();
    std::vector<uint16_t> events;
    // Each mouse event fills three entries, so every third one is an event code.
    for (size_t i = 0; i < got.size(); i += 3) events.push_back(got[i]);
    std::vector<uint16_t> want_events = {0x1001, 0x1801, 0x1001, 0x1801, 0x1001, 0x1801, 0x1002, 0x1802, 0x1004, 0x3804};
    EXPECT_EQ(events, want_events);
}

TEST_F(KeyboardQueue, MouseEventsIgnoreModifiers)
{
    Key(U_LSHIFT, true);
    Key(U_LCTRL, true);
    Drain();
    Button(3, true, 5, 6, 100);
    std::vector<uint16_t> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    // A key would have gained 0x100 and 0x200 from the held shift and control.
    EXPECT_EQ(got[0], 0x1002);
}

TEST_F(KeyboardQueue, FullRingDropsAndKeepsMouseEventsWhole)
{
    for (int i = 0; i < 255; ++i) ASSERT_TRUE(Keyboard->Queue_Event(static_cast<uint16_t>(0x1070)));
    EXPECT_FALSE(Keyboard->Queue_Event(0x1070)) << "the ring holds 255 entries";
    EXPECT_EQ(Keyboard->Queued(), 255);
    Keyboard->Flush();
    // Two entries free: a mouse event needs three, and goes in whole or not.
    for (int i = 0; i < 253; ++i) ASSERT_TRUE(Keyboard->Queue_Event(static_cast<uint16_t>(0x1070)));
    // The message packs y into the high word and x into the low word: x is 9 and y is 7.
    Keyboard->Handle_Window_Message({WM_LBUTTONDOWN, MK_LBUTTON, (7 << 16) | 9});
    EXPECT_EQ(Keyboard->Queued(), 253);
    EXPECT_TRUE(Keyboard->Queue_Key_Message(VK_F1, false, false));
    EXPECT_EQ(Keyboard->Queued(), 254);
    // Had part of the refused mouse event gone in, its code would turn up among these 254 entries.
    for (int i = 0; i < 254; ++i) EXPECT_FALSE(KeyboardClass::Is_Mouse_Event(Keyboard->Next_Event()));
    // With room again the event and both coordinates go in.
    Keyboard->Handle_Window_Message({WM_LBUTTONDOWN, MK_LBUTTON, (7 << 16) | 9});
    EXPECT_EQ(Keyboard->Queued(), 3);
    EXPECT_EQ(Keyboard->Next_Event(), 0x1001);
    EXPECT_EQ(Keyboard->EventMouseX, 9);
    EXPECT_EQ(Keyboard->EventMouseY, 7);
}

TEST_F(KeyboardQueue, ReadersTranslateEvents)
{
    Key(U_LSHIFT, true);
    Drain();
    Tap(U_A);
    Key(U_LSHIFT, false);
    EXPECT_EQ(Peek_Key_Event(), 'A');  // the shift bit cleared
    // The same event is still there after the peek, now with its shift bit, so peeking removes
    // nothing.
    EXPECT_EQ(Keyboard->Wait_Event(), 0x100 | 'A');
    EXPECT_EQ(Wait_Key_Char(), 0) << "a release";
    EXPECT_EQ(Keyboard->Wait_Event(), 0x1800 | VK_SHIFT);
    Tap(U_A);
    EXPECT_EQ(Peek_Key_Event_Lower(), 'a');
    EXPECT_EQ(Wait_Key_Event_Lower(), 'a');
    // The release of A is still queued at this point; the flush drops it, and the peek then finds
    // nothing.
    Flush_Key_Events();
    EXPECT_EQ(Peek_Key_Event(), 0);

    // Keypad digits become characters with or without the 0x100 bit, function keys pass unchanged,
    // and a release (0x800) gives 0.
    EXPECT_EQ(Key_Event_To_Char(0x1000 | (VK_NUMPAD0 + 7)), '7');
    EXPECT_EQ(Key_Event_To_Char(0x1100 | (VK_NUMPAD0 + 7)), '7');
    EXPECT_EQ(Key_Event_To_Char(0x1000 | VK_F1), 0x1000 | VK_F1);
    EXPECT_EQ(Key_Event_To_Char(0x100 | 'a'), 'A');
    EXPECT_EQ(Key_Event_To_Char(0x800 | 'a'), 0);
    EXPECT_EQ(Char_Event_To_Key('a'), 'A');
    EXPECT_EQ(Char_Event_To_Key('?'), VK_OEM_2);
    EXPECT_EQ(Char_Event_To_Key(0x1000 | VK_F1), VK_F1);
    // The table is indexed by the key code, plus 0x100 for the shifted character.
    EXPECT_EQ(Keyboard->KeyToChar[0x100 | VK_OEM_2], '?');
    EXPECT_EQ(Keyboard->KeyToChar['1'], '1');
    EXPECT_EQ(Keyboard->KeyToChar[0x100 | '1'], '!');

    // All six flag bits are set. Five come back as separate values, and 0x1000 is simply cleared
    // from the event.
    uint16_t event = 0x3F00 | 'Q';
    int shift, control, alt, release, dbl;
    Split_Key_Flags(event, shift, control, alt, release, dbl);
    EXPECT_EQ(event, 'Q');
    // The weights 1, 2, 4, 8 and 16 check all five flags at once: 31 means that each is 1.
    EXPECT_EQ(shift + control * 2 + alt * 4 + release * 8 + dbl * 16, 31);
    EXPECT_EQ(Char_To_Upper('z'), 'Z');
    EXPECT_EQ(Char_To_Upper(0xE9), 0xE9);
}

TEST_F(KeyboardQueue, HeldKeysAndNoKeyboard)
{
    Key(U_A, true);
    EXPECT_TRUE(Is_Key_Down('A'));
    Key(U_A, false);
    EXPECT_FALSE(Is_Key_Down('A'));
    delete Keyboard;
    // Cleared at once, so that TearDown can't delete the same object twice.
    Keyboard = nullptr;
    EXPECT_EQ(TheKeyboard, nullptr);
    EXPECT_EQ(Peek_Key_Event(), 0);
    EXPECT_EQ(Wait_Key_Char(), 0);
    EXPECT_FALSE(Is_Key_Down('A'));
    // Translating a keypad digit needs no keyboard object.
    EXPECT_EQ(Key_Event_To_Char(0x1000 | (VK_NUMPAD0 + 3)), '3');
    Keyboard = new KeyboardClass;
}

}  // namespace
