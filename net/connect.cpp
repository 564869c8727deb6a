/*
 * Carries packets between two machines over a link that may lose, repeat or reorder them, and
 * packs fields into packet buffers. Send_Packet adds a header and queues; Service transmits,
 * resends until an ACK arrives and drops what is finished. Receive_Packet files incoming data and
 * answers with ACKs, and Get_Packet hands reliable packets out in number order. Service must
 * therefore be called regularly, as sending and clearing both happen there. The field functions at
 * the end stand apart from this and share one cursor, so they work on one buffer at a time.
 */
#include "net/connect.h"

#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "library/mono.h"
#include "library/timer.h"
#include "shell/globals.h"

namespace {

// As a retry or timeout limit, this value switches that test off.
constexpr uint32_t NO_LIMIT = 0xFFFFFFFFu;

// Removes position from an order array of used entries.
void Remove_Position(int32_t* order, int32_t& used, int position)
{
    // Closing the gap keeps the remaining entries in queueing order. With 4 used and position 1
    // removed, positions 2 and 3 become 1 and 2, so a loop that removes must look at the same
    // position again.
    for (int i = position; i < used - 1; ++i) order[i] = order[i + 1];
    --used;
}

}  // namespace

DebugScreenClass& Net_Debug_Screen()
{
    // Built on the first call and shared by all queues that print.
    static DebugScreenClass screen;
    return screen;
}

const char* Packet_Kind_Name(int kind)
{
    static const char* const names[PACKET_COUNT] = {"ADATA", "NDATA", "ACK"};
    // Null for an unknown kind, which a caller must replace before formatting it as text.
    return kind >= 0 && kind < PACKET_COUNT ? names[kind] : nullptr;
}

// Writes seven bytes, low byte first, whatever the machine's own byte order: magic 0x1234 goes out
// as 0x34, 0x12.
void Put_Comm_Header(uint8_t* at, uint16_t magic, uint8_t type, uint32_t id)
{
    at[0] = uint8_t(magic);
    at[1] = uint8_t(magic >> 8);
    at[2] = type;
    for (int i = 0; i < 4; ++i) at[3 + i] = uint8_t(id >> (8 * i));
}

// The reverse of Put_Comm_Header. It has no length to check, so the caller must first make sure
// that seven bytes are there.
CommHeaderType Get_Comm_Header(const uint8_t* at)
{
    CommHeaderType header;
    header.MagicNumber = uint16_t(at[0] | (at[1] << 8));
    header.PacketType = at[2];
    header.PacketID = uint32_t(at[3]) | (uint32_t(at[4]) << 8) | (uint32_t(at[5]) << 16) | (uint32_t(at[6]) << 24);
    return header;
}

// ---------------------------------------------------------------------------

PacketQueueClass::PacketQueueClass(int send_entries, int receive_entries, int packet_limit, int extra_limit)
    : SendCapacity(send_entries > 0 ? send_entries : 0),
      ReceiveCapacity(receive_entries > 0 ? receive_entries : 0),
      PacketLimit(packet_limit > 0 ? packet_limit : 0),
      ExtraLimit(extra_limit > 0 ? extra_limit : 0)
{
    int entries = SendCapacity + ReceiveCapacity;
    // One block holds the data of all entries: 2 send and 2 receive entries with limits 100 and 20
    // need 480 bytes. The extra element here and in the arrays below keeps them from being empty
    // when a capacity is 0.
    Buffers = std::make_unique<uint8_t[]>(size_t(entries) * size_t(PacketLimit + ExtraLimit) + 1);
    SendSlots = std::make_unique<SendQueueEntry[]>(size_t(SendCapacity) + 1);
    SendOrder = std::make_unique<int32_t[]>(size_t(SendCapacity) + 1);
    ReceiveSlots = std::make_unique<ReceiveQueueEntry[]>(size_t(ReceiveCapacity) + 1);
    ReceiveOrder = std::make_unique<int32_t[]>(size_t(ReceiveCapacity) + 1);
    uint8_t* next = Buffers.get();
    // Hands out consecutive pieces of the block. A size of 0 gives null, so entries have no extra
    // data area when the extra limit is 0.
    auto take = [&next](int size) -> uint8_t* {
        if (size == 0) return nullptr;
        uint8_t* at = next;
        next += size;
        return at;
    };
    for (int i = 0; i < SendCapacity; ++i) {
        SendSlots[i].Data = take(PacketLimit);
        SendSlots[i].ExtraData = take(ExtraLimit);
    }
    for (int i = 0; i < ReceiveCapacity; ++i) {
        ReceiveSlots[i].Data = take(PacketLimit);
        ReceiveSlots[i].ExtraData = take(ExtraLimit);
    }
    Init();
}

