// The drop list in a gadget list, driven through the platform's mouse and
// keyboard: the items it is given, the arrow button that opens and closes
// its list, the choice that fills the field, and typing into the field.
#include "ui/droplist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/keyboard.h"
#include "library/mix.h"
#include "shell/textstring.h"
#include "typing.h"
#include "uifixture.h"

namespace {

constexpr int DROP_ID = 50;
constexpr int KEY_OF_DROP = DROP_ID | CONTROL_KEY_BIT;

class DropLists : public ::testing::Test {
protected:
    DropLists()
    {
        Drop.Add_Tail(Ok);
    }
    // One Input pass for each queued event; the keys that were not 0.
    std::vector<int> Run()
    {
        std::vector<int> keys;
        while (Peek_Key_Event_Lower() != 0) {
            int key = Ok.Input();
            if (key != 0) keys.push_back(key);
        }
        return keys;
    }
    int Press(int x, int y)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        return Ok.Input();
    }
    int Release(int x, int y)
    {
        Button(false, x, y);
        return Ok.Input();
    }
    void Click_Arrow(int& pressed, int& released)
    {
        int x = Drop.DropButton.X + 2;
        int y = Drop.DropButton.Y + 2;
        pressed = Press(x, y);
        released = Release(x, y);
    }
    // The middle of row r of the open list.
    int Row_Y(int r) const { return Drop.List.Y + 1 + r * Drop.List.RowHeight + Drop.List.RowHeight / 2; }
    bool Linked(const GadgetClass& gadget)
    {
        for (GadgetClass* g = &Ok; g != nullptr; g = g->Get_Next()) {
            if (g == &gadget) return true;
        }
        return false;
    }

    UiScreen Screen;
    const void* Up = MixArchiveClass::Retrieve("BTN-UP.SHP");
    const void* Down = MixArchiveClass::Retrieve("BTN-DN.SHP");
    char Buffer[8] = "";
    TextButtonClass Ok{1, "OK", STYLE_FONT_6POINT, 400, 300};
    DropListClass Drop{DROP_ID, Buffer, sizeof Buffer, STYLE_FONT_6POINT, 100, 50, 120, 40, Up, Down};
    std::vector<std::string> Items{"alpha", "beta", "gamma"};
};

TEST_F(DropLists, TheFieldTheButtonAndTheListStandTogether)
{
    ASSERT_NE(Up, nullptr);
    ASSERT_NE(Down, nullptr);
    EXPECT_EQ(Drop.Height, 9);
    EXPECT_EQ(Drop.DropButton.X, 220);
    EXPECT_EQ(Drop.DropButton.Y, 50);
    EXPECT_EQ(Drop.DropButton.Shape, Down);
    EXPECT_EQ(Drop.List.Y, 50 + Drop.DropButton.Height);
    EXPECT_EQ(Drop.List.Width, 120 + Drop.DropButton.Width);
    // Into the dialog's list: the button first, then the field.
    EXPECT_EQ(Ok.Get_Next(), &Drop.DropButton);
    EXPECT_EQ(Drop.DropButton.Get_Next(), &Drop);
    EXPECT_FALSE(Linked(Drop.List));
    // Moved, all three go along.
    Drop.Set_Position(110, 60);
    EXPECT_EQ(Drop.DropButton.X, 230);
    EXPECT_EQ(Drop.DropButton.Y, 60);
    EXPECT_EQ(Drop.List.X, 110);
    EXPECT_EQ(Drop.List.Y, 60 + Drop.DropButton.Height);
    // Taken out, the button goes with the field.
    EXPECT_EQ(Drop.Remove(), &Ok);
    EXPECT_EQ(Ok.Get_Next(), nullptr);
    EXPECT_EQ(Drop.DropButton.Get_Prev(), nullptr);
    // After a node: the field, then the button; at the head the same.
    Drop.Add(Ok);
    EXPECT_EQ(Ok.Get_Next(), &Drop);
    EXPECT_EQ(Drop.Get_Next(), &Drop.DropButton);
    EXPECT_EQ(&Drop.Add_Head(Ok), &Drop);
    EXPECT_EQ(Drop.Get_Next(), &Drop.DropButton);
    EXPECT_EQ(Drop.DropButton.Get_Next(), &Ok);
    EXPECT_EQ(Ok.Get_Next(), nullptr);
}

