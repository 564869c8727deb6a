/*
 * Pulls a stream through a Blowfish member and handles the RSA-sealed key block at its front.
 * Set_Key arms the envelope, the next Get that asks for data runs Start_Stream once, and later
 * calls draw from the keyed member. A failed start makes Get return 0 until a key is set again.
 * The sizing, sealing and opening helpers also serve the pipe form.
 */
#include "library/pkstraw.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int STREAM_KEY = BlowfishCipherClass::MAX_KEY_LENGTH;
}  // namespace

EnvelopeSizes Envelope_Sizes(const PublicKeyClass& key)
{
    const int plain = key.Plain_Block_Size();
    if (plain == 0) return {0, 0, 0};
    // Rounds up. A 56-byte stream key over plain blocks of 39 takes 55 / 39 + 1 = 2 blocks: 78
    // plain bytes, 80 sealed.
    const int blocks = (STREAM_KEY - 1) / plain + 1;
    return {blocks, plain * blocks, key.Crypt_Block_Size() * blocks};
}

bool Seal_Stream_Key(const PublicKeyClass& key, StrawClass& random, unsigned char* stream_key, unsigned char* block)
{
    const EnvelopeSizes sizes = Envelope_Sizes(key);
    if (sizes.Blocks == 0 || sizes.CryptSize > PublicKeyStrawClass::KEY_BLOCK_ROOM) return false;
    // The plain key block is the stream key padded with zeros.
    std::memset(stream_key, 0, PublicKeyStrawClass::KEY_BLOCK_ROOM);
    // Nothing is sealed unless the straw gave the whole key.
    return random.Get(stream_key, STREAM_KEY) == STREAM_KEY &&
           key.Encrypt(stream_key, sizes.PlainSize, block) == sizes.CryptSize;
}

// Writes PlainSize bytes, padding included, so stream_key needs more room than the key alone.
bool Open_Stream_Key(const PublicKeyClass& key, const unsigned char* block, unsigned char* stream_key)
{
    const EnvelopeSizes sizes = Envelope_Sizes(key);
    if (sizes.Blocks == 0 || sizes.CryptSize > PublicKeyStrawClass::KEY_BLOCK_ROOM) return false;
    return key.Decrypt(block, sizes.CryptSize, stream_key) == sizes.PlainSize;
}

PublicKeyStrawClass::PublicKeyStrawClass(CryptControl control, StrawClass& random) :
    IsGettingKey(true),
    Rand(random),
    BF(control),
    Control(control),
    CipherKey(nullptr),
    Buffer{},
    Counter(0),
    BytesLeft(0),
    HasStreamKey(false),
    IsBroken(false)
{
    // The base call is deliberate: the override would hand BF to itself as its source.
    StrawClass::Draw_From(&BF);
}

PublicKeyStrawClass::~PublicKeyStrawClass()
{
    // Take the Blowfish member out of the chain while it is whole, so that
    // the base destructor joins the user straw to the real source.
    StrawClass* source = BF.Source_Straw();
    BF.Draw_From(nullptr);
    StrawClass::Draw_From(source);
    std::memset(Buffer, 0, sizeof(Buffer));
}

StrawClass* PublicKeyStrawClass::Draw_From(StrawClass* straw)
{
    return BF.Draw_From(straw);
}

// Keeps the pointer, so the key must outlive its use here. HasStreamKey stays set, because BF
// still holds the previous stream's key until Start_Stream drops it.
void PublicKeyStrawClass::Set_Key(const PublicKeyClass* key)
{
    CipherKey = key;
    if (key != nullptr) {
        IsGettingKey = true;
        IsBroken = false;
        Counter = 0;
        BytesLeft = 0;
    }
}

bool PublicKeyStrawClass::Start_Stream()
{
    const EnvelopeSizes sizes = Envelope_Sizes(*CipherKey);
    if (sizes.Blocks == 0 || sizes.CryptSize > KEY_BLOCK_ROOM) return false;

    unsigned char stream_key[KEY_BLOCK_ROOM];
    bool good;
    if (Control == CRYPT_DECRYPT) {
        // The key block itself travels outside the Blowfish stream.
        if (HasStreamKey) BF.Key(nullptr, 0);
        good = StrawClass::Get(Buffer, sizes.CryptSize) == sizes.CryptSize &&
               Open_Stream_Key(*CipherKey, Buffer, stream_key);
        Counter = 0;
        std::memset(Buffer, 0, sizeof(Buffer));
    } else {
        good = Seal_Stream_Key(*CipherKey, Rand, stream_key, Buffer);
        Counter = good ? sizes.CryptSize : 0;
    }
    // Enciphering, this queues the sealed block for Get; deciphering, Counter is 0 and nothing is
    // queued.
    BytesLeft = Counter;
    if (good) BF.Key(stream_key, STREAM_KEY);
    std::memset(stream_key, 0, sizeof(stream_key));
    HasStreamKey = good;
    return good;
}

int PublicKeyStrawClass::Get(void* destination, int length)
{
    if (CipherKey == nullptr || destination == nullptr || length <= 0) return StrawClass::Get(destination, length);
    if (IsBroken) return 0;
    if (IsGettingKey) {
        IsGettingKey = false;
        if (!Start_Stream()) {
            IsBroken = true;
            return 0;
        }
    }

    auto* out = static_cast<unsigned char*>(destination);
    int total = 0;
    if (BytesLeft > 0) {
        int give = std::min(BytesLeft, length);
        // Counter - BytesLeft is the part already given. With an 80-byte block and reads of 50,
        // the first read copies from offset 0, the second takes 30 from offset 50 and 20 from the
        // stream.
        std::memcpy(out, Buffer + (Counter - BytesLeft), static_cast<std::size_t>(give));
        BytesLeft -= give;
        total += give;
    }
    if (total < length) total += StrawClass::Get(out + total, length - total);
    return total;
}
