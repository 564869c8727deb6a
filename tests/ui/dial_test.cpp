// The direction dial in a gadget list, driven through the platform's mouse:
// its points, the eight facings a press picks, the drag that reports each
// change once, and the pointer it draws.
#include "ui/dial.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/draw.h"
#include "library/keyboard.h"
#include "shell/textstring.h"
#include "uifixture.h"

namespace {

class Dials : public ::testing::Test {
protected:
    // One Input pass for each queued event (at least one, an idle pass when
    // nothing is queued); the last key.
    static int Pass(GadgetClass& list)
    {
        int key = list.Input();
        while (Peek_Key_Event_Lower() != 0) key = list.Input();
        return key;
    }
    static int Press(GadgetClass& list, int x, int y)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        return Pass(list);
    }
    static int Release(GadgetClass& list, int x, int y)
    {
        Button(false, x, y);
        return Pass(list);
    }
    UiScreen Screen;
};

TEST_F(Dials, PointsStandAroundTheCentre)
{
    DirectionDialClass dial(5, 0, 0, 40, 40, 0);
    EXPECT_EQ(dial.CenterX, 20);
    EXPECT_EQ(dial.CenterY, 20);
    struct Expect {
        int MarkX, MarkY, TipX, TipY;
    } points[8] = {
        {20, 4, 20, 8},   {31, 9, 28, 12},  {36, 20, 32, 20}, {31, 31, 28, 28},
        {20, 36, 20, 32}, {9, 31, 12, 28},  {4, 20, 8, 20},   {9, 9, 12, 12},
    };
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(dial.MarkPoints[d].X, points[d].MarkX);
        EXPECT_EQ(dial.MarkPoints[d].Y, points[d].MarkY);
        EXPECT_EQ(dial.TipPoints[d].X, points[d].TipX);
        EXPECT_EQ(dial.TipPoints[d].Y, points[d].TipY);
    }
}

TEST_F(Dials, APressPicksOneOfEightFacingsAndReportsOnlyAChange)
{
    DirectionDialClass dial(5, 100, 100, 60, 60, 0);
    TextButtonClass other(6, "x", STYLE_FONT_8POINT, 300, 300, 20, 12);
    other.Add_Tail(dial);
    // From the centre (130, 130) to each compass point, clockwise from north.
    struct Case {
        int X, Y;
        int Facing;
    } cases[] = {{130, 105, 0},   {150, 110, 32},  {155, 130, 64},  {150, 150, 96},
                 {130, 155, 128}, {110, 150, 160}, {105, 130, 192}, {110, 110, 224}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Facing);
        int key = Press(dial, c.X, c.Y);
        // North to begin with: the first press there is no change.
        EXPECT_EQ(key, c.Facing == 0 ? 0 : (CONTROL_KEY_BIT | 5));
        EXPECT_EQ(dial.Get_Direction(), c.Facing);
        EXPECT_EQ(dial.Direction8, c.Facing / 32);
        EXPECT_EQ(Release(dial, c.X, c.Y), 0) << "a release reports nothing";
        EXPECT_FALSE(DirectionDialClass::IsDialDragging);
        EXPECT_EQ(Press(dial, c.X, c.Y), 0) << "the same side again";
        Release(dial, c.X, c.Y);
    }
}

TEST_F(Dials, HoldingAndCirclingReportsEachChangeOnce)
{
    DirectionDialClass dial(5, 100, 100, 60, 60, 64);
    EXPECT_EQ(Press(dial, 155, 130), 0);  // east, as it was
    std::vector<int> reports;
    // Round the dial while held, several idle passes at each place, and
    // far outside it: the dial keeps the pointer.
    int places[][2] = {{155, 130}, {150, 150}, {150, 150}, {130, 300}, {-50, 130}, {110, 110}, {130, 105}};
    for (auto& place : places) {
        Move_Pointer(place[0], place[1]);
        for (int pass = 0; pass < 3; ++pass) {
            int key = Pass(dial);
            if (key != 0) reports.push_back(dial.Get_Direction());
        }
    }
    EXPECT_EQ(reports, (std::vector<int>{96, 128, 192, 224, 0}));
    EXPECT_EQ(Release(dial, 400, 400), 0);
    // Once released, moving over it changes nothing.
    Move_Pointer(155, 130);
    EXPECT_EQ(Pass(dial), 0);
    EXPECT_EQ(dial.Get_Direction(), 0);
}

TEST_F(Dials, SetDirectionShowsTheNearestOfTheEightPointers)
{
    DirectionDialClass dial(5, 100, 100, 60, 60, 0);
    dial.Set_Direction(100);
    EXPECT_TRUE(dial.RedrawPending);
    EXPECT_EQ(dial.Get_Direction(), 100);
    EXPECT_EQ(dial.Direction8, 3);
    Clear_View_Locked(HiddenPage, 0);
    EXPECT_TRUE(dial.Draw_Self(false));
    std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
    // The pointer: a highlight line from the centre to the south-east tip,
    // its shadow one pixel lower right.
    const DirectionDialClass::Point& tip = dial.TipPoints[3];
    EXPECT_EQ(Get_View_Pixel(HiddenView, tip.X, tip.Y), GadgetScheme->HighlightColor);
    EXPECT_EQ(Get_View_Pixel(HiddenView, tip.X + 1, tip.Y + 1), GadgetScheme->ShadowColor);
    EXPECT_EQ(Get_View_Pixel(HiddenView, dial.CenterX, dial.CenterY), GadgetScheme->HighlightColor);
    DirectionDialClass same(5, 100, 100, 60, 60, 96);
    Clear_View_Locked(HiddenPage, 0);
    same.Draw_Self(true);
    EXPECT_EQ(Pixels_Of(HiddenView), drawn);
    // A raised 3 by 3 mark stands at each point, on the sunken face.
    for (const DirectionDialClass::Point& mark : dial.MarkPoints) {
        EXPECT_EQ(Get_View_Pixel(HiddenView, mark.X - 1, mark.Y - 1), GadgetScheme->HighlightColor);
        EXPECT_EQ(Get_View_Pixel(HiddenView, mark.X + 1, mark.Y + 1), GadgetScheme->ShadowColor);
        EXPECT_EQ(Get_View_Pixel(HiddenView, mark.X, mark.Y), GadgetScheme->FillColor);
    }
    EXPECT_EQ(Get_View_Pixel(HiddenView, 100, 100), GadgetScheme->ShadowColor);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 159, 159), GadgetScheme->HighlightColor);
}

}  // namespace
