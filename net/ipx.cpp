/*
 * Holds the address arithmetic of IPX and the way a packet leaves a connection. A private
 * connection sends to its one Address, while the global one takes a destination per packet:
 * Send_Packet stores it as the queue entry's extra data, and Send reads it back from there.
 * Incoming global packets go through Receive_Packet into the queue, Get_Packet copies one out and
 * marks it read, and Service_Receive_Queue then removes it. Socket, ConnectionNumber and
 * Configured are shared by all connections, and Configure must set them before a private
 * connection is made if it is to work out its next hop in advance.
 */
#include "net/ipx.h"

#include <cstring>

#include "net/internet.h"

uint16_t IPXConnectionClass::Socket = 0;
int32_t IPXConnectionClass::ConnectionNumber = 0;
bool IPXConnectionClass::Configured = false;

namespace {

// A network of four zero bytes counts as unknown, which operator== uses to fall back on the node
// alone.
bool Zero_Network(const uint8_t* network)
{
    return network[0] == 0 && network[1] == 0 && network[2] == 0 && network[3] == 0;
}

int Compare(const IPXAddressClass& a, const IPXAddressClass& b)
{
    // The class is packed to ten bytes without padding, so the whole object can be compared as
    // bytes, the network first.
    return std::memcmp(&a, &b, sizeof(IPXAddressClass));
}

// The one endpoint of connections made without one (the program's IPX).
platform::IpxEndpoint& Default_Endpoint()
{
    // Made on first use and kept until the program ends, so the pointers that connections hold to
    // it stay valid.
    static platform::IpxEndpoint endpoint;
    return endpoint;
}

}  // namespace

IPXAddressClass::IPXAddressClass()
{
    std::memset(NetworkNumber, 0xFF, sizeof(NetworkNumber));
    std::memset(NodeAddress, 0xFF, sizeof(NodeAddress));
}

IPXAddressClass::IPXAddressClass(const uint8_t* network, const uint8_t* node)
{
    std::memcpy(NetworkNumber, network, sizeof(NetworkNumber));
    std::memcpy(NodeAddress, node, sizeof(NodeAddress));
}

IPXAddressClass::IPXAddressClass(const uint8_t* ipx_header)
{
    // The null header stands for a packet that came without IPX; the manager builds the sender of
    // its internet packets this way.
    if (ipx_header == nullptr) {
        std::memset(NetworkNumber, 1, sizeof(NetworkNumber));
        std::memset(NodeAddress, 1, sizeof(NodeAddress));
        return;
    }
    // In an IPX header the source network is at bytes 18 to 21 and the source node at 22 to 27;
    // the destination is at 6 and 10.
    std::memcpy(NetworkNumber, ipx_header + 18, sizeof(NetworkNumber));
    std::memcpy(NodeAddress, ipx_header + 22, sizeof(NodeAddress));
}

// Either pointer may be null when that part is not wanted.
void IPXAddressClass::Get_Address(uint8_t* network, uint8_t* node) const
{
    if (network != nullptr) std::memcpy(network, NetworkNumber, sizeof(NetworkNumber));
    if (node != nullptr) std::memcpy(node, NodeAddress, sizeof(NodeAddress));
}

// Fills bytes 6 to 15 of the header. The destination socket that follows at byte 16 is left for
// the caller.
void IPXAddressClass::Put_Destination(uint8_t* ipx_header) const
{
    std::memcpy(ipx_header + 6, NetworkNumber, sizeof(NetworkNumber));
    std::memcpy(ipx_header + 10, NodeAddress, sizeof(NodeAddress));
}

// All ten bytes must be 0xFF. A node of 0xFF bytes on a known network is not a broadcast by this
// test, and Send treats it as a directed packet.
bool IPXAddressClass::Is_Broadcast() const
{
    for (uint8_t byte : NetworkNumber) {
        if (byte != 0xFF) return false;
    }
    for (uint8_t byte : NodeAddress) {
        if (byte != 0xFF) return false;
    }
    return true;
}

bool IPXAddressClass::operator==(const IPXAddressClass& other) const
{
    // Network 0 with node N equals network 5 with node N, but networks 5 and 6 with the same node
    // differ. Equality is therefore not transitive, so a match against a zero network says nothing
    // about two other addresses.
    if (!Zero_Network(NetworkNumber) && !Zero_Network(other.NetworkNumber) &&
        std::memcmp(NetworkNumber, other.NetworkNumber, sizeof(NetworkNumber)) != 0) {
        return false;
    }
    return std::memcmp(NodeAddress, other.NodeAddress, sizeof(NodeAddress)) == 0;
}

