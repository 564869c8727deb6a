/*
 * Converts lists of game events to packet bytes and back, and does the same for the messages sent
 * when a player is lost. Pack_Events and Unpack_Events pick a form by protocol: 0 uses whole
 * records, anything else the short form, whose events drop their own frame word and take the
 * header's when unpacked. Packing stops at the first event that does not fit and reports how many
 * went in. Unpack_Events treats a cut-off tail as the end of the list, while Unpack_Loss demands
 * an exact length. No state is kept between calls.
 */
#include "shell/queuepacket.h"

#include <cstring>

namespace {

// Byte offsets within a 20-byte record.
constexpr int DATA_OFFSET = 5;
constexpr int RESPONSE_OFFSET = 11;
constexpr int LENGTH_OFFSET = 9;
// A run of orders shares the record's bytes from the mission on (mission,
// target, destination): 9 bytes after the object's 4.
constexpr int RUN_DATA = 13;
constexpr int RUN_SHARED_OFFSET = 9;

// Written byte by byte, low byte first, so neither the machine's byte order nor the alignment of
// at matters: 0x01020304 becomes 04 03 02 01.
void Put_Word(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

uint32_t Get_Word(const uint8_t* at)
{
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would run into the sign bit.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

bool Same_Order(const EventClass& a, const EventClass& b)
{
    // Data starts at record byte 5, so this compares Data[4] to Data[12], the nine shared bytes.
    // The object's four bytes before them may differ.
    return a.Type == EventClass::MEGAMISSION && b.Type == EventClass::MEGAMISSION &&
           std::memcmp(&a.Data[RUN_SHARED_OFFSET - DATA_OFFSET], &b.Data[RUN_SHARED_OFFSET - DATA_OFFSET],
                       RUN_DATA - 4) == 0;
}

// The header's first 12 bytes: type, frame word, sum, count, lead.
void Put_Header(uint8_t* at, const EventClass& header)
{
    uint8_t record[EventClass::SIZE];
    header.Encode(record);
    // The type byte is set here whatever the header's own Type says.
    record[0] = EventClass::FRAMEINFO;
    std::memcpy(at, record, SHORT_HEADER_SIZE);
}

int Pack_Full(uint8_t* buffer, int size, const EventClass& header, const EventClass* events, int count, int& taken)
{
    if (size < EventClass::SIZE) return 0;
    uint8_t record[EventClass::SIZE];
    header.Encode(record);
    record[0] = EventClass::FRAMEINFO;
    // Only the first 12 bytes belong to the header; the rest is zeroed so that leftovers in the
    // event do not travel.
    std::memset(record + SHORT_HEADER_SIZE, 0, EventClass::SIZE - SHORT_HEADER_SIZE);
    std::memcpy(buffer, record, EventClass::SIZE);
    int at = EventClass::SIZE;
    for (taken = 0; taken < count; ++taken) {
        // Leaving before the increment keeps taken at the number written. With a size of 70 the
        // header and two events fill 60 bytes, and a third would need 80.
        if (at + EventClass::SIZE > size) break;
        events[taken].Encode(record);
        // No block travels with a player's own ADDPLAYER.
        if (record[0] == EventClass::ADDPLAYER) Put_Word(record + LENGTH_OFFSET, 0);
        std::memcpy(buffer + at, record, EventClass::SIZE);
        at += EventClass::SIZE;
    }
    return at;
}

// Writes each event as its type byte and data. Unpack_Short gives every event the header's frame
// word, so events passed here come back unchanged only if they share the header's frame and
// sender. Neighbouring equal orders fold into one record: three of them take 15 + 4 + 4 = 23
// bytes.
int Pack_Short(uint8_t* buffer, int size, const EventClass& header, const EventClass* events, int count, int& taken)
{
    if (size < SHORT_HEADER_SIZE) return 0;
    Put_Header(buffer, header);
    int at = SHORT_HEADER_SIZE;
    int run_count_at = -1;  // where the current run's count byte is
    const EventClass* run_first = nullptr;
    for (taken = 0; taken < count; ++taken) {
        const EventClass& event = events[taken];
        uint8_t record[EventClass::SIZE];
        event.Encode(record);
        // The count is a single byte, so a run closes at 255 objects and the next order opens a
        // new record. Comparing with the first of the run is enough, because its members all share
        // the same nine bytes.
        if (run_first != nullptr && buffer[run_count_at] < 255 && Same_Order(*run_first, event)) {
            if (at + 4 > size) break;
            std::memcpy(buffer + at, record + DATA_OFFSET, 4);
            at += 4;
            ++buffer[run_count_at];
            continue;
        }
        // Any event that reaches this point ends the run, so equal orders with another event
        // between them stay apart and the given order is kept.
        run_first = nullptr;
        switch (event.Type) {
        case EventClass::MEGAMISSION:
            if (at + 2 + RUN_DATA > size) return at;
            buffer[at++] = record[0];
            run_count_at = at;
            buffer[at++] = 1;
            std::memcpy(buffer + at, record + DATA_OFFSET, RUN_DATA);
            at += RUN_DATA;
            run_first = &event;
            break;
        case EventClass::RESPONSE_TIME:
            if (at + 2 > size) return at;
            buffer[at++] = record[0];
            // Only the byte at offset 11 is sent; Unpack_Short puts it back there and leaves the
            // other data bytes zero.
            buffer[at++] = record[RESPONSE_OFFSET];
            break;
        case EventClass::ADDPLAYER:
            // A player's own carries no block: its length goes as 0.
            if (at + 5 > size) return at;
            buffer[at++] = record[0];
            Put_Word(buffer + at, 0);
            at += 4;
            break;
        default: {
            int data = event.Type <= EventClass::LAST_EVENT ? EventDataSize[event.Type] : 0;
            if (at + 1 + data > size) return at;
            buffer[at++] = record[0];
            std::memcpy(buffer + at, record + DATA_OFFSET, size_t(data));
            at += data;
            break;
        }
        }
    }
    return at;
}

// Appends to out; false when it is full.
bool Put_Out(EventClass* out, int capacity, int& count, const EventClass& event)
{
    if (count >= capacity) return false;
    out[count] = event;
    out[count].IsExecuted = 0;
    ++count;
    return true;
}

// Walks the packet in steps of 20 bytes, plus the block that follows an ADDPLAYER record. The
// sender is checked in every record, because here each one carries its own frame word.
int Unpack_Full(const uint8_t* data, int length, int sender_id, EventClass* out, int capacity)
{
    int count = 0;
    int at = 0;
    while (length - at >= EventClass::SIZE) {
        uint8_t record[EventClass::SIZE];
        std::memcpy(record, data + at, EventClass::SIZE);
        at += EventClass::SIZE;
        EventClass event;
        event.Decode(record);
        if (record[0] >= EventClass::LAST_EVENT) return UNPACK_BAD;
        if (sender_id >= 0 && int(event.ID) != sender_id) return UNPACK_BAD;
        if (event.Type == EventClass::FRAMESYNC) continue;
        if (event.Type == EventClass::ADDPLAYER) {
            // The block is not kept (nothing reads it); it must lie within
            // the packet.
            uint32_t block = Get_Word(record + LENGTH_OFFSET);
            // Compared unsigned, so a huge length is refused here and cannot turn negative in the
            // cast below and move at backwards.
            if (block > uint32_t(length - at)) return UNPACK_BAD;
            at += int(block);
        }
        if (!Put_Out(out, capacity, count, event)) break;
    }
    return count;
}

int Unpack_Short(const uint8_t* data, int length, int sender_id, EventClass* out, int capacity)
{
    if (length < SHORT_HEADER_SIZE || data[0] != EventClass::FRAMEINFO) return UNPACK_BAD;
    // This one record serves the whole packet. Bytes 1 to 4 keep the header's frame word
    // throughout, which gives each later event its frame and sender and is why the sender is
    // checked just once.
    uint8_t record[EventClass::SIZE] = {};
    std::memcpy(record, data, SHORT_HEADER_SIZE);
    EventClass header;
    header.Decode(record);
    if (sender_id >= 0 && int(header.ID) != sender_id) return UNPACK_BAD;
    int count = 0;
    if (!Put_Out(out, capacity, count, header)) return count;
    int at = SHORT_HEADER_SIZE;
    while (at < length) {
        uint8_t type = data[at];
        if (type >= EventClass::LAST_EVENT) return UNPACK_BAD;
        // Clears what the previous event left behind, since the shorter kinds fill only part of
        // the data.
        std::memset(record + DATA_OFFSET, 0, EventClass::SIZE - DATA_OFFSET);
        record[0] = type;
        EventClass event;
        if (type == EventClass::MEGAMISSION) {
            if (length - at < 2 + RUN_DATA) break;
            int objects = data[at + 1];
            if (objects == 0) return UNPACK_BAD;
            std::memcpy(record + DATA_OFFSET, data + at + 2, RUN_DATA);
            at += 2 + RUN_DATA;
            event.Decode(record);
            if (!Put_Out(out, capacity, count, event)) return count;
            // The first object came with the full record, so a count of 3 means two more numbers
            // of 4 bytes. Only Data[0] to Data[3] change between the copies.
            for (int i = 1; i < objects; ++i) {
                if (length - at < 4) return count;
                std::memcpy(&event.Data[0], data + at, 4);
                at += 4;
                if (!Put_Out(out, capacity, count, event)) return count;
            }
            continue;
        }
        if (type == EventClass::RESPONSE_TIME) {
            if (length - at < 2) break;
            record[RESPONSE_OFFSET] = data[at + 1];
            at += 2;
        } else if (type == EventClass::ADDPLAYER) {
            if (length - at < 5) break;
            uint32_t block = Get_Word(data + at + 1);
            at += 5;
            if (block > uint32_t(length - at)) return UNPACK_BAD;
            // The block is stepped over, but its length stays in the decoded event.
            Put_Word(record + LENGTH_OFFSET, block);
            at += int(block);
        } else {
            int size = EventDataSize[type];
            if (length - at < 1 + size) break;
            std::memcpy(record + DATA_OFFSET, data + at + 1, size_t(size));
            at += 1 + size;
        }
        event.Decode(record);
        if (!Put_Out(out, capacity, count, event)) return count;
    }
    return count;
}

}  // namespace

// The parts add up to 1 + 4 + 4 + 2 + 1 = 12 bytes, which buffer must have room for.
int Pack_Frame_Sync(uint8_t* buffer, uint32_t frame, uint32_t id, uint32_t start_crc, uint16_t sent_count,
                    uint8_t max_ahead)
{
    buffer[0] = EventClass::FRAMESYNC;
    Put_Word(buffer + 1, Frame_Word(frame, id));
    Put_Word(buffer + 5, start_crc);
    buffer[9] = uint8_t(sent_count);
    buffer[10] = uint8_t(sent_count >> 8);
    buffer[11] = max_ahead;
    return FRAME_SYNC_SIZE;
}

int Pack_Events(int protocol, uint8_t* buffer, int size, const EventClass& header, const EventClass* events,
                int count, int& taken)
{
    // Both packers return before they touch taken when the header does not fit, so it is set here.
    taken = 0;
    return protocol == 0 ? Pack_Full(buffer, size, header, events, count, taken)
                         : Pack_Short(buffer, size, header, events, count, taken);
}

int Unpack_Events(int protocol, const uint8_t* data, int length, int sender_id, EventClass* out, int capacity)
{
    // Unpack_Full on its own would take a negative length for an empty packet and answer 0.
    if (length < 0) return UNPACK_BAD;
    return protocol == 0 ? Unpack_Full(data, length, sender_id, out, capacity)
                         : Unpack_Short(data, length, sender_id, out, capacity);
}

namespace {

void Put_Loss_Header(uint8_t* buffer, uint8_t kind, uint32_t frame, uint32_t sender_id, int lost, uint32_t lost_id,
                     int count, int total, int first)
{
    buffer[0] = kind;
    Put_Word(buffer + 1, Frame_Word(frame, sender_id));
    buffer[5] = uint8_t(lost);
    buffer[6] = uint8_t(lost_id & EventClass::ID_MASK);
    buffer[7] = uint8_t(count);
    buffer[8] = uint8_t(total);
    // Split low byte first: a total of 300 (0x012C) goes out as 2C 01.
    buffer[9] = uint8_t(total >> 8);
    buffer[10] = uint8_t(first);
    buffer[11] = uint8_t(first >> 8);
}

}  // namespace

int Pack_Loss_Claim(uint8_t* buffer, uint32_t frame, uint32_t sender_id, int lost, uint32_t lost_id)
{
    Put_Loss_Header(buffer, LOSS_CLAIM, frame, sender_id, lost, lost_id, 0, 0, 0);
    return LOSS_HEADER_SIZE;
}

// Writes at most LOSS_PACKET_EVENTS events, so a longer list takes several calls with first moved
// on. For 60 events the calls use first 0, 25 and 50, and the last one gives 12 + 10 * 20 = 212
// bytes.
int Pack_Loss_Events(uint8_t* buffer, uint32_t frame, uint32_t sender_id, int lost, uint32_t lost_id, int total,
                     int first, const EventClass* events, int count)
{
    if (count < 0) count = 0;
    if (count > LOSS_PACKET_EVENTS) count = LOSS_PACKET_EVENTS;
    Put_Loss_Header(buffer, LOSS_EVENTS, frame, sender_id, lost, lost_id, count, total, first);
    for (int i = 0; i < count; ++i) {
        uint8_t record[EventClass::SIZE];
        events[i].Encode(record);
        std::memcpy(buffer + LOSS_HEADER_SIZE + i * EventClass::SIZE, record, EventClass::SIZE);
    }
    return LOSS_HEADER_SIZE + count * EventClass::SIZE;
}

// Fills out while it checks, so after a false answer the contents of out mean nothing.
bool Unpack_Loss(const uint8_t* data, int length, LossPacket& out)
{
    if (data == nullptr || length < LOSS_HEADER_SIZE || (data[0] != LOSS_CLAIM && data[0] != LOSS_EVENTS)) return false;
    out.Kind = data[0];
    const uint32_t word = Get_Word(data + 1);
    out.Frame = word & EventClass::FRAME_MASK;
    out.SenderID = (word >> 27) & EventClass::ID_MASK;
    out.Lost = data[5];
    out.LostID = data[6];
    out.Count = data[7];
    out.Total = data[8] | data[9] << 8;
    out.First = data[10] | data[11] << 8;
    if (out.LostID > EventClass::ID_MASK) return false;
    if (out.Kind == LOSS_CLAIM) return length == LOSS_HEADER_SIZE && out.Count == 0 && out.Total == 0 && out.First == 0;
    // The count has to be bounded before the loop below, as Events has room for just
    // LOSS_PACKET_EVENTS entries.
    if (out.Count > LOSS_PACKET_EVENTS || length != LOSS_HEADER_SIZE + out.Count * EventClass::SIZE) return false;
    // With a total of 60, first 50 and count 10 pass, while count 11 does not.
    if (out.Total > MAX_LOSS_EVENTS || out.First + out.Count > out.Total) return false;
    // A packet without events is valid only for a hand-over of none, where total, first and count
    // are all 0.
    if (out.Total > 0 && out.Count == 0) return false;
    for (int i = 0; i < out.Count; ++i) {
        uint8_t record[EventClass::SIZE];
        std::memcpy(record, data + LOSS_HEADER_SIZE + i * EventClass::SIZE, EventClass::SIZE);
        EventClass& event = out.Events[i];
        event.Decode(record);
        event.IsExecuted = 0;
        // The records are the lost player's and not the sending machine's, so the id is compared
        // with LostID, not SenderID.
        if (record[0] >= EventClass::LAST_EVENT || event.Type == EventClass::FRAMEINFO ||
            event.Type == EventClass::FRAMESYNC || event.Type == EventClass::ADDPLAYER || event.ID != out.LostID) {
            return false;
        }
    }
    return true;
}
