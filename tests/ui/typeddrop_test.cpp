// The typed drop list over the trigger editor's action kinds, in a gadget
// list driven through the platform's mouse and keyboard: the field, its
// arrow and its list kept together, the kind's name shown in the field, the
// list opened and closed by the arrow, a row or a key choosing the kind.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/typedlists.h"
#include "houses/taction.h"
#include "listfixture.h"
#include "ui/typelist.h"

namespace {

constexpr int DROP_ID = 60;
constexpr int KEY_OF_DROP = DROP_ID | CONTROL_KEY_BIT;

class TypedDrops : public Lists {
protected:
    TypedDrops() { Drop.Add_Tail(Ok); }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) Drop.Add_Item(TriggerActionKinds[i]);
    }
    void Click_Arrow(int& pressed, int& released)
    {
        const int x = Drop.DropButton.X + 2;
        const int y = Drop.DropButton.Y + 2;
        pressed = Press(Ok, x, y);
        released = Release(Ok, x, y);
    }
    int Row(int r) const { return Drop.List.Y + 1 + r * Drop.List.RowHeight + Drop.List.RowHeight / 2; }
    bool Linked(const GadgetClass& gadget)
    {
        for (GadgetClass* g = &Ok; g != nullptr; g = g->Get_Next()) {
            if (g == &gadget) return true;
        }
        return false;
    }

    char Buffer[12] = "";
    TextButtonClass Ok{1, "OK", LIST_STYLE, 400, 300};
    TypedDropListClass<TriggerActionKind> Drop{DROP_ID, Buffer, sizeof Buffer, LIST_STYLE, 100, 50, 120, 40,
                                               Up, Down};
};

TEST_F(TypedDrops, TheFieldTheArrowAndTheListGoTogether)
{
    ASSERT_NE(Up, nullptr);
    ASSERT_NE(Down, nullptr);
    EXPECT_EQ(Drop.Height, 9);
    EXPECT_EQ(Drop.DropButton.X, 220);
    EXPECT_EQ(Drop.DropButton.Y, 50);
    EXPECT_EQ(Drop.List.Y, 50 + Drop.DropButton.Height);
    EXPECT_EQ(Drop.List.Width, 120 + Drop.DropButton.Width);
    EXPECT_EQ(Ok.Get_Next(), &Drop.DropButton);
    EXPECT_EQ(Drop.DropButton.Get_Next(), &Drop);
    EXPECT_FALSE(Linked(Drop.List));
    Drop.Set_Position(110, 70);
    EXPECT_EQ(Drop.DropButton.X, 230);
    EXPECT_EQ(Drop.DropButton.Y, 70);
    EXPECT_EQ(Drop.List.X, 110);
    EXPECT_EQ(Drop.List.Y, 70 + Drop.DropButton.Height);
    // Taken out, dropped or not, the arrow and the list go along.
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    EXPECT_EQ(Drop.Remove(), &Ok);
    EXPECT_FALSE(Drop.IsDropped);
    EXPECT_EQ(Ok.Get_Next(), nullptr);
    // Disabled, it closes.
    Drop.Add_Tail(Ok);
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    Drop.Disable();
    EXPECT_FALSE(Drop.IsDropped);
    EXPECT_FALSE(Linked(Drop.List));
}

TEST_F(TypedDrops, TheChosenKindsNameStandsInTheField)
{
    Fill(5);
    EXPECT_EQ(Drop.Count(), 5);
    EXPECT_EQ(Drop.Current_Index(), 0);
    EXPECT_EQ(Drop.Current_Item(), TriggerActionKinds[0]);
    Drop.Set_Selected_Index(2);
    EXPECT_EQ(Drop.Current_Item(), TriggerActionKinds[2]);
    // The field holds eleven characters of the name.
    std::string name = Typed_Item_Name(TriggerActionKinds[2]);
    EXPECT_EQ(std::string(Buffer), name.substr(0, 11));
    Drop.Set_Selected_Item(TriggerActionKinds[4]);
    EXPECT_EQ(Drop.Current_Index(), 4);
    EXPECT_EQ(std::string(Buffer), std::string(Typed_Item_Name(TriggerActionKinds[4])).substr(0, 11));
    // Past the end, or a kind not in the list: the choice stays.
    Drop.Set_Selected_Index(5);
    Drop.Set_Selected_Item(TriggerActionKinds[20]);
    EXPECT_EQ(Drop.Current_Index(), 4);
}

TEST_F(TypedDrops, TheArrowOpensAndClosesAndARowOrAKeyChooses)
{
    Fill(3);
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(released, 0) << "opening reports nothing";
    ASSERT_TRUE(Drop.IsDropped);
    EXPECT_TRUE(Linked(Drop.List));
    EXPECT_EQ(Drop.List.Y, Drop.Y + 9);
    EXPECT_EQ(Drop.List.Width, Drop.Width);
    EXPECT_FALSE(Drop.List.HasScrollBar) << "three rows fit";

    EXPECT_EQ(Press(Ok, Drop.List.X + 5, Row(1)), KEY_OF_DROP);
    EXPECT_EQ(Drop.Current_Item(), TriggerActionKinds[1]);
    EXPECT_EQ(std::string(Buffer), std::string(Typed_Item_Name(TriggerActionKinds[1])).substr(0, 11));
    Release(Ok, Drop.List.X + 5, Row(1));
    // The down key steps the choice by one line and fills the field.
    EXPECT_EQ(Key(Ok, SCAN_DOWN), KEY_OF_DROP);
    EXPECT_EQ(Drop.Current_Item(), TriggerActionKinds[2]);
    EXPECT_EQ(std::string(Buffer), std::string(Typed_Item_Name(TriggerActionKinds[2])).substr(0, 11));

    Click_Arrow(pressed, released);
    EXPECT_EQ(pressed != 0 ? pressed : released, KEY_OF_DROP) << "closing reports the drop list";
    EXPECT_FALSE(Drop.IsDropped);
    EXPECT_FALSE(Linked(Drop.List));
    EXPECT_EQ(Ok.Get_Next(), &Drop.DropButton);
}

TEST_F(TypedDrops, AListTooLongScrollsWithoutChoosing)
{
    Fill(ACTION_COUNT);
    int pressed = 0, released = 0;
    Click_Arrow(pressed, released);
    ASSERT_TRUE(Drop.IsDropped);
    ASSERT_TRUE(Drop.List.HasScrollBar);
    const ShapeButtonClass& down = Drop.List.DownButton;
    EXPECT_TRUE(Linked(down));
    const std::string before = Buffer;
    for (int i = 0; i < 3; ++i) {
        // Far apart in time and place: no double click.
        EXPECT_EQ(Press(Ok, down.X + 2 + (i % 2) * 4, down.Y + 2), 0);
        EXPECT_EQ(Release(Ok, down.X + 2 + (i % 2) * 4, down.Y + 2), 0);
    }
    EXPECT_EQ(Drop.List.TopRow, 3);
    EXPECT_EQ(std::string(Buffer), before) << "the field is left alone";
    EXPECT_EQ(Drop.Current_Index(), 0) << "the choice stays";
    // The top row shown now is the fourth kind.
    EXPECT_EQ(Press(Ok, Drop.List.X + 5, Row(0)), KEY_OF_DROP);
    EXPECT_EQ(Drop.Current_Item(), TriggerActionKinds[3]);
    Release(Ok, Drop.List.X + 5, Row(0));
    // Closed, its scroll bar leaves the gadget list with it.
    Click_Arrow(pressed, released);
    EXPECT_FALSE(Linked(down));
}

}  // namespace
