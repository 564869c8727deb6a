// The editor's list lines of triggers and of the event and action kinds,
// drawn on the hidden page as a list box draws its rows: the selected line
// on a bar in the gadget colours' shadow with the bright text, the others
// in the medium text on what was there, columns at their stops, nothing
// past the line's width.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "houses/trigfixture.h"
#include "ui/dialog.h"
#include "ui/uifixture.h"

namespace {

class TriggerLines : public ::testing::Test {
protected:
    UiScreen Screen;
    TriggerWorld World;
};

using Drawer = std::function<void(int x, int y, int width, int height, bool selected, uint16_t style)>;

}  // namespace

TEST_F(TriggerLines, LinesDrawAsAListBoxDrawsItsRows)
{
    TriggerTypeClass* type = TriggerWorld::Type("TR1", "1,1,2,0,13,-1,30,0,-1,0,1,-1,-1,0,0,-1,-1,-1");
    ASSERT_NE(type, nullptr);
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    ASSERT_NE(trigger, nullptr);
    const std::string listed = type->List_Text();
    ASSERT_NE(listed.find('\t'), std::string::npos);
    const int trigger_tabs[2] = {13, 40};
    struct Case {
        const char* Name;
        Drawer Draw;
        std::string Text;
        const int* Tabs;
        int TabCount;
    } cases[] = {
        {"trigger type", [&](int x, int y, int w, int h, bool s, uint16_t st) { type->Draw_List_Entry(x, y, w, h, s, st); },
         listed, trigger_tabs, 2},
        {"trigger", [&](int x, int y, int w, int h, bool s, uint16_t st) { trigger->Draw_List_Entry(x, y, w, h, s, st); },
         listed, trigger_tabs, 2},
        {"event kind",
         [](int x, int y, int w, int h, bool s, uint16_t st) { Draw_Trigger_Event_Entry(EVENT_ATTACKED_BY_ANYBODY, x, y, w, h, s, st); },
         TriggerEventClass::Name_Of(EVENT_ATTACKED_BY_ANYBODY), nullptr, 0},
        {"action kind",
         [](int x, int y, int w, int h, bool s, uint16_t st) { Draw_Trigger_Action_Entry(ACTION_GLOBAL_SET, x, y, w, h, s, st); },
         TriggerActionClass::Name_Of(ACTION_GLOBAL_SET), nullptr, 0},
    };
    const int X = 20, Y = 30, H = 10;
    const uint8_t under = 7;  // what the list's box holds before the line
    PixelBufferClass reference(640, 400, static_cast<unsigned>(0));
    for (const Case& c : cases) {
        ASSERT_FALSE(c.Text.empty()) << c.Name;
        for (bool selected : {false, true}) {
            for (int width : {200, 30}) {
                SCOPED_TRACE(std::string(c.Name) + (selected ? ", selected, " : ", ") + std::to_string(width));
                for (uint16_t style : {uint16_t(STYLE_FONT_6POINT), uint16_t(STYLE_FONT_6POINT | STYLE_USE_GRADIENT)}) {
                    Clear_View_Locked(HiddenPage, under);
                    c.Draw(X, Y, width, H, selected, style);

                    ViewPortClass* old = Set_Draw_Page(&reference);
                    Clear_View_Locked(reference, under);
                    uint16_t expected = style;
                    if (selected) {
                        Fill_Box_Rect(X, Y, X + width - 1, Y + H - 1, GadgetScheme->ShadowColor);
                        expected |= STYLE_BRIGHT_COLOR;
                    } else if ((style & STYLE_USE_GRADIENT) == 0) {
                        expected |= STYLE_MEDIUM_COLOR;
                    }
                    Print_Tabbed(c.Text.c_str(), X, Y, GadgetScheme, 0, expected, width, c.Tabs, c.TabCount);
                    Set_Draw_Page(old);
                    EXPECT_EQ(Pixels_Of(HiddenView), Pixels_Of(reference));
                }

                // Something was written, and nothing right of the width or
                // outside the line's rows.
                int inside = 0, outside = 0;
                for (int y = 0; y < 60; ++y) {
                    for (int x = 0; x < 300; ++x) {
                        bool changed = Get_View_Pixel(HiddenView, x, y) != under;
                        bool in_line = x >= X && x < X + width && y >= Y && y < Y + H;
                        (in_line ? inside : outside) += changed ? 1 : 0;
                    }
                }
                EXPECT_GT(inside, 10);
                EXPECT_EQ(outside, 0);
                if (selected) {
                    EXPECT_EQ(Get_View_Pixel(HiddenView, X + width - 1, Y + H - 1), GadgetScheme->ShadowColor);
                }
            }
        }
    }
}
