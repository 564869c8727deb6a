// The public-key envelope pipe, the push form of PublicKeyStrawClass with
// the same bytes. Enciphering, it puts a key block (a fresh random Blowfish
// key under the RSA key) ahead of the stream and enciphers the stream with
// that Blowfish key; the key block goes out with the first data, or at the
// flush of an empty stream. Deciphering, it takes the key block from the
// front of the stream, opens it, and deciphers the rest.
//
// Without an RSA key data pass through untouched. A key too small for a
// block, or a key block that does not open, makes the pipe pass nothing.
// Asks of its caller: the random straw and the key, which it does not own
// (below).
#pragma once

#include "library/blowpipe.h"
#include "library/pipe.h"
#include "library/pk.h"
#include "library/pkstraw.h"

class PublicKeyPipeClass : public PipeClass {
public:
    // The random straw supplies the stream keys; it is not owned and must
    // outlive the envelope.
    PublicKeyPipeClass(CryptControl control, StrawClass& random);
    // A held partial block and an incomplete key block are not passed on.
    ~PublicKeyPipeClass() override;

    int Flush() override;
    // The data travel through the Blowfish member: envelope, Blowfish
    // member, next pipe.
    PipeClass* Send_To(PipeClass* pipe) override;
    int Put(const void* source, int length) override;

    void Set_Key(const PublicKeyClass* key);

private:
    int Start_Encrypting();

    bool IsGettingKey;
    StrawClass& Rand;
    BlowfishPipeClass BF;
    CryptControl Control;
    const PublicKeyClass* CipherKey;
    unsigned char Buffer[PublicKeyStrawClass::KEY_BLOCK_ROOM];  // the key block on its way
    int Counter;  // key-block bytes gathered so far (deciphering)
    bool IsBroken;
};
