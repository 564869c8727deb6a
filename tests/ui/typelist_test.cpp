// The typed list box over team mission steps: values inserted, found and
// removed by ==, rows drawn by the steps' own line drawing, driven as the
// list box is.
#include "ui/typelist.h"

#include "houses/teamtype.h"
#include "listfixture.h"

TEST_F(Lists, ATypedListHoldsValuesAndDrawsThemWithTheirOwnFunction)
{
    const int rh = Row_Height();
    using StepList = TypedListBoxClass<TeamMissionStep*>;
    // The height holds exactly four rows, which the scroll checks below rely on: four items leave
    // nothing to scroll, a fifth brings the bar.
    StepList list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    TeamMissionStep a{}, b{}, c{}, x{};
    a.Mission = static_cast<TeamMissionType>(0);
    b.Mission = static_cast<TeamMissionType>(1);
    c.Mission = static_cast<TeamMissionType>(2);
    x.Mission = static_cast<TeamMissionType>(3);
    list.Insert_Item(&a);
    EXPECT_EQ(list.Count(), 1) << "into an empty list: appended";
    list.Add_Item(&b);
    list.Add_Item(&c);
    list.Set_Selected_Index(1);
    // Inserting goes before the selected row: with b selected at 1, x takes index 1 and pushes b
    // to 2. The selection keeps its number, so it now names x.
    list.Insert_Item(&x);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Get_Item(0), &a);
    EXPECT_EQ(list.Get_Item(1), &x);
    EXPECT_EQ(list.Get_Item(2), &b);
    EXPECT_EQ(list.Get_Item(3), &c);
    EXPECT_EQ(list.Selection, 1);
    EXPECT_EQ(list.Get_Item(4), nullptr) << "no item past the end";
    list.Remove_Item(&x);
    // With x gone three items are left, so 3 is one past the last. It is written to the field
    // directly because Set_Selected_Index ignores an index past the end.
    list.Selection = 3;
    list.Insert_Item(&x);
    EXPECT_EQ(list.Get_Item(3), &x) << "a selection at the count appends";
    EXPECT_EQ(list.Current_Item(), &x);
    list.Selection = 7;
    EXPECT_EQ(list.Current_Item(), nullptr);

    list.Selection = 2;
    list.Set_Selected_Index(4);
    EXPECT_EQ(list.Selection, 2) << "past the end nothing changes";
    list.Set_Selected_Index(&c);
    EXPECT_EQ(list.Selection, 2);
    // The items are pointers, so == compares addresses: a step that was never added matches
    // nothing, whatever its fields hold.
    TeamMissionStep stranger{};
    list.Remove_Item(&stranger);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Set_View_Index(3), false) << "four items fill four rows";

    // Rows drawn as the mission list draws a step, the selected one on its bar.
    Clear_View_Locked(HiddenView, 0);
    list.Draw_Self(true);
    // Only the first three rows are compared, from one pixel inside the box; x in the fourth is
    // left out.
    std::vector<int> drawn = Area(LIST_X + 1, LIST_Y + 1, LIST_W - 2, 3 * rh);
    Clear_View_Locked(HiddenView, 0);
    Draw_Box(LIST_X, LIST_Y, LIST_W, 4 * rh + 1, 4, true);
    TeamMissionStep* order[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        Draw_Team_Mission_Entry(order[i], i, LIST_X + 1, LIST_Y + 1 + i * rh, LIST_W - 2, rh, i == 2, LIST_STYLE);
    }
    EXPECT_EQ(drawn, Area(LIST_X + 1, LIST_Y + 1, LIST_W - 2, 3 * rh));
    char line[80];
    Step_Description(b, 1, line, sizeof line);
    ASSERT_NE(std::string(line).find('\t'), std::string::npos);

    // Driven as the list box is.
    KeyTaker after;
    after.Add_Tail(list);
    list.Input();
    const int id = 100 | CONTROL_KEY_BIT;
    EXPECT_EQ(Press(list, LIST_X + 10, Row_Y(0, rh)), id);
    EXPECT_EQ(list.Current_Item(), &a);
    EXPECT_EQ(Release(list, LIST_X + 10, Row_Y(0, rh)), 0);
    EXPECT_EQ(Key(list, SCAN_DOWN), id);
    EXPECT_EQ(list.Current_Item(), &b);
    // The list does not take this key, so it reaches the gadget linked behind it, whose ID comes
    // back.
    EXPECT_EQ(Key(list, SCAN_A), 7 | CONTROL_KEY_BIT);
    // The same pointer is accepted twice, and as a fifth item it overflows the four rows.
    list.Add_Item(&a);
    EXPECT_TRUE(list.HasScrollBar);
    EXPECT_EQ(list.Get_Next(), &list.Slider);

    StepList none(101, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    none.Input();
    // A press on the third row of an empty list still reports the list, with the selection at 0.
    EXPECT_EQ(Press(none, LIST_X + 10, Row_Y(2, rh)), 101 | CONTROL_KEY_BIT);
    EXPECT_EQ(none.Selection, 0);
}
