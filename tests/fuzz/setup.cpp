// Set-up packets from the network, as the lobby, the host's screen and a
// running game read them: each from one of a few machines, one of which is
// the host this machine joined. Nothing another machine sends may crash the
// program, grow a list past its bound, or leave a value out of its range.
//   input: a run of records, each a mode byte (bits 0-1 the reader: lobby,
//          host or game; bits 2-4 the sender, 1 the host; bits 5-7 the
//          game viewed) and a 133-byte packet
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "net/netplay.h"
#include "net/netsetup.h"
#include "net/session.h"

namespace {

IPXAddressClass Machine(int number)
{
    uint8_t network[4] = {};
    uint8_t node[6] = {127, 0, 0, uint8_t(number), 0x88, 0x13};
    return IPXAddressClass(network, node);
}

bool Plain_Or_Empty(const char* name) { return name[0] == '\0' || Is_Plain_File_Name(name); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    Session.Free_Lists();
    Session.GameList.Add(new NetNode);
    auto* self = new NetNode;
    std::strcpy(self->Name, "Me");
    Session.Players.Add(self);
    Session.ChatList.Add(new NetNode(*self));
    Session.HostAddress = Machine(1);
    Session.ScenarioFileName[0] = '\0';
    Session.MaxAhead = 5;
    Session.PlayerSlots = 6;
    Session.GameOpen = 1;
    std::strcpy(Session.GameTitle, "Me");
    int state = 1;
    int reason = 0;
    bool used[8] = {true};
    while (in.Rest_Size() > 0) {
        const uint8_t mode = in.Byte();
        SetupPacketClass packet;
        for (uint8_t& byte : packet.Bytes) byte = in.Byte();
        const IPXAddressClass sender = Machine((mode >> 2) & 7);
        switch (mode & 3) {
        case 0:
        case 3: {
            const int viewed = (mode >> 5) % Session.GameList.Count();
            Handle_Join_Packet(packet, sender, state, viewed, "Me", reason);
            if (state < -1 || state > 4 || reason < 0 || reason > REFUSE_HOST_LEFT) std::abort();
            // A refused or finished join starts again, as the lobby lets it.
            if (state != 1 && state != 2) state = 1;
            break;
        }
        case 1:
            Handle_Host_Packet(packet, sender, used);
            break;
        default:
            Session.GameOpen = 0;
            Handle_Game_Packet(packet, sender);
            Session.GameOpen = 1;
            break;
        }
        if (Session.GameList.Count() > MAX_LISTED_GAMES + 1 || Session.ChatList.Count() > MAX_LISTED_PARTNERS + 1 ||
            Session.Players.Count() > MAX_PLAYERS) {
            std::abort();
        }
        if (Session.MaxAhead < 1 || uint32_t(Session.MaxAhead) > MAX_AHEAD_LIMIT) std::abort();
        if (!Plain_Or_Empty(Session.ScenarioFileName)) std::abort();
        for (int i = 0; i < Session.Players.Count(); ++i) {
            if (Session.Players[i]->Color >= 8) std::abort();
        }
    }
    Session.Free_Lists();
    Session.GameOpen = 0;
    Session.GameTitle[0] = '\0';
    return 0;
}
