// The movie player against movies written by the data kit, played headless
// on the manual clock: the play loop's rests move the clock, the sound's
// timer and the headless mixer run on it.
#include <algorithm>
#include <functional>
#include <array>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/bytes.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/lcw.h"
#include "library/movie.h"
#include "platform/audio.h"
#include "platform/timer.h"
#include "library/hooks.h"
#include "support/testsupport.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/moviewriter.h"
#include "support/keptfont.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Takes the left side by value and appends to that copy, so a chain of chunks can be joined in one
// expression without changing its parts.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The files the memory reader opens, by name, and how often it opened one.
std::map<std::string, Bytes> Files;
int ReaderOpens = 0;

// Data points into the entry in Files and holds no copy, so the entry must outlast the reads made
// through it. Adding other names does not move it, as map entries stay in place.
struct OpenFile {
    const Bytes* Data;
    size_t Position;
};

// Answers 0 for success and 1 for failure. The open file travels in the handle's ReaderValue as an
// integer, with 0 for none, so one function can serve several handles.
int Memory_Reader(MovieHandle* handle, int operation, void* buffer, int32_t size)
{
    auto* file = reinterpret_cast<OpenFile*>(handle->ReaderValue);
    switch (operation) {
    case MOVIE_READ_OPEN: {
        // Counted before the name is looked up, so a failed open counts as well. On this operation
        // the buffer holds the file's name.
        ++ReaderOpens;
        auto found = Files.find(static_cast<const char*>(buffer));
        if (found == Files.end()) return 1;
        handle->ReaderValue = reinterpret_cast<uintptr_t>(new OpenFile{&found->second, 0});
        return 0;
    }
    case MOVIE_READ_CLOSE:
        // Deleting a null pointer does nothing, so closing without an open file is harmless.
        delete file;
        handle->ReaderValue = 0;
        return 0;
    case MOVIE_READ_DATA:
        // A request is met whole or refused without moving. The sign is tested before the cast,
        // since -2 would become a huge size_t, and the room is found by subtracting because
        // Position stays within the data.
        if (file == nullptr || size < 0 || file->Data->size() - file->Position < size_t(size)) return 1;
        std::memcpy(buffer, file->Data->data() + file->Position, size_t(size));
        file->Position += size_t(size);
        return 0;
    case MOVIE_READ_SKIP:
        if (file == nullptr || size < 0 || file->Data->size() - file->Position < size_t(size)) return 1;
        file->Position += size_t(size);
        return 0;
    default:
        return 0;
    }
}

// What the frame callback saw.
struct Seen {
    // Frame numbers in the order in which the callback got them. Images and Palettes gain one
    // entry for each entry here, so the same index belongs together in all three.
    std::vector<int> Drawn;
    std::vector<int> Dropped;
    std::vector<Bytes> Images;
    std::vector<Bytes> Palettes;  // the pending palette at each drawn frame (empty: none)
    int ImageWidth = 0;
    // Bytes copied from the image at a drawn frame. It has to be set before playing and again
    // after a reset of the whole struct; with 0 the images are kept empty.
    int ImageSize = 0;
    unsigned AdvancePerFrame = 0;  // ms the callback spends, on the manual clock
    // Frames count from 0, so -1 matches none and the movie is not stopped.
    int StopAtFrame = -1;
    int AudioClockFrames = 0;
};
// The frame callback gets no pointer of the test's own, so it finds the record of the running test
// here.
Seen* TheSeen = nullptr;

// The first chunk with the id at or after from.
size_t Find(const Bytes& file, const char* id, size_t from = 12)
{
    // Moves a byte at a time and not from chunk to chunk, so data that happens to spell the id
    // matches too. The default start of 12 skips the FORM id, its size and the type.
    for (size_t at = from; at + 4 <= file.size(); ++at) {
        if (std::memcmp(&file[at], id, 4) == 0) return at;
    }
    // The file's size stands for not found, which callers test with at < size().
    return file.size();
}

// The palette a frame brought, as the game's palette step keeps it.
struct PendingMoviePaletteType {
    // Borrowed from whoever called the hook. Record_Frame copies the bytes out while they are
    // still there.
    const uint8_t* Palette = nullptr;
    int32_t Count = 0;
    bool Slow = false;
    bool Pending = false;
};
PendingMoviePaletteType PendingMoviePalette;

// A null or empty palette leaves nothing pending, and a new one replaces one that was not yet
// taken.
void Keep_Movie_Palette(const uint8_t* palette, int32_t count, bool slow)
{
    PendingMoviePalette = {palette, count, slow, palette != nullptr && count > 0};
}

// A null image is the player's report of a dropped frame. Other frames are copied at once, because
// the player draws its next frame into the same buffer.
int Record_Frame(uint8_t* image, int32_t frame)
{
    Seen& seen = *TheSeen;
    if (image == nullptr) {
        seen.Dropped.push_back(frame);
        return 0;
    }
    seen.Drawn.push_back(frame);
    seen.Images.emplace_back(image, image + seen.ImageSize);
    // The flag is cleared once the palette is taken, so a frame that brings none records an empty
    // one and not the last palette again.
    if (PendingMoviePalette.Pending) {
        seen.Palettes.emplace_back(PendingMoviePalette.Palette, PendingMoviePalette.Palette + PendingMoviePalette.Count);
        PendingMoviePalette.Pending = false;
    } else {
        seen.Palettes.emplace_back();
    }
    if (Movie_Clock_Kind() == MOVIE_CLOCK_AUDIO) ++seen.AudioClockFrames;
    // Spending time on the manual clock makes the callback look slow, which is how the tests make
    // frames late.
    if (seen.AdvancePerFrame != 0) platform::Manual_Clock_Advance(seen.AdvancePerFrame);
    return frame == seen.StopAtFrame ? 1 : 0;
}

// The ways a movie can be laid out.
struct MovieForm {
    // Spec_Of copies the four fields into the writer's settings. The order matters to the tables
    // that fill them by position: compressed, nested, codebook parts, block height.
    bool Compress;
    bool Nested;
    int Parts;
    int BlockHeight;
};

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manual clock comes first, so that everything the test starts runs on it.
        platform::Manual_Clock_Enable(true);
        TheSeen = &Saw;
        // This is a global, and a palette left pending by an earlier test would be credited to the
        // first frame of this one.
        PendingMoviePalette = {};
        LibraryHooks hooks = Library_Hooks();
        hooks.MoviePalette = Keep_Movie_Palette;
        // One hook is replaced in a copy of the present set. The set returned is kept for
        // TearDown.
        SavedHooks = Set_Library_Hooks(hooks);
    }
    void TearDown() override
    {
        Set_Library_Hooks(SavedHooks);
        // The handle is freed before Files is emptied, because its reader may still point at an
        // entry there.
        if (Handle != nullptr) Movie_Free_Handle(Handle);
        Files.clear();
        TheSeen = nullptr;
        platform::Manual_Clock_Enable(false);
    }

    // 160 x 96 pixels with a key frame at frames 0, 6, 12 and so on. With blocks of 4 x 2 that
    // makes 40 x 48 = 1920 blocks.
    static datakit::MovieSpec Small_Spec()
    {
        datakit::MovieSpec spec;
        spec.Width = 160;
        spec.Height = 96;
        spec.GroupLength = 6;
        return spec;
    }
    static datakit::MovieSpec Spec_Of(const MovieForm& form)
    {
        datakit::MovieSpec spec = Small_Spec();
        spec.Compress = form.Compress;
        spec.Nested = form.Nested;
        spec.CodebookParts = form.Parts;
        spec.BlockHeight = form.BlockHeight;
        return spec;
    }
    static std::vector<datakit::MovieFrameImage> Frames(const datakit::MovieSpec& spec, int count)
    {
        return datakit::Logo_Movie_Frames(spec, count);
    }
    Bytes Movie(const datakit::MovieSpec& spec, const std::vector<datakit::MovieFrameImage>& frames)
    {
        std::string error;
        Bytes movie = datakit::Write_Movie(spec, frames, &error);
        // The writer reports failure by an empty file. The check does not stop the test, so the
        // empty movie is still returned.
        EXPECT_FALSE(movie.empty()) << error;
        return movie;
    }
    // A configuration that unpacks into a buffer of the image's size.
    MovieConfig Config(bool sound = false)
    {
        MovieConfig config;
        Movie_Default_Config(&config);
        config.FrameCallback = Record_Frame;
        config.DrawMode = 0;
        config.DrawOptions = MOVIE_DRAW_BUFFERED;
        config.BufferWidth = -1;
        config.BufferHeight = -1;
        // Sound is off unless asked for, which puts the frames on the time-of-day clock.
        if (!sound) config.PlayOptions &= ~MOVIE_PLAY_SOUND;
        return config;
    }
    // Every loaded frame is due at once: one frame a pass.
    MovieConfig Stepped_Config()
    {
        MovieConfig config = Config();
        config.PlayOptions |= MOVIE_PLAY_SINGLE_STEP;
        return config;
    }
    // The file goes under one fixed name and one handle is reused, so tests may call this again
    // after a failure without closing first. The handle is made on the first call and freed by
    // TearDown.
    int Open(const Bytes& movie, const MovieConfig& config)
    {
        Files["TEST.VQA"] = movie;
        if (Handle == nullptr) Handle = Movie_Alloc_Handle();
        Movie_Set_Reader(Handle, Memory_Reader);
        return Movie_Open(Handle, "TEST.VQA", &config);
    }
    void Expect_Exact_Frames(const std::vector<datakit::MovieFrameImage>& frames)
    {
        ASSERT_EQ(Saw.Images.size(), Saw.Drawn.size());
        // Goes by the numbers that were drawn, so it also serves tests in which frames were
        // dropped. A frame without a palette must match an empty one.
        for (size_t i = 0; i < Saw.Drawn.size(); ++i) {
            int number = Saw.Drawn[i];
            ASSERT_EQ(Saw.Images[i], frames[size_t(number)].Pixels) << "frame " << number;
            EXPECT_EQ(Saw.Palettes[i], frames[size_t(number)].Palette) << "frame " << number;
        }
    }

    MovieHandle* Handle = nullptr;
    LibraryHooks SavedHooks{};
    Seen Saw;
};

