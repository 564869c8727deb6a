// The Blowfish pipe: enciphers or deciphers the stream put into it, 8-byte
// block by block, and passes it on. The last partial block of a stream
// travels in the clear (the flush passes it on as it is). Without a key the
// pipe passes everything through untouched.
// Asks of its caller: nothing; the key is copied, the next pipe is the
// caller's.
#pragma once

#include "library/blowfish.h"
#include "library/pipe.h"

class BlowfishPipeClass : public PipeClass {
public:
    explicit BlowfishPipeClass(CryptControl control) : BF(nullptr), Counter(0), Control(control) {}
    // Deletes the engine; a held partial block is not passed on.
    ~BlowfishPipeClass() override;

    int Flush() override;
    int Put(const void* source, int length) override;

    // Keys the cipher (at most 56 bytes), creating the engine on first use.
    void Key(const void* key, int length);

private:
    BlowfishCipherClass* BF;
    unsigned char Buffer[BlowfishCipherClass::BLOCK_SIZE];
    int Counter;  // bytes held in Buffer
    CryptControl Control;
};
