// Shape sets: any bytes checked as a set and, when it holds, every shape
// expanded and decoded as the mouse cursor does, into a picture of exactly
// its size, and drawn clipped with each effect into a view of exactly its
// size.
//   input: the set
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/lcw.h"
#include "library/shape.h"
#include "library/shapeblit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

uint8_t Ghost[256 + 2 * 256];
uint8_t Fading[256];

void Make_Tables()
{
    for (int i = 0; i < 256; ++i) {
        Ghost[i] = i < 8 ? uint8_t(i & 1) : 0xFF;
        Ghost[256 + i] = uint8_t(255 - i);
        Ghost[512 + i] = uint8_t(i / 2);
        Fading[i] = uint8_t((i + 17) & 0xFF);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Ghost[256] == 0) Make_Tables();
    if (!Shape_Set_Check(data, size)) return 0;
    KeyframeCacheOn = false;
    uint8_t screen[48 * 32];
    PixelBufferClass view(48, 32, screen, int32_t(sizeof(screen)));
    int count = Shape_Frame_Count(data);
    for (int i = 0; i < count && i < 64; ++i) {
        const auto* shape = static_cast<const uint8_t*>(Shape_From_Set(data, i));
        if (shape == nullptr) std::abort();
        int width = Shape_Width(shape);
        int height = Shape_Full_Height(shape);
        int length = Shape_Data_Length(shape);
        int flags = Shape_Flags(shape);
        const uint8_t* colours = (flags & SHAPE_HAS_COLOUR_TABLE) != 0 ? shape + SHAPE_HEADER_SIZE : nullptr;
        const uint8_t* pixels = shape + SHAPE_HEADER_SIZE + (colours != nullptr ? SHAPE_COLOUR_TABLE_SIZE : 0);
        std::unique_ptr<uint8_t, decltype(&std::free)> expanded(static_cast<uint8_t*>(std::malloc(size_t(length))),
                                                                std::free);
        if ((flags & SHAPE_UNCOMPRESSED) == 0) {
            // What the set check let through expands to the stated length.
            size_t left = size - size_t(pixels - static_cast<const uint8_t*>(data));
            if (LCW_Unpack_Limited(pixels, expanded.get(), length, int(left)) != length) std::abort();
            pixels = expanded.get();
        }
        size_t area = size_t(width) * size_t(height);
        std::unique_ptr<uint8_t, decltype(&std::free)> image(static_cast<uint8_t*>(std::malloc(area)), std::free);
        if (!Shape_Decode_Pixels(pixels, length, width, height, colours, image.get())) continue;
        int x = (i * 11) % 64 - 8;
        int y = (i * 5) % 40 - 4;
        ShapeIsTransformed = true;
        Blit_Shape_Frame(x, y, width, height, image.get(), view, 0u);
        Blit_Shape_Frame(x, y, width, height, image.get(), view, BLIT_SKIP_ZERO | BLIT_CENTRED);
        Blit_Shape_Frame(x, y, width, height, image.get(), view, BLIT_GHOST | BLIT_FADING, Ghost, Fading, i);
        Blit_Shape_Frame(x, y, width, height, image.get(), view, BLIT_SHIMMER | BLIT_SKIP_ZERO, i);
        ShapeIsTransformed = false;
    }
    return 0;
}
