// Fonts: any bytes checked and loaded (the loaded copy holds exactly the
// font's stated size), then every character measured and printed, on every
// line of a view of exactly its size and past its edges.
//   input: the font
#include <cstdlib>
#include <memory>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/font.h"
#include "library/memory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

void* Current = nullptr;  // the font in use until the next one replaces it

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    void* font = Load_Font_From_Memory(data, size);
    if (font == nullptr) return 0;
    Set_Font(font);
    Free_Memory(Current);
    Current = font;

    char text[256 + 8];
    int n = 0;
    for (int c = 1; c < 256; ++c) {
        Font_Char_Width(c);
        text[n++] = char(c);
    }
    text[n] = '\0';
    Font_Text_Width(text);

    const int width = 160;
    const int height = 48;
    std::unique_ptr<uint8_t, decltype(&std::free)> screen(static_cast<uint8_t*>(std::calloc(width * height, 1)),
                                                          std::free);
    PixelBufferClass view(width, height, screen.get(), width * height);
    for (int y : {0, 5, height - 1, height, -3}) {
        for (int x : {0, 7, width - 3, -5}) Print_Font_Text(view, text, x, y, 15, 0);
    }
    Print_Font_Text(view, "A\rB\nC\tD", 2, 2, 3, 4);
    return 0;
}
