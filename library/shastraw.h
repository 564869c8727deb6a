// A straw that digests what passes through it, unchanged.
// Asks of its caller: nothing.
#pragma once

#include "library/sha.h"
#include "library/straw.h"

class SHA1StrawClass : public StrawClass {
public:
    int Get(void* destination, int length) override;
    // The digest of what passed so far; returns 20.
    int Result(void* destination) { return SHA.Result(destination); }

private:
    SHA1DigestClass SHA;
};
