// A pipe that digests what passes through it, unchanged.
// Asks of its caller: nothing.
#pragma once

#include "library/pipe.h"
#include "library/sha.h"

class SHA1PipeClass : public PipeClass {
public:
    int Put(const void* source, int length) override;
    // The digest of what passed so far; returns 20.
    int Result(void* destination) { return SHA.Result(destination); }

private:
    SHA1DigestClass SHA;
};
