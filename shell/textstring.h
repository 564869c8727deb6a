// The game's texts by number: numbers below 1000 are texts of the main table
// ("VANTREL.ENG"), numbers from 1000 on texts of the second table
// ("DEBUG.ENG") less 1000. The tables are loaded whole at start-up.
#pragma once

// The loaded tables; null while a table is not loaded.
extern const void* SystemStrings;
extern const void* DebugStrings;

// The text of the number, or null when its table is not loaded (or the
// number is negative).
const char* Text_String(int number);