TEST_F(MovieTest, PlaysToItsEndFrameByFrameInEveryForm)
{
    const MovieForm forms[] = {
        {true, true, 0, 2}, {true, false, 0, 2}, {false, true, 0, 2}, {false, false, 0, 4},
        {true, true, 3, 2}, {false, false, 2, 4}, {true, false, 6, 4},
    };
    for (const MovieForm& form : forms) {
        SCOPED_TRACE(testing::Message() << "compress " << form.Compress << " nested " << form.Nested << " parts "
                                        << form.Parts << " blocks 4x" << form.BlockHeight);
        datakit::MovieSpec spec = Spec_Of(form);
        auto frames = Frames(spec, 20);
        // The reset clears ImageSize as well, so it is set again right after.
        Saw = {};
        Saw.ImageSize = spec.Width * spec.Height;
        ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
        EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
        EXPECT_EQ(Saw.Drawn.size(), 20u);
        EXPECT_TRUE(Saw.Dropped.empty());
        Expect_Exact_Frames(frames);
        // Taken before the close, which drops the movie's data from the handle.
        MovieStatistics stats = Movie_Statistics(Handle);
        EXPECT_EQ(stats.FramesLoaded, 20);
        EXPECT_EQ(stats.FramesDrawn, 20);
        EXPECT_EQ(stats.LoadError, 0);
        Movie_Close(Handle);
    }
}

TEST_F(MovieTest, FramesAreNeverDrawnBeforeTheirTime)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 12);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    // Read after the open, so that only the time spent playing counts.
    uint32_t start = platform::Clock_Milliseconds();
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    // Frame 11 is due at 11 * 60 / 15 = 44 sixtieths of a second.
    EXPECT_GE(platform::Clock_Milliseconds() - start, 11u * 1000 / 15 - 17);
    // The last frame is shown for one frame's time at most: 12 * 1000 / 15 = 800 ms, with 17 ms
    // allowed for one sixtieth of a second.
    EXPECT_LE(platform::Clock_Milliseconds() - start, 12u * 1000 / 15 + 17);
    EXPECT_EQ(Movie_Clock_Kind(), MOVIE_CLOCK_TIME_OF_DAY);
}

TEST_F(MovieTest, LateFramesAreDroppedButNeverKeyOrPaletteFrames)
{
    datakit::MovieSpec spec = Small_Spec();
    // Key frames are now 0, 8, 16 and so on. The check below finds them by the remainder.
    spec.GroupLength = 8;
    spec.Nested = true;
    auto frames = Frames(spec, 60);
    Saw.ImageSize = spec.Width * spec.Height;
    Saw.AdvancePerFrame = 230;  // each shown frame takes three and a half frames' time
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_FALSE(Saw.Dropped.empty());
    // A frame is either drawn or reported as dropped, so the two lists together must account for
    // the whole movie.
    EXPECT_EQ(Saw.Drawn.size() + Saw.Dropped.size(), frames.size());
    EXPECT_EQ(Movie_Statistics(Handle).Skipped, int(Saw.Dropped.size()));
    for (int frame : Saw.Dropped) {
        // Later frames build on what these bring, so losing one would spoil the pictures after it.
        EXPECT_NE(frame % spec.GroupLength, 0) << "key frame " << frame << " dropped";
        EXPECT_TRUE(frames[size_t(frame)].Palette.empty()) << "palette frame " << frame << " dropped";
    }
    // Never more than a fifth of a second of frames dropped in a row.
    int run = 0;
    int previous = -1;
    for (int frame = 0; frame < int(frames.size()); ++frame) {
        bool dropped = std::find(Saw.Dropped.begin(), Saw.Dropped.end(), frame) != Saw.Dropped.end();
        // Counts the dropped frames in a row and starts again at a drawn one. At 15 frames a
        // second the limit is 15 / 5 = 3.
        run = dropped ? run + 1 : 0;
        EXPECT_LE(run, spec.FrameRate / 5);
        if (!dropped) {
            EXPECT_GT(frame, previous);
            previous = frame;
        }
    }
    // The drawn frames must be exact even when those just before them were dropped.
    Expect_Exact_Frames(frames);
}

TEST_F(MovieTest, NoDroppingDrawsEveryLateFrame)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 24);
    Saw.ImageSize = spec.Width * spec.Height;
    // A frame lasts about 67 ms, so 300 ms put the play more than four frames behind at each
    // picture.
    Saw.AdvancePerFrame = 300;
    MovieConfig config = Config();
    config.DrawOptions |= MOVIE_DRAW_NO_DROP;
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size(), frames.size());
}

int Stop_On_Escape(uint8_t* image, int32_t frame)
{
    // The frame is recorded before the key is looked at, so the frame that stops the movie is
    // still in the list. The result of Record_Frame is not used.
    Record_Frame(image, frame);
    // The key arrives while frame 4 is on the screen.
    if (frame == 4) TheKeyboard->Queue_Event(0x101B);
    // The queue is asked first, so Next_Event is not called when it is empty. A result of 1 stops
    // the movie.
    if (TheKeyboard->Queued() > 0 && TheKeyboard->Next_Event() == 0x101B) return 1;
    return 0;
}

TEST_F(MovieTest, StopsOnAKey)
{
    // Not used by name, but the callback works through TheKeyboard, so a keyboard has to exist for
    // the whole play.
    KeyboardClass keyboard;
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 30);
    Saw.ImageSize = spec.Width * spec.Height;
    MovieConfig config = Config();
    config.FrameCallback = Stop_On_Escape;
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    ASSERT_FALSE(Saw.Drawn.empty());
    EXPECT_EQ(Saw.Drawn.back(), 4);
    // The handle closes with frames still in the ring and opens again
    // without a new reader.
    Movie_Close(Handle);
    EXPECT_EQ(Handle->Data, nullptr);
    EXPECT_EQ(Movie_Open(Handle, "TEST.VQA", &config), MOVIE_OK);
}

TEST_F(MovieTest, SoundPlaysWithThePicturesOnTheAudioClock)
{
    struct Track {
        datakit::SoundCoding Coding;
        int Bits;
    };
    for (Track track : {Track{datakit::SoundCoding::IMA, 16}, Track{datakit::SoundCoding::Raw, 16},
                        Track{datakit::SoundCoding::Delta, 8}, Track{datakit::SoundCoding::IMA, 8}}) {
        SCOPED_TRACE(testing::Message() << "coding " << int(track.Coding) << " bits " << track.Bits);
        datakit::MovieSpec spec = Small_Spec();
        spec.Sound = true;
        spec.Coding = track.Coding;
        spec.Bits = track.Bits;
        // Two seconds of sound for 30 frames at 15 a second, so sound and pictures end together.
        spec.Pcm = datakit::Synth_Chord({330.0, 440.0}, 2.0, spec.Rate, 12000);
        auto frames = Frames(spec, 30);
        Saw = {};
        Saw.ImageSize = spec.Width * spec.Height;
        ASSERT_EQ(Open(Movie(spec, frames), Config(true)), MOVIE_OK);
        MovieAudio& audio = Handle->Data->Audio;
        // At 22050 samples a second and 15 frames that is 1470 samples, or 2940 bytes with 16
        // bits.
        int32_t bytes_per_frame = spec.Rate / spec.FrameRate * track.Bits / 8;
        // The first, larger chunk went straight into the ring.
        EXPECT_EQ(audio.ChunkStatus[0].load(), 1);
        // The ring holds one and a half seconds, cut down to whole chunks. For 16 bits at 22050
        // samples a second that is 66150 bytes, cut to 65536.
        EXPECT_EQ(audio.RingSize, ((audio.BytesPerSecond * 3 / 2) / 8192) * 8192);
        // The first chunk carries the sound of the lead frames, so that much must be in the ring
        // before playing starts.
        EXPECT_GE(audio.WritePosition, bytes_per_frame * spec.LeadFrames);
        // Empties the mixer's output, so that what is taken after the play comes from this movie
        // alone.
        platform::Audio_Take_Output();
        EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
        EXPECT_EQ(Saw.Drawn.size() + Saw.Dropped.size(), frames.size());
        // The clock kind is noted at each drawn frame, so equal counts mean that the sound kept
        // the time throughout.
        EXPECT_EQ(Saw.AudioClockFrames, int(Saw.Drawn.size()));
        Expect_Exact_Frames(frames);
        std::vector<int16_t> output = platform::Audio_Take_Output();
        int loud = 0;
        // Adds 1 for each sample beyond 1000 either way. The chord is made with 12000, so real
        // sound passes this easily and silence does not.
        for (int16_t sample : output) loud += std::abs(sample) > 1000;
        EXPECT_GT(loud, 1000) << output.size();
        Movie_Close(Handle);
        // The close must also clear the global that names the movie being played.
        EXPECT_EQ(CurrentMovie, nullptr);
    }
}

