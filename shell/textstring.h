// The game's texts by number: numbers below 1000 are texts of the main table
// ("VANTREL.ENG"), numbers from 1000 on texts of the second table
// ("DEBUG.ENG") less 1000. The tables are loaded whole at start-up and
// checked: every offset inside the table, every text ended inside it.
#pragma once

// The loaded tables; null while a table is not loaded.
extern const void* SystemStrings;
extern const void* DebugStrings;

// The text of the number: "" past its table's last text; null while its
// table is not loaded and for a negative number.
const char* Text_String(int number);

// The number of texts of a well-formed table of size bytes; 0 when it is
// not one.
int Text_Table_Count(const void* table, int size);

// Table 1 from a plain "VANTREL.ENG" of the current directory when there is
// a well-formed one, else from the archives; table 2 "DEBUG.ENG" from the
// archives. A damaged table is not used (its texts read "").
void Load_Text_Tables();
// Forgets the tables (and frees a plain table read from disk).
void Free_Text_Tables();
