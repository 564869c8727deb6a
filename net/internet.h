// The UDP transport of internet games: one datagram socket on the agreed
// port, the other machine's address (dotted, or a host name looked up in the
// background), and rings of 16 datagrams each way. It frames and
// acknowledges nothing itself: while it is connected the IPX classes write
// their raw packets to it and read them back from it, so the connection
// protocol runs over UDP unchanged. The socket's readiness and the look-up
// come as window messages, which the window procedure hands to
// Message_Handler.
#pragma once

#include <cstdint>

#include "platform/net.h"
#include "platform/window.h"

// The transport's window messages.
constexpr uint32_t WM_NET_ACCEPT = platform::WM_USER + 101;        // 0x465
constexpr uint32_t WM_NET_LOOKUP_ADDRESS = platform::WM_USER + 102;  // 0x466
constexpr uint32_t WM_NET_LOOKUP_NAME = platform::WM_USER + 103;     // 0x467
constexpr uint32_t WM_NET_STREAM = platform::WM_USER + 104;          // 0x468
constexpr uint32_t WM_NET_DATAGRAM = platform::WM_USER + 105;        // 0x469

class InternetTransportClass {
public:
    static constexpr int RING_SIZE = 16;
    static constexpr int DATAGRAM_SIZE = 1024;

    enum StatusType : uint8_t {
        STATUS_CONNECTED = 0,
        STATUS_SOCKET_FAILED = 1,
        STATUS_SERVER_NAMED = 2,
        STATUS_CLIENT_NAMED = 4,
        STATUS_LOOKUP_FAILED = 5,
        STATUS_RESOLVING = 6,
        STATUS_ACCEPT_FAILED = 7,
        STATUS_CONNECT_FAILED = 8,
        STATUS_CLOSED = 9,
    };

    struct RingEntry {
        uint8_t Data[DATAGRAM_SIZE];
        int32_t Length;
        int32_t InUse;
    };

    InternetTransportClass();
    ~InternetTransportClass();
    InternetTransportClass(const InternetTransportClass&) = delete;
    InternetTransportClass& operator=(const InternetTransportClass&) = delete;

    bool Init();
    // Opens the socket and finds the peer named by InternetHost.
    void Start_Client();
    void Start_Server();
    // Queues a datagram (cut to 1024 bytes; dropped when the ring is full)
    // and flushes the ring.
    void Write(const void* data, int length);
    // The next datagram received, cut to size; 0 when none.
    int Read(void* buffer, int size);
    void Close();
    void Set_Internet_Host_Address(const char* text);
    // The socket notifications and the look-up's answer.
    void Message_Handler(uint32_t message, uint32_t wparam, int32_t lparam);

    int32_t Initialised = 0;
    platform::NetSocket UdpSocket = platform::NO_NET_SOCKET;
    int LookupHandle = 0;
    int32_t IsServer = 0;
    int32_t Connected = 0;
    uint32_t ServerIP = 0;
    char ServerAddressText[40] = {};
    char ServerName[256] = {};
    char HostAddressCopy[256] = {};
    uint8_t Status = STATUS_CONNECTED;
    int32_t UseUdp = 1;
    uint32_t Destination = 0;
    int32_t ReceiveBufferSize = 4096;
    int32_t SendBufferSize = 4096;
    uint8_t ReceiveScratch[DATAGRAM_SIZE] = {};
    RingEntry ReceiveRing[RING_SIZE] = {};
    RingEntry SendRing[RING_SIZE] = {};
    int32_t SendIn = 0;
    int32_t SendOut = 0;
    int32_t ReceiveIn = 0;
    int32_t ReceiveOut = 0;
    // The address the socket binds to (the settings', so that several
    // instances on one machine can play).
    uint32_t BindAddress = 0;
    // The one peer, named by the start settings on both sides (its address
    // known, dotted or looked up). Datagrams from any other address or port,
    // or before the address is known, are dropped and counted; replies never
    // follow a sender.
    int32_t PeerKnown = 0;
    int32_t StrangerDatagrams = 0;

private:
    void Empty_Rings();
    void Close_Sockets();
    void Flush_Send_Ring();
    void Take_Datagrams();
};

extern InternetTransportClass InternetTransport;
// The peer's address text and the UDP port; the chat program's start
// settings replace both.
extern char InternetHost[40];
extern uint16_t InternetPort;
// The chat program's start settings: this machine hosts the game, and the
// game's number.
extern int32_t InternetServer;
extern uint32_t GameID;