TEST_F(MovieTest, AutomaticRingOf22kHz16BitMonoIsEightChunks)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Chord({440.0}, 1.0, spec.Rate, 9000);
    ASSERT_EQ(Open(Movie(spec, Frames(spec, 8)), Config(true)), MOVIE_OK);
    EXPECT_EQ(Handle->Data->Audio.ChunkCount, 8);
    EXPECT_EQ(Handle->Data->Audio.RingSize, 8 * 8192);
    // The second track is dropped: the movie has none.
    Movie_Close(Handle);
    MovieConfig config = Config(true);
    config.PlayOptions |= MOVIE_PLAY_SECOND_TRACK;
    ASSERT_EQ(Movie_Open(Handle, "TEST.VQA", &config), MOVIE_OK);
    // The option is cleared in the handle's own configuration. The test's copy still has it set.
    EXPECT_EQ(Handle->Config.PlayOptions & MOVIE_PLAY_SECOND_TRACK, 0);
}

TEST_F(MovieTest, PicturesOutlastingTheirSoundStillPlayToTheEnd)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    // Three seconds of sound cover the 40 frames, which last 2.7 seconds, so the shortage comes
    // from the renamed chunks alone.
    spec.Pcm = datakit::Synth_Chord({440.0}, 3.0, spec.Rate, 9000);
    auto frames = Frames(spec, 40);
    Bytes movie = Movie(spec, frames);
    // Only the first sound chunk stays: the others become chunks the player
    // skips, so the sound runs dry long before the last picture.
    size_t at = Find(movie, "SND2");
    while ((at = Find(movie, "SND2", at + 4)) < movie.size()) std::memcpy(&movie[at], "JUNK", 4);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(movie, Config(true)), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size() + Saw.Dropped.size(), frames.size());
    // Shows that the ring really ran empty, so the movie did not reach its end on sound that was
    // still left.
    EXPECT_GT(Movie_Statistics(Handle).Underruns, 0);
}

// The focus goes at frame 5 and the game waits half a second for it to come
// back (as its frame callback does); at frame 12 the sound buffers are lost.
// The sound recovers each time and the movie plays on.
int Focus_And_Loss(uint8_t* image, int32_t frame)
{
    Record_Frame(image, frame);
    if (frame == 5) {
        Movie_Stop_Audio();
        // The pause lasts about seven and a half frames. The movie has to take up again after it
        // and not stay silent.
        platform::Manual_Clock_Advance(500);
        Movie_Restart_Audio();
    }
    if (frame == 12) platform::Audio_Lose_Buffers();
    return 0;
}

TEST_F(MovieTest, SoundSurvivesFocusLossAndLostBuffers)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Chord({440.0}, 2.0, spec.Rate, 9000);
    auto frames = Frames(spec, 30);
    Saw.ImageSize = spec.Width * spec.Height;
    MovieConfig config = Config(true);
    config.FrameCallback = Focus_And_Loss;
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    platform::Audio_Take_Output();
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size() + Saw.Dropped.size(), frames.size());
    std::vector<int16_t> output = platform::Audio_Take_Output();
    // Sound again after the loss (the last half second).
    int loud = 0;
    // Looks at the last quarter of the output, which comes well after both the pause and the lost
    // buffers.
    for (size_t i = output.size() - output.size() / 4; i < output.size(); ++i) loud += std::abs(output[i]) > 1000;
    EXPECT_GT(loud, 100);
}

TEST_F(MovieTest, OnePassAtATime)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 4);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    // With mode 1 a result of 0 or more is the number of the frame shown, so this 0 is the first
    // frame and not a plain success.
    EXPECT_EQ(Movie_Play(Handle, 1), 0);  // frame 0 is due at once
    EXPECT_EQ(Movie_Play(Handle, 1), MOVIE_NOT_DUE);
    // 67 ms, just past the 66.7 ms at which frame 1 is due.
    platform::Manual_Clock_Advance(1000 / 15 + 1);
    EXPECT_EQ(Movie_Play(Handle, 1), 1);
    // A full second makes both remaining frames due, and they still come one for each call.
    platform::Manual_Clock_Advance(1000);
    EXPECT_EQ(Movie_Play(Handle, 1), 2);
    EXPECT_EQ(Movie_Play(Handle, 1), 3);
    EXPECT_EQ(Movie_Play(Handle, 1), MOVIE_END);  // nothing left to load or draw
    // Playing on after the end reports the end again.
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size(), 4u);
}

TEST_F(MovieTest, SoundOptionOffSkipsTheSound)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Chord({440.0}, 1.0, spec.Rate, 9000);
    auto frames = Frames(spec, 10);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config(false)), MOVIE_OK);
    // With the option off no ring is made, though the file has sound chunks. Those are stepped
    // over while loading.
    EXPECT_EQ(Handle->Data->Audio.Ring, nullptr);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size(), frames.size());
    EXPECT_EQ(Movie_Clock_Kind(), MOVIE_CLOCK_TIME_OF_DAY);
}

TEST_F(MovieTest, PausingTwiceKeepsTheFirstPauseTime)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 10);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 2), MOVIE_PAUSED);
    // The moment of the first pause. Were it overwritten by the second call, the 500 ms already
    // waited would count as playing time and the following frames would seem late.
    int32_t paused = Handle->Data->PauseTime;
    platform::Manual_Clock_Advance(500);
    EXPECT_EQ(Movie_Play(Handle, 2), MOVIE_PAUSED);
    EXPECT_EQ(Handle->Data->PauseTime, paused);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    // All ten frames are drawn, so the pause made none of them late.
    EXPECT_EQ(Saw.Drawn.size(), frames.size());
}

// Files built by hand around a valid header.
Bytes Chunk(const char* id, const Bytes& data)
{
    Bytes out(id, id + 4);
    uint32_t size = uint32_t(data.size());
    // Chunk sizes are stored high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(size >> shift));
    out.insert(out.end(), data.begin(), data.end());
    // Chunks start at even places. The filler byte is not counted in the size, so 3 bytes of data
    // give a size of 3 and a chunk of 12 bytes.
    if (data.size() & 1) out.push_back(0);
    return out;
}

Bytes Form(const char* type, const Bytes& chunks)
{
    // The size is fixed at 0x1000, or 4096, and has nothing to do with the chunks that follow.
    // Checks made against the form's size work with that number.
    Bytes out = {'F', 'O', 'R', 'M', 0, 0, 0x10, 0};
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

TEST_F(MovieTest, OpeningChecksTheFileAndItsHeader)
{
    datakit::MovieSpec spec = Small_Spec();
    Bytes good = Movie(spec, Frames(spec, 4));
    // The data lies after the 12 bytes of the form's head and the 8 of the chunk's, and is 42
    // bytes long, which ends it at 62.
    Bytes header(good.begin() + 20, good.begin() + 62);  // the VQHD data
    auto with = [&](const Bytes& chunks) { return Form("TVQA", chunks); };
    // Four bytes for each of the 4 frames.
    Bytes finf = Chunk("FINF", Bytes(16, 0));

    struct Case {
        const char* What;
        Bytes File;
        int Result;
    };
    Bytes odd = Chunk("NOTE", Bytes(3, 'x'));
    // What follows the frame index in the good file: 62, then 8 bytes of chunk head and 16 of
    // data, makes 86.
    Bytes frames_part(good.begin() + 62 + 8 + 16, good.end());
    // The header has to be exactly 42 bytes, and 40 and 44 are tried on either side. The cut chunk
    // claims 256 bytes and has none, which fails as a skip because its id is unknown. The last
    // case is a whole movie with two unknown chunks of 3 bytes, so it works only if the filler
    // bytes are stepped over as well.
    const Case cases[] = {
        {"not TVQA", Form("WAVE", Chunk("VQHD", header) + finf), MOVIE_NOT_MOVIE},
        {"header of 40", with(Chunk("VQHD", Bytes(header.begin(), header.begin() + 40))), MOVIE_NOT_MOVIE},
        {"header of 44", with(Chunk("VQHD", header + Bytes{0, 0})), MOVIE_NOT_MOVIE},
        {"no FORM", Bytes{'R', 'I', 'F', 'F', 0, 0, 1, 0, 'T', 'V', 'Q', 'A'}, MOVIE_NOT_MOVIE},
        {"form size 0", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'T', 'V', 'Q', 'A'}, MOVIE_NOT_MOVIE},
        {"no frame index", with(Chunk("VQHD", header)), MOVIE_READ_FAILED},
        {"index before header", with(finf + Chunk("VQHD", header)), MOVIE_NOT_MOVIE},
        {"index too long", with(Chunk("VQHD", header) + Chunk("FINF", Bytes(20, 0))), MOVIE_NOT_MOVIE},
        {"two headers", with(Chunk("VQHD", header) + Chunk("VQHD", header) + finf), MOVIE_NOT_MOVIE},
        {"cut in a skipped chunk", with(Chunk("VQHD", header) + Bytes{'N', 'O', 'T', 'E', 0, 0, 1, 0}), MOVIE_SKIP_FAILED},
        {"unlisted chunks of odd size skipped", with(odd + Chunk("VQHD", header) + odd + finf + frames_part), MOVIE_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Open(c.File, Config()), c.Result);
    }
    Files.clear();
    // A null configuration is allowed here, and the missing file is reported as such.
    EXPECT_EQ(Movie_Open(Handle, "MISSING.VQA", nullptr), MOVIE_OPEN_FAILED);
}

TEST_F(MovieTest, AShortMovieIsAllLoadedAtOpen)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 2);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    // Two frames are fewer than the ring holds, so the open has loaded them both and finds nothing
    // more to load. Playing must still show them.
    EXPECT_EQ(Movie_Load_Frame(Handle), MOVIE_END);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size(), 2u);
}

