/*
 * Draws from the source one group at a time and hands the coded bytes out in whatever amounts are
 * asked for. Get empties PBuffer and calls Next_Group once Counter is 0; what a short request
 * leaves waits there for the next call.
 */
#include "library/b64straw.h"

#include "library/base64.h"

bool Base64StrawClass::Next_Group()
{
    if (Ended) return false;
    Pending = 0;
    Counter = 0;
    if (Control == CRYPT_ENCRYPT) {
        int got = 0;
        // The source may give fewer bytes than asked; coding a short draw at once would put
        // padding in mid-stream.
        while (got < 3) {
            int n = StrawClass::Get(CBuffer + got, 3 - got);
            if (n <= 0) break;
            got += n;
        }
        // This last group is still delivered; Ended only stops the next call.
        if (got < 3) Ended = true;
        if (got == 0) return false;
        base64::Encode_Group(CBuffer, got, PBuffer);
        Counter = 4;
        return true;
    }
    int values = 0;
    while (values < 4) {
        unsigned char character;
        if (StrawClass::Get(&character, 1) != 1) {
            Ended = true;
            break;
        }
        int value = base64::Value_Of(character);
        if (value == base64::PAD) {
            Ended = true;
            break;
        }
        if (value >= 0) CBuffer[values++] = static_cast<unsigned char>(value);
    }
    Counter = base64::Decode_Group(CBuffer, values, PBuffer);
    return Counter > 0;
}

int Base64StrawClass::Get(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return 0;
    unsigned char* out = static_cast<unsigned char*>(destination);
    int delivered = 0;
    while (delivered < length) {
        if (Counter == 0 && !Next_Group()) break;
        while (Counter > 0 && delivered < length) {
            out[delivered++] = PBuffer[Pending++];
            --Counter;
        }
    }
    return delivered;
}
