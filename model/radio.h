// The radio layer: two combat objects coordinate a joint action (a vehicle
// entering a transport or a factory, a harvester docking, a repair, a
// landing) by numbered messages, each holding at most one contact.
#pragma once

#include <cstdint>

#include "model/mission.h"

class RadioClass : public MissionClass {
public:
    ~RadioClass() override { Radio = nullptr; }

    // Sends a message with a parameter the receiver may answer in, to the
    // object given or else the contact; answers the reply, static when there
    // is nobody to send to. "Come in." makes the receiver the contact when it
    // answers "Roger."; "Over and out." to the contact ends the contact.
    virtual RadioMessageType Transmit_Message_With_Param(RadioMessageType message, int32_t& param,
                                                         RadioClass* to = nullptr);
    // The same with a scratch parameter.
    virtual RadioMessageType Transmit_Message(RadioMessageType message, RadioClass* to = nullptr);

    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    bool Limbo() override;
    void Debug_Dump(DebugScreenClass* mono) const override;

    RadioClass* Contact_With_Whom() const { return Radio; }
    bool In_Radio_Contact() const { return Radio != nullptr; }

    // The text of a message number; "" for no message of the table.
    static const char* Message_Name(RadioMessageType message);

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = MissionClass::RecordSize + 7;
    // Turns the contact read from a saved record back into its object (a
    // live combat object, else the load is refused).
    void Decode_Radio();

    uint8_t LastMessages[3];  // the last three different messages heard, newest first
    NamedPointer<RadioClass> Radio;  // the object in contact, null for none

protected:
    RadioClass(RTTIType rtti, NoInitClass x) : MissionClass(rtti, x) {}
    RadioClass(RTTIType rtti, int32_t id) : MissionClass(rtti, id), LastMessages{}, Radio(nullptr) {}
};
