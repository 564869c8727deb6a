#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/texttable.h"
#include "library/textwin.h"
#include "platform/window.h"
#include "tools/datakit/fontwriter.h"

namespace {

TEST(TextWindows, SelectAndClearInEightPixelColumns)
{
    EXPECT_EQ(Select_Text_Window(0), 0);
    EXPECT_EQ(TextWindowWidth, 640);
    EXPECT_EQ(TextWindowForeground, 15);
    EXPECT_EQ(TextWindowBackground, 12);
    PixelBufferClass page(640, 400, nullptr, 0);
    Clear_View(page, 0);
    ViewPortClass* old = Set_Draw_Page(&page);
    Select_And_Clear_Text_Window(1);  // x 64 .. 2495 clipped to the view, y 75 .. 174
    EXPECT_EQ(Get_Pixel(page, 63, 100), 0);
    EXPECT_EQ(Get_Pixel(page, 64, 75), 12);
    EXPECT_EQ(Get_Pixel(page, 639, 174), 12);
    EXPECT_EQ(Get_Pixel(page, 100, 175), 0);
    EXPECT_EQ(Get_Pixel(page, 100, 74), 0);
    Set_Draw_Page(old);
    Select_Text_Window(0);
    Set_More_Prompt("go on", 5, 1, 2);
    Set_More_Prompt(nullptr, 0, 0, 0);
    EXPECT_STREQ(MorePromptText, "<MORE>");
    EXPECT_EQ(MorePromptWidth, 7);
}

// A font in which every character draws its own code: 4 pixels wide and
// high, bits 0..3 of the code in the top row, bits 4..7 in the second, so
// that the screen can be read back as text. Kept for the whole run: the
// current font points into it.
const std::vector<uint8_t>& Code_Font()
{
    static const std::vector<uint8_t> font = [] {
        datakit::FontDesign design;
        design.Height = 4;
        for (int c = 0; c < 256; ++c) {
            datakit::FontGlyph& glyph = design.Glyphs[c];
            glyph.Width = 4;
            glyph.Pixels.assign(16, 0);
            for (int bit = 0; bit < 8; ++bit) glyph.Pixels[(bit / 4) * 4 + bit % 4] = (c >> bit) & 1;
        }
        return datakit::Write_Font(design);
    }();
    return font;
}

constexpr int PAGE_COLOUR = 3;
constexpr int BACKGROUND = 12;
constexpr int TEST_WINDOW = 6;

// The printer on a display surface of the headless display, in window 6 at
// x 8, y 2 (one column of 8 pixels, 2 lines of pixels): 6 or 10 characters
// a line, 4 lines.
class WindowPrinting : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        std::memcpy(SavedTable, TextWindowTable, sizeof(SavedTable));
        ASSERT_TRUE(Font_Is_Valid(Code_Font().data(), Code_Font().size()));
        Set_Font(Code_Font().data());
        CharGap = LineGap = 0;
        Page = new PixelBufferClass(64, 48, GBC_VIDEOMEM);
        ASSERT_TRUE(Page->Get_IsDirectDraw());
        Clear_View_Locked(*Page, PAGE_COLOUR);
        OldPage = Set_Draw_Page(Page);
        Open_Window(3);
    }
    void TearDown() override
    {
        Disable_More_Prompt();
        MorePromptRoutine = nullptr;
        Set_More_Prompt(nullptr, 0, 0, 0);
        Set_Draw_Page(OldPage);
        delete Page;
        std::memcpy(TextWindowTable, SavedTable, sizeof(SavedTable));
        Select_Text_Window(0);
        DisplayTest::TearDown();
    }
    // Window 6, width in 8-pixel columns, four 4-pixel lines, cleared.
    void Open_Window(int width)
    {
        const int32_t record[WINDOW_FIELDS] = {1, 2, width, 16, 15, BACKGROUND, 0, 0};
        std::memcpy(TextWindowTable[TEST_WINDOW], record, sizeof(record));
        Select_And_Clear_Text_Window(TEST_WINDOW);
    }
    // The window's lines read back, "|" between them; a cell of background
    // only reads "_", one with a pixel of neither colour "?".
    static std::string Screen()
    {
        std::string text;
        for (int line = 0; line < TextWindowLines; ++line) {
            if (line > 0) text += '|';
            for (int column = 0; column < TextWindowColumns; ++column) {
                int code = 0;
                bool odd = false;
                for (int bit = 0; bit < 8; ++bit) {
                    int p = Get_View_Pixel(*DrawPage, 8 + column * 4 + bit % 4, 2 + line * 4 + bit / 4);
                    if (p != BACKGROUND && p != 15) odd = true;
                    if (p == 15) code |= 1 << bit;
                }
                text += odd ? '?' : code == 0 ? '_' : static_cast<char>(code);
            }
        }
        return text;
    }
    void Expect_Outside_Untouched()
    {
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                bool inside = x >= 8 && x < 8 + TextWindowPixelWidth && y >= 2 && y < 18;
                if (!inside) {
                    ASSERT_EQ(Get_View_Pixel(*Page, x, y), PAGE_COLOUR) << x << "," << y;
                }
            }
        }
    }

    PixelBufferClass* Page = nullptr;
    ViewPortClass* OldPage = nullptr;
    int32_t SavedTable[TEXT_WINDOWS][WINDOW_FIELDS];
};

