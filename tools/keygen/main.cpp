// keygen PUBLIC_FILE PRIVATE_FILE [BITS]: makes an RSA key pair from two
// strong primes of BITS bits each (default 156, which gives the one-line
// key blocks of the built-in key text) and writes it as INI text: the public
// file holds [PublicKey] (the modulus), the private file [PrivateKey] (the
// private exponent) and [PublicKey]. Both blocks are DER integers in Base64.
// Nothing of the keys goes to the terminal.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "library/base64.h"
#include "library/pk.h"
#include "library/rndstraw.h"

namespace {

std::string Block(const char* section, const unsigned char* der, int size)
{
    char text[XMP_DER_Max_Size(MAX_UNIT_PRECISION) * 2];
    int length = Base64_Encode(der, size, text, sizeof(text));
    return std::string("[") + section + "]\n1=" + std::string(text, std::size_t(length)) + "\n";
}

bool Write(const char* name, const std::string& text)
{
    std::FILE* file = std::fopen(name, "w");
    if (file == nullptr) return false;
    bool good = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && good;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: keygen PUBLIC_FILE PRIVATE_FILE [BITS]\n");
        return 2;
    }
    int bits = argc == 4 ? std::atoi(argv[3]) : 156;
    if (bits < 17 || bits > 1024) {
        std::fprintf(stderr, "keygen: BITS must be 17..1024\n");
        return 2;
    }

    RandomStrawClass random;
    std::random_device entropy;
    while (random.Seed_Bits_Needed() > 0) random.Seed_Long(entropy());

    PublicKeyClass public_key, private_key;
    PublicKeyClass::Generate(random, bits, public_key, private_key);

    unsigned char modulus[XMP_DER_Max_Size(MAX_UNIT_PRECISION)];
    unsigned char exponent[XMP_DER_Max_Size(MAX_UNIT_PRECISION)];
    int modulus_size = public_key.Encode_Modulus(modulus);
    int exponent_size = private_key.Encode_Exponent(exponent);
    std::string public_text = Block("PublicKey", modulus, modulus_size);
    if (!Write(argv[1], public_text) ||
        !Write(argv[2], Block("PrivateKey", exponent, exponent_size) + public_text)) {
        std::fprintf(stderr, "keygen: cannot write the key files\n");
        return 1;
    }
    std::printf("keygen: a key pair with a %d-bit modulus\n", public_key.Bit_Precision() + 1);
    return 0;
}
