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
    const int blocks = (STREAM_KEY - 1) / plain + 1;
    return {blocks, plain * blocks, key.Crypt_Block_Size() * blocks};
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

    // The key block itself travels outside the Blowfish stream.
    if (HasStreamKey) BF.Key(nullptr, 0);
    unsigned char work[KEY_BLOCK_ROOM] = {};
    bool good;
    if (Control == CRYPT_DECRYPT) {
        good = StrawClass::Get(work, sizes.CryptSize) == sizes.CryptSize &&
               CipherKey->Decrypt(work, sizes.CryptSize, Buffer) == sizes.PlainSize;
        if (good) BF.Key(Buffer, STREAM_KEY);
        Counter = 0;
        BytesLeft = 0;
    } else {
        good = Rand.Get(work, STREAM_KEY) == STREAM_KEY &&
               CipherKey->Encrypt(work, sizes.PlainSize, Buffer) == sizes.CryptSize;
        if (good) BF.Key(work, STREAM_KEY);
        Counter = good ? sizes.CryptSize : 0;
        BytesLeft = Counter;
    }
    std::memset(work, 0, sizeof(work));
    if (Control == CRYPT_DECRYPT) std::memset(Buffer, 0, sizeof(Buffer));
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
        std::memcpy(out, Buffer + (Counter - BytesLeft), static_cast<std::size_t>(give));
        BytesLeft -= give;
        total += give;
    }
    if (total < length) total += StrawClass::Get(out + total, length - total);
    return total;
}
