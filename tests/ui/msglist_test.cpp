// The message list: lines composed with their sender in rows under the
// corner, the oldest dropped when the rows are full, each gone once its
// time-out has passed on the manual clock; the edit line typed through the
// platform's keyboard, its overflow, and chat pieces appended to a line.
#include "ui/msglist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/keyboard.h"
#include "display/mouse.h"
#include "platform/timer.h"
#include "shell/lookups.h"
#include "support/kitgame.h"
#include "shell/textstring.h"
#include "typing.h"
#include "uifixture.h"

namespace {

class MessageLines : public ::testing::Test {
protected:
    static void Ticks(unsigned count) { platform::Manual_Clock_Advance(16 * count); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; const PlainLabelClass* line = List.Get_Message(i); ++i) texts.push_back(line->Text);
        return texts;
    }
    std::vector<int> Rows() const
    {
        std::vector<int> rows;
        for (int i = 0; const PlainLabelClass* line = List.Get_Message(i); ++i) rows.push_back(line->Y);
        return rows;
    }
    // Hands every queued event to the list, as a dialog passes on the keys
    // its gadgets left: the last result that was not 0 (0 when none), and
    // whether every key came back taken.
    int Feed(bool& all_taken)
    {
        int result = 0;
        all_taken = true;
        while (Peek_Key_Event_Lower() != 0) {
            int key = Wait_Key_Event_Lower();
            int r = List.Input(key);
            if (key != 0) all_taken = false;
            if (r != 0) result = r;
        }
        return result;
    }
    int Feed()
    {
        bool taken = false;
        return Feed(taken);
    }
    UiScreen Screen;
    MessageListClass List;
};

TEST_F(MessageLines, LinesFillTheRowsAndTheOldestMakesRoom)
{
    // Laid out for 14 rows: the 15th line pushes out the oldest and stands
    // in the bottom row.
    List.Init(10, 20, 14, 40, 14, 32, 348, 1, 20, 35);
    PlainLabelClass* first = List.Add_Message("Ann", 3, "hello", 2, 0x4046, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Text, "Ann:hello");
    EXPECT_EQ(first->UserData2, 3);
    EXPECT_EQ(first->Scheme, &ColorSchemes[2]);
    EXPECT_EQ(first->Style, 0x4046);
    EXPECT_EQ(first->X, 10);
    for (int i = 1; i < 14; ++i) List.Add_Message(nullptr, i, std::to_string(i).c_str(), 1, 0, -1);
    PlainLabelClass* last = List.Add_Message(nullptr, 14, "14", 1, 0, -1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(List.Num_Messages(), 14);
    EXPECT_EQ(Texts().front(), "1");
    EXPECT_EQ(last->Y, 20 + 13 * 14);
    std::vector<int> rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], 20 + int(i) * 14);

    // Laid out without a row limit (as before any set-up): the 14 text
    // slots hold 14 lines and a 15th is not shown at all.
    List.Init(0, 0, 0, 40, 10, -1, -1, 0, 0, 0);
    for (int i = 0; i < 14; ++i) ASSERT_NE(List.Add_Message(nullptr, i, "x", 1, 0, -1), nullptr);
    EXPECT_EQ(List.Add_Message(nullptr, 14, "x", 1, 0, -1), nullptr);
    EXPECT_EQ(List.Num_Messages(), 14);

    // A line longer than its slot is cut to fit.
    List.Init(0, 0, 6, 28, 14, -1, -1, 1, 5, 23);
    EXPECT_EQ(std::string(List.Add_Message("Bob", 1, std::string(100, 'x').c_str(), 1, 0, -1)->Text),
              "Bob:" + std::string(MessageListClass::MAX_TEXT - 5, 'x'));
}

TEST_F(MessageLines, EachLineGoesOnceItsTimeHasPassed)
{
    List.Init(0, 0, 6, 28, 14, -1, -1, 1, 5, 23);
    List.Add_Message(nullptr, 1, "short", 0, 0, 10);
    List.Add_Message(nullptr, 2, "forever", 0, 0, -1);
    List.Add_Message(nullptr, 3, "long", 0, 0, 30);
    Ticks(10);
    EXPECT_FALSE(List.Expire()) << "due now, gone only once the tick is past";
    Ticks(1);
    EXPECT_TRUE(List.Expire());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"forever", "long"}));
    EXPECT_EQ(Rows(), (std::vector<int>{0, 14})) << "the rest move up";
    Ticks(1000);
    EXPECT_TRUE(List.Expire());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"forever"}));
    EXPECT_FALSE(List.Expire());
    List.Init(0, 0, 6, 28, 14, -1, -1, 1, 5, 23);
    EXPECT_EQ(List.Num_Messages(), 0) << "a new set-up empties it";
}

