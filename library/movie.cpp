/*
 * Opens a chunked movie file, loads its frames ahead of playback and seeks in it. Movie_Open reads
 * the header, sizes the buffers from it, reads the frame index and fills a ring of frames through
 * Movie_Load_Frame. Codebooks live in a second ring, and a frame keeps a pointer to the codebook
 * that was current when its loading began. The file is reached through the handle's Reader,
 * forward only, with Position counting the bytes taken; going back means closing and reopening.
 * Movie_Close releases the buffers and keeps just the reader.
 */
#include "library/movie.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "library/bytes.h"
#include "library/lcw.h"

namespace {

// Packs four letters with the first byte highest, the way Big32 reads them from the file, so chunk
// names compare as plain numbers. The text must hold at least four characters.
uint32_t Id(const char* text)
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
           uint32_t(uint8_t(text[3]));
}

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int Read(MovieHandle* handle, void* buffer, int32_t size)
{
    return Movie_Read(handle, buffer, size);
}

int Skip(MovieHandle* handle, int32_t size)
{
    return Movie_Skip(handle, size);
}

// The largest chunk the player takes: every buffer is far smaller, so a size
// beyond it is damage, and padded sizes stay within 32 bits.
constexpr uint32_t LARGEST_CHUNK = 0x10000000;

// One chunk header. Size is the length of the data as the file gives it; Padded rounds it up to an
// even number and is what the data takes up in the file, so the reads and skips in this file go by
// Padded while the stored lengths go by Size.
struct Chunk {
    uint32_t Id;
    int32_t Size;
    int32_t Padded;
};

bool Parse_Chunk(const uint8_t* header, Chunk& chunk)
{
    uint32_t size = Big32(header + 4);
    // Checked while still unsigned, before the casts: a size with the top bit set would turn
    // negative. A size of 5 is padded to 6, and one of 6 stays 6.
    if (size > LARGEST_CHUNK) return false;
    chunk.Id = Big32(header);
    chunk.Size = int32_t(size);
    chunk.Padded = int32_t((size + 1) & ~1u);
    return true;
}

// Memory straight from the run-time heap, so that a shortage is an error
// code and not the end of the program; each page is touched once so that
// playback meets no first-touch faults.
void* Movie_Alloc(MovieData* data, size_t size)
{
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block == nullptr) return nullptr;
    // Volatile, or the compiler could drop writes of zero to memory that calloc has already
    // zeroed.
    auto* bytes = static_cast<volatile uint8_t*>(block);
    for (size_t at = 0; at < size; at += 4096) bytes[at] = 0;
    data->TotalMemory += int32_t(size);
    return block;
}

// Also cleans up after Allocate_Buffers stopped half-way. The rings have no null end, so the walks
// go by the counts, which Allocate_Buffers raises before it allocates a node's own buffers;
// freeing a pointer that is still null does nothing.
void Free_Buffers(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    if (data == nullptr) return;
    if (data->Codebooks != nullptr) {
        MovieCodebook* node = data->Codebooks;
        for (int i = 0; i < data->CodebookCount && node != nullptr; ++i) {
            MovieCodebook* next = node->Next;
            std::free(node->Buffer);
            std::free(node);
            node = next;
        }
    }
    if (data->Frames != nullptr) {
        MovieFrame* node = data->Frames;
        for (int i = 0; i < data->FrameCount && node != nullptr; ++i) {
            MovieFrame* next = node->Next;
            std::free(node->Pointers);
            std::free(node->Palette);
            std::free(node);
            node = next;
        }
    }
    if (data->ImageOwned) std::free(data->Image);
    std::free(data->FrameIndex);
    std::free(data->Scratch);
    std::free(data->FileName);
    Movie_Free_Audio(handle);
    // The object was built by placement new in calloc memory, so its destructor is called by hand
    // before the block is freed.
    data->~MovieData();
    std::free(data);
    handle->Data = nullptr;
}

