// The current font and its colour tables as a test found them, put back when
// the test ends. A
// font given to Set_Font stays current after its bytes are freed, and
// Set_Font(nullptr) changes nothing, so "the font before" cannot be put
// back by calling it again when there was none.
#pragma once

#include <algorithm>
#include <cstdint>

#include "library/font.h"

namespace testsupport {

class KeptFont {
public:
    KeptFont()
        : Font(CurrentFont), Widths(CurrentFontWidths), Height(CurrentFontHeight), Width(CurrentFontWidth)
    {
        std::copy(Font_Color_Table(), Font_Color_Table() + 256, Colours);
        std::copy(Second_Font_Color_Table(), Second_Font_Color_Table() + 16, Second);
    }
    ~KeptFont()
    {
        std::copy(Colours, Colours + 256, Font_Color_Table());
        std::copy(Second, Second + 16, Second_Font_Color_Table());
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
    uint8_t Colours[256];
    uint8_t Second[16];
};

}  // namespace testsupport
