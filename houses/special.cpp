/*
 * Runs the charge cycle of a special weapon as a small state machine over its present, one-time
 * and ready flags and a countdown. Of_Type builds the weapon absent; Enable makes it present and
 * starts the countdown through Recharge; AI, meant to run once a frame, turns it ready when the
 * countdown ends. Discharged then drops a one-time weapon or charges a repeating one again.
 * Recharge and AI share LastStage, so that a redraw is asked for only when the icon changes.
 */
#include "houses/special.h"

#include "model/savetimer.h"
#include "shell/rules.h"
#include "shell/special.h"
#include "shell/speech.h"

// Indexed by SpecialWeaponType, so the rows must keep the order of the enum. The ready line comes
// before the charging line here, the reverse of the constructor's parameters.
const SpecialWeaponInfo SpecialWeaponTable[SPC_COUNT] = {
    {"Sonar Pulse", "SONR", "Sonar", false, VOX_SONAR_AVAILABLE, VOX_NONE, VOX_NONE},
    {"Nuclear Missile", "ATOM", "Nuke", true, VOX_ABOMB_READY, VOX_ABOMB_PREPPING, VOX_NO_POWER},
    {"Chronosphere", "WARP", "Chrono", true, VOX_CHRONO_READY, VOX_CHRONO_CHARGING, VOX_NO_POWER},
    {"Parachute Bomb", "PBMB", "ParaBomb", false, VOX_NONE, VOX_NONE, VOX_NONE},
    {"Paratroopers", "PINF", "Paratrooper", false, VOX_NONE, VOX_NONE, VOX_NONE},
    {"Para-Saboteur", "E7ICON", "Saboteur", false, VOX_NONE, VOX_NONE, VOX_NONE},
    {"Recon Plane", "CAM", "SpyPlane", false, VOX_SPY_PLANE, VOX_NONE, VOX_NONE},
    {"Iron Curtain", "INFX", "IronCurtain", true, VOX_IRON_READY, VOX_IRON_CHARGING, VOX_NO_POWER},
    {"GPS Satellite", "GPSS", "GPS", true, VOX_NONE, VOX_NONE, VOX_NO_POWER},
};

int Recharge_Frames(FixedClass minutes)
{
    // 900 frames make a minute, and adding 128 rounds the 8.8 product: 1.5 minutes is raw 384, and
    // 384 * 900 / 256 gives 1350.
    return (int(minutes.Raw()) * 900 + 128) >> 8;
}

SpecialWeaponClass::SpecialWeaponClass(int recharge, bool powered, int charging_voice, int ready_voice,
                                       int impatient_voice, int suspend_voice)
    : IsPowered(powered), IsPresent(0), IsOneTime(0), IsReady(0), ChargeTimer(0), LastStage(-1),
      ReadyVoice(int8_t(ready_voice)), ChargingVoice(int8_t(charging_voice)), ImpatientVoice(int8_t(impatient_voice)),
      SuspendVoice(int8_t(suspend_voice)), RechargeTime(recharge)
{
}

SpecialWeaponClass SpecialWeaponClass::Of_Type(SpecialWeaponType type)
{
    FixedClass minutes;
    switch (type) {
        case SPC_SONAR: minutes = Rules.SonarTime; break;
        case SPC_NUKE: minutes = Rules.NukeTime; break;
        case SPC_CHRONO: minutes = Rules.ChronoTime; break;
        case SPC_PARABOMB: minutes = Rules.ParaBombTime; break;
        case SPC_PARATROOPERS: minutes = Rules.ParaInfantryTime; break;
        case SPC_SABOTEUR: minutes = Rules.ParaSaboteurTime; break;
        case SPC_SPY_PLANE: minutes = Rules.SpyTime; break;
        case SPC_IRON_CURTAIN: minutes = Rules.IronCurtainTime; break;
        case SPC_GPS: minutes = Rules.GPSTime; break;
        // Returns before the table is indexed: SPC_NONE and SPC_CHRONO2 have no row.
        default: return SpecialWeaponClass(0, false, VOX_NONE, VOX_NONE, VOX_NONE, VOX_NONE);
    }
    const SpecialWeaponInfo& info = SpecialWeaponTable[type];
    // No weapon has a line for a click while it charges.
    return SpecialWeaponClass(Recharge_Frames(minutes), info.IsPowered, info.ChargingVoice, info.ReadyVoice, VOX_NONE,
                              info.SuspendVoice);
}

bool SpecialWeaponClass::Enable(bool one_time, bool announce, bool suspended)
{
    if (IsPresent) return false;
    IsPresent = 1;
    IsOneTime = one_time;
    bool started = Recharge(announce && !suspended);
    // Must follow Recharge, since Suspend only stops a countdown that is running.
    if (suspended) Suspend(true);
    return started;
}