// Needs a Header already accepted by Apply_Header, whose check of the block size keeps the
// divisions below from dividing by zero. On a failure it returns at once and leaves what it made
// in handle->Data for Free_Buffers.
int Allocate_Buffers(MovieHandle* handle)
{
    MovieConfig& config = handle->Config;
    const MovieHeader& header = handle->Header;
    if (config.FrameBuffers <= 0 || config.CodebookBuffers <= 0 || config.FrameBuffers > 1024 ||
        config.CodebookBuffers > 1024) {
        return MOVIE_NO_MEMORY;
    }
    void* memory = std::calloc(1, sizeof(MovieData));
    if (memory == nullptr) return MOVIE_NO_MEMORY;
    auto* data = new (memory) MovieData{};
    handle->Data = data;
    data->TotalMemory = int32_t(sizeof(MovieData));

    const int entry = header.BlockWidth * header.BlockHeight;
    // Rounded down to a multiple of 4: 2000 entries of 4 by 2 pixels give 16000 + 250, so 16248
    // bytes.
    const int32_t codebook_size = (int32_t(header.MaxCodebookEntries) * entry + 250) & ~3;
    // A picture of 320 by 200 in blocks of 4 by 2 has 80 * 100 = 8000 blocks; at two bytes a block
    // the pointer buffer is 16000 + 1024 = 17024 bytes.
    const int32_t blocks = (header.ImageWidth / header.BlockWidth) * (header.ImageHeight / header.BlockHeight);
    const int32_t pointer_size = (blocks * 2 + 1024) & ~3;

    MovieCodebook* previous = nullptr;
    for (int i = 0; i < config.CodebookBuffers; ++i) {
        auto* node = static_cast<MovieCodebook*>(Movie_Alloc(data, sizeof(MovieCodebook)));
        if (node == nullptr) return MOVIE_NO_MEMORY;
        if (previous == nullptr) data->Codebooks = node;
        else previous->Next = node;
        ++data->CodebookCount;
        // The new node closes the ring at once, so the ring is whole after each step; with one
        // buffer the node follows itself.
        node->Next = data->Codebooks;
        node->Size = codebook_size;
        node->Buffer = static_cast<uint8_t*>(Movie_Alloc(data, size_t(codebook_size)));
        if (node->Buffer == nullptr) return MOVIE_NO_MEMORY;
        previous = node;
    }
    // Both start on the same node, so the first codebook loaded lands in the node the first frame
    // already points to. After that, Codebook_Complete puts loading one node ahead of current.
    data->LoadingCodebook = data->Codebooks;
    data->CurrentCodebook = data->Codebooks;

    MovieFrame* last = nullptr;
    for (int i = 0; i < config.FrameBuffers; ++i) {
        auto* node = static_cast<MovieFrame*>(Movie_Alloc(data, sizeof(MovieFrame)));
        if (node == nullptr) return MOVIE_NO_MEMORY;
        if (last == nullptr) data->Frames = node;
        else last->Next = node;
        ++data->FrameCount;
        node->Next = data->Frames;
        node->Codebook = data->Codebooks;
        node->PointerSize = pointer_size;
        node->Pointers = static_cast<uint8_t*>(Movie_Alloc(data, size_t(pointer_size)));
        node->Palette = static_cast<uint8_t*>(Movie_Alloc(data, MOVIE_PALETTE_BUFFER));
        if (node->Pointers == nullptr || node->Palette == nullptr) return MOVIE_NO_MEMORY;
        last = node;
    }
    data->LoadingFrame = data->Frames;
    data->DrawFrame = data->Frames;

    // Compressed parts are copied here before they are expanded into their
    // own buffer, so that a damaged stream never expands over itself.
    int32_t scratch = codebook_size > pointer_size ? codebook_size : pointer_size;
    if (scratch < MOVIE_PALETTE_BUFFER) scratch = MOVIE_PALETTE_BUFFER;
    data->ScratchSize = scratch;
    data->Scratch = static_cast<uint8_t*>(Movie_Alloc(data, size_t(scratch)));
    if (data->Scratch == nullptr) return MOVIE_NO_MEMORY;

    if (config.ImageBuffer != nullptr) {
        data->Image = config.ImageBuffer;
        data->ImageWidth = config.BufferWidth;
        data->ImageHeight = config.BufferHeight;
    } else if (config.DrawOptions & MOVIE_DRAW_BUFFERED) {
        // A buffer of the player's own is exactly the image's size.
        data->Image = static_cast<uint8_t*>(Movie_Alloc(data, size_t(header.ImageWidth) * header.ImageHeight));
        if (data->Image == nullptr) return MOVIE_NO_MEMORY;
        data->ImageOwned = true;
        data->ImageWidth = header.ImageWidth;
        data->ImageHeight = header.ImageHeight;
    }

    if (config.PlayOptions & MOVIE_PLAY_SOUND) {
        if (!Movie_Alloc_Audio(handle)) return MOVIE_NO_MEMORY;
    }

    data->FrameIndexSize = int32_t(header.Frames) * 4;
    data->FrameIndex = static_cast<uint8_t*>(Movie_Alloc(data, size_t(data->FrameIndexSize)));
    if (data->FrameIndex == nullptr) return MOVIE_NO_MEMORY;
    return MOVIE_OK;
}

// Takes the header in HeaderData: the sizes and rates the configuration
// leaves to the movie, the sound options it cannot have. 0 or -6.
int Apply_Header(MovieHandle* handle)
{
    MovieConfig& cfg = handle->Config;
    handle->Header = Movie_Parse_Header(handle->HeaderData);
    const MovieHeader& h = handle->Header;
    // Only the block sizes the decoders know, and a frame rate to time the
    // frames by.
    if (h.BlockWidth != 4 || (h.BlockHeight != 2 && h.BlockHeight != 4) || h.FrameRate == 0) return MOVIE_NOT_MOVIE;
    // The buffers are sized from the picture: one far beyond any screen is
    // damage, refused before anything is allocated for it.
    if (uint32_t(h.ImageWidth) * h.ImageHeight > MOVIE_LARGEST_PICTURE) return MOVIE_NOT_MOVIE;
    // Here -1 leaves the value to the movie. The lines change the handle's copy of the
    // configuration, and the rates are tested after the filling in, so one that is still zero or
    // negative is refused.
    if (cfg.BufferWidth == -1) cfg.BufferWidth = h.ImageWidth;
    if (cfg.BufferHeight == -1) cfg.BufferHeight = h.ImageHeight;
    if (cfg.FrameRate == -1) cfg.FrameRate = h.FrameRate;
    if (cfg.DrawRate == -1 || cfg.DrawRate == 0) cfg.DrawRate = h.FrameRate;
    if (cfg.FrameRate <= 0 || cfg.DrawRate <= 0) return MOVIE_NOT_MOVIE;
    // Options the file cannot serve are switched off here, so later code can test PlayOptions
    // alone: Allocate_Buffers and Movie_Open then set up no audio for a silent movie.
    if (h.Version >= 2 && !(h.Flags & MOVIE_HAS_SECOND_TRACK)) cfg.PlayOptions &= ~MOVIE_PLAY_SECOND_TRACK;
    if (!(h.Flags & MOVIE_HAS_SOUND)) cfg.PlayOptions &= ~MOVIE_PLAY_SOUND;
    return MOVIE_OK;
}

