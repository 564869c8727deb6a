// The movie's play loop and picture path: frames are loaded ahead, the next
// due frame is expanded and unpacked into the image buffer, and the frame
// callback shows it. Late frames are dropped, but never a key frame, never a
// frame with a palette, and never more than a fifth of a second of frames in
// a row.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "library/font.h"
#include "library/lcw.h"
#include "library/movie.h"
#include "platform/timer.h"
#include "library/hooks.h"

// The memory is borrowed: the setter stores the pointer without copying, and replaces an earlier
// one without freeing it, so the caller must keep the block alive while it is set here.
void* ShapeWorkBuffer = nullptr;
int32_t ShapeWorkBufferSize = 0;

void Set_Shape_Work_Buffer(void* memory, int32_t size)
{
    ShapeWorkBuffer = memory;
    ShapeWorkBufferSize = size;
}

namespace {

// Gives ShowRoutine something to call when there is no separate showing step. The 0 means carry
// on; Movie_Play ends the movie on any other value.
int Show_Nothing(MovieHandle*)
{
    return 0;
}

// Loaded again at each call, so the play loop sees a changed option on its next test.
int32_t Draw_Options(MovieHandle* handle)
{
    // The audio timer may clear the no-dropping option.
    return std::atomic_ref<int32_t>(handle->Config.DrawOptions).load();
}

// Clearing the flags, MOVIE_FRAME_LOADED among them, hands the node back for loading. Its buffers
// and its place in the ring stay as they are.
void Free_Frame(MovieFrame* frame)
{
    frame->Flags = 0;
}

// Expands the compressed part at offset in its buffer (size bytes) to the
// buffer's start through the scratch buffer. The bytes made, or -1.
int Expand(MovieData* data, uint8_t* buffer, int32_t size, int32_t offset, int32_t packed)
{
    // The room left is compared as size - offset, which cannot overflow once offset is known to
    // lie within size. With size 1000 and offset 900, a packed length of 120 is refused because
    // only 100 bytes remain.
    if (offset < 0 || packed < 0 || offset > size || packed > size - offset || packed > data->ScratchSize) return -1;
    // Source and result share one buffer, so unpacking in place could overwrite packed bytes not
    // yet read; they are moved out first.
    std::memcpy(data->Scratch, buffer + offset, size_t(packed));
    return LCW_Unpack_Limited(data->Scratch, buffer, size, packed);
}

// Copied with memcpy because neither pointer need be aligned to four bytes.
void Write_Row(uint8_t* destination, const uint8_t* pixels)
{
    uint32_t word;
    std::memcpy(&word, pixels, 4);
    std::memcpy(destination, &word, 4);
}

void Fill_Row(uint8_t* destination, uint8_t colour)
{
    // The multiplication repeats the byte four times: colour 0x2A gives 0x2A2A2A2A.
    uint32_t word = colour * 0x01010101u;
    std::memcpy(destination, &word, 4);
}

// Each block has a low byte in the first plane of pointers and a high byte in the second. A high
// byte equal to Solid makes the low byte a colour for the whole block; otherwise the two form a
// codebook entry. High 1 and low 2 give entry 258, which for blocks two rows high starts at byte
// 2064. A false result leaves the blocks before the bad one already drawn.
template <int Height, int Solid>
bool Unpack_VQ(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination, int blocks_per_row,
               int rows, int width)
{
    const int32_t blocks = blocks_per_row * rows;
    // Only whole entries count, and without a codebook there are none, so that just solid blocks
    // can be drawn.
    const int32_t entries = codebook != nullptr ? codebook->Filled / (4 * Height) : 0;
    for (int row = 0; row < rows; ++row) {
        // width is the pitch of the destination buffer, which may be wider than the picture.
        uint8_t* out = destination + size_t(row) * Height * width;
        for (int column = 0; column < blocks_per_row; ++column, out += 4) {
            int32_t i = row * blocks_per_row + column;
            uint8_t lo = pointers[i];
            uint8_t hi = pointers[blocks + i];
            if (hi == Solid) {
                for (int y = 0; y < Height; ++y) Fill_Row(out + y * width, lo);
                continue;
            }
            int32_t entry = hi * 256 + lo;
            if (entry >= entries) return false;
            const uint8_t* pixels = codebook->Buffer + entry * 4 * Height;
            for (int y = 0; y < Height; ++y) Write_Row(out + y * width, pixels + 4 * y);
        }
    }
    return true;
}

// The first error is kept, so a later one does not hide the cause that Movie_Play returns. The
// false result lets a caller fail in one statement.
bool Fail_Draw(MovieData* data)
{
    if (data->LoadError == 0) data->LoadError = MOVIE_READ_FAILED;
    return false;
}

}  // namespace

