#include "library/texttable.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/textstring.h"
#include "tools/datakit/textwriter.h"

namespace {

TEST(TextTable, WriterRoundTripFindsEveryText)
{
    std::vector<std::string> texts = {"", "Cancel", "Credits: %d", std::string(300, 'x'), "last"};
    auto table = datakit::Build_Text_Table(texts);
    ASSERT_TRUE(table);
    // Text 0 begins right after the offset array.
    EXPECT_EQ(Text_From_Table(table->data(), 0), reinterpret_cast<const char*>(table->data()) + 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_STREQ(Text_From_Table(table->data(), static_cast<int>(i)), texts[i].c_str()) << i;
    }
}

TEST(TextTable, NullTableNegativeNumberAndBuiltInTexts)
{
    auto table = datakit::Build_Text_Table(std::vector<std::string>{"", "one"});
    ASSERT_TRUE(table);
    EXPECT_EQ(Text_From_Table(nullptr, 1), nullptr);
    EXPECT_EQ(Text_From_Table(nullptr, 4570), nullptr);
    EXPECT_EQ(Text_From_Table(table->data(), -1), nullptr);
    EXPECT_STREQ(Text_From_Table(table->data(), 4570), "Guest");
    EXPECT_STREQ(Text_From_Table(table->data(), 4567), "Internet H2H");
    EXPECT_STREQ(Text_From_Table(table->data(), 4588), "Resolving address of host...");
    EXPECT_EQ(Text_From_Table(table->data(), 4589), nullptr);
}

TEST(TextTable, WriterRefusesTablesPastSixteenBitOffsets)
{
    // The last text's offset must stay below 64 KiB.
    std::vector<std::string> fits = {std::string(65000, 'a'), "end"};
    EXPECT_TRUE(datakit::Build_Text_Table(fits));
    std::vector<std::string> too_big = {std::string(70000, 'a'), "end"};
    EXPECT_FALSE(datakit::Build_Text_Table(too_big));
}

TEST(TextTable, NumberedTextsFillTheGapsAndRefuseDoubles)
{
    auto table = datakit::Build_Text_Table(std::vector<datakit::NumberedText>{{3, "three"}, {1, "one"}});
    ASSERT_TRUE(table);
    EXPECT_STREQ(Text_From_Table(table->data(), 0), "");
    EXPECT_STREQ(Text_From_Table(table->data(), 2), "");
    EXPECT_STREQ(Text_From_Table(table->data(), 3), "three");
    EXPECT_FALSE(datakit::Build_Text_Table(std::vector<datakit::NumberedText>{{1, "a"}, {1, "b"}}));
}

TEST(TextTable, TextStringSplitsAtOneThousand)
{
    auto first = datakit::Build_Text_Table(std::vector<std::string>{"", "main one"});
    auto second = datakit::Build_Text_Table(std::vector<std::string>{"debug zero", "debug one"});
    ASSERT_TRUE(first && second);
    SystemStrings = first->data();
    DebugStrings = second->data();
    EXPECT_STREQ(Text_String(1), "main one");
    EXPECT_STREQ(Text_String(1000), "debug zero");
    EXPECT_STREQ(Text_String(1001), "debug one");
    SystemStrings = nullptr;
    DebugStrings = nullptr;
    EXPECT_EQ(Text_String(1), nullptr);
}

}  // namespace
