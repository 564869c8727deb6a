/*
 * Owns the global connection and the private ones, and moves packets between them and either IPX
 * or the internet transport. Init must succeed before anything is sent or received, since the
 * message methods refuse while Listening is 0. After that Service has to be called regularly: it
 * hands incoming packets to the connection they belong to and lets each connection work through
 * its queues. The Send methods merely queue, and the Get methods merely read what Service has put
 * there. Callers name a player by id, while the array index changes when a connection is deleted.
 */
#include "net/ipxmgr.h"

#include <cstdio>
#include <cstring>

#include "library/mono.h"
#include "net/internet.h"
#include "net/session.h"

namespace {

// Works on bytes, so the result lies in memory as high, low on any machine; on a little-endian one
// 0x8813 becomes the value 0x1388. Callers pass the plain number, as the constructor and
// Set_Socket both convert it.
uint16_t To_Network_Order(uint16_t socket)
{
    // Kept as the bytes high, low: 0x8813 is held as 0x88, 0x13.
    uint8_t bytes[2] = {uint8_t(socket >> 8), uint8_t(socket)};
    uint16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
}

}  // namespace

IPXManagerClass::IPXManagerClass(int global_max_length, int private_max_length, int global_entries,
                                 int private_entries, uint16_t socket, uint16_t product_id)
    : IPXPresent(0),
      Listening(0),
      GlobalMaxLength(global_max_length),
      GlobalEntries(global_entries),
      PrivateMaxLength(private_max_length),
      PrivateEntries(private_entries),
      ProductID(product_id),
      Socket(To_Network_Order(socket))
{
    // Just finds out whether IPX is there. The connections and the socket come with Init.
    IPXPresent = Ipx.Initialise() != 0 ? 1 : 0;
    if (IPXPresent) ConnectionNumber = Ipx.Get_Connection_Number();
}

IPXManagerClass::~IPXManagerClass()
{
    // Listening ends before the connections go.
    if (Listening) Stop_Listening();
    Delete_All();
}

void IPXManagerClass::Set_Network_Address(uint32_t address, uint16_t port) { Ipx.Set_Address(address, port); }

// Packets still queued are lost with their connections, and pointers from Connection_Name and
// Connection_Address become invalid.
void IPXManagerClass::Delete_All()
{
    delete GlobalConnection;
    GlobalConnection = nullptr;
    for (int i = 0; i < NumConnections; ++i) {
        delete Connections[i];
        Connections[i] = nullptr;
    }
    NumConnections = 0;
    CurrentConnection = 0;
}

bool IPXManagerClass::Open_Socket()
{
    if (InternetTransport.Connected) return true;
    int result = Ipx.Open_Socket(Socket);
    // A result of 0xFF gets one more try after closing the socket, and that try must give exactly
    // 0. On the first try 0xFE is the one other failure: a result of 5, say, is turned into 0 and
    // counts as open.
    if (result == 0xFF) {
        Ipx.Close_Socket(Socket);
        result = Ipx.Open_Socket(Socket);
        if (result != 0) return false;
    } else if (result != 0 && result != 0xFE) {
        // The library counts other results as success.
        result = 0;
    }
    SocketOpen = result == 0;
    return SocketOpen;
}

void IPXManagerClass::Close_Socket()
{
    if (InternetTransport.Connected) return;
    if (SocketOpen) Ipx.Close_Socket(Socket);
    SocketOpen = false;
}

// Leaves the Listening flag alone; Init sets it after this has succeeded.
bool IPXManagerClass::Start_Listening()
{
    if (InternetTransport.Connected) return true;
    if (!Open_Socket()) return false;
    return Ipx.Start_Listening() != 0;
}

void IPXManagerClass::Stop_Listening()
{
    // In an internet game no IPX socket was opened, so clearing the flag is all there is to do.
    if (!InternetTransport.Connected) {
        Ipx.Shut_Down();
        Close_Socket();
    }
    Listening = 0;
}

bool IPXManagerClass::Init()
{
    if (Session.Type == GAME_INTERNET) {
        // An internet game needs no IPX on the machine, but the other methods test this flag, so
        // it is set to let them work.
        IPXPresent = 1;
    } else {
        if (!IPXPresent) return false;
        if (Listening) Stop_Listening();
    }
    Delete_All();
    GlobalConnection = new IPXGlobalConnectionClass(GlobalEntries, GlobalEntries, GlobalMaxLength, ProductID, &Ipx);
    GlobalConnection->Init();
    GlobalConnection->Set_Retry_Delta(RetryInterval);
    GlobalConnection->Set_Max_Retries(RetryLimit);
    GlobalConnection->Set_TimeOut(TimeoutLimit);
    // Must come before private connections are made, because their constructor works out the hop
    // from these values. The global connection can be made earlier, since its own address is the
    // broadcast one.
    IPXConnectionClass::Configure(Socket, ConnectionNumber);
    // On failure Listening stays 0, so messages are refused although the global connection exists.
    if (Session.Type != GAME_INTERNET && !Start_Listening()) return false;
    Listening = 1;
    return true;
}

