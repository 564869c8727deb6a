/*
 * Plays full-screen movies and keeps their colours in step with the picture. Play_Movie_By_Number
 * turns a number into a name for Play_Movie, which blackens the screen, opens a movie handle and
 * runs it to its end or until the player stops it. The handle gets its bytes through
 * Movie_File_Reader, and Movie_Frame_Callback puts a frame on the screen. A low-resolution movie
 * also needs the tables from Load_Interpolation_Tables, which Apply_Game_Palette steps through as
 * the palette changes. HighResMovie, MovieSettings and InterpolationTables are shared state, so
 * they must be set before playback starts.
 */
#include "shell/movies.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>


#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/interpol.h"
#include "library/keyboard.h"
#include "library/mono.h"
#include "library/palette.h"
#include "library/sound.h"
#include "model/qvfile.h"
#include "platform/audio.h"
#include "net/session.h"
#include "shell/cmdline.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/moviepal.h"
#include "shell/palettes.h"
#include "shell/startup.h"
#include "shell/theme.h"
#include "shell/utility.h"

bool MoviePlaying = false;
bool MovieStoppedByPlayer = false;
// True copies HighResMoviePage to the screen unscaled. False doubles LowResPage with the
// interpolation tables.
bool HighResMovie = false;
MovieConfig MovieSettings = {};
InterpolationTableSet InterpolationTables;

// Set while the game runs with its debug keys; movies may then always be
// skipped.
bool DebugEnabled = false;

namespace {

constexpr uint16_t KEY_ESCAPE_EVENT = 0x101B;
constexpr int TABLE_FILE_BYTES = 32896;  // rows of 1, 2, .. 256 bytes

}  // namespace

void Flash_Black()
{
    PaletteClass step = BlackPalette;
    step.Fade_Toward(8, WhitePalette);
    Set_Palette(step);
    Set_Palette(BlackPalette);
}

// Asks only whether the file exists. Play_Movie may still decline the movie, as it does in the
// editor or outside a normal game.
bool Movie_Available(int movie)
{
    if (movie < 0 || movie >= MOVIE_COUNT) return false;
    const char* name = MovieNames[movie];
    if (name == nullptr || std::strcmp(name, "x") == 0) return false;
    std::string file_name = std::string(name) + ".VQA";
    QVFileClass file(file_name.c_str());
    return file.Exists();
}

void Play_Movie_By_Number(int movie, int theme, bool fade_after)
{
    // Numbers come from scenario files and triggers: anything outside the
    // table, or a number without a movie, plays nothing.
    if (movie < 0 || movie >= MOVIE_COUNT) return;
    const char* name = MovieNames[movie];
    if (name == nullptr || std::strcmp(name, "x") == 0) return;
    // Set before the call because Play_Movie picks its tables by it. It is cleared again below
    // because Play_Movie leaves it set when it returns early, for example on a missing file.
    if (movie == MOVIE_ENGLISH) HighResMovie = true;
    Play_Movie(name, theme, fade_after);
    HighResMovie = false;
}