PacketQueueClass::~PacketQueueClass() = default;

// Empties both queues without touching the stored bytes. It also clears the debug settings, so
// Configure_Debug has to be called after Init, including the Init of a connection that owns this
// queue.
void PacketQueueClass::Init()
{
    Init_Send_Queue();
    for (int i = 0; i < ReceiveCapacity; ++i) {
        ReceiveQueueEntry& entry = ReceiveSlots[i];
        entry.InUse = entry.Read = entry.Acknowledged = 0;
        entry.Length = entry.ExtraLength = 0;
    }
    ReceiveUsed = ReceiveQueuedTotal = 0;
    Reset_Response_Time();
    Configure_Debug(0, 0, nullptr, 0, 0);
}

// The order array needs no clearing, because only its first SendUsed positions are read.
void PacketQueueClass::Init_Send_Queue()
{
    for (int i = 0; i < SendCapacity; ++i) {
        SendQueueEntry& entry = SendSlots[i];
        entry.InUse = entry.Acknowledged = 0;
        entry.FirstSent = entry.LastSent = entry.TimesSent = 0;
        entry.Length = entry.ExtraLength = 0;
    }
    SendUsed = SendQueuedTotal = 0;
}

// Copies the packet into a free slot and appends the slot's number to the send order. False when
// the queue is full or the length does not fit; nothing is changed then.
bool PacketQueueClass::Queue_Send(const void* data, int length, const void* extra, int extra_length)
{
    if (SendUsed >= SendCapacity || length < 0 || length > PacketLimit || (data == nullptr && length > 0)) {
        return false;
    }
    // Slots are freed in any order, so the first free one is searched for. If the order is 0, 1, 2
    // and position 0 is removed, the next packet reuses slot 0 and the order becomes 1, 2, 0.
    int slot = 0;
    while (slot < SendCapacity && SendSlots[slot].InUse) ++slot;
    if (slot >= SendCapacity) return false;
    SendQueueEntry& entry = SendSlots[slot];
    entry.InUse = 1;
    entry.Acknowledged = 0;
    entry.FirstSent = entry.LastSent = entry.TimesSent = 0;
    entry.Length = length;
    if (length > 0) std::memcpy(entry.Data, data, size_t(length));
    entry.ExtraLength = 0;
    // Extra data over the limit is left out, yet the packet itself is still queued.
    if (extra != nullptr && extra_length > 0 && extra_length <= ExtraLimit) {
        std::memcpy(entry.ExtraData, extra, size_t(extra_length));
        entry.ExtraLength = extra_length;
    }
    SendOrder[SendUsed++] = slot;
    ++SendQueuedTotal;
    return true;
}

// Removes the entry at a position in the order, which need not be the front. Each output may be
// null to skip it; a buffer given must hold the entry's full length, as no size is passed in.
bool PacketQueueClass::Unqueue_Send(void* buffer, int* length, int position, void* extra, int* extra_length)
{
    SendQueueEntry* entry = Get_Send(position);
    if (entry == nullptr) return false;
    if (buffer != nullptr && entry->Length > 0) std::memcpy(buffer, entry->Data, size_t(entry->Length));
    if (length != nullptr) *length = entry->Length;
    if (extra != nullptr && entry->ExtraLength > 0) std::memcpy(extra, entry->ExtraData, size_t(entry->ExtraLength));
    if (extra_length != nullptr) *extra_length = entry->ExtraLength;
    entry->InUse = 0;
    entry->Acknowledged = 0;
    Remove_Position(SendOrder.get(), SendUsed, position);
    return true;
}

