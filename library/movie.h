// The movie player: full-screen movies of vector-quantised 8-bit frames with
// palettes and a sound track, read through a reader callback, loaded a few
// frames ahead into a ring of frame buffers, drawn into an image buffer on
// the movie clock (the sound's position when the movie has sound), with late
// frames dropped under fixed rules.
//
// File form: "FORM", a big-endian size, "TVQA", then chunks of a four-byte
// id, a big-endian size and the data padded to an even length. The header
// chunks ("VQHD", the 42-byte header, and "FINF", the frame index) come
// first, then each frame's chunks: sound ("SND0" raw, "SND1" delta ADPCM,
// "SND2" IMA ADPCM; "SNA*" the second track), codebooks ("CBF0", "CBFZ"
// whole, "CBP0", "CBPZ" in parts), palettes ("CPL0", "CPLZ") and block
// pointers ("VPT0", "VPTZ", "VPTD", "VPTK"), optionally nested in "VQFR" or
// "VQFK" (key frame). A "Z" chunk is LCW-compressed.
//
// Every size in the file is checked against the buffer it goes to: a damaged
// movie ends with an error code, never with a read or write outside a
// buffer.
// Asks of its caller (library/hooks.h): showing a frame's palette with the
// frame (MoviePalette).
#pragma once

#include <atomic>
#include <cstdint>

#include "library/sounddec.h"
#include "platform/audio.h"
#include "platform/timer.h"

// Result codes.
constexpr int MOVIE_OK = 0;
constexpr int MOVIE_END = -1;          // all frames loaded or played
constexpr int MOVIE_OPEN_FAILED = -2;  // the reader cannot open the file
constexpr int MOVIE_READ_FAILED = -3;  // a read failed, or a chunk is damaged
constexpr int MOVIE_SKIP_FAILED = -5;
constexpr int MOVIE_NOT_MOVIE = -6;    // not a movie file (or one this player cannot show)
constexpr int MOVIE_NO_MEMORY = -7;
constexpr int MOVIE_RING_FULL = -8;    // the next frame buffer still holds a frame not yet drawn
constexpr int MOVIE_NOT_DUE = -9;
constexpr int MOVIE_NOT_SHOWN = -10;   // (playing) the last frame is not shown yet
constexpr int MOVIE_AUDIO_FULL = -10;  // (loading) no room in the audio ring yet
constexpr int MOVIE_AUDIO_FAILED = -12;
constexpr int MOVIE_PAUSED = -13;

// Reader operations.
constexpr int MOVIE_READ_OPEN = 3;   // buffer: the file name
constexpr int MOVIE_READ_CLOSE = 4;
constexpr int MOVIE_READ_DATA = 5;   // read exactly size bytes into buffer
constexpr int MOVIE_READ_SKIP = 7;   // skip size bytes forward

// Drawing options.
constexpr int32_t MOVIE_DRAW_BUFFERED = 0x01;
constexpr int32_t MOVIE_DRAW_LOAD_ONLY = 0x02;
constexpr int32_t MOVIE_DRAW_NO_DROP = 0x04;
constexpr int32_t MOVIE_DRAW_ANCHOR = 0x30;  // 0 top-left, 0x20 bottom-right, 0x30 bottom-left

// Play options.
constexpr int32_t MOVIE_PLAY_SOUND = 0x01;
constexpr int32_t MOVIE_PLAY_SINGLE_STEP = 0x02;
constexpr int32_t MOVIE_PLAY_MONO = 0x04;
constexpr int32_t MOVIE_PLAY_KEEP_PALETTE = 0x08;
constexpr int32_t MOVIE_PLAY_SLOW_PALETTE = 0x10;
constexpr int32_t MOVIE_PLAY_SECOND_TRACK = 0x40;

// Clock kinds.
constexpr int32_t MOVIE_CLOCK_BEST = -1;
constexpr int32_t MOVIE_CLOCK_TIME_OF_DAY = 1;
constexpr int32_t MOVIE_CLOCK_TICKS = 2;
constexpr int32_t MOVIE_CLOCK_AUDIO = 3;

// The draw mode of direct 320x200 video memory, which this program never
// selects; any other mode draws into the image buffer.
constexpr int32_t MOVIE_DRAW_MODE_VGA = 19;

