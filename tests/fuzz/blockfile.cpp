// Compressed block files: a block of any bytes into a destination of
// exactly the size given.
//   input: u16 destination size, the block
#include <cstdlib>
#include <memory>

#include "fuzz.h"
#include "library/blockfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    int room = in.Word();
    std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    int made = Uncompress_Block(in.Rest(), out.get(), static_cast<int>(in.Rest_Size()), room);
    if (made < -1 || made > room) std::abort();
    return 0;
}