uint32_t Index_Entry(const MovieData* data, int32_t frame)
{
    return Get_U32(data->FrameIndex, size_t(frame) * 4);
}

// An index entry keeps the frame's file position in its low 28 bits, in units of two bytes, and
// marks a frame with a palette by bit 30. Entry 0x40000006 is a frame with a palette at byte 12.
constexpr uint32_t INDEX_OFFSET = 0x0FFFFFFF;
constexpr uint32_t INDEX_PALETTE = 0x40000000;

// The frames of the movie the loader takes (the frame limit applied).
int32_t Frames_To_Load(const MovieHandle* handle)
{
    const MovieData* data = handle->Data;
    return data->FrameLimit > 0 && data->FrameLimit < handle->Header.Frames ? data->FrameLimit : handle->Header.Frames;
}

// Expands the palette of a frame into the seek palette.
bool Keep_Seek_Palette(MovieData* data, const MovieFrame* frame)
{
    if (frame->Flags & MOVIE_FRAME_PALETTE_PACKED) {
        // The offset is subtracted from the buffer size rather than added to PaletteSize, so the
        // test cannot overflow. Here PaletteSize is the packed length; SeekPaletteSize gets the
        // expanded one.
        if (frame->PaletteOffset < 0 || frame->PaletteSize < 0 ||
            frame->PaletteSize > MOVIE_PALETTE_BUFFER - frame->PaletteOffset) {
            return false;
        }
        int made = LCW_Unpack_Limited(frame->Palette + frame->PaletteOffset, data->SeekPalette, MOVIE_PALETTE_BUFFER,
                                      frame->PaletteSize);
        if (made < 0) return false;
        data->SeekPaletteSize = made;
    } else {
        if (frame->PaletteSize < 0 || frame->PaletteSize > MOVIE_PALETTE_BUFFER) return false;
        std::memcpy(data->SeekPalette, frame->Palette, size_t(frame->PaletteSize));
        data->SeekPaletteSize = frame->PaletteSize;
    }
    return true;
}

// One attempt of a seek: reads from frame start and loads the frames up to
// target, freeing every frame before it. found tells whether a whole
// codebook arrived before target (else the target's codebook came earlier).
int Seek_From(MovieHandle* handle, int32_t start, int32_t target, bool& found)
{
    MovieData* data = handle->Data;
    MovieFrame* node = data->DrawFrame;
    // Every frame node is given up, loaded or not: clearing the flags frees the ring, and a chunk
    // or codebook that was only partly taken in is dropped below.
    for (int i = 0; i < data->FrameCount; ++i, node = node->Next) node->Flags = 0;
    node = data->DrawFrame;
    data->LoadingFrame = node;
    data->ChunkPending = false;
    data->PlayFlags &= ~MOVIE_SOUND_WAITS;
    data->PartsCount = 0;
    data->PartsOffset = 0;
    data->SeekPaletteSize = 0;
    if (start == 0) {
        // As at open: the first codebook fills the node the first frame uses.
        data->CurrentCodebook = data->Codebooks;
        data->LoadingCodebook = data->Codebooks;
    } else if (data->LoadingCodebook == data->CurrentCodebook) {
        // Loading moves on when both stand on one node, so that with two or more buffers the
        // current codebook is not filled over.
        data->LoadingCodebook = data->CurrentCodebook->Next;
    }

    uint32_t offset = (Index_Entry(data, start) & INDEX_OFFSET) * 2;
    if (offset < 12) return MOVIE_READ_FAILED;  // frames come after the form's header
    if (offset < handle->Position) {
        // The reader goes forward only: back to the file's start.
        handle->Reader(handle, MOVIE_READ_CLOSE, nullptr, 0);
        handle->Position = 0;
        if (data->FileName == nullptr || handle->Reader(handle, MOVIE_READ_OPEN, data->FileName, 0) != 0) {
            return MOVIE_OPEN_FAILED;
        }
    }
    for (uint32_t gap = offset - handle->Position; gap > 0;) {
        uint32_t piece = gap < LARGEST_CHUNK ? gap : LARGEST_CHUNK;
        if (Skip(handle, int32_t(piece)) != 0) return MOVIE_SKIP_FAILED;
        gap -= piece;
    }

    // Movie_Load_Frame numbers frames from this count and compares it with the end, so it must
    // stand at start before the first load.
    data->FramesLoaded = start;
    const int32_t completed = data->CodebooksCompleted;
    // The sound of the frames passed over is skipped in the file; queuing begins again with the
    // target.
    data->SkipSound = true;
    for (int32_t frame = start; frame <= target; ++frame) {
        if (frame == target) {
            // A codebook that the target itself brings serves the frames after it.
            found = data->CodebooksCompleted != completed;
            data->SkipSound = false;
        }
        int result = Movie_Load_Frame(handle);
        // A movie that ends before its index says is damaged.
        if (result != MOVIE_OK) return result == MOVIE_END || result == MOVIE_AUDIO_FULL ? MOVIE_READ_FAILED : result;
        if (frame == target) break;
        // One node serves the frames before the target in turn: it is freed and made the loading
        // node again, so the ring does not fill on the way. A palette it holds must be put aside
        // first, as the next frame may overwrite it.
        if ((node->Flags & MOVIE_FRAME_PALETTE) && !Keep_Seek_Palette(data, node)) return MOVIE_READ_FAILED;
        node->Flags = 0;
        data->LoadingFrame = node;
    }
    // The palette in force at the target is the last one passed over, unless
    // the target brings its own.
    if (!(node->Flags & MOVIE_FRAME_PALETTE) && data->SeekPaletteSize > 0) {
        std::memcpy(node->Palette, data->SeekPalette, size_t(data->SeekPaletteSize));
        node->PaletteOffset = 0;
        node->PaletteSize = data->SeekPaletteSize;
        node->Flags = uint8_t((node->Flags | MOVIE_FRAME_PALETTE) & ~MOVIE_FRAME_PALETTE_PACKED);
    }
    return MOVIE_OK;
}

