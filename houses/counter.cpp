/*
 * Keeps the counters in one owned array, with a single flag recording the byte order of the whole
 * array. The two converters rewrite each element and then set the flag. Counting and reading use
 * the stored integers without consulting that flag, so they give meaningful numbers only in host
 * order.
 */
#include "houses/counter.h"

#include <algorithm>
#include <cstring>

namespace {

// The counter's value written as four bytes, most significant first, into
// its own storage (and read back the same way): the network order whatever
// the host's.
void Store_Big_Endian(int32_t& counter)
{
    uint32_t value = uint32_t(counter);
    uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    std::memcpy(&counter, bytes, 4);
}

void Load_Big_Endian(int32_t& counter)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &counter, 4);
    // Each byte is widened to unsigned before shifting; as a promoted int, 0x80 << 24 would not
    // fit.
    counter = int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3]);
}

}  // namespace

CounterArrayClass::CounterArrayClass(int count)
    : Data(new int32_t[count > 0 ? count : 0]()), Size(count > 0 ? count : 0), IsNetworkOrder(0)
{
}

CounterArrayClass::CounterArrayClass(const CounterArrayClass& other)
    : Data(new int32_t[other.Size]()), Size(other.Size), IsNetworkOrder(other.IsNetworkOrder)
{
    std::copy(other.Data.get(), other.Data.get() + Size, Data.get());
}

CounterArrayClass& CounterArrayClass::operator=(const CounterArrayClass& other)
{
    if (this != &other) {
        // Copying first means a failed allocation leaves this object untouched; the old array is
        // freed with the temporary.
        CounterArrayClass copy(other);
        Data.swap(copy.Data);
        Size = copy.Size;
        IsNetworkOrder = copy.IsNetworkOrder;
    }
    return *this;
}

void CounterArrayClass::Increment(int index)
{
    if (index < 0 || index >= Size) return;
    Data[index] = int32_t(uint32_t(Data[index]) + 1u);
}

void CounterArrayClass::Decrement(int index)
{
    if (index < 0 || index >= Size) return;
    // There is no floor at zero: 0 becomes -1.
    Data[index] = int32_t(uint32_t(Data[index]) - 1u);
}

int32_t CounterArrayClass::Value(int index) const
{
    return index >= 0 && index < Size ? Data[index] : 0;
}

void CounterArrayClass::Clear()
{
    // The order flag can stay as it is, since zero has the same bytes either way.
    std::fill(Data.get(), Data.get() + Size, 0);
}

void CounterArrayClass::To_Network_Order()
{
    if (IsNetworkOrder) return;
    for (int i = 0; i < Size; ++i) Store_Big_Endian(Data[i]);
    IsNetworkOrder = 1;
}

void CounterArrayClass::To_Host_Order()
{
    if (!IsNetworkOrder) return;
    for (int i = 0; i < Size; ++i) Load_Big_Endian(Data[i]);
    IsNetworkOrder = 0;
}
