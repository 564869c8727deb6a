// Keyframe shape files: every frame decoded into a destination of exactly
// the frame's size with the cache off, then again through the cache and
// drawn from its record, clipped, into a view of exactly its size, with
// each effect (a record keeps the line classes of the effects it was first
// drawn with: drawn again with those it uses them, with others it does not).
//   input: the file
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"

namespace {

uint8_t Ghost[256 + 2 * 256];
uint8_t Fading[256];

void Draw(int x, int y, int width, int height, void* record, ViewPortClass& view, int effect, int frame)
{
    switch (effect) {
    case 0: Blit_Shape_Frame(x, y, width, height, record, view, 0u); break;
    case 1: Blit_Shape_Frame(x, y, width, height, record, view, BLIT_SKIP_ZERO); break;
    case 2: Blit_Shape_Frame(x, y, width, height, record, view, BLIT_GHOST | BLIT_FADING, Ghost, Fading, frame); break;
    default: Blit_Shape_Frame(x, y, width, height, record, view, BLIT_SHIMMER | BLIT_SKIP_ZERO, frame); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    for (int i = 0; i < 256; ++i) {
        Ghost[i] = i < 8 ? uint8_t(i & 1) : 0xFF;
        Ghost[256 + i] = uint8_t(255 - i);
        Ghost[512 + i] = uint8_t(i / 2);
        Fading[i] = uint8_t((i + 17) & 0xFF);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The cache marks the files it registers, so it gets a copy.
    std::unique_ptr<uint8_t, decltype(&std::free)> file(static_cast<uint8_t*>(std::malloc(size)), std::free);
    if (size > 0) std::memcpy(file.get(), data, size);
    uint8_t palette[768];
    Keyframe_Palette(file.get(), size, palette);
    if (size < KEYFRAME_HEADER_SIZE) {
        Decode_Keyframe(file.get(), size, 0, palette, int32_t(sizeof(palette)));
        return 0;
    }
    int count = Keyframe_Count(file.get());
    long long pixels = (long long)Keyframe_Width(file.get()) * Keyframe_Height(file.get());
    int32_t room = pixels > 0 && pixels <= 65535 ? int32_t(pixels) : 1;
    int frames = count < 64 ? count : 64;

    Reset_Keyframe_Cache();
    KeyframeCacheOn = false;
    std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    for (int frame = 0; frame < frames; ++frame) {
        void* got = Decode_Keyframe(file.get(), size, frame, out.get(), room);
        if (got != nullptr && got != out.get()) std::abort();
    }
    Decode_Keyframe(file.get(), size, count, out.get(), room);
    Decode_Keyframe(file.get(), size, -1, out.get(), room);

    KeyframeCacheOn = true;
    ShapeIsTransformed = false;
    int width = Keyframe_Width(file.get());
    int height = Keyframe_Height(file.get());
    uint8_t screen[64 * 48];
    PixelBufferClass view(64, 48, screen, int32_t(sizeof(screen)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int frame = 0; frame < frames; ++frame) {
            void* record = Decode_Keyframe(file.get(), size, frame, out.get(), room);
            if (record == nullptr) continue;
            if (Keyframe_Cache_Address(record) == nullptr) std::abort();
            int x = (frame * 13) % 80 - 8;
            int y = (frame * 7) % 60 - 6;
            Draw(x, y, width, height, record, view, (frame + (pass == 2 ? 1 : 0)) % 4, frame);
        }
    }
    Reset_Keyframe_Cache();
    KeyframeCacheOn = false;
    return 0;
}
