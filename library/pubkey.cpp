#include "library/pubkey.h"

// Made with tools/keygen (a 311-bit modulus); the data kit's
// tools/datakit/archkey.cpp holds the matching private exponent.
const char BUILTIN_KEY_TEXT[] =
    "[PublicKey]\r\n"
    "1=AidYJg2UEQEwhrvzEI8VEi0gWmSediJxzNdPUgVUvFFYO1j+I/2h04E=\r\n"
    "\r\n";