constexpr int MOVIE_HEADER_SIZE = 42;
// The most pixels a movie's picture may have (1,024 x 1,024).
constexpr uint32_t MOVIE_LARGEST_PICTURE = 1024 * 1024;
constexpr int MOVIE_PALETTE_BUFFER = 1792;
constexpr int MOVIE_SAVED_PALETTE = 1340;

struct MovieHandle;

// Called after each drawn frame with the image buffer (null for a dropped
// frame) and the frame number; non-zero stops the movie.
using MovieFrameCallback = int (*)(uint8_t* image, int32_t frame);
using MovieReader = int (*)(MovieHandle* handle, int operation, void* buffer, int32_t size);

struct MovieConfig {
    MovieFrameCallback FrameCallback;
    int32_t Unused1;
    int32_t Unused2;
    int32_t DrawMode;
    int32_t Unused3;
    uint8_t* ImageBuffer;   // null: the player allocates one (buffered drawing)
    int32_t BufferWidth;    // -1: the movie's image size
    int32_t BufferHeight;
    int32_t X;              // both -1: centred
    int32_t Y;
    int32_t FrameRate;      // -1: the header's
    int32_t DrawRate;       // -1 or 0: the header's frame rate
    int32_t ClockKind;
    int32_t DrawOptions;
    int32_t PlayOptions;
    int32_t FrameBuffers;
    int32_t CodebookBuffers;
    platform::AudioDevice* SoundObject;    // null: the player makes its own
    platform::AudioBuffer* PrimaryBuffer;  // null: the player makes its own
    int32_t Unused4;
    uint8_t* AudioBuffer;   // null: the player allocates the audio ring
    int32_t AudioBufferSize;  // -1: 1.5 seconds in whole chunks
    int32_t AudioRate;      // -1: the movie's, scaled by the frame rates
    int32_t Volume;         // 0..255
    int32_t AudioChunkSize;
    int32_t AudioReserved1;
    int32_t AudioReserved2;
    int32_t Port;
    int32_t IRQ;
    int32_t DMA;
    int32_t Reserved[3];
};

// The fields of the "VQHD" chunk (little-endian).
struct MovieHeader {
    uint16_t Version;
    uint16_t Flags;  // bit 0 sound, bit 1 a second sound track
    uint16_t Frames;
    uint16_t ImageWidth;
    uint16_t ImageHeight;
    uint8_t BlockWidth;
    uint8_t BlockHeight;
    uint8_t FrameRate;
    uint8_t CodebookParts;
    uint16_t MaxCodebookEntries;
    uint16_t SoundRate;
    uint8_t SoundChannels;
    uint8_t SoundBits;
    uint16_t SecondRate;
    uint8_t SecondChannels;
    uint8_t SecondBits;
};
constexpr uint16_t MOVIE_HAS_SOUND = 0x01;
constexpr uint16_t MOVIE_HAS_SECOND_TRACK = 0x02;

// Parses 42 bytes of header data.
MovieHeader Movie_Parse_Header(const uint8_t* data);

// Frame node flags.
constexpr uint8_t MOVIE_FRAME_LOADED = 0x01;
constexpr uint8_t MOVIE_FRAME_KEY = 0x02;
constexpr uint8_t MOVIE_FRAME_PALETTE = 0x04;
constexpr uint8_t MOVIE_FRAME_PALETTE_PACKED = 0x08;
constexpr uint8_t MOVIE_FRAME_POINTERS_PACKED = 0x10;

constexpr uint8_t MOVIE_CODEBOOK_PACKED = 0x02;

struct MovieCodebook {
    uint8_t* Buffer;
    int32_t Size;
    MovieCodebook* Next;
    uint8_t Flags;
    int32_t PackedOffset;
    int32_t PackedSize;
    int32_t Filled;  // bytes of codebook entries the buffer holds (expanded)
};

struct MovieFrame {
    uint8_t* Pointers;
    int32_t PointerSize;
    uint8_t* Palette;
    MovieCodebook* Codebook;
    MovieFrame* Next;
    uint8_t Flags;
    int32_t FrameNumber;
    int32_t PointerOffset;
    int32_t PointerDataSize;  // compressed bytes, or plain bytes
    int32_t PaletteOffset;
    int32_t PaletteSize;
};

