// Keyframe shape files: every frame decoded into a destination of exactly
// the frame's size with the cache off, then again through the cache and
// drawn from its record, clipped, into a view of exactly its size.
//   input: the file
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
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
    for (int pass = 0; pass < 2; ++pass) {
        for (int frame = 0; frame < frames; ++frame) {
            void* record = Decode_Keyframe(file.get(), size, frame, out.get(), room);
            if (record == nullptr) continue;
            if (Keyframe_Cache_Address(record) == nullptr) std::abort();
            int x = (frame * 13) % 80 - 8;
            int y = (frame * 7) % 60 - 6;
            Blit_Shape_Frame(x, y, width, height, record, view, pass == 0 ? 0u : BLIT_SKIP_ZERO);
        }
    }
    Reset_Keyframe_Cache();
    KeyframeCacheOn = false;
    return 0;
}