TEST_F(WindowPrinting, FormatsAndWrapsAfterTheLastSpaceThatFits)
{
    ASSERT_EQ(TextWindowColumns, 6);
    ASSERT_EQ(TextWindowLines, 4);
    Window_Printf("ab %d %s", 42, "xy");
    EXPECT_EQ(Screen(), "ab 42 |xy____|______|______");
    EXPECT_EQ(TextWindowTable[TEST_WINDOW][WINDOWCURSORX], 8);  // pixels
    EXPECT_EQ(TextWindowTable[TEST_WINDOW][WINDOWCURSORY], 1);  // lines
    Expect_Outside_Untouched();

    struct Case {
        std::vector<const char*> Calls;
        const char* Screen;
    } cases[] = {
        {{"one two three"}, "one __|two __|three_|______"},
        {{"abcdefghij"}, "abcdef|ghij__|______|______"},  // a word wider than the window
        {{"abcd", "efgh"}, "abcd__|efgh__|______|______"}, // a word that fits starts a new line whole
        {{"a%sb%x"}, "ab%x__|______|______|______"},         // a null text; other % as they stand
    };
    for (const Case& c : cases) {
        Clear_Text_Window();
        for (const char* call : c.Calls) Window_Printf(call, static_cast<const char*>(nullptr));
        EXPECT_EQ(Screen(), c.Screen) << c.Calls[0];
    }
    Clear_Text_Window();
    Window_Printf("abcd");
    Window_Print_Number(-7);
    EXPECT_EQ(Screen(), "abcd-7|______|______|______");
}

