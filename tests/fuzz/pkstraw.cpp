// The public-key envelope straw: deciphering any stream with the program's
// own key (as the archive headers are read) or with the private half of a
// small pair, drawn in pieces; and a stream sealed with the small pair's
// public half opens with its private half.
//   input: mode byte (bit 0 the small pair), piece size byte, the stream
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/buffstraw.h"
#include "library/pkstraw.h"
#include "library/pubkey.h"
#include "library/rndstraw.h"
#include "model/ini.h"

namespace {

PublicKeyClass ProgramKey;
PublicKeyClass SmallPublic;
PublicKeyClass SmallPrivate;

fuzz::Bytes Draw_All(StrawClass& straw, int piece)
{
    fuzz::Bytes out;
    fuzz::Bytes part(static_cast<size_t>(piece));
    for (;;) {
        int got = straw.Get(part.data(), piece);
        if (got < 0 || got > piece) std::abort();
        out.insert(out.end(), part.begin(), part.begin() + got);
        if (got < piece || out.size() > (1u << 20)) return out;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    INIClass keys;
    BufferStrawClass text(BUILTIN_KEY_TEXT, static_cast<int>(std::strlen(BUILTIN_KEY_TEXT)));
    if (!keys.Parse(text)) std::abort();
    ProgramKey = keys.Get_Key(true);
    RandomStrawClass random;
    random.Seed_Long(0x5EED);
    PublicKeyClass::Generate(random, 80, SmallPublic, SmallPrivate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    uint8_t mode = in.Byte();
    int piece = 1 + in.Byte();
    int length = static_cast<int>(in.Rest_Size());

    RandomStrawClass random;
    random.Seed_Long(length);
    {
        BufferStrawClass source(in.Rest(), length);
        PublicKeyStrawClass open(CRYPT_DECRYPT, random);
        open.Set_Key((mode & 1) != 0 ? &SmallPrivate : &ProgramKey);
        open.Draw_From(&source);
        if (int(Draw_All(open, piece).size()) > length) std::abort();
    }

    BufferStrawClass plain(in.Rest(), length);
    PublicKeyStrawClass seal(CRYPT_ENCRYPT, random);
    seal.Set_Key(&SmallPublic);
    seal.Draw_From(&plain);
    fuzz::Bytes sealed = Draw_All(seal, piece);
    BufferStrawClass sealed_source(sealed.data(), int(sealed.size()));
    PublicKeyStrawClass open(CRYPT_DECRYPT, random);
    open.Set_Key(&SmallPrivate);
    open.Draw_From(&sealed_source);
    fuzz::Bytes back = Draw_All(open, piece);
    if (back.size() != size_t(length)) std::abort();
    if (length > 0 && std::memcmp(back.data(), in.Rest(), size_t(length)) != 0) std::abort();
    return 0;
}
