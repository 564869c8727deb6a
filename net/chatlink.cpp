/*
 * Keeps the latest start text and the time of the last heart beat from the chat program, and sends
 * packets back to it. Start_Packet runs Service, which needs listening switched on and an open
 * link; it passes each waiting packet to Packet_Received and answers the link with the verdict.
 * Sending does not depend on listening. The object owns the stored text, so a pointer from
 * Start_Packet ends with the next accepted start packet or Free_Start_Packet.
 */
#include "net/chatlink.h"

#include <cstring>
#include <vector>

#include "net/debuglog.h"
#include "net/results.h"
#include "platform/chatlink.h"

ChatLinkClass ChatLink;

ChatLinkClass::~ChatLinkClass() { Free_Start_Packet(); }

const char* ChatLinkClass::Start_Packet()
{
    Service();
    return StartPacket;
}

void ChatLinkClass::Free_Start_Packet()
{
    delete[] StartPacket;
    StartPacket = nullptr;
    StartPacketLength = 0;
}

bool ChatLinkClass::Send_Packet(const void* data, int length, int type)
{
    // The limit covers header and data together, so the header's size comes off what the caller
    // may send. Null data is allowed with length 0.
    if (length < 0 || (length > 0 && data == nullptr) || length > platform::CHAT_MESSAGE_MAX - platform::CHAT_HEADER_SIZE) {
        return false;
    }
    if (!platform::Chat_Link_Open()) {
        Debug_Log("KV95 - Failed to connect for POKE!\n");
        return false;
    }
    if (!platform::Chat_Link_Send(uint32_t(type), data, size_t(length), SEND_WAIT_MS)) {
        Debug_Log("KV95 - POKE failed!\n");
        return false;
    }
    return true;
}

void ChatLinkClass::Service()
{
    // Packets wait on the link while the game does not listen: the chat
    // program sees them unanswered.
    if (!IsListening || !platform::Chat_Link_Open()) return;
    std::vector<uint8_t> packet;
    while (platform::Chat_Link_Take(packet)) {
        int taken = Packet_Received(packet.data(), int(packet.size()));
        // Answered before the next packet is taken. An unrecognised type also counts as taken; a
        // malformed packet or an overlong start text is refused.
        platform::Chat_Link_Acknowledge(taken == 1);
    }
}

int ChatLinkClass::Packet_Received(const uint8_t* packet, int length)
{
    uint32_t total = 0;
    uint32_t type = 0;
    if (length < 0 || !platform::Chat_Packet_Header(packet, size_t(length), total, type) || total != uint32_t(length)) {
        Debug_Log("KV95 - Received invalid packet.\n");
        return 0;
    }
    const int data_length = length - platform::CHAT_HEADER_SIZE;
    switch (type) {
    case CHAT_START_GAME: {
        Debug_Log("KV95 - Received start game packet.\n");
        // A start text longer than the game reads is refused whole rather
        // than read cut short.
        if (data_length > START_TEXT_MAX) {
            Debug_Log("KV95 - Received invalid packet.\n");
            return 0;
        }
        Free_Start_Packet();
        // One byte more for the terminator, so an empty start text is stored as "" and differs
        // from the null that means none arrived.
        StartPacket = new char[size_t(data_length) + 1];
        if (data_length > 0) std::memcpy(StartPacket, packet + platform::CHAT_HEADER_SIZE, size_t(data_length));
        StartPacket[data_length] = '\0';
        StartPacketLength = data_length;
        // From here until the first heart beat, Time_Since_Heart_Beat gives the whole stopwatch
        // reading.
        LastHeartBeat = 0;
        break;
    }
    case CHAT_HEART_BEAT:
        Debug_Log("KV95 - Received heart beat packet.\n");
        LastHeartBeat = Results_Timer_Elapsed();
        break;
    case CHAT_TICKLE:
        Debug_Log("KV95 - Received 'tickle' packet.\n");
        break;
    default:
        Debug_Log("KV95 - Received unrecognised packet.\n");
        break;
    }
    return 1;
}

uint32_t ChatLinkClass::Time_Since_Heart_Beat() const { return Results_Timer_Elapsed() - LastHeartBeat; }
