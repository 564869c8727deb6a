// Text tables: every message the game shows is a text of a table by number.
// A table is a data file loaded whole: N little-endian 16-bit offsets (the
// first offset, 2 x N, marks where the offsets end) followed by the texts,
// each NUL-terminated.
// Asks of its caller: the table loaded by the caller and only the game's own
// text numbers.
#pragma once

// The first built-in text number; the internet dialogs' few texts are not in
// the data files.
constexpr int TXT_BUILTIN_FIRST = 4567;
constexpr int TXT_BUILTIN_COUNT = 22;

// The text of that number in the table: null for a null table or a negative
// number; from TXT_BUILTIN_FIRST on the built-in text (null past the last
// one), whatever the table. No bound against the table's size is checked:
// callers pass only the game's own text numbers.
const char* Text_From_Table(const void* table, int number);

// Packed text: a byte with its top bit set stands for a pair of characters,
// a lead (bits 3..6) of the sixteen commonest and one of its eight
// commonest followers (bits 0..6, which also pick the lead's row of eight).
// Other bytes stand for themselves, except the escape byte TEXT_ESCAPE: the
// byte after it is a character minus 127 (modulo 256), for characters with
// the top bit set and for the escape byte itself. The window printer
// (textwin.h) shows such pairs too.
extern const char PackedFirst[16];
extern const char PackedSecond[128];
constexpr unsigned char TEXT_ESCAPE = 27;

inline char Packed_Lead(unsigned char byte)
{
    return PackedFirst[(byte >> 3) & 0x0F];
}

inline char Packed_Follower(unsigned char byte)
{
    return PackedSecond[byte & 0x7F];
}

// Packs length characters of text into packed, which has room for size
// bytes: the packed length, or -1 when it does not fit (what was written is
// then incomplete). Room for twice the length always suffices: only an
// escaped character takes two bytes.
int Pack_Text(const char* text, int length, char* packed, int size);

// Unpacks length packed bytes into text, which has room for size
// characters: the text's length, or -1 when it does not fit or the packed
// bytes end in the middle of an escape.
int Unpack_Text(const char* packed, int length, char* text, int size);
