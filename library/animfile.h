// Animation files: short full-frame animations stored as LCW-compressed XOR
// deltas between consecutive frames, with a loop delta from the last frame
// back to the first. An open animation is one block of memory: a 43-byte
// header, the work image (unless frames go straight into the view), the
// delta buffer and, when loaded, the frame data.
//
//   file header: u16 frames n, i16 x, i16 y, u16 width, u16 height, u16
//   delta size (the block needs this + 6 bytes beyond the work image), u16
//   flags (1 palette, 2 first frame combined with the view by XOR)
//   then n + 2 u32 offsets (n: the loop delta, n + 1: the end; 0 absent),
//   the 768-byte palette, the deltas; offsets count as if there were no
//   palette.
// Reads through the numbered file handles (library/archfile.h): asks what
// they ask.
#pragma once

#include <cstdint>

class ViewPortClass;

constexpr int ANIMATION_HEADER_SIZE = 43;

// Options.
constexpr unsigned ANIMATION_STREAM = 1;    // read the deltas from the file as they are needed
constexpr unsigned ANIMATION_NO_IMAGE = 2;  // frames are drawn straight into the view

// Flags of an open animation.
constexpr uint16_t ANIM_CALLER_MEMORY = 0x01;
constexpr uint16_t ANIM_OWN_MEMORY = 0x02;
constexpr uint16_t ANIM_STREAMING = 0x04;
constexpr uint16_t ANIM_LOADED = 0x08;
constexpr uint16_t ANIM_WORK_IMAGE = 0x10;
constexpr uint16_t ANIM_NO_LOOP = 0x20;
constexpr uint16_t ANIM_NO_FIRST = 0x40;
constexpr uint16_t ANIM_PALETTE = 0x100;
constexpr uint16_t ANIM_XOR_FIRST = 0x200;

// Opens a file by name (disk or archives). Null when it cannot be opened,
// its header and offsets do not hold together, or the memory does not do.
void* Open_Animation_File(const char* name, void* memory, int32_t memory_size, unsigned options,
                          uint8_t* palette);
// Brings the picture to the frame and draws it at (x, y) plus the file's
// offsets. False for a null animation, a frame out of range, a view that
// cannot be locked, or (without a work image) a picture that would not lie
// inside the view.
bool Draw_Animation_Frame(void* animation, ViewPortClass& view, int frame, int x, int y);
void Close_Animation_File(void* animation);

int Animation_Frames(void const* animation);
int Animation_X(void const* animation);
int Animation_Y(void const* animation);
int Animation_Width(void const* animation);
int Animation_Height(void const* animation);
int Animation_Has_Palette(void const* animation);
int32_t Animation_Buffer_Size(void const* animation);
// The frame the picture shows (the frame count before the first draw).
int Animation_Current_Frame(void const* animation);
// Deltas applied so far, for tests of the path taken.
uint32_t Animation_Steps_Taken();