int Fail_Open(MovieHandle* handle, int code)
{
    Movie_Close(handle);
    return code;
}

// The next codebook node becomes current once a whole codebook is in.
void Codebook_Complete(MovieData* data, MovieCodebook* codebook)
{
    // Seek_From watches this count to learn whether a whole codebook came in on its way. The part
    // counters restart so that the next part begins a new codebook.
    ++data->CodebooksCompleted;
    data->PartsCount = 0;
    data->PartsOffset = 0;
    data->CurrentCodebook = codebook;
    data->LoadingCodebook = codebook->Next;
}

// Reads a codebook, palette or pointer chunk of the frame being loaded.
// 0, or an error code; sets completes for a pointer chunk.
int Load_Frame_Part(MovieHandle* handle, const Chunk& chunk, bool& completes)
{
    MovieData* data = handle->Data;
    MovieFrame* frame = data->LoadingFrame;
    MovieCodebook* codebook = data->LoadingCodebook;
    const int parts = handle->Header.CodebookParts > 0 ? handle->Header.CodebookParts : 1;

    if (chunk.Id == Id("CBF0") || chunk.Id == Id("CBFZ")) {
        if (chunk.Padded > codebook->Size) return MOVIE_READ_FAILED;
        bool packed = chunk.Id == Id("CBFZ");
        // Packed data is put at the far end of the buffer: in 16248 bytes a chunk of 5001, padded
        // to 5002, starts at 11246. Filled is 0 as long as the data is packed.
        int32_t offset = packed ? codebook->Size - chunk.Padded : 0;
        if (Read(handle, codebook->Buffer + offset, chunk.Padded) != 0) return MOVIE_READ_FAILED;
        codebook->PackedOffset = offset;
        codebook->PackedSize = chunk.Size;
        codebook->Flags = packed ? MOVIE_CODEBOOK_PACKED : 0;
        codebook->Filled = packed ? 0 : chunk.Size;
        Codebook_Complete(data, codebook);
        return MOVIE_OK;
    }
    if (chunk.Id == Id("CBP0") || chunk.Id == Id("CBPZ")) {
        bool packed = chunk.Id == Id("CBPZ");
        if (data->PartsCount == 0) {
            data->PartsStart = packed ? codebook->Size - parts * chunk.Padded - 100 : 0;
            if (data->PartsStart < 0) return MOVIE_READ_FAILED;
            data->PartsOffset = data->PartsStart;
        }
        if (chunk.Padded > codebook->Size - data->PartsOffset) return MOVIE_READ_FAILED;
        if (Read(handle, codebook->Buffer + data->PartsOffset, chunk.Padded) != 0) return MOVIE_READ_FAILED;
        // Advances by Size though Padded bytes were read, so the next part covers the pad byte and
        // the parts join without gaps: after a part of 5 bytes, read as 6, the next starts 5
        // further on.
        data->PartsOffset += chunk.Size;
        // The flags and sizes are set for the whole codebook when the last part is in; until then
        // new frames go on pointing to the current one.
        if (++data->PartsCount >= parts) {
            codebook->Flags = packed ? MOVIE_CODEBOOK_PACKED : 0;
            codebook->PackedOffset = data->PartsStart;
            codebook->PackedSize = data->PartsOffset - data->PartsStart;
            codebook->Filled = packed ? 0 : data->PartsOffset;
            Codebook_Complete(data, codebook);
        }
        return MOVIE_OK;
    }
    if (chunk.Id == Id("CPL0") || chunk.Id == Id("CPLZ")) {
        bool packed = chunk.Id == Id("CPLZ");
        if (chunk.Padded > MOVIE_PALETTE_BUFFER) return MOVIE_READ_FAILED;
        if (!packed && chunk.Size > MOVIE_SAVED_PALETTE) return MOVIE_READ_FAILED;
        int32_t offset = packed ? MOVIE_PALETTE_BUFFER - chunk.Padded : 0;
        if (Read(handle, frame->Palette + offset, chunk.Padded) != 0) return MOVIE_READ_FAILED;
        frame->PaletteOffset = offset;
        frame->Flags |= MOVIE_FRAME_PALETTE;
        if (packed) {
            frame->Flags |= MOVIE_FRAME_PALETTE_PACKED;
            frame->PaletteSize = chunk.Size;  // the compressed size until expanded
        } else {
            frame->Flags &= ~MOVIE_FRAME_PALETTE_PACKED;
            frame->PaletteSize = chunk.Size;
        }
        // Once a palette of at least one byte has been saved, expanded, later ones leave it alone.
        // Allocate_Buffers makes Scratch at least MOVIE_PALETTE_BUFFER bytes long, which the limit
        // passed to the unpacker relies on.
        if (data->SavedPaletteSize == 0) {
            if (packed) {
                int made = LCW_Unpack_Limited(frame->Palette + offset, data->Scratch, MOVIE_PALETTE_BUFFER, chunk.Size);
                if (made < 0 || made > MOVIE_SAVED_PALETTE) return MOVIE_READ_FAILED;
                std::memcpy(data->SavedPalette, data->Scratch, size_t(made));
                data->SavedPaletteSize = made;
            } else {
                std::memcpy(data->SavedPalette, frame->Palette, size_t(chunk.Size));
                data->SavedPaletteSize = chunk.Size;
            }
        }
        return MOVIE_OK;
    }
    if (chunk.Id == Id("VPT0") || chunk.Id == Id("VPTZ") || chunk.Id == Id("VPTD") || chunk.Id == Id("VPTK")) {
        if (chunk.Padded > frame->PointerSize) return MOVIE_READ_FAILED;
        // Three of the four kinds count as packed and sit at the end of the buffer; VPT0 is stored
        // plain at its start. Outside a container this chunk ends the frame, hence completes.
        bool packed = chunk.Id != Id("VPT0");
        int32_t offset = packed ? frame->PointerSize - chunk.Padded : 0;
        if (Read(handle, frame->Pointers + offset, chunk.Padded) != 0) return MOVIE_READ_FAILED;
        frame->PointerOffset = offset;
        frame->PointerDataSize = chunk.Size;
        if (packed) frame->Flags |= MOVIE_FRAME_POINTERS_PACKED;
        else frame->Flags &= ~MOVIE_FRAME_POINTERS_PACKED;
        if (chunk.Id == Id("VPTK")) frame->Flags |= MOVIE_FRAME_KEY;
        completes = true;
        return MOVIE_OK;
    }
    return MOVIE_READ_FAILED;
}

