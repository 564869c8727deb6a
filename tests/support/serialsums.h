// Reads a serial line's bytes as they pass a cable (tests/support/
// ptyrelay.h), one reader for each way: the frames are taken out as the far
// end takes them (marks, length, packet, checksum), and of each data packet
// that begins with the game's frame information the state sum it carries
// is kept under the frame it sums. So a test compares what the two machines
// told each other of their games without asking either program.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "net/connect.h"
#include "net/nullmgr.h"
#include "shell/event.h"

namespace serialsums {

class Reader {
public:
    // Bytes sent by side 0 or 1, in the order they passed.
    void Take(int from, const uint8_t* bytes, size_t count)
    {
        std::vector<uint8_t>& line = Lines[from & 1];
        line.insert(line.end(), bytes, bytes + count);
        size_t at = 0;
        while (line.size() - at >= size_t(SERIAL_FRAME_OVERHEAD)) {
            const uint8_t* p = line.data() + at;
            if (Get16(p) != SERIAL_START_MARK || Get16(p + 4) != SERIAL_SECOND_MARK) {
                ++at;
                continue;
            }
            const size_t length = Get16(p + 2);
            if (line.size() - at < length + SERIAL_FRAME_OVERHEAD) break;
            const uint32_t sum = uint32_t(p[6 + length]) | uint32_t(p[7 + length]) << 8 |
                                 uint32_t(p[8 + length]) << 16 | uint32_t(p[9 + length]) << 24;
            if (Serial_Checksum(p + 6, int(length)) != sum) {
                ++at;
                continue;
            }
            Read_Packet(from & 1, p + 6, length);
            at += length + SERIAL_FRAME_OVERHEAD;
        }
        line.erase(line.begin(), line.begin() + long(at));
    }

    std::map<int32_t, uint32_t> Sums_Of(int side)
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Sums[side & 1];
    }
    // The latest frame whose sum a side sent; -1 before any.
    int32_t Last_Frame(int side)
    {
        std::lock_guard<std::mutex> guard(Lock);
        return Sums[side & 1].empty() ? -1 : Sums[side & 1].rbegin()->first;
    }
    // The frames both sides sent a sum of, and those that differ ("frame:
    // a b" lines, at most ten).
    int Frames_Both_Sent()
    {
        std::lock_guard<std::mutex> guard(Lock);
        int both = 0;
        for (const auto& entry : Sums[0]) both += Sums[1].count(entry.first) != 0;
        return both;
    }
    std::string Differences()
    {
        std::lock_guard<std::mutex> guard(Lock);
        std::string text;
        int shown = 0;
        for (const auto& [frame, sum] : Sums[0]) {
            auto other = Sums[1].find(frame);
            if (other == Sums[1].end() || other->second == sum || ++shown > 10) continue;
            text += std::to_string(frame) + ": " + std::to_string(sum) + " " + std::to_string(other->second) + "\n";
        }
        return text;
    }

private:
    static uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }

    // A data packet whose data begins with the frame information: its
    // frame less the lead is the frame whose sum it holds.
    void Read_Packet(int from, const uint8_t* packet, size_t length)
    {
        if (length < size_t(COMM_HEADER_SIZE) + 12) return;
        const CommHeaderType header = Get_Comm_Header(packet);
        if (header.PacketType != PACKET_DATA_ACK && header.PacketType != PACKET_DATA_NOACK) return;
        uint8_t record[EventClass::SIZE] = {};
        std::memcpy(record, packet + COMM_HEADER_SIZE, std::min(length - COMM_HEADER_SIZE, sizeof record));
        EventClass event;
        event.Decode(record);
        if (event.Type != EventClass::FRAMEINFO) return;
        const int32_t frame = int32_t(event.Frame) - int32_t(event.Byte_At(11));
        if (frame <= 0) return;
        std::lock_guard<std::mutex> guard(Lock);
        Sums[from][frame] = event.Word_At(5);
    }

    std::vector<uint8_t> Lines[2];
    std::mutex Lock;
    std::map<int32_t, uint32_t> Sums[2];
};

}  // namespace serialsums
