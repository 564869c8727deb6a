// Movies: any file opened through a reader over memory and played to its
// end, with and without its sound, stepped or on the clock, and sought to a
// frame first; the player's own image buffer takes the frames, or, as the
// game plays them, a page of the low-resolution screen's size with the
// picture centred in it (a picture larger than the page is refused).
//   input: mode byte (bit 0 sound, bit 1 single steps, bit 2 a seek to
//   frame (mode >> 3) & 15 first, bit 7 the game's page), the file
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/movie.h"
#include "platform/audio.h"
#include "platform/timer.h"

namespace {

struct Reading {
    const uint8_t* Data;
    size_t Size;
    size_t Position;
};
const uint8_t* FileData = nullptr;
size_t FileSize = 0;

int Read_Memory(MovieHandle* handle, int operation, void* buffer, int32_t size)
{
    auto* file = reinterpret_cast<Reading*>(handle->ReaderValue);
    switch (operation) {
    case MOVIE_READ_OPEN:
        if (std::strcmp(static_cast<const char*>(buffer), "FUZZ.VQA") != 0) return 1;
        delete file;
        handle->ReaderValue = reinterpret_cast<uintptr_t>(new Reading{FileData, FileSize, 0});
        return 0;
    case MOVIE_READ_CLOSE:
        delete file;
        handle->ReaderValue = 0;
        return 0;
    case MOVIE_READ_DATA:
        if (file == nullptr || size < 0 || file->Size - file->Position < size_t(size)) return 1;
        std::memcpy(buffer, file->Data + file->Position, size_t(size));
        file->Position += size_t(size);
        return 0;
    case MOVIE_READ_SKIP:
        if (file == nullptr || size < 0 || file->Size - file->Position < size_t(size)) return 1;
        file->Position += size_t(size);
        return 0;
    default:
        return 0;
    }
}

int Frames_Seen = 0;

int Count_Frame(uint8_t*, int32_t)
{
    ++Frames_Seen;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    platform::Manual_Clock_Enable(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.Byte();
    fuzz::Bytes file = in.Rest_Bytes();
    FileData = file.data();
    FileSize = file.size();

    MovieConfig config;
    Movie_Default_Config(&config);
    config.FrameCallback = Count_Frame;
    config.DrawMode = 0;
    config.DrawOptions = MOVIE_DRAW_BUFFERED;
    config.BufferWidth = -1;
    config.BufferHeight = -1;
    // Exactly the page, on the heap, so that a frame drawn past it shows.
    constexpr int PAGE_WIDTH = 320;
    constexpr int PAGE_HEIGHT = 200;
    std::unique_ptr<uint8_t, decltype(&std::free)> page(nullptr, std::free);
    if ((mode & 0x80) != 0) {
        page.reset(static_cast<uint8_t*>(std::calloc(PAGE_WIDTH * PAGE_HEIGHT, 1)));
        config.ImageBuffer = page.get();
        config.BufferWidth = PAGE_WIDTH;
        config.BufferHeight = PAGE_HEIGHT;
        config.X = -1;
        config.Y = -1;
    }
    if ((mode & 1) == 0) config.PlayOptions &= ~MOVIE_PLAY_SOUND;
    if ((mode & 2) != 0) config.PlayOptions |= MOVIE_PLAY_SINGLE_STEP;

    MovieHandle* handle = Movie_Alloc_Handle();
    if (handle == nullptr) std::abort();
    Movie_Set_Reader(handle, Read_Memory);
    Frames_Seen = 0;
    if (Movie_Open(handle, "FUZZ.VQA", &config) == MOVIE_OK) {
        if ((mode & 4) != 0) Movie_Seek(handle, (mode >> 3) & 15);
        int result = Movie_Play(handle, 0);
        if (result > 0) std::abort();
        Movie_Statistics(handle);
    }
    Movie_Free_Handle(handle);
    platform::Audio_Take_Output();
    return 0;
}
