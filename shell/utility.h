// Shell utilities: whole files and packed pictures into memory, the fading
// and translucency tables built from a palette, the text window table, and
// a copy of one view onto another.
#pragma once

#include <cstdint>

#include "library/file.h"
#include "library/memory.h"
#include "library/palette.h"

class ViewPortClass;

// The whole file in a new array (delete[] by the caller), its size in *size
// when given; null when the file is missing, empty or cannot be read whole,
// or the memory is not there.
uint8_t* Load_File_Into_Memory(FileClass& file, int* size = nullptr);

// The packed picture of the name (found in the archives or on disk) into
// the destination; the expanded length, 0 when it cannot be read.
int Load_Packed_Picture(const char* name, const BufferClass& work, const BufferClass& destination,
                        void* palette = nullptr);

// Table sets: a 256-byte index (colour to table number, 255 none) and one
// 256-byte table per entry. An entry is {selecting colour, target colour,
// fraction in 256ths, unused}.
struct FadingEntry {
    uint8_t Color;
    uint8_t Target;
    uint8_t Fraction;
    uint8_t Unused;
};
int Fading_Tables_Size(int count);
// The block (allocated with new[] when none is given); the given block
// untouched for a count of 0 or no entries (or, for fading, no palette);
// null when it cannot be allocated.
uint8_t* Build_Fading_Tables(const PaletteClass* palette, const FadingEntry* entries, int count, uint8_t* block);
uint8_t* Make_Translucent_Table_Set(const PaletteClass* palette, const FadingEntry* entries, int count,
                                    uint8_t* block);
// One table over all 256 colours: each colour moved the fraction toward the
// target's and matched to the nearest palette colour.
uint8_t* Make_Fading_Table(const PaletteClass& palette, uint8_t* table, int target, int fraction);
// Colours 0 and 241..255 keep themselves; 1..240 are moved the fraction
// toward the colour's and matched among 240..254.
uint8_t* Build_Translucent_Table(const PaletteClass& palette, uint8_t* table, int colour, int fraction);

// Sets one entry of the text window table.
void Set_Window_Rect(int window, int x, int y, int width, int height);

// Copies the source view onto the destination at their own places, the
// smaller of the two sizes: a display blit when both are display surfaces,
// else a locked copy.
void Copy_View(ViewPortClass& source, ViewPortClass& destination);
