// The one way the display code reads its data files (fonts, palettes, the
// interpolation tables) and writes a table back. It goes through the
// program's file classes once they serve the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads the whole file; false when it cannot be opened or read, or holds
// more than max_size bytes.
bool Read_Data_File(const char* name, std::vector<uint8_t>& data, size_t max_size);
bool Data_File_Exists(const char* name);
// Writes the bytes to a new file; false when it cannot be written.
bool Write_Data_File(const char* name, const void* data, size_t size);