// Here high byte 15 marks a solid block, which leaves entries 0 to 3839 for the codebook.
bool Unpack_VQ_4x2(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination, int blocks_per_row,
                   int rows, int width)
{
    return Unpack_VQ<2, 15>(codebook, pointers, destination, blocks_per_row, rows, width);
}

// Here the mark is 255, which leaves entries 0 to 65279.
bool Unpack_VQ_4x4(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination, int blocks_per_row,
                   int rows, int width)
{
    return Unpack_VQ<4, 255>(codebook, pointers, destination, blocks_per_row, rows, width);
}

// Expands whatever part of the next frame is still packed, each in its own buffer, and changes the
// size fields from packed to expanded length. Each packed flag is cleared at once, even on
// failure, since the expansion may have overwritten the packed bytes and must not run twice.
bool Movie_Unpack_Frame(MovieData* data)
{
    MovieFrame* frame = data->DrawFrame;
    MovieCodebook* codebook = frame->Codebook;
    // The flag belongs to the codebook and not to the frame, so one already expanded is not
    // expanded again for the next frame that points to it.
    if (codebook->Flags & MOVIE_CODEBOOK_PACKED) {
        int made = Expand(data, codebook->Buffer, codebook->Size, codebook->PackedOffset, codebook->PackedSize);
        codebook->Flags &= ~MOVIE_CODEBOOK_PACKED;
        // An entry count of 0 after a failure keeps Unpack_VQ from reading a half-made codebook.
        codebook->Filled = made < 0 ? 0 : made;
        if (made < 0) return Fail_Draw(data);
    }
    if (frame->Flags & MOVIE_FRAME_PALETTE_PACKED) {
        int made = Expand(data, frame->Palette, MOVIE_PALETTE_BUFFER, frame->PaletteOffset, frame->PaletteSize);
        frame->Flags &= ~MOVIE_FRAME_PALETTE_PACKED;
        if (made < 0) return Fail_Draw(data);
        frame->PaletteSize = made;
    }
    if (frame->Flags & MOVIE_FRAME_POINTERS_PACKED) {
        int made = Expand(data, frame->Pointers, frame->PointerSize, frame->PointerOffset, frame->PointerDataSize);
        frame->Flags &= ~MOVIE_FRAME_POINTERS_PACKED;
        if (made < 0) return Fail_Draw(data);
        frame->PointerDataSize = made;
    }
    // Both planes of block pointers must be there.
    if (frame->PointerDataSize < data->Blocks * 2) return Fail_Draw(data);
    return true;
}

