// The message list: lines composed with their sender, the oldest dropped
// when it is full, and each gone once its time-out has passed.
#include "ui/msglist.h"

#include <gtest/gtest.h>

#include <string>

#include "library/timer.h"
#include "platform/timer.h"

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

}  // namespace
