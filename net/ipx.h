// IPX addresses and the two IPX connections: a private one to each other
// player of a LAN game, and the global one on which games are announced,
// found and joined (broadcasts, and directed packets to any address). While
// the internet transport is connected, both write to it instead of IPX.
#pragma once

#include <cstdint>

#include "net/connect.h"
#include "platform/ipx.h"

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

class IPXConnectionClass : public ConnectionClass {
public:
    static constexpr int NAME_LENGTH = 40;

    IPXConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic,
                       const IPXAddressClass* address, int id, const char* name, int extra_size = 0,
                       platform::IpxEndpoint* endpoint = nullptr);

    bool Send(const void* data, int length, const void* extra, int extra_length) override;

    // The socket and the machine's connection number, shared by every IPX
    // connection.
    static void Configure(uint16_t socket, int connection_number);
    static bool Is_Configured() { return Configured; }

    // Sends a raw packet to an address, through the immediate node when one
    // is given; over the internet transport while it is connected.
    bool Send_To(const void* data, int length, const IPXAddressClass& address, const uint8_t* immediate);
    bool Broadcast(const void* data, int length);

    IPXAddressClass Address;
    uint8_t ImmediateAddress[6] = {};
    int32_t ImmediateKnown = 0;
    int32_t ID;
    char Name[NAME_LENGTH + 1] = {};
    platform::IpxEndpoint* Endpoint;

    static uint16_t Socket;
    static int32_t ConnectionNumber;
    static bool Configured;
};

// The global connection's header: the connection header, then the sender's
// product id; 9 bytes, little-endian.
constexpr int GLOBAL_HEADER_SIZE = 9;
constexpr uint16_t GLOBAL_MAGIC = 0x1235;

class IPXGlobalConnectionClass : public IPXConnectionClass {
public:
    // largest_data is the largest packet after the 9-byte header.
    IPXGlobalConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t product_id,
                             platform::IpxEndpoint* endpoint = nullptr);

    void Init() override;
    bool Service_Receive_Queue() override;
    // The destination address travels as the entry's extra data.
    bool Send(const void* data, int length, const void* extra, int extra_length) override;

    // To an address (null: broadcast); only a directed packet is acknowledged.
    bool Send_Packet(const void* data, int length, const IPXAddressClass* address, bool wants_ack);
    bool Receive_Packet(const void* packet, int length, const IPXAddressClass& sender);
    // The oldest unread packet without its header, its sender and product id.
    bool Get_Packet(void* buffer, int* length, IPXAddressClass* address, uint16_t* product_id);

    // Routes packets for that network through its bridge.
    void Set_Bridge(const uint8_t* network);

    uint16_t ProductID;
    uint8_t BridgeNetwork[4] = {};
    uint8_t BridgeNode[6] = {};
    int32_t UseBridgeRoute = 0;
    IPXAddressClass LastAddress[4];
    uint32_t LastPacketID[4];
    int32_t LastIndex = 0;
};