bool Is_Frame_Part(uint32_t id)
{
    for (const char* name : {"CBF0", "CBFZ", "CBP0", "CBPZ", "CPL0", "CPLZ", "VPT0", "VPTZ", "VPTD", "VPTK"}) {
        if (id == Id(name)) return true;
    }
    return false;
}

int Load_Nested(MovieHandle* handle, const Chunk& outer, bool& completes)
{
    int32_t remaining = outer.Padded;
    while (remaining > 0) {
        uint8_t header[8];
        Chunk chunk{};
        // An inner chunk takes 8 bytes of header and its padded data from what remains, so neither
        // may run past the container: 30 bytes left leave at most 22 for the next chunk's data.
        if (remaining < 8 || Read(handle, header, 8) != 0 || !Parse_Chunk(header, chunk)) return MOVIE_READ_FAILED;
        remaining -= 8;
        if (chunk.Padded > remaining || !Is_Frame_Part(chunk.Id)) return MOVIE_READ_FAILED;
        // Pointers inside a container do not end the frame, as more parts may follow them; the
        // container's end does.
        bool ignored = false;
        int result = Load_Frame_Part(handle, chunk, ignored);
        if (result != MOVIE_OK) return result;
        remaining -= chunk.Padded;
    }
    if (outer.Id == Id("VQFK")) handle->Data->LoadingFrame->Flags |= MOVIE_FRAME_KEY;
    completes = true;
    return MOVIE_OK;
}

}  // namespace

MovieHeader Movie_Parse_Header(const uint8_t* p)
{
    MovieHeader header{};
    header.Version = Get_U16(p, 0);
    header.Flags = Get_U16(p, 2);
    header.Frames = Get_U16(p, 4);
    header.ImageWidth = Get_U16(p, 6);
    header.ImageHeight = Get_U16(p, 8);
    header.BlockWidth = p[10];
    header.BlockHeight = p[11];
    header.FrameRate = p[12];
    header.CodebookParts = p[13];
    header.MaxCodebookEntries = Get_U16(p, 16);
    header.SoundRate = Get_U16(p, 24);
    header.SoundChannels = p[26];
    header.SoundBits = p[27];
    header.SecondRate = Get_U16(p, 28);
    header.SecondChannels = p[30];
    header.SecondBits = p[31];
    // Below version 2 the sound fields read above are overwritten with fixed values: 22050 samples
    // a second, one channel, 8 bits.
    if (header.Version < 2) {
        header.SoundRate = 22050;
        header.SoundChannels = 1;
        header.SoundBits = 8;
    }
    return header;
}

MovieHandle* Movie_Alloc_Handle()
{
    // calloc gives null on a shortage where a plain new would throw. The object is then built in
    // place, which is why Movie_Free_Handle calls the destructor and free separately.
    void* memory = std::calloc(1, sizeof(MovieHandle));
    return memory == nullptr ? nullptr : new (memory) MovieHandle{};
}

void Movie_Free_Handle(MovieHandle* handle)
{
    if (handle == nullptr) return;
    if (handle->Data != nullptr) Movie_Close(handle);
    handle->~MovieHandle();
    std::free(handle);
}

void Movie_Set_Reader(MovieHandle* handle, MovieReader reader)
{
    if (handle != nullptr) handle->Reader = reader;
}

const char* Movie_Version()
{
    return "2.42";
}

const char* Movie_Banner()
{
    return "Vantrel movie player 2.42 (" __DATE__ ")";
}

