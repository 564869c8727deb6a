// The list box in a gadget list, driven by the platform's injected pointer,
// buttons and keys, and drawn on the hidden page.
#include "ui/listbox.h"

#include "listfixture.h"
#include "tools/datakit/fontwriter.h"

TEST_F(Lists, TheScrollBarComesWithTheFifthItemOfFourRowsAndGoesWithIt)
{
    ASSERT_NE(Up, nullptr);
    ASSERT_NE(Down, nullptr);
    const int rh = Row_Height();
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    EXPECT_EQ(list.RowHeight, rh);
    ASSERT_EQ(list.RowCount, 4);
    // The scroll bar's parts stand against the right edge.
    EXPECT_EQ(list.UpButton.X + list.UpButton.Width, LIST_X + LIST_W);
    EXPECT_EQ(list.UpButton.Y, LIST_Y);
    EXPECT_EQ(list.DownButton.Y + list.DownButton.Height, LIST_Y + 4 * rh + 1);
    EXPECT_EQ(list.Slider.Y, LIST_Y + list.UpButton.Height);
    EXPECT_EQ(list.Slider.Height, 4 * rh + 1 - list.UpButton.Height - list.DownButton.Height);
    const int bar = list.Slider.Width;
    ASSERT_GT(bar, 0);

    EXPECT_EQ(list.Add_Item(static_cast<const char*>(nullptr)), -1) << "a null text is not added";
    EXPECT_EQ(list.Add_Item(0), -1) << "nor text number 0";
    Fill(list, 4);
    EXPECT_FALSE(list.HasScrollBar);
    EXPECT_EQ(list.Width, LIST_W);
    EXPECT_EQ(list.Add_Item("five"), 4);
    EXPECT_TRUE(list.HasScrollBar);
    EXPECT_EQ(list.Width, LIST_W - bar);
    EXPECT_EQ(list.Slider.MaxValue, 5);
    EXPECT_EQ(list.Slider.ThumbSize, 4);
    // Linked right after the list box, each in turn.
    EXPECT_EQ(list.Get_Next(), &list.Slider);
    EXPECT_EQ(list.Slider.Get_Next(), &list.DownButton);
    EXPECT_EQ(list.DownButton.Get_Next(), &list.UpButton);

    // Into a dialog's list, the parts follow the list box.
    TextButtonClass ok(1, "OK", LIST_STYLE, 400, 300);
    list.Add_Tail(ok);
    EXPECT_EQ(ok.Get_Next(), &list);
    EXPECT_EQ(list.Get_Next(), &list.UpButton);
    EXPECT_EQ(list.UpButton.Get_Next(), &list.DownButton);
    EXPECT_EQ(list.DownButton.Get_Next(), &list.Slider);
    EXPECT_EQ(list.Slider.Get_Next(), nullptr);

    // Moved, the bar stays on the right edge of the whole rectangle.
    list.Set_Position(LIST_X + 10, LIST_Y + 5);
    EXPECT_EQ(list.UpButton.X + list.UpButton.Width, LIST_X + 10 + LIST_W);
    EXPECT_EQ(list.Slider.X + list.Slider.Width, LIST_X + 10 + LIST_W);
    EXPECT_EQ(list.UpButton.Y, LIST_Y + 5);

    list.Remove_Item(4);
    EXPECT_FALSE(list.HasScrollBar);
    EXPECT_EQ(list.Width, LIST_W);
    EXPECT_EQ(ok.Get_Next(), &list);
    EXPECT_EQ(list.Get_Next(), nullptr);
    EXPECT_EQ(list.UpButton.Get_Prev(), nullptr);
    EXPECT_EQ(list.Slider.Get_Next(), nullptr);
}

