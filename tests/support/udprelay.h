// A relay between copies of the game on the loopback network, standing in
// for each of them in the others' eyes: copy i sits on its own address, the
// relay listens on a stand-in address for each copy, and the copies
// broadcast to the stand-ins. A datagram that copy i sends to copy j's
// stand-in goes on to copy j from copy i's stand-in, so that every copy
// hears the others at their stand-ins and answers there. On the way the
// relay may drop, duplicate or hold back (reorder) a share of the datagrams,
// with random numbers of a seed of its own. It reads the state sums the
// copies send each other: every event packet's frame information names the
// frame and the sender's sum of it. Asked to, it alters the move orders one
// copy sends another: the copy receiving them sends its units elsewhere, and
// its game parts from the others'.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/missiontype.h"
#include "model/target.h"
#include "net/connect.h"
#include "net/ipx.h"
#include "platform/ipx.h"
#include "shell/event.h"

namespace testsupport {

class UdpRelay {
public:
    // Shares of the datagrams between copies, in percent.
    struct Faults {
        int Drop = 0;
        int Duplicate = 0;
        int Reorder = 0;
    };
    // What the relay did.
    struct Counts {
        int64_t Datagrams = 0;  // taken in from a copy
        int64_t Dropped = 0;
        int64_t Duplicated = 0;
        int64_t Reordered = 0;
        int64_t Strangers = 0;  // from an address that is no copy's
        int64_t Altered = 0;    // move orders sent on to another cell
    };

    // copies[i] is copy i's address "a.b.c.d"; stand_ins[i] the relay's
    // for it; every one on the port.
    UdpRelay(const std::vector<std::string>& copies, const std::vector<std::string>& stand_ins, uint16_t port,
             Faults faults, uint32_t seed)
        : Port(port), Chosen(faults), Random(seed)
    {
        for (const std::string& text : copies) Copies.push_back(inet_addr(text.c_str()));
        for (const std::string& text : stand_ins) {
            int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(port);
            local.sin_addr.s_addr = inet_addr(text.c_str());
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                if (fd >= 0) ::close(fd);
                fd = -1;
            }
            Sockets.push_back(fd);
        }
        Sums.resize(Copies.size());
        Thread = std::thread([this] { Run(); });
    }
    ~UdpRelay()
    {
        Stopping = true;
        Thread.join();
        for (int fd : Sockets) {
            if (fd >= 0) ::close(fd);
        }
    }
    UdpRelay(const UdpRelay&) = delete;
    UdpRelay& operator=(const UdpRelay&) = delete;

    bool Ready() const
    {
        for (int fd : Sockets) {
            if (fd < 0) return false;
        }
        return !Sockets.empty();
    }
    // The faults applied from now on.
    void Set_Faults(Faults faults)
    {
        std::lock_guard<std::mutex> guard(Lock);
        Chosen = faults;
    }
    // From now on the move orders copy from sends copy to go on to another
    // cell; -1, -1 ends it.
    void Alter_Orders(int from, int to)
    {
        std::lock_guard<std::mutex> guard(Lock);
        AlterFrom = from;
        AlterTo = to;
    }
    Counts Tally()
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Done;
    }
    // Copy i's state sums by frame, as it sent them.
    std::map<int32_t, uint32_t> Sums_Of(size_t copy)
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Sums[copy];
    }
    // The latest frame whose sum copy i sent; -1 before any.
    int32_t Last_Frame(size_t copy)
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Sums[copy].empty() ? -1 : Sums[copy].rbegin()->first;
    }
    // Frames two copies' sums differ on, as "frame: a b" lines (at most ten).
    std::string Differences()
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::string text;
        int shown = 0;
        for (size_t a = 0; a < Sums.size(); ++a) {
            for (const auto& [frame, sum] : Sums[a]) {
                for (size_t b = a + 1; b < Sums.size(); ++b) {
                    auto other = Sums[b].find(frame);
                    if (other == Sums[b].end() || other->second == sum || shown >= 10) continue;
                    text += std::to_string(frame) + ": copy " + std::to_string(a) + " " + std::to_string(sum) +
                            ", copy " + std::to_string(b) + " " + std::to_string(other->second) + "\n";
                    ++shown;
                }
            }
        }
        return text;
    }

