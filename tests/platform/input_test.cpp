// The platform's input translation: window-system events to Windows input
// messages, key states at message time, the pointer in view coordinates.
#include <gtest/gtest.h>

#include "platform/video.h"
#include "platform/window.h"

namespace {

using namespace platform;

// The message queue and key states outlive a test, so both are cleared before and after each one.
// Tests inject raw events with Key or Inject_Input_Event and read the resulting messages in order
// with Take.
class Input : public testing::Test {
protected:
    void SetUp() override
    {
        Clear_Window_Messages();
        Reset_Input_State();
    }
    void TearDown() override
    {
        Clear_Window_Messages();
        Reset_Input_State();
    }
    static void Key(uint16_t usage, bool down)
    {
        InputEvent e;
        e.Kind = down ? InputEvent::KEY_DOWN : InputEvent::KEY_UP;
        e.Scancode = usage;
        Inject_Input_Event(e);
    }
    // Removes the oldest message. On an empty queue the check fails and a zeroed message comes
    // back, so the test can go on.
    static WindowMessage Take()
    {
        WindowMessage m{};
        EXPECT_TRUE(Peek_Window_Message(m, true));
        return m;
    }
};

TEST_F(Input, KeyMessagesAndTheirParameters)
{
    Key(0x04, true);
    Key(0x04, true);  // held: a repeat
    Key(0x04, false);
    WindowMessage m = Take();
    EXPECT_EQ(m.Message, WM_KEYDOWN);
    EXPECT_EQ(m.WParam, static_cast<uint32_t>('A'));
    // The low word is the repeat count, bit 30 says the key was down before and bit 31 that it is
    // being released. A first press is therefore plain 1, and a release sets both top bits.
    EXPECT_EQ(static_cast<uint32_t>(m.LParam), 1u);
    m = Take();
    EXPECT_EQ(static_cast<uint32_t>(m.LParam), 1u | 1u << 30) << "a repeat says the key was down";
    m = Take();
    EXPECT_EQ(m.Message, WM_KEYUP);
    EXPECT_EQ(static_cast<uint32_t>(m.LParam), 1u | 3u << 30);

    // Alt makes system keys; control with alt does not.
    Key(0xE6, true);  // right alt
    Key(0x3B, true);  // F2
    Key(0xE0, true);  // left control
    // Alt is still held, but control is now down as well, so this release arrives as WM_KEYUP and
    // not as a system key.
    Key(0x3B, false);
    m = Take();
    EXPECT_EQ(m.Message, WM_SYSKEYDOWN);
    EXPECT_EQ(m.WParam, static_cast<uint32_t>(VK_MENU));
    EXPECT_NE(static_cast<uint32_t>(m.LParam) & (1u << 24), 0u) << "the right alt is an extended key";
    m = Take();
    EXPECT_EQ(m.Message, WM_SYSKEYDOWN);
    EXPECT_EQ(m.WParam, static_cast<uint32_t>(VK_F1 + 1));
    m = Take();
    EXPECT_EQ(m.Message, WM_KEYDOWN);
    EXPECT_EQ(m.WParam, static_cast<uint32_t>(VK_CONTROL));
    m = Take();
    EXPECT_EQ(m.Message, WM_KEYUP);
}

TEST_F(Input, KeyStateFollowsTheMessagesTaken)
{
    Key(0xE1, true);  // left shift
    Key(0xE5, true);  // right shift
    // The async state changes when the event is injected, the other when its message is taken.
    // That difference is what this test checks.
    EXPECT_EQ(Get_Async_Key_State(VK_SHIFT), KEY_STATE_DOWN);
    EXPECT_EQ(Get_Key_State(VK_SHIFT), 0) << "nothing taken yet";
    Take();
    EXPECT_NE(Get_Key_State(VK_SHIFT) & KEY_STATE_DOWN, 0);
    EXPECT_NE(Get_Key_State(VK_LSHIFT) & KEY_STATE_DOWN, 0);
    Take();
    Key(0xE1, false);
    Take();
    EXPECT_NE(Get_Key_State(VK_SHIFT) & KEY_STATE_DOWN, 0) << "the right shift is still held";
    Key(0xE5, false);
    Take();
    EXPECT_EQ(Get_Key_State(VK_SHIFT), 0);
    EXPECT_EQ(Get_Async_Key_State(VK_SHIFT), 0);

    Key(0x39, true);
    Key(0x39, true);
    Key(0x39, false);
    WindowMessage m;
    // Key state follows taken messages, so the queue has to be emptied before the toggle can be
    // read.
    while (Peek_Window_Message(m, true)) {
    }
    EXPECT_EQ(Get_Key_State(VK_CAPITAL), KEY_STATE_TOGGLED) << "a repeat does not toggle again";
}

TEST_F(Input, PointerInViewCoordinates)
{
    Video_Start(false);
    ASSERT_EQ(Video_Set_Mode(640, 480, 8), VIDEO_OK);
    InputEvent e;
    e.Kind = InputEvent::POINTER_MOVE;
    e.X = 100;
    e.Y = 140;
    Inject_Input_Event(e);
    WindowMessage m = Take();
    EXPECT_EQ(m.Message, WM_MOUSEMOVE);
    // LParam holds y in the high word and x in the low one. The view is centred, (480 - 400) / 2 =
    // 40 lines down, so y 140 becomes 100. In the 400-line mode the same event keeps its 140.
    EXPECT_EQ(m.LParam, (100 << 16) | 100) << "the 400-line view lies 40 lines down";
    ASSERT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_OK);
    Inject_Input_Event(e);
    EXPECT_EQ(Take().LParam, (140 << 16) | 100);

