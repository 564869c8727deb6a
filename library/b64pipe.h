// A pipe that encodes what is put into it as Base64 text, or decodes Base64
// text back into bytes, and passes the result on. Decoding skips characters
// outside the alphabet and stops at the first "=".
// Asks of its caller: nothing; the pipe it puts into is the caller's and must
// outlive it.
#pragma once

#include "library/blowfish.h"
#include "library/pipe.h"

class Base64PipeClass : public PipeClass {
public:
    // CRYPT_ENCRYPT encodes, CRYPT_DECRYPT decodes.
    explicit Base64PipeClass(CryptControl control) : Control(control), Counter(0), Ended(false) {}
    // A held partial group is not passed on: finish the chain first.

    // Codes the held partial group (padded when encoding), passes it on and
    // flushes the rest of the chain; returns the bytes passed on.
    int Flush() override;
    int Put(const void* source, int length) override;

private:
    // Codes the group in CBuffer (Counter bytes or values) and passes it on.
    int Pass_Group();

    CryptControl Control;
    int Counter;              // bytes (encoding) or values (decoding) held
    unsigned char CBuffer[4]; // the incoming group
    unsigned char PBuffer[4]; // the coded group
    bool Ended;               // decoding met "=": the data is over
};
