#include "shell/queue.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/file.h"
#include "library/keyboard.h"
#include "model/logic.h"
#include "library/timer.h"
#include "net/ipxmgr.h"
#include "net/nullmgr.h"
#include "net/serialsetup.h"
#include "net/playerloss.h"
#include "net/results.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/lifecycle.h"
#include "shell/saveload.h"
#include "shell/textstring.h"
#include "shell/loop.h"
#include "shell/queuepacket.h"
#include "shell/scenario.h"
#include "shell/syncrep.h"
#include "units/infantry.h"
#include "ui/options.h"
#include "units/infantry.h"
#include "units/unit.h"

uint32_t StateCRC = 0;
uint32_t StateCRCRing[32] = {};
uint32_t StartCRC = 0;
int32_t BadEventPackets = 0;

namespace {

constexpr uint32_t FRAME_MASK = EventClass::FRAME_MASK;

bool Is_Network_Type(GameType type) { return type >= GAME_MODEM && type <= GAME_INTERNET; }

bool Is_Serial_Type(GameType type) { return type == GAME_MODEM || type == GAME_NULL_MODEM; }

uint32_t Frame_Now() { return uint32_t(Frame) & FRAME_MASK; }

// The frame StateCRC was last summed on.
int32_t SummedFrame = -1;

// The frame's state sum, kept for the comparisons of later frames.
void Sum_And_Keep()
{
    Sum_Game_State();
    StateCRCRing[Frame & 31] = StateCRC;
    SummedFrame = Frame;
}

// Reads exactly count bytes; false on a short read.
bool Read_Exactly(FileClass* file, void* buffer, int count)
{
    return file != nullptr && file->Read(buffer, count) == count;
}

// The executed events of the current frame's houses, then the rest.
void Execute_Or_Stop(int count, int first)
{
    if (!Execute_Due_Events(count, first)) {
        GameRunning = false;
    } else {
        Purge_DoList();
    }
}

// The houses whose events a pass executes: the player's alone, or the
// multiplayer houses.
void Execute_Frame()
{
    if (Is_Network_Type(Session.Type)) {
        Execute_Or_Stop(Session.PlayerSlots, HOUSE_MULTI1);
    } else {
        Execute_Or_Stop(1, PlayerPtr != nullptr ? PlayerPtr->Type_Number() : -1);
    }
}

enum FrameInfoResult { INFO_AGREES, INFO_STOP, INFO_ALONE };

// A frame-information event: the sender's state sum of an earlier frame,
// compared with this machine's own of that frame. On a difference the
// report is written and the player chooses: stop the game, or go on alone.
FrameInfoResult Check_Frame_Info(const EventClass& event)
{
    int delay = event.Byte_At(11);
    if (event.Frame != Frame_Now() || delay >= 32) return INFO_AGREES;
    if (event.Word_At(5) == StateCRCRing[uint32_t(Frame - delay) & 31]) return INFO_AGREES;
    platform::Debug_Printf("Out of sync on frame %d\n", Frame);
    Write_Sync_Report(event);
    if (Scenario_Message(267, 334, 146) == 1) return INFO_STOP;
    Map.Mark_For_Redraw(true);
    return INFO_ALONE;
}

// What the lockstep knows of each peer, by connection index.
constexpr int MAX_PEERS = 7;
int32_t PeerFrame[MAX_PEERS];
uint16_t PeerSentCount[MAX_PEERS];
uint16_t PeerGotCount[MAX_PEERS];
// When each peer was last heard, in system ticks.
uint32_t PeerHeard[MAX_PEERS];
uint16_t SentEventCount = 0;
// The frame from which the state sums of peers are compared: the first
// frames of a game have no sums of their own to compare with.
int32_t CRCGraceEnd = 0;

// A peer taken out: its entries go, the later ones move down, as the
// connection manager's indices do.
void Remove_Peer(int index)
{
    if (index < 0 || index >= MAX_PEERS) return;
    for (int i = index; i < MAX_PEERS - 1; ++i) {
        PeerFrame[i] = PeerFrame[i + 1];
        PeerSentCount[i] = PeerSentCount[i + 1];
        PeerGotCount[i] = PeerGotCount[i + 1];
        PeerHeard[i] = PeerHeard[i + 1];
    }
    PeerFrame[MAX_PEERS - 1] = -1;
    PeerSentCount[MAX_PEERS - 1] = 0;
    PeerGotCount[MAX_PEERS - 1] = 0;
    PeerHeard[MAX_PEERS - 1] = Library_Tick();
}

// A player leaves the game (Player_Left); the peer's entries go with its
// connection.
void Take_Out(ConnectionManagerClass& manager, int id, int reason)
{
    int index = manager.Connection_Index(id);
    Player_Left(id, reason);
    if (index >= 0 && manager.Connection_Index(id) < 0) Remove_Peer(index);
}

// Every other player of the game leaves it, without a notice: this machine
// goes on alone after an out-of-sync report.
void Leave_All_Peers(ConnectionManagerClass& manager)
{
    if (Is_Serial_Type(Session.Type)) {
        Drop_Player_Connection(NullModemManager.PeerID, -1);
        return;
    }
    int ids[MAX_PEERS];
    int count = 0;
    for (int i = 0; i < manager.Num_Connections() && count < MAX_PEERS; ++i) ids[count++] = manager.Connection_ID(i);
    for (int i = 0; i < count; ++i) Take_Out(manager, ids[i], -1);
}

// The other player of a two-player internet game is given up: the chat
// program hears that the connection was lost.
void Report_Connection_Lost()
{
    if (Session.Type != GAME_INTERNET || Session.NumPlayers != 2 || ResultsSent) return;
    Stop_Game_Timer();
    ConnectionLost = 1;
    Send_Statistics_Packet();
}

// A player lost without a word: its machine stopped answering and sent no
// exit. The machines left may hold different amounts of its last events,
// and each noticed the silence on a frame of its own, so none takes the
// house over alone: each claims the first frame it has not executed, the
// hand-over frame is the latest claim, the machine standing there (the
// lowest house of equals) hands the lost player's events from the earliest
// claim on to the others, and every machine executes exactly those events
// and takes the house over on that frame. Kept by house, Multi1 first.
struct PlayerLoss {
    int32_t Own = -1;                                        // this machine's claim; -1 none
    int32_t Claims[MAX_PLAYERS] = {-1, -1, -1, -1, -1, -1, -1, -1};  // every machine's, by house
    int32_t Agreed = -1;                                     // the hand-over frame; -1 not yet
    bool Handed = false;                                     // this machine sent its events
    int32_t HandFrame = -1;                                  // the hand-over frame they came for
    int HandTotal = -1;                                      // how many; -1 none yet
    int HandGot = 0;
    bool Have[MAX_LOSS_EVENTS] = {};
    EventClass Events[MAX_LOSS_EVENTS];
};
static_assert(MAX_PLAYERS == 8);
PlayerLoss Losses[MAX_PLAYERS];

void Reset_Loss(PlayerLoss& loss) { loss = PlayerLoss{}; }

PlayerLoss* Loss_Of(int house_type)
{
    if (house_type < HOUSE_MULTI1 || house_type >= HOUSE_MULTI1 + MAX_PLAYERS) return nullptr;
    return &Losses[house_type - HOUSE_MULTI1];
}

// Whether this machine has given the player up (the agreement may still
// be under way).
bool Given_Up(int house_type)
{
    const PlayerLoss* loss = Loss_Of(house_type);
    return loss != nullptr && loss->Own >= 0;
}

bool Loss_Pending()
{
    for (const PlayerLoss& loss : Losses) {
        if (loss.Own >= 0 && loss.Agreed < 0) return true;
    }
    return false;
}

// The other players' events this machine executed lately, oldest first:
// what it hands over when a lost player's events are wanted.
constexpr int HISTORY_SIZE = 512;
EventClass History[HISTORY_SIZE];
int HistoryCount = 0;
int HistoryHead = 0;

void Keep_In_History(const EventClass& event)
{
    History[(HistoryHead + HistoryCount) % HISTORY_SIZE] = event;
    if (HistoryCount < HISTORY_SIZE) {
        ++HistoryCount;
    } else {
        HistoryHead = (HistoryHead + 1) % HISTORY_SIZE;
    }
}

int Local_Type() { return PlayerPtr != nullptr ? PlayerPtr->Type_Number() : -1; }

uint32_t Event_ID_Of(int house_type)
{
    const HouseClass* house = HouseClass::Find_By_Type(house_type);
    return house != nullptr ? uint32_t(house->ID) & EventClass::ID_MASK : 0;
}

// To every player still in the game: not to the lost ones.
void Send_To_Survivors(ConnectionManagerClass& manager, const uint8_t* bytes, int length)
{
    for (int i = 0; i < manager.Num_Connections(); ++i) {
        const int id = manager.Connection_ID(i);
        if (!Given_Up(id)) manager.Send_Message(bytes, length, true, id);
    }
}

void Claim_Loss(ConnectionManagerClass& manager, int lost)
{
    PlayerLoss* loss = Loss_Of(lost);
    if (loss == nullptr || loss->Own >= 0 || lost == Local_Type()) return;
    if (loss == nullptr || Loss_Of(Local_Type()) == nullptr) return;
    loss->Own = Frame;
    loss->Claims[Local_Type() - HOUSE_MULTI1] = Frame;
    platform::Debug_Printf("Player %d lost: claimed on frame %d\n", lost, Frame);
    uint8_t packet[LOSS_HEADER_SIZE];
    Pack_Loss_Claim(packet, uint32_t(Frame), uint32_t(PlayerPtr->ID), lost, Event_ID_Of(lost));
    Send_To_Survivors(manager, packet, LOSS_HEADER_SIZE);
}

// The lost player's events this machine executed on the frames from first
// up to before the hand-over frame, to the others.
void Hand_Over_Events(ConnectionManagerClass& manager, int lost, int32_t first, int32_t until)
{
    static EventClass events[MAX_LOSS_EVENTS];
    const uint32_t id = Event_ID_Of(lost);
    int total = 0;
    for (int i = 0; i < HistoryCount && total < MAX_LOSS_EVENTS; ++i) {
        const EventClass& event = History[(HistoryHead + i) % HISTORY_SIZE];
        if (event.ID == id && int32_t(event.Frame) >= first && int32_t(event.Frame) < until) events[total++] = event;
    }
    uint8_t packet[LOSS_HEADER_SIZE + LOSS_PACKET_EVENTS * EventClass::SIZE];
    int at = 0;
    do {
        const int count = std::min(total - at, LOSS_PACKET_EVENTS);
        int length = Pack_Loss_Events(packet, uint32_t(until), uint32_t(PlayerPtr->ID), lost, id, total, at,
                                      events + at, count);
        Send_To_Survivors(manager, packet, length);
        at += count;
    } while (at < total);
}

// The agreement on one lost player, once every other machine's claim is
// here (and, for a machine behind the hand-over frame, the events handed
// over): its events not executed here are set aside, those handed over
// take their place, and the hand-over frame is fixed.
void Settle_Loss(ConnectionManagerClass& manager, int lost)
{
    PlayerLoss& loss = *Loss_Of(lost);
    int32_t high = loss.Own;
    int32_t low = loss.Own;
    for (int i = 0; i < manager.Num_Connections(); ++i) {
        const int id = manager.Connection_ID(i);
        if (id == lost || Given_Up(id)) continue;
        const PlayerLoss* claimant = Loss_Of(id);
        if (claimant == nullptr) continue;
        const int32_t claim = loss.Claims[id - HOUSE_MULTI1];
        if (claim < 0) return;
        high = std::max(high, claim);
        low = std::min(low, claim);
    }
    int hander = Local_Type();
    if (loss.Own != high) hander = -1;
    for (int i = 0; i < manager.Num_Connections(); ++i) {
        const int id = manager.Connection_ID(i);
        if (id == lost || Given_Up(id) || loss.Claims[id - HOUSE_MULTI1] != high) continue;
        if (hander < 0 || id < hander) hander = id;
    }
    if (hander == Local_Type() && low < high && !loss.Handed) {
        Hand_Over_Events(manager, lost, low, high);
        loss.Handed = true;
    }
    if (loss.Own < high && (loss.HandFrame != high || loss.HandTotal < 0 || loss.HandGot < loss.HandTotal)) return;
    const uint32_t id = Event_ID_Of(lost);
    for (int i = 0; i < DoList.Count; ++i) {
        if (DoList[i].ID == id && !DoList[i].IsExecuted) DoList[i].IsExecuted = 1;
    }
    if (loss.Own < high) {
        for (int i = 0; i < loss.HandTotal; ++i) {
            const EventClass& event = loss.Events[i];
            if (int32_t(event.Frame) >= loss.Own && int32_t(event.Frame) < high) DoList.Add(event);
        }
    }
    loss.Agreed = high;
    platform::Debug_Printf("Player %d lost: its house goes on frame %d (claims %d..%d)\n", lost, high, low, high);
}

// Claims heard from others are joined (every machine gives the player up
// as soon as one has), then each agreement is settled as far as it can be.
void Settle_Losses(ConnectionManagerClass& manager)
{
    for (int type = HOUSE_MULTI1; type < HOUSE_MULTI1 + MAX_PLAYERS; ++type) {
        PlayerLoss& loss = *Loss_Of(type);
        if (loss.Own >= 0 || manager.Connection_Index(type) < 0) continue;
        for (int j = 0; j < MAX_PLAYERS; ++j) {
            if (loss.Claims[j] >= 0) {
                Claim_Loss(manager, type);
                break;
            }
        }
    }
    for (int type = HOUSE_MULTI1; type < HOUSE_MULTI1 + MAX_PLAYERS; ++type) {
        const PlayerLoss& loss = *Loss_Of(type);
        if (loss.Own >= 0 && loss.Agreed < 0) Settle_Loss(manager, type);
    }
}

// A claim or handed-over events from a player of the game.
void Absorb_Loss(ConnectionManagerClass& manager, const LossPacket& packet, int sender)
{
    PlayerLoss* loss = Loss_Of(packet.Lost);
    if (loss == nullptr || packet.Lost == sender || packet.Lost == Local_Type() ||
        manager.Connection_Index(packet.Lost) < 0 || packet.LostID != Event_ID_Of(packet.Lost) || loss->Agreed >= 0) {
        return;
    }
    if (packet.Kind == LOSS_CLAIM) {
        loss->Claims[sender - HOUSE_MULTI1] = int32_t(packet.Frame);
        return;
    }
    if (loss->HandFrame != int32_t(packet.Frame) || loss->HandTotal != packet.Total) {
        loss->HandFrame = int32_t(packet.Frame);
        loss->HandTotal = packet.Total;
        loss->HandGot = 0;
        for (bool& have : loss->Have) have = false;
    }
    for (int i = 0; i < packet.Count; ++i) {
        const int at = packet.First + i;
        if (loss->Have[at]) continue;
        loss->Have[at] = true;
        loss->Events[at] = packet.Events[i];
        ++loss->HandGot;
    }
}

}  // namespace

