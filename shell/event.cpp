/*
 * Builds command events, queues them and converts them to and from their 20 travelling bytes. Each
 * builder has Stamp fill in the header and then stores its arguments; the Queue functions append
 * the result to OutList. Offsets count from the start of the record, so data index 0 is offset 5.
 */
#include "shell/event.h"

#include "houses/house.h"
#include "shell/loop.h"

// Indexed by event code, so it must keep the enum's order. MEGAMISSION has 13: whom 4, mission 1,
// target 4, destination 4; the formation form adds two speed bytes.
const uint8_t EventDataSize[EventClass::LAST_EVENT + 1] = {
    0, 4, 13, 15, 4, 4, 0, 0, 3, 0, 4, 5, 1, 1, 4, 6, 0, 6, 4, 4, 2, 4, 0, 0, 1, 7, 0, 8, 4, 4, 2, 0,
};

EventRingClass<DO_LIST_SIZE> DoList;

// Must run before any field is stored, because it zeroes all data bytes.
void EventClass::Stamp(EventType type)
{
    Type = type;
    Frame = uint32_t(::Frame) & FRAME_MASK;
    ID = PlayerPtr != nullptr ? uint32_t(PlayerPtr->ID) & ID_MASK : 0;
    IsExecuted = 0;
    for (uint8_t& b : Data) b = 0;
}

void EventClass::Put_Word(int offset, uint32_t value)
{
    // Low byte first, whatever the machine's byte order. Offset must lie in 5..16: at 16 the last
    // byte lands in Data[14], the final one.
    for (int i = 0; i < 4; ++i) Data[offset - 5 + i] = uint8_t(value >> (8 * i));
}

uint32_t EventClass::Word_At(int offset) const
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(Data[offset - 5 + i]) << (8 * i);
    return value;
}

EventClass::EventClass(TARGET whom, MissionType mission, TARGET target, TARGET destination)
{
    Stamp(MEGAMISSION);
    Put_Word(5, whom);
    Data[9 - 5] = uint8_t(mission);
    Put_Word(10, target);
    Put_Word(14, destination);
}

EventClass::EventClass(TARGET whom, MissionType mission, TARGET target, TARGET destination, uint8_t speed,
                       uint8_t max_speed)
    : EventClass(whom, mission, target, destination)
{
    // Only the code is replaced; a second Stamp would wipe the fields the other constructor
    // stored.
    Type = MEGAMISSION_FORMATION;
    Data[18 - 5] = speed;
    Data[19 - 5] = max_speed;
}

EventClass::EventClass(EventType type, TARGET whom)
{
    Stamp(type);
    Put_Word(5, whom);
}

EventClass::EventClass(EventType type, int16_t cell)
{
    Stamp(type);
    Data[0] = uint8_t(cell);
    // Cell -1 is stored as FF FF, which Execute reads back as -1 through int16_t.
    Data[1] = uint8_t(uint16_t(cell) >> 8);
}

EventClass::EventClass(EventType type, int8_t kind, int32_t value)
{
    Stamp(type);
    Data[0] = uint8_t(kind);
    Put_Word(6, uint32_t(value));
}

EventClass::EventClass(EventType type, int32_t weapon, int16_t cell)
{
    Stamp(type);
    Put_Word(5, uint32_t(weapon));
    Data[9 - 5] = uint8_t(cell);
    Data[10 - 5] = uint8_t(uint16_t(cell) >> 8);
}

EventClass::EventClass(EventType type) { Stamp(type); }

EventClass::EventClass(EventType type, int32_t value)
{
    Stamp(type);
    Put_Word(5, uint32_t(value));
}

EventClass::EventClass(EventType type, TARGET whom, TARGET target)
{
    Stamp(type);
    Put_Word(5, whom);
    Put_Word(9, target);
}

EventClass::EventClass(uint32_t special_flags)
{
    Stamp(SPECIAL);
    Put_Word(5, special_flags);
}

EventClass::EventClass(int8_t anim, int8_t owner, COORDINATE coord)
{
    Stamp(ANIMATION);
    Data[0] = uint8_t(anim);
    Data[1] = uint8_t(owner);
    Put_Word(7, coord);
}

void EventClass::Encode(uint8_t (&bytes)[SIZE]) const
{
    bytes[0] = Type;
    // Frame 1000 from house 3 gives 0x180003E8, sent as E8 03 00 18. The cast keeps the shift
    // unsigned for IDs of 16 and up.
    uint32_t word = uint32_t(Frame) | uint32_t(ID) << 27;
    for (int i = 0; i < 4; ++i) bytes[1 + i] = uint8_t(word >> (8 * i));
    for (int i = 0; i < DATA_SIZE; ++i) bytes[5 + i] = Data[i];
}

void EventClass::Decode(const uint8_t (&bytes)[SIZE])
{
    // Any byte is accepted here; Execute ignores codes it does not know.
    Type = EventType(bytes[0]);
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= uint32_t(bytes[1 + i]) << (8 * i);
    Frame = word & FRAME_MASK;
    ID = (word >> 27) & ID_MASK;
    IsExecuted = 0;
    for (int i = 0; i < DATA_SIZE; ++i) Data[i] = bytes[5 + i];
}

bool Queue_Mission_Event(TARGET whom, MissionType mission, TARGET target, TARGET destination)
{
    return OutList.Add(EventClass(whom, mission, target, destination));
}

bool Queue_Formation_Mission_Event(TARGET whom, MissionType mission, TARGET target, TARGET destination,
                                   uint8_t speed, uint8_t max_speed)
{
    return OutList.Add(EventClass(whom, mission, target, destination, speed, max_speed));
}

// Needs no data: Execute opens the dialog only where the sender is the local player.
bool Queue_Options_Event() { return OutList.Add(EventClass(EventClass::OPTIONS)); }

bool Queue_Exit_Event() { return OutList.Add(EventClass(EventClass::EXIT)); }
