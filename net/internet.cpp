/*
 * Carries raw packets between the game and one UDP peer through two rings of datagrams.
 * Start_Client opens the socket and resolves the peer, at once for a dotted address, otherwise
 * when the look-up message arrives. Write fills the send ring and Message_Handler drains it; read
 * notifications fill the receive ring, which Read empties one datagram a call. InUse alone tells a
 * full slot from a free one, so the in and out indices of a ring are equal both when it is empty
 * and when it is full. Init comes first, because Close does nothing until it has run.
 */
#include "net/internet.h"

#include <cstring>

#include "library/keyboard.h"

InternetTransportClass InternetTransport;
// Without start settings the peer is this machine: nothing outside is
// assumed to exist.
char InternetHost[40] = "127.0.0.1";
uint16_t InternetPort = 1234;
int32_t InternetServer = 0;
uint32_t GameID = 0;

namespace {

// strncpy adds no terminator when the text fills the room, so the last byte is set by hand; a null
// text becomes an empty one. size must be at least 1, or size - 1 wraps.
void Copy_Text(char* out, size_t size, const char* text)
{
    if (text == nullptr) text = "";
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

}  // namespace

InternetTransportClass::InternetTransportClass() = default;

InternetTransportClass::~InternetTransportClass() { Close(); }

bool InternetTransportClass::Init()
{
    if (Initialised) return true;
    UdpSocket = platform::NO_NET_SOCKET;
    Initialised = 1;
    return true;
}

void InternetTransportClass::Empty_Rings()
{
    for (RingEntry& entry : SendRing) entry.InUse = 0, entry.Length = 0;
    for (RingEntry& entry : ReceiveRing) entry.InUse = 0, entry.Length = 0;
    // The indices go back together with the flags; a reader left at another slot than the writer
    // would find it empty while datagrams lay elsewhere.
    SendIn = SendOut = ReceiveIn = ReceiveOut = 0;
}

void InternetTransportClass::Close_Sockets()
{
    if (LookupHandle != 0) {
        // A cleared handle also makes Message_Handler ignore an answer already on its way.
        platform::Net_Cancel_Lookup(LookupHandle);
        LookupHandle = 0;
    }
    if (UdpSocket != platform::NO_NET_SOCKET) {
        platform::Net_Close(UdpSocket);
        UdpSocket = platform::NO_NET_SOCKET;
    }
}

// Starts afresh each time: rings, flags and the old socket go before a new one is opened. Until an
// address is known PeerKnown stays 0, and arriving datagrams are dropped.
void InternetTransportClass::Start_Client()
{
    Empty_Rings();
    Connected = 0;
    IsServer = 0;
    PeerKnown = 0;
    UseUdp = 1;
    Close_Sockets();
    uint32_t bind = BindAddress != 0 ? BindAddress : platform::Net_Bind_Address();
    UdpSocket = platform::Net_Open_Datagram(bind, InternetPort, false);
    if (UdpSocket == platform::NO_NET_SOCKET ||
        !platform::Net_Set_Buffers(UdpSocket, ReceiveBufferSize, SendBufferSize) ||
        !platform::Net_Select(UdpSocket, WM_NET_DATAGRAM, platform::NET_EVENT_READ | platform::NET_EVENT_WRITE)) {
        Close_Sockets();
        Status = STATUS_SOCKET_FAILED;
        return;
    }
    uint32_t address = 0;
    if (platform::Net_Parse_Dotted(InternetHost, address)) {
        ServerIP = Destination = address;
        platform::Net_Dotted(address, ServerAddressText);
        Status = STATUS_CONNECTED;
        Connected = 1;
        PeerKnown = 1;
        return;
    }
    Copy_Text(ServerName, sizeof(ServerName), InternetHost);
    LookupHandle = platform::Net_Lookup_Host(ServerName, WM_NET_LOOKUP_NAME);
    if (LookupHandle == 0) {
        ServerName[0] = '\0';
        Copy_Text(ServerAddressText, sizeof(ServerAddressText), "????");
        Status = STATUS_LOOKUP_FAILED;
        return;
    }
    Status = STATUS_RESOLVING;
}

void InternetTransportClass::Start_Server()
{
    Start_Client();
    Empty_Rings();
    IsServer = 1;
    UseUdp = 1;
    Status = STATUS_SERVER_NAMED;
}

void InternetTransportClass::Write(const void* data, int length)
{
    RingEntry& entry = SendRing[SendIn];
    // The slot at SendIn still in use means all 16 wait to be sent, and the new datagram is
    // dropped; after slot 15 the index returns to 0.
    if (!entry.InUse && data != nullptr && length >= 0) {
        int copy = length < DATAGRAM_SIZE ? length : DATAGRAM_SIZE;
        std::memcpy(entry.Data, data, size_t(copy));
        entry.Length = copy;
        entry.InUse = 1;
        SendIn = (SendIn + 1) % RING_SIZE;
    }
    // Sent to the game window, which flushes the ring at once.
    Message_Handler(WM_NET_DATAGRAM, uint32_t(UdpSocket), int32_t(platform::NET_EVENT_WRITE));
    Peek_Key_Event_Lower();
}

int InternetTransportClass::Read(void* buffer, int size)
{
    // Runs before the ring is looked at, so a datagram taken in during the call can be returned by
    // this same Read.
    Peek_Key_Event_Lower();
    RingEntry& entry = ReceiveRing[ReceiveOut];
    if (!entry.InUse) return 0;
    int copy = entry.Length;
    // The entry is freed even when it does not fit: 600 bytes read with a size of 512 return 512,
    // and the other 88 are lost.
    if (copy > size) copy = size < 0 ? 0 : size;
    if (buffer != nullptr && copy > 0) std::memcpy(buffer, entry.Data, size_t(copy));
    entry.InUse = 0;
    ReceiveOut = (ReceiveOut + 1) % RING_SIZE;
    return copy;
}

void InternetTransportClass::Close()
{
    if (!Initialised) return;
    Close_Sockets();
    Initialised = 0;
    Connected = 0;
}

void InternetTransportClass::Set_Internet_Host_Address(const char* text)
{
    Copy_Text(HostAddressCopy, sizeof(HostAddressCopy), text);
}

void InternetTransportClass::Flush_Send_Ring()
{
    while (SendRing[SendOut].InUse) {
        RingEntry& entry = SendRing[SendOut];
        if (platform::Net_Send_To(UdpSocket, entry.Data, entry.Length, Destination, InternetPort) < 0) {
            // On failure the entry stays in use and SendOut stays put, so the next flush begins
            // with the same datagram and the order is kept.
            if (platform::Net_Last_Error() == platform::NET_ERROR_WOULD_BLOCK) return;
            platform::Net_Take_Socket_Error(UdpSocket);
            return;
        }
        entry.InUse = 0;
        SendOut = (SendOut + 1) % RING_SIZE;
    }
}

void InternetTransportClass::Take_Datagrams()
{
    // Every waiting datagram is taken, as one notification a datagram would
    // take them; one that finds the ring full is dropped.
    for (;;) {
        uint32_t from = 0;
        uint16_t port = 0;
        int length = platform::Net_Receive_From(UdpSocket, ReceiveScratch, DATAGRAM_SIZE, from, port);
        if (length < 0) {
            platform::Net_Take_Socket_Error(UdpSocket);
            return;
        }
        // A length of 0 means either nothing waiting or an empty datagram; the last error tells
        // them apart.
        if (length == 0) {
            if (platform::Net_Last_Error() == platform::NET_ERROR_WOULD_BLOCK) return;
            continue;  // an empty datagram carries nothing
        }
        // Only the peer the start settings named is heard, on the agreed
        // port its socket is bound to; on either side, whoever sends first.
        if (!PeerKnown || from != Destination || port != InternetPort) {
            ++StrangerDatagrams;
            continue;
        }
        RingEntry& entry = ReceiveRing[ReceiveIn];
        if (entry.InUse) continue;
        std::memcpy(entry.Data, ReceiveScratch, size_t(length));
        entry.Length = length;
        entry.InUse = 1;
        ReceiveIn = (ReceiveIn + 1) % RING_SIZE;
    }
}

void InternetTransportClass::Message_Handler(uint32_t message, uint32_t wparam, int32_t lparam)
{
    uint32_t event = uint32_t(lparam) & 0xFFFF;
    // Example: 0x27330001 is event 1 with error 0x2733. The cast to unsigned comes before the
    // shift, so a high error code is not sign-extended.
    uint32_t error = uint32_t(lparam) >> 16;
    switch (message) {
    case WM_NET_LOOKUP_NAME: {
        // Drops the answer to a look-up that was cancelled or replaced.
        if (LookupHandle == 0 || wparam != uint32_t(LookupHandle)) return;
        uint32_t address = 0;
        bool found = platform::Net_Lookup_Result(LookupHandle, address);
        LookupHandle = 0;
        if (error == 0 && found) {
            ServerIP = Destination = address;
            platform::Net_Dotted(address, ServerAddressText);
            Status = STATUS_CONNECTED;
            Connected = 1;
            PeerKnown = 1;
        } else {
            ServerName[0] = '\0';
            Copy_Text(ServerAddressText, sizeof(ServerAddressText), "????");
            Status = STATUS_LOOKUP_FAILED;
        }
        return;
    }
    case WM_NET_DATAGRAM:
        // Notices queued for a socket since closed are dropped here.
        if (UdpSocket == platform::NO_NET_SOCKET || wparam != uint32_t(UdpSocket)) return;
        if (event == platform::NET_EVENT_READ) {
            if (error != 0) {
                platform::Net_Take_Socket_Error(UdpSocket);
                return;
            }
            Take_Datagrams();
            return;
        }
        if (event == platform::NET_EVENT_WRITE) {
            if (error != 0) {
                platform::Net_Take_Socket_Error(UdpSocket);
                return;
            }
            Flush_Send_Ring();
            return;
        }
        return;
    default:
        // The stream path (accept, address look-up, stream events) is never
        // armed: this program plays over datagrams only.
        return;
    }
}
