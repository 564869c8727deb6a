// A fixed number of 32-bit counters a house keeps for the internet game's
// results (objects built, killed and captured per type, crates per kind).
// Just before the results are sent the counters are turned into network
// (big-endian) byte order in place, and back afterwards.
#pragma once

#include <cstdint>
#include <memory>

class CounterArrayClass {
public:
    // Count counters, all 0, in host order; a negative count makes none.
    explicit CounterArrayClass(int count);
    CounterArrayClass(const CounterArrayClass& other);
    CounterArrayClass& operator=(const CounterArrayClass& other);

    // The counter of an index one up (or down); an index outside 0..Count-1
    // (a type or kind number the array does not count) changes nothing.
    // The arithmetic wraps rather than overflows.
    void Increment(int index);
    void Decrement(int index);
    // The counter of an index, 0 outside the array.
    int32_t Value(int index) const;

    // The first counter, for copying into the results packet.
    int32_t* Counters() { return Data.get(); }
    const int32_t* Counters() const { return Data.get(); }
    int Count() const { return Size; }
    bool Is_Network_Order() const { return IsNetworkOrder != 0; }

    // Every counter 0.
    void Clear();
    // Each converts only from the other order: twice in a row is once.
    void To_Network_Order();
    void To_Host_Order();

private:
    std::unique_ptr<int32_t[]> Data;
    int32_t Size;
    int32_t IsNetworkOrder;
};
