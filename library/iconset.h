// Icon sets: many small tiles of one size (the theaters' 24x24 map tiles)
// with a map from icon numbers to stored tiles, loaded whole and read in
// place.
//
//   header (40 bytes): i16 icon width, i16 icon height, i16 icon count (the
//   map's entries when there is one), i16 loader-owned flag, u16 map width,
//   u16 map height, u32 size of the set, u32 offset of the pixels, 8 bytes,
//   u32 offset of the transparency bytes, u32 offset of the land codes, u32
//   offset of the icon map (one byte per icon number: the stored icon;
//   255 = nothing)
// Reads through the archive-aware file (library/archfile.h): asks what it asks.
#pragma once

#include <cstddef>
#include <cstdint>

class FileClass;

constexpr int ICON_SET_HEADER_SIZE = 40;

uint8_t* Icon_Set_Map(void const* set);
int Icon_Width(void const* set);
int Icon_Height(void const* set);
int Icon_Count(void const* set);
int32_t Icon_Set_Size(void const* set);
uint8_t* Icon_Set_Data(void const* set);
uint8_t* Icon_Set_Transparency(void const* set);
// The map's width and height in icons and the land codes (one byte per
// position), which the templates read.
int Icon_Map_Width(void const* set);
int Icon_Map_Height(void const* set);
uint8_t* Icon_Set_Land_Codes(void const* set);
// The number of stored icons: the pixel bytes up to the next section.
int Icon_Stored_Count(void const* set);

// Whether a set of size bytes is whole: the header's size within it, the
// pixels, the transparency bytes, the land codes and the map inside the set,
// and every map entry naming a stored icon or 255. Loaders check a set once
// before it is read in place.
bool Icon_Set_Check(void const* set, size_t size);

// Reads an icon set stored as an IFF form "ICON" (chunks "SINF", "SSET",
// "TRNS", "MAP ") from an open file into memory of memory_size bytes, or
// into memory of its own (freed by Free_Icon_Set) when memory is null. Null
// when the form is not one or its chunks do not fit.
void* Load_Icon_Set(FileClass& file, void* memory, int32_t memory_size);
// The same by name, on disk or in the archives; null when it is missing.
void* Load_Icon_Set(const char* name, void* memory, int32_t memory_size);
void Free_Icon_Set(void* set);