    Clip_Pointer(0, 0, 640, 400);
    e.X = 700;
    e.Y = -5;
    Inject_Input_Event(e);
    // The clip's right and bottom edges are exclusive: 700 is held to 639, and -5 to 0.
    EXPECT_EQ(Take().LParam, (0 << 16) | 639);
    int x = 0;
    int y = 0;
    Get_Pointer_Position(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
    Release_Pointer_Clip();
    Video_Restore_Mode();

    e.Kind = InputEvent::BUTTON_DOWN;
    e.Button = 3;
    e.X = 5;
    e.Y = 6;
    Inject_Input_Event(e);
    m = Take();
    EXPECT_EQ(m.Message, WM_RBUTTONDOWN);
    EXPECT_EQ(m.WParam, MK_RBUTTON);
    EXPECT_EQ(m.LParam, (6 << 16) | 5);
    EXPECT_NE(Get_Key_State(VK_RBUTTON) & KEY_STATE_DOWN, 0);
}

TEST_F(Input, CharactersAndTheirKeys)
{
    EXPECT_EQ(Vk_Key_Scan('a'), 'A');
    // The low byte is the virtual key and 0x100 means shift is needed. A character without a key
    // gives -1.
    EXPECT_EQ(Vk_Key_Scan('A'), 0x100 | 'A');
    EXPECT_EQ(Vk_Key_Scan('!'), 0x100 | '1');
    EXPECT_EQ(Vk_Key_Scan(' '), VK_SPACE);
    EXPECT_EQ(Vk_Key_Scan('~'), 0x100 | VK_OEM_3);
    EXPECT_EQ(Vk_Key_Scan(0xE9), -1);
}

// The keypad's keys each have their own virtual key: the debug keys tell
// them from the main keys (the lose key is Alt with the keypad separator).
TEST_F(Input, KeypadKeysHaveTheirOwnVirtualKeys)
{
    const struct {
        uint16_t Usage;
        uint32_t Key;
    } cases[] = {
        {0x54, VK_DIVIDE}, {0x55, VK_MULTIPLY}, {0x56, VK_SUBTRACT}, {0x57, VK_ADD},
        {0x85, VK_SEPARATOR},
    };
    for (const auto& c : cases) {
        Key(c.Usage, true);
        Key(c.Usage, false);
        WindowMessage m = Take();
        EXPECT_EQ(m.Message, WM_KEYDOWN) << std::hex << c.Usage;
        EXPECT_EQ(m.WParam, c.Key) << std::hex << c.Usage;
        // Takes the release too, so the next case starts with an empty queue.
        Take();
    }
}

TEST_F(Input, DispatchGoesToTheWindowProcedure)
{
    // Static, so the lambda can reach it without a capture; it is reset because it would keep its
    // value if the test ran again.
    static int seen;
    seen = 0;
    WindowProcedure old = Set_Window_Procedure([](const WindowMessage& m) { seen += static_cast<int>(m.Message); });
    Dispatch_Window_Message({WM_USER, 0, 0});
    EXPECT_EQ(seen, static_cast<int>(WM_USER));
    // The procedure is shared by the whole process, so the earlier one is put back.
    Set_Window_Procedure(old);
}

}  // namespace
