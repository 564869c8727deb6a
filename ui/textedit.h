// The one-line text field of the dialogs that ask for a name, a number or a
// phone string: a framed box showing a buffer the caller owns, filled from
// the keyboard once the field is clicked. It edits only at the end: typed
// characters are appended, Backspace takes the last one off, Enter ends the
// entry. A character filter decides what the field takes.
#pragma once

#include <cstdint>

#include "ui/button.h"

// Filter bits.
enum : uint8_t {
    EDIT_LETTERS = 1,   // A-Z, a-z
    EDIT_DIGITS = 2,    // 0-9
    EDIT_SYMBOLS = 4,   // printable characters that are neither
    EDIT_TO_UPPER = 8,  // lower-case letters are stored upper-case
};

class TextEditClass : public ControlClass {
public:
    // max_length is the buffer's size (the text holds one character less).
    // Width or height -1: sized for the style's font (the text, or
    // max_length wide characters).
    TextEditClass(int id, char* buffer, int max_length, TextPrintStyle style, int x, int y, int width = -1,
                  int height = -1, uint8_t filter = EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS);
    ~TextEditClass() override;

    // Takes the keyboard; the text's length is measured again first.
    void Set_Focus() override;
    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;

    virtual void Set_Text(char* buffer, int max_length);
    virtual char* Get_Text() { return TextBuffer; }
    virtual void Draw_Background();
    virtual void Draw_Text(const char* text);
    // One key (a character, or a key code with the no-character bit); false
    // only for Enter, which ends the entry.
    virtual bool Handle_Key(int key);

    TextPrintStyle Style = 0;
    uint8_t Filter = 0;
    char* TextBuffer = nullptr;
    int32_t MaxLength = 0;
    int32_t TextLength = 0;
    const ColorScheme* Scheme = nullptr;
};