void Movie_Setup_Drawing(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    const MovieConfig& config = handle->Config;
    const MovieHeader& header = handle->Header;
    // Only both values at -1 ask for centring: a 320 x 200 movie in a 640 x 400 buffer goes to
    // 160, 100. A single -1 is taken as a coordinate.
    if (config.X == -1 && config.Y == -1) {
        data->DrawX = (data->ImageWidth - header.ImageWidth) / 2;
        data->DrawY = (data->ImageHeight - header.ImageHeight) / 2;
    } else {
        // The anchor says from which edges X and Y are measured: 0x20 right and bottom, 0x30 left
        // and bottom, otherwise left and top. DrawX and DrawY come out as the top left corner in
        // each case.
        switch (config.DrawOptions & MOVIE_DRAW_ANCHOR) {
        case 0x20:
            data->DrawX = data->ImageWidth - config.X;
            data->DrawY = data->ImageHeight - config.Y;
            break;
        case 0x30:
            data->DrawX = config.X;
            data->DrawY = data->ImageHeight - config.Y;
            break;
        default:
            data->DrawX = config.X;
            data->DrawY = config.Y;
            break;
        }
    }
    // With 4 x 2 blocks a 320 x 200 movie has 80 x 100 = 8000 blocks, and so needs 16000 pointer
    // bytes per frame.
    data->BlocksPerRow = header.ImageWidth / header.BlockWidth;
    data->Rows = header.ImageHeight / header.BlockHeight;
    data->Blocks = data->BlocksPerRow * data->Rows;
    // Without MOVIE_DRAW_BUFFERED this stays null, and Movie_Draw_To_Buffer then handles the
    // palette and the callback but unpacks no pixels.
    data->UnpackRoutine = nullptr;
    if (config.DrawOptions & MOVIE_DRAW_BUFFERED) {
        data->UnpackRoutine = header.BlockHeight == 2 ? Unpack_VQ_4x2 : Unpack_VQ_4x4;
    }
    data->ShowRoutine = Show_Nothing;
    // Every draw mode draws into the image buffer: this player has no direct
    // drawing to video memory.
    data->DrawRoutine = Movie_Draw_To_Buffer;
    data->DrawOffset = data->ImageWidth * data->DrawY + data->DrawX;
}

// Decides whether DrawFrame should be drawn now, and may move DrawFrame on past late frames first.
// MOVIE_OK therefore speaks of the frame DrawFrame points to afterwards, and the caller must read
// the pointer again.
int Movie_Frame_Due(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    const MovieConfig& config = handle->Config;
    MovieFrame* frame = data->DrawFrame;
    // MOVIE_RING_FULL means here that the next node holds no loaded frame.
    if (!(frame->Flags & MOVIE_FRAME_LOADED)) {
        ++data->DrawWaits;
        return MOVIE_RING_FULL;
    }
    if (config.PlayOptions & MOVIE_PLAY_SINGLE_STEP) {
        data->LastDrawnFrame = frame->FrameNumber;
        return MOVIE_OK;
    }
    int32_t now = Movie_Time(handle);
    // The clock counts sixtieths of a second: at 15 frames a second and time 120 the target is
    // frame 30.
    int32_t target = config.DrawRate * now / 60;
    if (config.FrameRate != config.DrawRate) {
        // With differing rates only the spacing counts: a draw rate of 10 asks for at least 6
        // ticks since the last drawing. The starting value of -60 lets the first frame through at
        // once.
        if (now - data->LastDrawTime < 60 / config.DrawRate) return MOVIE_NOT_DUE;
    } else if (target < frame->FrameNumber) {
        return MOVIE_NOT_DUE;
    }
    // The limit on dropping: at 15 frames a second it is 3, so after frame 10 frames 11 and 12 may
    // go, but 13 is drawn however late. Below 5 frames a second it is 0 and nothing is dropped.
    const int32_t run = config.FrameRate / 5;
    if (frame->FrameNumber - data->LastDrawnFrame >= run || (Draw_Options(handle) & MOVIE_DRAW_NO_DROP)) {
        data->LastDrawnFrame = frame->FrameNumber;
        return MOVIE_OK;
    }
    while ((frame->Flags & MOVIE_FRAME_LOADED) && !(frame->Flags & (MOVIE_FRAME_KEY | MOVIE_FRAME_PALETTE)) &&
           frame->FrameNumber < target && frame->FrameNumber - data->LastDrawnFrame < run) {
        // A dropped frame is still reported, with a null image, so the callback can keep count. It
        // can stop the movie here as well.
        if (config.FrameCallback != nullptr && config.FrameCallback(nullptr, frame->FrameNumber) != 0) return MOVIE_END;
        Free_Frame(frame);
        ++data->Skipped;
        frame = frame->Next;
        data->DrawFrame = frame;
    }
    // Dropping may have run through all the loaded frames, so the node must be tested again before
    // it is drawn.
    if (!(frame->Flags & MOVIE_FRAME_LOADED)) return MOVIE_RING_FULL;
    data->LastDrawnFrame = frame->FrameNumber;
    data->LastDrawTime = now;
    return MOVIE_OK;
}

