// Sound file streams: any file streamed from disk, in real time or not, for
// a few seconds of game time, then stopped; every file handle comes back.
//   input: mode byte (bit 0 real time), the file
#include "soundrun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start_Sound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    bool real_time = (in.Byte() & 1) != 0;
    std::string path = fuzz::Write_File("FUZZ.AUD", in.Rest(), in.Rest_Size());
    int channel = Play_File_Stream(path.c_str(), 255, real_time);
    if (channel != SOUND_NO_CHANNEL) {
        if (real_time) Preload_File_Stream(channel);
        fuzz::Play_For(2500);
    }
    fuzz::Stop_Every_Channel();
    fuzz::Play_For(100);
    fuzz::Expect_Handles_Free(path);
    return 0;
}
