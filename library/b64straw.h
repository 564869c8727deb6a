// A straw that delivers the Base64 text of what it draws, or the bytes of
// the Base64 text it draws. Decoding skips characters outside the alphabet
// and stops at the first "=".
// Asks of its caller: nothing; the straw it draws from is the caller's and
// must outlive it.
#pragma once

#include "library/blowfish.h"
#include "library/straw.h"

class Base64StrawClass : public StrawClass {
public:
    // CRYPT_ENCRYPT encodes, CRYPT_DECRYPT decodes.
    explicit Base64StrawClass(CryptControl control) :
        Control(control), Counter(0), Pending(0), Ended(false)
    {
    }

    int Get(void* destination, int length) override;

private:
    // Draws and codes the next group into PBuffer; false when there is none.
    bool Next_Group();

    CryptControl Control;
    int Counter;               // coded bytes of PBuffer still to hand out
    unsigned char CBuffer[4];  // the incoming group
    unsigned char PBuffer[4];  // the coded group
    int Pending;               // where the bytes still to hand out begin
    bool Ended;                // decoding met "=" or the source ran dry
};
