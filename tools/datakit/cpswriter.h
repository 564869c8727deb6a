// Writes compressed block files (the whole-file pictures such as
// "PALETTE.CPS"): a 16-bit count, the 8-byte block header, the extra data
// (a palette) and the data, LCW-compressed for method 4.
#pragma once

#include <cstdint>
#include <vector>

#include "library/blockfile.h"

namespace datakit {

// The file's bytes; empty when they do not fit the format (the count covers
// at most 65,535 bytes, and LCW packs at most 65,536 bytes in one block).
std::vector<uint8_t> Make_Compressed_Block_File(const uint8_t* data, int size, const uint8_t* extra = nullptr,
                                                int extra_size = 0, uint8_t method = COMP_METHOD_LCW);

}  // namespace datakit
