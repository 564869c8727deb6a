/*
 * Fills requests of any length from a cipher that works on whole 8-byte blocks. Get first hands
 * out what is left in Buffer, then draws whole blocks directly into the destination, and for a
 * remainder under 8 bytes draws one more block into Buffer. What the caller doesn't take of that
 * block stays there for the next Get.
 */
#include "library/blwstraw.h"

#include <algorithm>
#include <cstring>

#include "library/libassert.h"

BlowfishStrawClass::~BlowfishStrawClass()
{
    delete BF;
    BF = nullptr;
}

void BlowfishStrawClass::Key(const void* key, int length)
{
    if (BF == nullptr) BF = new BlowfishCipherClass;
    LIB_ASSERT(BF != nullptr);
    BF->Submit_Key(key, length);
}

int BlowfishStrawClass::Get(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return 0;
    if (BF == nullptr) return StrawClass::Get(destination, length);

    constexpr int BLOCK = BlowfishCipherClass::BLOCK_SIZE;
    auto* out = static_cast<unsigned char*>(destination);
    auto cipher = [this](void* data, int count) {
        return Control == CRYPT_ENCRYPT ? BF->Encrypt(data, count, nullptr) : BF->Decrypt(data, count, nullptr);
    };
    int total = 0;

    while (length > 0) {
        if (Counter > 0) {
            int give = std::min(Counter, length);
            // The bytes due sit at the end of Buffer: with 3 left, copying starts at offset 5.
            std::memcpy(out, Buffer + (BLOCK - Counter), static_cast<std::size_t>(give));
            Counter -= give;
            out += give;
            length -= give;
            total += give;
            continue;
        }

        // Whole blocks go straight into the caller's memory. A short count
        // from the source is the end of the stream, whose partial block the
        // cipher leaves in the clear.
        if (length >= BLOCK) {
            int got = StrawClass::Get(out, length - length % BLOCK);
            if (got <= 0) break;
            cipher(out, got);
            out += got;
            length -= got;
            total += got;
            continue;
        }

        // A request for 20 bytes gets 16 directly; this draws 8 more, of which 4 are handed out
        // and 4 kept.
        int got = StrawClass::Get(Buffer, BLOCK);
        if (got <= 0) break;
        if (got == BLOCK) {
            cipher(Buffer, BLOCK);
        } else {
            // Moves a short tail to the end of Buffer, where the copy above looks for it. The
            // ranges can overlap (5 bytes move from offset 0 to 3), hence memmove.
            std::memmove(Buffer + (BLOCK - got), Buffer, static_cast<std::size_t>(got));
        }
        Counter = got;
    }
    return total;
}