TEST_F(MovieTest, AFrameLimitEndsTheMovieEarly)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 20);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config()), MOVIE_OK);
    MovieInfo info = Movie_Info(Handle);
    EXPECT_EQ(info.Width, spec.Width);
    EXPECT_EQ(info.Height, spec.Height);
    EXPECT_EQ(info.BlockWidth, 4);
    EXPECT_EQ(info.BlockHeight, 2);
    EXPECT_EQ(info.Frames, 20);
    // The limit is a count, so frames 0 to 8 are played.
    Movie_Set_Frame_Limit(Handle, 9);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    EXPECT_EQ(Saw.Drawn.size(), 9u);
}

TEST_F(MovieTest, AnImageOutsideTheBufferIsRefused)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 3);
    std::vector<uint8_t> buffer(100 * 100);
    MovieConfig config = Config();
    config.ImageBuffer = buffer.data();
    config.BufferWidth = 100;
    config.BufferHeight = 100;
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    // The image is 160 wide and the buffer 100. The open accepts this, and the play refuses it
    // before anything is drawn.
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_NOT_MOVIE);
    EXPECT_TRUE(Saw.Drawn.empty());
}

TEST_F(MovieTest, TheGamesBufferTakesTheImageCentred)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 3);
    // Filled with a marker value, so that bytes the player wrote outside its image would show.
    std::vector<uint8_t> page(320 * 200, 0xEE);
    MovieConfig config = Config();
    config.ImageBuffer = page.data();
    config.BufferWidth = 320;
    config.BufferHeight = 200;
    // The callback copies nothing, since the test looks at its own page after the play.
    Saw.ImageSize = 0;
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    // The margins are (320 - 160) / 2 = 80 and (200 - 96) / 2 = 52, so the image covers rows 52 to
    // 147.
    int x = (320 - spec.Width) / 2;
    int y = (200 - spec.Height) / 2;
    EXPECT_EQ(page[0], 0xEE);
    for (int row = 0; row < spec.Height; ++row) {
        // The page keeps the last picture drawn, which is frame 2.
        ASSERT_EQ(0, std::memcmp(&page[size_t((y + row) * 320 + x)], &frames[2].Pixels[size_t(row * spec.Width)],
                                 size_t(spec.Width)));
    }
    EXPECT_EQ(page[size_t((y + spec.Height) * 320 + x)], 0xEE);
}

TEST_F(MovieTest, DamagedChunksEndWithAnErrorCode)
{
    datakit::MovieSpec spec = Small_Spec();
    // Plain chunks outside a frame chunk keep their data as it is, so single bytes of it can be
    // changed by position.
    spec.Nested = false;
    spec.Compress = false;
    auto frames = Frames(spec, 12);
    Bytes good = Movie(spec, frames);
    Saw.ImageSize = spec.Width * spec.Height;

    // A codebook larger than its buffer.
    Bytes big = good;
    size_t at = Find(big, "CBF0");
    ASSERT_LT(at, big.size());
    // The size starts 4 bytes into the chunk, high byte first, so its second byte counts in units
    // of 65536.
    big[at + 5] = 0x01;  // 64 KB more than it holds
    EXPECT_EQ(Open(big, Config()), MOVIE_READ_FAILED);

    // A block pointer to an entry the codebook does not hold, in frame 9.
    Bytes wrong = good;
    at = 12;
    // Ten searches starting from the first chunk, each beyond the last match, end at the pointers
    // of frame 9.
    for (int frame = 0; frame <= 9; ++frame) at = Find(wrong, "VPT0", at + 4);
    ASSERT_LT(at, wrong.size());
    // 40 x 48 = 1920. The low bytes of the pointers come first and the high bytes follow in a
    // second plane, 1920 bytes later.
    int blocks = (spec.Width / 4) * (spec.Height / 2);
    wrong[at + 8] = 0x00;
    wrong[at + 8 + size_t(blocks)] = 0xF0;  // entry 0xF000
    Saw = {};
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(wrong, Config()), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_READ_FAILED);
    // Frames 0 to 8 were sound and have to be shown before the error ends the movie.
    EXPECT_EQ(Saw.Drawn.size(), 9u);

    // A palette longer than the saved-palette area.
    Bytes palette = good;
    at = Find(palette, "CPL0");
    // The third byte of the size counts in units of 256.
    palette[at + 6] = 0x06;  // 0x600 bytes
    EXPECT_EQ(Open(palette, Config()), MOVIE_READ_FAILED);

    // An unlisted chunk inside a nested frame.
    datakit::MovieSpec nested = Small_Spec();
    Bytes inner = Movie(nested, Frames(nested, 8));
    at = Find(inner, "VPTZ");
    // Between frames an unknown chunk is skipped, but within a frame it counts as damage.
    std::memcpy(&inner[at], "JUNK", 4);
    EXPECT_EQ(Open(inner, Config()), MOVIE_READ_FAILED);
}

TEST_F(MovieTest, DamagedSoundChunksEndWithAnErrorCode)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Coding = datakit::SoundCoding::Raw;
    spec.Pcm = datakit::Synth_Chord({440.0}, 1.5, spec.Rate, 9000);
    Bytes good = Movie(spec, Frames(spec, 12));
    // The second sound chunk claims more than a frame's share.
    size_t at = Find(good, "SND0");
    // The first sound chunk is the larger one that fills the lead, so the second is the first with
    // a normal share.
    at = Find(good, "SND0", at + 4);
    Bytes damaged = good;
    // Keep the file walkable: the size grows only within the FORM; the
    // chunk now swallows what follows, which the loader must not take.
    damaged[at + 5] = 0x01;  // + 64 KB
    // The 65536 bytes now claimed are really there, so the failure has to come from the check of
    // the size and not from the end of the file.
    damaged.resize(damaged.size() + 0x10000, 0);
    EXPECT_EQ(Open(damaged, Config(true)), MOVIE_READ_FAILED);

    // Chunk sizes whose expansion, or whose count in the frame's bytes,
    // would pass the range of an int: refused as damage, never computed.
    datakit::MovieSpec ima = Small_Spec();
    ima.Sound = true;
    ima.Pcm = datakit::Synth_Chord({440.0}, 1.0, ima.Rate, 9000);
    Bytes coded = Movie(ima, Frames(ima, 8));
    const struct {
        const char* Id;
        uint32_t Size;
    } sizes[] = {{"SND2", 0x0FFFFFFE}, {"VQFR", 0x7FFFFFFE}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.Id);
        Bytes huge = coded;
        at = Find(huge, c.Id);
        ASSERT_LT(at, huge.size());
        // Writes the size high byte first over the one in the chunk's head: for i = 0 the top
        // byte, for i = 3 the lowest.
        for (int i = 0; i < 4; ++i) huge[at + 4 + size_t(i)] = uint8_t(c.Size >> (24 - 8 * i));
        EXPECT_EQ(Open(huge, Config(true)), MOVIE_READ_FAILED);
    }
}

// Plays a pass at a time, a millisecond apart, as Movie_Play does, for at
// most limit passes: the result that ended the movie, or 1 when it was
// still playing.
int Play_Passes(MovieHandle* handle, int limit)
{
    for (int pass = 0; pass < limit; ++pass) {
        int result = Movie_Play(handle, 1);
        // These three codes are negative too, but mean only that this pass had to wait. Frame
        // numbers are 0 or more and go on as well.
        if (result < 0 && result != MOVIE_RING_FULL && result != MOVIE_NOT_DUE && result != MOVIE_NOT_SHOWN) {
            return result;
        }
        // On the manual clock the rest itself moves the time on. Without it no further frame would
        // become due.
        platform::Sleep_Milliseconds(1);
    }
    return 1;
}

TEST_F(MovieTest, AMovieCutShortInsideItsSoundEnds)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Chord({440.0}, 3.0, spec.Rate, 9000);
    auto frames = Frames(spec, 40);
    Bytes good = Movie(spec, frames);
    // Where frame 20's sound chunk starts.
    size_t sound = Find(good, "SND2");
    // Twenty steps on from the chunk of frame 0.
    for (int frame = 0; frame < 20; ++frame) sound = Find(good, "SND2", sound + 4);
    ASSERT_LT(sound, good.size());
    // A sound that dries up early (its chunks after the first damaged into
    // chunks the player skips): the clock then waits for sound that never
    // comes, unless it knows that loading has ended.
    Bytes dry = good;
    for (size_t at = Find(dry, "SND2"); (at = Find(dry, "SND2", at + 4)) < dry.size();) std::memcpy(&dry[at], "JUNK", 4);
    // The frame's pictures, after its sound.
    size_t pictures = std::min(Find(good, "VQFR", sound), Find(good, "VQFK", sound));
    ASSERT_LT(pictures, good.size());
    // Keeps the bytes before the given place. The form's size stays as it was, so the file is
    // shorter than it claims.
    auto cut = [](const Bytes& file, size_t at) { return Bytes(file.begin(), file.begin() + long(at)); };
    struct Case {
        const char* What;
        Bytes File;
        int Result;
    };
    // A file that stops between chunks or within the 8 bytes of a chunk's head simply ends the
    // movie. One that stops inside data a head has promised is a read error. The offsets 5 and 40
    // fall on the two sides of that line.
    const Case cases[] = {
        {"cut before a sound chunk", cut(good, sound), MOVIE_END},
        {"cut inside a sound chunk's header", cut(good, sound + 5), MOVIE_END},
        {"cut inside a sound chunk's data", cut(good, sound + 40), MOVIE_READ_FAILED},
        {"dried up, cut before a chunk", cut(dry, sound), MOVIE_END},
        {"dried up, cut inside a chunk's data", cut(dry, pictures + 30), MOVIE_READ_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Saw = {};
        Saw.ImageSize = spec.Width * spec.Height;
        ASSERT_EQ(Open(c.File, Config(true)), MOVIE_OK);
        // The sound must still be on, or the play would run on the other clock and the wait for
        // missing sound would not be tried.
        ASSERT_NE(Handle->Config.PlayOptions & MOVIE_PLAY_SOUND, 0);
        // Ten seconds of passes for a movie of less than three.
        EXPECT_EQ(Play_Passes(Handle, 10000), c.Result);
        // Every frame loaded before the end was shown or dropped.
        MovieStatistics stats = Movie_Statistics(Handle);
        // The pictures before the cut were whole, so nearly twenty frames must have been loaded
        // even where the end is an error.
        EXPECT_GE(stats.FramesLoaded, 19);
        EXPECT_EQ(Saw.Drawn.size() + Saw.Dropped.size(), size_t(stats.FramesLoaded));
        Movie_Close(Handle);
    }
}