TEST_F(MessageLines, TheEditLineTakesTheFirstRowFromTheMessages)
{
    List.Init(0, 40, 6, 28, 14, -1, -1, 1, 5, 23);
    for (int i = 0; i < 6; ++i) List.Add_Message(nullptr, i, std::to_string(i).c_str(), 1, 0, -1);
    PlainLabelClass* edit = List.Start_Edit(3, 0x4046, nullptr, '_');
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(List.Start_Edit(3, 0x4046, nullptr, '_'), nullptr) << "already open";
    EXPECT_EQ(edit->Y, 40);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2", "3", "4", "5"})) << "the oldest made room";
    EXPECT_EQ(Rows(), (std::vector<int>{54, 68, 82, 96, 110}));
    EXPECT_EQ(List.Num_Messages(), 6);
    // Five rows are left for the messages and the edit line.
    List.Add_Message(nullptr, 6, "6", 1, 0, -1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    List.Init(0, 40, 6, 28, 14, -1, -1, 1, 5, 23);
    List.Start_Edit(3, 0x4046, nullptr, 0);
    for (int i = 0; i < 6; ++i) List.Add_Message(nullptr, i, std::to_string(i).c_str(), 1, 0, -1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"2", "3", "4", "5"})) << "4 stay under the edit line";
    List.End_Edit();
    EXPECT_FALSE(List.Is_Editing());
    EXPECT_EQ(Rows(), (std::vector<int>{40, 54, 68, 82}));
    List.Add_Message(nullptr, 6, "6", 1, 0, -1);
    List.Add_Message(nullptr, 7, "7", 1, 0, -1);
    EXPECT_EQ(List.Num_Messages(), 6) << "the row is given back";

    // An edit line of its own place leaves the rows alone.
    List.Init(32, 152, 14, 40, 14, 32, 348, 1, 20, 35);
    List.Add_Message(nullptr, 0, "a", 1, 0, -1);
    edit = List.Start_Edit(3, 0x2016, nullptr, '_');
    EXPECT_EQ(edit->X, 32);
    EXPECT_EQ(edit->Y, 348);
    EXPECT_EQ(Rows(), (std::vector<int>{152}));
    EXPECT_EQ(List.Num_Messages(), 1);
}

TEST_F(MessageLines, AChatLineIsTypedThroughTheKeyboard)
{
    List.Init(0, 0, 6, 28, 14, -1, -1, 1, 5, 23);
    bool taken = false;
    Type_Text("hi");
    EXPECT_EQ(Feed(taken), 0);
    EXPECT_FALSE(taken) << "without an edit line the keys stay for others";

    List.Start_Edit(3, 0x4046, "To all:", '_');
    EXPECT_EQ(List.Get_Edit_Text(), std::string());
    Press_Key(SCAN_RETURN);
    EXPECT_EQ(Feed(taken), 0) << "nothing typed yet";
    EXPECT_TRUE(taken);
    EXPECT_TRUE(List.Is_Editing());
    Press_Key(SCAN_BACKSPACE);
    EXPECT_EQ(Feed(taken), 0) << "the prefix is never rubbed out";
    EXPECT_TRUE(taken);

    struct Step {
        const char* Typed;
        uint16_t Key;  // or a key
        int Result;
        const char* Text;
    } steps[] = {
        {"Hi 5%", 0, MessageListClass::INPUT_ADDED, "Hi 5%"},
        {nullptr, SCAN_BACKSPACE, MessageListClass::INPUT_REMOVED, "Hi 5"},
        // Keys without a character type nothing, though their codes' low
        // bytes (0x25, 0x70) look like '%' and 'p'.
        {nullptr, SCAN_LEFT, 0, "Hi 5"},
        {nullptr, SCAN_F1, 0, "Hi 5"},
        // The keypad's digits (num lock on) are digits.
        {nullptr, SCAN_KEYPAD_1, MessageListClass::INPUT_ADDED, "Hi 51"},
    };
    platform::Set_Key_Toggle(platform::VK_NUMLOCK, true);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Text);
        if (step.Typed != nullptr) {
            Type_Text(step.Typed);
        } else {
            Press_Key(step.Key);
        }
        EXPECT_EQ(Feed(taken), step.Result);
        EXPECT_TRUE(taken);
        EXPECT_EQ(std::string(List.Get_Edit_Text()), step.Text);
    }
    platform::Set_Key_Toggle(platform::VK_NUMLOCK, false);

    // The mouse buttons pass by, also while editing.
    Button(true, 5, 5);
    Button(false, 5, 5);
    EXPECT_EQ(Feed(taken), 0);
    EXPECT_FALSE(taken);

    Press_Key(SCAN_RETURN);
    EXPECT_EQ(Feed(), MessageListClass::INPUT_ENDED);
    EXPECT_FALSE(List.Is_Editing());
    EXPECT_STREQ(List.Get_Edit_Text(), "Hi 51 ") << "handed over with a blank after it";

    List.Start_Edit(3, 0x4046, nullptr, '_');
    Type_Text("x");
    Press_Key(SCAN_ESCAPE);
    EXPECT_EQ(Feed(), MessageListClass::INPUT_REMOVED);
    EXPECT_FALSE(List.Is_Editing());
}