TEST_F(DropLists, ItemsAndTheSelectionShowInTheField)
{
    for (const std::string& item : Items) Drop.Add_Item(item.c_str());
    EXPECT_STREQ(Buffer, "gamma") << "the field shows the last added";
    EXPECT_EQ(Drop.Current_Index(), 0);
    EXPECT_STREQ(Drop.Current_Item(), "alpha");
    EXPECT_EQ(Drop.Count(), 3);
    EXPECT_STREQ(Drop.Get_Item(1), "beta");
    Drop.Set_Selected_Index("BETA");
    EXPECT_EQ(Drop.Current_Index(), 1);
    EXPECT_STREQ(Buffer, "beta");
    Drop.Set_Selected_Index(3);
    EXPECT_STREQ(Buffer, "") << "no such item";
    EXPECT_EQ(Drop.Current_Index(), 1) << "the selection stays";
    Drop.Set_Selected_Index("delta");
    EXPECT_EQ(Drop.Current_Index(), 1);
    // The field holds seven characters: a longer item is cut.
    std::string longer = "abcdefghij";
    EXPECT_EQ(Drop.Add_Item(longer.c_str()), 3);
    EXPECT_STREQ(Buffer, "abcdefg");
    Drop.Set_Selected_Index(3);
    EXPECT_STREQ(Buffer, "abcdefg");
}

TEST_F(DropLists, TheArrowOpensAndClosesTheListAndAChoiceFillsTheField)
{
    for (const std::string& item : Items) Drop.Add_Item(item.c_str());
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(released, 0) << "opening reports nothing";
    ASSERT_TRUE(Drop.IsDropped);
    EXPECT_EQ(Ok.Get_Next(), &Drop.List) << "right after the first gadget";
    EXPECT_EQ(Drop.List.Y, Drop.Y + 9);
    EXPECT_EQ(Drop.List.Width, Drop.Width);

    // A press on the second row chooses it, and so does its release.
    EXPECT_EQ(Press(Drop.List.X + 5, Row_Y(1)), KEY_OF_DROP);
    EXPECT_STREQ(Buffer, "beta");
    EXPECT_EQ(Release(Drop.List.X + 5, Row_Y(1)), KEY_OF_DROP);
    EXPECT_TRUE(Drop.IsDropped) << "a choice leaves the list open";

    Click_Arrow(pressed, released);
    EXPECT_EQ(released, KEY_OF_DROP) << "closing reports the drop list";
    EXPECT_FALSE(Drop.IsDropped);
    EXPECT_FALSE(Linked(Drop.List));
    EXPECT_EQ(Ok.Get_Next(), &Drop.DropButton);
}

TEST_F(DropLists, ScrollingTheOpenListReportsNothing)
{
    std::vector<std::string> many;
    for (int i = 0; i < 12; ++i) many.push_back("item " + std::to_string(i));
    for (const std::string& item : many) Drop.Add_Item(item.c_str());
    ASSERT_TRUE(Drop.List.HasScrollBar);
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    Buffer[0] = '\0';
    const ShapeButtonClass& down = Drop.List.DownButton;
    EXPECT_EQ(Press(down.X + 2, down.Y + 2), 0);
    EXPECT_EQ(Release(down.X + 2, down.Y + 2), 0);
    EXPECT_EQ(Drop.List.TopRow, 1);
    EXPECT_STREQ(Buffer, "") << "the field is left alone";
    EXPECT_TRUE(Drop.IsDropped);
}

TEST_F(DropLists, APressInAnOpenEmptyListEmptiesTheField)
{
    std::strcpy(Buffer, "typed");
    Drop.Set_Text(Buffer, sizeof Buffer);
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    EXPECT_EQ(Press(Drop.List.X + 5, Row_Y(0)), KEY_OF_DROP);
    EXPECT_STREQ(Buffer, "");
    Release(Drop.List.X + 5, Row_Y(0));
}

TEST_F(DropLists, TheFieldIsTypedIntoAndEnterReportsTheDropList)
{
    for (const std::string& item : Items) Drop.Add_Item(item.c_str());
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    Press(Drop.X + 3, Drop.Y + 3);
    Release(Drop.X + 3, Drop.Y + 3);
    EXPECT_TRUE(Drop.Has_Focus());
    Press_Key(SCAN_BACKSPACE);
    Type_Text("x!");
    EXPECT_TRUE(Run().empty());
    EXPECT_STREQ(Buffer, "gammx!");
    Press_Key(SCAN_RETURN);
    EXPECT_EQ(Run(), std::vector<int>{KEY_OF_DROP});
    // Enter closes the list; the field keeps the keyboard.
    EXPECT_FALSE(Drop.IsDropped);
    EXPECT_TRUE(Drop.Has_Focus());
}

}  // namespace