// Play flags.
constexpr uint32_t MOVIE_DRAWN_NOT_SHOWN = 0x01;
constexpr uint32_t MOVIE_PREPARED = 0x02;
constexpr uint32_t MOVIE_SOUND_WAITS = 0x04;
constexpr uint32_t MOVIE_NO_MORE_DRAWS = 0x08;
constexpr uint32_t MOVIE_NO_MORE_LOADS = 0x10;
constexpr uint32_t MOVIE_STARTED = 0x20;
constexpr uint32_t MOVIE_PAUSED_FLAG = 0x40;

// Audio flags.
constexpr uint32_t MOVIE_AUDIO_OPENED = 0x01;
constexpr uint32_t MOVIE_AUDIO_TICK_TIMER = 0x10;
constexpr uint32_t MOVIE_AUDIO_PLAYING = 0x40;

struct MovieAudio {
    uint8_t* Ring;
    bool RingOwned;
    int32_t RingSize;
    int32_t WritePosition;
    std::atomic<uint16_t>* ChunkStatus;  // 1 filled and not yet played, 0 free
    int32_t ChunkCount;
    int32_t ChunkSize;
    int32_t CurrentChunk;
    int32_t NextChunk;
    int32_t ReadPosition;
    uint8_t* Pending;
    int32_t PendingCount;
    int32_t PendingSize;
    uint8_t* Scratch;  // compressed sound before it is expanded
    int32_t ScratchSize;
    uint32_t Flags;
    std::atomic<int32_t> Underruns;
    int32_t Rate;
    int32_t Channels;
    int32_t Bits;
    int32_t BytesPerSecond;
    IMAState IMA;
    platform::TimerId Timer;
    platform::AudioBuffer* Secondary;
    platform::AudioFormat Format;
    uint32_t SecondarySize;
    uint32_t FillPosition;
    std::atomic<int32_t> ChunksPlayed;
    std::atomic<uint32_t> LastFillPosition;
    bool MadeObject;
    bool MadePrimary;
    bool RingUsed;                 // a sound chunk went into the ring already
    std::atomic<bool> AllLoaded;   // no frame loads any more: all are loaded, or loading ended (read by the timer)
    std::atomic<bool> LoaderBlocked;  // the frame ring is full of frames not yet drawn
};

struct MovieData {
    // Display routines chosen at play start.
    int (*DrawRoutine)(MovieHandle* handle);
    int (*ShowRoutine)(MovieHandle* handle);
    bool (*UnpackRoutine)(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination,
                          int blocks_per_row, int rows, int width);

    MovieFrame* Frames;  // the first node of the ring
    int32_t FrameCount;
    MovieCodebook* Codebooks;
    int32_t CodebookCount;

    // Loader state.
    MovieCodebook* LoadingCodebook;
    MovieCodebook* CurrentCodebook;
    MovieFrame* LoadingFrame;
    int32_t PartsCount;
    int32_t PartsOffset;
    int32_t PartsStart;
    int32_t FramesLoaded;
    int32_t RingWaits;
    int32_t FrameBytes;
    int32_t LargestFrame;
    bool ChunkPending;
    uint8_t PendingChunk[8];
    int32_t LoadError;  // the code that ended loading for damage; 0 none
    int32_t FrameLimit; // frames to load at most; 0 all
    int32_t CodebooksCompleted;  // whole codebooks loaded so far
    bool SkipSound;     // sound chunks are passed over (frames a seek goes through)
    char* FileName;     // the name the movie was opened by, to open it again

    uint8_t* Image;
    bool ImageOwned;
    int32_t ImageWidth;   // the buffer's
    int32_t ImageHeight;

    uint8_t* FrameIndex;
    int32_t FrameIndexSize;

    // Where compressed parts are expanded from.
    uint8_t* Scratch;
    int32_t ScratchSize;

    uint8_t SavedPalette[MOVIE_SAVED_PALETTE];
    int32_t SavedPaletteSize;
    // The last palette a seek passed over, expanded.
    uint8_t SeekPalette[MOVIE_PALETTE_BUFFER];
    int32_t SeekPaletteSize;

    MovieAudio Audio;

