// Base64 in the standard alphabet (A-Z a-z 0-9 + /, "=" to pad): raw bytes
// inside INI text. In decoding, any byte outside the alphabet (line ends,
// blanks, anything else) is skipped, and "=" ends the data: nothing after it
// is decoded.
// Asks of its caller: nothing (plain functions over the caller's buffers).
#pragma once

// Encodes groups of 3 bytes into 4 characters while input remains and 4
// characters still fit; a last group of 2 bytes ends in "=", of 1 in "==".
// Adds a NUL when room is left. Returns the characters written (without the
// NUL); 0 when an argument is null or 0.
int Base64_Encode(const void* source, int length, void* destination, int size);

// Decodes while input and room remain; a group of 2, 3 or 4 characters gives
// 1, 2 or 3 bytes. Returns the bytes written; 0 when an argument is null or 0.
int Base64_Decode(const void* source, int length, void* destination, int size);

namespace base64 {

// The 6-bit value of an alphabet character; PAD for "=", SKIP for the rest.
constexpr int PAD = -2;
constexpr int SKIP = -1;
int Value_Of(unsigned char character);
// The 4 characters of a group of 1..3 bytes (padded with "=").
void Encode_Group(const unsigned char* bytes, int count, unsigned char* characters);
// The 0..3 bytes of a group of count values (0..4); returns how many.
int Decode_Group(const unsigned char* values, int count, unsigned char* bytes);

}  // namespace base64
