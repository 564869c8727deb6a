// The root of the screen chain: the two redraw requests of the whole screen
// and the render cycle that draws the layers when one was made. The global
// Map is the last class of the chain; every layer keeps the root's
// operations in the same order and runs the layer below it.
#pragma once

#include <cstdint>

#include "model/target.h"

class RecordWalker;

class ScreenClass {
public:
    ScreenClass() : RedrawAll(1), RedrawChanged(1) {}
    virtual ~ScreenClass() = default;
    ScreenClass(const ScreenClass&) = delete;
    ScreenClass& operator=(const ScreenClass&) = delete;

    virtual void Init_Once() {}
    // A new scenario: Clear_State, Init_Buttons, Set_Theater, through the chain.
    virtual void Init(int theater)
    {
        Clear_State();
        Init_Buttons();
        Set_Theater(theater);
    }
    virtual void Clear_State() { RedrawAll = 1; }
    virtual void Init_Buttons() {}
    virtual void Set_Theater(int) {}
    // Reads this frame's input: the next key event (letters folded to lower
    // case, 0 when none), taken from the keyboard queue, and the mouse
    // position; then Update down the chain. The key left is the caller's.
    virtual void Input(int& key, int& x, int& y);
    // A layer's per-frame work with the frame's key and mouse position; a
    // layer that uses the key sets it to 0. Nothing in the root.
    virtual void Update(int& /*key*/, int /*x*/, int /*y*/) {}
    // Requests a redraw at the next render: what the layers marked, or with
    // complete every layer whole. Never clears a pending complete redraw.
    virtual void Mark_For_Redraw(bool complete = false)
    {
        RedrawChanged = 1;
        if (complete) RedrawAll = 1;
    }
    // Draws the layers when a redraw was requested; both requests are
    // cleared afterwards.
    virtual void Render()
    {
        if (!RedrawChanged && !RedrawAll) return;
        Draw_Layer(RedrawAll != 0);
        RedrawAll = 0;
        RedrawChanged = 0;
    }
    virtual void Draw_Layer(bool) {}
    // The mouse cursor's shapes: the mouse layer gives them their work; below
    // it the requests change nothing and no shape is shown.
    virtual void Set_Default_Mouse(int /*shape*/, bool /*small*/ = false) {}
    virtual bool Override_Mouse_Shape(int /*shape*/, bool /*small*/ = false) { return false; }
    virtual void Revert_Mouse_Shape() {}
    virtual void Mouse_Small(bool /*small*/) {}

    // The root's word of bits and the class reference that a loader
    // overwrites: the first 8 bytes of the saved map record.
    void Walk(RecordWalker& w);

    uint32_t RedrawAll : 1;
    uint32_t RedrawChanged : 1;
};
