// The connection to the one other player of a serial cable or modem game.
// Packets are framed for the byte stream of the serial port (two marks, the
// length, the packet, a checksum and a carriage return); the manager reads
// the port, reassembles the frames, checks them and hands them to its one
// connection, which acknowledges and resends as every connection does. It
// also talks to a modem on the port: initialise, dial, answer, hang up.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "library/serial.h"
#include "net/connect.h"

struct SerialSettingsRecord;

// The frame's check: a sum rotated left one bit before each byte is added.
uint32_t Serial_Checksum(const uint8_t* bytes, int count);

// Frame layout: start mark, length, second mark, packet, checksum, CR.
constexpr uint16_t SERIAL_START_MARK = 0xDABD;
constexpr uint16_t SERIAL_SECOND_MARK = 0xDEAF;
constexpr int SERIAL_FRAME_OVERHEAD = 11;

class SerialConnectionClass : public ConnectionClass {
public:
    SerialConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic);
    void Init(SerialPortClass* port);
    using ConnectionClass::Init;
    bool Send(const void* data, int length, const void* extra, int extra_length) override;

    SerialPortClass* Port = nullptr;
    std::unique_ptr<uint8_t[]> FrameBuffer;
};

class NullModemManagerClass : public ConnectionManagerClass {
public:
    NullModemManagerClass(int send_entries, int receive_entries, int max_length, uint16_t magic);
    ~NullModemManagerClass() override;

    // Opens the port a port address names (0x3F8 COM1 .. 0x2E8 COM4, any
    // other the fifth port); the connection is made on the first call. False
    // with everything shut down when the port does not open.
    bool Init(int port_address, int irq, int baud, int parity, int word_length, int stop_bits);
    void Shutdown();
    // The connection alone goes (a player dropped); the port stays open.
    void Delete_Connection();
    static int Port_Number(int port_address);
    static int Open_Baud(int baud);

    bool Service() override;
    bool Send_Message(const void* data, int length, bool wants_ack = true, int id = -1) override;
    bool Get_Message(void* buffer, int* length, int* id) override;
    int Num_Connections() override;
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

    // The direct forms the serial dialogs use.
    int Send_Queue_Count();
    void Reset_Send_Queue();
    bool Send(const void* data, int length, bool wants_ack) { return Send_Message(data, length, wants_ack, -1); }
    bool Get(void* buffer, int* length) { return Get_Message(buffer, length, nullptr); }

    // Bytes read from the line, as Service takes them from the port: kept
    // behind what is buffered (as much as there is room for) and at most
    // one frame taken out.
    void Take_Bytes(const uint8_t* bytes, int count);

    // The modem dialogue. Modem_Init: 1 ready, 0 failed or given up.
    // Modem_Dial and Modem_Answer: 0 connected, 1 no carrier, 2 busy,
    // 3 error, 4 cancelled.
    int Modem_Init(const SerialSettingsRecord& settings, bool reconnect);
    int Modem_Dial(const char* dial_string, int dial_method, bool reconnect);
    int Modem_Answer(bool reconnect);
    bool Modem_Hangup();
    int Modem_Status();
    int Modem_Command(const char* command, char* reply, int timeout_ms, int tries);
    void Set_Echo_Function(SerialPortClass::EchoCallback callback);
    void Setup_Abort();
    void Remove_Abort();
    void Clear_Echo();
    void Mark_Echo_Lines();
    // Kept for the dialogs; they do nothing.
    int Check_Port(const SerialSettingsRecord*) { return 0; }
    int Set_Port_Priority(int) { return 0; }
    void Refresh_Dummy() {}

    SerialPortClass* Port() { return PortObject.get(); }
    SerialConnectionClass* Connection = nullptr;

    // The house of the other player once a game runs (the id its packets
    // come from); -1 before.
    int32_t PeerID = -1;

    std::unique_ptr<uint8_t[]> SerialBuffer;
    int32_t MaxLength;
    std::unique_ptr<char[]> EchoBuffer;
    int32_t EchoSize = 500;
    int32_t EchoCount = 0;
    int32_t ModemReplyTimeout = 50000;
    int32_t ModemGuardTime = 1000;
    int32_t ModemHangupTimeout = 20000;
    char ModemEscapeChar = '+';
    int32_t PortOpen = 0;
    platform::SerialHandle PortHandle = platform::NO_SERIAL;
    int32_t SendEntries;
    int32_t ReceiveEntries;
    uint16_t Magic;
    std::unique_ptr<uint8_t[]> BuildBuffer;
    int32_t BuildSize = 0;
    int32_t BuildCount = 0;
    uint32_t RetryInterval = 60;
    uint32_t RetryLimit = 0xFFFFFFFFu;
    uint32_t TimeoutLimit = 1200;
    int32_t SendOverflows = 0;
    int32_t ReceiveOverflows = 0;
    int32_t ChecksumErrors = 0;
    // The modem echoed its commands (seen while it was set up).
    bool EchoSeen = false;
    bool VerboseSeen = false;

private:
    void Take_Frame();
    std::unique_ptr<SerialPortClass> PortObject;
};

extern NullModemManagerClass NullModemManager;
// The modem's reply line that began with "CON", kept for the set-up dialogs'
// notice; emptied once shown.
extern char ModemConnectText[80];
