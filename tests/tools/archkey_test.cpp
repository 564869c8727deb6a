#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/pkpipe.h"
#include "library/pkstraw.h"
#include "library/pubkey.h"
#include "library/rndstraw.h"
#include "model/ini.h"
#include "tools/datakit/archkey.h"

namespace {

// The game's side: the modulus from the built-in text, the exponent 65537.
PublicKeyClass Builtin_Public_Key()
{
    INIClass ini;
    BufferStrawClass text(BUILTIN_KEY_TEXT, static_cast<int>(std::strlen(BUILTIN_KEY_TEXT)));
    EXPECT_TRUE(ini.Parse(text));
    EXPECT_FALSE(ini.Is_Present("PrivateKey"));
    char line[128];
    EXPECT_EQ(ini.Get_String("PublicKey", "1", "", line, sizeof(line)), 56);
    unsigned char modulus[512];
    int size = ini.Get_Base64_Block("PublicKey", modulus, sizeof(modulus));
    std::uint32_t e[MAX_UNIT_PRECISION];
    XMP_Init(e, PublicKeyClass::FAST_EXPONENT, MAX_UNIT_PRECISION);
    unsigned char exponent[16];
    int exponent_size = XMP_DER_Encode(e, exponent, MAX_UNIT_PRECISION);
    return PublicKeyClass(exponent, exponent_size, modulus, size);
}

}  // namespace

TEST(ArchiveKey, DataKitSealsWhatTheGameOpens)
{
    PublicKeyClass open = Builtin_Public_Key();
    PublicKeyClass seal = datakit::Archive_Sealing_Key();
    ASSERT_GT(open.Plain_Block_Size(), 0);
    EXPECT_EQ(XMP_Cmp(open.Get_Modulus(), seal.Get_Modulus(), MAX_UNIT_PRECISION), 0);
    EXPECT_NE(XMP_Cmp(open.Get_Exponent(), seal.Get_Exponent(), MAX_UNIT_PRECISION), 0);

    RandomStrawClass random;
    while (random.Seed_Bits_Needed() > 0) random.Seed_Byte(0x3C);
    const std::string header = "an archive header: count, size and the index of its files";
    unsigned char sealed[512] = {};
    BufferPipeClass sink(sealed, sizeof(sealed));
    PublicKeyPipeClass envelope(CRYPT_ENCRYPT, random);
    envelope.Set_Key(&seal);
    envelope.Send_To(&sink);
    envelope.Put(header.data(), int(header.size()));
    envelope.Flush();
    const int sealed_size = Envelope_Sizes(seal).CryptSize + int(header.size());

    BufferStrawClass source(sealed, sealed_size);
    PublicKeyStrawClass reader(CRYPT_DECRYPT, random);
    reader.Set_Key(&open);
    reader.Draw_From(&source);
    char back[512] = {};
    EXPECT_EQ(reader.Get(back, sizeof(back)), int(header.size()));
    EXPECT_EQ(std::string(back), header);
}
