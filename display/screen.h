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

    // The root's word of bits and the class reference that a loader
    // overwrites: the first 8 bytes of the saved map record.
    void Walk(RecordWalker& w);

    uint32_t RedrawAll : 1;
    uint32_t RedrawChanged : 1;
};
