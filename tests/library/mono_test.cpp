/*
 * Drives the text-mode debug screen and checks the result cell by cell in its page memory. The
 * fixture switches output on and zeroes the pages, so a zero means a cell that nothing wrote and a
 * space means one that was cleared. Screen objects take pages as they are created and give them
 * back when destroyed, and Show moves an object to page 0, which is the page the global functions
 * write to. Later tests follow that page out to a pseudo-terminal, and on to text and a dump file.
 */
#include "library/mono.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "library/hooks.h"
#include "library/texttable.h"
#include "support/testsupport.h"
#include "tools/datakit/textwriter.h"

namespace {

class DebugScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        DebugScreenOn = true;
        std::memset(Debug_Screen_Memory(), 0, DEBUG_PAGE_COUNT * DEBUG_PAGE_BYTES);
    }
    void TearDown() override { DebugScreenOn = false; }

    // A cell is two bytes, the character and then its attribute, and a row of 80 cells takes 160.
    // Column 3 of row 2 is therefore at 2 * 160 + 3 * 2 = 326 within its page.
    static char Char_At(int page, int x, int y) { return Debug_Screen_Memory()[page * DEBUG_PAGE_BYTES + y * 160 + x * 2]; }
    static uint8_t Attr_At(int page, int x, int y) { return Debug_Screen_Memory()[page * DEBUG_PAGE_BYTES + y * 160 + x * 2 + 1]; }
};

TEST_F(DebugScreen, SwitchedOffNothingTouchesTheMemory)
{
    DebugScreenClass screen;
    // Switched off after the object has its page, so the calls below have a page they could write
    // to.
    DebugScreenOn = false;
    std::vector<uint8_t> before(Debug_Screen_Memory(), Debug_Screen_Memory() + DEBUG_PAGE_COUNT * DEBUG_PAGE_BYTES);
    screen.Print("hello");
    screen.Clear();
    screen.Scroll(3);
    screen.Scroll_Sideways(2);
    screen.Draw_Box(0, 0, 10, 10, 7, BOX_DOUBLE);
    screen.Fill_Attribute(0, 0, 5, 5, 0x70);
    screen.Printf("%d", 5);
    // The number of characters printed, which is none while output is off.
    EXPECT_EQ(Debug_Screen_Printf("x"), 0);
    Debug_Screen_Clear();
    EXPECT_EQ(0, std::memcmp(before.data(), Debug_Screen_Memory(), before.size()));
}

TEST_F(DebugScreen, PrintWrapsAtTheRightEdgeAndScrollsAtTheBottom)
{
    DebugScreenClass screen;
    int page = screen.Get_Page();
    ASSERT_GE(page, 0);
    // Eighty characters fill row 0 and the last one goes to column 0 of row 1, which leaves the
    // cursor at column 1 of row 1.
    screen.Print(std::string(81, 'a').c_str());
    EXPECT_EQ(screen.Get_X(), 1);
    EXPECT_EQ(screen.Get_Y(), 1);
    EXPECT_EQ(Char_At(page, 79, 0), 'a');
    // The attribute in use when none has been set is 2.
    EXPECT_EQ(Attr_At(page, 0, 1), 2);

    screen.Set_Cursor(0, 0);
    screen.Print("top");
    screen.Set_Cursor(79, 24);
    screen.Print("Z");
    // Printing the last cell of the bottom row scrolled everything up a row.
    EXPECT_EQ(Char_At(page, 79, 23), 'Z');
    EXPECT_EQ(Char_At(page, 0, 0), 'a');  // the second row moved to the top
    // The row that scrolled in at the bottom is filled with spaces, not zeros.
    EXPECT_EQ(Char_At(page, 0, 24), ' ');
    EXPECT_EQ(screen.Get_X(), 0);
    EXPECT_EQ(screen.Get_Y(), 24);
}