// The 42 bytes of a movie header: version 2, no sound, 4 x 2 blocks, 15
// frames a second, codebooks in two parts of at most 16 entries.
Bytes Header_Of(uint16_t width, uint16_t height, uint16_t frames)
{
    // Fields that are not set below stay zero, among them those for sound.
    Bytes header(MOVIE_HEADER_SIZE, 0);
    Put_U16(header.data(), 0, 2);
    Put_U16(header.data(), 4, frames);
    Put_U16(header.data(), 6, width);
    Put_U16(header.data(), 8, height);
    header[10] = 4;
    header[11] = 2;
    header[12] = 15;
    header[13] = 2;
    Put_U16(header.data(), 16, 16);
    return header;
}

TEST_F(MovieTest, HeaderSizesAreCheckedBeforeAnythingIsAllocated)
{
    struct Case {
        const char* What;
        Bytes Header;
        int Result;
    };
    // 65535 x 65535 is more than 32 bits with a sign can hold. 1028 x 1024 is 1052672, just over
    // the 1048576 of 1024 x 1024, which is still accepted. An index of 65535 frames would take
    // 262140 bytes, far more than the form's size.
    const Case cases[] = {
        {"65535 x 65535", Header_Of(65535, 65535, 1), MOVIE_NOT_MOVIE},
        {"over a million pixels", Header_Of(1028, 1024, 1), MOVIE_NOT_MOVIE},
        {"a frame index larger than the file", Header_Of(16, 8, 65535), MOVIE_NOT_MOVIE},
        // Sane: refused only for the frame index that is not there.
        {"a million pixels", Header_Of(1024, 1024, 1), MOVIE_READ_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The form's size: 4 KB.
        Bytes file = Form("TVQA", Chunk("VQHD", c.Header));
        // The form's head of 12, the chunk's of 8 and the 42 bytes of data.
        ASSERT_EQ(file.size(), 62u);
        EXPECT_EQ(Open(file, Config()), c.Result);
        // A refused file must leave nothing behind in the handle.
        EXPECT_EQ(Handle->Data, nullptr);
    }
}

// A movie of one 16 x 8 frame built by hand around the frame's chunks.
Bytes Tiny_Movie(const Bytes& frame)
{
    // An image of 16 x 8 has 16 blocks of 4 x 2, and one frame needs 4 bytes of index.
    return Form("TVQA", Chunk("VQHD", Header_Of(16, 8, 1)) + Chunk("FINF", Bytes(4, 0)) + frame);
}

// Entry e of the codebook is a block of the colour e + 1.
Bytes Codebook_Entries(int count)
{
    Bytes entries;
    // A 4 x 2 block is 8 bytes, all of the same colour here.
    for (int e = 0; e < count; ++e) entries.insert(entries.end(), 8, uint8_t(e + 1));
    return entries;
}

// Block i of the frame names entry i.
Bytes Pointer_Planes()
{
    // Sixteen low bytes and then sixteen high bytes. The high ones stay zero, as the entries end
    // at 15.
    Bytes planes(32, 0);
    for (int i = 0; i < 16; ++i) planes[size_t(i)] = uint8_t(i);
    return planes;
}

TEST_F(MovieTest, CodebookPartsMustFitTheirRoomAndBothPointerPlanesBeThere)
{
    Bytes entries = Codebook_Entries(16);
    // Splits the 128 bytes in the middle, so each part brings 8 entries.
    Bytes first(entries.begin(), entries.begin() + 64);
    Bytes second(entries.begin() + 64, entries.end());
    Bytes vpt = Chunk("VPT0", Pointer_Planes());
    // The codebook buffer holds 16 x 8 + 250 bytes, cut to 376.
    struct Case {
        const char* What;
        Bytes Frame;
        int Opened;
        int Played;
    };
    // Two plain parts of 300 bytes make 600, more than the 376 there are, and two packed ones of
    // 200 would need 400. The pair of 50 and 200 is refused though its 250 bytes are fewer than
    // 376, so the buffer's size is not the only limit. The single pointer plane passes the loading
    // and is caught when the frame is drawn.
    const Case cases[] = {
        {"two parts", Chunk("CBP0", first) + Chunk("CBP0", second) + vpt, MOVIE_OK, MOVIE_END},
        {"plain parts beyond the codebook", Chunk("CBP0", Bytes(300, 1)) + Chunk("CBP0", Bytes(300, 1)) + vpt,
         MOVIE_READ_FAILED, 0},
        {"packed parts whose room starts before the codebook", Chunk("CBPZ", Bytes(200, 0x80)) + vpt,
         MOVIE_READ_FAILED, 0},
        {"a packed part beyond the room", Chunk("CBPZ", Bytes(50, 0x80)) + Chunk("CBPZ", Bytes(200, 0x80)) + vpt,
         MOVIE_READ_FAILED, 0},
        {"one pointer plane", Chunk("CBF0", entries) + Chunk("VPT0", Bytes(16, 0)), MOVIE_OK, MOVIE_READ_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Saw = {};
        Saw.ImageSize = 16 * 8;
        ASSERT_EQ(Open(Tiny_Movie(c.Frame), Config()), c.Opened);
        if (c.Opened != MOVIE_OK) continue;
        EXPECT_EQ(Movie_Play(Handle, 0), c.Played);
        if (c.Played != MOVIE_END) {
            EXPECT_TRUE(Saw.Drawn.empty());
            continue;
        }
        ASSERT_EQ(Saw.Images.size(), 1u);
        Bytes expected(16 * 8);
        for (int y = 0; y < 8; ++y) {
            // The block at column x / 4 of row y / 2 has the number row * 4 + column, and its
            // colour is one more. The pixel at x = 5, y = 3 lies in block 5 and has colour 6.
            for (int x = 0; x < 16; ++x) expected[size_t(y * 16 + x)] = uint8_t((y / 2) * 4 + x / 4 + 1);
        }
        EXPECT_EQ(Saw.Images[0], expected);
    }
}

// Random damage: a valid movie with bytes changed and cut short at seeded
// places, opened and played. Nothing may be read or written outside a
// buffer (the sanitizers watch); the results are codes.
TEST_F(MovieTest, SeededGarbageNeverBreaksTheLoader)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Chord({440.0}, 1.0, spec.Rate, 9000);
    spec.CodebookParts = 2;
    Bytes good = Movie(spec, Frames(spec, 14));
    datakit::MovieSpec plain = Small_Spec();
    plain.Compress = false;
    plain.Nested = false;
    plain.BlockHeight = 4;
    Bytes raw = Movie(plain, Frames(plain, 14));
    // A fixed seed, and this generator gives the same numbers on every platform, so a failing
    // round can be repeated.
    std::mt19937 random(20261227);
    Saw.ImageSize = spec.Width * spec.Height;
    for (int round = 0; round < 1000; ++round) {
        // Odd rounds damage the plain movie and even rounds the compressed one with sound, so both
        // ways of loading are covered.
        Bytes file = (round & 1) ? raw : good;
        int changes = 1 + int(random() % 12);
        for (int i = 0; i < changes; ++i) {
            // The first 12 bytes are left alone, so the damage gets past the check of the form and
            // reaches the chunks.
            size_t at = 12 + random() % (file.size() - 12);
            file[at] = uint8_t(random());
        }
        // About one round in four also cuts the file, at a place that leaves at least the form's
        // head.
        if (random() % 4 == 0) file.resize(12 + random() % (file.size() - 12));
        Saw = {};
        Saw.ImageSize = spec.Width * spec.Height;
        MovieConfig config = Config(round % 3 == 0);
        config.DrawOptions |= MOVIE_DRAW_NO_DROP;
        int opened = Open(file, config);
        if (opened == MOVIE_OK) {
            int played = Movie_Play(Handle, 0);
            EXPECT_TRUE(played == MOVIE_END || played == MOVIE_READ_FAILED || played == MOVIE_NOT_MOVIE ||
                        played == MOVIE_SKIP_FAILED)
                << played;
        } else {
            EXPECT_LT(opened, 0);
        }
        // Closing is allowed after a failed open as well.
        Movie_Close(Handle);
    }
}

// The palette in force at frame n: the last one at or before it.
Bytes Palette_At(const std::vector<datakit::MovieFrameImage>& frames, int n)
{
    for (int f = n; f >= 0; --f) {
        if (!frames[size_t(f)].Palette.empty()) return frames[size_t(f)].Palette;
    }
    return {};
}

// Plays single passes until count more frames are drawn or the movie ends.
void Draw_Frames(MovieHandle* handle, size_t count)
{
    // Counts on from what is already drawn. Passes that draw nothing do not matter, and the limit
    // of 1000 keeps a stuck movie from hanging the test.
    size_t goal = TheSeen->Drawn.size() + count;
    for (int pass = 0; pass < 1000 && TheSeen->Drawn.size() < goal; ++pass) {
        if (Movie_Play(handle, 1) == MOVIE_END) break;
    }
}

TEST_F(MovieTest, SeekLandsOnTheFrameWithThePaletteAndCodebookOfPlaying)
{
    const MovieForm forms[] = {
        {true, true, 0, 2}, {false, false, 0, 4}, {true, true, 3, 2}, {true, false, 6, 4}, {false, true, 2, 2},
    };
    // Forward and back, into groups and to their edges, before and after the
    // last palette (frame 9).
    const int targets[] = {12, 3, 20, 0, 29, 13, 6, 5, 18, 11, 10, 9, 27};
    for (const MovieForm& form : forms) {
        SCOPED_TRACE(testing::Message() << "compress " << form.Compress << " nested " << form.Nested << " parts "
                                        << form.Parts << " blocks 4x" << form.BlockHeight);
        datakit::MovieSpec spec = Spec_Of(form);
        auto frames = Frames(spec, 30);
        MovieConfig config = Stepped_Config();
        ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
        // The targets share one open movie, so each seek starts from wherever the last one and its
        // three frames left off.
        for (int target : targets) {
            SCOPED_TRACE(testing::Message() << "seek to " << target);
            Saw = {};
            Saw.ImageSize = spec.Width * spec.Height;
            // A palette still waiting from the last target would otherwise be taken for one that
            // this seek delivered.
            PendingMoviePalette = {};
            ASSERT_EQ(Movie_Seek(Handle, target), MOVIE_OK);
            Draw_Frames(Handle, 3);
            // Near the end fewer than three frames are left: from target 29 just one.
            ASSERT_EQ(Saw.Drawn.size(), size_t(std::min(3, 30 - target)));
            for (size_t i = 0; i < Saw.Drawn.size(); ++i) {
                int number = Saw.Drawn[i];
                // Frames that the seek had to read on its way must not be shown, so the first
                // picture is the target itself.
                ASSERT_EQ(number, target + int(i));
                ASSERT_EQ(Saw.Images[i], frames[size_t(number)].Pixels) << "frame " << number;
                // The first picture has to come with the palette in force there, even when its own
                // frame brings none: after a seek to 12 that is the palette of frame 9. Later
                // pictures bring just their own.
                EXPECT_EQ(Saw.Palettes[i], i == 0 ? Palette_At(frames, number) : frames[size_t(number)].Palette)
                    << "frame " << number;
            }
        }
        EXPECT_EQ(Movie_Statistics(Handle).LoadError, 0);
        Movie_Close(Handle);
    }
}

TEST_F(MovieTest, SeekSkipsForwardAndOpensTheFileAgainToGoBack)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 20);
    Saw.ImageSize = spec.Width * spec.Height;
    MovieConfig config = Stepped_Config();
    Bytes movie = Movie(spec, frames);
    // The counter is shared by the tests and is not reset by the fixture.
    ReaderOpens = 0;
    ASSERT_EQ(Open(movie, config), MOVIE_OK);
    // The writer lays codebook parts out from multiples of their count, as
    // the seek takes them.
    datakit::MovieSpec uneven = spec;
    // Six frames cannot be divided into groups of four parts, so the writer has to refuse and say
    // why.
    uneven.CodebookParts = 4;  // groups of 6
    std::string error;
    EXPECT_TRUE(datakit::Write_Movie(uneven, frames, &error).empty());
    EXPECT_FALSE(error.empty());

    // The ring holds frames 0-5; frame 12 reads from frame 9, the last
    // palette, whose group delivers frame 12's codebook.
    EXPECT_EQ(Movie_Seek(Handle, 12), MOVIE_OK);
    // Going forward reads on in the file that is already open.
    EXPECT_EQ(ReaderOpens, 1);
    EXPECT_EQ(Movie_Seek(Handle, 3), MOVIE_OK);
    // The reader has no way to step back, so a frame that has passed needs the file opened anew.
    EXPECT_GE(ReaderOpens, 2);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    // Frames 3 to 19.
    ASSERT_EQ(Saw.Drawn.size(), 17u);
    EXPECT_EQ(Saw.Drawn.front(), 3);
    EXPECT_EQ(Saw.Drawn.back(), 19);

    // Frames outside the movie or its limit.
    for (int frame : {-1, 20, 100000}) EXPECT_EQ(Movie_Seek(Handle, frame), MOVIE_END) << frame;
    Movie_Set_Frame_Limit(Handle, 10);
    // The limit of 10 makes frame 9 the last one, and a seek to 10 is outside although the file
    // holds it.
    EXPECT_EQ(Movie_Seek(Handle, 10), MOVIE_END);
    EXPECT_EQ(Movie_Seek(Handle, 9), MOVIE_OK);
    EXPECT_EQ(Movie_Seek(nullptr, 0), MOVIE_END);

    // The file gone: going back fails and the movie ends with nothing drawn.
    Files.clear();
    EXPECT_EQ(Movie_Seek(Handle, 2), MOVIE_OPEN_FAILED);
    Saw = {};
    // The failed seek is remembered, and the play reports the same code instead of showing what
    // was loaded before.
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_OPEN_FAILED);
    EXPECT_TRUE(Saw.Drawn.empty());
    Movie_Close(Handle);

    // A frame index that points beyond the file.
    Bytes damaged = movie;
    // The index data begins at 12 + 8 + 42 + 8 = 70, so frame 9 has its 4 bytes at 106. That is
    // the entry a seek to 12 starts from.
    Put_U32(damaged.data(), 12 + 8 + 42 + 8 + 9 * 4, 0x4FFFFFFFu);
    // The open does not follow the index, so the bad entry goes unnoticed until a seek uses it.
    ASSERT_EQ(Open(damaged, config), MOVIE_OK);
    EXPECT_EQ(Movie_Seek(Handle, 12), MOVIE_SKIP_FAILED);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_SKIP_FAILED);
    Put_U32(damaged.data(), 12 + 8 + 42 + 8 + 9 * 4, 0x40000002u);  // inside the form's header
    ASSERT_EQ(Open(damaged, config), MOVIE_OK);
    EXPECT_EQ(Movie_Seek(Handle, 12), MOVIE_READ_FAILED);
}