int Movie_Draw_To_Buffer(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    const MovieConfig& config = handle->Config;
    // MOVIE_PREPARED means that an earlier call already found this frame due and expanded it, so
    // neither is done again.
    if (!(data->PlayFlags & MOVIE_PREPARED)) {
        int due = Movie_Frame_Due(handle);
        if (due != MOVIE_OK) return due;
        if (!Movie_Unpack_Frame(data)) return MOVIE_END;
    }
    // The last image has not been shown yet and must not be overwritten. The new frame waits
    // expanded, and a call after the showing draws it.
    if (data->PlayFlags & MOVIE_DRAWN_NOT_SHOWN) {
        data->PlayFlags |= MOVIE_PREPARED;
        return MOVIE_NOT_SHOWN;
    }
    if (data->PlayFlags & MOVIE_PREPARED) {
        data->PlayFlags &= ~MOVIE_PREPARED;
        ++data->PreparedCount;
    }
    MovieFrame* frame = data->DrawFrame;
    if (frame->Flags & MOVIE_FRAME_PALETTE) {
        Library_Hooks().MoviePalette(frame->Palette, frame->PaletteSize, (config.PlayOptions & MOVIE_PLAY_SLOW_PALETTE) != 0);
        // Cleared once handed over, so the same palette is not set twice.
        frame->Flags &= ~MOVIE_FRAME_PALETTE;
    }
    if (data->UnpackRoutine != nullptr && data->Image != nullptr) {
        if (!data->UnpackRoutine(frame->Codebook, frame->Pointers, data->Image + data->DrawOffset, data->BlocksPerRow,
                                 data->Rows, data->ImageWidth)) {
            Fail_Draw(data);
            return MOVIE_END;
        }
    }
    data->DrawnFrame = frame->FrameNumber;
    // DrawFrame moves on below, so the node is remembered here to be freed once its image has been
    // shown.
    data->DrawnNode = frame;
    data->PlayFlags |= MOVIE_DRAWN_NOT_SHOWN;
    if (config.FrameCallback != nullptr && config.FrameCallback(data->Image, frame->FrameNumber) != 0) return MOVIE_END;
    data->DrawFrame = frame->Next;
    return MOVIE_OK;
}