    // Display state.
    MovieFrame* DrawFrame;
    int32_t DrawX;
    int32_t DrawY;
    int32_t DrawOffset;
    int32_t BlocksPerRow;
    int32_t Rows;
    int32_t Blocks;
    int32_t LastDrawTime;
    int32_t LastDrawnFrame;
    int32_t DrawnFrame;
    MovieFrame* DrawnNode;
    int32_t ShownFrame;
    int32_t Skipped;
    int32_t DrawWaits;
    int32_t FramesDrawn;
    int32_t PreparedCount;
    int32_t StartTime;
    int32_t PauseTime;
    int32_t EndTime;
    uint32_t PlayFlags;
    int32_t PassesAfterEnd;
    int32_t TotalMemory;
};

struct MovieHandle {
    uintptr_t ReaderValue;  // owned by the reader
    MovieReader Reader;
    MovieData* Data;
    MovieConfig Config;
    uint8_t HeaderData[MOVIE_HEADER_SIZE];
    MovieHeader Header;
    uint32_t Position;  // bytes read or skipped since the reader opened the file
};

// Handles and opening.
MovieHandle* Movie_Alloc_Handle();
void Movie_Free_Handle(MovieHandle* handle);
void Movie_Set_Reader(MovieHandle* handle, MovieReader reader);
int Movie_Open(MovieHandle* handle, const char* name, const MovieConfig* config);
int Movie_Load_Frame(MovieHandle* handle);
void Movie_Close(MovieHandle* handle);
const char* Movie_Version();
const char* Movie_Banner();

// Reads exactly size bytes, or skips size bytes forward, through the reader,
// keeping count of the position; non-zero when the reader fails.
int Movie_Read(MovieHandle* handle, void* buffer, int32_t size);
int Movie_Skip(MovieHandle* handle, int32_t size);

// Allocates the buffers for the header in HeaderData and the handle's
// configuration (whose -1 sizes and rates take the header's values), as the
// opening of a movie does, without a file: 0, -6 when the header is one this
// player cannot show or buffers exist already, -7 on a shortage (nothing is
// left allocated).
int Movie_Alloc_Buffers(MovieHandle* handle);
// Loads frames until the ring is full, the movie's frames are all loaded or
// the sound has no room: the number of frames loaded, or the error code of a
// frame that failed to load.
int Movie_Fill_Ring(MovieHandle* handle);
// Makes frame the next frame to draw, with the palette and codebook it has
// when the movie plays up to it. The nearest frame at or before it that
// carries a palette (from the frame index) fixes where reading starts: the
// first frame of that frame's codebook group, or of an earlier group when no
// whole codebook arrives before the frame; the frames before the wanted one
// are loaded and freed unseen. Forward the reader skips; backward the file is
// closed and opened again through the reader. The sound starts again at the
// frame: the sound ring is emptied, the sound of the frames passed over is
// skipped and the IMA state starts afresh; the next Movie_Play starts the
// clock and the sound as at the movie's start. 0; -1 for a frame number
// outside the movie (or its frame limit); -2 when the file does not open
// again; -3, -5 when reading fails (the movie then ends).
int Movie_Seek(MovieHandle* handle, int32_t frame);
// Reads the data of one "FINF", "CBF0", "CPL0", "CPLZ", "VPT0" or "VPTZ"
// chunk of size bytes (its header already read) into its place: the frame
// index, the codebook being loaded, the palette or block pointers of the
// frame being loaded. 0; -3 for another id, a size that does not fit its
// buffer, or a failed read (nothing is read for a bad size).
int Movie_Read_Chunk(MovieHandle* handle, const char* id, int32_t size);

struct MovieStatistics {
    int32_t FramesLoaded;
    int32_t FramesDrawn;
    int32_t Skipped;
    int32_t RingWaits;
    int32_t DrawWaits;
    int32_t LargestFrame;
    int32_t Memory;
    int32_t Underruns;
    int32_t LoadError;
};
MovieStatistics Movie_Statistics(const MovieHandle* handle);

struct MovieInfo {
    int32_t Width;
    int32_t Height;
    int32_t BlockWidth;
    int32_t BlockHeight;
    int32_t Frames;
};
// The basic facts of an open movie (zeros when none is open).
MovieInfo Movie_Info(const MovieHandle* handle);
// Plays at most count frames of the open movie (0: all of them).
void Movie_Set_Frame_Limit(MovieHandle* handle, int32_t count);