// Takes a position in queueing order, not a slot number. The entry returned keeps its slot until
// it is unqueued, though its position can drop when earlier ones leave.
SendQueueEntry* PacketQueueClass::Get_Send(int position)
{
    if (position < 0 || position >= SendUsed) return nullptr;
    SendQueueEntry& entry = SendSlots[SendOrder[position]];
    return entry.InUse ? &entry : nullptr;
}

// Works like Queue_Send on the receive slots; Read starts at 0 so that Get_Packet will consider
// the entry.
bool PacketQueueClass::Queue_Receive(const void* data, int length, const void* extra, int extra_length)
{
    if (ReceiveUsed >= ReceiveCapacity || length < 0 || length > PacketLimit || (data == nullptr && length > 0)) {
        return false;
    }
    int slot = 0;
    while (slot < ReceiveCapacity && ReceiveSlots[slot].InUse) ++slot;
    if (slot >= ReceiveCapacity) return false;
    ReceiveQueueEntry& entry = ReceiveSlots[slot];
    entry.InUse = 1;
    entry.Read = 0;
    entry.Acknowledged = 0;
    entry.Length = length;
    if (length > 0) std::memcpy(entry.Data, data, size_t(length));
    entry.ExtraLength = 0;
    if (extra != nullptr && extra_length > 0 && extra_length <= ExtraLimit) {
        std::memcpy(entry.ExtraData, extra, size_t(extra_length));
        entry.ExtraLength = extra_length;
    }
    ReceiveOrder[ReceiveUsed++] = slot;
    ++ReceiveQueuedTotal;
    return true;
}

// Same contract as Unqueue_Send: null outputs are skipped, and later positions move down by one.
bool PacketQueueClass::Unqueue_Receive(void* buffer, int* length, int position, void* extra, int* extra_length)
{
    ReceiveQueueEntry* entry = Get_Receive(position);
    if (entry == nullptr) return false;
    if (buffer != nullptr && entry->Length > 0) std::memcpy(buffer, entry->Data, size_t(entry->Length));
    if (length != nullptr) *length = entry->Length;
    if (extra != nullptr && entry->ExtraLength > 0) std::memcpy(extra, entry->ExtraData, size_t(entry->ExtraLength));
    if (extra_length != nullptr) *extra_length = entry->ExtraLength;
    entry->InUse = 0;
    entry->Read = 0;
    Remove_Position(ReceiveOrder.get(), ReceiveUsed, position);
    return true;
}

ReceiveQueueEntry* PacketQueueClass::Get_Receive(int position)
{
    if (position < 0 || position >= ReceiveUsed) return nullptr;
    ReceiveQueueEntry& entry = ReceiveSlots[ReceiveOrder[position]];
    return entry.InUse ? &entry : nullptr;
}

// Keeps a mean of response times: a plain average for the first 256 samples, then a moving one in
// which each new sample weighs 1/256.
void PacketQueueClass::Add_Delay(uint32_t sample)
{
    if (DelaySamples < 256) {
        DelayTotal += sample;
        ++DelaySamples;
        DelayMean = DelayTotal / DelaySamples;
    } else {
        // Takes out one mean's worth in place of the oldest sample, which is not stored. With
        // total 2560 and mean 10, a sample of 138 gives 2688.
        DelayTotal = DelayTotal - DelayMean + sample;
        // Divides by 256 and rounds to nearest: 2688 is 10 with 128 left over, so the mean becomes
        // 11.
        DelayMean = (DelayTotal >> 8) + ((DelayTotal & 0xFF) >= 128 ? 1 : 0);
    }
    if (sample > DelayPeak) DelayPeak = sample;
}

