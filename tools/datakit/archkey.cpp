#include "tools/datakit/archkey.h"

#include <cstring>

#include "library/buffstraw.h"
#include "model/ini.h"

namespace datakit {

// Made with tools/keygen together with the program's BUILTIN_KEY_TEXT.
const char ARCHIVE_PRIVATE_KEY_TEXT[] =
    "[PrivateKey]\r\n"
    "1=AiczuWCOWcwQ5X60Citredbw/Rm9twv7PDpitvK3w3nE3h0wJ93P7uE=\r\n"
    "\r\n"
    "[PublicKey]\r\n"
    "1=AidYJg2UEQEwhrvzEI8VEi0gWmSediJxzNdPUgVUvFFYO1j+I/2h04E=\r\n"
    "\r\n";

PublicKeyClass Archive_Sealing_Key()
{
    INIClass ini;
    BufferStrawClass text(ARCHIVE_PRIVATE_KEY_TEXT, static_cast<int>(std::strlen(ARCHIVE_PRIVATE_KEY_TEXT)));
    ini.Parse(text);
    unsigned char exponent[512];
    unsigned char modulus[512];
    int exponent_size = ini.Get_Base64_Block("PrivateKey", exponent, sizeof(exponent));
    int modulus_size = ini.Get_Base64_Block("PublicKey", modulus, sizeof(modulus));
    return PublicKeyClass(exponent, exponent_size, modulus, modulus_size);
}

}  // namespace datakit