// Mode 2 pauses, mode 1 makes one pass and returns the number of the frame drawn or the reason
// there was none, and any other mode runs to the end. The first call also sets up drawing, sound
// and clock, and the next call after a pause resumes.
int Movie_Play(MovieHandle* handle, int mode)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr) return MOVIE_END;
    MovieConfig& config = handle->Config;
    bool sound = (config.PlayOptions & MOVIE_PLAY_SOUND) && data->Audio.Ring != nullptr;

    if (!(data->PlayFlags & MOVIE_STARTED)) {
        Movie_Setup_Drawing(handle);
        const MovieHeader& header = handle->Header;
        // The image must lie within the buffer it is unpacked into.
        if (data->Image != nullptr && data->UnpackRoutine != nullptr &&
            (data->DrawX < 0 || data->DrawY < 0 || data->DrawX + data->BlocksPerRow * header.BlockWidth > data->ImageWidth ||
             data->DrawY + data->Rows * header.BlockHeight > data->ImageHeight)) {
            // The refusal comes before sound and clock are started, so there is nothing to stop.
            data->PlayFlags |= MOVIE_NO_MORE_DRAWS | MOVIE_NO_MORE_LOADS;
            return MOVIE_NOT_MOVIE;
        }
        data->LastDrawTime = -60;
        if (sound) {
            // Without sound in the ring by now (or without a way to play
            // it) the movie plays silent on another clock.
            if (data->Audio.ChunkStatus[0].load() != 1 || Movie_Start_Audio(handle) != 0) {
                Movie_Stop_Audio_Playback(handle);
                config.PlayOptions &= ~MOVIE_PLAY_SOUND;
            }
        }
        sound = (config.PlayOptions & MOVIE_PLAY_SOUND) != 0;
        // The clock starts at the time of the next frame, not at 0: frame 30 at 15 a second gives
        // 120. Otherwise a start from the middle would wait for the clock to catch up.
        Movie_Set_Clock(handle, data->DrawFrame->FrameNumber * 60 / config.DrawRate, config.ClockKind);
        data->StartTime = Movie_Time(handle);
        data->PlayFlags |= MOVIE_STARTED;
    }

    if (mode == 2) {
        // Pausing twice keeps the first PauseTime.
        if (!(data->PlayFlags & MOVIE_PAUSED_FLAG)) {
            data->PlayFlags |= MOVIE_PAUSED_FLAG;
            data->PauseTime = Movie_Time(handle);
            Movie_Stop_Audio_Playback(handle);
        }
        return MOVIE_PAUSED;
    }
    if (data->PlayFlags & MOVIE_PAUSED_FLAG) {
        data->PlayFlags &= ~MOVIE_PAUSED_FLAG;
        if (sound) {
            if (Movie_Start_Audio(handle) != 0) {
                Movie_Stop_Audio_Playback(handle);
                return MOVIE_END;
            }
        }
        // The clock goes back to the moment of the pause, so the time spent paused does not make
        // frames late.
        Movie_Set_Clock(handle, data->PauseTime, config.ClockKind);
    }

    const uint32_t ended = MOVIE_NO_MORE_DRAWS | MOVIE_NO_MORE_LOADS;
    int result = MOVIE_END;
    bool stopped = false;
    // Loading and drawing end separately: after the last load the loop keeps drawing what the ring
    // still holds.
    while ((data->PlayFlags & ended) != ended) {
        bool progressed = false;
        if (!(data->PlayFlags & MOVIE_NO_MORE_LOADS)) {
            int loaded = Movie_Load_Frame(handle);
            // A full ring or full audio only means try again later; any other result, an error
            // included, ends loading.
            if (loaded == MOVIE_OK) progressed = true;
            else if (loaded != MOVIE_RING_FULL && loaded != MOVIE_AUDIO_FULL) data->PlayFlags |= MOVIE_NO_MORE_LOADS;
        } else {
            ++data->PassesAfterEnd;
        }
        int drawn = MOVIE_NOT_DUE;
        if (Draw_Options(handle) & MOVIE_DRAW_LOAD_ONLY) {
            MovieFrame* frame = data->DrawFrame;
            if (frame->Flags & MOVIE_FRAME_LOADED) {
                Free_Frame(frame);
                data->DrawFrame = frame->Next;
                progressed = true;
            } else if (data->PlayFlags & MOVIE_NO_MORE_LOADS) {
                data->PlayFlags |= MOVIE_NO_MORE_DRAWS;
            }
        } else {
            drawn = data->DrawRoutine(handle);
            if (drawn == MOVIE_OK) {
                progressed = true;
                ++data->FramesDrawn;
                result = data->DrawnFrame;
                if (data->PlayFlags & MOVIE_DRAWN_NOT_SHOWN) {
                    int show = data->ShowRoutine(handle);
                    data->ShownFrame = data->DrawnFrame;
                    // Freed only after the showing, and through DrawnNode, because DrawFrame
                    // already points to the next frame.
                    Free_Frame(data->DrawnNode);
                    data->PlayFlags &= ~MOVIE_DRAWN_NOT_SHOWN;
                    if (show != 0) data->PlayFlags |= ended;
                }
            } else if (drawn == MOVIE_END) {
                stopped = true;
                break;
            } else if (drawn == MOVIE_RING_FULL && (data->PlayFlags & MOVIE_NO_MORE_LOADS)) {
                // Nothing loaded and nothing more to come: the last frame has been drawn.
                data->PlayFlags |= MOVIE_NO_MORE_DRAWS;
            }
        }
        if (mode == 1) {
            // At the end even a single pass leaves through the closing steps, which note the time
            // and stop the sound.
            if ((data->PlayFlags & ended) == ended) break;
            return drawn == MOVIE_OK ? result : drawn;
        }
        // Nothing to do until the next frame is due: a millisecond's rest
        // (which also moves the manual clock of the tests on).
        if (!progressed) platform::Sleep_Milliseconds(1);
    }
    (void)stopped;
    data->EndTime = Movie_Time(handle);
    Movie_Stop_Audio_Playback(handle);
    return data->LoadError != 0 ? data->LoadError : MOVIE_END;
}