TEST_F(MovieTest, SeekWithSoundPlaysOnFromTheFrame)
{
    datakit::MovieSpec spec = Small_Spec();
    spec.Sound = true;
    spec.Pcm = datakit::Synth_Sweep(300, 900, 3.0, spec.Rate, 8000);
    auto frames = Frames(spec, 30);
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(Movie(spec, frames), Config(true)), MOVIE_OK);
    ASSERT_NE(Handle->Config.PlayOptions & MOVIE_PLAY_SOUND, 0);
    ASSERT_EQ(Movie_Seek(Handle, 14), MOVIE_OK);
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    ASSERT_FALSE(Saw.Drawn.empty());
    // With sound, late frames may be dropped, so the ends of the list are checked and not its
    // length.
    EXPECT_EQ(Saw.Drawn.front(), 14);
    EXPECT_EQ(Saw.Drawn.back(), 29);
    EXPECT_GT(Saw.AudioClockFrames, 0);  // the sound started again
    EXPECT_EQ(Saw.Palettes.front(), Palette_At(frames, 14));
    for (size_t i = 0; i < Saw.Drawn.size(); ++i) {
        ASSERT_EQ(Saw.Images[i], frames[size_t(Saw.Drawn[i])].Pixels) << "frame " << Saw.Drawn[i];
    }
}

TEST_F(MovieTest, BuffersAloneAndTheRingFilledOnRequest)
{
    datakit::MovieSpec spec = Small_Spec();
    Bytes movie = Movie(spec, Frames(spec, 20));
    // The buffers are set up without opening a file: the configuration and the header's bytes are
    // all the call needs, and both are put in place by hand.
    Handle = Movie_Alloc_Handle();
    Handle->Config = Config();
    std::memcpy(Handle->HeaderData, movie.data() + 20, MOVIE_HEADER_SIZE);

    // No frame buffers at all is reported as a lack of memory and leaves nothing allocated.
    Handle->Config.FrameBuffers = 0;
    EXPECT_EQ(Movie_Alloc_Buffers(Handle), MOVIE_NO_MEMORY);
    EXPECT_EQ(Handle->Data, nullptr);
    Handle->Config.FrameBuffers = 4;
    Handle->HeaderData[11] = 3;  // blocks 4 x 3
    EXPECT_EQ(Movie_Alloc_Buffers(Handle), MOVIE_NOT_MOVIE);
    EXPECT_EQ(Handle->Data, nullptr);
    Handle->HeaderData[11] = 2;
    ASSERT_EQ(Movie_Alloc_Buffers(Handle), MOVIE_OK);
    ASSERT_NE(Handle->Data, nullptr);
    EXPECT_EQ(Handle->Data->FrameCount, 4);
    // Two bytes for each of the 1920 blocks and 1024 more make 4864, which is a multiple of four
    // already.
    EXPECT_EQ(Handle->Data->Frames->PointerSize, ((160 / 4) * (96 / 2) * 2 + 1024) & ~3);
    EXPECT_GT(Movie_Statistics(Handle).Memory, 4 * MOVIE_PALETTE_BUFFER);
    EXPECT_EQ(Movie_Info(Handle).Frames, 20);
    EXPECT_EQ(Handle->Config.BufferWidth, 160);  // taken from the header
    // A second call is refused and does not replace the buffers.
    EXPECT_EQ(Movie_Alloc_Buffers(Handle), MOVIE_NOT_MOVIE);  // there already
    Movie_Close(Handle);

    MovieConfig config = Stepped_Config();
    Saw.ImageSize = spec.Width * spec.Height;
    ASSERT_EQ(Open(movie, config), MOVIE_OK);
    EXPECT_EQ(Movie_Fill_Ring(Handle), 0);  // full since the open
    EXPECT_EQ(Movie_Play(Handle, 1), 0);
    EXPECT_EQ(Movie_Play(Handle, 1), 1);
    EXPECT_EQ(Movie_Fill_Ring(Handle), 1);  // one node was free after the pass's own load
    // Six frames from the open, one loaded by the second pass and one by the call above.
    EXPECT_EQ(Movie_Statistics(Handle).FramesLoaded, 8);
    EXPECT_EQ(Movie_Fill_Ring(nullptr), 0);
}