void PacketQueueClass::Reset_Response_Time()
{
    DelayTotal = DelaySamples = DelayMean = DelayPeak = 0;
}

void PacketQueueClass::Configure_Debug(int offset, int size, const char* const* names, int first, int count)
{
    DebugValueOffset = offset;
    // Other sizes turn the value display off, since value_of returns 0 with an empty name for size
    // 0.
    DebugValueSize = (size == 1 || size == 2 || size == 4) ? size : 0;
    DebugNames = names;
    DebugNameFirst = first;
    DebugNameCount = names != nullptr && count > 0 ? count : 0;
}

void PacketQueueClass::Debug_Print(bool refresh)
{
    if (!DebugScreenOn) return;
    DebugScreenClass& screen = Net_Debug_Screen();
    // With more than 16 entries on either side, both halves switch to short entries in three
    // columns of 16, which shows up to 48 positions.
    bool compact = SendCapacity > 16 || ReceiveCapacity > 16;
    if (refresh) {
        screen.Clear();
        screen.Draw_Box(0, 0, 40, 19, 7, BOX_SINGLE);
        screen.Draw_Box(40, 0, 40, 19, 7, BOX_SINGLE);
        screen.Print_At("Send Queue", 14, 0, 7);
        screen.Print_At("Receive Queue", 53, 0, 7);
        screen.Print_At(compact ? "ID  Ct ACK   ID  Ct ACK    ID  Ct ACK" : "ID  Ct Type   Data  Name         ACK", 1, 1,
                        7);
        screen.Print_At(compact ? "ID  Rd ACK    ID  Rd ACK   ID  Rd ACK" : "ID  Rd Type   Data  Name         ACK", 41, 1,
                        7);
    }
    // Reads the configured value from a packet, low byte first, and looks up its name. A field
    // that would run past the packet's length yields 0 and no name.
    auto value_of = [this](const uint8_t* data, int length, char* name, int name_size) -> uint32_t {
        name[0] = '\0';
        // The configured offset counts from the first byte after the header.
        int offset = COMM_HEADER_SIZE + DebugValueOffset;
        if (DebugValueSize == 0 || offset < 0 || offset + DebugValueSize > length) return 0;
        uint32_t value = 0;
        for (int i = 0; i < DebugValueSize; ++i) value |= uint32_t(data[offset + i]) << (8 * i);
        // Names are numbered from DebugNameFirst: value 5 with first 3 takes the name at index 2.
        int index = int(value) - DebugNameFirst;
        if (DebugNames != nullptr && index >= 0 && index < DebugNameCount && DebugNames[index] != nullptr) {
            std::snprintf(name, size_t(name_size), "%.12s", DebugNames[index]);
        }
        return value;
    };
    char line[64];
    for (int row = 0; row < (compact ? 48 : 16); ++row) {
        // In compact form row 17 lands in the second column, at x 14 and y 3.
        int x = compact ? 1 + (row / 16) * 13 : 1;
        int y = 2 + (compact ? row % 16 : row);
        SendQueueEntry* send = Get_Send(row);
        if (send == nullptr) {
            // An empty position is drawn as blanks, because without a refresh the screen is not
            // cleared and the old entry would remain visible.
            std::snprintf(line, sizeof(line), "%s", compact ? "____ __  _ " : "____ __                            _");
        } else {
            CommHeaderType header = Get_Comm_Header(send->Data);
            if (compact) {
                std::snprintf(line, sizeof(line), "%4d %2d  %d", int(header.PacketID), int(send->TimesSent),
                              int(send->Acknowledged));
            } else {
                char name[16];
                uint32_t value = value_of(send->Data, send->Length, name, sizeof(name));
                const char* kind = Packet_Kind_Name(header.PacketType);
                std::snprintf(line, sizeof(line), "%4d %2d %-6s %5u %-12s %d", int(header.PacketID),
                              int(send->TimesSent), kind != nullptr ? kind : "", unsigned(value), name,
                              int(send->Acknowledged));
            }
        }
        if (row < SendCapacity) screen.Print_At(line, x, y, 7);
        ReceiveQueueEntry* receive = Get_Receive(row);
        if (receive == nullptr) {
            std::snprintf(line, sizeof(line), "%s", compact ? "____  _  _ " : "____ __                            _");
        } else {
            CommHeaderType header = Get_Comm_Header(receive->Data);
            if (compact) {
                std::snprintf(line, sizeof(line), "%4d  %d  %d", int(header.PacketID), int(receive->Read),
                              int(receive->Acknowledged));
            } else {
                char name[16];
                uint32_t value = value_of(receive->Data, receive->Length, name, sizeof(name));
                const char* kind = Packet_Kind_Name(header.PacketType);
                std::snprintf(line, sizeof(line), "%4d %2d %-6s %5u %-12s %d", int(header.PacketID),
                              int(receive->Read), kind != nullptr ? kind : "", unsigned(value), name,
                              int(receive->Acknowledged));
            }
        }
        if (row < ReceiveCapacity) screen.Print_At(line, x + 40, y, 7);
    }
}

// ---------------------------------------------------------------------------

ConnectionClass::ConnectionClass(int send_entries, int receive_entries, int largest_data, uint16_t magic,
                                 uint32_t retry_interval, uint32_t retry_limit, uint32_t timeout_limit,
                                 int extra_size)
    : PacketSizeLimit((largest_data > 0 ? largest_data : 0) + COMM_HEADER_SIZE),
      Magic(magic),
      RetryInterval(retry_interval),
      RetryLimit(retry_limit),
      TimeoutLimit(timeout_limit)
{
    Scratch = std::make_unique<uint8_t[]>(size_t(PacketSizeLimit));
    // The queue's packet limit includes the header, because whole packets are stored in it.
    Queue = std::make_unique<PacketQueueClass>(send_entries, receive_entries, PacketSizeLimit, extra_size);
}

ConnectionClass::~ConnectionClass() = default;

void ConnectionClass::Init()
{
    UnreliableReceived = ReliableReceived = 0;
    NextUnreliableID = NextReliableID = 0;
    // -1 means that no packet has come yet. Cast to unsigned and raised by one it wraps to 0, the
    // first number the other side sends.
    InOrderID = DeliveredID = -1;
    Queue->Init();
}

// Queues the packet; Service does the transmitting. Reliable and unreliable packets are numbered
// separately.
bool ConnectionClass::Send_Packet(const void* data, int length, bool wants_ack)
{
    if (length < 0 || length > PacketSizeLimit - COMM_HEADER_SIZE || (data == nullptr && length > 0)) return false;
    uint8_t type = wants_ack ? PACKET_DATA_ACK : PACKET_DATA_NOACK;
    uint32_t id = uint32_t(wants_ack ? NextReliableID : NextUnreliableID);
    Put_Comm_Header(Scratch.get(), Magic, type, id);
    if (length > 0) std::memcpy(Scratch.get() + COMM_HEADER_SIZE, data, size_t(length));
    // The number moves on only after the packet is queued. Using one up on a refusal would leave a
    // gap that the receiver waits on for good.
    if (!Queue->Queue_Send(Scratch.get(), length + COMM_HEADER_SIZE)) return false;
    if (wants_ack) {
        ++NextReliableID;
    } else {
        ++NextUnreliableID;
    }
    return true;
}

