// The orders a combat object carries out, and the messages combat objects
// send each other by radio. Kept apart from their classes so that the
// object layer below them can name both in its operations.
#pragma once

#include <cstdint>

// An object's order, in the order of the mission-name table. Stored in
// saved records as one unsigned byte, 255 for none.
enum MissionType : int8_t {
    MISSION_NONE = -1,
    MISSION_SLEEP = 0,
    MISSION_ATTACK = 1,
    MISSION_MOVE = 2,
    MISSION_QMOVE = 3,
    MISSION_RETREAT = 4,
    MISSION_GUARD = 5,
    MISSION_STICKY = 6,
    MISSION_ENTER = 7,
    MISSION_CAPTURE = 8,
    MISSION_HARVEST = 9,
    MISSION_GUARD_AREA = 10,
    MISSION_RETURN = 11,
    MISSION_STOP = 12,
    MISSION_AMBUSH = 13,
    MISSION_HUNT = 14,
    MISSION_UNLOAD = 15,
    MISSION_SABOTAGE = 16,
    MISSION_CONSTRUCTION = 17,
    MISSION_DECONSTRUCTION = 18,  // "Selling"
    MISSION_REPAIR = 19,
    MISSION_RESCUE = 20,
    MISSION_MISSILE = 21,
    MISSION_HARMLESS = 22,
    MISSION_COUNT = 23,
};

// The radio messages, in the order of the message-name table. Every
// message carries a 32-bit parameter that the receiver may answer in.
enum RadioMessageType : int8_t {
    RADIO_STATIC = 0,          // "static (no message)"
    RADIO_ROGER = 1,           // "Roger."
    RADIO_HELLO = 2,           // "Come in."
    RADIO_OVER_OUT = 3,        // "Over and out."
    RADIO_NEED_TRANSPORT = 4,  // "Requesting transport."
    RADIO_ATTACH = 5,          // "Attach to transport."
    RADIO_DELIVERY = 6,        // "I've got a delivery for you."
    RADIO_HOLD_STILL = 7,      // "I'm performing load/unload maneuver. Be careful."
    RADIO_UNLOADED = 8,        // "I'm clear."
    RADIO_UNLOAD = 9,          // "You are clear to unload. Driving away now."
    RADIO_NEGATIVE = 10,       // "Am unable to comply."
    RADIO_BUILDING = 11,       // "I'm starting construction now... act busy."
    RADIO_COMPLETE = 12,       // "I've finished construction. You are free."
    RADIO_NEED_REDRAW = 13,    // "We bumped, redraw yourself please."
    RADIO_DOCKING = 14,        // "I'm trying to load up now."
    RADIO_CAN_LOAD = 15,       // "May I become a passenger?"
    RADIO_ARE_REFINERY = 16,   // "Are you ready to receive shipment?"
    RADIO_TRYING_TO_LOAD = 17, // "Are you trying to become a passenger?"
    RADIO_MOVE_HERE = 18,      // "Move to location X."
    RADIO_NEED_TO_MOVE = 19,   // "Do you need to move?"
    RADIO_YEA_NOW_WHAT = 20,   // "All right already. Now what?"
    RADIO_IM_IN = 21,          // "I'm a passenger now."
    RADIO_BACKUP_NOW = 22,     // "Backup into refinery now."
    RADIO_RUN_AWAY = 23,       // "Run away!"
    RADIO_TETHER = 24,         // "Tether established."
    RADIO_UNTETHER = 25,       // "Tether broken."
    RADIO_REPAIR = 26,         // "Repair one step."
    RADIO_PREPARED = 27,       // "Are you prepared to fight?"
    RADIO_ATTACK_THIS = 28,    // "Attack this target please."
    RADIO_RELOAD = 29,         // "Reload one step."
    RADIO_CANT = 30,           // "Circumstances prevent success."
    RADIO_ALL_DONE = 31,       // "All done with the request."
    RADIO_COUNT = 32,
};
