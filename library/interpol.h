// Interpolated 2x scaling: doubles a 320-wide picture into a view, the new
// pixels between two source pixels taking the palette colour nearest their
// average from a 64 KB colour-pair table. The colour between a and b is
// entry b x 256 + a.
// Asks of its caller: the palette to build the table from
// (InterpolationPalette); tables are read and written through
// library/readfile.h.
#pragma once

#include <cstddef>
#include <cstdint>

class ViewPortClass;

constexpr size_t INTERPOLATION_TABLE_SIZE = 65536;

extern uint8_t InterpolationTable[INTERPOLATION_TABLE_SIZE];
extern const uint8_t* InterpolationPalette;  // 768 bytes of 6-bit components
extern bool InterpolationStale;
extern int InterpolationMode;  // 0 even lines only, 1 lines doubled, 2 odd lines interpolated

inline uint8_t Interpolated_Pair(const uint8_t* table, uint8_t a, uint8_t b)
{
    return table[b * 256 + a];
}

void Scale_Interpolated_2X(ViewPortClass& source, ViewPortClass& destination, const char* table_name);
// Reads the table when the file exists and holds exactly 65,536 bytes.
bool Load_Interpolation_Table(const char* name);
// Writes the table only when no such file exists yet.
bool Save_Interpolation_Table(const char* name);
void Build_Interpolation_Table();
// The same from any palette into any table (the data kit writes the tables).
void Build_Interpolation_Table(const uint8_t* palette, uint8_t* table);
void Brighten_Palette(uint8_t* palette, int red_percent, int green_percent, int blue_percent, int ceiling);
// Hooks that do nothing.
void* Null_Operation(void* argument);
void Null_Function();
