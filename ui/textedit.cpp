#include "ui/textedit.h"

#include <cstring>

#include "library/buffer.h"
#include "library/font.h"
#include "library/keyboard.h"

TextEditClass::TextEditClass(int id, char* buffer, int max_length, TextPrintStyle style, int x, int y, int width,
                             int height, uint8_t filter)
    : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS, false),
      Style(static_cast<TextPrintStyle>(style & ~STYLE_CENTER)),
      Filter(filter)
{
    Set_Text(buffer, max_length);
    Scheme = GadgetScheme;
    if (width == -1 || height == -1) {
        Print_Text_Style("", 0, 0, nullptr, 0, Style);
        if (height == -1) Height = CurrentFontHeight + 1;
        if (width == -1) {
            if (TextBuffer != nullptr && TextBuffer[0] != '\0') {
                Width = Font_Text_Width(TextBuffer) + 6;
            } else {
                Width = (Font_Char_Width('X') + CharGap) * max_length + 2;
            }
        }
    }
}

TextEditClass::~TextEditClass()
{
    if (Has_Focus()) Clear_Focus();
}

void TextEditClass::Set_Text(char* buffer, int max_length)
{
    TextBuffer = buffer;
    MaxLength = max_length - 1;
    TextLength = buffer != nullptr ? int32_t(std::strlen(buffer)) : 0;
    Mark_For_Redraw();
}

void TextEditClass::Set_Focus()
{
    TextLength = TextBuffer != nullptr ? int32_t(std::strlen(TextBuffer)) : 0;
    GadgetClass::Set_Focus();
}

bool TextEditClass::Do_Action(uint32_t flags, int& key)
{
    if ((flags & MOUSE_LEFT_PRESS) != 0) {
        flags &= ~MOUSE_LEFT_PRESS;
        Set_Focus();
        Mark_For_Redraw();
    }
    if ((flags & KEYBOARD_INPUT) != 0 && Has_Focus()) {
        if (key == KEY_ESCAPE) {
            // Escape goes on to the dialog, unreported by the field.
            Clear_Focus();
            flags = 0;
        } else if (Handle_Key(Key_Event_To_Char(uint16_t(key)))) {
            key = 0;
            flags &= ~KEYBOARD_INPUT;
        }
    } else if ((flags & KEYBOARD_INPUT) != 0) {
        // A field that lost the keyboard without being told (a list drawn
        // anew drops the focus but leaves the field's key mask) neither
        // takes the key nor reports itself for it: the key goes on to the
        // dialog, and the field waits for its next click.
        flags &= ~KEYBOARD_INPUT;
        InputMask &= ~KEYBOARD_INPUT;
    }
    return ControlClass::Do_Action(flags, key);
}

bool TextEditClass::Handle_Key(int key)
{
    if (key == 0) return true;
    if (key == KEY_BACKSPACE) {
        if (TextLength > 0 && TextBuffer != nullptr) {
            TextBuffer[--TextLength] = '\0';
            Mark_For_Redraw();
        }
        return true;
    }
    if (key == KEY_RETURN) {
        Clear_Focus();
        return false;
    }
    // A key without a character (an arrow, a function key) types nothing,
    // though its low byte may look like one.
    if ((key & KN_VK_BIT) != 0 || TextBuffer == nullptr) return true;
    int character = key & 0xFF;
    if ((Filter & EDIT_TO_UPPER) != 0 && character >= 'a' && character <= 'z') character -= 'a' - 'A';
    bool blank = key == ' ';
    bool printable = character > ' ' && character <= 0x7E;
    if (!blank && !printable) return true;
    if (blank && TextLength == 0) return true;
    if (TextLength >= MaxLength) return true;
    bool letter = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
    bool digit = character >= '0' && character <= '9';
    bool allowed = blank || ((Filter & EDIT_DIGITS) != 0 && digit) || ((Filter & EDIT_LETTERS) != 0 && letter) ||
                   ((Filter & EDIT_SYMBOLS) != 0 && !letter && !digit);
    if (!allowed) return true;
    // The text must still fit inside the box, measured in the field's own
    // font (not whichever font was printed with last).
    Print_Text_Style("", 0, 0, nullptr, 0, Style);
    if (Font_Char_Width(character) + Font_Text_Width(TextBuffer) >= Width - 2) return true;
    TextBuffer[TextLength++] = char(character);
    TextBuffer[TextLength] = '\0';
    Mark_For_Redraw();
    return true;
}

void TextEditClass::Draw_Background()
{
    Draw_Box(X, Y, Width, Height, 4, true);
}

void TextEditClass::Draw_Text(const char* text)
{
    TextPrintStyle style = Style;
    if (Has_Focus()) style = static_cast<TextPrintStyle>(style | STYLE_BRIGHT_COLOR);
    Print_Tabbed(text, X + 1, Y + 1, Scheme, 0, style, Width - 2, nullptr, 0);
    if (Has_Focus() && text != nullptr && int(std::strlen(text)) < MaxLength) {
        Print_Text_Style("_", X + 1 + Font_Text_Width(text), Y + 1, Scheme, 0, style);
    }
}

bool TextEditClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Background();
    Draw_Text(TextBuffer);
    return true;
}