TEST_F(MessageLines, TypingPastTheLimitSendsTheFrontOfTheLine)
{
    struct Case {
        const char* Name;
        std::string Typed;  // 39 characters, the most the line holds
        bool Overflow;
        int Result;
        std::string Sent;
        std::string Kept;
    } cases[] = {
        // The cut falls after the last blank among characters 20 to 35.
        {"blank", std::string(24, 'a') + " " + std::string(14, 'b'), true, MessageListClass::INPUT_OVERFLOWED,
         std::string(24, 'a') + " ", std::string(14, 'b') + "z"},
        // With no blank there it takes the first 20 characters.
        {"no blank", std::string(39, 'c'), true, MessageListClass::INPUT_OVERFLOWED, std::string(20, 'c'),
         std::string(19, 'c') + "z"},
        {"overflow off", std::string(39, 'd'), false, 0, "", std::string(39, 'd')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        List.Init(32, 152, 14, 40, 14, 32, 348, c.Overflow, 20, 35);
        List.Start_Edit(3, 0x2016, nullptr, '_');
        for (char ch : c.Typed) {
            int key = ch;
            ASSERT_EQ(List.Input(key), MessageListClass::INPUT_ADDED);
        }
        int key = 'z';
        EXPECT_EQ(List.Input(key), c.Result);
        EXPECT_EQ(key, 0) << "taken, also when refused";
        EXPECT_EQ(std::string(List.Get_Overflow_Text()), c.Sent);
        EXPECT_EQ(std::string(List.Get_Edit_Text()), c.Kept);
    }
}

TEST_F(MessageLines, AChatPieceJoinsItsSendersLine)
{
    List.Init(0, 0, 6, 20, 14, -1, -1, 1, 5, 15);
    List.Add_Message("Anna", 2, "hello", 1, 0x4046, 60);
    List.Add_Message("Bob", 3, "yes", 1, 0x4046, 60);
    // A name that begins the sender's name finds the line too.
    EXPECT_TRUE(List.Append_To_Message("Ann", 2, " there", 600));
    EXPECT_STREQ(List.Get_Message(0)->Text, "Anna:hello there");
    EXPECT_EQ(List.Get_Message(0)->UserData1 - Current_Tick(), 600u) << "its time starts again";
    // Past the 20 characters the body's front goes, up to a blank.
    EXPECT_TRUE(List.Append_To_Message("Anna", 2, " my friend", 600));
    EXPECT_STREQ(List.Get_Message(0)->Text, "Anna:there my friend");
    EXPECT_FALSE(List.Append_To_Message("Bob", 2, "x", 60)) << "another id";
    EXPECT_FALSE(List.Append_To_Message(nullptr, 3, "x", 60));
    EXPECT_FALSE(List.Append_To_Message("Carl", 3, "x", 60));
    // A piece longer than the limit still leaves the line within its slot.
    EXPECT_TRUE(List.Append_To_Message("Bob", 3, std::string(100, 'q').c_str(), 60));
    EXPECT_LT(std::strlen(List.Get_Message(1)->Text), size_t(MessageListClass::MAX_TEXT));
    List.Init(0, 0, 6, 20, 14, -1, -1, 0, 5, 15);
    List.Add_Message("Anna", 2, "hello", 1, 0x4046, 60);
    EXPECT_FALSE(List.Append_To_Message("Anna", 2, "x", 60)) << "the layout keeps lines whole";
}

// The rows as the game screen lays them out, drawn into the hidden page.
class MessageRows : public ::testing::Test {
protected:
    MessageRows() { List.Init(10, 20, 3, 28, 14, -1, -1, 1, 5, 23); }
    // The columns and rows of the hidden page that hold a drawn pixel.
    void Extent(int& right, std::vector<int>& rows)
    {
        std::vector<uint8_t> pixels = Pixels_Of(HiddenView);
        right = -1;
        rows.clear();
        for (int y = 0; y < 400; ++y) {
            bool any = false;
            for (int x = 0; x < 640; ++x) {
                if (pixels[size_t(y * 640 + x)] == 0) continue;
                any = true;
                if (x > right) right = x;
            }
            if (any) rows.push_back(y);
        }
    }
    UiScreen Screen;
    MessageListClass List;
};

TEST_F(MessageRows, RowsStandUnderTheCornerAndAreCutAtTheWidth)
{
    for (int i = 0; i < 4; ++i) List.Add_Message(nullptr, i, "WWWWWWWWWWWWWWWWWWWWWWWW", 2, 0x4046, -1);
    ASSERT_EQ(List.Num_Messages(), 3) << "laid out for three rows";
    EXPECT_EQ(List.Get_Message(0)->UserData2, 1);
    List.Draw();
    int whole = 0;
    std::vector<int> rows;
    Extent(whole, rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 20);
    EXPECT_LT(rows.back(), 20 + 3 * 14);
    // Each of the three rows holds ink in its own band.
    for (int band = 0; band < 3; ++band) {
        bool inked = false;
        for (int y : rows) inked = inked || (y >= 20 + band * 14 && y < 20 + (band + 1) * 14);
        EXPECT_TRUE(inked) << band;
    }
    EXPECT_GT(whole, 10 + 100) << "before any width the lines are drawn whole";

    Clear_View_Locked(HiddenPage, 0);
    List.Set_Width(60);
    List.Draw();
    int cut = 0;
    Extent(cut, rows);
    EXPECT_LT(cut, 10 + 60);
    EXPECT_GT(cut, 10 + 30);
}

TEST_F(MessageRows, APerCentSignIsShownAsTyped)
{
    List.Add_Message("Ann", 1, "100%s %d%%", 2, 0x4046, -1);
    List.Draw();
    std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
    Clear_View_Locked(HiddenPage, 0);
    Print_Text_Style("Ann:100%s %d%%", 10, 20, &ColorSchemes[2], 0, 0x4046);
    EXPECT_EQ(Pixels_Of(HiddenView), drawn);
}

TEST_F(MessageRows, TheEditLineIsDrawnInTheTopRowWithItsCursor)
{
    List.Add_Message(nullptr, 1, "old", 2, 0x4046, -1);
    List.Start_Edit(4, 0x4046, "To:", '_');
    for (char ch : std::string("ab%d")) {
        int key = ch;
        List.Input(key);
    }
    List.Draw();
    std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
    // The same picture, drawn by hand: the edit text, the cursor after it,
    // the message one row lower.
    Clear_View_Locked(HiddenPage, 0);
    Print_Text_Style("To:ab%d", 10, 20, &ColorSchemes[4], 0, 0x4046);
    Print_Text_Style("_", 10 + Font_Text_Width("To:ab%d"), 20, &ColorSchemes[4], 0, 0x4046);
    Print_Text_Style("old", 10, 34, &ColorSchemes[2], 0, 0x4046);
    EXPECT_EQ(Pixels_Of(HiddenView), drawn);
}

// In a running mission the frame draws the messages over the tactical view's
// corner and drops them once their time is up.
TEST(GameMessages, AMessageStandsOverTheMapUntilItsTimeIsUp)
{
    testsupport::KitGame game;
    ASSERT_TRUE(game.Begin_First_Mission(false));
    MessageList.Init(Map.TacPixelX, Map.TacPixelY, 6, 28, 14, -1, -1, 1, 5, 23);
    const char* text = "Reinforcements have arrived.";
    MessageList.Add_Message(nullptr, 0, text, 4, 0x4046, 120);
    // The pixels the line inks, printed alone on a blank page.
    PixelBufferClass blank(640, 400, static_cast<unsigned>(0));
    ViewPortClass blank_view(&blank, 0, 0, 640, 400);
    Clear_View_Locked(blank_view, 0);
    ViewPortClass* old = Set_Draw_Page(&blank_view);
    Print_Tabbed(text, Map.TacPixelX, Map.TacPixelY, &ColorSchemes[4], 0, 0x4046,
                 (Map.TacLeptonWidth + 128) / 256 * 24, nullptr, 0);
    Set_Draw_Page(old);
    std::vector<uint8_t> ink = Pixels_Of(blank_view);
    auto shown = [&ink] {
        std::vector<uint8_t> page = Pixels_Of(HiddenView);
        size_t inked = 0, matching = 0;
        for (size_t i = 0; i < ink.size(); ++i) {
            if (ink[i] == 0) continue;
            ++inked;
            matching += page[i] == ink[i];
        }
        EXPECT_GT(inked, 50u);
        return inked > 0 && matching == inked;
    };
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(Main_Loop());
    EXPECT_TRUE(shown());
    platform::Manual_Clock_Advance(3000);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(MessageList.Num_Messages(), 0);
    EXPECT_FALSE(shown()) << "the map is drawn again where the line stood";
    MessageList.Init(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace
