// Connections: reliable and best-effort packet delivery over a transport
// that loses, repeats and reorders packets (an IPX socket, a serial line, a
// UDP socket). A connection keeps a queue of packets to send and a queue of
// packets received; packets that ask for an acknowledgement are sent again
// until it comes, acknowledged, stripped of duplicates and handed to the
// reader in the order they were sent. Each transport derives a connection
// that writes one raw packet to its wire (Send); its manager feeds the raw
// packets it receives to Receive_Packet.
#pragma once

#include <cstdint>
#include <memory>

// Packet kinds of the connection header.
enum PacketKind : uint8_t {
    PACKET_DATA_ACK = 0,    // "ADATA": wants an acknowledgement
    PACKET_DATA_NOACK = 1,  // "NDATA": wants none
    PACKET_ACK = 2,         // "ACK"
    PACKET_COUNT = 3,
};

class DebugScreenClass;
// The network code's page of the debug screen, made when first drawn.
DebugScreenClass& Net_Debug_Screen();

// The name of a packet kind; null for no kind.
const char* Packet_Kind_Name(int kind);

// The connection header: 7 bytes on the wire, little-endian, then the data.
#pragma pack(push, 1)
struct CommHeaderType {
    uint16_t MagicNumber;
    uint8_t PacketType;
    uint32_t PacketID;
};
#pragma pack(pop)
static_assert(sizeof(CommHeaderType) == 7);
constexpr int COMM_HEADER_SIZE = 7;

// Reads and writes the header at the start of a packet (explicit byte order).
void Put_Comm_Header(uint8_t* at, uint16_t magic, uint8_t type, uint32_t id);
CommHeaderType Get_Comm_Header(const uint8_t* at);

struct SendQueueEntry {
    uint32_t InUse : 1;
    uint32_t Acknowledged : 1;
    uint32_t FirstSent;  // time of the first transmission, 0 before
    uint32_t LastSent;   // time of the latest, 0 before
    uint32_t TimesSent;
    int32_t Length;
    uint8_t* Data;
    int32_t ExtraLength;
    uint8_t* ExtraData;  // null when the queue keeps no extra data
};

struct ReceiveQueueEntry {
    uint32_t InUse : 1;
    uint32_t Read : 1;
    uint32_t Acknowledged : 1;
    int32_t Length;
    uint8_t* Data;
    int32_t ExtraLength;
    uint8_t* ExtraData;
};

// The two queues of a connection and its response-time statistics. Every
// buffer is made with the queue: nothing is allocated while packets flow.
class PacketQueueClass {
public:
    PacketQueueClass(int send_entries, int receive_entries, int packet_limit, int extra_limit);
    ~PacketQueueClass();
    PacketQueueClass(const PacketQueueClass&) = delete;
    PacketQueueClass& operator=(const PacketQueueClass&) = delete;

    void Init();
    // Discards everything in the send queue.
    void Init_Send_Queue();

    // False when the queue is full or the data does not fit an entry. Extra
    // data is kept only when given, not empty and within the extra limit.
    bool Queue_Send(const void* data, int length, const void* extra = nullptr, int extra_length = 0);
    // Removes the entry at a queue position (0 the oldest), copying out what
    // is asked for; buffers must hold an entry (the packet and extra limits).
    bool Unqueue_Send(void* buffer, int* length, int position, void* extra = nullptr, int* extra_length = nullptr);
    SendQueueEntry* Get_Send(int position);
    int Num_Send() const { return SendUsed; }
    int Send_Total() const { return SendQueuedTotal; }

    bool Queue_Receive(const void* data, int length, const void* extra = nullptr, int extra_length = 0);
    bool Unqueue_Receive(void* buffer, int* length, int position, void* extra = nullptr,
                         int* extra_length = nullptr);
    ReceiveQueueEntry* Get_Receive(int position);
    int Num_Receive() const { return ReceiveUsed; }
    int Receive_Total() const { return ReceiveQueuedTotal; }

    int Max_Send() const { return SendCapacity; }
    int Max_Receive() const { return ReceiveCapacity; }
    int Packet_Limit() const { return PacketLimit; }
    int Extra_Limit() const { return ExtraLimit; }

    // Response time: an arithmetic mean over the first 256 samples, then a
    // running mean of weight 256.
    void Add_Delay(uint32_t sample);
    uint32_t Mean_Response_Time() const { return DelayMean; }
    uint32_t Peak_Response_Time() const { return DelayPeak; }
    void Reset_Response_Time();

    // Where the debug display finds a command value in a packet's data (size
    // 1, 2 or 4 bytes; 0 none), and the names of values first..first+count-1.
    void Configure_Debug(int offset, int size, const char* const* names, int first, int count);
    void Debug_Print(bool refresh);