// Takes one packet off the link. False means it was not accepted: malformed, foreign magic,
// unknown type or no room.
bool ConnectionClass::Receive_Packet(const void* packet, int length)
{
    if (packet == nullptr || length < COMM_HEADER_SIZE) return false;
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
            // The type is compared too, since an unreliable packet may carry the same number. The
            // entry is only marked here; Service_Send_Queue records its delay and removes it. An
            // ACK that matches nothing is accepted without effect.
            if (sent.PacketType == PACKET_DATA_ACK && sent.PacketID == header.PacketID) {
                entry->Acknowledged = 1;
                break;
            }
        }
        return true;
    case PACKET_DATA_NOACK:
        // Leaves one entry free, so that unreliable traffic cannot take the place needed by the
        // next reliable packet in order.
        if (queue.Max_Receive() - queue.Num_Receive() > 1 && queue.Queue_Receive(packet, length)) {
            ++UnreliableReceived;
            return true;
        }
        return false;
    case PACKET_DATA_ACK: {
        uint32_t id = header.PacketID;
        // Numbers up to InOrderID have all arrived, so one of those is a repeat. A higher number
        // may still be a repeat of a packet held ahead of a gap, which the scan below finds.
        bool is_new = InOrderID == -1 || id > uint32_t(InOrderID);
        if (is_new) {
            for (int i = 0; i < queue.Num_Receive(); ++i) {
                ReceiveQueueEntry* entry = queue.Get_Receive(i);
                if (entry == nullptr) continue;
                CommHeaderType held = Get_Comm_Header(entry->Data);
                if (held.PacketType == PACKET_DATA_ACK && held.PacketID == id) {
                    is_new = false;
                    break;
                }
            }
        }
        if (is_new) {
            uint32_t next = uint32_t(InOrderID) + 1;
            // The last free entry waits for the packet that closes the gap.
            if (queue.Max_Receive() - queue.Num_Receive() <= 1 && id != next) return false;
            // Leaving without an ACK makes the sender try again later, when there may be room.
            if (!queue.Queue_Receive(packet, length)) return false;
            ++ReliableReceived;
            if (id == next) {
                InOrderID = int32_t(id);
                // Moves InOrderID over packets that arrived early. With InOrderID at 3 and 5 and 6
                // held, the arrival of 4 takes it to 4, 5 and then 6. Each step scans anew because
                // held packets lie in order of arrival, not of number.
                for (bool advanced = true; advanced;) {
                    advanced = false;
                    for (int i = 0; i < queue.Num_Receive(); ++i) {
                        ReceiveQueueEntry* entry = queue.Get_Receive(i);
                        if (entry == nullptr) continue;
                        CommHeaderType held = Get_Comm_Header(entry->Data);
                        if (held.PacketType == PACKET_DATA_ACK && held.PacketID == uint32_t(InOrderID) + 1) {
                            InOrderID = int32_t(held.PacketID);
                            advanced = true;
                            break;
                        }
                    }
                }
            }
        }
        // A repeat is acknowledged as well: the earlier ACK may have been lost, and the sender
        // would otherwise go on resending. The ACK goes straight out, without a place in the send
        // queue.
        uint8_t ack[COMM_HEADER_SIZE];
        Put_Comm_Header(ack, Magic, PACKET_ACK, id);
        Send(ack, COMM_HEADER_SIZE, nullptr, 0);
        return true;
    }
    default:
        return false;
    }
}

// Gives out the first unread packet that is due, without its header. The entry is marked as read
// and stays queued until Service_Receive_Queue drops it. The buffer must have room for the largest
// data the connection allows.
bool ConnectionClass::Get_Packet(void* buffer, int* length)
{
    PacketQueueClass& queue = *Queue;
    for (int i = 0; i < queue.Num_Receive(); ++i) {
        ReceiveQueueEntry* entry = queue.Get_Receive(i);
        if (entry == nullptr || entry->Read) continue;
        CommHeaderType header = Get_Comm_Header(entry->Data);
        if (header.PacketType == PACKET_DATA_ACK) {
            // A reliable packet ahead of its turn is passed over, so a gap holds back later
            // reliable packets but not unreliable ones.
            if (header.PacketID != uint32_t(DeliveredID) + 1) continue;
            DeliveredID = int32_t(header.PacketID);
        } else if (header.PacketType != PACKET_DATA_NOACK) {
            continue;
        }
        entry->Read = 1;
        int data_length = entry->Length - COMM_HEADER_SIZE;
        if (buffer != nullptr && data_length > 0) {
            std::memcpy(buffer, entry->Data + COMM_HEADER_SIZE, size_t(data_length));
        }
        if (length != nullptr) *length = data_length;
        return true;
    }
    return false;
}

