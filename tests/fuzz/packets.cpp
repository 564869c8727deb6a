// Packets from the network: raw connection packets into a private and a
// global connection (delivered, serviced and acknowledged as they come), a
// results packet's wire form, and a recording's player list. Nothing a peer
// sends may crash the game or make a queue hand out more than it holds.
//   input: a run of packets, each a u16 length and its bytes; the first
//          byte of a global packet's length chooses its sender
#include <cstdlib>
#include <cstring>

#include "fuzz.h"
#include "library/memfile.h"
#include "net/connect.h"
#include "net/ipx.h"
#include "net/session.h"
#include "net/tagpacket.h"

namespace {

class Loose : public ConnectionClass {
public:
    Loose() : ConnectionClass(4, 4, 64, 0xAA00, 2, 0xFFFFFFFFu, 60) { Init(); }
    bool Send(const void*, int length, const void*, int) override
    {
        if (length != COMM_HEADER_SIZE) std::abort();
        return true;
    }
};

class LooseGlobal : public IPXGlobalConnectionClass {
public:
    LooseGlobal() : IPXGlobalConnectionClass(4, 4, 198, 0xAA00) { Init(); }
    bool Send(const void*, int length, const void*, int extra_length) override
    {
        if (length != GLOBAL_HEADER_SIZE || extra_length != int(sizeof(IPXAddressClass))) std::abort();
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    Loose connection;
    LooseGlobal global;
    while (in.Rest_Size() > 0) {
        uint16_t length = in.Word();
        int take = int(length & 0x3FF) < int(in.Rest_Size()) ? int(length & 0x3FF) : int(in.Rest_Size());
        fuzz::Bytes packet(in.Rest(), in.Rest() + take);
        for (int i = 0; i < take; ++i) in.Byte();
        const uint8_t* bytes = packet.empty() ? nullptr : packet.data();
        connection.Receive_Packet(bytes, take);
        uint8_t node[6] = {uint8_t(length >> 12), 0, 0, 0, 0, 1};
        uint8_t network[4] = {};
        global.Receive_Packet(bytes, take, IPXAddressClass(network, node));

        uint8_t out[256];
        int got = -1;
        while (connection.Get_Packet(out, &got)) {
            if (got < 0 || got > 64) std::abort();
        }
        IPXAddressClass from;
        uint16_t product = 0;
        while (global.Get_Packet(out, &got, &from, &product)) {
            if (got < 0 || got > 198) std::abort();
            global.Service_Receive_Queue();
        }
        connection.Service();
        if (connection.Queue->Num_Receive() > 4 || global.Queue->Num_Receive() > 4) std::abort();

        TaggedPacketClass tagged(bytes, take);
        for (TaggedFieldClass* field = tagged.FieldList; field != nullptr; field = field->Next) {
            if (field->Size > take) std::abort();
        }
        int wire_length = 0;
        uint8_t* wire = tagged.Create_Wire(wire_length);
        delete[] wire;
    }

    fuzz::Bytes copy(data, data + size);
    MemoryFileClass file(copy.empty() ? nullptr : copy.data(), int(copy.size()));
    if (file.Open(READ)) {
        SessionClass session;
        if (session.Read_Player_List(file) && session.Players.Count() > MAX_PLAYERS) std::abort();
        session.Free_Lists();
    }
    return 0;
}
