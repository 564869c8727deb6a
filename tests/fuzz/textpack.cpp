// Packed text (paired characters and escapes): any bytes unpacked into room
// of exactly the asked size, and any text packed comes back unchanged.
//   input: u16 room, the packed bytes
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/texttable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    int room = in.Word();
    int length = static_cast<int>(in.Rest_Size());
    const char* bytes = reinterpret_cast<const char*>(in.Rest());

    std::unique_ptr<char, decltype(&std::free)> text(static_cast<char*>(std::malloc(size_t(room))), std::free);
    int made = Unpack_Text(bytes, length, text.get(), room);
    if (made < -1 || made > room) std::abort();

    std::unique_ptr<char, decltype(&std::free)> packed(static_cast<char*>(std::malloc(size_t(length) * 2 + 1)),
                                                       std::free);
    int coded = Pack_Text(bytes, length, packed.get(), length * 2);
    if (coded < 0 || coded > length * 2) std::abort();
    std::unique_ptr<char, decltype(&std::free)> back(static_cast<char*>(std::malloc(size_t(length) + 1)), std::free);
    if (Unpack_Text(packed.get(), coded, back.get(), length) != length) std::abort();
    if (length > 0 && std::memcmp(back.get(), bytes, size_t(length)) != 0) std::abort();
    return 0;
}