TEST_F(Lists, SelectionAndViewStayInsideTheList)
{
    const int rh = Row_Height();
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    EXPECT_EQ(list.Current_Item(), nullptr);
    EXPECT_EQ(list.Get_Item(0), nullptr);
    Fill(list, 10);

    EXPECT_TRUE(list.Set_View_Index(9));
    EXPECT_EQ(list.TopRow, 6);
    EXPECT_EQ(list.Slider.Get_Value(), 6);
    EXPECT_FALSE(list.Set_View_Index(7));
    list.Set_View_Index(0);
    list.Set_Selected_Index(8);
    EXPECT_EQ(list.TopRow, 5) << "the selection scrolled into the last row";
    list.Set_Selected_Index(2);
    EXPECT_EQ(list.TopRow, 2) << "and into the first";

    // Past the end: the first item, without scrolling or drawing.
    list.RedrawPending = false;
    list.Set_Selected_Index(10);
    EXPECT_EQ(list.Selection, 0);
    EXPECT_EQ(list.TopRow, 2);
    EXPECT_FALSE(list.RedrawPending);
    list.Set_Selected_Index(9);
    EXPECT_EQ(list.Step_Selected_Index(1), 9);
    EXPECT_EQ(list.Selection, 0) << "a step past the last item wraps to the first";
    list.Step_Selected_Index(-1);
    EXPECT_EQ(list.Selection, 0);

    EXPECT_EQ(list.Get_Item(15), Texts[9].c_str());
    EXPECT_EQ(list.Get_Item(-1), nullptr);
    // By the very pointer, not an equal text; selected ignoring case.
    std::string copy = Texts[3];
    list.Remove_Item(copy.c_str());
    EXPECT_EQ(list.Count(), 10);
    list.Set_Selected_Index("ITEM 3");
    EXPECT_EQ(list.Selection, 3);
    EXPECT_EQ(list.Current_Item(), Texts[3].c_str());
    list.Remove_Item(Texts[3].c_str());
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Get_Item(3), Texts[4].c_str());
    list.Remove_Item(-1);
    list.Remove_Item(9);
    EXPECT_EQ(list.Count(), 9);
}

TEST_F(Lists, ClicksArrowsAndTheScrollBarWorkTheListInADialog)
{
    const int rh = Row_Height();
    // Four rows and a strip below the last that is not a whole row.
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 5 * rh, LIST_STYLE, Up, Down);
    ASSERT_EQ(list.RowCount, 4);
    Fill(list, 10);
    KeyTaker after;
    after.Add_Tail(list);
    const int id = 100 | CONTROL_KEY_BIT;
    const int x = LIST_X + 20;
    list.Input();

    // A press selects the row under the pointer and reports; the release
    // is taken and reports nothing.
    EXPECT_EQ(Press(list, x, Row_Y(2, rh)), id);
    EXPECT_EQ(list.Selection, 2);
    EXPECT_EQ(Release(list, x, Row_Y(2, rh)), 0);
    EXPECT_EQ(Press(list, x, LIST_Y + 5 * rh - 1), id);
    EXPECT_EQ(list.Selection, 3) << "the strip belongs to the last row shown";
    Release(list, x, LIST_Y + 5 * rh - 1);

    // The arrow keys step the selection, scrolling it into view.
    EXPECT_EQ(Key(list, SCAN_DOWN), id);
    EXPECT_EQ(list.Selection, 4);
    EXPECT_EQ(list.TopRow, 1);
    EXPECT_EQ(Key(list, SCAN_UP), id);
    EXPECT_EQ(list.Selection, 3);
    // Other keys go on to the gadget after the list.
    EXPECT_EQ(Key(list, SCAN_A), 7 | CONTROL_KEY_BIT);

    // The down arrow scrolls one row at its release, and reports nothing.
    const int arrow_x = list.DownButton.X + 2;
    const int arrow_y = list.DownButton.Y + 2;
    EXPECT_EQ(Press(list, arrow_x, arrow_y), 0);
    EXPECT_EQ(list.TopRow, 1);
    EXPECT_EQ(Release(list, arrow_x, arrow_y), 0);
    EXPECT_EQ(list.TopRow, 2);
    EXPECT_EQ(list.Slider.Get_Value(), 2);
    Click(list, list.UpButton.X + 2, list.UpButton.Y + 2);
    EXPECT_EQ(list.TopRow, 1);

    // The slider's track below its thumb: a page of rows.
    const int slider_x = list.Slider.X + 2;
    const int below = list.Slider.Y + list.Slider.Height - 2;
    EXPECT_EQ(Press(list, slider_x, below), 0);
    EXPECT_EQ(list.TopRow, 5);
    Release(list, slider_x, below);
    EXPECT_EQ(list.Selection, 3) << "scrolling leaves the selection";

    // Dragging the thumb scrolls as it goes.
    Click(list, slider_x, list.Slider.Y + 1);
    ASSERT_EQ(list.TopRow, 1);
    const int thumb = list.Slider.Y + list.Slider.ThumbStart + 2;
    EXPECT_EQ(Press(list, slider_x, thumb), 0);
    Move_Pointer(slider_x, thumb + list.Slider.Height);
    list.Input();
    EXPECT_EQ(list.TopRow, 6);
    Release(list, slider_x, thumb + list.Slider.Height);
    EXPECT_EQ(list.TopRow, 6);
}

