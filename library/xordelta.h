// XOR delta: the command stream that turns one animation frame into the next
// by combining bytes in by XOR (or, for a first frame, storing them).
//
//   0x00 n v          XOR the value v into the next n bytes
//   0x01-0x7F         XOR the n following bytes into the next n bytes
//   0x81-0xFF         skip (command & 0x7F) bytes
//   0x80 w (u16)      w = 0: end; 1..0x7FFF: skip w bytes;
//                     0x8000-0xBFFF: XOR run of w & 0x3FFF bytes that follow;
//                     0xC000-0xFFFF: then a value: XOR fill of w & 0x3FFF
// Asks of its caller: nothing but a destination as large as the frame.
#pragma once

// Applies a delta of delta_size bytes to a buffer of size bytes, up to the end
// command. False when the delta is corrupt: it runs past its own end without
// an end command, or a command reaches past the end of the buffer. The buffer
// may then be partly changed; nothing outside it is touched.
bool XOR_Delta_Apply(void* destination, void const* delta, int size, int delta_size);

// Applies a delta to a rectangle of width x height bytes whose rows lie pitch
// bytes apart (pitch >= width): positions run along a row and on to column 0
// of the next. With copy set, runs and fills store their bytes instead of
// combining them (the first frame of an animation). False as above, when a
// command reaches past the last row.
bool XOR_Delta_To_Page(void* page, void const* delta, int width, int pitch, bool copy, int height,
                       int delta_size);
