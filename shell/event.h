// Command events: every order a player gives travels as one 20-byte record
// that every machine of a game executes on the same frame, the outgoing ring
// the order builders append them to and the ring of events waiting for their
// frame. Executing an event is the only way a player's order alters the game.
#pragma once

#include <cstdint>

#include "model/coord.h"
#include "model/missiontype.h"
#include "model/target.h"

class EventClass {
public:
    // The event codes, in the order of the event-name table.
    enum EventType : uint8_t {
        EMPTY = 0,
        ALLY = 1,
        MEGAMISSION = 2,
        MEGAMISSION_FORMATION = 3,
        IDLE = 4,
        SCATTER = 5,
        DESTRUCT = 6,
        DEPLOY = 7,
        PLACE = 8,
        OPTIONS = 9,
        GAMESPEED = 10,
        PRODUCE = 11,
        SUSPEND = 12,
        ABANDON = 13,
        PRIMARY = 14,
        SPECIAL_PLACE = 15,
        EXIT = 16,
        ANIMATION = 17,
        REPAIR = 18,
        SELL = 19,
        SELLCELL = 20,
        SPECIAL = 21,
        FRAMESYNC = 22,
        MESSAGE = 23,
        RESPONSE_TIME = 24,
        FRAMEINFO = 25,
        SAVEGAME = 26,
        ARCHIVE = 27,
        ADDPLAYER = 28,
        TIMING = 29,
        PROCESS_TIME = 30,
        LAST_EVENT = 31,
    };

    static constexpr int SIZE = 20;
    static constexpr uint32_t FRAME_MASK = 0x7FFFFFF;
    static constexpr uint32_t ID_MASK = 31;
    static constexpr int DATA_SIZE = 15;

    EventClass() : Type(EMPTY), Frame(0), ID(0), IsExecuted(0), Data{} {}
    // An order for an object: its mission, target and destination. Every
    // builder stamps the event with the current frame and the local
    // player's house.
    EventClass(TARGET whom, MissionType mission, TARGET target, TARGET destination);
    // The same order for an object moving in formation, with the group's
    // speed class and top speed.
    EventClass(TARGET whom, MissionType mission, TARGET target, TARGET destination, uint8_t speed,
               uint8_t max_speed);

    // An order naming one object (IDLE, SCATTER, PRIMARY, REPAIR, SELL).
    EventClass(EventType type, TARGET whom);
    // A cell alone (SELLCELL).
    EventClass(EventType type, int16_t cell);
    // An object kind and a value (PRODUCE, SUSPEND, ABANDON; PLACE with
    // the cell in the value's low 16 bits).
    EventClass(EventType type, int8_t kind, int32_t value);
    // A special weapon and a cell (SPECIAL_PLACE).
    EventClass(EventType type, int32_t weapon, int16_t cell);
    // No data (OPTIONS, EXIT, SAVEGAME, DESTRUCT).
    explicit EventClass(EventType type);
    // A 32-bit value (ALLY, GAMESPEED).
    EventClass(EventType type, int32_t value);
    // Two objects (ARCHIVE: whom and the target it keeps for later).
    EventClass(EventType type, TARGET whom, TARGET target);
    // The special options record (SPECIAL).
    explicit EventClass(uint32_t special_flags);
    // An animation of a type at a coordinate, seen by the owner's house
    // alone (-1: by everyone).
    EventClass(int8_t anim, int8_t owner, COORDINATE coord);

    // Performs the event on this machine. The sender is the house whose ID
    // the event carries; an event that names what does not exist, what is
    // not the sender's to command, or a value out of its range does
    // nothing.
    void Execute();

    // The record as it travels and is recorded: the type byte, the
    // little-endian word of frame (bits 0-26) and sender (27-31), then the
    // data bytes. The sender is the house's number in the house heap, up to
    // 19 for the eighth multiplayer house, so it takes five bits; whether an
    // event was executed is this machine's own and never travels.
    void Encode(uint8_t (&bytes)[SIZE]) const;
    void Decode(const uint8_t (&bytes)[SIZE]);

    // Data bytes by their offset within the record (5 and up).
    uint8_t Byte_At(int offset) const { return Data[offset - 5]; }
    uint32_t Word_At(int offset) const;

    EventType Type;
    uint32_t Frame : 27;
    uint32_t ID : 5;
    uint32_t IsExecuted : 1;
    uint8_t Data[DATA_SIZE];

private:
    void Stamp(EventType type);
    void Put_Word(int offset, uint32_t value);
};

// A ring of events: appended at the tail, taken from the head. An event is
// appended only while there is room.
template <int CAPACITY>
class EventRingClass {
public:
    bool Add(const EventClass& event)
    {
        if (Count >= CAPACITY) return false;
        List[Tail] = event;
        Tail = (Tail + 1) % CAPACITY;
        ++Count;
        return true;
    }
    // The n-th event from the head (the oldest is 0); callers keep n below
    // Count.
    EventClass& operator[](int n) { return List[(Head + n) % CAPACITY]; }
    const EventClass& operator[](int n) const { return List[(Head + n) % CAPACITY]; }
    EventClass& First() { return List[Head]; }
    // Takes the oldest event away; false when the ring is empty.
    bool Next()
    {
        if (Count == 0) return false;
        Head = (Head + 1) % CAPACITY;
        --Count;
        return true;
    }
    void Clear() { Head = Tail = Count = 0; }

    int Count = 0;
    int Head = 0;
    int Tail = 0;

private:
    EventClass List[CAPACITY];
};

// The number of data bytes the compressed network form carries for each
// event code (the last entry, 31, is none).
extern const uint8_t EventDataSize[EventClass::LAST_EVENT + 1];

constexpr int OUT_LIST_SIZE = 64;
constexpr int DO_LIST_SIZE = 512;
// The local player's new events, waiting to be stamped for their frame.
extern EventRingClass<OUT_LIST_SIZE> OutList;
// The events of every player stamped for a frame, waiting to be executed.
extern EventRingClass<DO_LIST_SIZE> DoList;

// Build an order event and append it to OutList; false when the ring is full
// (the order is dropped).
bool Queue_Mission_Event(TARGET whom, MissionType mission, TARGET target, TARGET destination);
bool Queue_Formation_Mission_Event(TARGET whom, MissionType mission, TARGET target, TARGET destination,
                                   uint8_t speed, uint8_t max_speed);
bool Queue_Options_Event();
bool Queue_Exit_Event();

// The frame's step that exchanges and executes the command events, at one
// fixed place of the frame on every machine alike (shell/queue.h).
void Process_Event_Queue();
