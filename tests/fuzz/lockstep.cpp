// The lockstep's packets from a peer: an event packet of one of the three
// protocols, or a frame-sync message, unpacked as a peer's packet is. No
// packet may crash the unpacker, hand out more events than room was given,
// an event of a type no event has or of another sender than the packet's;
// what a packet unpacks to packs and unpacks again to the same events.
// The packets of a lost player's hand-over read the same bytes: one taken
// holds no more events than its header and room allow, only the lost
// player's and of kinds that travel, and packs back to its own bytes.
//   input: byte 0 the protocol (its value modulo 3) and, in bit 7, whether
//          the sender is checked; byte 1 the sender; the rest the packet
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "shell/event.h"
#include "shell/queuepacket.h"

namespace {

bool Same(const EventClass& a, const EventClass& b)
{
    return a.Type == b.Type && a.Frame == b.Frame && a.ID == b.ID && std::memcmp(a.Data, b.Data, sizeof a.Data) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > 4096) return 0;
    const int protocol = (data[0] & 0x7F) % 3;
    const int sender = (data[0] & 0x80) != 0 ? data[1] & EventClass::ID_MASK : -1;
    const uint8_t* packet = data + 2;
    const int length = int(size - 2);

    static LossPacket loss;
    if (Unpack_Loss(packet, length, loss)) {
        if (loss.Count > LOSS_PACKET_EVENTS || loss.First + loss.Count > loss.Total || loss.Total > MAX_LOSS_EVENTS) {
            std::abort();
        }
        for (int i = 0; i < loss.Count; ++i) {
            const EventClass& event = loss.Events[i];
            if (event.Type >= EventClass::LAST_EVENT || event.Type == EventClass::FRAMEINFO || event.ID != loss.LostID) {
                std::abort();
            }
        }
        static uint8_t again[LOSS_HEADER_SIZE + LOSS_PACKET_EVENTS * EventClass::SIZE];
        const int packed = loss.Kind == LOSS_CLAIM
                               ? Pack_Loss_Claim(again, loss.Frame, loss.SenderID, loss.Lost, loss.LostID)
                               : Pack_Loss_Events(again, loss.Frame, loss.SenderID, loss.Lost, loss.LostID, loss.Total,
                                                  loss.First, loss.Events, loss.Count);
        if (packed != length || std::memcmp(again, packet, size_t(length)) != 0) std::abort();
    }

    static EventClass events[MAX_PACKET_EVENTS];
    // Room for a few events only: a packet of more is cut, never overrun.
    const int room = 1 + data[1] % 64;
    int count = Unpack_Events(protocol, packet, length, sender, events, room);
    if (count == UNPACK_BAD) return 0;
    if (count < 0 || count > room) std::abort();
    for (int i = 0; i < count; ++i) {
        if (events[i].Type >= EventClass::LAST_EVENT || events[i].IsExecuted != 0) std::abort();
        if (sender >= 0 && int(events[i].ID) != sender) std::abort();
    }
    if (count == 0 || protocol == 0 || events[0].Type != EventClass::FRAMEINFO) return 0;

    // The compressed form again: every event but a block's length comes
    // back as it was.
    static uint8_t repacked[MAX_PACKET_EVENTS * EventClass::SIZE];
    int taken = 0;
    int packed = Pack_Events(protocol, repacked, sizeof repacked, events[0], events + 1, count - 1, taken);
    if (taken != count - 1) std::abort();
    static EventClass again[MAX_PACKET_EVENTS];
    int back = Unpack_Events(protocol, repacked, packed, sender, again, MAX_PACKET_EVENTS);
    if (back != count) std::abort();
    for (int i = 0; i < count; ++i) {
        if (events[i].Type == EventClass::ADDPLAYER) continue;
        if (!Same(events[i], again[i])) std::abort();
    }
    return 0;
}
