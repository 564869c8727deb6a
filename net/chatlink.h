// The game's side of the link to the chat program that arranges internet
// matches (platform/chatlink.h carries the packets): the start text it
// hands the game, its heart beats, and the results packet the game sends it
// back.
#pragma once

#include <cstdint>

// The chat program's packet types.
enum ChatPacketType : uint32_t {
    CHAT_START_GAME = 0,
    CHAT_GAME_RESULTS = 1,
    CHAT_HEART_BEAT = 2,
    CHAT_TICKLE = 3,
};

class ChatLinkClass {
public:
    // The longest start text the game takes.
    static constexpr int START_TEXT_MAX = 8191;
    // How long a send waits for the chat program to take the packet.
    static constexpr int SEND_WAIT_MS = 2000;

    ChatLinkClass() = default;
    ~ChatLinkClass();
    ChatLinkClass(const ChatLinkClass&) = delete;
    ChatLinkClass& operator=(const ChatLinkClass&) = delete;

    // Starts accepting the chat program's packets.
    void Start_Listening() { IsListening = true; }
    // Stops accepting them (a game other than an internet one runs).
    void Stop_Listening() { IsListening = false; }
    bool Is_Listening() const { return IsListening; }
    // The start text the chat program sent (zero-terminated); null while
    // none has arrived. Takes what the link brought first.
    const char* Start_Packet();
    int Start_Packet_Length() const { return StartPacketLength; }
    void Free_Start_Packet();
    // Sends a packet of a type; false when no chat program took it.
    bool Send_Packet(const void* data, int length, int type);
    // Connects to the chat program when it is there and takes its packets
    // while listening.
    void Service();
    // One whole packet (header included) from the chat program; 1 when it
    // is taken, 0 when refused.
    int Packet_Received(const uint8_t* packet, int length);
    // Ticks of the game's stopwatch since the last heart beat.
    uint32_t Time_Since_Heart_Beat() const;

private:
    char* StartPacket = nullptr;
    int StartPacketLength = 0;
    bool IsListening = false;
    uint32_t LastHeartBeat = 0;
};

extern ChatLinkClass ChatLink;
