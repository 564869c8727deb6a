// PCX pictures: 8-bit run-length pictures with a 256-colour palette at the
// end of the file, read into pixel memory and written from it (frame
// captures, screen shots). Palettes in memory have 6-bit components, the
// file 8-bit ones.
//
//   128-byte header: u8 manufacturer 10, u8 version 5, u8 encoding 1, u8 bits
//   per pixel 8, i16 x min, y min, x max, y max, u16 resolutions, 48 bytes
//   of 16-colour palette, u8 0, u8 planes 1, u16 bytes per line, u16
//   palette type 1, 58 bytes of filler
//   pixels: a byte above 0xC0 is a run of (byte - 0xC0) copies of the next
//   byte; any other byte is one pixel
//   then 0x0C and 768 bytes of palette
// Reads through the archive-aware file (library/archfile.h): asks what it asks.
#pragma once

#include <cstdint>

class FileClass;

constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_LONGEST_RUN = 47;  // the writer's cut (code 0xEF)
// The most pixels a picture may have (4,096 x 4,096).
constexpr int64_t PCX_LARGEST_PICTURE = 4096 * 4096;

struct PCXInfo {
    int Width = 0;
    int Height = 0;
    int BytesPerLine = 0;
};

// Reads the header of an open file and checks it: manufacturer 10, version
// 5, 8 bits per pixel, a positive size within 32,767 each way and
// PCX_LARGEST_PICTURE in all, stored lines at least as long as the picture
// is wide, and no more stored bytes than the rest of the file can code.
bool Read_PCX_Header(FileClass& file, PCXInfo& info);

// Decodes the first `lines` lines of the picture into memory of memory_size
// bytes (rows of Width bytes), reading on from the end of the header. Runs
// are cut at the end of what is kept: nothing is written past
// lines x Width. False when the file ends before them or memory is short.
bool Read_PCX_Pixels(FileClass& file, const PCXInfo& info, int lines, uint8_t* memory, int32_t memory_size);

// Reads the palette (the file's last 768 bytes) as 6-bit components.
bool Read_PCX_Palette(FileClass& file, uint8_t* palette);

// The run-length code of one line into out (room for 2 x count bytes);
// returns the bytes made.
int PCX_Encode_Line(const uint8_t* pixels, int count, uint8_t* out);
// The 128-byte header the writer puts before a width x height picture.
void PCX_Make_Header(int width, int height, uint8_t header[PCX_HEADER_SIZE]);

void Write_PCX_Line(FileClass& file, int count, const uint8_t* pixels);
// Writes a picture of rows `stride` bytes apart as a whole PCX file with the
// 6-bit palette. The file is opened for writing and closed again when it was
// not open already.
void Write_PCX_Pixels(FileClass& file, const uint8_t* pixels, int width, int height, int stride,
                      const uint8_t* palette);

class PixelBufferClass;
class ViewPortClass;

// Reads a picture by name (on disk or in the archives) into a new pixel
// buffer in plain memory, which the caller deletes; the 6-bit palette into
// palette when given. With caller memory of memory_size bytes the buffer
// lies there and holds as many whole lines as fit, less one. Null when the
// file is missing, its header refused, its data short, or memory lacking.
PixelBufferClass* Read_PCX_File(const char* name, uint8_t* palette, void* memory, int32_t memory_size);
// Reads a picture and copies it to the view's top-left corner, clipped;
// nothing when it cannot be read.
void Load_PCX_Into_View(const char* name, ViewPortClass& view, uint8_t* palette);
// Writes a pixel buffer as a PCX file (see Write_PCX_Pixels); 0.
int Write_PCX_File(FileClass& file, PixelBufferClass& buffer, const uint8_t* palette);
