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
