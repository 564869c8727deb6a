// The Blowfish straw: deciphers or enciphers what it draws from its source,
// 8-byte block by block. The end of the stream, when it is not a whole block,
// is handed out in the clear. Without a key the straw passes data through.
// Asks of its caller: nothing; the key is copied, the source straw is the
// caller's.
#pragma once

#include "library/blowfish.h"
#include "library/straw.h"

class BlowfishStrawClass : public StrawClass {
public:
    explicit BlowfishStrawClass(CryptControl control) : BF(nullptr), Counter(0), Control(control) {}
    ~BlowfishStrawClass() override;

    int Get(void* destination, int length) override;

    // Keys the cipher (at most 56 bytes), creating the engine on first use.
    void Key(const void* key, int length);

private:
    BlowfishCipherClass* BF;
    // The block being handed out; its last Counter bytes are still due.
    unsigned char Buffer[BlowfishCipherClass::BLOCK_SIZE];
    int Counter;
    CryptControl Control;
};
