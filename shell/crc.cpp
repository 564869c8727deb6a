/*
 * Checksums a block of bytes with a checksum object made new for each call.
 */
#include "library/crc.h"
#include "shell/lookups.h"

uint32_t Compute_CRC(const void* data, int length)
{
    RotatingChecksumClass checksum;
    return checksum.Compute(data, length);
}