// False when some packet has passed its retry or time limit; the receive queue is not cleared in
// that call.
bool ConnectionClass::Service()
{
    if (!Service_Send_Queue()) return false;
    return Service_Receive_Queue();
}

bool ConnectionClass::Service_Send_Queue()
{
    PacketQueueClass& queue = *Queue;
    // The index stays put after a removal, because the next entry has moved into that position.
    for (int i = 0; i < queue.Num_Send();) {
        SendQueueEntry* entry = queue.Get_Send(i);
        if (entry == nullptr || !entry->Acknowledged) {
            ++i;
            continue;
        }
        // Only a real ACK measures a response time; unreliable packets are marked as acknowledged
        // by the sender itself.
        if (Get_Comm_Header(entry->Data).PacketType == PACKET_DATA_ACK) queue.Add_Delay(Time() - entry->FirstSent);
        queue.Unqueue_Send(nullptr, nullptr, i);
    }
    // A failure is noted and the loop goes on, so the other packets are still sent in this call.
    // The failing entry stays queued, and later calls report it again until its ACK comes.
    bool failed = false;
    for (int i = 0; i < queue.Num_Send(); ++i) {
        SendQueueEntry* entry = queue.Get_Send(i);
        if (entry == nullptr || entry->Acknowledged) continue;
        uint32_t now = Time();
        // A packet never sent goes out at once, whatever the clock reads.
        if (entry->TimesSent == 0 || now - entry->LastSent > RetryInterval) {
            Send(entry->Data, entry->Length, entry->ExtraLength > 0 ? entry->ExtraData : nullptr,
                 entry->ExtraLength);
            entry->LastSent = now;
            if (entry->TimesSent == 0) {
                entry->FirstSent = now;
                // No answer will come for this kind, so one transmission finishes it. The next
                // call removes it.
                if (Get_Comm_Header(entry->Data).PacketType == PACKET_DATA_NOACK) entry->Acknowledged = 1;
            }
            ++entry->TimesSent;
        }
        if (entry->Acknowledged) continue;
        // A retry limit of 3 fails once the fourth transmission has gone out. The time limit
        // compares the last transmission with the first, so that span grows only when the packet
        // is resent.
        if ((RetryLimit != NO_LIMIT && entry->TimesSent > RetryLimit) ||
            (TimeoutLimit != NO_LIMIT && entry->LastSent - entry->FirstSent > TimeoutLimit)) {
            failed = true;
        }
    }
    return !failed;
}

bool ConnectionClass::Service_Receive_Queue()
{
    PacketQueueClass& queue = *Queue;
    for (int i = 0; i < queue.Num_Receive();) {
        ReceiveQueueEntry* entry = queue.Get_Receive(i);
        if (entry != nullptr && entry->Read) {
            CommHeaderType header = Get_Comm_Header(entry->Data);
            // A read reliable packet stays while its number equals InOrderID and goes once a later
            // one has arrived in order. Read unreliable packets go at once.
            if (header.PacketType != PACKET_DATA_ACK || header.PacketID < uint32_t(InOrderID)) {
                queue.Unqueue_Receive(nullptr, nullptr, i);
                continue;
            }
        }
        ++i;
    }
    return true;
}

uint32_t ConnectionClass::Time()
{
    if (TimerSystemOn && TheSystemTimer != nullptr) return TickClock.Elapsed();
    timeval now{};
    gettimeofday(&now, nullptr);
    uint32_t ms = uint32_t(now.tv_sec) * 1000u + uint32_t(now.tv_usec / 1000);
    // Sixty ticks a second, advancing six at a time: 1234 ms gives 12 tenths and so 72 ticks.
    return (ms / 100u) * 6u;
}

// ---------------------------------------------------------------------------