int Movie_Open(MovieHandle* handle, const char* name, const MovieConfig* config)
{
    if (handle == nullptr || handle->Reader == nullptr) return MOVIE_OPEN_FAILED;
    if (handle->Data != nullptr) Movie_Close(handle);
    handle->Position = 0;
    if (handle->Reader(handle, MOVIE_READ_OPEN, const_cast<char*>(name), 0) != 0) return MOVIE_OPEN_FAILED;

    uint8_t form[12];
    if (Read(handle, form, 8) != 0 || Big32(form) != Id("FORM") || Big32(form + 4) == 0) {
        return Fail_Open(handle, MOVIE_NOT_MOVIE);
    }
    const uint32_t form_size = Big32(form + 4);
    if (Read(handle, form + 8, 4) != 0 || Big32(form + 8) != Id("TVQA")) return Fail_Open(handle, MOVIE_NOT_MOVIE);

    // The configuration is copied because Apply_Header fills in and clears fields of it; the
    // caller's own stays as it was. A null one gives the defaults.
    if (config != nullptr) handle->Config = *config;
    else Movie_Default_Config(&handle->Config);
    MovieConfig& cfg = handle->Config;

    // Goes on until the frame index has been read, passing over chunks of other kinds. The header
    // must come before the index, which is read into a buffer sized from it, and a second header
    // is refused.
    for (;;) {
        uint8_t header[8];
        Chunk chunk{};
        if (Read(handle, header, 8) != 0) return Fail_Open(handle, MOVIE_READ_FAILED);
        if (!Parse_Chunk(header, chunk)) return Fail_Open(handle, MOVIE_NOT_MOVIE);
        if (chunk.Id == Id("VQHD")) {
            if (chunk.Size != MOVIE_HEADER_SIZE || handle->Data != nullptr) return Fail_Open(handle, MOVIE_NOT_MOVIE);
            if (Read(handle, handle->HeaderData, MOVIE_HEADER_SIZE) != 0) return Fail_Open(handle, MOVIE_READ_FAILED);
            // The frame index (4 bytes a frame) lies inside the form.
            if (uint32_t(Get_U16(handle->HeaderData, 4)) * 4 > form_size) return Fail_Open(handle, MOVIE_NOT_MOVIE);
            int result = Movie_Alloc_Buffers(handle);
            if (result != MOVIE_OK) return Fail_Open(handle, result);
            // Kept for Seek_From, which reopens the file by name to go back.
            size_t length = std::strlen(name) + 1;
            handle->Data->FileName = static_cast<char*>(Movie_Alloc(handle->Data, length));
            if (handle->Data->FileName == nullptr) return Fail_Open(handle, MOVIE_NO_MEMORY);
            std::memcpy(handle->Data->FileName, name, length);
        } else if (chunk.Id == Id("FINF")) {
            MovieData* data = handle->Data;
            if (data == nullptr || chunk.Padded > data->FrameIndexSize) return Fail_Open(handle, MOVIE_NOT_MOVIE);
            if (Read(handle, data->FrameIndex, chunk.Padded) != 0) return Fail_Open(handle, MOVIE_READ_FAILED);
            break;
        } else if (Skip(handle, chunk.Padded) != 0) {
            return Fail_Open(handle, MOVIE_SKIP_FAILED);
        }
    }

    if (cfg.PlayOptions & MOVIE_PLAY_SOUND) {
        if (Movie_Open_Audio(handle, nullptr) != 0) return Fail_Open(handle, MOVIE_AUDIO_FAILED);
        Init_IMA_State(handle->Data->Audio.IMA);
    }

    // Makes at most one call per frame buffer. Full audio does not fail the opening: the sound
    // chunk's header waits in PendingChunk and the next call takes it up again.
    for (int i = 0; i < handle->Data->FrameCount; ++i) {
        int result = Movie_Load_Frame(handle);
        // A movie shorter than the ring is simply all loaded.
        if (result == MOVIE_OK || result == MOVIE_RING_FULL || result == MOVIE_AUDIO_FULL) continue;
        if (result == MOVIE_END && handle->Data->LoadError == 0) break;
        return Fail_Open(handle, MOVIE_READ_FAILED);
    }
    return MOVIE_OK;
}

