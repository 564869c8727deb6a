#include "library/pkpipe.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int STREAM_KEY = BlowfishCipherClass::MAX_KEY_LENGTH;
}  // namespace

PublicKeyPipeClass::PublicKeyPipeClass(CryptControl control, StrawClass& random) :
    IsGettingKey(true),
    Rand(random),
    BF(control),
    Control(control),
    CipherKey(nullptr),
    Buffer{},
    Counter(0),
    IsBroken(false)
{
    PipeClass::Send_To(&BF);
}

PublicKeyPipeClass::~PublicKeyPipeClass()
{
    // Take the Blowfish member out of the chain while it is whole, so that
    // the base destructor joins the previous pipe to the real next one.
    PipeClass* next = BF.Next_Pipe();
    BF.Send_To(nullptr);
    PipeClass::Send_To(next);
    std::memset(Buffer, 0, sizeof(Buffer));
}

PipeClass* PublicKeyPipeClass::Send_To(PipeClass* pipe)
{
    return BF.Send_To(pipe);
}

void PublicKeyPipeClass::Set_Key(const PublicKeyClass* key)
{
    CipherKey = key;
    if (key != nullptr) {
        IsGettingKey = true;
        IsBroken = false;
        Counter = 0;
    }
}

// Sends the key block and keys the Blowfish member; returns what the next
// pipe took of the key block, or -1 when the key cannot make one.
int PublicKeyPipeClass::Start_Encrypting()
{
    unsigned char stream_key[PublicKeyStrawClass::KEY_BLOCK_ROOM];
    int sent = -1;
    if (Seal_Stream_Key(*CipherKey, Rand, stream_key, Buffer)) {
        // The key block goes out as it is, past the Blowfish member (which
        // would hold back its last partial block and encipher it with the
        // data).
        const int size = Envelope_Sizes(*CipherKey).CryptSize;
        PipeClass* next = BF.Next_Pipe();
        sent = next != nullptr ? next->Put(Buffer, size) : size;
        BF.Key(stream_key, STREAM_KEY);
    }
    std::memset(stream_key, 0, sizeof(stream_key));
    std::memset(Buffer, 0, sizeof(Buffer));
    return sent;
}

int PublicKeyPipeClass::Put(const void* source, int length)
{
    if (CipherKey == nullptr || source == nullptr || length <= 0) return PipeClass::Put(source, length);
    if (IsBroken) return 0;

    const auto* in = static_cast<const unsigned char*>(source);
    int total = 0;
    if (IsGettingKey && Control == CRYPT_ENCRYPT) {
        IsGettingKey = false;
        total = Start_Encrypting();
        if (total < 0) {
            IsBroken = true;
            return 0;
        }
    } else if (IsGettingKey) {
        // Gather the key block from the front of the stream.
        const int size = Envelope_Sizes(*CipherKey).CryptSize;
        if (size == 0 || size > PublicKeyStrawClass::KEY_BLOCK_ROOM) {
            IsBroken = true;
            return 0;
        }
        int take = std::min(size - Counter, length);
        std::memcpy(Buffer + Counter, in, static_cast<std::size_t>(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < size) return 0;

        IsGettingKey = false;
        unsigned char stream_key[PublicKeyStrawClass::KEY_BLOCK_ROOM];
        bool good = Open_Stream_Key(*CipherKey, Buffer, stream_key);
        if (good) BF.Key(stream_key, STREAM_KEY);
        std::memset(stream_key, 0, sizeof(stream_key));
        std::memset(Buffer, 0, sizeof(Buffer));
        Counter = 0;
        if (!good) {
            IsBroken = true;
            return 0;
        }
        if (length == 0) return 0;
    }
    return total + PipeClass::Put(in, length);
}

int PublicKeyPipeClass::Flush()
{
    int total = 0;
    // An empty enciphered stream still carries its key block.
    if (CipherKey != nullptr && IsGettingKey && Control == CRYPT_ENCRYPT && !IsBroken) {
        IsGettingKey = false;
        int sent = Start_Encrypting();
        if (sent < 0) {
            IsBroken = true;
        } else {
            total += sent;
        }
    }
    return total + PipeClass::Flush();
}