namespace {

// The one cursor behind all Packet_ functions. Starting on another buffer drops the state of the
// former, and calls that name the former then fail.
struct FieldCursor {
    const void* Buffer = nullptr;
    int Size = 0;
    int Position = 0;
    int HighMark = 0;
} Cursor;

bool Cursor_Room(const void* buffer, int bytes)
{
    // The buffer must be the one given to Packet_Begin, and the bytes must fit between the cursor
    // and the end.
    return buffer != nullptr && buffer == Cursor.Buffer && bytes >= 0 && Cursor.Position + bytes <= Cursor.Size;
}

void Cursor_Advance(int bytes)
{
    Cursor.Position += bytes;
    // Moving back and rewriting does not lower the mark, so it still tells how far the packet has
    // been filled.
    if (Cursor.Position > Cursor.HighMark) Cursor.HighMark = Cursor.Position;
}

}  // namespace

void Packet_Begin(void* buffer, int size)
{
    Cursor.Buffer = buffer;
    Cursor.Size = size > 0 ? size : 0;
    Cursor.Position = Cursor.HighMark = 0;
}

// Stores 1 to 4 bytes in the machine's own byte order, unlike the header. The buffer is written to
// despite its const type, so it must be writable. On failure neither buffer nor cursor changes.
bool Packet_Put_Field(const void* buffer, const void* value, int size)
{
    if (size < 1 || size > 4 || !Cursor_Room(buffer, size)) return false;
    std::memcpy(static_cast<uint8_t*>(const_cast<void*>(buffer)) + Cursor.Position, value, size_t(size));
    Cursor_Advance(size);
    return true;
}

bool Packet_Get_Field(const void* buffer, void* value, int size)
{
    if (size < 1 || size > 4 || !Cursor_Room(buffer, size)) return false;
    std::memcpy(value, static_cast<const uint8_t*>(buffer) + Cursor.Position, size_t(size));
    Cursor_Advance(size);
    return true;
}

// Stored as a length byte, the characters and a zero: "HI" takes four bytes, 2, 'H', 'I', 0. Null
// is stored like an empty text, and more than 255 characters are refused because the length has
// one byte.
bool Packet_Put_Text(const void* buffer, const char* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > 255 || !Cursor_Room(buffer, int(length) + 2)) return false;
    uint8_t* at = static_cast<uint8_t*>(const_cast<void*>(buffer)) + Cursor.Position;
    at[0] = uint8_t(length);
    if (length > 0) std::memcpy(at + 1, text, length);
    at[1 + length] = 0;
    Cursor_Advance(int(length) + 2);
    return true;
}

bool Packet_Get_Text(const void* buffer, char* out, int out_size)
{
    // The length byte has to be inside the buffer before it can be read; the second test then
    // covers the whole text with its terminator.
    if (!Cursor_Room(buffer, 1)) return false;
    const uint8_t* at = static_cast<const uint8_t*>(buffer) + Cursor.Position;
    int length = at[0];
    if (!Cursor_Room(buffer, length + 2)) return false;
    if (out != nullptr && out_size > 0) {
        // A small output gets a cut text, but the cursor passes the whole field, so the next read
        // stays aligned. "HELLO" into 4 bytes gives "HEL" and moves on by 7.
        int copy = length < out_size - 1 ? length : out_size - 1;
        std::memcpy(out, at + 1, size_t(copy));
        out[copy] = '\0';
    }
    Cursor_Advance(length + 2);
    return true;
}

int Packet_Position(const void* buffer) { return buffer != nullptr && buffer == Cursor.Buffer ? Cursor.Position : -1; }

int Packet_High_Mark(const void* buffer) { return buffer != nullptr && buffer == Cursor.Buffer ? Cursor.HighMark : -1; }

// Moves the cursor to any place from 0 to the buffer's size and leaves the high mark alone, so a
// field can be rewritten later without losing the packet's length. Returns -1, with nothing moved,
// for another buffer or a position outside.
int Packet_Set_Position(const void* buffer, int position)
{
    if (buffer == nullptr || buffer != Cursor.Buffer || position < 0 || position > Cursor.Size) return -1;
    Cursor.Position = position;
    return position;
}
