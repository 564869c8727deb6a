// The program's built-in key text: the public half of the key that seals
// the archives' enciphered headers, as INI text with the section "PublicKey"
// whose entry "1" is the modulus as a DER integer in Base64; its exponent is
// PublicKeyClass::FAST_EXPONENT. The private half lives only with the data
// kit, which seals the headers; the program carries no private key.
// Asks of its caller: nothing.
#pragma once

extern const char BUILTIN_KEY_TEXT[];
