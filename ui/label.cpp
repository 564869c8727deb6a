/*
 * Draws text gadgets in two ways. TextLabelClass owns its text and a copy of the pixels beneath,
 * which Draw_Self puts back before printing; PlainLabelClass prints a borrowed text directly. Both
 * draw only when GadgetClass::Draw_Self agrees.
 */
#include "ui/label.h"

#include <cstring>

#include "library/buffer.h"
#include "library/font.h"

TextLabelClass::TextLabelClass(const char* text, TextPrintStyle style, int x, int y, int width, int height)
    : GadgetClass(x, y, width, height, 0, false), Style(style)
{
    Set_Text(text, false);
    if (width == -1 || height == -1) {
        // Printing no text selects the style's font, so the width and height read next are that
        // font's.
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, Style);
        if (width == -1) Width = Text != nullptr ? Font_Text_Width(Text) : 0;
        if (height == -1) Height = CurrentFontHeight;
    }
}

TextLabelClass::TextLabelClass() : GadgetClass(0, 0, 0, 0, 0, false) {}

TextLabelClass::~TextLabelClass()
{
    Background.Reset();
    delete[] Text;
    Text = nullptr;
}

void TextLabelClass::Set_Text(const char* text, bool resize)
{
    delete[] Text;
    Text = nullptr;
    if (text != nullptr) {
        size_t length = std::strlen(text);
        Text = new char[length + 1];
        std::memcpy(Text, text, length + 1);
    }
    Mark_For_Redraw();
    if (resize && Text != nullptr) {
        Draw_Background();
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, Style);
        Width = Font_Text_Width(Text);
        Height = CurrentFontHeight + LineGap;
        // The saved pixels have the old size, and Draw_Background saves again only when it holds
        // no valid buffer, so they must go once they have been put back.
        Background.Reset();
    }
}

void TextLabelClass::Draw_Background()
{
    if (DrawPage == nullptr) return;
    // An empty text gives width 0, and then there is nothing to save.
    if (!Background.Is_Valid() && Width > 0 && Height > 0) {
        Background.Allocate(Width * Height);
        if (Background.Is_Valid() && DrawPage->Lock()) {
            ViewPortClass::Copy_To_Memory(*DrawPage, X, Y, Width, Height, Background.Get_Buffer(),
                                          Background.Get_Size());
            DrawPage->Unlock();
        }
    }
    if (Background.Is_Valid() && DrawPage->Lock()) {
        ViewPortClass::Copy_From_Memory(X, Y, Width, Height, Background.Get_Buffer(), *DrawPage);
        DrawPage->Unlock();
    }
}

void TextLabelClass::Draw_Text(const char* text)
{
    if (Text == nullptr) return;
    int x = X;
    if ((Style & STYLE_CENTER) != 0) x += Width / 2;
    // Print position for right alignment is the label's last pixel: X 10 and Width 50 give 59.
    if ((Style & STYLE_RIGHT) != 0) x += Width - 1;
    Print_Text_Style(text, x, Y, GadgetScheme, 0, Style);
}

bool TextLabelClass::Draw_Self(bool forced)
{
    if (!GadgetClass::Draw_Self(forced)) return false;
    // Lives to the end of the function, so it spans both the restored background and the text.
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Background();
    Draw_Text(Text);
    return true;
}

PlainLabelClass::PlainLabelClass(const char* text, int x, int y, const ColorScheme* scheme, TextPrintStyle style)
    : GadgetClass(x, y, 1, 1, 0, false), Style(style), Text(text), Scheme(scheme)
{
}

bool PlainLabelClass::Draw_Self(bool forced)
{
    if (!GadgetClass::Draw_Self(forced)) return false;
    // The text may be a chat line typed on another machine: it is printed
    // as it stands, never read as a format.
    if (ClipWidth == -1) {
        Print_Text_Style(Text, X, Y, Scheme, 0, Style);
    } else {
        Print_Tabbed(Text, X, Y, Scheme, 0, Style, ClipWidth, nullptr, 0);
    }
    return true;
}
