// An IPX address: where a machine of a LAN game is, as player lists and
// packets store it.
#pragma once

#include <cstdint>

// A network number (4 bytes) and a node (6 bytes): 10 bytes, as stored in
// player lists and packets. The default is the broadcast address.
#pragma pack(push, 1)
class IPXAddressClass {
public:
    IPXAddressClass();
    IPXAddressClass(const uint8_t* network, const uint8_t* node);
    // From a received packet's IPX header; with none (internet packets) the
    // fixed address of the internet peer, every byte 01.
    explicit IPXAddressClass(const uint8_t* ipx_header);

    void Get_Address(uint8_t* network, uint8_t* node) const;
    // Writes the address as destination into an IPX header.
    void Put_Destination(uint8_t* ipx_header) const;
    bool Is_Broadcast() const;

    // With both network numbers known (non-zero), networks and nodes must
    // match; otherwise only the nodes are compared.
    bool operator==(const IPXAddressClass& other) const;
    bool operator!=(const IPXAddressClass& other) const { return !(*this == other); }
    // All ten bytes as unsigned bytes, network first.
    bool operator<(const IPXAddressClass& other) const;
    bool operator>(const IPXAddressClass& other) const;
    bool operator<=(const IPXAddressClass& other) const;
    bool operator>=(const IPXAddressClass& other) const;

    uint8_t NetworkNumber[4];
    uint8_t NodeAddress[6];
};
#pragma pack(pop)
static_assert(sizeof(IPXAddressClass) == 10);
