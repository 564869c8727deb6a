// XOR deltas: applied to a buffer and to a page of pitched rows, each of
// exactly the size the call names.
//   input: mode byte (bit 0 the page form, bit 1 its copy form), u16 buffer
//   size (the page's width), width extra of the pitch, height, the delta
#include <cstdlib>
#include <memory>

#include "fuzz.h"
#include "library/xordelta.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.Byte();
    int width = in.Word();
    int pitch = width + in.Byte();
    int height = in.Byte();
    int delta_size = static_cast<int>(in.Rest_Size());

    if ((mode & 1) == 0) {
        std::unique_ptr<uint8_t, decltype(&std::free)> buffer(static_cast<uint8_t*>(std::calloc(size_t(width) + 0, 1)),
                                                              std::free);
        XOR_Delta_Apply(buffer.get(), in.Rest(), width, delta_size);
        return 0;
    }
    // The last row ends at its width: the page holds nothing beyond it.
    size_t bytes = height == 0 ? 0 : size_t(pitch) * size_t(height - 1) + size_t(width);
    std::unique_ptr<uint8_t, decltype(&std::free)> page(static_cast<uint8_t*>(std::calloc(bytes, 1)), std::free);
    XOR_Delta_To_Page(page.get(), in.Rest(), width, pitch, (mode & 2) != 0, height, delta_size);
    return 0;
}