// The file is probed before anything is touched, so a missing movie leaves the picture, the theme
// and the mouse cursor as they were. Past that point the screen is blackened and the theme queued
// even if the movie then fails to open.
void Play_Movie(const char* name, int theme, bool fade_after)
{
    if (EditorMode || Session.Type != GAME_NORMAL || name == nullptr || name[0] == '\0') return;
    std::string movie_file = std::string(name) + ".VQA";
    std::string table_file = std::string(name) + ".VQP";
    Debug_Screen_Set_Cursor(0, 0);
    Debug_Screen_Printf("[%s]", movie_file.c_str());
    {
        QVFileClass probe(movie_file.c_str());
        if (!probe.Exists()) return;
    }
    Prepare_Movie_Player();
    Hide_Mouse_Cursor();
    ThemePlayer.Queue_Theme(theme);
    BlackPalette.Set_Gradually(15, Background_Service);
    Clear_View_Locked(VisiblePage, 0);
    Flash_Black();
    // Keys pressed before the movie must not reach Movie_Frame_Callback, where a waiting Escape
    // could end it on its first frame.
    Flush_Key_Events();
    // MovieSettings outlives the call, so the sound bit is set or cleared anew for each movie.
    if (QuietMode || !SoundAvailable || Sound_System_State() <= 0) MovieSettings.PlayOptions &= ~MOVIE_PLAY_SOUND;
    else MovieSettings.PlayOptions |= MOVIE_PLAY_SOUND;

    // The movie's clock is its sound: the device runs while it plays, also
    // when a loss of the focus stopped it (the frames then wait for the
    // focus themselves).
    if (platform::AudioBuffer* primary = Sound_Primary_Buffer()) platform::Audio_Play(primary, true);
    MovieHandle* handle = Movie_Alloc_Handle();
    // A program that ends while the movie plays (its window closed) leaves
    // through here too: the handle, its sound and its timers go with it.
    struct HandleGuard {
        // A reference to the local pointer, not a copy: the normal path frees the handle and sets
        // it to null, and the destructor then sees null and does not free it twice.
        MovieHandle*& Handle;
        ~HandleGuard()
        {
            if (Handle == nullptr) return;
            Movie_Free_Handle(Handle);
            MoviePlaying = false;
        }
    } guard{handle};
    if (handle != nullptr) {
        Movie_Set_Reader(handle, Movie_File_Reader);
        if (Movie_Open(handle, movie_file.c_str(), &MovieSettings) == MOVIE_OK) {
            MovieStoppedByPlayer = false;
            bool low = !HighResMovie;
            // Loaded before Movie_Play, since the first palette change already takes a table.
            if (low) Load_Interpolation_Tables(table_file.c_str(), false);
            Clear_View_Locked(LowResPage, 0);
            MoviePlaying = true;
            Movie_Play(handle, 0);
            Movie_Close(handle);
            MoviePlaying = false;
            if (low) Free_Interpolation_Tables();
            HighResMovie = false;
            Set_Primary_Sound_Format();
            // A stopped movie leaves its last picture behind, so the screen is cleared and the
            // fade is made even if the caller asked for none.
            if (MovieStoppedByPlayer) {
                Clear_View_Locked(VisiblePage, 0);
                fade_after = true;
            }
        }
        Movie_Free_Handle(handle);
        handle = nullptr;
    }
    if (fade_after) {
        BlackPalette.Set_Gradually(15, Background_Service);
        Clear_View_Locked(VisiblePage, 0);
        Flash_Black();
    }
    Show_Mouse_Cursor();
}

// Returns 1 only when an allowed Escape ends the movie, else 0. One waiting key is taken and the
// others are thrown away, so Escape counts only when it is the key taken.
int Movie_Frame_Callback(uint8_t* image, int32_t frame)
{
    (void)image;
    (void)frame;
    uint16_t key = 0;
    if (Peek_Key_Event_Lower() != 0) {
        key = Wait_Key_Event_Lower();
        Flush_Key_Events();
    }
    // Comes before the scaling below because it may also replace InterpolationTable, which belongs
    // to the new colours.
    Apply_Pending_Movie_Palette();
    if (HighResMovie) {
        Copy_View(HighResMoviePage, VisibleView);
    } else {
        Scale_Interpolated_2X(LowResPage, VisibleView, nullptr);
    }
    Background_Service();
    if ((MovieSkipAllowed || DebugEnabled) && key == KEY_ESCAPE_EVENT) {
        Flush_Key_Events();
        MovieStoppedByPlayer = true;
        return 1;
    }
    if (!HasFocus) {
        Movie_Stop_Audio();
        // Holds the movie on this frame until the focus returns. A closed window can never regain
        // it, so that ends the wait too.
        while (!HasFocus) {
            Pump_Messages();
            Pump_Window_Messages();
            if (!platform::Main_Window_Exists()) break;
            platform::Sleep_Milliseconds(16);
        }
    }
    return 0;
}

// The open file lives in the handle's ReaderValue between calls: opening creates it, closing
// deletes it and stores 0. For opening, buffer is the file name. 0 means success and 1 failure,
// and a read that comes up short is a failure.
int Movie_File_Reader(MovieHandle* handle, int operation, void* buffer, int32_t size)
{
    auto* file = reinterpret_cast<QVFileClass*>(handle->ReaderValue);
    switch (operation) {
    case MOVIE_READ_OPEN: {
        delete file;
        file = new QVFileClass(static_cast<const char*>(buffer));
        handle->ReaderValue = reinterpret_cast<uintptr_t>(file);
        return file->Open(READ) ? 0 : 1;
    }
    case MOVIE_READ_CLOSE:
        delete file;
        handle->ReaderValue = 0;
        return 0;
    case MOVIE_READ_DATA:
        if (file == nullptr) return 1;
        return file->Read(buffer, size) < size ? 1 : 0;
    case 6:
        return 1;
    case MOVIE_READ_SKIP:
        if (file == nullptr) return 1;
        {
            // The skip is relative, so the position before it gives the one expected after: from
            // 1000, a skip of 200 must land on 1200.
            int before = file->Seek(0, 1);
            return file->Seek(size, 1) != before + size ? 1 : 0;
        }
    default:
        return 0;
    }
}

