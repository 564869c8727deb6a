// The Blowfish straw: deciphering any bytes under any key, drawn in pieces,
// and enciphering then deciphering gives the bytes back.
//   input: key length byte (taken mod 57), piece size byte, the key, the data
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/blwstraw.h"
#include "library/buffstraw.h"

// Runs once before the inputs; each input then builds its own straws and draws them dry through
// Draw_All, so no cipher state passes from one input to the next.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

// A Get that returns less than was asked marks the end. With 16 bytes and a piece of 8, the calls
// give 8, 8 and 0. The piece must be at least 1, or a return of 0 would never count as short.
fuzz::Bytes Draw_All(StrawClass& straw, int piece)
{
    fuzz::Bytes out;
    fuzz::Bytes part(static_cast<size_t>(piece));
    for (;;) {
        int got = straw.Get(part.data(), piece);
        if (got < 0 || got > piece) std::abort();
        out.insert(out.end(), part.begin(), part.begin() + got);
        if (got < piece) return out;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // The remainder is 0 to 56, and 56 bytes is Blowfish's longest key; at 0, Key is not called on
    // any of the straws.
    int key_length = in.Byte() % 57;
    int piece = 1 + in.Byte();
    fuzz::Bytes key;
    for (int i = 0; i < key_length; ++i) key.push_back(in.Byte());
    int length = static_cast<int>(in.Rest_Size());

    BufferStrawClass source(in.Rest(), length);
    BlowfishStrawClass decipher(CRYPT_DECRYPT);
    if (key_length > 0) decipher.Key(key.data(), key_length);
    decipher.Draw_From(&source);
    // Arbitrary input has no known plain text, so only the length can be checked here.
    if (int(Draw_All(decipher, piece).size()) != length) std::abort();

    BufferStrawClass plain(in.Rest(), length);
    BlowfishStrawClass encipher(CRYPT_ENCRYPT);
    if (key_length > 0) encipher.Key(key.data(), key_length);
    encipher.Draw_From(&plain);
    fuzz::Bytes coded = Draw_All(encipher, piece);
    BufferStrawClass back_source(coded.data(), int(coded.size()));
    BlowfishStrawClass back(CRYPT_DECRYPT);
    if (key_length > 0) back.Key(key.data(), key_length);
    back.Draw_From(&back_source);
    fuzz::Bytes result = Draw_All(back, piece);
    // Sizes are compared first so that memcmp stays inside the result.
    if (result.size() != size_t(length)) std::abort();
    if (length > 0 && std::memcmp(result.data(), in.Rest(), size_t(length)) != 0) std::abort();
    return 0;
}
