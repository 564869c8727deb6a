// Gadgets: the rectangles of a screen that take input, in one intrusive
// list. Once a pass a screen calls Input on the list's head: one event of
// the keyboard queue is turned into input flags and handed to the sticky
// gadget, the focused one or the first willing one, the gadgets are drawn
// as needed, and the event's key code comes back (or a control's own).
#pragma once

#include <cstdint>

#include "ui/link.h"

enum : uint32_t {
    MOUSE_LEFT_PRESS = 0x01,
    MOUSE_LEFT_HELD = 0x02,
    MOUSE_LEFT_RELEASE = 0x04,
    MOUSE_LEFT_UP = 0x08,
    MOUSE_RIGHT_PRESS = 0x10,
    MOUSE_RIGHT_HELD = 0x20,
    MOUSE_RIGHT_RELEASE = 0x40,
    MOUSE_RIGHT_UP = 0x80,
    KEYBOARD_INPUT = 0x100,
};

// Key codes of the keyboard queue the screens compare with.
enum : int {
    KEY_LEFT_PRESS = 0x1001,
    KEY_RIGHT_PRESS = 0x1002,
    KEY_LEFT_RELEASE = 0x1801,
    KEY_RIGHT_RELEASE = 0x1802,
    KEY_BACKSPACE = 0x1008,
    KEY_RETURN = 0x100D,
    KEY_ESCAPE = 0x101B,
    KEY_SPACE = 0x20,
    KEY_PAGE_UP = 0x1021,
    KEY_PAGE_DOWN = 0x1022,
    KEY_END = 0x1023,
    KEY_HOME = 0x1024,
    KEY_LEFT = 0x1025,
    KEY_UP = 0x1026,
    KEY_RIGHT = 0x1027,
    KEY_DOWN = 0x1028,
    KEY_SELECT = 0x1029,
};

class GadgetClass : public LinkClass {
public:
    GadgetClass(int x, int y, int width, int height, uint32_t input_mask, bool sticky = false);
    GadgetClass(const GadgetClass& gadget);
    GadgetClass() = default;
    ~GadgetClass() override;
    GadgetClass& operator=(const GadgetClass&) = delete;

    GadgetClass* Get_Next() const override { return static_cast<GadgetClass*>(LinkClass::Get_Next()); }
    GadgetClass* Get_Prev() const override { return static_cast<GadgetClass*>(LinkClass::Get_Prev()); }
    LinkClass* Remove() override;

    // One event for the list this gadget heads; the key code.
    virtual int Input();
    virtual void Draw_All(bool forced = true);
    // Frees every gadget of the list (all made with new), from its head.
    virtual void Delete_List();
    virtual GadgetClass* Find_Gadget(int id);
    // The next Input takes its list as new: drawn whole, no sticky or
    // focused gadget.
    virtual void Mark_List_For_Redraw();
    virtual void Disable();
    virtual void Enable();
    virtual int Get_ID() const { return 0; }
    virtual void Mark_For_Redraw() { RedrawPending = true; }
    virtual void Peer_Notify(uint32_t flags, int& key, GadgetClass* sender);
    virtual void Set_Focus();
    virtual void Clear_Focus();
    virtual bool Has_Focus() const;
    virtual bool List_Needs_Redraw();
    virtual void Set_Position(int x, int y)
    {
        X = x;
        Y = y;
    }
    // True, clearing the redraw mark, when the gadget is to be drawn; a
    // derived gadget draws only then.
    virtual bool Draw_Self(bool forced);
    virtual void Update_Sticky(uint32_t flags);
    // Takes the input (true) when the flags are not empty.
    virtual bool Do_Action(uint32_t flags, int& key);
    bool Check_Click(int& key, uint32_t flags, int x, int y);

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool RedrawPending = false;
    bool IsSticky = false;
    bool IsDisabled = false;
    uint32_t InputMask = 0;

    static GadgetClass* StickyGadget;
    static GadgetClass* FocusGadget;
    static GadgetClass* LastList;
};

// While a gadget draws on the visible screen, the mouse cursor keeps off
// its rectangle (x1, y1) to (x2, y2); on any other page nothing is hidden.
class GadgetCursorHide {
public:
    GadgetCursorHide(int x1, int y1, int x2, int y2);
    ~GadgetCursorHide();
    GadgetCursorHide(const GadgetCursorHide&) = delete;
    GadgetCursorHide& operator=(const GadgetCursorHide&) = delete;

private:
    bool Visible;
};

// Writes the visible screen to the first free "scrshtNN.pcx" (00 .. 98; 98
// again when all are taken) with the game palette, and beeps; the file's
// name.
const char* Write_Screenshot();
