// The IPX connection manager: the global connection of the set-up protocol
// and up to five private connections, one to each other player of a LAN or
// internet game. It pulls the packets IPX (or, while it is connected, the
// internet transport) has received, routes each by its magic number and
// sender, and services every connection.
#pragma once

#include <cstdint>
#include <memory>

#include "net/connect.h"
#include "net/ipx.h"
#include "platform/ipx.h"

class IPXManagerClass : public ConnectionManagerClass {
public:
    // One for every other player of a game of eight, the most a session
    // holds.
    static constexpr int MAX_CONNECTIONS = 7;

    // The socket in host order (0x8813); it is kept in network order.
    IPXManagerClass(int global_max_length, int private_max_length, int global_entries, int private_entries,
                    uint16_t socket, uint16_t product_id);
    ~IPXManagerClass() override;

    // The address and UDP port the emulated IPX socket binds to (0: the
    // settings').
    void Set_Network_Address(uint32_t address, uint16_t port);

    bool Init();
    bool Is_IPX() const { return IPXPresent; }
    bool Create_Connection(int id, const char* name, const IPXAddressClass& address);
    bool Delete_Connection(int id);
    const char* Connection_Name(int id);
    const IPXAddressClass* Connection_Address(int id);

    bool Send_Global_Message(const void* data, int length, bool wants_ack, const IPXAddressClass* address);
    bool Get_Global_Message(void* buffer, int* length, IPXAddressClass* address, uint16_t* product_id,
                            uint32_t* packet_id = nullptr);
    uint32_t Global_Response_Time();
    // The socket number in host order (the "-SOCKET" option, the settings).
    void Set_Socket(uint16_t socket);
    void Set_Bridge(const uint8_t* network);

    bool Service() override;
    bool Send_Message(const void* data, int length, bool wants_ack = true, int id = -1) override;
    bool Get_Message(void* buffer, int* length, int* id) override;
    int Num_Connections() override { return NumConnections; }
    int Connection_ID(int index) override;
    int Connection_Index(int id) override;
    int Global_Send_Count() override;
    int Global_Receive_Count() override;
    int Private_Send_Count(int id) override;
    int Private_Receive_Count(int id) override;
    void Reset_Response_Time() override;
    uint32_t Response_Time() override;
    void Set_Timing(uint32_t retry_interval, uint32_t retry_limit, uint32_t timeout_limit) override;
    void Configure_Debug(int index, int offset, int size, const char* const* names, int first, int count) override;
    void Debug_Print(int index, bool refresh) override;

    IPXConnectionClass* Connection(int index) { return index >= 0 && index < NumConnections ? Connections[index] : nullptr; }
    IPXGlobalConnectionClass* Global_Connection() { return GlobalConnection; }
    platform::IpxEndpoint& Endpoint() { return Ipx; }

    uint32_t IPXPresent : 1;
    uint32_t Listening : 1;
    int32_t GlobalMaxLength;
    int32_t GlobalEntries;
    int32_t PrivateMaxLength;
    int32_t PrivateEntries;
    uint16_t ProductID;
    uint16_t Socket;  // network byte order
    int32_t ConnectionNumber = 0;
    IPXConnectionClass* Connections[MAX_CONNECTIONS] = {};
    int32_t NumConnections = 0;
    IPXGlobalConnectionClass* GlobalConnection = nullptr;
    int32_t CurrentConnection = 0;
    uint32_t RetryInterval = 2;
    uint32_t RetryLimit = 0xFFFFFFFFu;
    uint32_t TimeoutLimit = 60;
    const uint8_t* CurrentHeader = nullptr;
    const uint8_t* CurrentData = nullptr;
    int32_t SendOverflows = 0;
    int32_t ReceiveOverflows = 0;
    int32_t FailedID = -1;

private:
    bool Open_Socket();
    void Close_Socket();
    bool Start_Listening();
    void Stop_Listening();
    void Delete_All();
    void Route(const uint8_t* data, int length, const IPXAddressClass& sender);

    platform::IpxEndpoint Ipx;
    bool SocketOpen = false;
};

extern IPXManagerClass IpxManager;
