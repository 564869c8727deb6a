// The private half of the archive key. The data kit seals archive headers
// with it (the envelope in enciphering mode, keyed with the private
// exponent); the game opens them with the public half, BUILTIN_KEY_TEXT. It
// never goes into the program or its data set.
#pragma once

#include "library/pk.h"

namespace datakit {

// INI text: [PrivateKey] with the private exponent and [PublicKey] with the
// modulus, each entry "1" a DER integer in Base64.
extern const char ARCHIVE_PRIVATE_KEY_TEXT[];

// The sealing key: the modulus and the private exponent.
PublicKeyClass Archive_Sealing_Key();

}  // namespace datakit
