// LCW: the library's byte-oriented compression. A stream of commands emits
// literal bytes, fills, and copies of earlier output (relative to the current
// output position or absolute from its start), and ends with 0x80.
//
//   0x00-0x7F  2 bytes  relative copy: count (bits 6-4) + 3, distance
//                       (bits 3-0) << 8 | next byte
//   0x80       1 byte   end of the stream
//   0x81-0xBF  1 + n    literal run of n = bits 5-0 bytes
//   0xC0-0xFD  3 bytes  absolute copy: count (bits 5-0) + 3, u16 offset
//   0xFE       4 bytes  fill: u16 count, value byte
//   0xFF       5 bytes  long absolute copy: u16 count, u16 offset
//
// Copies run forward a byte at a time, so a source that overlaps the
// destination repeats what was just written.
// Asks of its caller: nothing but destinations large enough, as each routine
// says.
#pragma once

#include <cstdint>

// The most bytes one call of LCW_Pack takes: copy offsets are 16 bits.
constexpr int LCW_MAX_INPUT = 65536;

// Room the packer may need for length bytes of input. Data that does not
// compress comes out longer than it went in: all literals cost a command byte
// per 63 bytes, and alternating short copies and single literals cost 5 bytes
// for every 4.
constexpr int LCW_Pack_Bound(int length)
{
    return length + length / 4 + length / 63 + 8;
}

// Compresses length bytes (0..LCW_MAX_INPUT) into the destination, which holds
// at least LCW_Pack_Bound(length) bytes, and returns the compressed size with
// the end command. The search finds, at each position, the longest earlier
// match and, among equally long ones, the nearest.
int LCW_Pack(void const* source, void* destination, int length);

// The same output through a plain search over every earlier position. It is
// quadratic in the length and kept as the reference that LCW_Pack must match
// byte for byte.
int LCW_Pack_Exhaustive(void const* source, void* destination, int length);

// Expands a stream of source_size bytes until its end command into a
// destination of destination_size bytes. Returns the bytes produced, or -1
// when the stream is corrupt: it runs past its source without an end command,
// a copy reaches before the start of the output, or the output would not fit.
// Nothing is ever written outside the destination, but bytes of it past
// the output may be overwritten; nothing of the source past the end command
// is read.
int LCW_Unpack(void const* source, void* destination, int destination_size, int source_size);

// Like LCW_Unpack, but the destination size is a limit, not an error: the
// expansion stops once size bytes are produced, cutting the last command
// short, and returns size. A stream that ends earlier returns what it made;
// a corrupt one (as above) returns -1.
int LCW_Unpack_Limited(void const* source, void* destination, int size, int source_size);
