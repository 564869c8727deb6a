/*
 * Collects input into groups that may span several calls and sends each coded group down the
 * chain. Put fills CBuffer, Pass_Group codes and empties it, and Flush pushes out what is left.
 * Data whose last group is incomplete therefore comes out whole only after a Flush.
 */
#include "library/b64pipe.h"

#include "library/base64.h"

int Base64PipeClass::Pass_Group()
{
    int count = Counter;
    Counter = 0;
    if (count == 0) return 0;
    if (Control == CRYPT_ENCRYPT) {
        base64::Encode_Group(CBuffer, count, PBuffer);
        return PipeClass::Put(PBuffer, 4);
    }
    int made = base64::Decode_Group(CBuffer, count, PBuffer);
    return made > 0 ? PipeClass::Put(PBuffer, made) : 0;
}

int Base64PipeClass::Put(const void* source, int length)
{
    if (source == nullptr || length <= 0) return PipeClass::Put(source, length);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    int total = 0;
    if (Control == CRYPT_ENCRYPT) {
        while (length > 0) {
            // Only with nothing held may input bypass CBuffer; otherwise bytes kept from an
            // earlier call would come out after later ones.
            if (Counter == 0 && length >= 3) {
                // Whole groups straight from the data.
                base64::Encode_Group(in, 3, PBuffer);
                total += PipeClass::Put(PBuffer, 4);
                in += 3;
                length -= 3;
                continue;
            }
            CBuffer[Counter++] = *in++;
            --length;
            if (Counter == 3) total += Pass_Group();
        }
        return total;
    }
    // Decoding collects alphabet values only, so that a line end or blank
    // inside a group does not shift the groups.
    for (; length > 0 && !Ended; ++in, --length) {
        int value = base64::Value_Of(*in);
        if (value == base64::PAD) {
            // Nothing here clears Ended again, so later calls decode nothing and return 0, even
            // after a Flush.
            Ended = true;
            total += Pass_Group();
            break;
        }
        if (value < 0) continue;
        CBuffer[Counter++] = static_cast<unsigned char>(value);
        if (Counter == 4) total += Pass_Group();
    }
    return total;
}

int Base64PipeClass::Flush()
{
    int total = Pass_Group();
    return total + PipeClass::Flush();
}
