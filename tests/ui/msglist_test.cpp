// The message list: lines composed with their sender, the oldest dropped
// when it is full, and each gone once its time-out has passed.
#include "ui/msglist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/timer.h"
#include "platform/timer.h"
#include "ui/dialog.h"
#include "shell/textstring.h"
#include "uifixture.h"

namespace {

struct MessageLines : testing::Test {
    void SetUp() override
    {
        platform::Manual_Clock_Enable(true);
        new SystemTimerClass(60);
    }
    void TearDown() override
    {
        delete TheSystemTimer;
        TheSystemTimer = nullptr;
        platform::Manual_Clock_Enable(false);
    }
    static void Ticks(unsigned count) { platform::Manual_Clock_Advance(16 * count); }
    MessageListClass List;
};

TEST_F(MessageLines, ComposedCutAndDroppedOldestFirst)
{
    EXPECT_STREQ(List.Add_Message("Ann", 3, "hello", 2, 0x4046, -1)->Text, "Ann:hello");
    const MessageListClass::Message* plain = List.Add_Message(nullptr, 0, std::string(100, 'x').c_str(), 1, 0, -1);
    EXPECT_EQ(std::string(plain->Text), std::string(MessageListClass::MAX_TEXT - 1, 'x'));
    for (int i = 0; i < MessageListClass::MAX_MESSAGES; ++i) List.Add_Message(nullptr, i, "line", 0, 0, -1);
    EXPECT_EQ(List.Num_Messages(), MessageListClass::MAX_MESSAGES);
    EXPECT_EQ(List.Get_Message(0)->ID, 0);  // the two first lines went
    EXPECT_STREQ(List.Get_Message(0)->Text, "line");
    EXPECT_EQ(List.Get_Message(MessageListClass::MAX_MESSAGES), nullptr);
    EXPECT_EQ(List.Get_Message(-1), nullptr);
}

TEST_F(MessageLines, EachLineGoesWhenItsTimeIsUp)
{
    List.Add_Message(nullptr, 1, "short", 0, 0, 10);
    List.Add_Message(nullptr, 2, "forever", 0, 0, -1);
    List.Add_Message(nullptr, 3, "long", 0, 0, 30);
    Ticks(9);
    EXPECT_FALSE(List.Expire());
    Ticks(1);
    EXPECT_TRUE(List.Expire());
    ASSERT_EQ(List.Num_Messages(), 2);
    EXPECT_EQ(List.Get_Message(0)->ID, 2);
    Ticks(100);
    EXPECT_TRUE(List.Expire());
    ASSERT_EQ(List.Num_Messages(), 1);
    EXPECT_STREQ(List.Get_Message(0)->Text, "forever");
    EXPECT_FALSE(List.Expire());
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
    EXPECT_EQ(List.Get_Message(0)->ID, 1);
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

}  // namespace