// Configuration.
int Movie_Default_Config(MovieConfig* config);
void Read_Movie_Config(MovieConfig* config);
int Get_Private_String(const char* section, const char* key, const char* fallback, char* buffer, int size,
                       const char* file_name);
int Get_Private_Int(const char* section, const char* key, int fallback, const char* file_name);
int Build_Image_Set_Name(const char* file_name, int frame, const char* type, char* result, int result_size);

// Audio and clock.
int Movie_Open_Audio(MovieHandle* handle, void* window);
void Movie_Close_Audio(MovieHandle* handle);
int Movie_Start_Audio(MovieHandle* handle);
void Movie_Stop_Audio_Playback(MovieHandle* handle);
void Movie_Stop_Audio();
void Movie_Restart_Audio();
void Movie_Set_Clock(MovieHandle* handle, int32_t time, int32_t kind);
int32_t Movie_Time(MovieHandle* handle);
int32_t Movie_Clock_Kind();
int Movie_Load_Raw_Audio(MovieHandle* handle, int32_t size);
int Movie_Load_Delta_Audio(MovieHandle* handle, int32_t size);
int Movie_Load_IMA_Audio(MovieHandle* handle, int32_t size);
int Movie_Copy_Audio(MovieHandle* handle);
void Movie_Audio_Callback(void* user);
int Movie_Fill_Audio_Chunk(MovieHandle* handle);
void Movie_Start_Tick_Timer();
void Movie_Release_Tick_Timer();
// The ring size and the pending size the audio uses for the handle's movie.
int32_t Movie_Audio_Ring_Size(const MovieHandle* handle);
// Allocates the audio ring, its status words and the pending buffer; false
// on a shortage.
bool Movie_Alloc_Audio(MovieHandle* handle);
void Movie_Free_Audio(MovieHandle* handle);
// Stops the sound and empties the ring for a fresh start: all chunks free,
// nothing pending, the IMA state initial.
void Movie_Reset_Audio(MovieHandle* handle);
// The movie whose audio plays.
extern MovieHandle* CurrentMovie;

// Playback and drawing.
int Movie_Play(MovieHandle* handle, int mode);
int Movie_Frame_Due(MovieHandle* handle);
// false when a compressed part is damaged.
bool Movie_Unpack_Frame(MovieData* data);
int Movie_Draw_To_Buffer(MovieHandle* handle);
void Movie_Setup_Drawing(MovieHandle* handle);
// false when a block names an entry the codebook does not hold.
bool Unpack_VQ_4x2(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination, int blocks_per_row,
                   int rows, int width);
bool Unpack_VQ_4x4(const MovieCodebook* codebook, const uint8_t* pointers, uint8_t* destination, int blocks_per_row,
                   int rows, int width);
// The saved first palette of the movie and its size.
const uint8_t* Movie_First_Palette(const MovieHandle* handle, int32_t* size);
// Draws from now on into buffer (width x height bytes) with the image's
// top-left at x, y (both -1: centred): 0, or -1 when there is no open movie,
// no buffer or the image does not fit (nothing changes then). A buffer the
// player allocated is freed.
int Movie_Set_Draw_Buffer(MovieHandle* handle, uint8_t* buffer, int32_t width, int32_t height, int32_t x, int32_t y);
// Clears the play flags and counters so that the next Movie_Play starts the
// movie's playing afresh from the frame to draw; a drawn frame not yet shown
// is freed, a sound chunk waiting for room still waits.
void Movie_Reset_Play(MovieHandle* handle);
// Shows a drawn frame at once (the show routine) and frees it: the show
// routine's result, or -1 when no frame is drawn and not yet shown.
int Movie_Show_Frame(MovieHandle* handle);
// Selects the font of captions drawn over the movie; returns the previous one.
const void* Movie_Set_Font(const void* font);

// The shared scratch buffer for shapes, the mouse cursor and other users.
void Set_Shape_Work_Buffer(void* memory, int32_t size);
extern void* ShapeWorkBuffer;
extern int32_t ShapeWorkBufferSize;
