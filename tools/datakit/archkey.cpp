#include "tools/datakit/archkey.h"

#include <cstring>

#include "library/base64.h"

namespace datakit {

// Made with tools/keygen together with the program's BUILTIN_KEY_TEXT.
const char ARCHIVE_PRIVATE_KEY_TEXT[] =
    "[PrivateKey]\r\n"
    "1=AiczuWCOWcwQ5X60Citredbw/Rm9twv7PDpitvK3w3nE3h0wJ93P7uE=\r\n"
    "\r\n"
    "[PublicKey]\r\n"
    "1=AidYJg2UEQEwhrvzEI8VEi0gWmSediJxzNdPUgVUvFFYO1j+I/2h04E=\r\n"
    "\r\n";

namespace {

// The Base64 line "1=" of the section, decoded; its size, 0 when absent.
int Key_Line(const char* section, unsigned char* out, int size)
{
    const char* at = std::strstr(ARCHIVE_PRIVATE_KEY_TEXT, section);
    if (at == nullptr || (at = std::strstr(at, "1=")) == nullptr) return 0;
    at += 2;
    return Base64_Decode(at, static_cast<int>(std::strcspn(at, "\r\n")), out, size);
}

}  // namespace

PublicKeyClass Archive_Sealing_Key()
{
    unsigned char exponent[512];
    unsigned char modulus[512];
    int exponent_size = Key_Line("[PrivateKey]", exponent, sizeof(exponent));
    int modulus_size = Key_Line("[PublicKey]", modulus, sizeof(modulus));
    return PublicKeyClass(exponent, exponent_size, modulus, modulus_size);
}

}  // namespace datakit
