// Tables shared by many classes (the land table and the name tables through
// which INI text, the editor and the debug displays name things) and the
// program's tiny value helpers.
#pragma once

#include <cstdint>

#include "library/fixed.h"

// Kinds of ground, as every map cell stores them.
constexpr int LAND_COUNT = 9;
// Movement kinds that index a land row's speeds: foot, track, wheel, winged,
// float.
constexpr int LAND_SPEED_COUNT = 5;

// One row of the land table: the speed fraction of each movement kind on
// this ground, and whether it can be built on.
struct LandRowClass {
    FixedClass Speed[LAND_SPEED_COUNT];
    int32_t Buildable;
};

// Indexed by land kind; empty (all 0) until the rules fill it from the land
// sections of "RULES.INI".
extern LandRowClass LandTable[LAND_COUNT];
// The rules section names of the land kinds, by land kind.
extern const char* const LandNames[LAND_COUNT];

constexpr int SPECIAL_WEAPON_NAME_COUNT = 9;
constexpr int QUARRY_NAME_COUNT = 12;
constexpr int FORMATION_NAME_COUNT = 9;
constexpr int SOURCE_NAME_COUNT = 5;
constexpr int ARMOR_NAME_COUNT = 5;
constexpr int CRATE_COUNT = 18;
constexpr int MOVIE_NAME_COUNT = 92;

extern const char* const SpecialWeaponNames[SPECIAL_WEAPON_NAME_COUNT];
extern const int SpecialWeaponTexts[SPECIAL_WEAPON_NAME_COUNT];
extern const char* const SpecialWeaponIcons[SPECIAL_WEAPON_NAME_COUNT];
extern const char* const QuarryNames[QUARRY_NAME_COUNT];
extern const char* const FormationNames[FORMATION_NAME_COUNT];
extern const char* const SourceNames[SOURCE_NAME_COUNT];
extern const char* const ArmorNames[ARMOR_NAME_COUNT];
extern const char* const CrateNames[CRATE_COUNT];
// The rules' [Powerups] may replace these.
extern int CrateShares[CRATE_COUNT];
extern int CrateAnims[CRATE_COUNT];
// Each kind's value: an integer, or a fixed fraction (raw 8.8) where the
// rules wrote one.
extern int CrateData[CRATE_COUNT];
// The movie of each movie number; "x" marks a number without a movie.
extern const char* const MovieNames[MOVIE_NAME_COUNT];

// low when value < low, else the smaller of value and high.
inline int Clamp(int value, int low, int high)
{
    if (value < low) {
        return low;
    }
    return value < high ? value : high;
}

inline int32_t Max_Int(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t Min_Int(int32_t a, int32_t b) { return a < b ? a : b; }
inline int32_t Min_Value(int32_t a, int32_t b) { return a < b ? a : b; }
inline uint32_t Max_Unsigned(uint32_t a, uint32_t b) { return a > b ? a : b; }
// The 16-bit forms compare the low 16 bits as signed numbers.
inline int32_t Max_Int16(int32_t a, int32_t b)
{
    return static_cast<int16_t>(a) > static_cast<int16_t>(b) ? static_cast<int16_t>(a) : static_cast<int16_t>(b);
}
inline int32_t Min_Int16(int32_t a, int32_t b)
{
    return static_cast<int16_t>(a) < static_cast<int16_t>(b) ? static_cast<int16_t>(a) : static_cast<int16_t>(b);
}
// Negates a negative value (so the most negative value stays itself, as the
// two's-complement machine gives it).
inline int32_t Abs_Int(int32_t value)
{
    return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}