TEST_F(WindowPrinting, ControlCharactersMoveClearAndColour)
{
    Open_Window(5);  // 10 characters a line
    ASSERT_EQ(TextWindowColumns, 10);
    Window_Printf("a\tb");
    EXPECT_EQ(Screen(), "a______b__|__________|__________|__________");
    Window_Printf("\tc");  // the tab column 15 lies past the last: column 0
    EXPECT_EQ(Screen(), "c______b__|__________|__________|__________");

    Window_Printf("\r" "XXXXXXXXXX" "\x19\x02" "\x14");  // a full line, back to column 2, clear to column 7
    EXPECT_EQ(Screen(), "c______b__|XX_____XXX|__________|__________");
    EXPECT_EQ(TextCursorColumn, 7);
    Window_Printf("\x19\x08" "\x14" "d");  // clears to the end of the line and starts the next
    EXPECT_EQ(Screen(), "c______b__|XX_____X__|d_________|__________");

    Window_Printf("\x1b" "\r" "\x88");  // character 127, a packed pair
    std::string packed = {PackedFirst[1], PackedSecond[8]};
    EXPECT_EQ(Screen(), "c______b__|XX_____X__|d\x7f________|" + packed + "________");
    Window_Printf("\x19\x63" "\x1a\x63" "f");  // limited to the last column and line
    EXPECT_EQ(Screen().substr(33), packed + "_______f");
    EXPECT_EQ(TextWindowTable[TEST_WINDOW][WINDOWCURSORY], 3);

    Window_Printf("\x0c" "\x06\x05" "a" "\x02\x07" "b");  // cleared, then colours 5 on 12 and 5 on 7
    EXPECT_EQ(Get_View_Pixel(*Page, 8, 2), 5);   // 'a' = 0x61: bit 0 set
    EXPECT_EQ(Get_View_Pixel(*Page, 9, 2), 12);  // bit 1 clear
    EXPECT_EQ(Get_View_Pixel(*Page, 12, 2), 7);  // 'b' = 0x62: bit 0 clear, on 7
    EXPECT_EQ(Get_View_Pixel(*Page, 13, 2), 5);
    EXPECT_EQ(Get_View_Pixel(*Page, 16, 2), 12);  // the rest of the cleared window
    EXPECT_EQ(TextWindowTable[TEST_WINDOW][WINDOWFCOL], 5);
    EXPECT_EQ(TextWindowTable[TEST_WINDOW][WINDOWBCOL], 7);
    Expect_Outside_Untouched();
}

TEST_F(WindowPrinting, PackedTextShowsAsItUnpacks)
{
    const std::string plain = "in the rain a dream stands to reason";
    std::string packed(2 * plain.size(), '\0');
    int size = Pack_Text(plain.data(), int(plain.size()), packed.data(), int(packed.size()));
    ASSERT_GT(size, 0);
    ASSERT_LT(size, int(plain.size()));
    packed.resize(size);
    std::string unpacked(plain.size(), '\0');
    ASSERT_EQ(Unpack_Text(packed.data(), size, unpacked.data(), int(unpacked.size())), int(plain.size()));
    ASSERT_EQ(unpacked, plain);

    Open_Window(5);
    Window_Printf(unpacked.c_str());
    std::string shown = Screen();
    Open_Window(5);
    Window_Printf(packed.c_str());
    EXPECT_EQ(Screen(), shown);
    EXPECT_NE(shown.find("reason"), std::string::npos) << shown;
}

TEST_F(WindowPrinting, ScrollsUpALineWhenTheCursorPassesTheLast)
{
    Window_Printf("1\r2\n3\r4\r5\r6");
    EXPECT_EQ(Screen(), "3_____|4_____|5_____|6_____");
    EXPECT_EQ(TextCursorY, 3);
    Expect_Outside_Untouched();
}

// The window procedure of the prompt tests: each key press that reaches the
// keyboard queue is seen with the screen as it stands at that moment.
std::vector<std::string> ScreensAtKeys;
std::string (*ReadScreen)() = nullptr;

void Forward_With_Snapshot(const platform::WindowMessage& message)
{
    if (message.Message == platform::WM_KEYDOWN && ReadScreen != nullptr) ScreensAtKeys.push_back(ReadScreen());
    if (TheKeyboard != nullptr) TheKeyboard->Handle_Window_Message(message);
}

