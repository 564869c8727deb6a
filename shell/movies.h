// Movie playback: movies by number or by name, full screen, with their
// colour interpolation tables, skippable with Escape when allowed, pausing
// while the window lacks the focus.
#pragma once

#include <cstdint>

#include "library/movie.h"

#include "model/tables.h"

// The names by movie number are the table's MovieNames; "x" is a number
// without a movie.
constexpr int MOVIE_COUNT = MOVIE_NAME_COUNT;
constexpr int MOVIE_NONE = -1;
constexpr int MOVIE_ENGLISH = 67;
constexpr int INTERPOLATION_SLOTS = 50;

extern bool MoviePlaying;
extern bool MovieStoppedByPlayer;
extern bool HighResMovie;
extern MovieConfig MovieSettings;

// The loaded interpolation tables (65,536 bytes each).
struct InterpolationTableSet {
    uint8_t* Tables[INTERPOLATION_SLOTS] = {};
    int Count = 0;
    int Next = 0;
    bool InUse = false;
};
extern InterpolationTableSet InterpolationTables;

// Plays the movie of the number; nothing for numbers outside the table or
// without a movie.
// The movie of the number has a file the game can read.
bool Movie_Available(int movie);
void Play_Movie_By_Number(int movie, int theme = -1, bool fade_after = true);
void Play_Movie(const char* name, int theme = -1, bool fade_after = true);
int Movie_Frame_Callback(uint8_t* image, int32_t frame);
int Movie_File_Reader(MovieHandle* handle, int operation, void* buffer, int32_t size);
void Apply_Game_Palette(const uint8_t* palette);
// The brief move toward white and back to black that a cut to black gets
// (around movies, after a briefing shown again). Black stays black: the
// step is taken on a copy.
void Flash_Black();
// Loads the ".VQP" tables (each checked against the file's size); the count
// loaded. Without append every slot is emptied first.
int Load_Interpolation_Tables(const char* name, bool append);
void Mirror_Interpolation_Table(uint8_t* table);
void Free_Interpolation_Tables();