void Add_CRC(uint32_t& crc, uint32_t value) { crc = ((crc << 1) | (crc >> 31)) + value; }

void Sum_Game_State()
{
    StateCRC = 0;
    for (int i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* soldier = Infantry.Active_Ptr(i);
        Add_CRC(StateCRC, soldier->Coord + soldier->PrimaryFacing.Current_Facing());
    }
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* unit = Units.Active_Ptr(i);
        Add_CRC(StateCRC,
                unit->Coord + unit->PrimaryFacing.Current_Facing() + unit->TurretFacing.Current_Facing());
    }
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        Add_CRC(StateCRC, building->Coord + building->PrimaryFacing.Current_Facing());
    }
    auto add_layer = [](const LayerClass& layer) {
        for (int i = 0; i < layer.Count(); ++i) {
            const ObjectClass* object = layer[i];
            if (object == nullptr) continue;
            Add_CRC(StateCRC, uint32_t(int32_t(int8_t(object->What_Am_I()))) + object->Coord);
        }
    };
    for (const LayerClass& layer : DisplayLayers) add_layer(layer);
    add_layer(Logic);
    // Drawing moves every later draw of the game along, so only games whose
    // machines all sum every frame may draw.
    if (Is_Network_Type(Session.Type)) {
        Add_CRC(StateCRC, uint32_t(CurrentScenario.SyncRandom.Next()));
    } else {
        Add_CRC(StateCRC, CurrentScenario.SyncRandom.Seed);
    }
}

void Process_Local_Events()
{
    // Summed at the point of the frame where a playback sums it, so that a
    // recorded game and its playback can be compared frame by frame.
    Sum_And_Keep();
    while (OutList.Count > 0) {
        EventClass event = OutList.First();
        OutList.Next();
        event.IsExecuted = 0;
        DoList.Add(event);
    }
    if (Session.Record) Record_Frame_Events();
    Execute_Frame();
}

bool Execute_Due_Events(int count, int first, ConnectionManagerClass* manager, bool after_grace)
{
    const uint32_t now = Frame_Now();
    const bool network = Is_Network_Type(Session.Type);
    for (int type = first; type < first + count; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr) continue;
        if (const PlayerLoss* loss = Loss_Of(type);
            manager != nullptr && loss != nullptr && loss->Agreed >= 0 && uint32_t(loss->Agreed) <= now) {
            // The lost player's house goes to the computer on the frame all
            // agreed on, in its turn, as an exit would take it.
            Report_Connection_Lost();
            Take_Out(*manager, type, 1);
            Reset_Loss(*Loss_Of(type));
            continue;
        }
        for (int i = 0; i < DoList.Count; ++i) {
            EventClass& event = DoList[i];
            if (event.IsExecuted || event.ID != uint32_t(house->ID) || event.Frame > now) continue;
            if (event.Frame < now && event.Type != EventClass::FRAMEINFO) {
                platform::Debug_Printf("Late event %d of frame %u on frame %u\n", event.Type, unsigned(event.Frame),
                                       unsigned(now));
                Scenario_Message(268, 23);
                return false;
            }
            switch (event.Type) {
            case EventClass::EXIT:
                if (house == PlayerPtr) {
                    event.Execute();
                } else if (network && Is_Serial_Type(Session.Type)) {
                    Drop_Player_Connection(type, 0);
                } else if (network && manager != nullptr && manager->Connection_Index(type) >= 0) {
                    // Another player quits: its house goes to the computer.
                    Take_Out(*manager, type, 0);
                }
                break;
            case EventClass::OPTIONS:
                // Only the local player's own opens the dialog.
                if (house == PlayerPtr) event.Execute();
                break;
            case EventClass::FRAMEINFO: {
                if (after_grace && Frame < CRCGraceEnd) break;
                FrameInfoResult result = Check_Frame_Info(event);
                if (result == INFO_STOP) return false;
                if (result == INFO_ALONE) {
                    event.IsExecuted = 1;
                    if (manager != nullptr) Leave_All_Peers(*manager);
                    // Alone, this machine agrees with nobody: the sums the
                    // peers sent before they were left, up to their lead,
                    // ask nothing of the player again.
                    CRCGraceEnd = INT32_MAX;
                    return true;
                }
                break;
            }
            default: event.Execute(); break;
            }
            event.IsExecuted = 1;
            if (manager != nullptr && house != PlayerPtr && event.Type != EventClass::FRAMEINFO) Keep_In_History(event);
        }
    }
    return true;
}

void Purge_DoList()
{
    const uint32_t now = Frame_Now();
    while (DoList.Count > 0) {
        const EventClass& event = DoList.First();
        if (!event.IsExecuted && event.Frame >= now) break;
        DoList.Next();
    }
}

namespace {

// Await_Peers's results.
enum AwaitResult {
    AWAIT_DONE = 0,
    AWAIT_FIRST = 1,     // a packet, the first from its peer
    AWAIT_START_CRC = 2, // a peer began from another state
    AWAIT_BAD = 3,       // a peer's events found no room
    AWAIT_LOST = 7,      // nobody answered, or a peer was lost for good
    AWAIT_ESCAPE = 8,    // the player gave up waiting
};

const std::atomic<bool> NeverStop{false};

int Send_Rate() { return Session.SendRate > 0 ? Session.SendRate : 1; }

bool Sends_This_Frame() { return Session.Protocol != COMM_PROTOCOL_MULTI_E_COMP || Frame % Send_Rate() == 0; }

// Whether the house's player has an exit event waiting in DoList: it left
// the game through the lockstep.
bool Exit_Waits(int house_type)
{
    const HouseClass* house = HouseClass::Find_By_Type(house_type);
    if (house == nullptr) return false;
    for (int i = 0; i < DoList.Count; ++i) {
        const EventClass& event = DoList[i];
        if (event.Type == EventClass::EXIT && !event.IsExecuted && event.ID == uint32_t(house->ID)) return true;
    }
    return false;
}

// The frame this machine's events are stamped for: a lead ahead, in
// protocol 2 rounded up to the next send frame.
uint32_t Stamp_Frame()
{
    int frame = Frame + std::max(Session.MaxAhead, 0);
    if (Session.Protocol == COMM_PROTOCOL_MULTI_E_COMP) {
        int rate = Send_Rate();
        frame = (frame + rate - 1) / rate * rate;
    }
    return uint32_t(frame) & FRAME_MASK;
}

// The lead a packet announces: how far ahead of this frame its events are
// stamped. Receivers take the sender's frame as the stamp less the lead, and
// compare the packet's sum with their own of that frame; in protocol 2 the
// rounding to a send frame is part of the lead, or a lead that is no
// multiple of the send rate would have every sum compared with another
// frame's.
uint8_t Lead_Byte() { return uint8_t(std::clamp(int(Stamp_Frame()) - Frame, 0, 255)); }

uint32_t Local_ID() { return PlayerPtr != nullptr ? uint32_t(PlayerPtr->ID) & EventClass::ID_MASK : 0; }

bool Is_Esc_Press(uint16_t key)
{
    return (key & KN_RLSE_BIT) == 0 && (key & ~(KN_SHIFT_BIT | KN_CTRL_BIT | KN_ALT_BIT)) == 0x101B;
}

void Send_Frame_Sync(ConnectionManagerClass& manager)
{
    uint8_t packet[FRAME_SYNC_SIZE];
    Pack_Frame_Sync(packet, Stamp_Frame(), Local_ID(), StartCRC, SentEventCount, Lead_Byte());
    manager.Send_Message(packet, FRAME_SYNC_SIZE, false, -1);
}

// The connection index of the peer that is furthest behind (first of
// equals).
int Slowest_Peer(ConnectionManagerClass& manager)
{
    int slowest = -1;
    for (int i = 0; i < std::min(manager.Num_Connections(), MAX_PEERS); ++i) {
        // A player given up is waited for no longer.
        if (Given_Up(manager.Connection_ID(i))) continue;
        if (slowest < 0 || PeerFrame[i] < PeerFrame[slowest]) slowest = i;
    }
    return slowest < 0 ? 0 : slowest;
}

// The connection index of the peer a stall is blamed on. A peer that still
// talks while it stands behind is most likely waiting as this machine is,
// for the events of one that fell silent (its last packet reached this
// machine but not that one): so the peer silent longest, once it has been
// silent a good while; while every peer talks, the one furthest behind.
int Stalled_Peer(ConnectionManagerClass& manager)
{
    constexpr uint32_t SILENCE = 450;
    const uint32_t now = Library_Tick();
    int silent = -1;
    for (int i = 0; i < std::min(manager.Num_Connections(), MAX_PEERS); ++i) {
        if (Given_Up(manager.Connection_ID(i))) continue;
        if (silent < 0 || now - PeerHeard[i] > now - PeerHeard[silent]) silent = i;
    }
    if (silent >= 0 && now - PeerHeard[silent] >= SILENCE) return silent;
    return Slowest_Peer(manager);
}

// Every peer's announced events have come, and none is so far behind that
// this machine would lead it by the whole lead.
bool Peers_Ready(ConnectionManagerClass& manager)
{
    if (Session.NumPlayers == 1) return true;
    // No frame is executed while the machines agree on a lost player.
    if (Loss_Pending()) return false;
    int32_t lowest = Frame + 1000;
    for (int i = 0; i < std::min(manager.Num_Connections(), MAX_PEERS); ++i) {
        // A lost player's events up to its hand-over are all here.
        if (Given_Up(manager.Connection_ID(i))) continue;
        if (PeerGotCount[i] < PeerSentCount[i]) return false;
        // A peer that left through its exit event sends nothing more: its
        // events up to the exit are all here, and the exit takes it out.
        if (Exit_Waits(manager.Connection_ID(i))) continue;
        lowest = std::min(lowest, PeerFrame[i]);
    }
    return lowest + Session.MaxAhead > Frame;
}

// A packet from a peer: its frame and announced count are noted, a
// frame-sync message's check value compared, an event packet's events
// appended to DoList. A packet that is not a well-formed one of the
// game's, from a player of it, is dropped and counted; it changes nothing.
int Absorb_Packet(ConnectionManagerClass& manager, const uint8_t* packet, int length, int sender)
{
    int index = manager.Connection_Index(sender);
    HouseClass* house = HouseClass::Find_By_Type(sender);
    if (length >= 1 && (packet[0] == LOSS_CLAIM || packet[0] == LOSS_EVENTS)) {
        static LossPacket loss;
        if (index < 0 || index >= MAX_PEERS || house == nullptr || Loss_Of(sender) == nullptr ||
            !Unpack_Loss(packet, length, loss) || loss.SenderID != (uint32_t(house->ID) & EventClass::ID_MASK)) {
            ++BadEventPackets;
            return 0;
        }
        PeerHeard[index] = Library_Tick();
        Absorb_Loss(manager, loss, sender);
        return 0;
    }
    // What a player given up still sends is not taken: the agreement
    // decided which of its events count.
    if (index >= 0 && Given_Up(sender)) return 0;
    bool sync = length >= 1 && packet[0] == EventClass::FRAMESYNC;
    if (index < 0 || index >= MAX_PEERS || house == nullptr || length < FRAME_SYNC_SIZE ||
        (!sync && packet[0] != EventClass::FRAMEINFO)) {
        ++BadEventPackets;
        return 0;
    }
    const int id = int(uint32_t(house->ID) & EventClass::ID_MASK);
    static EventClass events[MAX_PACKET_EVENTS];
    int count = 0;
    if (sync) {
        if (int((packet[4] >> 3) & EventClass::ID_MASK) != id) {
            ++BadEventPackets;
            return 0;
        }
    } else {
        count = Unpack_Events(Session.Protocol, packet, length, id, events, MAX_PACKET_EVENTS);
        if (count == UNPACK_BAD || count == 0) {
            ++BadEventPackets;
            return 0;
        }
    }
    PeerHeard[index] = Library_Tick();
    uint32_t word = uint32_t(packet[1]) | uint32_t(packet[2]) << 8 | uint32_t(packet[3]) << 16 |
                    uint32_t(packet[4]) << 24;
    int32_t reached = int32_t(word & FRAME_MASK) - int32_t(packet[11]);
    uint16_t announced = uint16_t(packet[9] | packet[10] << 8);
    int result = 0;
    if (PeerFrame[index] < reached) {
        if (PeerFrame[index] == -1) result = AWAIT_FIRST;
        PeerFrame[index] = reached;
    }
    PeerSentCount[index] = std::max(PeerSentCount[index], announced);
    if (sync) {
        uint32_t check = uint32_t(packet[5]) | uint32_t(packet[6]) << 8 | uint32_t(packet[7]) << 16 |
                         uint32_t(packet[8]) << 24;
        return check != StartCRC ? AWAIT_START_CRC : result;
    }
    if (DO_LIST_SIZE - DoList.Count < count) return AWAIT_BAD;
    for (int i = 0; i < count; ++i) DoList.Add(events[i]);
    PeerGotCount[index] = uint16_t(PeerGotCount[index] + count - 1);
    return result;
}

// The waiting box with the seconds left of the time-out; true when the
// player pressed Esc in it.
bool Update_Wait_Box(ConnectionManagerClass& manager, const CountdownClass<SystemTickSource>& timeout, bool frame_mode,
                     bool first_call)
{
    static int shown = -1;
    int seconds = int(timeout.Value() / 60);
    if (first_call || seconds != shown) {
        Draw_Waiting_Box(frame_mode, first_call, frame_mode ? Stalled_Peer(manager) : 0, seconds);
        shown = seconds;
    }
    if (TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) return Is_Esc_Press(TheKeyboard->Next_Event());
    return false;
}

// A LAN or internet peer has been silent past the time-out: the one
// furthest behind is taken out of the game.
bool Resolve_Stall(ConnectionManagerClass& manager)
{
    if (manager.Num_Connections() == 0) return true;
    if (Is_Serial_Type(Session.Type)) {
        if (Serial_Reconnect()) return true;
        // The link stays lost: the game is kept in the network slot, so that
        // both players can resume it, and this machine plays on alone.
        Session.SavingOnLoss = true;
        Save_Game(-1, Text_String(154));
        Session.SavingOnLoss = false;
        Drop_Player_Connection(NullModemManager.PeerID, 1);
        NullModemManager.Delete_Connection();
        return true;
    }
    if (Loss_Pending()) {
        // Another machine has not answered the agreement in time: it is
        // given up too, and the agreement goes on without it.
        bool more = false;
        for (int lost = HOUSE_MULTI1; lost < HOUSE_MULTI1 + MAX_PLAYERS; ++lost) {
            const PlayerLoss& loss = *Loss_Of(lost);
            if (loss.Own < 0 || loss.Agreed >= 0) continue;
            for (int i = 0; i < manager.Num_Connections(); ++i) {
                const int id = manager.Connection_ID(i);
                if (id == lost || Given_Up(id) || Loss_Of(id) == nullptr || loss.Claims[id - HOUSE_MULTI1] >= 0) continue;
                Claim_Loss(manager, id);
                more = true;
            }
        }
        if (more) return true;
        // Every claim came but the events to be handed over did not: the
        // players are taken out here and now.
        for (int lost = HOUSE_MULTI1; lost < HOUSE_MULTI1 + MAX_PLAYERS; ++lost) {
            PlayerLoss& loss = *Loss_Of(lost);
            if (loss.Own < 0 || loss.Agreed >= 0) continue;
            Reset_Loss(loss);
            Report_Connection_Lost();
            Take_Out(manager, lost, 1);
        }
        return true;
    }
    Claim_Loss(manager, manager.Connection_ID(Stalled_Peer(manager)));
    return true;
}

// Waits until every peer has been heard (start mode) or is far enough along
// (frame mode), resending the frame-sync message, showing the waiting box
// after a while and, at the time-out, giving up (start mode) or taking the
// slowest peer out (frame mode). Times in ticks of the system timer.
int Await_Peers(ConnectionManagerClass& manager, bool start_mode, uint32_t resend_delay, uint32_t box_delay,
                uint32_t timeout_delay)
{
    CountdownClass<SystemTickSource> resend(resend_delay);
    CountdownClass<SystemTickSource> box(box_delay);
    CountdownClass<SystemTickSource> timeout(timeout_delay);
    bool box_shown = false;
    int heard = 0;
    int result = AWAIT_DONE;
    for (;;) {
        if (resend.Value() == 0) {
            resend.Set(resend_delay);
            Send_Frame_Sync(manager);
        }
        manager.Service();
        if (box.Value() == 0 && PendingDialog == 0) {
            if (Update_Wait_Box(manager, timeout, !start_mode, !box_shown)) {
                result = AWAIT_ESCAPE;
                break;
            }
            box_shown = true;
        }
        if (timeout.Value() == 0) {
            // A peer gone before the first frame was agreed is given up
            // too: the game ends.
            if (start_mode) Report_Connection_Lost();
            if (start_mode || !Resolve_Stall(manager)) {
                result = AWAIT_LOST;
                break;
            }
            Map.Mark_For_Redraw(true);
            Map.Render();
            resend.Set(resend_delay);
            box.Set(box_delay);
            timeout.Set(timeout_delay);
            box_shown = false;
        }
        uint8_t* packet = Session.EventPacket;
        int length = 0;
        int sender = -1;
        bool failed = false;
        for (int i = 0; i < 5; ++i) {
            length = int(sizeof Session.EventPacket);
            if (!manager.Get_Message(packet, &length, &sender)) break;
            if (Is_Serial_Type(Session.Type)) {
                int sorted = Sort_Serial_Message(packet, length, start_mode, Local_ID());
                if (sorted == SERIAL_HANDLED) {
                    manager.Service();
                    resend.Set(resend_delay);
                    box.Set(box_delay);
                    timeout.Set(timeout_delay);
                    continue;
                }
                if (sorted == SERIAL_LEFT) {
                    if (start_mode) ++heard;
                    break;
                }
                if (sorted == SERIAL_ECHO) {
                    result = AWAIT_LOST;
                    failed = true;
                    break;
                }
            }
            int absorbed = Absorb_Packet(manager, packet, length, sender);
            if (absorbed == AWAIT_FIRST) ++heard;
            if (absorbed == AWAIT_START_CRC || absorbed == AWAIT_BAD) {
                result = absorbed;
                failed = true;
                break;
            }
            manager.Service();
        }
        if (failed) break;
        if (!start_mode && !Is_Serial_Type(Session.Type)) Settle_Losses(manager);
        if (start_mode ? heard >= manager.Num_Connections() : Peers_Ready(manager)) break;
        Background_Service();
        if (!start_mode && !box_shown && PendingDialog == 0) {
            Input_And_Render();
        }
        platform::Wait_Milliseconds(1, NeverStop);
    }
    if (box_shown) {
        Map.Mark_For_Redraw(true);
        Map.Render();
    }
    return result;
}

// The manager's timing from its response time: a retry a little after an
// answer is due, never given up, and a time-out of four answers.
uint32_t Set_Timing_From_Response(ConnectionManagerClass& manager)
{
    uint32_t response = manager.Response_Time();
    manager.Set_Timing(response + 10, 0xFFFFFFFFu, 4 * response + 15);
    return response;
}

void Post_Lead_Event(ConnectionManagerClass& manager)
{
    if (SentEventCount <= 5) return;
    uint32_t response = Set_Timing_From_Response(manager);
    if (!Session.Is_First_Human_House()) return;
    int least = Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM ? 5 : 2;
    int lead = std::clamp(int(response / 8), least, 255);
    EventClass event(EventClass::RESPONSE_TIME);
    event.Data[11 - 5] = uint8_t(lead);
    OutList.Add(event);
}

void Post_Load_Event(ConnectionManagerClass& manager)
{
    Set_Timing_From_Response(manager);
    // The sums start again every 128 frames; a machine that has summed no
    // frame yet reports no time.
    int32_t ticks = Session.LoadFrames != 0 ? int32_t(Session.LoadTicks) / int32_t(Session.LoadFrames) : 0;
    OutList.Add(EventClass(EventClass::PROCESS_TIME, int32_t(uint16_t(std::clamp(ticks, 0, 0xFFFF)))));
    Session.LoadTicks = 0;
    Session.LoadFrames = 0;
}

void Post_Rate_Event(ConnectionManagerClass& manager)
{
    if (SentEventCount < 5) return;
    int32_t slowest = 0;
    for (int i = 0; i < Session.Players.Count(); ++i) {
        const NetNode* node = Session.Players[i];
        if (node == nullptr) continue;
        if (node->LastHeard == -1) return;
        slowest = std::max(slowest, int32_t(node->LastHeard));  // a copy: the node is packed
    }
    // A machine that takes longer than a second for a frame still gets
    // one frame a second; a rate of 0 would stop the game.
    int rate = slowest > 0 ? std::max(60 / slowest, 1) : 60;
    int speed = PlayerOptions.GameSpeed;
    rate = std::min(rate, speed > 0 ? 60 / speed : 60);
    int send = Send_Rate();
    uint32_t response = manager.Response_Time();
    int lead = int((uint64_t(response) * uint64_t(rate) / 120 + send - 1) / send * send);
    lead = std::clamp(lead, 3 * send, 255 / send * send);
    OutList.Add(EventClass(EventClass::TIMING, int32_t(uint32_t(rate) | uint32_t(lead) << 16)));
    Set_Timing_From_Response(manager);
}

// The command events of OutList into packets: stamped, kept in DoList as
// this machine's own and sent to every peer. A send queue that is filling
// up takes fewer events, or none, this frame.
void Transmit_Events(ConnectionManagerClass& manager)
{
    int waiting = 0;
    for (int i = 0; i < manager.Num_Connections(); ++i) waiting += manager.Private_Send_Count(manager.Connection_ID(i));
    int budget = OutList.Count;
    bool one_packet = false;
    if (waiting >= 4) {
        budget = 0;
        one_packet = true;
    } else if (waiting >= 2) {
        budget = 5;
        one_packet = true;
    }
    budget = std::clamp(budget, 0, std::min(OutList.Count, DO_LIST_SIZE - DoList.Count));

    EventClass header(EventClass::FRAMEINFO);
    header.Frame = Stamp_Frame();
    header.ID = Local_ID();
    header.Data[0] = uint8_t(StateCRC);
    header.Data[1] = uint8_t(StateCRC >> 8);
    header.Data[2] = uint8_t(StateCRC >> 16);
    header.Data[3] = uint8_t(StateCRC >> 24);
    header.Data[4] = uint8_t(SentEventCount);
    header.Data[5] = uint8_t(SentEventCount >> 8);
    // The sum goes with the frame it is of: a machine leaving the game
    // sends its last packet between two frames' sums.
    header.Data[6] = uint8_t(std::clamp(int(header.Frame) - SummedFrame, 0, 255));

    int size = std::clamp(Session.EventPacketSize, FRAME_SYNC_SIZE, int(sizeof Session.EventPacket));
    // A serial frame holds less than a datagram.
    if (Is_Serial_Type(Session.Type)) size = std::min(size, NullModemManager.MaxLength - COMM_HEADER_SIZE);
    int sent = 0;
    for (;;) {
        EventClass events[OUT_LIST_SIZE];
        int want = budget - sent;
        for (int i = 0; i < want; ++i) {
            events[i] = OutList[i];
            events[i].Frame = header.Frame;
            events[i].ID = header.ID;
            events[i].IsExecuted = 0;
        }
        int taken = 0;
        int length = Pack_Events(Session.Protocol, Session.EventPacket, size, header, events, want, taken);
        for (int i = 0; i < taken; ++i) {
            DoList.Add(events[i]);
            OutList.Next();
        }
        bool wants_ack = taken > 0 && Session.NumPlayers != 1;
        manager.Send_Message(Session.EventPacket, length, wants_ack, -1);
        manager.Service();
        sent += taken;
        if (one_packet || taken == 0 || sent >= budget || OutList.Count == 0) break;
    }
    SentEventCount = uint16_t(SentEventCount + sent);
}

// The message for a wait that failed, then the game stops.
void Abandon_Wait(int result)
{
    switch (result) {
    case AWAIT_LOST: Scenario_Message(266, 23); break;
    case AWAIT_START_CRC: Scenario_Message(331, 23); break;
    case AWAIT_BAD: Scenario_Message(335, 23); break;
    default: break;
    }
    Abort_Game();
}

// The manager a network game's packets go through; null when the session
// has none.
ConnectionManagerClass* Lockstep_Manager()
{
    if (Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) return &IpxManager;
    if (Is_Serial_Type(Session.Type)) return &NullModemManager;
    return nullptr;
}

void Process_Lockstep_Events(ConnectionManagerClass& manager)
{
    Sum_And_Keep();
    if (Frame == 0 || Session.JustLoaded) {
        for (int i = 0; i < MAX_PEERS; ++i) {
            PeerFrame[i] = -1;
            PeerSentCount[i] = 0;
            PeerGotCount[i] = 0;
            PeerHeard[i] = Library_Tick();
        }
        SentEventCount = 0;
        for (PlayerLoss& loss : Losses) Reset_Loss(loss);
        HistoryCount = 0;
        HistoryHead = 0;
        CRCGraceEnd = Frame + 32;
        for (uint32_t& crc : StateCRCRing) crc = 0;
        // A game begun from its scenario starts from the scenario alone; the
        // machines of a loaded game must all have loaded the same state.
        StartCRC = !Session.JustLoaded || Session.SavingOnLoss ? 0 : StateCRC;
        Send_Frame_Sync(manager);
        int result = Await_Peers(manager, true, 120, 180, 3600);
        if (result != AWAIT_DONE) {
            Abandon_Wait(result);
            return;
        }
        for (int32_t& frame : PeerFrame) frame = 0;
        manager.Reset_Response_Time();
        Session.JustLoaded = false;
        Session.SavingOnLoss = false;
    } else if (Frame % 128 == 0) {
        if (Session.Protocol == COMM_PROTOCOL_MULTI_E_COMP) {
            Post_Load_Event(manager);
            if (Session.Is_First_Human_House()) Post_Rate_Event(manager);
        } else {
            Post_Lead_Event(manager);
        }
    }
    if (!Sends_This_Frame()) {
        manager.Service();
        return;
    }
    Transmit_Events(manager);
    if (Frame == 0) return;
    uint32_t box = std::max(3 * manager.Response_Time(), 180u);
    int result = Await_Peers(manager, false, uint32_t(std::max(Session.MaxAhead, 1)) * 8, box, 900);
    if (result != AWAIT_DONE) {
        Abandon_Wait(result);
        return;
    }
    if (Session.Record) Record_Frame_Events();
    if (!Execute_Due_Events(Session.PlayerSlots, HOUSE_MULTI1, &manager, true)) {
        Abort_Game();
        return;
    }
    Purge_DoList();
}

}  // namespace

void Process_Event_Queue()
{
    if (Session.Play) {
        Replay_Frame_Events();
        return;
    }
    ConnectionManagerClass* manager = Lockstep_Manager();
    if (manager != nullptr) {
        Process_Lockstep_Events(*manager);
    } else {
        Process_Local_Events();
    }
}

void Record_Frame_Events()
{
    FileClass* file = Session.RecordFile;
    if (file == nullptr) return;
    const uint32_t now = Frame_Now();
    uint32_t count = 0;
    for (int i = 0; i < DoList.Count; ++i) {
        if (DoList[i].Frame == now && !DoList[i].IsExecuted) ++count;
    }
    uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    file->Write(bytes, 4);
    for (int i = 0; i < DoList.Count; ++i) {
        const EventClass& event = DoList[i];
        if (event.Frame != now || event.IsExecuted) continue;
        uint8_t record[EventClass::SIZE];
        event.Encode(record);
        file->Write(record, EventClass::SIZE);
    }
}

void Replay_Frame_Events()
{
    static int last_x = 0;
    static int last_y = 0;
    // Nothing else reads the keyboard during a playback: the window's
    // messages are taken in here.
    if (TheKeyboard != nullptr && TheKeyboard->Peek_Event() != 0) {
        uint16_t key = TheKeyboard->Next_Event();
        bool press = (key & KN_RLSE_BIT) == 0;
        if (press && (Session.Attract || (key & ~(KN_SHIFT_BIT | KN_CTRL_BIT | KN_ALT_BIT)) == 0x101B)) {
            GameRunning = false;
        }
    }
    int x = Mouse_X();
    int y = Mouse_Y();
    if (Session.Attract && Frame > 0 && (x != last_x || y != last_y)) GameRunning = false;
    last_x = x;
    last_y = y;

    Sum_And_Keep();
    if (Is_Network_Type(Session.Type)) {
        if (Frame == 0) return;
        if (Session.Protocol == COMM_PROTOCOL_MULTI_E_COMP && Session.SendRate > 0 && Frame % Session.SendRate != 0) {
            return;
        }
    }

    FileClass* file = Session.RecordFile;
    uint8_t bytes[4];
    if (!Read_Exactly(file, bytes, 4)) {
        GameRunning = false;
        return;
    }
    uint32_t count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    // No frame can hold more events than the ring: such a count is a broken
    // recording, and reading on would take its events for counts.
    if (count > uint32_t(DO_LIST_SIZE)) {
        platform::Debug_Printf("The recording is broken: %u events on frame %d\n", unsigned(count), Frame);
        GameRunning = false;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t record[EventClass::SIZE];
        if (!Read_Exactly(file, record, EventClass::SIZE)) {
            GameRunning = false;
            return;
        }
        EventClass event;
        event.Decode(record);
        event.IsExecuted = 0;
        DoList.Add(event);
    }
    Execute_Frame();
}