bool SpecialWeaponClass::Recharge(bool announce)
{
    if (!IsPresent || IsReady) return false;
    // Makes the next AI call on the running timer report a change, whatever stage the new charge
    // is at.
    LastStage = -1;
    uint32_t frames = (SpecialFlags & SPECIAL_INSTANT_RECHARGE) != 0 ? 1u : uint32_t(RechargeTime > 0 ? RechargeTime : 0);
    ChargeTimer.Set(frames);
    if (announce) Speak(ChargingVoice);
    return true;
}

bool SpecialWeaponClass::Suspend(bool on)
{
    if (!IsPresent || IsReady || IsOneTime) return false;
    // Already in the state asked for, so a caller may repeat the same request every frame.
    if (on == !ChargeTimer.Is_Active()) return false;
    if (on) {
        ChargeTimer.Stop();
    } else {
        ChargeTimer.Start();
    }
    return true;
}

bool SpecialWeaponClass::Remove()
{
    if (!IsPresent || IsOneTime) return false;
    IsPresent = 0;
    IsReady = 0;
    return true;
}

bool SpecialWeaponClass::Discharged(bool announce)
{
    if (!ChargeTimer.Is_Active() || !IsPresent || !IsReady) return false;
    // Cleared first because Recharge refuses a weapon that is still ready.
    IsReady = 0;
    if (IsOneTime) {
        // Remove refuses one-time weapons, so the flag has to go before the call.
        IsOneTime = 0;
        Remove();
        return true;
    }
    Recharge(announce);
    return false;
}

bool SpecialWeaponClass::AI(bool announce)
{
    if (!IsPresent || IsReady) return false;
    if (!ChargeTimer.Is_Active()) {
        // While the charge is stopped, -1 means the stop was already reported: one redraw, then
        // silence until it runs again.
        if (LastStage == -1) return false;
        LastStage = -1;
        return true;
    }
    if (ChargeTimer.Expired()) {
        IsReady = 1;
        if (announce) Speak(ReadyVoice);
        return true;
    }
    int stage = Charge_Stage();
    if (stage == LastStage) return false;
    LastStage = stage;
    return true;
}

int SpecialWeaponClass::Charge_Stage() const
{
    if (!IsPresent) return 0;
    if (IsReady) return CHARGE_STAGES;
    // Also keeps the division below from dividing by zero.
    if (RechargeTime <= 0) return 0;
    // A timer set longer than a full charge (a saved game's) counts as
    // just started.
    uint32_t remaining = ChargeTimer.Value();
    uint32_t full = uint32_t(RechargeTime);
    uint32_t elapsed = remaining < full ? full - remaining : 0;
    // The fraction elapsed / full in 8.8, worked in 64 bits so that no
    // recharge time overflows it.
    uint32_t fraction = uint32_t((uint64_t(elapsed) * 256u) / full);
    // Rounded to the nearest stage: 450 of 900 frames gives fraction 128 and stage 27. From
    // fraction 254 on this already yields 54, a little before the weapon is ready, so test IsReady
    // and not the stage.
    return int((fraction * CHARGE_STAGES + 128) >> 8);
}

void SpecialWeaponClass::Speak_Not_Ready() const
{
    Speak(ChargeTimer.Is_Active() ? ImpatientVoice : SuspendVoice);
}

void SpecialWeaponClass::Make_Ready(bool announce)
{
    if (!IsPresent) return;
    // Works on a suspended weapon too; once set, AI returns early and does not speak the ready
    // line a second time.
    IsReady = 1;
    ChargeTimer.Set(0);
    if (announce) Speak(ReadyVoice);
}

void SpecialWeaponClass::Walk(RecordWalker& w)
{
    // One bit per flag, lowest first: a powered, present, ready weapon is 1 + 2 + 8 = 11. Both
    // lambdas must agree on the positions.
    w.Bits("Flags",
           [&] { return uint32_t(IsPowered) | uint32_t(IsPresent) << 1 | uint32_t(IsOneTime) << 2 | uint32_t(IsReady) << 3; },
           [&](uint32_t v) {
               IsPowered = v & 1;
               IsPresent = (v >> 1) & 1;
               IsOneTime = (v >> 2) & 1;
               IsReady = (v >> 3) & 1;
           },
           4);
    Walk_Countdown(w, "ChargeTimer", ChargeTimer);
    w.Int("LastStage", LastStage, 4, -1, CHARGE_STAGES);
    w.Int("ReadyVoice", ReadyVoice, 1, VOX_NONE, VOX_COUNT - 1);
    w.Int("ChargingVoice", ChargingVoice, 1, VOX_NONE, VOX_COUNT - 1);
    w.Int("ImpatientVoice", ImpatientVoice, 1, VOX_NONE, VOX_COUNT - 1);
    w.Int("SuspendVoice", SuspendVoice, 1, VOX_NONE, VOX_COUNT - 1);
    w.Int("RechargeTime", RechargeTime, 4, 0, 0x7FFFFFFF);
}