TEST_F(DebugScreen, NewlineReturnAndTab)
{
    DebugScreenClass screen;
    int page = screen.Get_Page();
    screen.Set_Cursor(5, 2);
    // Starts at column 5 of row 2, so "cd" lands at column 5 of row 3 and "x" at column 0 of row
    // 4. The tab writes a space into column 1, which was zero before, and "y" follows in column 2.
    screen.Print("ab\rcd\nx\ty");
    EXPECT_EQ(Char_At(page, 5, 2), 'a');
    EXPECT_EQ(Char_At(page, 5, 3), 'c');  // "\r": next row, at the print's first column
    EXPECT_EQ(Char_At(page, 0, 4), 'x');  // "\n": next row, column 0
    EXPECT_EQ(Char_At(page, 1, 4), ' ');
    EXPECT_EQ(Char_At(page, 2, 4), 'y');
}

TEST_F(DebugScreen, SeventeenthPageObjectGetsNoPage)
{
    std::vector<std::unique_ptr<DebugScreenClass>> pages;
    for (int i = 0; i < DEBUG_PAGE_COUNT; ++i) {
        pages.push_back(std::make_unique<DebugScreenClass>());
        // Pages are given out from 0 upwards, which also shows that the objects of earlier tests
        // have returned theirs.
        EXPECT_EQ(pages.back()->Get_Page(), i);
    }
    std::vector<uint8_t> before(Debug_Screen_Memory(), Debug_Screen_Memory() + DEBUG_PAGE_COUNT * DEBUG_PAGE_BYTES);
    DebugScreenClass extra;
    EXPECT_EQ(extra.Get_Page(), -1);
    extra.Print("nowhere");
    extra.Show();
    EXPECT_EQ(0, std::memcmp(before.data(), Debug_Screen_Memory(), before.size()));
    // Destroying the last object frees its page. The next object created gets it, while the
    // pageless one stays without.
    pages.pop_back();
    DebugScreenClass again;
    EXPECT_EQ(again.Get_Page(), DEBUG_PAGE_COUNT - 1);
}

TEST_F(DebugScreen, WindowsClampAndConfineOutput)
{
    DebugScreenClass screen;
    int page = screen.Get_Page();
    // A size of -1 means as far as the edge: 80 - 70 = 10 columns and 25 - 20 = 5 rows.
    screen.Set_Window(70, 20, -1, -1);
    EXPECT_EQ(screen.Window_Width(), 10);
    EXPECT_EQ(screen.Window_Height(), 5);
    screen.Set_Cursor(0, 0);
    // Cursor positions count from the window's corner. Ten characters fill its first row and "AB"
    // wraps to column 70 of row 21.
    screen.Print("0123456789AB");
    EXPECT_EQ(Char_At(page, 79, 20), '9');
    EXPECT_EQ(Char_At(page, 70, 21), 'A');
    EXPECT_EQ(Char_At(page, 69, 21), 0);  // nothing outside the window
    screen.Set_Cursor(50, 50);
    // The cursor is clamped to the window's size, one past the last column and row, and not to the
    // last cell.
    EXPECT_EQ(screen.Get_X(), 10);
    EXPECT_EQ(screen.Get_Y(), 5);
    // The corner is clamped first, to column 79 and row 0, and the size is then cut to what is
    // left from there: 1 by 25.
    screen.Set_Window(100, -5, 500, 500);
    EXPECT_EQ(screen.Window_X(), 79);
    EXPECT_EQ(screen.Window_Y(), 0);
    EXPECT_EQ(screen.Window_Width(), 1);
    EXPECT_EQ(screen.Window_Height(), 25);
}