// Works on a masked copy, so the caller's colours stay unbrightened and can be passed in again
// without growing brighter each time.
void Apply_Game_Palette(const uint8_t* palette)
{
    uint8_t colours[PALETTE_BYTES];
    for (size_t i = 0; i < PALETTE_BYTES; ++i) colours[i] = palette[i] & 0x3F;
    Brighten_Palette(colours, 15, 15, 15, 63);
    if (InterpolationTables.InUse && InterpolationTables.Count > 0) {
        // One table per palette change; past the last the last one holds.
        int index = InterpolationTables.Next < InterpolationTables.Count ? InterpolationTables.Next
                                                                          : InterpolationTables.Count - 1;
        if (InterpolationTables.Tables[index] != nullptr) {
            std::memcpy(InterpolationTable, InterpolationTables.Tables[index], INTERPOLATION_TABLE_SIZE);
            InterpolationStale = false;
        }
        // Next stops at Count: with three tables, successive palette changes use tables 0, 1, 2, 2
        // and so on.
        if (InterpolationTables.Next < InterpolationTables.Count) ++InterpolationTables.Next;
    }
    Set_Palette(colours);
}

// The file holds row i only up to column i. The rest is copied across the diagonal, so entry (3,
// 7) at index 775 comes from (7, 3) at index 1795, and a pair of colours gives the same result in
// either order.
void Mirror_Interpolation_Table(uint8_t* table)
{
    if (table == nullptr) return;
    for (int i = 0; i < 256; ++i) {
        for (int j = i + 1; j < 256; ++j) table[i * 256 + j] = table[j * 256 + i];
    }
}

void Free_Interpolation_Tables()
{
    for (uint8_t*& table : InterpolationTables.Tables) {
        delete[] table;
        table = nullptr;
    }
    InterpolationTables.Count = 0;
    InterpolationTables.Next = 0;
    InterpolationTables.InUse = false;
}

// With append, new tables follow those already held, but the result counts only the ones added by
// this call. Next goes back to 0 either way, so the first palette change uses the first table.
int Load_Interpolation_Tables(const char* name, bool append)
{
    if (!append) Free_Interpolation_Tables();
    QVFileClass file(name);
    // A movie without tables of its own borrows this file's.
    if (!file.Exists()) file.Set_Name("AAGUN.VQP");
    if (!file.Exists() || !file.Open(READ)) {
        InterpolationTables.Next = 0;
        return 0;
    }
    InterpolationTables.InUse = false;
    uint8_t head[4];
    int loaded = 0;
    int size = file.Size();
    if (file.Read(head, 4) == 4) {
        uint32_t count = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
        // The count must agree with what the file holds.
        uint32_t held = size >= 4 ? static_cast<uint32_t>(size - 4) / TABLE_FILE_BYTES : 0;
        // A file of 65,796 bytes holds (65,796 - 4) / 32,896 = 2 tables, so a head that claims 5
        // is cut to 2.
        if (count > held) count = held;
        int slot = InterpolationTables.Count;
        for (uint32_t t = 0; t < count && slot < INTERPOLATION_SLOTS; ++t) {
            auto* table = new (std::nothrow) uint8_t[INTERPOLATION_TABLE_SIZE];
            if (table == nullptr) break;
            std::memset(table, 0, INTERPOLATION_TABLE_SIZE);
            bool ok = true;
            for (int row = 0; row < 256 && ok; ++row) ok = file.Read(table + row * 256, row + 1) == row + 1;
            // A table cut short is dropped and ends the loading. The slot number moves on only
            // after a whole table, so Count never covers a partial one.
            if (!ok) {
                delete[] table;
                break;
            }
            Mirror_Interpolation_Table(table);
            InterpolationTables.Tables[slot++] = table;
            ++loaded;
        }
        InterpolationTables.Count = slot;
        InterpolationTables.InUse = slot > 0;
    }
    file.Close();
    InterpolationTables.Next = 0;
    return loaded;
}
