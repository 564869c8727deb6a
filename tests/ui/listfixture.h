// The fixture of the list tests: the game's screen, the scroll bar's arrow
// shapes, a list filled with texts the fixture keeps, and scripted input
// through the platform layer, one pass of the gadget list per event.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/draw.h"
#include "library/font.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "uifixture.h"

// A gadget after the list that takes every key it is offered.
class KeyTaker : public ControlClass {
public:
    KeyTaker() : ControlClass(7, 600, 0, 10, 10, KEYBOARD_INPUT) {}
};

constexpr TextPrintStyle LIST_STYLE = STYLE_FONT_6POINT;
constexpr int LIST_X = 50;
constexpr int LIST_Y = 40;
constexpr int LIST_W = 300;

class Lists : public ::testing::Test {
protected:
    UiScreen Screen;
    const void* Up = MixArchiveClass::Retrieve("BTN-UP.SHP");
    const void* Down = MixArchiveClass::Retrieve("BTN-DN.SHP");
    std::vector<std::string> Texts;

    // The row height of the style: the list's own rule, checked once here.
    static int Row_Height()
    {
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, LIST_STYLE);
        return CurrentFontHeight + LineGap - 1;
    }
    // Items "item 0", "item 1", ... whose texts the fixture keeps.
    template <class List>
    void Fill(List& list, int count)
    {
        Texts.clear();
        for (int i = 0; i < count; ++i) Texts.push_back("item " + std::to_string(i));
        for (const std::string& text : Texts) list.Add_Item(text.c_str());
    }

    // One pass of the list per event; presses far apart in time.
    int Press(GadgetClass& list, int x, int y)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        return list.Input();
    }
    int Release(GadgetClass& list, int x, int y)
    {
        Button(false, x, y);
        return list.Input();
    }
    int Click(GadgetClass& list, int x, int y)
    {
        int pressed = Press(list, x, y);
        int released = Release(list, x, y);
        return pressed != 0 ? pressed : released;
    }
    int Key(GadgetClass& list, uint16_t scancode)
    {
        Press_Key(scancode);
        int key = list.Input();
        list.Input();  // the key's release
        return key;
    }
    static int Row_Y(int row, int row_height) { return LIST_Y + 1 + row * row_height + row_height / 2; }
    static int Pixel(int x, int y) { return Get_View_Pixel(HiddenView, x, y); }
    // The pixels of a rectangle of the hidden page.
    static std::vector<int> Area(int x, int y, int width, int height)
    {
        std::vector<int> pixels;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) pixels.push_back(Pixel(column, row));
        }
        return pixels;
    }
};

