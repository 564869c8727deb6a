// Base64 text: the decoder into a buffer of exactly the asked room, the
// decoding straw and pipe (which must give what the decoder gives with room
// enough), and any bytes coming back through encoding.
//   input: u16 room, the text
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/b64pipe.h"
#include "library/b64straw.h"
#include "library/base64.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    int room = in.Word();
    int length = static_cast<int>(in.Rest_Size());

    std::unique_ptr<uint8_t, decltype(&std::free)> out(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    int made = Base64_Decode(in.Rest(), length, out.get(), room);
    if (made < 0 || made > room) std::abort();

    // With room for everything, the three decoders agree.
    fuzz::Bytes whole(size_t(length) + 1);
    int decoded = Base64_Decode(in.Rest(), length, whole.data(), int(whole.size()));
    fuzz::Bytes drawn;
    {
        BufferStrawClass source(in.Rest(), length);
        Base64StrawClass straw(CRYPT_DECRYPT);
        straw.Draw_From(&source);
        uint8_t part[7];
        for (;;) {
            int got = straw.Get(part, sizeof(part));
            if (got < 0 || got > int(sizeof(part))) std::abort();
            drawn.insert(drawn.end(), part, part + got);
            if (got < int(sizeof(part))) break;
        }
    }
    fuzz::Bytes put(size_t(length) + 1);
    int put_size = 0;
    {
        BufferPipeClass sink(put.data(), int(put.size()));
        Base64PipeClass pipe(CRYPT_DECRYPT);
        pipe.Send_To(&sink);
        for (int at = 0; at < length; at += 5) put_size += pipe.Put(in.Rest() + at, std::min(5, length - at));
        put_size += pipe.Flush();
    }
    if (int(drawn.size()) != decoded || put_size != decoded) std::abort();
    if (decoded > 0 && (std::memcmp(drawn.data(), whole.data(), size_t(decoded)) != 0 ||
                        std::memcmp(put.data(), whole.data(), size_t(decoded)) != 0)) {
        std::abort();
    }

    // Any bytes come back.
    if (length > 0) {
        fuzz::Bytes text(size_t(length) / 3 * 4 + 8);
        int characters = Base64_Encode(in.Rest(), length, text.data(), int(text.size()));
        fuzz::Bytes back(static_cast<size_t>(length));
        if (Base64_Decode(text.data(), characters, back.data(), length) != length) std::abort();
        if (std::memcmp(back.data(), in.Rest(), size_t(length)) != 0) std::abort();
    }
    return 0;
}
