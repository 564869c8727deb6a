/*
 * Passes numbered messages between two game objects and keeps the one contact each of them may
 * hold. A send picks the receiver, updates the sender's side of the contact and calls
 * Receive_Message on the receiver directly, so the reply is simply that call's return value.
 * Receiving notes the message in the history, settles the receiver's side and hands what remains
 * to MissionClass. After a load the contact holds a target number, so Decode_Radio has to run
 * before anything follows it.
 */
#include "model/radio.h"

#include "library/mono.h"
#include "model/saveload.h"
#include "model/techno.h"
#include "shell/gameassert.h"

namespace {

// Indexed directly by message number, so the order of the texts must follow the enumeration.
const char* const RadioMessageNames[RADIO_COUNT] = {
    "static (no message)",
    "Roger.",
    "Come in.",
    "Over and out.",
    "Requesting transport.",
    "Attach to transport.",
    "I've got a delivery for you.",
    "I'm performing load/unload maneuver. Be careful.",
    "I'm clear.",
    "You are clear to unload. Driving away now.",
    "Am unable to comply.",
    "I'm starting construction now... act busy.",
    "I've finished construction. You are free.",
    "We bumped, redraw yourself please.",
    "I'm trying to load up now.",
    "May I become a passenger?",
    "Are you ready to receive shipment?",
    "Are you trying to become a passenger?",
    "Move to location X.",
    "Do you need to move?",
    "All right already. Now what?",
    "I'm a passenger now.",
    "Backup into refinery now.",
    "Run away!",
    "Tether established.",
    "Tether broken.",
    "Repair one step.",
    "Are you prepared to fight?",
    "Attack this target please.",
    "Reload one step.",
    "Circumstances prevent success.",
    "All done with the request.",
};

// What senders without a parameter of their own pass; its value means
// nothing to anyone.
int32_t ScratchParam = 0;

}  // namespace

const char* RadioClass::Message_Name(RadioMessageType message)
{
    if (message < 0 || message >= RADIO_COUNT) return "";
    return RadioMessageNames[message];
}

RadioMessageType RadioClass::Transmit_Message_With_Param(RadioMessageType message, int32_t& param, RadioClass* to)
{
    GAME_ASSERT(IsActive);
    if (to == nullptr) to = Radio;
    if (to == nullptr) return RADIO_STATIC;

    // The contact ends before the message leaves, so the receiver's answer
    // cannot reach back into a contact that is going.
    if (message == RADIO_OVER_OUT && to == Radio) Radio = nullptr;

    if (message == RADIO_HELLO) {
        // Hanging up goes to the old contact, since no receiver is given. It happens before the
        // new receiver is asked, so a refused call leaves the sender with no contact at all, not
        // with its old one.
        if (Radio != nullptr) Transmit_Message(RADIO_OVER_OUT);
        // The receiver stores its side of the contact before it answers, the sender only after.
        // Any reply other than Roger, static included, comes back as negative.
        if (to->Receive_Message(this, RADIO_HELLO, param) == RADIO_ROGER) {
            Radio = to;
            return RADIO_ROGER;
        }
        Radio = nullptr;
        return RADIO_NEGATIVE;
    }
    return to->Receive_Message(this, message, param);
}

RadioMessageType RadioClass::Transmit_Message(RadioMessageType message, RadioClass* to)
{
    return Transmit_Message_With_Param(message, ScratchParam, to);
}

RadioMessageType RadioClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    // A repeat of the newest message leaves the history alone. With 7, 3, 1 stored, another 7
    // changes nothing, while a 3 gives 3, 7, 3.
    if (message != LastMessages[0]) {
        LastMessages[2] = LastMessages[1];
        LastMessages[1] = LastMessages[0];
        LastMessages[0] = uint8_t(message);
    }

    // Only the current contact can end the contact; the same message from anyone else goes on to
    // the base class. MissionClass hears it while Radio is still set.
    if (message == RADIO_OVER_OUT && from != nullptr && from == Radio) {
        MissionClass::Receive_Message(from, message, param);
        Radio = nullptr;
        return RADIO_ROGER;
    }
    // An object with no strength left accepts no contact here. A second call from the present
    // contact is answered Roger again.
    if (message == RADIO_HELLO && Strength != 0) {
        if (Radio == nullptr || Radio == from) {
            Radio = from;
            return RADIO_ROGER;
        }
        return RADIO_NEGATIVE;
    }
    return MissionClass::Receive_Message(from, message, param);
}

bool RadioClass::Limbo()
{
    GAME_ASSERT(IsActive);
    // The contact is told before the base class does its part. Without a contact the message goes
    // nowhere and just returns static.
    if (!IsInLimbo) Transmit_Message(RADIO_OVER_OUT);
    return MissionClass::Limbo();
}

void RadioClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    for (int i = 0; i < 3; ++i) {
        mono->Set_Cursor(14, 4 + i);
        mono->Printf(i == 0 ? "0-%-47s" : i == 1 ? "1-%-47s" : "2-%-47s",
                     Message_Name(RadioMessageType(LastMessages[i])));
    }
    if (Radio != nullptr) {
        mono->Set_Cursor(60, 2);
        mono->Printf("%08X", unsigned(As_Target(Radio)));
    }
    MissionClass::Debug_Dump(mono);
}

void RadioClass::Walk(RecordWalker& w)
{
    MissionClass::Walk(w);
    // The bounds keep a loaded number inside RadioMessageNames. Three single bytes and the 4-byte
    // contact make up the 7 that RecordSize adds.
    w.Int("LastMessages[0]", LastMessages[0], 1, 0, RADIO_COUNT - 1);
    w.Int("LastMessages[1]", LastMessages[1], 1, 0, RADIO_COUNT - 1);
    w.Int("LastMessages[2]", LastMessages[2], 1, 0, RADIO_COUNT - 1);
    w.Pointer("Radio", Radio);
}

void RadioClass::Decode_Radio()
{
    // As_Techno accepts aircraft, buildings, infantry, units and vessels; a number of another kind
    // is recorded as a failure and leaves the contact null.
    Decode_Pointer("Radio", Radio, &As_Techno);
}