TEST_F(DebugScreen, ScrollsAndBoxes)
{
    DebugScreenClass screen;
    int page = screen.Get_Page();
    screen.Set_Window(0, 0, 10, 3);
    screen.Clear();
    screen.Print("aaaaaaaaaabbbbbbbbbbcc");
    // The rows held ten a's, ten b's and "cc". Moving up by one drops the a's, puts the b's in row
    // 0 and blanks row 2.
    screen.Scroll(1);
    EXPECT_EQ(Char_At(page, 0, 0), 'b');
    EXPECT_EQ(Char_At(page, 0, 2), ' ');
    // A negative count moves the text right, so "cc" goes from column 0 to column 3. The positive
    // count below moves it left by 2, to column 1.
    screen.Scroll_Sideways(-3);
    EXPECT_EQ(Char_At(page, 0, 1), ' ');
    EXPECT_EQ(Char_At(page, 3, 1), 'c');
    EXPECT_EQ(Char_At(page, 3, 0), 'b');
    EXPECT_EQ(Char_At(page, 10, 0), 0);  // the row stays inside the window
    screen.Scroll_Sideways(2);
    EXPECT_EQ(Char_At(page, 1, 1), 'c');
    EXPECT_EQ(Char_At(page, 9, 1), ' ');
    // Scrolling by the window's whole height leaves it blank.
    screen.Scroll(3);
    EXPECT_EQ(Char_At(page, 1, 1), ' ');

    screen.Set_Window(0, 0, -1, -1);
    screen.Draw_Box(2, 2, 4, 3, 0x0F, BOX_DOUBLE);
    // The codes are the double-line characters of code page 437. The cast is needed where char is
    // signed, since 0xC9 would otherwise compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 2, 2)), 0xC9);
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 3, 2)), 0xCD);
    // A box 4 wide and 3 high at (2, 2) has its far corner at (5, 4).
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 5, 4)), 0xBC);
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 2, 3)), 0xBA);
    EXPECT_EQ(Attr_At(page, 2, 2), 0x0F);
    // The attribute given to the box is used for the box alone and does not become the screen's
    // own.
    EXPECT_EQ(screen.Get_Attribute(), 2);
    // A one-row box has no corners.
    screen.Draw_Box(10, 10, 3, 1, 7, BOX_SINGLE);
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 10, 10)), 0xB3);
    EXPECT_EQ(static_cast<uint8_t>(Char_At(page, 11, 10)), 0xC4);

    screen.Fill_Attribute(0, 0, 2, 2, 0x70);
    EXPECT_EQ(Attr_At(page, 1, 1), 0x70);
    // Columns 79 and 80 are asked for and the row ends at 79. The fill is refused whole, not cut
    // to the part that fits.
    screen.Fill_Attribute(79, 0, 2, 1, 0x11);  // does not fit: nothing
    EXPECT_NE(Attr_At(page, 79, 0), 0x11);
}

TEST_F(DebugScreen, ShowSwapsPagesAndGlobalFormsUseTheShownPage)
{
    DebugScreenClass first;
    DebugScreenClass second;
    ASSERT_EQ(first.Get_Page(), 0);
    ASSERT_EQ(second.Get_Page(), 1);
    first.Print("first");
    second.Print("second");
    // The two pages change places with their contents, and both objects follow their text to its
    // new page number.
    second.Show();
    EXPECT_EQ(second.Get_Page(), 0);
    EXPECT_EQ(first.Get_Page(), 1);
    EXPECT_EQ(Debug_Screen_Page_Owner(0), &second);
    EXPECT_EQ(Char_At(0, 0, 0), 's');
    EXPECT_EQ(Char_At(1, 0, 0), 'f');
    // The hardware cursor is a cell number, row * 80 + column, and "second" leaves it at 6.
    EXPECT_EQ(Debug_Screen_Hardware_Cursor(), 6);

    EXPECT_EQ(Debug_Screen_Printf("%d!", 42), 3);
    // The global print goes on from where the owner of page 0 left its cursor.
    EXPECT_EQ(Debug_Screen_Text(0).substr(0, 9), "second42!");
    Debug_Screen_Set_Cursor(0, 3);
    EXPECT_EQ(second.Get_Y(), 3);
    EXPECT_EQ(Debug_Screen_Hardware_Cursor(), 3 * 80);
}

