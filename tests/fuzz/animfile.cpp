// Animation files: any file opened by name in every way (from memory or
// streamed, with or without a work image, in memory of its own or in caller
// memory of exactly the asked size), and its frames drawn forwards, back to
// the start through the loop and at random into a view of exactly its size.
//   input: options byte (bits 0-1 the open options, bit 2 caller memory,
//   bit 3 a view at an offset), the file
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/animfile.h"
#include "library/buffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.Byte();
    std::string path = fuzz::Write_File("FUZZ.ANM", in.Rest(), in.Rest_Size());
    unsigned options = mode & 3u;
    uint8_t palette[768];

    int32_t room = int32_t(in.Rest_Size()) * 4 + 65536;
    std::unique_ptr<uint8_t, decltype(&std::free)> memory(nullptr, std::free);
    if ((mode & 4) != 0) memory.reset(static_cast<uint8_t*>(std::malloc(size_t(room))));
    void* animation = Open_Animation_File(path.c_str(), memory.get(), memory ? room : 0, options, palette);
    if (animation == nullptr) return 0;

    const int width = 96;
    const int height = 64;
    std::unique_ptr<uint8_t, decltype(&std::free)> screen(static_cast<uint8_t*>(std::calloc(width * height, 1)),
                                                          std::free);
    PixelBufferClass page(width, height, screen.get(), width * height);
    int x = (mode & 8) != 0 ? 5 : 0;
    int y = (mode & 8) != 0 ? 3 : 0;
    int frames = Animation_Frames(animation);
    int limit = frames < 40 ? frames : 40;
    for (int frame = 0; frame < limit; ++frame) Draw_Animation_Frame(animation, page, frame, x, y);
    Draw_Animation_Frame(animation, page, 0, x, y);
    for (int i = 0; i < 8 && frames > 0; ++i) {
        Draw_Animation_Frame(animation, page, int((unsigned(mode) * 31u + unsigned(i) * 17u) % unsigned(frames)), x, y);
    }
    Draw_Animation_Frame(animation, page, frames, x, y);
    Close_Animation_File(animation);
    return 0;
}
