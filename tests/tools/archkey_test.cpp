/*
 * Seals a short text with the data kit's key, opens it with the key built from the game's built-in
 * text, then searches the game program's bytes for the private exponent. The sealing runs in
 * memory through the library's pipes and straws. The search reads the file VANTREL_GAME_PROGRAM
 * names, so the program has to be built before this test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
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
    // ASSERT macros need a void function and this one returns a key, so a mismatch is recorded
    // here and the key is still built.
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
    // One modulus with two different exponents: the keys are two halves of one pair, not the same
    // half twice.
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
    // Only the key block adds length. The header's 57 bytes stay 57, so the total is CryptSize +
    // 57.
    const int sealed_size = Envelope_Sizes(seal).CryptSize + int(header.size());

    // The source ends at the sealed length, not at the buffer's 512 bytes, so a request for 512
    // bytes yields just the header's 57.
    BufferStrawClass source(sealed, sealed_size);
    PublicKeyStrawClass reader(CRYPT_DECRYPT, random);
    reader.Set_Key(&open);
    reader.Draw_From(&source);
    // Zero-filled, so the text read back is terminated when it is turned into a string.
    char back[512] = {};
    EXPECT_EQ(reader.Get(back, sizeof(back)), int(header.size()));
    EXPECT_EQ(std::string(back), header);
}

// The private half stays with the data kit: the game program holds neither
// the "[PrivateKey]" text nor the private exponent, in any of the forms it
// takes (its Base64 text, its DER integer, its magnitude in either byte
// order), while it does hold the public half.
TEST(ArchiveKey, TheGameProgramHoldsNoPrivateKey)
{
    std::ifstream in(VANTREL_GAME_PROGRAM, std::ios::binary);
    ASSERT_TRUE(in.good()) << VANTREL_GAME_PROGRAM;
    const std::string program((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The searches below expect to find nothing, which an empty or cut-off file would also
    // satisfy.
    ASSERT_GT(program.size(), 100000u);

    INIClass private_key;
    BufferStrawClass text(datakit::ARCHIVE_PRIVATE_KEY_TEXT,
                          static_cast<int>(std::strlen(datakit::ARCHIVE_PRIVATE_KEY_TEXT)));
    ASSERT_TRUE(private_key.Parse(text));
    char line[128];
    ASSERT_GT(private_key.Get_String("PublicKey", "1", "", line, sizeof(line)), 40);
    EXPECT_NE(program.find(line), std::string::npos) << "the public key is in the program";

    EXPECT_EQ(program.find("[PrivateKey]"), std::string::npos);
    ASSERT_GT(private_key.Get_String("PrivateKey", "1", "", line, sizeof(line)), 40);
    EXPECT_EQ(program.find(line), std::string::npos) << "the exponent's Base64 text";
    unsigned char der[512];
    int size = private_key.Get_Base64_Block("PrivateKey", der, sizeof(der));
    ASSERT_GT(size, 20);
    ASSERT_EQ(der[0], 0x02);  // a DER integer: tag, length, magnitude
    std::string whole(reinterpret_cast<const char*>(der), static_cast<size_t>(size));
    // Skips the tag and a one-byte length, then the zeros DER puts in front to keep a number
    // positive: 02 03 00 9A 41 becomes 9A 41.
    std::string magnitude = whole.substr(2);
    while (!magnitude.empty() && magnitude[0] == '\0') magnitude.erase(0, 1);
    // A magnitude of a few bytes could turn up in the program by chance.
    ASSERT_GT(magnitude.size(), 16u);
    std::string reversed(magnitude.rbegin(), magnitude.rend());
    EXPECT_EQ(program.find(whole), std::string::npos) << "the DER integer";
    EXPECT_EQ(program.find(magnitude), std::string::npos) << "the magnitude, most significant byte first";
    EXPECT_EQ(program.find(reversed), std::string::npos) << "the magnitude, least significant byte first";
}
