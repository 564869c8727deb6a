// The public-key envelope straw. Enciphering (mode CRYPT_ENCRYPT), it hands
// out first a key block, a fresh random 56-byte Blowfish key enciphered with
// the RSA key, then the stream drawn from its source enciphered with
// Blowfish under that key. Deciphering, it reads the key block, opens it with
// the matching key, and deciphers the rest of the stream. The last partial
// Blowfish block travels in the clear.
//
// Without an RSA key the straw passes data through untouched. A key whose
// modulus is too small for a block, or a key block that does not open,
// makes the straw deliver nothing.
// Asks of its caller: the random straw and the key, which it does not own
// (below).
#pragma once

#include "library/blwstraw.h"
#include "library/pk.h"
#include "library/straw.h"

class PublicKeyStrawClass : public StrawClass {
public:
    // The random straw supplies the stream keys; it is not owned and must
    // outlive the envelope.
    PublicKeyStrawClass(CryptControl control, StrawClass& random);
    ~PublicKeyStrawClass() override;

    // The data travel through the Blowfish member: user, envelope, Blowfish
    // member, source.
    StrawClass* Draw_From(StrawClass* straw) override;
    int Get(void* destination, int length) override;

    // The key (not owned; null: no envelope). With a key the key block is
    // handled again at the next Get.
    void Set_Key(const PublicKeyClass* key);

    // The most bytes a key block takes.
    static constexpr int KEY_BLOCK_ROOM = 256;

private:
    bool Start_Stream();

    bool IsGettingKey;
    StrawClass& Rand;
    BlowfishStrawClass BF;
    CryptControl Control;
    const PublicKeyClass* CipherKey;
    unsigned char Buffer[KEY_BLOCK_ROOM];
    int Counter;    // key-block bytes in Buffer
    int BytesLeft;  // of those, still to be handed out
    bool HasStreamKey;
    bool IsBroken;
};

// Sizes of the envelope's key block for an RSA key, all 0 when its modulus is
// too small for a block.
struct EnvelopeSizes {
    int Blocks;     // RSA blocks that carry the 56-byte stream key
    int PlainSize;  // the key block before encipherment
    int CryptSize;  // the key block as it travels
};
EnvelopeSizes Envelope_Sizes(const PublicKeyClass& key);

// The key block of both envelopes. Sealing draws a fresh 56-byte stream key
// from the random straw into stream_key and writes the key block (CryptSize
// bytes) into block; opening recovers the stream key from a key block. Both
// are false when the key cannot make or open the block. The buffers hold
// PublicKeyStrawClass::KEY_BLOCK_ROOM bytes.
bool Seal_Stream_Key(const PublicKeyClass& key, StrawClass& random, unsigned char* stream_key, unsigned char* block);
bool Open_Stream_Key(const PublicKeyClass& key, const unsigned char* block, unsigned char* stream_key);
