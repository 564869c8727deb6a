// The lockstep's own packet work of one frame for eight players with 20
// events each, by protocol: this machine's 20 events packed into one packet
// and the seven peers' packets unpacked. The events are group orders (runs
// of one order for several objects), productions and a lead change. The
// reference copies the same packets' bytes into the same 20-byte records
// without reading them: "vs_ref" is the packer's and unpackers' time over
// the copy's; "bytes" the packets' size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/session.h"
#include "shell/event.h"
#include "shell/queuepacket.h"
#include "timing.h"

namespace {

constexpr int PLAYERS = 8;
constexpr int EVENTS = 20;

std::vector<EventClass> Frame_Events(uint32_t id)
{
    std::vector<EventClass> events;
    for (int i = 0; i < EVENTS; ++i) {
        EventClass event;
        if (i < 12) {
            // Three group orders of four objects each.
            event = EventClass(TARGET(0x20000000u + uint32_t(i)), MISSION_MOVE, TARGET_NONE,
                               TARGET(0x40000000u + uint32_t(i / 4)));
        } else if (i < 19) {
            event = EventClass(EventClass::PRODUCE, int8_t(29), int32_t(i));
        } else {
            event = EventClass(EventClass::RESPONSE_TIME);
            event.Data[11 - 5] = 7;
        }
        event.Frame = 1000;
        event.ID = id;
        events.push_back(event);
    }
    return events;
}

void BM_Lockstep_Frame(benchmark::State& state)
{
    const int protocol = int(state.range(0));
    std::vector<std::vector<uint8_t>> packets;
    EventClass info(EventClass::FRAMEINFO, int32_t(0x12345678));
    info.Frame = 1000;
    for (int player = 0; player < PLAYERS; ++player) {
        std::vector<EventClass> events = Frame_Events(uint32_t(12 + player));
        info.ID = uint32_t(12 + player);
        std::vector<uint8_t> packet(EVENT_PACKET_SIZE);
        int taken = 0;
        packet.resize(size_t(Pack_Events(protocol, packet.data(), int(packet.size()), info, events.data(),
                                         int(events.size()), taken)));
        if (taken != EVENTS) state.SkipWithError("a frame's events did not fit one packet");
        packets.push_back(packet);
    }
    const std::vector<EventClass> own = Frame_Events(12);
    static EventClass out[MAX_PACKET_EVENTS];
    static uint8_t buffer[EVENT_PACKET_SIZE];

    auto lockstep = [&] {
        int taken = 0;
        info.ID = 12;
        Keep(
            Pack_Events(protocol, buffer, sizeof buffer, info, own.data(), int(own.size()), taken));
        for (int player = 1; player < PLAYERS; ++player) {
            const std::vector<uint8_t>& packet = packets[size_t(player)];
            Keep(Unpack_Events(protocol, packet.data(), int(packet.size()), 12 + player, out,
                                                   MAX_PACKET_EVENTS));
        }
        benchmark::ClobberMemory();
    };
    auto reference = [&] {
        // The same bytes moved into the same records, unread.
        std::memcpy(buffer, packets[0].data(), packets[0].size());
        for (int player = 1; player < PLAYERS; ++player) {
            const std::vector<uint8_t>& packet = packets[size_t(player)];
            uint8_t* records = reinterpret_cast<uint8_t*>(out);
            std::memcpy(records, packet.data(), packet.size());
        }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) lockstep();
    auto [ref, mine] = Fastest_In_Turns(reference, lockstep);
    state.counters["vs_ref"] = mine / ref;
    state.counters["us_per_frame"] = mine * 1e6;
    state.counters["bytes"] = double(packets[0].size());
}

}  // namespace

BENCHMARK(BM_Lockstep_Frame)->Arg(0)->Arg(1)->Arg(2);