    int32_t SendCapacity;
    int32_t ReceiveCapacity;
    int32_t PacketLimit;
    int32_t ExtraLimit;
    uint32_t DelayTotal = 0;
    uint32_t DelaySamples = 0;
    uint32_t DelayMean = 0;
    uint32_t DelayPeak = 0;
    std::unique_ptr<SendQueueEntry[]> SendSlots;
    int32_t SendUsed = 0;
    int32_t SendQueuedTotal = 0;
    std::unique_ptr<int32_t[]> SendOrder;
    std::unique_ptr<ReceiveQueueEntry[]> ReceiveSlots;
    int32_t ReceiveUsed = 0;
    int32_t ReceiveQueuedTotal = 0;
    std::unique_ptr<int32_t[]> ReceiveOrder;
    int32_t DebugValueOffset = 0;
    int32_t DebugValueSize = 0;
    const char* const* DebugNames = nullptr;
    int32_t DebugNameFirst = 0;
    int32_t DebugNameCount = 0;

private:
    std::unique_ptr<uint8_t[]> Buffers;
};

class ConnectionClass {
public:
    // largest_data is the largest data length a packet carries (the header
    // comes on top); a limit of 0xFFFFFFFF is no limit.
    ConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic, uint32_t retry_interval,
                    uint32_t retry_limit, uint32_t timeout_limit, int extra_size = 0);
    virtual ~ConnectionClass();
    ConnectionClass(const ConnectionClass&) = delete;
    ConnectionClass& operator=(const ConnectionClass&) = delete;

    virtual void Init();
    // Queues a packet (ADATA when an acknowledgement is wanted, else NDATA);
    // Service sends it. False when the queue refused it.
    virtual bool Send_Packet(const void* data, int length, bool wants_ack);
    // Takes one raw packet from the wire; false when it was not taken (not
    // ours, cut short, unknown kind, or no room).
    virtual bool Receive_Packet(const void* packet, int length);
    // The next packet the reader may have, without its header; the buffer
    // holds the largest data length. False when none is deliverable.
    virtual bool Get_Packet(void* buffer, int* length);
    // Sends and resends, clears what is done; false when the connection has
    // failed (a packet went unacknowledged past the limits).
    virtual bool Service();
    virtual bool Service_Send_Queue();
    virtual bool Service_Receive_Queue();
    // Writes one raw packet (and extra data the transport reads) to the wire.
    virtual bool Send(const void* data, int length, const void* extra, int extra_length) = 0;

    void Set_Retry_Delta(uint32_t delta) { RetryInterval = delta; }
    void Set_Max_Retries(uint32_t retries) { RetryLimit = retries; }
    void Set_TimeOut(uint32_t timeout) { TimeoutLimit = timeout; }

    // The current time in ticks of 1/60 s: the game's stopwatch while the
    // system timer runs, else the time of day in steps of 6 ticks.
    static uint32_t Time();

    std::unique_ptr<PacketQueueClass> Queue;
    int32_t PacketSizeLimit;
    std::unique_ptr<uint8_t[]> Scratch;
    uint16_t Magic;
    uint32_t RetryInterval;
    uint32_t RetryLimit;
    uint32_t TimeoutLimit;
    int32_t UnreliableReceived = 0;
    int32_t ReliableReceived = 0;
    int32_t NextUnreliableID = 0;
    int32_t NextReliableID = 0;
    int32_t InOrderID = -1;
    int32_t DeliveredID = -1;
};

// What the event queue and the set-up dialogs use of a transport.
class ConnectionManagerClass {
public:
    virtual ~ConnectionManagerClass() = default;
    virtual bool Service() = 0;
    virtual bool Send_Message(const void* data, int length, bool wants_ack = true, int id = -1) = 0;
    virtual bool Get_Message(void* buffer, int* length, int* id) = 0;
    virtual int Num_Connections() = 0;
    virtual int Connection_ID(int index) = 0;
    virtual int Connection_Index(int id) = 0;
    virtual int Global_Send_Count() = 0;
    virtual int Global_Receive_Count() = 0;
    virtual int Private_Send_Count(int id) = 0;
    virtual int Private_Receive_Count(int id) = 0;
    virtual void Reset_Response_Time() = 0;
    virtual uint32_t Response_Time() = 0;
    virtual void Set_Timing(uint32_t retry_interval, uint32_t retry_limit, uint32_t timeout_limit) = 0;
    virtual void Configure_Debug(int index, int offset, int size, const char* const* names, int first,
                                 int count) = 0;
    virtual void Debug_Print(int index, bool refresh) = 0;
};

// A field cursor over one caller's buffer, for packets made of fields: a
// field of 1 to 4 bytes, or a text (a length byte, the text and its NUL).
// Each call fails (false or -1) for another buffer or past its end.
void Packet_Begin(void* buffer, int size);
bool Packet_Put_Field(const void* buffer, const void* value, int size);
bool Packet_Get_Field(const void* buffer, void* value, int size);
bool Packet_Put_Text(const void* buffer, const char* text);
// Copies the text into out (out_size bytes, cut with a NUL).
bool Packet_Get_Text(const void* buffer, char* out, int out_size);
int Packet_Position(const void* buffer);
int Packet_High_Mark(const void* buffer);
int Packet_Set_Position(const void* buffer, int position);