class MorePrompt : public WindowPrinting {
protected:
    void SetUp() override
    {
        WindowPrinting::SetUp();
        platform::Clear_Window_Messages();
        platform::Reset_Input_State();
        OldProcedure = platform::Set_Window_Procedure(Forward_With_Snapshot);
        Keyboard = new KeyboardClass;
        ScreensAtKeys.clear();
        ReadScreen = Screen;
        MorePromptRoutine = Show_More_Prompt;
        Open_Window(5);
        Enable_More_Prompt();
        // Should a prompt wait for a key that never comes, the watchdog asks
        // to close the window, which ends any wait: the test fails instead
        // of hanging.
        Watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(WatchLock);
            if (!WatchDone.wait_for(lock, std::chrono::seconds(20), [this] { return Finished; })) {
                TimedOut = true;
                platform::Set_Quit_Requested(true);
            }
        });
    }
    void TearDown() override
    {
        {
            std::lock_guard<std::mutex> lock(WatchLock);
            Finished = true;
        }
        WatchDone.notify_all();
        Watchdog.join();
        EXPECT_FALSE(TimedOut) << "a prompt waited for a key that was never posted";
        delete Keyboard;
        ReadScreen = nullptr;
        platform::Set_Quit_Requested(false);
        platform::Set_Window_Procedure(OldProcedure);
        platform::Clear_Window_Messages();
        platform::Reset_Input_State();
        WindowPrinting::TearDown();
    }
    static void Post_Key(uint32_t message)
    {
        ASSERT_TRUE(platform::Post_Window_Message(message, 'A', 0));
    }
    KeyboardClass* Keyboard = nullptr;
    platform::WindowProcedure OldProcedure = nullptr;
    std::thread Watchdog;
    std::mutex WatchLock;
    std::condition_variable WatchDone;
    bool Finished = false;
    std::atomic<bool> TimedOut{false};
};

TEST_F(MorePrompt, AFullWindowWaitsForAKeyBeforeScrolling)
{
    Post_Key(platform::WM_KEYDOWN);
    Window_Printf("1\r2\r3\r4\r5");
    ASSERT_EQ(ScreensAtKeys.size(), 1u);
    // While waiting: the prompt right-aligned on the last line.
    EXPECT_EQ(ScreensAtKeys[0], "1_________|2_________|3_________|4___<MORE>");
    // Then gone, and the window moved up.
    EXPECT_EQ(Screen(), "2_________|3_________|4_________|5_________");
    EXPECT_EQ(Keyboard->Queued(), 0);
    Expect_Outside_Untouched();
}

TEST_F(MorePrompt, TheLastLineKeepsRoomForThePrompt)
{
    Window_Printf("\x1a\x03" "abcdef");  // 10 - 7 characters fit on the last line
    EXPECT_EQ(Screen(), "__________|__________|abc_______|def_______");
    EXPECT_TRUE(ScreensAtKeys.empty());  // the window had not filled: no prompt
    Disable_More_Prompt();
    Window_Printf("ghijklm");
    EXPECT_EQ(Screen(), "__________|__________|abc_______|defghijklm");
}

TEST_F(MorePrompt, ReleasesDoNotEndTheWaitAndNothingWaitsForever)
{
    Post_Key(platform::WM_KEYUP);
    Post_Key(platform::WM_KEYDOWN);
    Window_Printf("\x1a\x02" "x\x01");  // the prompt on demand, on the line above the cursor's
    ASSERT_EQ(ScreensAtKeys.size(), 1u);
    EXPECT_EQ(ScreensAtKeys[0], "__________|____<MORE>|x_________|__________");
    EXPECT_EQ(Screen(), "__________|__________|x_________|__________");
    EXPECT_EQ(Keyboard->Queued(), 0);
    platform::WindowMessage left;
    EXPECT_FALSE(platform::Peek_Window_Message(left, false));

    // The player asked to close the window: no waiting.
    platform::Set_Quit_Requested(true);
    Window_Printf("\x01");
    platform::Set_Quit_Requested(false);
    // No keyboard queue: nothing to wait on.
    delete Keyboard;
    Keyboard = nullptr;
    Window_Printf("\x01");
    EXPECT_EQ(Screen(), "__________|__________|x_________|__________");
}

}  // namespace
