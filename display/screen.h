// The root of the screen chain: the two redraw requests of the whole screen,
// the screen's one gadget list, the per-frame input and render cycles that
// end in showing the hidden page, and the shadow page. The global Map is the
// last class of the chain; every layer keeps the root's operations in the
// same order and runs the layer below it.
#pragma once

#include <cstdint>

#include "model/target.h"

class GadgetClass;
class PixelBufferClass;
class RecordWalker;

// The head of the screen's gadget list (null when empty): every layer puts
// its gadgets into this one list.
extern GadgetClass* ScreenGadgets;
// The 320 x 200 shadow page, made at one-time set-up.
extern PixelBufferClass* ShadowBuffer;

class ScreenClass {
public:
    ScreenClass() : RedrawAll(1), RedrawChanged(1) {}
    virtual ~ScreenClass() = default;
    ScreenClass(const ScreenClass&) = delete;
    ScreenClass& operator=(const ScreenClass&) = delete;

    // Empties the gadget list and makes the shadow page; both it and the
    // hidden view are cleared to colour 0.
    virtual void Init_Once();
    // A new scenario: Clear_State, Init_Buttons, Set_Theater, through the chain.
    virtual void Init(int theater)
    {
        Clear_State();
        Init_Buttons();
        Set_Theater(theater);
    }
    // Clears the shadow page and the hidden view (once the shadow page
    // exists) and asks for a complete redraw.
    virtual void Clear_State();
    // Empties the gadget list; the layers above add theirs again.
    virtual void Init_Buttons() { ScreenGadgets = nullptr; }
    virtual void Set_Theater(int) {}
    // Reads this frame's input: the next key event (letters folded to lower
    // case, 0 when none) and the mouse position. With gadgets on the screen
    // the gadget list takes the event (drawing into the hidden view) and its
    // answer is the key; without, a waiting event is removed. Then Update
    // down the chain; the key left is the caller's.
    virtual void Input(int& key, int& x, int& y);
    // A layer's per-frame work with the frame's key and mouse position; a
    // layer that uses the key sets it to 0. Nothing in the root.
    virtual void Update(int& /*key*/, int /*x*/, int /*y*/) {}
    // Puts a gadget at the end of the screen's list (once, however often it
    // is added), or takes it out.
    virtual void Add_Button(GadgetClass& gadget);
    virtual void Remove_Button(GadgetClass& gadget);
    // Requests a redraw at the next render: what the layers marked, or with
    // complete every layer whole. Never clears a pending complete redraw.
    virtual void Mark_For_Redraw(bool complete = false)
    {
        RedrawChanged = 1;
        if (complete) RedrawAll = 1;
    }
    // When a redraw was requested (a gadget that needs drawing asks for a
    // complete one): the layers and the gadgets are drawn into the hidden
    // view and the page is shown; both requests are cleared afterwards.
    virtual void Render();
    virtual void Draw_Layer(bool) {}
    // Copies the hidden view to the visible one with the mouse cursor drawn
    // into it, which is taken out of the hidden view again afterwards.
    virtual void Show_Page();
    // The mouse cursor's shapes: the mouse layer gives them their work; below
    // it the requests change nothing and no shape is shown.
    virtual void Set_Default_Mouse(int /*shape*/, bool /*small*/ = false) {}
    virtual bool Override_Mouse_Shape(int /*shape*/, bool /*small*/ = false) { return false; }
    virtual void Revert_Mouse_Shape() {}
    virtual void Mouse_Small(bool /*small*/) {}
    PixelBufferClass* Get_Shadow_Page() { return ShadowBuffer; }

    // The root's word of bits and the class reference that a loader
    // overwrites: the first 8 bytes of the saved map record.
    void Walk(RecordWalker& w);

    uint32_t RedrawAll : 1;
    uint32_t RedrawChanged : 1;
};
