// The LZO straw (and pipe) over streams of blocks; see blockstream.h.
#include "blockstream.h"
#include "library/lzopipe.h"
#include "library/lzostraw.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Expand_Both_Ways<LZOStrawClass, LZOPipeClass>(data, size, 4096);
    return 0;
}
