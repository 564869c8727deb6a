// Controls (gadgets with an ID they report, and a peer told of each of
// their actions) and the buttons built on them: the toggle, pressed while
// the left button is held over it and acting at the release; the text
// button of every dialog; the shape button drawn from a shape's frames; the
// check box.
#pragma once

#include "ui/dialog.h"
#include "ui/gadget.h"

// A control that acts reports its ID with this bit as the key code.
constexpr int CONTROL_KEY_BIT = 0x8000;

class ControlClass : public GadgetClass {
public:
    ControlClass(int id, int x, int y, int width, int height, uint32_t input_mask, bool sticky = false);
    ControlClass(const ControlClass& control);
    ControlClass() = default;

    int Get_ID() const override { return ID; }
    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;
    virtual void Set_Peer(GadgetClass* peer) { Peer = peer; }

    int32_t ID = 0;
    GadgetClass* Peer = nullptr;
};

class ToggleClass : public ControlClass {
public:
    ToggleClass(int id, int x, int y, int width, int height);
    ToggleClass() = default;

    bool Do_Action(uint32_t flags, int& key) override;
    virtual void Turn_On();
    virtual void Turn_Off();

    bool IsPressed = false;
    bool IsOn = false;
    bool IsToggle = false;
};

class TextButtonClass : public ToggleClass {
public:
    // Width or height -1: sized to the caption in the style's font.
    TextButtonClass(int id, const char* text, TextPrintStyle style, int x, int y, int width = -1, int height = -1,
                    bool outline = false);
    TextButtonClass(int id, int text_number, TextPrintStyle style, int x, int y, int width = -1, int height = -1,
                    bool outline = false);
    TextButtonClass();

    bool Draw_Self(bool forced) override;
    virtual void Set_Text(const char* text, bool resize = false);
    virtual void Set_Text_Number(int number, bool resize = false);
    virtual void Set_Style(TextPrintStyle style) { Style = style; }
    virtual void Draw_Background();
    virtual void Draw_Text(const char* text);

    bool HasOutline = false;
    const char* Text = nullptr;
    TextPrintStyle Style = STYLE_FONT_8POINT;

private:
    void Fit_To_Text(bool width, bool height);
};

class ShapeButtonClass : public ToggleClass {
public:
    ShapeButtonClass(int id, const void* shape, int x, int y);
    ShapeButtonClass() = default;

    bool Draw_Self(bool forced) override;
    virtual void Set_Shape(const void* shape);

    bool ShowsOnState = false;
    const void* Shape = nullptr;
};

class CheckBoxClass : public ToggleClass {
public:
    using ToggleClass::ToggleClass;

    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;
};