// The id must be unique, as lookups stop at the first match, and must not be -1, which means all
// connections in Send_Message and the counts. Neither is checked here.
bool IPXManagerClass::Create_Connection(int id, const char* name, const IPXAddressClass& address)
{
    if (!IPXPresent || NumConnections >= MAX_CONNECTIONS) return false;
    // The product id serves as the private packets' magic number, by which Route tells them from
    // global ones.
    auto* connection =
        new IPXConnectionClass(PrivateEntries, PrivateEntries, PrivateMaxLength, ProductID, &address, id, name, 0, &Ipx);
    connection->Init();
    connection->Set_Retry_Delta(RetryInterval);
    connection->Set_Max_Retries(RetryLimit);
    connection->Set_TimeOut(TimeoutLimit);
    Connections[NumConnections++] = connection;
    return true;
}

bool IPXManagerClass::Delete_Connection(int id)
{
    if (!IPXPresent) return false;
    int index = Connection_Index(id);
    if (index < 0) return false;
    delete Connections[index];
    // Closes the gap so that the used slots stay together: deleting index 1 of three moves index 2
    // down to 1 and clears slot 2. Indexes held by a caller may then name another player.
    for (int i = index; i < NumConnections - 1; ++i) Connections[i] = Connections[i + 1];
    Connections[--NumConnections] = nullptr;
    // Keeps the turn in Get_Message within the remaining connections.
    if (CurrentConnection >= NumConnections) CurrentConnection = 0;
    return true;
}

// The name belongs to the connection and is valid until that is deleted; an unknown id gives null.
const char* IPXManagerClass::Connection_Name(int id)
{
    int index = Connection_Index(id);
    return index < 0 ? nullptr : Connections[index]->Name;
}

const IPXAddressClass* IPXManagerClass::Connection_Address(int id)
{
    int index = Connection_Index(id);
    return index < 0 ? nullptr : &Connections[index]->Address;
}

int IPXManagerClass::Connection_ID(int index)
{
    return index >= 0 && index < NumConnections ? Connections[index]->ID : -1;
}

int IPXManagerClass::Connection_Index(int id)
{
    for (int i = 0; i < NumConnections; ++i) {
        if (Connections[i]->ID == id) return i;
    }
    return -1;
}

bool IPXManagerClass::Send_Global_Message(const void* data, int length, bool wants_ack,
                                          const IPXAddressClass* address)
{
    if (!IPXPresent || !Listening || GlobalConnection == nullptr) return false;
    bool queued = GlobalConnection->Send_Packet(data, length, address, wants_ack);
    // Counts each refusal by the connection, whether the queue had no room or the packet was too
    // long. Calls made while not listening are not counted.
    if (!queued) ++SendOverflows;
    return queued;
}

bool IPXManagerClass::Get_Global_Message(void* buffer, int* length, IPXAddressClass* address, uint16_t* product_id,
                                         uint32_t* packet_id)
{
    if (!IPXPresent || !Listening || GlobalConnection == nullptr) return false;
    return GlobalConnection->Get_Packet(buffer, length, address, product_id, packet_id);
}

uint32_t IPXManagerClass::Global_Response_Time()
{
    return GlobalConnection != nullptr ? GlobalConnection->Queue->Mean_Response_Time() : 0;
}

// Change it while no socket is open: Close_Socket closes the number held here at that time.
// Connections get the new one at the next Init.
void IPXManagerClass::Set_Socket(uint16_t socket) { Socket = To_Network_Order(socket); }

void IPXManagerClass::Set_Bridge(const uint8_t* network)
{
    if (GlobalConnection != nullptr) GlobalConnection->Set_Bridge(network);
}