int Movie_Load_Frame(MovieHandle* handle)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr) return MOVIE_END;
    const int32_t frames = Frames_To_Load(handle);
    if (data->FramesLoaded >= frames) return MOVIE_END;
    MovieFrame* frame = data->LoadingFrame;
    // The loading node still holds a frame that has not been given up, so the ring is full.
    // Nothing has been read yet, and the call can be repeated later.
    if (frame->Flags & MOVIE_FRAME_LOADED) {
        ++data->RingWaits;
        data->Audio.LoaderBlocked.store(true);
        return MOVIE_RING_FULL;
    }
    data->Audio.LoaderBlocked.store(false);
    bool resuming = data->ChunkPending;
    if (!resuming) {
        data->FrameBytes = 0;
        // Taken before the frame's own chunks are read, so a codebook that arrives within a frame
        // serves the frames after it; at the movie's start both codebook pointers share a node,
        // and the first frame gets its own. A resumed frame keeps the pointer and byte count it
        // began with.
        frame->Codebook = data->CurrentCodebook;
    }
    const bool second = (handle->Config.PlayOptions & MOVIE_PLAY_SECOND_TRACK) != 0;
    // Loading that ends early (a file cut short, a damaged chunk) ends for
    // the sound clock too: it no longer waits for sound that cannot come.
    auto ended = [&](int code) {
        data->Audio.AllLoaded.store(true);
        return code;
    };
    auto fail = [&](int code) {
        data->LoadError = code;
        return ended(code);
    };

    for (;;) {
        uint8_t header[8];
        bool counted = true;  // a chunk that waited for sound room was counted when first read
        if (data->ChunkPending) {
            std::memcpy(header, data->PendingChunk, 8);
            data->ChunkPending = false;
            data->PlayFlags &= ~MOVIE_SOUND_WAITS;
        } else {
            if (Read(handle, header, 8) != 0) return ended(MOVIE_END);
            counted = false;
        }
        Chunk chunk{};
        if (!Parse_Chunk(header, chunk)) return fail(MOVIE_READ_FAILED);
        if (!counted) data->FrameBytes += 8 + chunk.Padded;

        // The last character of a sound chunk's name tells how the sound is coded, so it is masked
        // off for the comparison: SND2 is kind SND with track 2. A character outside 0 to 2 makes
        // it no sound chunk, and it is handled below like other chunks.
        uint32_t kind = chunk.Id & 0xFFFFFF00u;
        int track = int(chunk.Id & 0xFF) - '0';
        bool sound_chunk = (kind == (Id("SND0") & 0xFFFFFF00u) || kind == (Id("SNA0") & 0xFFFFFF00u)) && track >= 0 &&
                           track <= 2;
        if (sound_chunk) {
            bool wanted = (kind == (Id("SNA0") & 0xFFFFFF00u)) == second;
            if (!wanted || data->SkipSound) {
                if (Skip(handle, chunk.Padded) != 0) return fail(MOVIE_SKIP_FAILED);
                continue;
            }
            if (Movie_Copy_Audio(handle) == MOVIE_AUDIO_FULL) {
                // The header has been consumed but the data has not, so the header is stored for
                // the next call, which starts again at this chunk.
                std::memcpy(data->PendingChunk, header, 8);
                data->ChunkPending = true;
                data->PlayFlags |= MOVIE_SOUND_WAITS;
                return MOVIE_AUDIO_FULL;
            }
            int result = track == 0   ? Movie_Load_Raw_Audio(handle, chunk.Size)
                         : track == 1 ? Movie_Load_Delta_Audio(handle, chunk.Size)
                                      : Movie_Load_IMA_Audio(handle, chunk.Size);
            if (result != MOVIE_OK) return fail(result);
            continue;
        }

        bool completes = false;
        int result = MOVIE_OK;
        if (chunk.Id == Id("VQFR") || chunk.Id == Id("VQFK")) {
            result = Load_Nested(handle, chunk, completes);
        } else if (Is_Frame_Part(chunk.Id)) {
            result = Load_Frame_Part(handle, chunk, completes);
        } else if (Skip(handle, chunk.Padded) != 0) {
            result = MOVIE_SKIP_FAILED;
        }
        if (result != MOVIE_OK) return fail(result);
        if (!completes) continue;

        if (data->FramesLoaded > 0 && data->FrameBytes > data->LargestFrame) data->LargestFrame = data->FrameBytes;
        frame->FrameNumber = data->FramesLoaded;
        // Marked loaded after its number and parts are in place, and only then does LoadingFrame
        // move on; a failure above leaves the node without the mark.
        frame->Flags |= MOVIE_FRAME_LOADED;
        ++data->FramesLoaded;
        if (data->FramesLoaded >= frames) data->Audio.AllLoaded.store(true);
        data->LoadingFrame = frame->Next;
        return MOVIE_OK;
    }
}

void Movie_Close(MovieHandle* handle)
{
    if (handle == nullptr) return;
    if (handle->Data != nullptr) {
        // The audio state lies inside Data, so the audio is closed before Free_Buffers releases
        // it.
        if (handle->Data->Audio.Flags & MOVIE_AUDIO_OPENED) Movie_Close_Audio(handle);
        else Movie_Release_Tick_Timer();
    }
    Free_Buffers(handle);
    if (handle->Reader != nullptr) handle->Reader(handle, MOVIE_READ_CLOSE, nullptr, 0);
    // Resetting the handle clears its header, configuration and position too; the reader alone is
    // carried over, so the handle can be opened again.
    MovieReader reader = handle->Reader;
    *handle = MovieHandle{};
    handle->Reader = reader;
}

MovieStatistics Movie_Statistics(const MovieHandle* handle)
{
    MovieStatistics stats{};
    const MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr) return stats;
    stats.FramesLoaded = data->FramesLoaded;
    stats.FramesDrawn = data->FramesDrawn;
    stats.Skipped = data->Skipped;
    stats.RingWaits = data->RingWaits;
    stats.DrawWaits = data->DrawWaits;
    stats.LargestFrame = data->LargestFrame;
    stats.Memory = data->TotalMemory;
    stats.Underruns = data->Audio.Underruns.load();
    stats.LoadError = data->LoadError;
    return stats;
}

MovieInfo Movie_Info(const MovieHandle* handle)
{
    MovieInfo info{};
    if (handle == nullptr || handle->Data == nullptr) return info;
    info.Width = handle->Header.ImageWidth;
    info.Height = handle->Header.ImageHeight;
    info.BlockWidth = handle->Header.BlockWidth;
    info.BlockHeight = handle->Header.BlockHeight;
    info.Frames = handle->Header.Frames;
    return info;
}

