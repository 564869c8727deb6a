// The one way the display code reads its data files (fonts, palettes, the
// interpolation tables) and writes a table back. Reads go through a file
// class that a maker hands out: by default the archive-aware file
// class (disk first, the plain name then the search path, then the open
// archives); tests may put another class in its place. Writes always go to
// disk.
// Asks of its caller: nothing beyond the archive file's (library/archfile.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class FileClass;

// Makes the file object a data file is read through (not yet named).
using DataFileMaker = std::unique_ptr<FileClass> (*)();
// Installs a maker (null restores the default); returns the previous one.
DataFileMaker Set_Data_File_Maker(DataFileMaker maker);

// Reads the whole file; false when it cannot be found, opened or wholly
// read, or holds more than max_size bytes.
bool Read_Data_File(const char* name, std::vector<uint8_t>& data, size_t max_size);
bool Data_File_Exists(const char* name);
// Writes the bytes to a new disk file; false when it cannot be written.
bool Write_Data_File(const char* name, const void* data, size_t size);
