// PCX pictures: any file's header, pixels (into memory of exactly the lines
// asked for) and palette read from memory, and the whole file read by name
// into a buffer of its own and into caller memory.
//   input: the file
#include <cstdlib>
#include <memory>

#include "fuzz.h"
#include "library/buffer.h"
#include "library/memfile.h"
#include "library/pcx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Bytes bytes(data, data + size);
    {
        MemoryFileClass file(bytes.data(), int(bytes.size()));
        file.Open(READ);
        PCXInfo info;
        if (Read_PCX_Header(file, info)) {
            if (info.Width <= 0 || info.Height <= 0 || info.BytesPerLine < info.Width) std::abort();
            int lines = info.Height < 64 ? info.Height : 64;
            size_t room = size_t(info.Width) * size_t(lines);
            std::unique_ptr<uint8_t, decltype(&std::free)> pixels(static_cast<uint8_t*>(std::malloc(room)), std::free);
            Read_PCX_Pixels(file, info, lines, pixels.get(), int32_t(room));
        }
        uint8_t palette[768];
        Read_PCX_Palette(file, palette);
    }

    std::string path = fuzz::Write_File("FUZZ.PCX", data, size);
    uint8_t palette[768];
    delete Read_PCX_File(path.c_str(), palette, nullptr, 0);
    int32_t room = int32_t(size) + 1024;
    std::unique_ptr<uint8_t, decltype(&std::free)> memory(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    delete Read_PCX_File(path.c_str(), nullptr, memory.get(), room);
    return 0;
}
