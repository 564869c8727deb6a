// DER integers: any bytes decoded into a number of every precision, a number
// decoded comes back as the same integer when encoded again, and a key made
// of two decoded integers (exponent, then modulus) raises a block or refuses
// it without harm.
//   input: the exponent's DER integer, the modulus's DER integer, a block
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/mp.h"
#include "library/pk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

// Decodes the next integer off the front; what it took.
int Take_Integer(const uint8_t* data, int size, uint32_t* number)
{
    XMP_Init(number, 0, MAX_UNIT_PRECISION);
    int took = XMP_DER_Decode(number, data, size, MAX_UNIT_PRECISION);
    if (took < 0 || took > size) std::abort();
    return took;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int length = size > 4096 ? 4096 : static_cast<int>(size);
    for (int precision : {1, 2, 5, MAX_UNIT_PRECISION}) {
        uint32_t number[MAX_UNIT_PRECISION] = {};
        int took = XMP_DER_Decode(number, data, length, precision);
        if (took < 0 || took > length) std::abort();
        if (took > 0) {
            uint8_t again[XMP_DER_Max_Size(MAX_UNIT_PRECISION)];
            int made = XMP_DER_Encode(number, again, precision);
            if (made <= 0 || made > XMP_DER_Max_Size(precision)) std::abort();
            uint32_t back[MAX_UNIT_PRECISION] = {};
            if (XMP_DER_Decode(back, again, made, precision) != made) std::abort();
            if (std::memcmp(back, number, sizeof(uint32_t) * size_t(precision)) != 0) std::abort();
        }
    }

    uint32_t scratch[MAX_UNIT_PRECISION];
    int exponent_size = Take_Integer(data, length, scratch);
    int modulus_size = Take_Integer(data + exponent_size, length - exponent_size, scratch);
    PublicKeyClass key(data, exponent_size, data + exponent_size, modulus_size);
    const uint8_t* block = data + exponent_size + modulus_size;
    int block_size = length - exponent_size - modulus_size;
    int plain = key.Plain_Block_Size();
    int crypt = key.Crypt_Block_Size();
    if (plain < 0 || crypt < 0 || (plain == 0) != (crypt == 0)) std::abort();
    if (plain > 0 && block_size >= crypt) {
        fuzz::Bytes out(size_t(crypt) * 2);
        int made = key.Encrypt(block, plain, out.data());
        if (made != 0 && made != crypt) std::abort();
        made = key.Decrypt(block, crypt, out.data());
        if (made != 0 && made != plain) std::abort();
    }
    return 0;
}
