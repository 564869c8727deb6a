// Text tables: every message the game shows is a text of a table by number.
// A table is a data file loaded whole: N little-endian 16-bit offsets (the
// first offset, 2 x N, marks where the offsets end) followed by the texts,
// each NUL-terminated.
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