// What the terminal shows of the program's writes, read from the far side
// of a pseudo-terminal (raw: the line ends as written).
struct Terminal {
    // Raw mode keeps the terminal from altering the line ends on the way through. The master end
    // must not block, or Shown would wait for ever once it has read everything.
    Terminal()
    {
        EXPECT_EQ(openpty(&Master, &Slave, nullptr, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(Slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(Slave, TCSANOW, &raw);
        ::fcntl(Master, F_SETFL, ::fcntl(Master, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal()
    {
        ::close(Slave);
        ::close(Master);
    }
    // Takes what has arrived since the last call, so a second call without new output gives an
    // empty string.
    std::string Shown() const
    {
        std::string text;
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::read(Master, chunk, sizeof(chunk))) > 0) text.append(chunk, size_t(got));
        return text;
    }
    int Master = -1;
    int Slave = -1;
};

TEST_F(DebugScreen, TheShownPageGoesToATerminalRedrawnInPlaceOnlyWhenItChanged)
{
    DebugScreenClass screen;
    ASSERT_EQ(screen.Get_Page(), 0);
    // A text no earlier showing had, so that this one is a change.
    const std::string mark = "page " + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    screen.Print(mark.c_str());
    Terminal terminal;
    ASSERT_TRUE(Debug_Screen_Present(terminal.Slave));
    const std::string shown = terminal.Shown();
    // The cursor goes home, the text overwrites what was there and the rest of the line is erased,
    // so the screen is redrawn without being cleared first.
    EXPECT_NE(shown.find("\x1b[H" + mark + "\x1b[K\r\n"), std::string::npos);
    EXPECT_NE(shown.find("\x1b[K\r\n\x1b[K\r\n"), std::string::npos) << "the blank rows are wiped too";

    // Success here means that the terminal is up to date, not that something was written.
    EXPECT_TRUE(Debug_Screen_Present(terminal.Slave));
    EXPECT_EQ(terminal.Shown(), "") << "an unchanged page is not written again";

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Changes the page, so that the silence below is due to the pipe and the switch and not to an
    // unchanged page.
    screen.Print("!");
    EXPECT_FALSE(Debug_Screen_Present(ends[1])) << "a pipe is no terminal";
    DebugScreenOn = false;
    EXPECT_FALSE(Debug_Screen_Present(terminal.Slave)) << "output is off";
    char byte = 0;
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // The read end does not block, so a result of 0 or less means that the pipe is empty.
    EXPECT_LE(::read(ends[0], &byte, 1), 0);
    EXPECT_EQ(terminal.Shown(), "");
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST_F(DebugScreen, PrintfCutsAt255AndTextNumbersFormat)
{
    DebugScreenClass screen;
    screen.Set_Window(0, 0, 80, 25);
    screen.Printf("%s", std::string(300, 'q').c_str());
    // Three full rows of 80 and 15 more make 255, so the cursor stands at column 15 of row 3.
    EXPECT_EQ(screen.Get_Y() * 80 + screen.Get_X(), 255);

    // Static, so that the hook below can reach it without a capture.
    static std::optional<std::vector<uint8_t>> table;
    table = datakit::Build_Text_Table(std::vector<std::string>{"", "Units: %d"});
    ASSERT_TRUE(table);
    LibraryHooks texts = Library_Hooks();
    texts.TextString = [](int number) { return Text_From_Table(table->data(), number); };
    LibraryHooks saved = Set_Library_Hooks(texts);
    screen.Clear();
    screen.Printf_Text_Number(1, 12);
    // Puts the earlier hooks back, since they are shared by the whole program. Text number 1 is
    // the second string, as numbers count from 0.
    Set_Library_Hooks(saved);
    EXPECT_EQ(Debug_Screen_Text(screen.Get_Page()).substr(0, 9), "Units: 12");
}

TEST_F(DebugScreen, DumpWritesThePagesAsText)
{
    testsupport::TempDir dir;
    DebugScreenClass screen;
    screen.Draw_Box(0, 0, 3, 3, 7, BOX_SINGLE);
    screen.Print_At("hi", 5, 1, 0x70);
    // Print_At leaves both the cursor and the current attribute as they were.
    EXPECT_EQ(screen.Get_X(), 0);
    EXPECT_EQ(screen.Get_Attribute(), 2);
    std::string text = Debug_Screen_Text(screen.Get_Page());
    // Box codes come out as Unicode line characters. The row ends right after the corner, so
    // trailing blanks are not written.
    EXPECT_EQ(text.substr(0, text.find('\n')), "\u250C\u2500\u2510");
    ASSERT_TRUE(Debug_Screen_Dump(dir.File("mono.txt").c_str()));
    std::FILE* file = std::fopen(dir.File("mono.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    std::fclose(file);
    EXPECT_STREQ(line, "--- page 0 ---\n");
}

}  // namespace
