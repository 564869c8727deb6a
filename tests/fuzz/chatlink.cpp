// The chat link's stream: bytes from the chat program split into packets,
// each handed to the game's side of the link; a start packet that is taken
// is then read as the start settings. Nothing on the link may crash the
// game, keep a start text over the limit, or hand out a packet longer than
// its own length says.
//   input: the bytes as they come on the link
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "net/chatlink.h"
#include "net/chatstart.h"
#include "platform/chatlink.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::ChatPacketReader reader;
    // Two feeds, so that a packet cut across them is put back together.
    size_t half = size / 2;
    reader.Feed(data, half);
    reader.Feed(data + half, size - half);
    std::vector<uint8_t> packet;
    ChatLink.Free_Start_Packet();
    while (reader.Next(packet)) {
        uint32_t total = 0;
        uint32_t type = 0;
        if (!platform::Chat_Packet_Header(packet.data(), packet.size(), total, type) || total != packet.size() ||
            packet.size() > size_t(platform::CHAT_MESSAGE_MAX)) {
            std::abort();
        }
        ChatLink.Packet_Received(packet.data(), int(packet.size()));
        // A packet cut short must be refused.
        if (ChatLink.Packet_Received(packet.data(), int(packet.size()) - 1) != 0) std::abort();
    }
    if (ChatLink.Start_Packet_Length() > ChatLinkClass::START_TEXT_MAX) std::abort();
    ChatLink.Stop_Listening();
    const char* start = ChatLink.Start_Packet();
    if (start != nullptr) {
        if (std::strlen(start) > size_t(ChatLink.Start_Packet_Length())) std::abort();
        Read_Internet_Start_Settings(start, ChatLink.Start_Packet_Length());
        Read_Game_Options(start, ChatLink.Start_Packet_Length());
    }
    ChatLink.Free_Start_Packet();
    return 0;
}