// The order compares plain bytes and does not treat a zero network as unknown. Two addresses that
// are equal by operator== can thus still be less or greater than each other.
bool IPXAddressClass::operator<(const IPXAddressClass& other) const { return Compare(*this, other) < 0; }
bool IPXAddressClass::operator>(const IPXAddressClass& other) const { return Compare(*this, other) > 0; }
bool IPXAddressClass::operator<=(const IPXAddressClass& other) const { return Compare(*this, other) <= 0; }
bool IPXAddressClass::operator>=(const IPXAddressClass& other) const { return Compare(*this, other) >= 0; }

// ---------------------------------------------------------------------------

IPXConnectionClass::IPXConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic,
                                       const IPXAddressClass* address, int id, const char* name, int extra_size,
                                       platform::IpxEndpoint* endpoint)
    : ConnectionClass(send_entries, receive_entries, largest_data, magic, 2, 0xFFFFFFFFu, 60, extra_size),
      ID(id),
      Endpoint(endpoint != nullptr ? endpoint : &Default_Endpoint())
{
    // Without an address the default stays, which is the broadcast address, and no hop is worked
    // out below.
    if (address != nullptr) Address = *address;
    if (name != nullptr) {
        // strncpy writes no terminator when the name fills all 40 characters, so the last byte is
        // set by hand; longer names are cut.
        std::strncpy(Name, name, NAME_LENGTH);
        Name[NAME_LENGTH] = '\0';
    }
    // Finds the next hop once, so that later sends need no lookup. With connection number 0, or
    // when the lookup fails (a result other than 0), the destination node itself serves as the
    // hop.
    if (!InternetTransport.Connected && !Address.Is_Broadcast() && Configured) {
        if (ConnectionNumber == 0 ||
            Endpoint->Get_Local_Target(Address.NetworkNumber, Address.NodeAddress, Socket, ImmediateAddress) != 0) {
            std::memcpy(ImmediateAddress, Address.NodeAddress, sizeof(ImmediateAddress));
        }
        ImmediateKnown = 1;
    }
}

// Connections made before this call keep ImmediateKnown at 0 and have their hop looked up at each
// send instead.
void IPXConnectionClass::Configure(uint16_t socket, int connection_number)
{
    Socket = socket;
    ConnectionNumber = connection_number;
    Configured = true;
}

bool IPXConnectionClass::Send(const void* data, int length, const void* extra, int extra_length)
{
    (void)extra;
    (void)extra_length;
    return Send_To(data, length, Address, ImmediateKnown ? ImmediateAddress : nullptr);
}

bool IPXConnectionClass::Send_To(const void* data, int length, const IPXAddressClass& address,
                                 const uint8_t* immediate)
{
    // The transport has a single peer, so the address plays no part, and the write reports no
    // failure to pass on.
    if (InternetTransport.Connected) {
        InternetTransport.Write(data, length);
        return true;
    }
    if (immediate != nullptr) {
        static const uint8_t no_network[4] = {};
        return Endpoint->Send_Packet(immediate, data, length, no_network, immediate) != 0;
    }
    // With no hop given, it is found for this packet alone. Unlike in the constructor, a failed
    // lookup fails the send rather than falling back on the node.
    uint8_t hop[6];
    if (ConnectionNumber == 0) {
        std::memcpy(hop, address.NodeAddress, sizeof(hop));
    } else if (Endpoint->Get_Local_Target(address.NetworkNumber, address.NodeAddress, Socket, hop) != 0) {
        return false;
    }
    return Endpoint->Send_Packet(hop, data, length, address.NetworkNumber, address.NodeAddress) != 0;
}

bool IPXConnectionClass::Broadcast(const void* data, int length)
{
    // With one peer, a broadcast over the internet transport is the same plain write as a directed
    // packet.
    if (InternetTransport.Connected) {
        InternetTransport.Write(data, length);
        return true;
    }
    return Endpoint->Broadcast_Packet(data, length) != 0;
}

// ---------------------------------------------------------------------------

namespace {

void Put_Global_Header(uint8_t* at, uint8_t type, uint32_t id, uint16_t product)
{
    // The connection header fills bytes 0 to 6 and the product id follows low byte first: 0x1234
    // is stored as 0x34 at byte 7 and 0x12 at byte 8.
    Put_Comm_Header(at, GLOBAL_MAGIC, type, id);
    at[7] = uint8_t(product);
    at[8] = uint8_t(product >> 8);
}

uint16_t Global_Product(const uint8_t* at) { return uint16_t(at[7] | (at[8] << 8)); }

}  // namespace