TEST_F(Lists, APressHandledAfterThePointerLeftUpwardsSelectsTheFirstRow)
{
    const int rh = Row_Height();
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    Fill(list, 3);
    list.Input();
    // The press lands on the list; the pointer is far above it by the time
    // the list takes the press.
    platform::Manual_Clock_Advance(600);
    Button(true, LIST_X + 10, Row_Y(2, rh));
    Move_Pointer(LIST_X + 10, 0);
    EXPECT_EQ(list.Input(), 100 | CONTROL_KEY_BIT);
    EXPECT_EQ(list.Selection, 0);
    EXPECT_EQ(list.Current_Item(), Texts[0].c_str());
}

TEST_F(Lists, RowsAreDrawnInColumnsTheSelectedOneOnABar)
{
    const int rh = Row_Height();
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 4 * rh + 1, LIST_STYLE, Up, Down);
    Clear_View_Locked(HiddenView, 0);
    ASSERT_TRUE(list.Draw_Self(true));
    const std::vector<int> empty = Area(LIST_X + 1, LIST_Y + 1, LIST_W - 2, 4 * rh - 1);
    for (int pixel : empty) ASSERT_EQ(pixel, 12) << "an empty list is only its box";
    EXPECT_EQ(Pixel(LIST_X, LIST_Y), GadgetScheme->FrameColor);

    const int stops[2] = {0, 150};
    list.Set_Tabs(stops);
    list.Add_Item("left\tright");
    list.Add_Item("second");
    list.Set_Selected_Index(1);
    ASSERT_TRUE(list.Draw_Self(true));
    const int bar = GadgetScheme->ShadowColor;
    // The selected row: a bar across the row, behind the text.
    EXPECT_EQ(Pixel(LIST_X + 1, LIST_Y + 1 + rh), bar);
    EXPECT_EQ(Pixel(LIST_X + LIST_W - 2, LIST_Y + rh + rh), bar);
    EXPECT_NE(Pixel(LIST_X + LIST_W - 2, LIST_Y + 1), bar);
    // The first row's second column starts at its stop.
    auto inked = [&](int x, int width, int row) {
        for (int pixel : Area(x, LIST_Y + 1 + row * rh, width, rh)) {
            if (pixel != 12 && pixel != bar) return true;
        }
        return false;
    };
    EXPECT_TRUE(inked(LIST_X + 1, 30, 0));
    EXPECT_FALSE(inked(LIST_X + 40, 110, 0));
    EXPECT_TRUE(inked(LIST_X + 151, 30, 0));
    EXPECT_TRUE(inked(LIST_X + 1, 30, 1));
}

TEST_F(Lists, AFontOfOnePixelStillGivesRowsToCount)
{
    // A font one pixel high, with no line spacing of its own: its rows
    // would be 0 high.
    datakit::FontDesign design;
    design.Height = 1;
    std::vector<uint8_t> font = datakit::Write_Font(design);
    ASSERT_FALSE(font.empty());
    Set_Font(font.data());
    ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 21, STYLE_FONT_CURRENT, Up, Down);
    EXPECT_EQ(list.RowHeight, 1);
    EXPECT_EQ(list.RowCount, 20);
    Fill(list, 30);
    list.Input();
    EXPECT_EQ(Press(list, LIST_X + 10, LIST_Y + 6), 100 | CONTROL_KEY_BIT);
    EXPECT_EQ(list.Selection, 5);
    Release(list, LIST_X + 10, LIST_Y + 6);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, LIST_STYLE);
}

