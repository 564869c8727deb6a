// A started game's screen for the interface tests: the headless display and
// the manual clock in a copy of the data set, with the archives, fonts, text
// tables and colour schemes loaded, the hidden page the draw page.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/shellfixture.h"
#include "ui/scheme.h"

class UiScreen : public GameScreen {
public:
    UiScreen()
    {
        Load_Builtin_Keys();
        Register_Boot_Archives();
        Register_Archives();
        Load_Fonts();
        Load_Text_Tables();
        Load_Remap_Tables();
        MixArchiveClass::Cache_By_Name("VANTREL.MIX");
        Clear_View_Locked(HiddenPage, 0);
        Clear_View_Locked(VisiblePage, 0);
        Set_Draw_Page(&HiddenView);
        Flush_Key_Events();
        // The schemes from the grid leave the box colours of most schemes
        // 0; tests tell the edges apart by colours of their own.
        uint8_t* box = &GadgetScheme->ShadowColor;
        for (int i = 0; i < 8; ++i) box[i] = static_cast<uint8_t>(40 + i);
    }
};

// The pixels of a view, row by row.
inline std::vector<uint8_t> Pixels_Of(ViewPortClass& view)
{
    std::vector<uint8_t> pixels;
    if (!view.Lock()) return pixels;
    for (int y = 0; y < view.Get_Height(); ++y) {
        const uint8_t* row = view.Get_Offset() + static_cast<ptrdiff_t>(y) * view.Stride();
        pixels.insert(pixels.end(), row, row + view.Get_Width());
    }
    view.Unlock();
    return pixels;
}

// Scripted input through the platform layer, as the window system gives it.
inline void Press_Key(uint16_t scancode)
{
    platform::InputEvent down;
    down.Kind = platform::InputEvent::KEY_DOWN;
    down.Scancode = scancode;
    platform::Inject_Input_Event(down);
    platform::InputEvent up = down;
    up.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(up);
}

inline void Move_Pointer(int x, int y)
{
    platform::InputEvent move;
    move.Kind = platform::InputEvent::POINTER_MOVE;
    move.X = x;
    move.Y = y;
    platform::Inject_Input_Event(move);
}

inline void Button(bool down, int x, int y, int button = 1)
{
    Move_Pointer(x, y);
    platform::InputEvent event;
    event.Kind = down ? platform::InputEvent::BUTTON_DOWN : platform::InputEvent::BUTTON_UP;
    event.Button = static_cast<uint8_t>(button);
    event.X = x;
    event.Y = y;
    platform::Inject_Input_Event(event);
}

// USB usage numbers of the keys the menus use.
constexpr uint16_t SCAN_RETURN = 0x28;
constexpr uint16_t SCAN_ESCAPE = 0x29;
constexpr uint16_t SCAN_BACKSPACE = 0x2A;
constexpr uint16_t SCAN_SPACE = 0x2C;
constexpr uint16_t SCAN_RIGHT = 0x4F;
constexpr uint16_t SCAN_LEFT = 0x50;
constexpr uint16_t SCAN_DOWN = 0x51;
constexpr uint16_t SCAN_UP = 0x52;
constexpr uint16_t SCAN_A = 0x04;