// The header's two product bytes come on top of the connection header, so
// the largest packet is given two bytes more room.
IPXGlobalConnectionClass::IPXGlobalConnectionClass(int send_entries, int receive_entries, int largest_data,
                                                   uint16_t product_id, platform::IpxEndpoint* endpoint)
    : IPXConnectionClass(send_entries, receive_entries, largest_data + (GLOBAL_HEADER_SIZE - COMM_HEADER_SIZE),
                         GLOBAL_MAGIC, nullptr, 0, "", int(sizeof(IPXAddressClass)), endpoint),
      ProductID(product_id)
{
    for (uint32_t& id : LastPacketID) id = 0xFFFFFFFFu;
}

void IPXGlobalConnectionClass::Init()
{
    IPXConnectionClass::Init();
    // Forgets the packets seen before, so that a sender who starts counting again is not taken for
    // one repeating itself.
    for (int i = 0; i < 4; ++i) {
        LastAddress[i] = IPXAddressClass();
        LastPacketID[i] = 0xFFFFFFFFu;
    }
    LastIndex = 0;
}

bool IPXGlobalConnectionClass::Send_Packet(const void* data, int length, const IPXAddressClass* address,
                                           bool wants_ack)
{
    if (length < 0 || length > PacketSizeLimit - GLOBAL_HEADER_SIZE || (data == nullptr && length > 0)) return false;
    // A broadcast has no single receiver to wait for, so wants_ack is ignored when the address is
    // null.
    uint8_t type = wants_ack && address != nullptr ? PACKET_DATA_ACK : PACKET_DATA_NOACK;
    // The id is the queue's running total, so directed and broadcast packets share one count. The
    // receiver tells repeats apart by this id together with the sender's address.
    Put_Global_Header(Scratch.get(), type, uint32_t(Queue->Send_Total()), ProductID);
    if (length > 0) std::memcpy(Scratch.get() + GLOBAL_HEADER_SIZE, data, size_t(length));
    IPXAddressClass destination = address != nullptr ? *address : IPXAddressClass();
    return Queue->Queue_Send(Scratch.get(), length + GLOBAL_HEADER_SIZE, &destination, int(sizeof(destination)));
}

// False means a packet that is too short, has a foreign magic number or found no room; the manager
// counts each as a receive overflow. Unknown types and acknowledgements that match nothing return
// true.
bool IPXGlobalConnectionClass::Receive_Packet(const void* packet, int length, const IPXAddressClass& sender)
{
    if (packet == nullptr || length < GLOBAL_HEADER_SIZE) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(packet);
    CommHeaderType header = Get_Comm_Header(bytes);
    if (header.MagicNumber != Magic) return false;
    PacketQueueClass& queue = *Queue;
    switch (header.PacketType) {
    case PACKET_ACK:
        for (int i = 0; i < queue.Num_Send(); ++i) {
            SendQueueEntry* entry = queue.Get_Send(i);
            if (entry == nullptr) continue;
            CommHeaderType sent = Get_Comm_Header(entry->Data);
            if (sent.PacketType != PACKET_DATA_ACK || sent.PacketID != header.PacketID) continue;
            // Only the machine the packet went to acknowledges it: ids are
            // counted per sender, so another machine's acknowledgement of
            // its own packet with that id must not end this one's resends.
            // Over the internet transport there is one peer only.
            IPXAddressClass destination;
            if (entry->ExtraLength == int(sizeof(destination))) {
                std::memcpy(static_cast<void*>(&destination), entry->ExtraData, sizeof(destination));
            }
            if (!InternetTransport.Connected && !(destination == sender)) continue;
            entry->Acknowledged = 1;
            break;
        }
        return true;
    case PACKET_DATA_NOACK:
        // The result is not looked at: nobody resends this kind of packet, so one that cannot be
        // queued is simply lost.
        queue.Queue_Receive(packet, length, &sender, int(sizeof(sender)));
        return true;
    case PACKET_DATA_ACK: {
        bool duplicate = false;
        // The last four acknowledged packets are remembered for all senders together, so a repeat
        // that comes after four newer ones is no longer recognised. With a receive total of 2,
        // just slots 0 and 1 are compared.
        int known = queue.Receive_Total() < 4 ? queue.Receive_Total() : 4;
        for (int i = 0; i < known; ++i) {
            if (LastAddress[i] == sender && LastPacketID[i] == header.PacketID) {
                duplicate = true;
                break;
            }
        }
        // A new packet that finds no room is not acknowledged: its sender
        // sends it again, where an acknowledgement would lose it.
        if (!duplicate && queue.Num_Receive() >= queue.Max_Receive()) return false;
        // The acknowledgement is sent at once and not queued, so it is not resent itself. A
        // duplicate is acknowledged again, because its sender may have missed the first one and
        // would go on resending.
        uint8_t ack[GLOBAL_HEADER_SIZE];
        Put_Global_Header(ack, PACKET_ACK, header.PacketID, ProductID);
        Send(ack, GLOBAL_HEADER_SIZE, &sender, int(sizeof(sender)));
        if (!duplicate && queue.Queue_Receive(packet, length, &sender, int(sizeof(sender)))) {
            LastAddress[LastIndex] = sender;
            LastPacketID[LastIndex] = header.PacketID;
            // The slots are used in a ring: after slot 3 comes (3 + 1) % 4 = 0, which overwrites
            // the oldest.
            LastIndex = (LastIndex + 1) % 4;
        }
        return true;
    }
    default:
        return true;
    }
}

