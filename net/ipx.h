// IPX addresses and the two IPX connections: a private one to each other
// player of a LAN game, and the global one on which games are announced,
// found and joined (broadcasts, and directed packets to any address). While
// the internet transport is connected, both write to it instead of IPX.
#pragma once

#include <cstdint>

#include "net/connect.h"
#include "net/ipxaddr.h"
#include "platform/ipx.h"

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
    // The oldest unread packet without its header, its sender and product
    // id, and the id its sender gave it (each sender counts its packets up).
    bool Get_Packet(void* buffer, int* length, IPXAddressClass* address, uint16_t* product_id,
                    uint32_t* packet_id = nullptr);
    // A private connection's forms do not apply here: every global packet
    // has an address and a 9-byte header. They refuse.
    bool Send_Packet(const void*, int, bool) override { return false; }
    bool Receive_Packet(const void*, int) override { return false; }
    bool Get_Packet(void*, int*) override { return false; }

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
