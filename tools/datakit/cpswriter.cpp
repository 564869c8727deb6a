/*
 * Builds the file in memory, settling the body first because the leading count needs its final
 * length.
 */
#include "tools/datakit/cpswriter.h"

#include <cstddef>

#include "library/lcw.h"

namespace datakit {

std::vector<uint8_t> Make_Compressed_Block_File(const uint8_t* data, int size, const uint8_t* extra, int extra_size,
                                                uint8_t method)
{
    if (size < 0 || extra_size < 0 || extra_size > INT16_MAX) return {};
    std::vector<uint8_t> body;
    if (method == COMP_METHOD_LCW) {
        if (size > LCW_MAX_INPUT) return {};
        // The buffer starts at the packer's worst case and is then cut to the packed length.
        body.resize(size_t(LCW_Pack_Bound(size)));
        body.resize(size_t(LCW_Pack(data, body.data(), size)));
    } else if (method != COMP_METHOD_NONE) {
        body.assign(data, data + size);
    }
    // Counts header, extra data and body, but not its own two bytes: 8 + 768 + 1000 gives 1776,
    // stored as F0 06.
    size_t count = COMP_HEADER_SIZE + size_t(extra_size) + body.size();
    if (count > 0xFFFF) return {};

    std::vector<uint8_t> out(2 + COMP_HEADER_SIZE);
    out[0] = uint8_t(count);
    out[1] = uint8_t(count >> 8);
    Write_Comp_Header(out.data() + 2, {method, 0, uint32_t(size), int16_t(extra_size)});
    if (extra_size > 0) out.insert(out.end(), extra, extra + extra_size);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace datakit
