// The LCW straw (and pipe) over streams of blocks; see blockstream.h.
#include "blockstream.h"
#include "library/lcwpipe.h"
#include "library/lcwstraw.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Expand_Both_Ways<LCWStrawClass, LCWPipeClass>(data, size, 8192);
    return 0;
}