// The first two bytes, low byte first, decide: 0x35, 0x12 gives 0x1235, the global connection. A
// packet with the product id goes to the first private connection whose address equals the
// sender's, and one from an unknown sender is dropped without being counted.
void IPXManagerClass::Route(const uint8_t* data, int length, const IPXAddressClass& sender)
{
    CurrentData = data;
    if (length < 2) return;
    uint16_t magic = uint16_t(data[0] | (data[1] << 8));
    if (GlobalConnection != nullptr && magic == GlobalConnection->Magic) {
        if (!GlobalConnection->Receive_Packet(data, length, sender)) ++ReceiveOverflows;
        return;
    }
    if (magic != ProductID) return;
    for (int i = 0; i < NumConnections; ++i) {
        if (Connections[i]->Address == sender) {
            if (!Connections[i]->Receive_Packet(data, length)) ++ReceiveOverflows;
            return;
        }
    }
}

bool IPXManagerClass::Service()
{
    // Having nothing to service is not a failure.
    if (!IPXPresent || !Listening) return true;
    uint8_t buffer[platform::IPX_BUFFER_SIZE];
    if (InternetTransport.Connected) {
        // Internet packets carry no IPX header, so they all get the address of 01 bytes. A private
        // connection must have been made with that address to receive them.
        static const IPXAddressClass internet_peer(static_cast<const uint8_t*>(nullptr));
        for (;;) {
            int length = InternetTransport.Read(buffer, sizeof(buffer));
            if (length <= 0) break;
            CurrentHeader = nullptr;
            Route(buffer, length, internet_peer);
        }
    } else {
        while (Ipx.Get_Outstanding_Buffer(buffer)) {
            // The IPX header holds the total length, header included, high byte first: 0x00, 0x28
            // is 40, which leaves 10 bytes after the 30-byte header. The check keeps the length
            // given to Route from being negative or running past the buffer; a bad packet is
            // skipped and the next one read.
            int total = (buffer[2] << 8) | buffer[3];
            if (total < platform::IPX_HEADER_SIZE || total > platform::IPX_BUFFER_SIZE) continue;
            CurrentHeader = buffer;
            IPXAddressClass sender(buffer);
            Route(buffer + platform::IPX_HEADER_SIZE, total - platform::IPX_HEADER_SIZE, sender);
        }
    }
    // Both pointed into the local buffer, so they must not outlive this call.
    CurrentHeader = CurrentData = nullptr;
    bool ok = true;
    if (GlobalConnection != nullptr && !GlobalConnection->Service()) {
        // A set-up packet that nobody acknowledges is given up.
        GlobalConnection->Queue->Unqueue_Send(nullptr, nullptr, 0);
        ok = false;
    }
    // Stays -1 when just the global connection failed, which lets the caller tell the two cases
    // apart. If several private ones fail, the last one's id is kept. They are not deleted here.
    FailedID = -1;
    for (int i = 0; i < NumConnections; ++i) {
        if (!Connections[i]->Service()) {
            ok = false;
            FailedID = Connections[i]->ID;
        }
    }
    return ok;
}

bool IPXManagerClass::Send_Message(const void* data, int length, bool wants_ack, int id)
{
    if (!IPXPresent || !Listening || NumConnections == 0) return false;
    if (id == -1) {
        // Looks for room everywhere before queueing anything, so that one full queue does not
        // leave some players with the message and others without.
        for (int i = 0; i < NumConnections; ++i) {
            if (Connections[i]->Queue->Num_Send() >= Connections[i]->Queue->Max_Send()) {
                ++SendOverflows;
                return false;
            }
        }
        bool queued = true;
        // Send_Packet stands before the && so that it is called for every connection, even after
        // one has refused.
        for (int i = 0; i < NumConnections; ++i) queued = Connections[i]->Send_Packet(data, length, wants_ack) && queued;
        if (!queued) ++SendOverflows;
        return queued;
    }
    int index = Connection_Index(id);
    if (index < 0 || !Connections[index]->Send_Packet(data, length, wants_ack)) {
        ++SendOverflows;
        return false;
    }
    return true;
}

bool IPXManagerClass::Get_Message(void* buffer, int* length, int* id)
{
    if (!IPXPresent || !Listening || NumConnections == 0) return false;
    if (CurrentConnection < 0 || CurrentConnection >= NumConnections) CurrentConnection = 0;
    // Takes the connections in turn, so that one busy player cannot hold up the others. With three
    // connections and the turn at 1, it tries 1, 2, 0. The turn moves on before the packet is
    // read, so the next call starts with the following player.
    for (int tries = 0; tries < NumConnections; ++tries) {
        IPXConnectionClass* connection = Connections[CurrentConnection];
        CurrentConnection = (CurrentConnection + 1) % NumConnections;
        if (connection->Get_Packet(buffer, length)) {
            if (id != nullptr) *id = connection->ID;
            return true;
        }
    }
    return false;
}

