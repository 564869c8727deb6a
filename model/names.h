// Name matching for the game's name tables: INI and scenario names are
// compared without regard to the case of ASCII letters.
#pragma once

// True when both texts are given and equal ignoring ASCII case.
bool Same_Name(const char* a, const char* b);

// The position of the first name of the table that equals the text, -1 for
// none or a null text.
int Name_Index(const char* const* names, int count, const char* name);

// The position of the first record of a type table whose IniName equals the
// text, ignoring case; -1 for none or a null text.
template <class Record, int N>
int Table_Index_By_Name(const Record (&table)[N], const char* name)
{
    for (int i = 0; i < N; ++i) {
        if (Same_Name(table[i].IniName, name)) {
            return i;
        }
    }
    return -1;
}

// The record at a position of a type table; null outside it.
template <class Record, int N>
const Record* Table_Record(const Record (&table)[N], int index)
{
    return index >= 0 && index < N ? &table[index] : nullptr;
}
