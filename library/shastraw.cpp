/*
 * Hashes after the read, so only the bytes actually delivered count.
 */
#include "library/shastraw.h"

int SHA1StrawClass::Get(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return 0;
    int got = StrawClass::Get(destination, length);
    SHA.Hash(destination, got);
    return got;
}
