// Shape sets: the library's small-picture format (the mouse cursors among
// others). A set is a count and a table of offsets, then the shapes; each
// shape is a 10-byte packed header, an optional 16-entry colour table and
// run-coded pixels, LCW-compressed unless the header says otherwise. Sets are
// read in place, as loaded.
//
//   shape header: u16 flags (1 colour table, 2 stored uncompressed), u8
//   current height, u16 width, u8 full height, u16 a word nobody reads, u16
//   length of the uncompressed pixel data
//   pixel data: a non-zero byte is a pixel; 0 and a count c are c
//   transparent pixels
// Asks of its caller: nothing (reads the caller's sets in place).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SHAPE_HEADER_SIZE = 10;
constexpr int SHAPE_COLOUR_TABLE_SIZE = 16;
constexpr uint16_t SHAPE_HAS_COLOUR_TABLE = 0x0001;
constexpr uint16_t SHAPE_UNCOMPRESSED = 0x0002;

int Shape_Frame_Count(void const* set);
void* Shape_From_Set(void const* set, int index);
int Shape_Height(void const* shape);
int Set_Shape_Height(void* shape, int height);
int Restore_Shape_Height(void* shape);
int Shape_Width(void const* shape);
int Shape_Full_Height(void const* shape);
int Shape_Stored_Word(void const* shape);
int Shape_Flags(void const* shape);
int Shape_Data_Length(void const* shape);
int Shape_Word_Before(void const* address, int n);

// Whether a set of size bytes holds what its table says: every shape's
// header, colour table and data lie inside it, and compressed data expands
// to the stated length. Loaders check a set once before it is read in place.
bool Shape_Set_Check(void const* set, size_t size);

// Decodes a shape's run-coded pixels (data of data_size bytes, which must
// be the uncompressed form) into width x height bytes, 0 for transparent;
// a colour table, when given, maps each pixel code. False, with the output
// cleared, when the data ends early or its runs pass the picture's end.
bool Shape_Decode_Pixels(uint8_t const* data, int data_size, int width, int height, uint8_t const* colours,
                         uint8_t* output);
