#include "shell/queue.h"

#include <cstdint>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/cursor.h"
#include "library/file.h"
#include "library/keyboard.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/syncrep.h"
#include "units/infantry.h"
#include "units/unit.h"

uint32_t StateCRC = 0;
uint32_t StateCRCRing[32] = {};

namespace {

constexpr uint32_t FRAME_MASK = 0x7FFFFFF;

bool Is_Network_Type(GameType type) { return type >= GAME_MODEM && type <= GAME_INTERNET; }

uint32_t Frame_Now() { return uint32_t(Frame) & FRAME_MASK; }

// The frame's state sum, kept for the comparisons of later frames.
void Sum_And_Keep()
{
    Sum_Game_State();
    StateCRCRing[Frame & 31] = StateCRC;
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

// A recorded frame-information event: the sender's state sum of an
// earlier frame, compared with this machine's own of that frame. False
// when the player stops the game over a difference.
bool Check_Frame_Info(const EventClass& event)
{
    int delay = event.Byte_At(11);
    if (event.Frame != Frame_Now() || delay >= 32) return true;
    if (event.Word_At(5) == StateCRCRing[uint32_t(Frame - delay) & 31]) return true;
    platform::Debug_Printf("Out of sync on frame %d\n", Frame);
    Write_Sync_Report(event);
    if (Scenario_Message(267, 334, 146) == 1) return false;
    Map.Mark_For_Redraw(true);
    return true;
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

void Process_Event_Queue()
{
    if (Session.Play) {
        Replay_Frame_Events();
        return;
    }
    // The lockstep of network games is not played yet: their events are
    // executed as a game on one machine executes its own.
    Process_Local_Events();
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

bool Execute_Due_Events(int count, int first)
{
    const uint32_t now = Frame_Now();
    for (int type = first; type < first + count; ++type) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        if (house == nullptr) continue;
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
            case EventClass::OPTIONS:
                // Only the local player's own; another player leaving is the
                // network layer's to handle.
                if (house == PlayerPtr) event.Execute();
                break;
            case EventClass::FRAMEINFO:
                if (!Check_Frame_Info(event)) return false;
                break;
            default: event.Execute(); break;
            }
            event.IsExecuted = 1;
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
