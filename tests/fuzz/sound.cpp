// Sound files: any file decoded in memory as the player decodes it, loaded
// by name (into memory of its own and into a buffer of exactly the asked
// size) and played on the headless device for a while.
//   input: the file
#include <cstdlib>
#include <memory>

#include "soundrun.h"
#include "library/sounddec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start_Sound();
    return 0;
}

namespace {

void Decode_In_Memory(const uint8_t* data, size_t size)
{
    SampleHeader header{};
    if (!Read_Sample_Header(data, int32_t(size), header)) return;
    IMAState state{};
    state.BitsPerSample = (header.Flags & SAMPLE_16BIT) ? 16 : 8;
    state.Channels = (header.Flags & SAMPLE_STEREO) ? 2 : 1;
    Init_IMA_State(state);
    static uint8_t scratch[SOUND_SCRATCH_SIZE];
    const uint8_t* source = data + SAMPLE_HEADER_SIZE;
    int32_t remaining = int32_t(std::min<size_t>(header.Size, size - SAMPLE_HEADER_SIZE));
    const uint8_t* queued = nullptr;
    int32_t queued_size = 0;
    std::unique_ptr<uint8_t[]> piece(new uint8_t[8192]);
    for (int pieces = 0; pieces < 256; ++pieces) {
        int32_t n = Decode_Sound_Blocks(state, scratch, source, remaining, queued, queued_size, piece.get(), 8192,
                                        header.Compression);
        if (n < 0 || n > 8192) std::abort();
        if (n < 8192) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Decode_In_Memory(data, size);

    std::string path = fuzz::Write_File("FUZZ.AUD", data, size);
    void* sample = Load_Sample(path.c_str());
    if (sample != nullptr) {
        Sample_Length(sample);
        Play_Sample(sample, 10, 255, 0);
        Play_Sample(sample, 20, 128, 0);
        fuzz::Play_For(700);
        fuzz::Stop_Every_Channel();
        Free_Sample(sample);
    }
    int32_t room = int32_t(size / 2) + SAMPLE_HEADER_SIZE + 1;
    std::unique_ptr<uint8_t, decltype(&std::free)> buffer(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    int32_t got = Load_Sample_Into_Buffer(path.c_str(), buffer.get(), room);
    if (got < 0 || got > room - SAMPLE_HEADER_SIZE) std::abort();
    if (got > 0) {
        Play_Sample(buffer.get(), 10, 255, 0);
        fuzz::Play_For(300);
        fuzz::Stop_Every_Channel();
    }
    fuzz::Expect_Handles_Free(path);
    return 0;
}