// The pointer leads into the handle's own data and is not a copy, so it must not outlive the
// handle.
const uint8_t* Movie_First_Palette(const MovieHandle* handle, int32_t* size)
{
    if (handle == nullptr || handle->Data == nullptr) {
        if (size != nullptr) *size = 0;
        return nullptr;
    }
    if (size != nullptr) *size = handle->Data->SavedPaletteSize;
    return handle->Data->SavedPalette;
}

// Swaps the target buffer, also while playing. All tests come before the first change, so a
// refused call leaves the old buffer in use. The new buffer remains the caller's.
int Movie_Set_Draw_Buffer(MovieHandle* handle, uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr || buffer == nullptr || width <= 0 || height <= 0) return MOVIE_END;
    const MovieHeader& header = handle->Header;
    if (x == -1 && y == -1) {
        x = (width - header.ImageWidth) / 2;
        y = (height - header.ImageHeight) / 2;
    }
    // Catches a centred image that is too large as well: for width 319 and a movie 320 wide, x
    // rounds to 0, but 320 exceeds 319.
    if (x < 0 || y < 0 || header.ImageWidth > width - x || header.ImageHeight > height - y) return MOVIE_END;
    if (data->ImageOwned) std::free(data->Image);
    data->ImageOwned = false;
    data->Image = buffer;
    data->ImageWidth = width;
    data->ImageHeight = height;
    data->DrawX = x;
    data->DrawY = y;
    data->DrawOffset = width * y + x;
    // Kept in the configuration too, so that a fresh start of playing
    // places the image the same way.
    MovieConfig& config = handle->Config;
    config.ImageBuffer = buffer;
    config.BufferWidth = width;
    config.BufferHeight = height;
    config.X = x;
    config.Y = y;
    // x and y now count from the top left, so the anchor bits must go, or Movie_Setup_Drawing
    // would measure them from another edge.
    config.DrawOptions = (config.DrawOptions & ~MOVIE_DRAW_ANCHOR) | MOVIE_DRAW_BUFFERED;
    data->UnpackRoutine = header.BlockHeight == 2 ? Unpack_VQ_4x2 : Unpack_VQ_4x4;
    return MOVIE_OK;
}

void Movie_Reset_Play(MovieHandle* handle)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr) return;
    // A drawn frame that is never shown would hold its node for good.
    if ((data->PlayFlags & MOVIE_DRAWN_NOT_SHOWN) && data->DrawnNode != nullptr) Free_Frame(data->DrawnNode);
    // All flags but MOVIE_SOUND_WAITS go, MOVIE_STARTED among them, so the next Movie_Play goes
    // through its starting steps again.
    data->PlayFlags &= MOVIE_SOUND_WAITS;
    data->DrawnNode = nullptr;
    data->LastDrawTime = -60;
    data->LastDrawnFrame = data->DrawFrame->FrameNumber;
    data->Skipped = 0;
    data->DrawWaits = 0;
    data->FramesDrawn = 0;
    data->PreparedCount = 0;
    data->PassesAfterEnd = 0;
    data->StartTime = 0;
    data->PauseTime = 0;
    data->EndTime = 0;
}

// The same showing steps that Movie_Play takes, for a caller that draws by itself; MOVIE_END means
// that no drawn image was waiting.
int Movie_Show_Frame(MovieHandle* handle)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr || !(data->PlayFlags & MOVIE_DRAWN_NOT_SHOWN) || data->ShowRoutine == nullptr) return MOVIE_END;
    int show = data->ShowRoutine(handle);
    data->ShownFrame = data->DrawnFrame;
    Free_Frame(data->DrawnNode);
    data->PlayFlags &= ~MOVIE_DRAWN_NOT_SHOWN;
    return show;
}

const void* Movie_Set_Font(const void* font)
{
    return Set_Font(font);
}
