/*
 * Hashes the bytes first, then forwards them and returns PipeClass's result.
 */
#include "library/shapipe.h"

int SHA1PipeClass::Put(const void* source, int length)
{
    SHA.Hash(source, length);
    return PipeClass::Put(source, length);
}