TEST_F(MovieTest, SingleChunksAreReadIntoTheirPlaceAndDamagedSizesRefused)
{
    datakit::MovieSpec spec = Small_Spec();
    Bytes movie = Movie(spec, Frames(spec, 4));
    Handle = Movie_Alloc_Handle();
    Movie_Set_Reader(Handle, Memory_Reader);
    Handle->Config = Config();
    std::memcpy(Handle->HeaderData, movie.data() + 20, MOVIE_HEADER_SIZE);
    ASSERT_EQ(Movie_Alloc_Buffers(Handle), MOVIE_OK);
    MovieData* data = Handle->Data;
    // The places where the chunks are to land. The reads below do not move on to another frame or
    // codebook, so these stay the ones being loaded.
    MovieFrame* frame = data->LoadingFrame;
    MovieCodebook* book = data->LoadingCodebook;

    auto pattern = [](size_t size, int seed) {
        Bytes out(size);
        // i * 7 alone would repeat after 256 bytes. The i / 64 shifts it along, so data that
        // landed in the wrong place does not match by chance.
        for (size_t i = 0; i < size; ++i) out[i] = uint8_t(i * 7 + size_t(seed) + i / 64);
        return out;
    };
    Bytes palette = pattern(768, 1);
    Bytes packed(size_t(LCW_Pack_Bound(768)));
    // The buffer is made for the worst case and then cut to what the packing really took.
    packed.resize(size_t(LCW_Pack(palette.data(), packed.data(), 768)));
    struct Good {
        const char* Id;
        Bytes Data;
        std::function<const uint8_t*()> Where;
    };
    // Packed chunks go to the end of their buffer, their length rounded up to an even number,
    // which leaves the front free for unpacking. So the 301 bytes of VPTZ begin 302 before the
    // end. Where is a function because the place is to be read after the chunk has been loaded.
    const Good good[] = {
        {"FINF", pattern(15, 2), [&] { return data->FrameIndex; }},
        {"CBF0", pattern(size_t(book->Size), 3), [&] { return book->Buffer; }},
        {"CPLZ", packed, [&] { return frame->Palette + MOVIE_PALETTE_BUFFER - ((packed.size() + 1) & ~size_t(1)); }},
        {"CPL0", palette, [&] { return frame->Palette; }},
        {"VPT0", pattern(size_t(frame->PointerSize), 4), [&] { return frame->Pointers; }},
        {"VPTZ", pattern(301, 5), [&] { return frame->Pointers + frame->PointerSize - 302; }},
    };
    // Bare data without chunk heads, since the call gets the id and the size as arguments. Odd
    // lengths get their filler byte, which the read has to step over for the next chunk to fit.
    Bytes file;
    for (const Good& g : good) {
        file.insert(file.end(), g.Data.begin(), g.Data.end());
        if (g.Data.size() & 1) file.push_back(0);
    }
    Files["CHUNKS"] = file;
    // Opens through the reader directly. Movie_Open would look for a form and a header.
    ASSERT_EQ(Memory_Reader(Handle, MOVIE_READ_OPEN, const_cast<char*>("CHUNKS"), 0), 0);
    for (const Good& g : good) {
        SCOPED_TRACE(g.Id);
        ASSERT_EQ(Movie_Read_Chunk(Handle, g.Id, int32_t(g.Data.size())), MOVIE_OK);
        EXPECT_EQ(Bytes(g.Where(), g.Where() + g.Data.size()), g.Data);
    }
    EXPECT_NE(frame->Flags & MOVIE_FRAME_PALETTE, 0);
    EXPECT_NE(frame->Flags & MOVIE_FRAME_POINTERS_PACKED, 0);
    EXPECT_EQ(book->Flags & MOVIE_CODEBOOK_PACKED, 0);
    // The first palette, compressed, is kept expanded.
    int32_t saved = 0;
    const uint8_t* first = Movie_First_Palette(Handle, &saved);
    // The packed palette came before the plain one, so what is kept is that first one, unpacked to
    // 768 bytes.
    EXPECT_EQ(Bytes(first, first + saved), palette);

    struct Bad {
        const char* Id;
        int32_t Size;
    };
    // Sizes just past the room there is, then sizes that are negative or so large that rounding up
    // would overflow, then ids that this call does not take, one of them too short.
    const Bad bad[] = {
        {"FINF", 17},  // 4 frames: 16 bytes
        {"CBF0", book->Size + 1},
        {"CPL0", MOVIE_SAVED_PALETTE + 1},
        {"CPLZ", MOVIE_PALETTE_BUFFER + 1},
        {"VPT0", frame->PointerSize + 1},
        {"VPTZ", frame->PointerSize + 2},
        {"VPT0", -2},
        {"VPTZ", int32_t(0x7FFFFFFF)},
        {"CBFZ", 10},  // not one of the chunks read on their own
        {"SND2", 10},
        {"VPT", 10},
    };
    const uint32_t position = Handle->Position;
    for (const Bad& b : bad) {
        EXPECT_EQ(Movie_Read_Chunk(Handle, b.Id, b.Size), MOVIE_READ_FAILED) << b.Id << " " << b.Size;
        // A refusal comes before the first byte is read, so the position in the file stays where
        // it was.
        EXPECT_EQ(Handle->Position, position) << b.Id << " " << b.Size;
    }
    // The file ends: the read fails.
    EXPECT_EQ(Movie_Read_Chunk(Handle, "VPT0", 2), MOVIE_READ_FAILED);
    EXPECT_EQ(Movie_Read_Chunk(nullptr, "VPT0", 2), MOVIE_READ_FAILED);
}

TEST_F(MovieTest, AnotherDrawBufferTakesTheImageWhereAsked)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 3);
    MovieConfig config = Stepped_Config();
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    std::vector<uint8_t> page(200 * 120, 0xEE);
    struct Refused {
        uint8_t* Buffer;
        int32_t Width, Height, X, Y;
    };
    // An image of 160 x 96 in 200 x 120 leaves a margin of 40 by 24, so 41 and 25 are each one too
    // far. -1 asks for the centre, but -2 is just a place outside, and a width of 100 is too small
    // wherever the image goes.
    const Refused refused[] = {
        {nullptr, 200, 120, 0, 0}, {page.data(), 100, 100, -1, -1}, {page.data(), 200, 120, -2, 0},
        {page.data(), 200, 120, 41, 0}, {page.data(), 200, 120, 0, 25}, {page.data(), 0, 120, 0, 0},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(Movie_Set_Draw_Buffer(Handle, r.Buffer, r.Width, r.Height, r.X, r.Y), MOVIE_END)
            << r.Width << "x" << r.Height << " at " << r.X << "," << r.Y;
    }
    // The refused calls must not have let go of the buffer that was in use.
    EXPECT_TRUE(Handle->Data->ImageOwned);  // still the player's own
    EXPECT_EQ(Movie_Set_Draw_Buffer(nullptr, page.data(), 200, 120, 0, 0), MOVIE_END);

    // The place asked for and then the place expected. -1 centres the image: (200 - 160) / 2 = 20
    // and (120 - 96) / 2 = 12.
    for (auto [x, y, at_x, at_y] : {std::array{8, 20, 8, 20}, std::array{-1, -1, 20, 12}}) {
        SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
        std::fill(page.begin(), page.end(), 0xEE);
        ASSERT_EQ(Movie_Set_Draw_Buffer(Handle, page.data(), 200, 120, x, y), MOVIE_OK);
        Saw = {};
        // The callback now gets the whole page and not just the image, so all of it is kept and
        // the margins can be checked too.
        Saw.ImageSize = 200 * 120;
        Draw_Frames(Handle, 1);
        ASSERT_EQ(Saw.Images.size(), 1u);
        const Bytes& expected = frames[size_t(Saw.Drawn[0])].Pixels;
        for (int row = 0; row < 120; ++row) {
            for (int column = 0; column < 200; ++column) {
                // Inside the image the pixel is taken from the frame, 160 to a row. Outside it the
                // marker has to be untouched.
                bool inside = row >= at_y && row < at_y + 96 && column >= at_x && column < at_x + 160;
                uint8_t want = inside ? expected[size_t((row - at_y) * 160 + column - at_x)] : 0xEE;
                ASSERT_EQ(Saw.Images[0][size_t(row * 200 + column)], want) << row << "," << column;
            }
        }
    }
}

