// The local link to the chat program that arranges internet games: a
// Unix-domain stream socket, "chatlink.sock" in the instance's runtime
// directory (VANTREL_RUNTIME_DIR, else the working directory). The chat
// program listens on it; the game connects, and never listens on anything
// for it. The game talks only to a socket that belongs to the user and that
// nobody else may open (no group or other permission bits), and only to a
// peer running as the same user.
//
// Each message is a packet with a length prefix, both numbers big-endian:
// the total length (header included, at most CHAT_MESSAGE_MAX) and the type,
// then the data. A receiver answers each packet it took with an
// acknowledgement (type CHAT_TYPE_ACK, one data byte: 1 taken, 0 refused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

constexpr int CHAT_HEADER_SIZE = 8;
// A packet's largest total length: a results packet's wire form (its
// length is 16 bits) with the header.
constexpr int CHAT_MESSAGE_MAX = CHAT_HEADER_SIZE + 65535;
constexpr uint32_t CHAT_TYPE_ACK = 4;
constexpr const char* CHAT_LINK_NAME = "chatlink.sock";

// Splits a byte stream into whole packets. A length below the header or
// above the limit breaks the stream (nothing after it can be trusted).
class ChatPacketReader {
public:
    // False once the stream is broken; the bytes are then ignored.
    bool Feed(const void* data, size_t length);
    // The next whole packet, header included; false when none is whole yet.
    bool Next(std::vector<uint8_t>& packet);
    bool Broken() const { return IsBroken; }
    void Reset();

private:
    std::vector<uint8_t> Pending;
    std::deque<std::vector<uint8_t>> Whole;
    bool IsBroken = false;
};

// A packet's header fields; false when the bytes are shorter than a header.
bool Chat_Packet_Header(const uint8_t* packet, size_t length, uint32_t& total, uint32_t& type);
// A packet of the type with the data (at most CHAT_MESSAGE_MAX in all).
std::vector<uint8_t> Chat_Make_Packet(uint32_t type, const void* data, size_t length);

// The path of the link socket; empty when it would not fit a socket address.
std::string Chat_Link_Path();
// True when the file at the path is a socket owned by this user that
// neither group nor others may use.
bool Chat_Link_Trusted(const char* path);

// Connects when not connected (at most every quarter second); true when
// connected now.
bool Chat_Link_Open();
bool Chat_Link_Connected();
void Chat_Link_Close();
// Reads what has come; false when the link broke (it is closed then).
bool Chat_Link_Poll();
// The next packet received, acknowledgements aside.
bool Chat_Link_Take(std::vector<uint8_t>& packet);
// Sends one packet; with wait_ms > 0 waits that long for its
// acknowledgement and answers whether it was taken.
bool Chat_Link_Send(uint32_t type, const void* data, size_t length, int wait_ms);
// Answers a received packet.
bool Chat_Link_Acknowledge(bool taken);

}  // namespace platform
