// The three theaters (map climates) and their table: the name written in
// scenario files, the root name of the theater's archive and palette
// ("%s.MIX", "%s.PAL") and the extension of theater-specific shape files.
#pragma once

#include <cstddef>
#include <cstdint>

enum TheaterType : int8_t {
    THEATER_NONE = -1,
    THEATER_TEMPERATE = 0,
    THEATER_SNOW = 1,
    THEATER_INTERIOR = 2,
    THEATER_COUNT = 3,
};

struct TheaterDataType {
    char Name[16];
    char Root[10];
    char Suffix[4];
};

extern const TheaterDataType Theaters[THEATER_COUNT];

// The theater whose images were loaded last; the type classes' theater
// loaders share it and load nothing for it. THEATER_NONE at start, and
// setting THEATER_NONE forces the next theater load to load again.
extern int LastTheater;

// A theater loader's look-up of a file in the cached archives, checked
// before anything reads it in place: an icon set whose header, tables and
// icon map do not lie within the file, or a keyframe shape whose frame
// table or frames do not, counts as missing (null).
const void* Find_Icon_Set(const char* name);
const void* Find_Keyframe_Shape(const char* name);
// The same for a set of plain shapes (the flag's): every shape within it.
const void* Find_Shape_Set(const char* name);
// The same check on a block of memory of the given size.
bool Keyframe_Shape_Check(const void* shape, size_t size);