void Movie_Set_Frame_Limit(MovieHandle* handle, int32_t count)
{
    // The limit lives in Data, so it has to be set after opening and is gone after closing.
    if (handle != nullptr && handle->Data != nullptr) handle->Data->FrameLimit = count < 0 ? 0 : count;
}

int Movie_Read(MovieHandle* handle, void* buffer, int32_t size)
{
    if (size == 0) return 0;
    // Position grows only after the reader has succeeded. Seek_From measures its way from it, so
    // reads of the movie must come through here or Movie_Skip.
    if (size < 0 || handle->Reader(handle, MOVIE_READ_DATA, buffer, size) != 0) return 1;
    handle->Position += uint32_t(size);
    return 0;
}

int Movie_Skip(MovieHandle* handle, int32_t size)
{
    if (size == 0) return 0;
    if (size < 0 || handle->Reader(handle, MOVIE_READ_SKIP, nullptr, size) != 0) return 1;
    handle->Position += uint32_t(size);
    return 0;
}

int Movie_Alloc_Buffers(MovieHandle* handle)
{
    if (handle == nullptr || handle->Data != nullptr) return MOVIE_NOT_MOVIE;
    // The sizes come from HeaderData, which the caller must have filled. A failure part-way frees
    // what was made and leaves Data null.
    int result = Apply_Header(handle);
    if (result == MOVIE_OK) result = Allocate_Buffers(handle);
    if (result != MOVIE_OK) Free_Buffers(handle);
    return result;
}

int Movie_Fill_Ring(MovieHandle* handle)
{
    if (handle == nullptr || handle->Data == nullptr) return 0;
    int loaded = 0;
    for (;;) {
        int result = Movie_Load_Frame(handle);
        if (result == MOVIE_OK) {
            ++loaded;
            continue;
        }
        // Read and skip failures come back as their code in place of the count; a full ring, full
        // audio or the end of the movie just ends the filling.
        if (result == MOVIE_READ_FAILED || result == MOVIE_SKIP_FAILED) return result;
        return loaded;
    }
}

int Movie_Seek(MovieHandle* handle, int32_t frame)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr || frame < 0 || frame >= Frames_To_Load(handle)) return MOVIE_END;
    int32_t palette_frame = 0;
    // Looks for the nearest frame at or before the target with a palette of its own; without one
    // the search ends with frame 0.
    for (int32_t f = frame; f >= 0; --f) {
        if (Index_Entry(data, f) & INDEX_PALETTE) {
            palette_frame = f;
            break;
        }
    }
    const int32_t parts = handle->Header.CodebookParts > 0 ? handle->Header.CodebookParts : 1;
    // Goes back to the first frame of a group of CodebookParts frames: from palette frame 37 with
    // 8 parts, 37 - 5 = 32.
    int32_t start = palette_frame - palette_frame % parts;
    int32_t step = parts;

    // Started afresh by the next Movie_Play, from the frame sought.
    data->PlayFlags = 0;
    data->DrawnNode = nullptr;
    if (data->Audio.Ring != nullptr) Movie_Reset_Audio(handle);
    for (;;) {
        bool found = false;
        int result = Seek_From(handle, start, frame, found);
        if (result != MOVIE_OK) {
            // Seek_From may have stopped with SkipSound still set. The ring is emptied and both
            // loading and drawing are stopped, as the reader may stand in the middle of a frame.
            data->SkipSound = false;
            data->LoadError = result;
            data->PlayFlags |= MOVIE_NO_MORE_DRAWS | MOVIE_NO_MORE_LOADS;
            MovieFrame* node = data->Frames;
            for (int i = 0; i < data->FrameCount; ++i, node = node->Next) node->Flags = 0;
            return result;
        }
        if (found || start == 0) break;
        // The frame's codebook arrived before this group: further back,
        // twice as far each time.
        start = start > step ? start - step : 0;
        step *= 2;
    }
    data->LoadError = 0;
    data->LastDrawnFrame = frame;
    // The target is already loaded, so a failure to load beyond it stops further loading but does
    // not fail the seek.
    if (Movie_Fill_Ring(handle) < 0) data->PlayFlags |= MOVIE_NO_MORE_LOADS;
    return MOVIE_OK;
}

int Movie_Read_Chunk(MovieHandle* handle, const char* id, int32_t size)
{
    MovieData* data = handle != nullptr ? handle->Data : nullptr;
    if (data == nullptr || id == nullptr || std::strlen(id) != 4 || size < 0 || uint32_t(size) > LARGEST_CHUNK) {
        return MOVIE_READ_FAILED;
    }
    Chunk chunk{Id(id), size, int32_t((uint32_t(size) + 1) & ~1u)};
    if (chunk.Id == Id("FINF")) {
        if (chunk.Padded > data->FrameIndexSize) return MOVIE_READ_FAILED;
        return Read(handle, data->FrameIndex, chunk.Padded) == 0 ? MOVIE_OK : MOVIE_READ_FAILED;
    }
    bool listed = false;
    for (const char* name : {"CBF0", "CPL0", "CPLZ", "VPT0", "VPTZ"}) listed = listed || chunk.Id == Id(name);
    if (!listed) return MOVIE_READ_FAILED;
    // The caller has already taken the chunk's header, so the reader stands at the data. A pointer
    // chunk read here fills the loading frame but neither marks it loaded nor moves the ring on,
    // as Movie_Load_Frame would.
    bool completes = false;
    return Load_Frame_Part(handle, chunk, completes);
}
