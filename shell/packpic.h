// Packed pictures: compressed block files (library/blockfile.h) read from a
// file into a destination buffer, with their palette (the extra data) when
// the caller wants it.
#pragma once

#include "library/file.h"
#include "library/memory.h"

// Reads a packed picture from an open or closed file (a closed one is opened
// and closed again) and expands it into the destination. The block is read
// into the work buffer, or, when the work buffer and the destination share
// memory, into a block of its own, so that the expansion never overwrites
// what it has not read. A palette of palette_size bytes, when given, receives
// the extra data (as much of it as fits); otherwise the extra data is
// skipped. Returns the expanded length; 0 when the file cannot be opened, is
// short or corrupt, or does not fit the buffers.
int Read_Packed_Picture(FileClass* file, const BufferClass& work, const BufferClass& destination,
                        void* palette = nullptr, int palette_size = 768);