void Abort_Game()
{
    GameRunning = false;
}

void Leave_Network_Game()
{
    ConnectionManagerClass* manager = Lockstep_Manager();
    if (manager == nullptr || !GameRunning || Session.Play || Frame == 0 || manager->Num_Connections() == 0) return;
    auto waiting = [&] {
        int count = 0;
        for (int i = 0; i < manager->Num_Connections(); ++i) {
            count += manager->Private_Send_Count(manager->Connection_ID(i));
        }
        return count;
    };
    // A second at most for room in the send queues, then for every peer to
    // have the packet: a machine that does not answer is not waited for.
    for (int pass = 0; pass < 1000 && waiting() >= 2; ++pass) {
        manager->Service();
        platform::Sleep_Milliseconds(1);
    }
    if (!Queue_Exit_Event()) return;
    Transmit_Events(*manager);
    for (int pass = 0; pass < 1000 && waiting() > 0; ++pass) {
        manager->Service();
        platform::Sleep_Milliseconds(1);
    }
}

bool Leaves_By_Exit_Event(int house_type)
{
    ConnectionManagerClass* manager = Lockstep_Manager();
    if (manager == nullptr || !GameRunning || Session.Play || manager->Connection_Index(house_type) < 0) return false;
    // A player already given up leaves on the frame the machines agree on.
    if (Given_Up(house_type)) return true;
    // The peer sent its exit before it signed off: its packets still
    // waiting here are taken in first.
    uint8_t packet[sizeof Session.EventPacket];
    for (int i = 0; i < 64 && manager->Private_Receive_Count(house_type) > 0; ++i) {
        int length = int(sizeof packet);
        int sender = -1;
        if (!manager->Get_Message(packet, &length, &sender)) break;
        Absorb_Packet(*manager, packet, length, sender);
    }
    return Exit_Waits(house_type);
}
