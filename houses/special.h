// The special weapons of a house: one-shot powers that charge over time and
// are then aimed at a cell. SpecialWeaponClass is the charge timer of one of
// them: whether the weapon is present, one-time, powered and ready, the
// countdown of its recharge and the lines it speaks.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "library/timer.h"
#include "model/saveload.h"

enum SpecialWeaponType : int8_t {
    SPC_NONE = -1,
    SPC_SONAR = 0,
    SPC_NUKE = 1,
    SPC_CHRONO = 2,
    SPC_PARABOMB = 3,
    SPC_PARATROOPERS = 4,
    SPC_SABOTEUR = 5,
    SPC_SPY_PLANE = 6,
    SPC_IRON_CURTAIN = 7,
    SPC_GPS = 8,
    SPC_COUNT = 9,
    // The Chronosphere's second step, the destination of the teleport.
    SPC_CHRONO2 = 9,
};

// The name tables of the weapons and their fixed voices.
struct SpecialWeaponInfo {
    const char* Text;         // the weapon's name
    const char* Icon;         // the icon's shape name
    const char* RechargeKey;  // its key of [Recharge]
    bool IsPowered;           // charges only while the house has power
    int ReadyVoice;
    int ChargingVoice;
    int SuspendVoice;
};
extern const SpecialWeaponInfo SpecialWeaponTable[SPC_COUNT];

// Frames of a recharge given in minutes (8.8 fixed point), rounded.
int Recharge_Frames(FixedClass minutes);

// The highest charge stage: the weapon is ready.
constexpr int CHARGE_STAGES = 54;

class SpecialWeaponClass {
public:
    // Absent, not one-time, not ready; the timer started now with nothing
    // to count; no stage reported yet.
    SpecialWeaponClass(int recharge, bool powered, int charging_voice, int ready_voice, int impatient_voice,
                       int suspend_voice);
    // No weapon: nothing to charge, no voices (a record about to be read).
    SpecialWeaponClass() : SpecialWeaponClass(0, false, -1, -1, -1, -1) {}
    // A weapon of the table with its recharge time from the rules as they
    // are now (what a house is built with).
    static SpecialWeaponClass Of_Type(SpecialWeaponType type);

    // Grants the weapon; false (and nothing changes) when it is present
    // already. Granted while suspended it starts stopped and says nothing.
    bool Enable(bool one_time, bool announce = false, bool suspended = false);
    // Starts a new charge of a present weapon that is not ready.
    bool Recharge(bool announce = false);
    // Stops (on) or restarts the charge of a present repeating weapon that
    // is not ready; true when the timer's state changed.
    bool Suspend(bool on);
    // Takes a present repeating weapon away; one-time weapons stay.
    bool Remove();
    // The weapon was used: true when a one-time weapon went away with it;
    // a repeating one starts charging again (false).
    bool Discharged(bool announce = false);
    // One frame of the charge; true when the icon needs redrawing.
    bool AI(bool announce = false);
    // 0 absent or just started .. CHARGE_STAGES ready.
    int Charge_Stage() const;
    // The player clicked the icon before the weapon was ready.
    void Speak_Not_Ready() const;
    // A present weapon becomes ready at once.
    void Make_Ready(bool announce = false);

    bool Is_Present() const { return IsPresent; }
    bool Is_Ready() const { return IsReady; }
    bool Is_One_Time() const { return IsOneTime; }
    bool Is_Suspended() const { return !ChargeTimer.Is_Active(); }

    // The saved record, 25 bytes.
    static constexpr int RecordSize = 25;
    void Walk(RecordWalker& w);

    uint32_t IsPowered : 1;  // charging stops while power is short
    uint32_t IsPresent : 1;
    uint32_t IsOneTime : 1;
    uint32_t IsReady : 1;
    CountdownClass<FrameTickSource> ChargeTimer;
    int32_t LastStage;  // the last stage reported, -1 none
    int8_t ReadyVoice;
    int8_t ChargingVoice;
    int8_t ImpatientVoice;
    int8_t SuspendVoice;
    int32_t RechargeTime;  // frames of a full charge
};