bool IPXGlobalConnectionClass::Get_Packet(void* buffer, int* length, IPXAddressClass* address, uint16_t* product_id,
                                          uint32_t* packet_id)
{
    // Looks at the front entry alone. Once that has been read, the next packet can be had after
    // Service_Receive_Queue has removed it.
    ReceiveQueueEntry* entry = Queue->Get_Receive(0);
    if (entry == nullptr || entry->Read) return false;
    entry->Read = 1;
    // Receive_Packet refused anything under 9 bytes, so this is not negative; a 29-byte packet
    // gives 20. The buffer's size is not passed in, so it must have room for the largest packet.
    int data_length = entry->Length - GLOBAL_HEADER_SIZE;
    if (buffer != nullptr && data_length > 0) std::memcpy(buffer, entry->Data + GLOBAL_HEADER_SIZE, size_t(data_length));
    if (length != nullptr) *length = data_length;
    if (product_id != nullptr) *product_id = Global_Product(entry->Data);
    if (packet_id != nullptr) *packet_id = Get_Comm_Header(entry->Data).PacketID;
    if (address != nullptr) {
        if (entry->ExtraLength == int(sizeof(IPXAddressClass))) {
            std::memcpy(static_cast<void*>(address), entry->ExtraData, sizeof(IPXAddressClass));
        } else {
            *address = IPXAddressClass();
        }
    }
    return true;
}

bool IPXGlobalConnectionClass::Service_Receive_Queue()
{
    PacketQueueClass& queue = *Queue;
    // Removing an entry brings the next one to the same index, so i moves on past unread entries
    // alone.
    for (int i = 0; i < queue.Num_Receive();) {
        ReceiveQueueEntry* entry = queue.Get_Receive(i);
        if (entry != nullptr && entry->Read) {
            queue.Unqueue_Receive(nullptr, nullptr, i);
        } else {
            ++i;
        }
    }
    return true;
}

bool IPXGlobalConnectionClass::Send(const void* data, int length, const void* extra, int extra_length)
{
    // Starts as the broadcast address, which is what remains when the entry carries no address.
    IPXAddressClass address;
    if (extra != nullptr && extra_length == int(sizeof(IPXAddressClass))) {
        std::memcpy(static_cast<void*>(&address), extra, sizeof(address));
    }
    if (address.Is_Broadcast()) return Broadcast(data, length);
    if (UseBridgeRoute && std::memcmp(address.NetworkNumber, BridgeNetwork, sizeof(BridgeNetwork)) == 0) {
        return Send_To(data, length, address, BridgeNode);
    }
    return Send_To(data, length, address, nullptr);
}

void IPXGlobalConnectionClass::Set_Bridge(const uint8_t* network)
{
    if (!Configured || network == nullptr) return;
    std::memcpy(BridgeNetwork, network, sizeof(BridgeNetwork));
    // Asks for the hop to a node of 0xFF bytes on that network, and the answer replaces the
    // question in BridgeNode. If the lookup fails, the bridge route is off and Send looks up a hop
    // per packet.
    std::memset(BridgeNode, 0xFF, sizeof(BridgeNode));
    UseBridgeRoute = Endpoint->Get_Local_Target(BridgeNetwork, BridgeNode, Socket, BridgeNode) == 0 ? 1 : 0;
}