TEST_F(Lists, AListHoldingAListBoxWithItsScrollBarIsDeletedWhole)
{
    // The scroll bar's parts are the list box's own: they follow it in the
    // list, and go when it goes. The list box stands first, in the middle
    // and last; with and without the scroll bar.
    for (int place = 0; place < 3; ++place) {
        for (bool bar : {false, true}) {
            SCOPED_TRACE(std::to_string(place) + (bar ? " with the scroll bar" : " without"));
            auto* list = new ListBoxClass(100, LIST_X, LIST_Y, LIST_W, 4 * Row_Height() + 1, LIST_STYLE, Up, Down);
            GadgetClass* before = place > 0 ? new GadgetClass(0, 0, 10, 10, MOUSE_LEFT_PRESS) : nullptr;
            GadgetClass* after = place < 2 ? new GadgetClass(600, 0, 10, 10, MOUSE_LEFT_PRESS) : nullptr;
            if (before != nullptr) list->Add(*before);
            Fill(*list, bar ? 6 : 2);
            ASSERT_EQ(list->HasScrollBar, bar);
            if (after != nullptr) after->Add_Tail(*list);
            list->Set_Focus();
            GadgetClass* head = before != nullptr ? before : list;
            int count = 0;
            for (GadgetClass* g = head; g != nullptr; g = g->Get_Next()) ++count;
            EXPECT_EQ(count, 1 + (bar ? 3 : 0) + (before != nullptr) + (after != nullptr));
            // From any gadget of the list, as the dialogs do from their last.
            (after != nullptr ? after : static_cast<GadgetClass*>(list))->Delete_List();
            EXPECT_EQ(GadgetClass::FocusGadget, nullptr);
        }
    }
}

// Rows never overlap: in every style a dialog lists with, each row's text,
// selected or not, stays within its row's own pixels.
TEST_F(Lists, EachRowsTextStaysWithinItsRowInEveryListStyle)
{
    const TextPrintStyle styles[] = {STYLE_FONT_GRAD6 | STYLE_NO_SHADOW, STYLE_FONT_6POINT | STYLE_NO_SHADOW,
                                     STYLE_FONT_6POINT, STYLE_FONT_EDIT | STYLE_NO_SHADOW};
    const char* texts[] = {"Wg|Mj(Qy)", "_^[]{}", "HOLD ON"};
    for (TextPrintStyle style : styles) {
        SCOPED_TRACE(int(style));
        ListBoxClass list(100, LIST_X, LIST_Y, LIST_W, 101, style, Up, Down);
        for (const char* text : texts) list.Add_Item(text);
        for (int i = 0; i < list.Count(); ++i) {
            for (bool selected : {false, true}) {
                SCOPED_TRACE(i);
                Clear_View_Locked(HiddenView, 0);
                const int y = LIST_Y + 1 + i * list.RowHeight;
                Set_Draw_Page(&HiddenView);
                list.Draw_Entry(i, LIST_X + 1, y, LIST_W - 2, selected);
                std::vector<uint8_t> pixels = Pixels_Of(HiddenView);
                int inside = 0;
                int outside = 0;
                for (int py = 0; py < HiddenView.Get_Height(); ++py) {
                    for (int px = 0; px < HiddenView.Get_Width(); ++px) {
                        uint8_t colour = pixels[size_t(py) * size_t(HiddenView.Get_Width()) + size_t(px)];
                        if (colour == 0 || colour == GadgetScheme->ShadowColor) continue;
                        (py >= y && py < y + list.RowHeight ? inside : outside) += 1;
                    }
                }
                EXPECT_GT(inside, 0);
                EXPECT_EQ(outside, 0) << "row height " << list.RowHeight;
            }
        }
    }
}
