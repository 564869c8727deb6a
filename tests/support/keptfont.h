// The current font as a test found it, put back when the test ends. A
// font given to Set_Font stays current after its bytes are freed, and
// Set_Font(nullptr) changes nothing, so "the font before" cannot be put
// back by calling it again when there was none.
#pragma once

#include "library/font.h"

namespace testsupport {

class KeptFont {
public:
    KeptFont()
        : Font(CurrentFont), Widths(CurrentFontWidths), Height(CurrentFontHeight), Width(CurrentFontWidth)
    {
    }
    ~KeptFont()
    {
        CurrentFont = Font;
        CurrentFontWidths = Widths;
        CurrentFontHeight = Height;
        CurrentFontWidth = Width;
    }
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;

private:
    const uint8_t* Font;
    const uint8_t* Widths;
    int Height;
    int Width;
};

}  // namespace testsupport
