// IPX as the network game expects it, carried over UDP. Every emulated IPX
// packet travels as one datagram: the 30-byte IPX header, then the data. A
// machine's node address is its IPv4 address (4 bytes) and its UDP port
// (2 bytes, big-endian); its network number is 0 (this network). All
// instances use the one UDP port of the settings (platform/net.h), each on
// its own address, so 127.0.0.1, 127.0.0.2, ... make a LAN on one machine;
// a broadcast goes to every address of the settings' broadcast list.
//
// One endpoint stands for the IPX library of one machine. Its operations
// answer as the library's do: the results the callers test are given with
// each. Socket numbers are kept in network byte order in the low 16 bits
// (the socket 0x8813 as the bytes 0x88, 0x13).
#pragma once

#include <cstdint>

#include "platform/net.h"

namespace platform {

constexpr int IPX_HEADER_SIZE = 30;
constexpr int IPX_BUFFER_SIZE = 1024;

class IpxEndpoint {
public:
    // Bound to the settings' address and IPX port when the socket opens.
    IpxEndpoint();
    ~IpxEndpoint();
    IpxEndpoint(const IpxEndpoint&) = delete;
    IpxEndpoint& operator=(const IpxEndpoint&) = delete;

    // Another address or port for the sockets opened from now on (0: the
    // settings').
    void Set_Address(uint32_t address, uint16_t port);

    // Non-zero: IPX can be used.
    int Initialise();
    // The machine's connection number: 0, the next hop of a packet is its
    // destination node itself.
    int Get_Connection_Number() const { return 0; }
    // 0 success, 0xFF already open, another value a failure.
    int Open_Socket(uint16_t socket);
    void Close_Socket(uint16_t socket);
    // Non-zero success: packets arriving on the socket are kept from now.
    int Start_Listening();
    // Copies the next kept packet (header and data, at most 1024 bytes) into
    // the buffer; non-zero when one was copied. A datagram that is no IPX
    // packet for this socket (too short, too long, a length that is not its
    // own) is dropped; the header's source is the datagram's real sender.
    int Get_Outstanding_Buffer(uint8_t* buffer);
    // Non-zero when sent.
    int Send_Packet(const uint8_t* next_hop, const void* data, int length, const uint8_t* network,
                    const uint8_t* node);
    int Broadcast_Packet(const void* data, int length);
    // 0 when the next hop to the destination was found (it is the node).
    int Get_Local_Target(const uint8_t* network, const uint8_t* node, uint16_t socket, uint8_t* next_hop);
    void Shut_Down();

    // This machine's network number and node as its packets carry them.
    void Local_Address(uint8_t* network, uint8_t* node) const;
    bool Is_Open() const { return Socket != NO_NET_SOCKET; }

private:
    int Send_Datagram(const void* data, int length, const uint8_t* node);

    NetSocket Socket = NO_NET_SOCKET;
    uint16_t SocketNumber = 0;
    bool Listening = false;
    uint32_t Address = 0;
    uint16_t Port = 0;
    uint32_t BoundAddress = 0;
    uint16_t BoundPort = 0;
};

}  // namespace platform