private:
    struct Held {
        std::vector<uint8_t> Bytes;
        int From = 0;
        int To = 0;
        std::chrono::steady_clock::time_point Since;
    };

    void Run()
    {
        std::vector<pollfd> polls;
        for (int fd : Sockets) polls.push_back(pollfd{fd, POLLIN, 0});
        while (!Stopping) {
            ::poll(polls.data(), nfds_t(polls.size()), 5);
            for (size_t to = 0; to < polls.size(); ++to) {
                if (polls[to].fd < 0) continue;
                for (;;) {
                    uint8_t bytes[platform::IPX_BUFFER_SIZE + 64];
                    sockaddr_in from{};
                    socklen_t size = sizeof from;
                    ssize_t length = ::recvfrom(polls[to].fd, bytes, sizeof bytes, 0,
                                                reinterpret_cast<sockaddr*>(&from), &size);
                    if (length < 0) break;
                    Take(int(to), from, std::vector<uint8_t>(bytes, bytes + length));
                }
            }
            Send_Held(std::chrono::milliseconds(30));
        }
    }

    void Take(int to, const sockaddr_in& from, std::vector<uint8_t> bytes)
    {
        int sender = -1;
        for (size_t i = 0; i < Copies.size(); ++i) {
            if (Copies[i] == from.sin_addr.s_addr && ntohs(from.sin_port) == Port) sender = int(i);
        }
        std::unique_lock<std::mutex> guard(Lock);
        if (sender < 0) {
            ++Done.Strangers;
            return;
        }
        // A copy's broadcast to its own stand-in: a copy knows itself by
        // its own address, which the relay cannot give it.
        if (sender == to) return;
        ++Done.Datagrams;
        Read_Sum(size_t(sender), bytes);
        if (sender == AlterFrom && to == AlterTo) Done.Altered += Alter_Moves(bytes);
        std::uniform_int_distribution<int> percent(0, 99);
        const Faults faults = Chosen;
        if (percent(Random) < faults.Drop) {
            ++Done.Dropped;
            return;
        }
        if (percent(Random) < faults.Reorder) {
            ++Done.Reordered;
            HeldBack.push_back(Held{std::move(bytes), sender, to, std::chrono::steady_clock::now()});
            return;
        }
        const bool twice = percent(Random) < faults.Duplicate;
        if (twice) ++Done.Duplicated;
        guard.unlock();
        Forward(sender, to, bytes);
        if (twice) Forward(sender, to, bytes);
        // What was held back for that copy goes after this one.
        guard.lock();
        for (size_t i = 0; i < HeldBack.size();) {
            if (HeldBack[i].To == to) {
                Held held = std::move(HeldBack[i]);
                HeldBack.erase(HeldBack.begin() + long(i));
                guard.unlock();
                Forward(held.From, held.To, held.Bytes);
                guard.lock();
            } else {
                ++i;
            }
        }
    }

    // Held datagrams older than the age go on, so that one held back with
    // nothing after it is late, not lost.
    void Send_Held(std::chrono::milliseconds age)
    {
        std::vector<Held> due;
        {
            std::lock_guard<std::mutex> guard(Lock);
            const auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < HeldBack.size();) {
                if (now - HeldBack[i].Since >= age) {
                    due.push_back(std::move(HeldBack[i]));
                    HeldBack.erase(HeldBack.begin() + long(i));
                } else {
                    ++i;
                }
            }
        }
        for (const Held& held : due) Forward(held.From, held.To, held.Bytes);
    }

    // From the sender's stand-in to the copy the datagram was sent to.
    void Forward(int from, int to, const std::vector<uint8_t>& bytes)
    {
        if (size_t(from) >= Sockets.size() || size_t(to) >= Copies.size()) return;
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(Port);
        target.sin_addr.s_addr = Copies[size_t(to)];
        ::sendto(Sockets[size_t(from)], bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target);
    }

    // A private connection's data packet that begins with the frame
    // information: its frame less the lead is the frame whose sum it holds.
    void Read_Sum(size_t sender, const std::vector<uint8_t>& bytes)
    {
        const size_t at = Event_Packet_At(bytes);
        if (at == 0) return;
        uint8_t record[EventClass::SIZE] = {};
        std::memcpy(record, bytes.data() + at, std::min(bytes.size() - at, sizeof record));
        EventClass header;
        header.Decode(record);
        const int32_t frame = int32_t(header.Frame) - int32_t(header.Byte_At(11));
        if (frame > 0) Sums[sender][frame] = header.Word_At(5);
    }

    // The event packet of a private connection in a datagram: the offset of
    // its frame-information header, or 0 for anything else.
    static size_t Event_Packet_At(const std::vector<uint8_t>& bytes)
    {
        const size_t at = size_t(platform::IPX_HEADER_SIZE) + COMM_HEADER_SIZE;
        if (bytes.size() < at + 12) return 0;
        const uint8_t* data = bytes.data() + platform::IPX_HEADER_SIZE;
        const uint16_t magic = uint16_t(data[0] | data[1] << 8);
        const uint8_t kind = data[2];
        if (magic == GLOBAL_MAGIC || (kind != PACKET_DATA_ACK && kind != PACKET_DATA_NOACK)) return 0;
        return bytes[at] == EventClass::FRAMEINFO ? at : 0;
    }

    // Every move order of a compressed event packet (each event its type
    // byte and data bytes; a run of one order its count, the first order's
    // 13 bytes and each further object's 4) sent three cells east or west,
    // towards the map's middle. The number of orders altered. The datagram
    // carries no checksum: the IPX header's is 0xFFFF, "none".
    static int Alter_Moves(std::vector<uint8_t>& bytes)
    {
        size_t at = Event_Packet_At(bytes);
        if (at == 0) return 0;
        int altered = 0;
        for (at += 12; at < bytes.size();) {
            const uint8_t type = bytes[at];
            if (type >= EventClass::LAST_EVENT) break;
            if (type == EventClass::MEGAMISSION) {
                if (bytes.size() - at < 15) break;
                const size_t objects = bytes[at + 1];
                // whom (4), mission (1), target (4), destination (4).
                uint8_t* destination = bytes.data() + at + 2 + 9;
                uint32_t target = uint32_t(destination[0]) | uint32_t(destination[1]) << 8 |
                                  uint32_t(destination[2]) << 16 | uint32_t(destination[3]) << 24;
                if (bytes[at + 2 + 4] == MISSION_MOVE && Target_Kind(target) == RTTI_CELL) {
                    const uint32_t cell = Target_Value(target);
                    const uint32_t x = cell & 127;
                    target = Build_Target(RTTI_CELL, (cell & ~127u) | (x < 64 ? x + 3 : x - 3));
                    for (int i = 0; i < 4; ++i) destination[i] = uint8_t(target >> (8 * i));
                    ++altered;
                }
                at += 15 + 4 * (objects > 0 ? objects - 1 : 0);
            } else if (type == EventClass::RESPONSE_TIME) {
                at += 2;
            } else if (type == EventClass::ADDPLAYER) {
                if (bytes.size() - at < 5) break;
                at += 5 + (uint32_t(bytes[at + 1]) | uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]) << 16 |
                           uint32_t(bytes[at + 4]) << 24);
            } else {
                at += 1 + EventDataSize[type];
            }
        }
        return altered;
    }

    uint16_t Port;
    std::vector<uint32_t> Copies;
    std::vector<int> Sockets;
    std::mutex Lock;
    Faults Chosen;
    std::mt19937 Random;
    Counts Done;
    int AlterFrom = -1, AlterTo = -1;
    std::vector<Held> HeldBack;
    std::vector<std::map<int32_t, uint32_t>> Sums;
    std::atomic<bool> Stopping{false};
    std::thread Thread;
};

}  // namespace testsupport
