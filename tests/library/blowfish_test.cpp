/*
 * Checks BlowfishCipherClass against known vectors and then pins down its behaviour around partial
 * blocks, missing keys and key changes. Vectors are kept as hex text, and Check_Vector turns them
 * into bytes, encrypts one 8-byte block, compares the result as text and decrypts it again. An
 * engine needs Submit_Key before it enciphers; without a usable key it copies its input. Encrypt
 * and Decrypt work in place when the destination is null, and several tests rely on that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library/blowfish.h"
#include "support/testsupport.h"

namespace {

// Takes two digits at a time, so a lone last digit is dropped. Writing the test as i + 1 < size
// also keeps an empty string from wrapping the unsigned size. A pair that does not start with a
// hex digit makes std::stoi throw.
std::vector<unsigned char> From_Hex(const std::string& hex)
{
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string To_Hex(const unsigned char* bytes, int count)
{
    // Upper-case digits matter: the results are compared as text with vectors written in upper
    // case.
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The high half of the byte comes first, so 0x4E gives '4' and then 'E', the order
        // From_Hex reads.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// One test vector as hex text. Plain and Cipher must be 16 digits, one 8-byte block, because
// Check_Vector always processes exactly 8 bytes.
struct Vector {
    const char* Key;
    const char* Plain;
    const char* Cipher;
};

// The published electronic-codebook vectors of the cipher.
const Vector EcbVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// The published vectors for keys of 1 to 24 bytes: prefixes of one key, one
// plain block.
const char* const KeyLengthKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
const char* const KeyLengthPlain = "FEDCBA9876543210";
// The entry at index n belongs to the key made of the first n + 1 bytes, so the first entry is for
// a one-byte key and the last for all 24.
const char* const KeyLengthCiphers[24] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
    "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
    "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
    "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

// Tests both directions with one engine: the cipher text must match the vector, and decrypting it
// must give the plain text back. Plain and cipher have to be upper-case hex, since they are
// compared with To_Hex output.
void Check_Vector(const std::vector<unsigned char>& key, const std::string& plain, const std::string& cipher)
{
    BlowfishCipherClass engine;
    engine.Submit_Key(key.data(), static_cast<int>(key.size()));
    std::vector<unsigned char> block = From_Hex(plain);
    unsigned char out[8];
    EXPECT_EQ(engine.Encrypt(block.data(), 8, out), 8);
    // The key is added to the failure message because the callers run this in loops, where the
    // line alone would not tell which vector failed.
    EXPECT_EQ(To_Hex(out, 8), cipher) << "key " << To_Hex(key.data(), int(key.size()));
    unsigned char back[8];
    EXPECT_EQ(engine.Decrypt(out, 8, back), 8);
    EXPECT_EQ(To_Hex(back, 8), plain);
}

}  // namespace

TEST(Blowfish, PublishedEcbVectors)
{
    for (const Vector& vector : EcbVectors) Check_Vector(From_Hex(vector.Key), vector.Plain, vector.Cipher);
}

TEST(Blowfish, PublishedVectorsForKeyLengths)
{
    std::vector<unsigned char> key = From_Hex(KeyLengthKey);
    for (int length = 1; length <= 24; ++length) {
        // The key is a prefix copied out of the long one, so the engine sees exactly length bytes.
        Check_Vector(std::vector<unsigned char>(key.begin(), key.begin() + length), KeyLengthPlain,
                     KeyLengthCiphers[length - 1]);
    }
}

TEST(Blowfish, PublishedVectorsWithTextKeys)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    // The key here is the text's own bytes, 26 of them and without a terminating zero, while the
    // plain and cipher blocks are still hex.
    Check_Vector(std::vector<unsigned char>(alphabet.begin(), alphabet.end()), "424C4F5746495348", "324ED0FEF413A203");
    const std::string galt = "Who is John Galt?";
    Check_Vector(std::vector<unsigned char>(galt.begin(), galt.end()), "FEDCBA9876543210", "CC91732B8022F684");
}

TEST(Blowfish, TailOfThirteenBytesStaysInTheClear)
{
    BlowfishCipherClass engine;
    engine.Submit_Key("secret", 6);
    const unsigned char plain[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    unsigned char cipher[13];
    // The return value counts enciphered bytes, not bytes written: 13 bytes hold one whole block
    // of 8, and the other 5 are copied unchanged. A caller that took the result for the output
    // length would lose the tail.
    EXPECT_EQ(engine.Encrypt(plain, 13, cipher), 8);
    EXPECT_NE(std::memcmp(cipher, plain, 8), 0);
    EXPECT_EQ(std::memcmp(cipher + 8, plain + 8, 5), 0);

    // In place (null destination) gives the same bytes, and decrypting undoes it.
    unsigned char buffer[13];
    std::memcpy(buffer, plain, 13);
    EXPECT_EQ(engine.Encrypt(buffer, 13, nullptr), 8);
    EXPECT_EQ(std::memcmp(buffer, cipher, 13), 0);
    EXPECT_EQ(engine.Decrypt(buffer, 13, nullptr), 8);
    EXPECT_EQ(std::memcmp(buffer, plain, 13), 0);
}

TEST(Blowfish, UnkeyedEngineCopies)
{
    BlowfishCipherClass engine;
    // The length decides, not the pointer: a valid pointer with length 0 leaves the engine without
    // a key.
    engine.Submit_Key("key", 0);
    EXPECT_FALSE(engine.Is_Keyed());
    const unsigned char plain[11] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255};
    unsigned char out[11] = {};
    // Without a key the count covers everything copied, so 11 comes back where a keyed engine
    // would report 8 for its one whole block.
    EXPECT_EQ(engine.Encrypt(plain, 11, out), 11);
    EXPECT_EQ(std::memcmp(out, plain, 11), 0);
    // A null source or a length of 0 gives 0 even in the pass-through state.
    EXPECT_EQ(engine.Encrypt(nullptr, 11, out), 0);
    EXPECT_EQ(engine.Encrypt(plain, 0, out), 0);

    // A new key replaces the old schedule entirely; a null key unkeys again.
    engine.Submit_Key("abc", 3);
    EXPECT_TRUE(engine.Is_Keyed());
    // A null pointer unkeys the engine even though the length given is 5, and it does so after a
    // valid key was in use.
    engine.Submit_Key(nullptr, 5);
    EXPECT_FALSE(engine.Is_Keyed());
}

TEST(Blowfish, RekeyingGivesTheSameScheduleAsAFreshEngine)
{
    // One engine takes a second key over a first, the other takes the second key alone. If
    // anything of the first key stayed in the tables, the two blocks encrypted below would differ.
    BlowfishCipherClass reused;
    reused.Submit_Key("first key", 9);
    reused.Submit_Key("second", 6);
    BlowfishCipherClass fresh;
    fresh.Submit_Key("second", 6);
    unsigned char a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The null destination encrypts a and b in place, so the comparison afterwards is between two
    // cipher blocks.
    reused.Encrypt(a, 8, nullptr);
    fresh.Encrypt(b, 8, nullptr);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
}

TEST(Blowfish, KeyLongerThanFiftySixBytesIsRefused)
{
    // The trap has to be in scope before the refused call, which then shows up as a
    // platform::ExitCalled exception that the test can catch.
    testsupport::ExitTrap trap;
    unsigned char key[57] = {};
    BlowfishCipherClass engine;
    EXPECT_THROW(engine.Submit_Key(key, 57), platform::ExitCalled);
    // 56 bytes is the longest key accepted, and the same engine still takes one after refusing 57.
    engine.Submit_Key(key, 56);
    EXPECT_TRUE(engine.Is_Keyed());
}
