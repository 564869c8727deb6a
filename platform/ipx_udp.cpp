/*
 * Sends each payload behind a 30-byte IPX header as one UDP datagram, and hands received packets
 * back with that header still in front. Open_Socket must come first, then Start_Listening before
 * anything is received; sending needs just the open socket. Both sending calls end in
 * Send_Datagram, which reads the destination address and port straight out of the six-byte node.
 * The endpoint holds one socket at a time, and its number filters what arrives.
 */
#include "platform/ipx.h"

#include <cstring>

namespace platform {

namespace {

void Put_Big16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value >> 8);
    at[1] = uint8_t(value);
}

uint16_t Get_Big16(const uint8_t* at) { return uint16_t((at[0] << 8) | at[1]); }

// The node of an address and port: the address's four bytes as they travel,
// then the port big-endian.
void Make_Node(uint32_t address, uint16_t port, uint8_t* node)
{
    std::memcpy(node, &address, 4);
    Put_Big16(node + 4, port);
}

}  // namespace

IpxEndpoint::IpxEndpoint() = default;

IpxEndpoint::~IpxEndpoint() { Shut_Down(); }

void IpxEndpoint::Set_Address(uint32_t address, uint16_t port)
{
    Address = address;
    Port = port;
}

int IpxEndpoint::Initialise() { return 1; }

// 0xFF tells that a socket is already open, whatever its number, and 0xFE that the UDP socket
// could not be made. The bound values are stored after success alone and outlive closing, so
// Local_Address goes on reporting them.
int IpxEndpoint::Open_Socket(uint16_t socket)
{
    if (Socket != NO_NET_SOCKET) return 0xFF;
    uint32_t address = Address != 0 ? Address : Net_Bind_Address();
    uint16_t port = Port != 0 ? Port : Net_IPX_Port();
    Socket = Net_Open_Datagram(address, port, true);
    if (Socket == NO_NET_SOCKET) return 0xFE;
    SocketNumber = socket;
    BoundAddress = address;
    BoundPort = port;
    return 0;
}

// A number other than the open one is ignored. Listening is cleared so that a reopened socket
// receives nothing until Start_Listening is called again.
void IpxEndpoint::Close_Socket(uint16_t socket)
{
    if (Socket == NO_NET_SOCKET || socket != SocketNumber) return;
    Net_Close(Socket);
    Socket = NO_NET_SOCKET;
    Listening = false;
}

int IpxEndpoint::Start_Listening()
{
    if (Socket == NO_NET_SOCKET) return 0;
    Listening = true;
    return 1;
}

int IpxEndpoint::Get_Outstanding_Buffer(uint8_t* buffer)
{
    if (Socket == NO_NET_SOCKET || !Listening || buffer == nullptr) return 0;
    // Unfit datagrams are skipped inside the loop, so one of them does not hide a good packet
    // queued behind it. An empty queue or an error ends the loop with 0.
    for (;;) {
        uint32_t from = 0;
        uint16_t port = 0;
        // One byte more than a packet may have, to see a datagram too long.
        uint8_t datagram[IPX_BUFFER_SIZE + 1];
        int length = Net_Receive_From(Socket, datagram, sizeof(datagram), from, port);
        if (length <= 0) return 0;
        if (length < IPX_HEADER_SIZE || length > IPX_BUFFER_SIZE) continue;
        if (Get_Big16(datagram + 2) != length) continue;
        // The low byte travels first: the socket 0x8813 is held as 0x1388 and appears as the bytes
        // 0x88, 0x13, matching what Send_Datagram writes.
        uint16_t socket = uint16_t(datagram[16] | (datagram[17] << 8));
        if (socket != SocketNumber) continue;
        std::memset(datagram + 18, 0, 4);
        Make_Node(from, port, datagram + 22);
        std::memcpy(buffer, datagram, size_t(length));
        return 1;
    }
}

int IpxEndpoint::Send_Datagram(const void* data, int length, const uint8_t* node)
{
    // At most 994 bytes of data fit: 1024 less the header.
    if (Socket == NO_NET_SOCKET || data == nullptr || length < 0 || length > IPX_BUFFER_SIZE - IPX_HEADER_SIZE) {
        return 0;
    }
    uint8_t datagram[IPX_BUFFER_SIZE];
    std::memset(datagram, 0, IPX_HEADER_SIZE);
    Put_Big16(datagram, 0xFFFF);
    Put_Big16(datagram + 2, uint16_t(length + IPX_HEADER_SIZE));
    datagram[5] = 4;
    std::memcpy(datagram + 10, node, 6);
    datagram[16] = uint8_t(SocketNumber);
    datagram[17] = uint8_t(SocketNumber >> 8);
    Make_Node(BoundAddress, BoundPort, datagram + 22);
    datagram[28] = uint8_t(SocketNumber);
    datagram[29] = uint8_t(SocketNumber >> 8);
    std::memcpy(datagram + IPX_HEADER_SIZE, data, size_t(length));
    uint32_t address = 0;
    std::memcpy(&address, node, 4);
    uint16_t port = Get_Big16(node + 4);
    return Net_Send_To(Socket, datagram, length + IPX_HEADER_SIZE, address, port) == length + IPX_HEADER_SIZE;
}

int IpxEndpoint::Send_Packet(const uint8_t* next_hop, const void* data, int length, const uint8_t* network,
                             const uint8_t* node)
{
    (void)network;
    // The next hop is the destination itself on this network.
    return Send_Datagram(data, length, next_hop != nullptr ? next_hop : node);
}

int IpxEndpoint::Broadcast_Packet(const void* data, int length)
{
    uint32_t addresses[64];
    int count = Net_Broadcast_Addresses(addresses, 64);
    uint16_t port = Port != 0 ? Port : Net_IPX_Port();
    int sent = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t node[6];
        Make_Node(addresses[i], port, node);
        sent += Send_Datagram(data, length, node);
    }
    // One copy sent is enough for success; a failed address does not stop the others.
    return sent > 0;
}

int IpxEndpoint::Get_Local_Target(const uint8_t* network, const uint8_t* node, uint16_t socket, uint8_t* next_hop)
{
    (void)network;
    (void)socket;
    if (node == nullptr || next_hop == nullptr) return 1;
    // memmove lets node and next_hop overlap or be the same buffer.
    std::memmove(next_hop, node, 6);
    return 0;
}

void IpxEndpoint::Shut_Down()
{
    Listening = false;
    if (Socket != NO_NET_SOCKET) {
        Net_Close(Socket);
        Socket = NO_NET_SOCKET;
    }
}

void IpxEndpoint::Local_Address(uint8_t* network, uint8_t* node) const
{
    std::memset(network, 0, 4);
    Make_Node(BoundAddress != 0 ? BoundAddress : (Address != 0 ? Address : Net_Bind_Address()),
              BoundPort != 0 ? BoundPort : (Port != 0 ? Port : Net_IPX_Port()), node);
}

}  // namespace platform
