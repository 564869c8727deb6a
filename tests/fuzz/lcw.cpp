// LCW streams: both expanders into a destination of exactly the asked size,
// and packing any data comes back unchanged (and as the reference packer
// makes it, for short data).
//   input: mode byte (bit 0 the limited expander), u16 destination size, the stream
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/lcw.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.Byte();
    int room = in.Word();
    int length = static_cast<int>(in.Rest_Size());

    // Exactly the room, on the heap, so that a write past it shows.
    std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    int made = (mode & 1) != 0 ? LCW_Unpack_Limited(in.Rest(), out.get(), room, length)
                               : LCW_Unpack(in.Rest(), out.get(), room, length);
    if (made < -1 || made > room) std::abort();

    if (length > LCW_MAX_INPUT) return 0;
    fuzz::Bytes packed(static_cast<size_t>(LCW_Pack_Bound(length)));
    int coded = LCW_Pack(in.Rest(), packed.data(), length);
    if (coded <= 0 || coded > LCW_Pack_Bound(length)) std::abort();
    fuzz::Bytes back(size_t(length) + 1);
    if (LCW_Unpack(packed.data(), back.data(), length, coded) != length) std::abort();
    if (length > 0 && std::memcmp(back.data(), in.Rest(), size_t(length)) != 0) std::abort();
    if (length <= 1024) {
        fuzz::Bytes reference(static_cast<size_t>(LCW_Pack_Bound(length)));
        if (LCW_Pack_Exhaustive(in.Rest(), reference.data(), length) != coded) std::abort();
        if (std::memcmp(reference.data(), packed.data(), size_t(coded)) != 0) std::abort();
    }
    return 0;
}