int IPXManagerClass::Global_Send_Count() { return GlobalConnection != nullptr ? GlobalConnection->Queue->Num_Send() : 0; }

int IPXManagerClass::Global_Receive_Count()
{
    return GlobalConnection != nullptr ? GlobalConnection->Queue->Num_Receive() : 0;
}

int IPXManagerClass::Private_Send_Count(int id)
{
    if (!IPXPresent || !Listening || NumConnections == 0) return 0;
    // For all connections this is the fullest queue, not the sum: counts of 2, 5 and 1 give 5.
    if (id == -1) {
        int largest = 0;
        for (int i = 0; i < NumConnections; ++i) {
            if (Connections[i]->Queue->Num_Send() > largest) largest = Connections[i]->Queue->Num_Send();
        }
        return largest;
    }
    int index = Connection_Index(id);
    return index < 0 ? 0 : Connections[index]->Queue->Num_Send();
}

int IPXManagerClass::Private_Receive_Count(int id)
{
    if (!IPXPresent || !Listening || NumConnections == 0) return 0;
    // The largest count again, as for the send queues.
    if (id == -1) {
        int largest = 0;
        for (int i = 0; i < NumConnections; ++i) {
            if (Connections[i]->Queue->Num_Receive() > largest) largest = Connections[i]->Queue->Num_Receive();
        }
        return largest;
    }
    int index = Connection_Index(id);
    return index < 0 ? 0 : Connections[index]->Queue->Num_Receive();
}

void IPXManagerClass::Reset_Response_Time()
{
    for (int i = 0; i < NumConnections; ++i) Connections[i]->Queue->Reset_Response_Time();
    if (GlobalConnection != nullptr) GlobalConnection->Queue->Reset_Response_Time();
}

// The slowest private connection decides, as the game has to wait for it. The global connection is
// left out, and with no private ones the result is 0.
uint32_t IPXManagerClass::Response_Time()
{
    uint32_t largest = 0;
    for (int i = 0; i < NumConnections; ++i) {
        uint32_t mean = Connections[i]->Queue->Mean_Response_Time();
        if (mean > largest) largest = mean;
    }
    return largest;
}

void IPXManagerClass::Set_Timing(uint32_t retry_interval, uint32_t retry_limit, uint32_t timeout_limit)
{
    // Kept as well as applied, since Init and Create_Connection give these values to the
    // connections they make later.
    RetryInterval = retry_interval;
    RetryLimit = retry_limit;
    TimeoutLimit = timeout_limit;
    auto apply = [&](ConnectionClass* connection) {
        connection->Set_Retry_Delta(retry_interval);
        connection->Set_Max_Retries(retry_limit);
        connection->Set_TimeOut(timeout_limit);
    };
    if (GlobalConnection != nullptr) apply(GlobalConnection);
    for (int i = 0; i < NumConnections; ++i) apply(Connections[i]);
}

void IPXManagerClass::Configure_Debug(int index, int offset, int size, const char* const* names, int first,
                                      int count)
{
    // An index of -1 picks the global connection; here the others go by index, not by id.
    ConnectionClass* connection = index == -1 ? GlobalConnection : Connection(index);
    if (connection != nullptr) connection->Queue->Configure_Debug(offset, size, names, first, count);
}

void IPXManagerClass::Debug_Print(int index, bool refresh)
{
    ConnectionClass* connection = index == -1 ? GlobalConnection : Connection(index);
    if (connection == nullptr || !DebugScreenOn) return;
    connection->Queue->Debug_Print(refresh);
    DebugScreenClass& screen = Net_Debug_Screen();
    char line[40];
    // The labels are drawn on a refresh alone, the numbers on every call.
    if (refresh) {
        screen.Print_At("IPX Queue:", 1, 20, 7);
        screen.Print_At("Average Response Time:", 1, 21, 7);
        screen.Print_At("Send Overflows:", 1, 22, 7);
        screen.Print_At("Receive Overflows:", 1, 23, 7);
    }
    std::snprintf(line, sizeof(line), "%d", index);
    screen.Print_At(line, 12, 20, 7);
    // The two blanks wipe out digits left from a longer number: a 7 printed over 100 covers all
    // three columns.
    std::snprintf(line, sizeof(line), "%d  ", int(connection->Queue->Mean_Response_Time()));
    screen.Print_At(line, 24, 21, 7);
    std::snprintf(line, sizeof(line), "%d  ", int(SendOverflows));
    screen.Print_At(line, 17, 22, 7);
    std::snprintf(line, sizeof(line), "%d  ", int(ReceiveOverflows));
    screen.Print_At(line, 20, 23, 7);
}
