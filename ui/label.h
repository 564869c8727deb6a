// Gadgets that show text and take no input. A text label keeps its own copy
// of a changing text and puts back the screen it covered before each
// redraw, so a shorter text leaves nothing of the longer one. A plain label
// points to a text its owner keeps and prints it over whatever lies under
// it, in its own colour scheme, optionally cut to a width (the message list
// shows its lines with it).
#pragma once

#include <cstdint>

#include "library/memory.h"
#include "ui/dialog.h"
#include "ui/gadget.h"

class TextLabelClass : public GadgetClass {
public:
    // Width or height -1: the text's pixel width, or one font height, in
    // the style's font.
    TextLabelClass(const char* text, TextPrintStyle style, int x, int y, int width = -1, int height = -1);
    TextLabelClass();
    ~TextLabelClass() override;
    TextLabelClass(const TextLabelClass&) = delete;
    TextLabelClass& operator=(const TextLabelClass&) = delete;

    bool Draw_Self(bool forced) override;
    // Takes a copy of the text (null: none). With resize the old area is
    // put back first and the label takes the new text's size, saving the
    // screen under it anew at its next drawing.
    virtual void Set_Text(const char* text, bool resize = false);
    // Saves the screen under the label at the first call, then puts the
    // saved pixels back (at every call).
    virtual void Draw_Background();
    // Prints the text verbatim at the label's place, by its alignment.
    virtual void Draw_Text(const char* text);

    // The pixels under the label, saved at its first drawing.
    class SavedPixels : public BufferClass {
    public:
        using BufferClass::Allocate;
    };
    SavedPixels Background;
    char* Text = nullptr;
    TextPrintStyle Style = STYLE_FONT_8POINT;
};

class PlainLabelClass : public GadgetClass {
public:
    // One pixel square whatever the text; the text and scheme stay the
    // caller's.
    PlainLabelClass(const char* text, int x, int y, const ColorScheme* scheme, TextPrintStyle style);

    bool Draw_Self(bool forced) override;
    // Points to the text; the owner marks the label for redraw.
    virtual void Set_Text(const char* text) { Text = text; }

    // Two words for the owner; the label never reads them.
    uint32_t UserData1 = 0;
    int32_t UserData2 = 0;
    TextPrintStyle Style = 0;
    const char* Text = nullptr;
    const ColorScheme* Scheme = nullptr;
    // The pixel width the text is cut to; -1 none.
    int32_t ClipWidth = -1;
};
