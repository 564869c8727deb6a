// The check list and the colour list: marks flipped by presses, rows drawn
// with their marks and in their own colours.
#include "ui/checklist.h"

#include "listfixture.h"

TEST_F(Lists, ACheckListFlipsTheMarkOfTheRowPressed)
{
    const int rh = Row_Height();
    CheckListClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    list.Check_Item(3, true);
    EXPECT_FALSE(list.Is_Checked(0)) << "an empty list has nothing to check";
    Fill(list, 3);
    list.Input();
    const int id = 100 | CONTROL_KEY_BIT;

    EXPECT_EQ(Press(list, LIST_X + 10, Row_Y(1, rh)), id);
    EXPECT_EQ(list.Selection, 1);
    EXPECT_TRUE(list.Is_Checked(1));
    EXPECT_EQ(Release(list, LIST_X + 10, Row_Y(1, rh)), 0);
    EXPECT_TRUE(list.Is_Checked(1)) << "the release changes nothing";
    Press(list, LIST_X + 10, Row_Y(1, rh));
    EXPECT_FALSE(list.Is_Checked(1));
    Release(list, LIST_X + 10, Row_Y(1, rh));
    EXPECT_EQ(Key(list, SCAN_DOWN), id);
    EXPECT_FALSE(list.Is_Checked(2)) << "keys select without checking";

    list.Check_Item(5, true);
    EXPECT_TRUE(list.Is_Checked(2)) << "past the end: the last item";
    EXPECT_EQ(list.Get_Item(9), Texts[2].c_str());
    list.Set_Selected_Index(0);
    EXPECT_EQ(list.Current_Item(), Texts[0].c_str());
    list.Set_Selected_Index("ITEM 2");
    EXPECT_EQ(list.Selection, 2);
    list.Remove_Item("Item 1");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get_Item(1), Texts[2].c_str());
    EXPECT_TRUE(list.Is_Checked(1));
}

TEST_F(Lists, ACheckListRowIsTheMarkABlankAndTheTextVerbatim)
{
    const int rh = Row_Height();
    // Wide enough for the mark and 120 narrow letters: the cut is the
    // line's, not the row's.
    const int width = 620;
    const std::string long_text(120, 'i');
    struct Case {
        const char* What;
        std::string Text;
        bool Checked;
        std::string Shown;
    } cases[] = {
        {"checked", "Alpha", true, "\x03 Alpha"},
        {"unchecked", "Alpha", false, "  Alpha"},
        {"percent signs", "100% %s %d", true, "\x03 100% %s %d"},
        {"cut to 97 letters", long_text, false, "  " + long_text.substr(0, 97)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        CheckListClass checks(1, 10, 10, width, 4 * rh + 1, LIST_STYLE, nullptr, nullptr);
        ListBoxClass plain(2, 10, 10, width, 4 * rh + 1, LIST_STYLE, nullptr, nullptr);
        checks.Add_Item(c.Text.c_str());
        checks.Check_Item(0, c.Checked);
        plain.Add_Item(c.Shown.c_str());
        Clear_View_Locked(HiddenView, 0);
        checks.Draw_Self(true);
        std::vector<int> drawn = Area(10, 10, width, rh + 2);
        Clear_View_Locked(HiddenView, 0);
        plain.Draw_Self(true);
        EXPECT_EQ(drawn, Area(10, 10, width, rh + 2));
    }
    // The check mark is a glyph of its own, not a blank.
    CheckListClass checks(1, 10, 10, width, 4 * rh + 1, LIST_STYLE, nullptr, nullptr);
    checks.Add_Item("Alpha");
    Clear_View_Locked(HiddenView, 0);
    checks.Draw_Self(true);
    std::vector<int> blank = Area(10, 10, 12, rh + 2);
    checks.Check_Item(0, true);
    checks.Draw_Self(true);
    EXPECT_NE(blank, Area(10, 10, 12, rh + 2));
}

TEST_F(Lists, AColourListDrawsEachItemInItsSchemeAndKeepsThemPaired)
{
    const int rh = Row_Height();
    ColorListClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, STYLE_FONT_8POINT, Up, Down);
    const int rh8 = list.RowHeight;
    ColorScheme red = *GadgetScheme;
    red.TextColor = 77;
    ColorScheme blue = *GadgetScheme;
    blue.TextColor = 88;
    const char* first = "first";
    const char* second = "second";
    const char* third = "third";
    // A text without a scheme takes the gadget colours and no other item's.
    list.Add_Item(first);
    list.Add_Item(second, &red);
    list.Add_Item(third, &blue);
    EXPECT_EQ(list.Add_Item(static_cast<const char*>(nullptr), &blue), 2);
    ASSERT_EQ(list.Colors.Count(), 3);
    EXPECT_EQ(list.Colors[1], &red);

    // Bar style with the item's own scheme: the bar in its text colour
    // (the 8-point font counts as bright: the bar spans the whole row).
    list.Set_Selected_Style(SELECT_BAR);
    list.Set_Selected_Index(1);
    Clear_View_Locked(HiddenView, 0);
    list.Draw_Self(true);
    const int right = LIST_X + LIST_W - 2;
    EXPECT_EQ(Pixel(right, LIST_Y + 1 + rh8), 77);
    EXPECT_EQ(Pixel(right, LIST_Y + rh8 + rh8), 77);
    EXPECT_NE(Pixel(right, LIST_Y + 1), 77);
    // With a scheme of its own for the selection.
    list.Set_Selected_Style(SELECT_BAR, &blue);
    list.Draw_Self(true);
    EXPECT_EQ(Pixel(right, LIST_Y + 1 + rh8), 88);
    // The swatch: the row in the item's colour and no text.
    list.Set_Selected_Style(SELECT_SWATCH, &blue);
    list.Draw_Self(true);
    for (int pixel : Area(LIST_X + 1, LIST_Y + 1 + rh8, LIST_W - 2, rh8)) ASSERT_EQ(pixel, 77);
    // The outline: a frame one pixel short of the row's right and bottom.
    list.Set_Selected_Style(SELECT_OUTLINE, &blue);
    list.Draw_Self(true);
    EXPECT_EQ(Pixel(LIST_X + 1, LIST_Y + 1 + rh8), 88);
    EXPECT_EQ(Pixel(LIST_X + LIST_W - 3, LIST_Y + rh8 + rh8 - 1), 88);
    EXPECT_EQ(Pixel(LIST_X + LIST_W - 2, LIST_Y + 1 + rh8), 12);

    // Removal takes the scheme along, by index or by the very pointer.
    std::string copy = third;
    list.Remove_Item(copy.c_str());
    EXPECT_EQ(list.Count(), 3);
    list.Remove_Item(0);
    ASSERT_EQ(list.Colors.Count(), 2);
    EXPECT_EQ(list.Colors[0], &red);
    list.Remove_Item(third);
    ASSERT_EQ(list.Colors.Count(), 1);
    EXPECT_EQ(list.Get_Item(0), second);
}