TEST_F(MovieTest, ShowingAtOnceAndResettingThePlay)
{
    datakit::MovieSpec spec = Small_Spec();
    auto frames = Frames(spec, 6);
    Saw.ImageSize = spec.Width * spec.Height;
    MovieConfig config = Stepped_Config();
    ASSERT_EQ(Open(Movie(spec, frames), config), MOVIE_OK);
    EXPECT_EQ(Movie_Show_Frame(Handle), MOVIE_END);  // not started: nothing drawn
    EXPECT_EQ(Movie_Play(Handle, 1), 0);
    EXPECT_EQ(Movie_Show_Frame(Handle), MOVIE_END);  // frame 0 is shown already
    MovieData* data = Handle->Data;
    // Calls the draw step on its own, which leaves the frame drawn and waiting. That state does
    // not last within a normal pass.
    ASSERT_EQ(data->DrawRoutine(Handle), MOVIE_OK);   // frame 1 drawn, not shown
    MovieFrame* node = data->DrawnNode;
    EXPECT_EQ(data->ShownFrame, 0);
    EXPECT_EQ(Movie_Show_Frame(Handle), 0);
    EXPECT_EQ(data->ShownFrame, 1);
    // The node may be used again only once its frame has been shown.
    EXPECT_EQ(node->Flags, 0);  // freed for the loader
    EXPECT_EQ(Movie_Show_Frame(Handle), MOVIE_END);

    ASSERT_EQ(data->DrawRoutine(Handle), MOVIE_OK);  // frame 2, left unshown
    // One frame went through Movie_Play. The two drawn by direct calls are not in this count.
    EXPECT_EQ(Movie_Statistics(Handle).FramesDrawn, 1);
    Movie_Reset_Play(Handle);
    EXPECT_EQ(data->PlayFlags, 0u);
    EXPECT_EQ(Movie_Statistics(Handle).FramesDrawn, 0);
    // Playing starts afresh with the frame to draw; the unshown frame's node
    // does not hold up the loader.
    EXPECT_EQ(Movie_Play(Handle, 0), MOVIE_END);
    // Frame 2 is listed once, so the reset does not have it drawn a second time. The count below
    // is for frames 3, 4 and 5, played after the reset.
    EXPECT_EQ(Saw.Drawn, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Movie_Statistics(Handle).FramesDrawn, 3);
    Movie_Reset_Play(nullptr);
}

TEST(MovieFont, CaptionFontIsTheCurrentFont)
{
    std::vector<uint8_t> font = datakit::Write_Font(datakit::Game_Font_Design(datakit::GameFontNames[0]));
    testsupport::KeptFont kept;
    // A null font serves as a question: the call returns the current font and leaves it in place.
    const void* before = Set_Font(nullptr);
    EXPECT_EQ(Movie_Set_Font(font.data()), before);
    EXPECT_EQ(Set_Font(nullptr), font.data());
}

TEST(MovieConfigTest, DefaultsAndThePlayerIniFile)
{
    MovieConfig config;
    EXPECT_EQ(Movie_Default_Config(&config), int(sizeof(MovieConfig)));
    EXPECT_EQ(config.DrawMode, 19);
    EXPECT_EQ(config.BufferWidth, 320);
    EXPECT_EQ(config.BufferHeight, 200);
    EXPECT_EQ(config.FrameBuffers, 6);
    EXPECT_EQ(config.CodebookBuffers, 3);
    EXPECT_EQ(config.PlayOptions, MOVIE_PLAY_SOUND);
    EXPECT_EQ(config.Volume, 255);
    EXPECT_EQ(config.AudioChunkSize, 8192);
    EXPECT_EQ(config.AudioBufferSize, -1);
    EXPECT_EQ(std::string(Movie_Version()), "2.42");

    testsupport::TempDir dir;
    std::string path = dir.File("player.ini");
    {
        std::ofstream file(path);
        // The same key in another section must not count, nor one after the next section's head.
        // The blanks around "= 12" are dropped, and [player] is found although it is asked for as
        // Player below.
        file << "; movie player\n[Other]\nFrameRate=99\n[player]\nFrameRate = 12 \nDrawRate=15\n"
                "SoundEnabled=yes\nSingleStep=TRUE\nPort=220\nIRQ=7\nMonoOutput\n[Next]\nSlowPalette=1\n";
    }
    // The variable names the file to read. It is removed right after, so that it does not reach
    // other tests.
    setenv("VQACFG", path.c_str(), 1);
    Read_Movie_Config(&config);
    unsetenv("VQACFG");
    EXPECT_EQ(config.FrameRate, 12);
    EXPECT_EQ(config.DrawRate, 0);  // only "Variable" means -1
    // The value "yes" does not switch the sound on, and the default that had it on is overridden.
    EXPECT_EQ(config.PlayOptions & MOVIE_PLAY_SOUND, 0);
    EXPECT_NE(config.PlayOptions & MOVIE_PLAY_SINGLE_STEP, 0);
    EXPECT_NE(config.DrawOptions & MOVIE_DRAW_NO_DROP, 0);
    EXPECT_EQ(config.PlayOptions & MOVIE_PLAY_SLOW_PALETTE, 0);  // after the section's end
    EXPECT_EQ(config.PlayOptions & MOVIE_PLAY_MONO, 0);          // a key without "="
    // The port is read as a hexadecimal number without a prefix.
    EXPECT_EQ(config.Port, 0x220);
    EXPECT_EQ(config.IRQ, 7);
    EXPECT_EQ(config.DMA, -1);
    // The file sets neither of these. They show that the reader has defaults of its own, which
    // replace the -1 and 8192 seen above.
    EXPECT_EQ(config.AudioBufferSize, 32768);
    EXPECT_EQ(config.AudioChunkSize, 2048);

    char text[8];
    // Eight bytes hold seven characters and the final zero. The result is the length of what was
    // stored and not of the whole default.
    EXPECT_EQ(Get_Private_String("Player", "Missing", "fallback text", text, sizeof(text), path.c_str()), 7);
    EXPECT_STREQ(text, "fallbac");
    EXPECT_EQ(Get_Private_Int("Player", "IRQ", 5, path.c_str()), 7);
    // A file that cannot be opened gives the default, just like a missing key.
    EXPECT_EQ(Get_Private_Int("Player", "IRQ", 5, "/nonexistent/player.ini"), 5);
}

TEST(MovieConfigTest, ImageSetNames)
{
    testsupport::TempDir dir;
    std::string path = dir.File("set.ini");
    {
        std::ofstream file(path);
        // A scene gives its name, first and last picture and, if it has one, a palette. Scene1 has
        // pictures 10 to 14 and so covers frames 0 to 4, and Scene2 has 1 to 3 for frames 5 to 7.
        file << "[Path]\nRoot=C:\\ART\nPCX=FRAMES\\\n[Common]\nName=LOGOTYPE\n"
                "[Scenes]\nScene1=OPEN,10,14,OPENPAL\nScene2=CLOSE,1,3\n";
    }
    char name[80];
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 7, "VQG", name, sizeof(name)), 0);
    // The common name is cut to four letters and followed by the frame number itself. VQG has no
    // folder under [Path], which leaves two backslashes in a row.
    EXPECT_STREQ(name, "C:\\ART\\\\LOGO0007.VQG");
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 2, "PCX", name, sizeof(name)), 0);
    // Frame 2 is the third picture of Scene1, so 10 + 2 = 12.
    EXPECT_STREQ(name, "C:\\ART\\FRAMES\\OPEN0012.PCX");
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 6, "PCX", name, sizeof(name)), 0);
    // Frame 6 is the second picture of Scene2, hence 2. Scene names are not cut, as CLOSE keeps
    // its five letters.
    EXPECT_STREQ(name, "C:\\ART\\FRAMES\\CLOSE0002.PCX");
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 0, "PAL", name, sizeof(name)), 0);
    EXPECT_STREQ(name, "C:\\ART\\\\OPENPAL.PAL");
    // Scene2 names no palette.
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 6, "PAL", name, sizeof(name)), -1);
    // The scenes hold eight frames together, so 7 is the last.
    EXPECT_EQ(Build_Image_Set_Name(path.c_str(), 8, "PCX", name, sizeof(name)), -1);
}

TEST(DataKitMovie, TheLogoMovieIsInTheDataSetAndPlays)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(datakit::Write_Movie_Files(dir.Path()));
    std::ifstream in(dir.File("ENGLISH.VQA"), std::ios::binary);
    Bytes movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(movie.size(), 1000u);
    Files["ENGLISH.VQA"] = movie;
    // This test has no fixture, so it switches the clock over itself and has to undo that at its
    // end, along with the entry in Files.
    platform::Manual_Clock_Enable(true);
    std::vector<uint8_t> page(640 * 400);
    MovieConfig config;
    Movie_Default_Config(&config);
    config.DrawMode = 0;
    config.DrawOptions = MOVIE_DRAW_BUFFERED;
    // The page is as large as the picture, and the player draws straight into the test's memory.
    config.ImageBuffer = page.data();
    config.BufferWidth = 640;
    config.BufferHeight = 400;
    MovieHandle* handle = Movie_Alloc_Handle();
    Movie_Set_Reader(handle, Memory_Reader);
    ASSERT_EQ(Movie_Open(handle, "ENGLISH.VQA", &config), MOVIE_OK);
    EXPECT_EQ(handle->Header.ImageWidth, 640);
    EXPECT_NE(handle->Config.PlayOptions & MOVIE_PLAY_SOUND, 0);
    EXPECT_EQ(Movie_Play(handle, 0), MOVIE_END);
    MovieStatistics stats = Movie_Statistics(handle);
    EXPECT_EQ(stats.FramesLoaded, 45);
    // With sound running frames may be dropped, so only the sum is certain.
    EXPECT_EQ(stats.FramesDrawn + stats.Skipped, 45);
    EXPECT_EQ(stats.LoadError, 0);
    Movie_Free_Handle(handle);
    Files.clear();
    platform::Manual_Clock_Enable(false);
}

}  // namespace
