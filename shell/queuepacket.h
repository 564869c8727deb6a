// The packets of the lockstep exchange: the frame-sync message, and the
// event packets of the three protocols (0: whole 20-byte records; 1 and 2:
// the compressed form, each event its type byte and data bytes, runs of one
// order given to many objects as one record and their objects' numbers).
// Packing and unpacking are pure: the queue stamps the events, hands them
// over and takes the unpacked ones back.
#pragma once

#include <cstdint>

#include "shell/event.h"

constexpr int FRAME_SYNC_SIZE = 12;
// The fixed part of a compressed packet's frame-information header.
constexpr int SHORT_HEADER_SIZE = 12;
// The most events one packet of EVENT_PACKET_SIZE bytes can unpack into:
// every compressed event takes at least its type byte, and a run of orders
// at least 4 bytes for each object it names.
constexpr int MAX_PACKET_EVENTS = 640;

// The frame word of a record: frame and sender.
inline uint32_t Frame_Word(uint32_t frame, uint32_t id)
{
    return (frame & EventClass::FRAME_MASK) | (id & EventClass::ID_MASK) << 27;
}

// The 12-byte frame-sync message; the length written.
int Pack_Frame_Sync(uint8_t* buffer, uint32_t frame, uint32_t id, uint32_t start_crc, uint16_t sent_count,
                    uint8_t max_ahead);

// The frame-information header (type FRAMEINFO, its frame and sender, the
// state sum, the command count and the lead), then as many of the events as
// fit into size bytes, in order. taken is the number of events packed; the
// result the packet's length (0 when not even the header fits).
int Pack_Events(int protocol, uint8_t* buffer, int size, const EventClass& header, const EventClass* events,
                int count, int& taken);

// Why a packet was refused.
enum UnpackResult : int {
    UNPACK_BAD = -1,  // a type no event has, a run of no objects, a block
                      // longer than the packet, an event of another sender
};

// The events of a packet into out (at most capacity; the header first, as
// its FRAMEINFO event), their executed flags cleared. Every record must
// carry the sender id unless it is -1. A record cut short by the packet's
// end ends the extraction. The number of events, or UNPACK_BAD; out may
// hold part of a refused packet.
int Unpack_Events(int protocol, const uint8_t* data, int length, int sender_id, EventClass* out, int capacity);

// A player lost without a word (its machine stopped answering): before its
// house goes to the computer, the machines left agree on the frame it does.
// Each tells the others the first frame it has not executed (a claim); the
// hand-over frame is the latest of them, and the machine that stands there
// (the lowest house of equals) hands the lost player's events between the
// earliest claim and that frame to the others, who may not all have had
// them. Both packets begin with a fixed 12-byte header:
//   0      kind (LOSS_CLAIM or LOSS_EVENTS)
//   1..4   frame word: the sender's claimed frame (the hand-over frame in
//          LOSS_EVENTS) and the sender's id
//   5      the lost player's house (its connection id)
//   6      the lost player's event id
//   7      the events in this packet (0 in a claim)
//   8..9   the events handed over in all (0 in a claim)
//   10..11 the index of this packet's first event among them
// LOSS_EVENTS then carries that many whole 20-byte records, each with its
// own frame word.
constexpr uint8_t LOSS_CLAIM = 0xE0;
constexpr uint8_t LOSS_EVENTS = 0xE1;
constexpr int LOSS_HEADER_SIZE = 12;
// Events in one LOSS_EVENTS packet, and in all of a hand-over.
constexpr int LOSS_PACKET_EVENTS = 25;
constexpr int MAX_LOSS_EVENTS = 512;
static_assert(LOSS_HEADER_SIZE == FRAME_SYNC_SIZE);
static_assert(LOSS_HEADER_SIZE + LOSS_PACKET_EVENTS * EventClass::SIZE == 512);

struct LossPacket {
    uint8_t Kind = 0;
    uint32_t Frame = 0;
    uint32_t SenderID = 0;
    int Lost = 0;        // house
    uint32_t LostID = 0; // event id
    int Total = 0;
    int First = 0;
    int Count = 0;
    EventClass Events[LOSS_PACKET_EVENTS];
};

// A claim; the length written (LOSS_HEADER_SIZE).
int Pack_Loss_Claim(uint8_t* buffer, uint32_t frame, uint32_t sender_id, int lost, uint32_t lost_id);
// Part of a hand-over: count (at most LOSS_PACKET_EVENTS) events from index
// first of total; the length written.
int Pack_Loss_Events(uint8_t* buffer, uint32_t frame, uint32_t sender_id, int lost, uint32_t lost_id, int total,
                     int first, const EventClass* events, int count);
// Reads either packet; false for anything else or a malformed one (a
// length that is not the header's, a part beyond its total, an event of
// another player or of a kind that does not travel).
bool Unpack_Loss(const uint8_t* data, int length, LossPacket& out);
