/*
 * Implements the layer shared by everything that can fight: ownership, orders and targets, the
 * search for something to shoot at, firing, damage taken and dealt, kill bookkeeping, capture, and
 * the saved record. A search gathers facts about the searcher once, passes candidates through one
 * rating routine and answers with a target number, which Assign_Target screens before storing;
 * Can_Fire then judges the shot and Fire_At carries it out without repeating those tests. Two
 * searches exist, one by rings of cells around the firer and one over the whole ground layer.
 * Arithmetic on rules values runs in 64 bits and is held to what an int can carry. On loading,
 * Walk reads raw numbers first, and Decode_Pointers must run afterwards to check them.
 */
#include "model/techno.h"

#include <algorithm>
#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/counter.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/special.h"
#include "houses/team.h"
#include "houses/trigger.h"
#include "library/mono.h"
#include "model/combat.h"
#include "model/foot.h"
#include "model/logic.h"
#include "model/savetimer.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"
#include "model/logic.h"

namespace {

// Raw 256 is the factor 1 in 8.8 fixed point, so a bias of FULL leaves a value as it was: 75
// scaled by it is (75 * 256 + 128) >> 8 = 75.
constexpr FixedClass FULL = FixedClass::From_Raw(256);

// The armour kinds by number.
constexpr int ARMOR_NONE = 0;
constexpr int ARMOR_WOOD = 1;
constexpr int ARMOR_LIGHT = 2;
constexpr int ARMOR_HEAVY = 3;

constexpr int WARHEAD_HE = 1;

int Clamp_Int(int64_t value)
{
    // Values outside the int range stop at its nearest end instead of wrapping, so a huge worth or
    // score can never turn negative.
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int(value);
}

// A value scaled by an 8.8 factor, rounded, in 64 bits: rules values and
// biases may be as large as their fields hold.
int Scale_By(int value, FixedClass factor) { return Clamp_Int((int64_t(value) * factor.Raw() + 128) >> 8); }

// Weapon slot 0 is the primary and 1 the secondary. Any other number gives null, the same answer
// as an empty slot, so callers need a single test.
const WeaponTypeClass* Weapon_Of(const TechnoTypeClass& type, int which)
{
    return which == 0 ? type.Primary : which == 1 ? type.Secondary : nullptr;
}

// How much farther a building is reached: half a cell for every cell of
// its foundation's width and height.
int Building_Reach(const BuildingClass* building)
{
    if (building == nullptr) return 0;
    const BuildingTypeClass& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
    // A foundation of 3 by 2 cells adds (3 + 2) * 64 = 320 leptons to the range. The range tests
    // measure to a single point of the building, so without this a large one could be refused
    // while its edge is well within reach.
    return (type.Width() + type.Height()) * 64;
}

// One bit for each kind, so a set of kinds fits in a 32-bit word and membership is a single AND.
// The kind must be below 32 for the shift to be valid.
constexpr uint32_t Kind_Bit(RTTIType kind) { return uint32_t{1} << kind; }

void Walk_Fixed(RecordWalker& w, const char* name, FixedClass& value)
{
    // The factor is saved as its raw 8.8 number in two bytes, so it comes back exactly, with no
    // rounding through another form.
    w.Bits(name, [&] { return value.Raw(); }, [&](uint32_t v) { value = FixedClass::From_Raw(uint16_t(v)); }, 2);
}

void Walk_Door(RecordWalker& w, DoorClass& door)
{
    w.Int("Door.Stage", door.Stage, 4);
    Walk_Countdown(w, "Door.StageTimer", door.StageTimer);
    w.Int("Door.Rate", door.Rate, 4);
    w.Int("Door.LastStage", door.LastStage, 1);
    w.Int("Door.State", door.State, 1, DoorClass::DOOR_CLOSED, DoorClass::DOOR_CLOSING);
    w.Bits("Door.Flags", [&] { return uint32_t(door.IsToRedraw); }, [&](uint32_t v) { door.IsToRedraw = v & 1; }, 1);
}

// A target kept for later in a loaded record. Nothing clears these when
// the object they name leaves the game (a refinery kept by a harvester that
// was destroyed since), so a reference of an object kind to an empty slot
// is forgotten; any other bad number is a damaged record.
void Decode_Kept_Target(const char* field, TargetField& target)
{
    // For the object kinds an empty slot becomes none without complaint; the remaining kinds go
    // through the strict decoder. As_Object also answers null when the slot holds a record of
    // another kind.
    switch (Target_Kind(target)) {
        case RTTI_AIRCRAFT:
        case RTTI_ANIM:
        case RTTI_BUILDING:
        case RTTI_BULLET:
        case RTTI_INFANTRY:
        case RTTI_TERRAIN:
        case RTTI_UNIT:
        case RTTI_VESSEL:
            if (As_Object(target) == nullptr) target = TARGET_NONE;
            return;
        default: Decode_Target(field, target);
    }
}

}  // namespace

// The caller supplies the three field names because one record holds several counters:
// TechnoClass::Walk uses this for both FiringStage and CloakStage, and the names keep them apart.
void StageCounter::Walk(RecordWalker& w, const char* step, const char* timer, const char* rate)
{
    w.Int(step, Step, 4);
    Walk_Countdown(w, timer, Timer);
    w.Int(rate, Rate, 4);
}

// Ammo starts at -1, which means no limit: Can_Fire refuses only at exactly 0, and Fire_At counts
// down only from above 0. IsRightBarrel starts set, and for a type with one barrel it stays set,
// which gives each of its shots the full rearm delay.
TechnoClass::TechnoClass(RTTIType rtti, int32_t id, int house)
    : RadioClass(rtti, id), TargetBonus(0), IsSurplus(0), IsProvoked(0), CanCloak(0), IsPrimary(0), IsOnLoan(0),
      HasEnteredMap(0), IsRecoiling(0), IsTethered(0), IsOwnedByPlayer(0), IsDiscoveredByPlayer(0),
      IsOutOfOre(0), IsRightBarrel(1), ArmorBias(FULL), FirepowerBias(FULL), IdleTimer(0),
      InvulnerabilityTimer(0), SpiedByMask(0), ArchiveTarget(TARGET_NONE), House(HouseClass::Find_By_Type(house)),
      CloakState(UNCLOAKED), CloakDelayTimer(0), Target(TARGET_NONE), SuspendedTarget(TARGET_NONE), ArmTimer(0),
      Ammo(-1), PurchasePrice(0)
{
    // Set in the body because it depends on House, which the initialiser list has to look up
    // first. An object without a house is never the player's, even while PlayerPtr is null.
    IsOwnedByPlayer = House.Is_Valid() && House == PlayerPtr;
}

// --- ownership and small queries ---

HousesType TechnoClass::Owner() const
{
    // An object whose house number is unset or stale answers -1, so a caller that indexes a table
    // with the owner must test it first, as Record_Kill does with Is_House_Number.
    GAME_ASSERT(IsActive);
    const HouseClass* house = House.Valid_Ptr();
    return house != nullptr ? HousesType(house->Type_Number()) : HousesType(-1);
}

uint32_t TechnoClass::Owner_Mask() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().OwnerHouses;
}

bool TechnoClass::Can_Player_Move() const
{
    GAME_ASSERT(IsActive);
    return House.Is_Valid() && House->IsPlayerControl;
}

bool TechnoClass::Can_Player_Fire() const
{
    GAME_ASSERT(IsActive);
    return House.Is_Valid() && House->IsPlayerControl && Techno_Type_Class().Primary != nullptr;
}

bool TechnoClass::Can_Repair() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    return What_Am_I() == RTTI_BUILDING && type.IsRepairable && Strength < int(type.MaxStrength);
}

void TechnoClass::Set_Flash(int count)
{
    GAME_ASSERT(IsActive);
    // The count keeps seven bits because Walk packs IsLit into the eighth bit of the same word. A
    // larger request wraps: 200 becomes 200 - 128 = 72.
    Flasher.FlashCount = uint32_t(count) & 0x7F;
}

int TechnoClass::Increment_Target_Bonus()
{
    GAME_ASSERT(IsActive);
    // The bonus is 16 bits wide and wraps from 65535 to 0. It is added to the worth in
    // Evaluate_Object, so a raised bonus makes this object a likelier pick for later searches.
    TargetBonus = uint16_t(TargetBonus + 1);
    return TargetBonus;
}

// The type's time is scaled by the house's bias and then shared among its factories of this kind:
// 900 with a bias of 1 and three factories gives 300. With no factory the time stays undivided,
// which also avoids a division by zero.
int TechnoClass::Build_Time() const
{
    GAME_ASSERT(IsActive);
    int time = Techno_Type_Class().Production_Time();
    if (!House.Is_Valid()) return time;
    time = House->BuildTimeBias * time;
    int factories = House->Factories_Of_Kind(What_Am_I());
    if (factories != 0) time /= factories;
    return time;
}

// The cost bias applies to each house, the refund factor only to human ones. A type costing 1000
// under a bias of 1 and a refund factor of one half returns 500 to a human and the full 1000 to a
// computer house.
int TechnoClass::Refund_Amount() const
{
    GAME_ASSERT(IsActive);
    int money = Techno_Type_Class().Base_Cost();
    if (!House.Is_Valid()) return money;
    money = House->CostBias * money;
    if (House->IsHuman) money = Rules.RefundPercent * money;
    return money;
}

// Invisible types are hidden from everyone, their owner included; that test comes before the
// alliance is considered. A cloaked object still shows to the player's allies, but one that is
// cloaking or uncloaking shows to all.
bool TechnoClass::Shows_On_Radar() const
{
    GAME_ASSERT(IsActive);
    if (Techno_Type_Class().IsInvisible) return false;
    bool allied_with_player = House.Is_Valid() && House->Is_Ally(PlayerPtr);
    // The radar jammer vehicle.
    if (What_Am_I() == RTTI_UNIT && Techno_Type_Class().ID == 9) return allied_with_player;
    if (CloakState == CLOAKED) return allied_with_player;
    return true;
}

CELL TechnoClass::Nearest_Clear_Cell() const
{
    GAME_ASSERT(IsActive);
    return Map.Nearest_Clear_Cell(Cell_Of_Coord(Center_Coord()));
}

CELL TechnoClass::Find_Exit_Cell(TechnoClass*) const
{
    GAME_ASSERT(IsActive);
    return Cell_Of_Coord(Docking_Coord());
}

FixedClass TechnoClass::Load_Ratio() const
{
    GAME_ASSERT(IsActive);
    return FixedClass();
}

int TechnoClass::Pip_Fill_Count() const
{
    GAME_ASSERT(IsActive);
    return 0;
}

int TechnoClass::Best_Load_Direction(TechnoClass*, CELL& cell) const
{
    GAME_ASSERT(IsActive);
    cell = 0;
    return 0;
}

ExitResult TechnoClass::Exit_Object(TechnoClass*)
{
    GAME_ASSERT(IsActive);
    return EXIT_REFUSED;
}

void TechnoClass::Assign_Destination(TARGET)
{
    GAME_ASSERT(IsActive);
}

void TechnoClass::Enter_Idle_Mode(bool)
{
    GAME_ASSERT(IsActive);
}

// Only reports that the idle timer has run out. The timer is not restarted here, so the answer
// stays true until something else sets it.
bool TechnoClass::Idle_Action()
{
    GAME_ASSERT(IsActive);
    return IdleTimer.Value() == 0;
}

void TechnoClass::Restore_Full_Strength()
{
    GAME_ASSERT(IsActive);
    Mark_On_Map(MARK_REDRAW);
    Strength = int16_t(Techno_Type_Class().MaxStrength);
    if (What_Am_I() == RTTI_BUILDING) Repair(0);
}

void TechnoClass::Halt_All_Activity()
{
    GAME_ASSERT(IsActive);
    Assign_Target(TARGET_NONE);
    Assign_Destination(TARGET_NONE);
    int32_t param = 0;
    Transmit_Message_With_Param(RADIO_OVER_OUT, param);
    Detach_All(true);
    Unselect();
}

void TechnoClass::Override_Mission(MissionType mission, TARGET target, TARGET destination)
{
    GAME_ASSERT(IsActive);
    // The old target has to be saved before the base call and Assign_Target replace it. There is
    // room for one: a second override before a restore overwrites the first saved target.
    SuspendedTarget = Target;
    MissionClass::Override_Mission(mission, target, destination);
    Assign_Target(target);
}

bool TechnoClass::Restore_Mission()
{
    GAME_ASSERT(IsActive);
    if (!MissionClass::Restore_Mission()) return false;
    // The saved target goes back through Assign_Target, not by a plain store, because it may have
    // died in the meantime; in that case the object resumes its mission with no target.
    Assign_Target(SuspendedTarget);
    return true;
}

void TechnoClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    RadioClass::Detach(target, everything);
    // The suspended pair is cleared before the current target is looked at. Otherwise, when the
    // departing thing is both the target and the suspended target, Restore_Mission below would
    // bring it straight back.
    if (SuspendedMission != MISSION_NONE && target == SuspendedTarget) {
        SuspendedMission = MISSION_NONE;
        SuspendedTarget = TARGET_NONE;
    }
    if (target == Target) {
        Assign_Target(TARGET_NONE);
        Restore_Mission();
    }
    // The radio link is cut only when the caller asks for everything to be forgotten. With
    // everything false the contact survives although the target is dropped.
    if (everything && Radio != nullptr && As_Target(Radio) == target) Transmit_Message(RADIO_OVER_OUT);
}

// --- operations whose combat behaviour comes with the combat logic: here
// the plain answers of the object below ---

COORDINATE TechnoClass::Fire_Coord(int which) const
{
    // The muzzle is found in three moves: from the centre towards facing 0 by muzzle height plus
    // altitude, then sideways to the barrel in use, then forward along the turret. A quarter turn
    // is 64 of 256 facings, and the cast wraps it: facing 224 with the right barrel gives 288,
    // which becomes 32. The result changes with IsRightBarrel, so range and muzzle must be taken
    // before Fire_At switches barrels.
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    COORDINATE coord = Move_Coord(Center_Coord(), 0, int16_t(type.MuzzleHeight + Height));
    int sideways = which == 0 ? type.PrimarySideways : type.SecondarySideways;
    int forward = which == 0 ? type.PrimaryForward : type.SecondaryForward;
    int facing = Turret_Facing();
    coord = Move_Coord(coord, uint8_t(IsRightBarrel ? facing + 64 : facing - 64), int16_t(sideways));
    return Move_Coord(coord, uint8_t(facing), int16_t(forward));
}

void TechnoClass::Record_Kill(TechnoClass* source)
{
    GAME_ASSERT(IsActive);
    // The trigger is tested afresh before each event, so if one event takes the trigger away the
    // next does not go through a dead reference. The first two events need a source; destruction
    // is reported without one.
    if (Trigger.Is_Valid() && source != nullptr) Trigger->Check_And_Fire(EVENT_ATTACKED_BY_ANYBODY, this);
    if (Trigger.Is_Valid() && source != nullptr) Trigger->Check_And_Fire(EVENT_DISCOVERED_BY_PLAYER, this);
    if (Trigger.Is_Valid()) Trigger->Check_And_Fire(EVENT_DESTROYED_BY_ANYBODY, this);

    const TechnoTypeClass& type = Techno_Type_Class();
    // A null source is legal and means there is no killer: the victim's losses and points still
    // change, but nobody gains. Captured relies on this and adds the new owner's counts itself.
    HouseClass* victim = House;
    HouseClass* killer = source != nullptr ? static_cast<HouseClass*>(source->House) : nullptr;
    int victim_house = victim != nullptr ? victim->Type_Number() : -1;
    if (victim != nullptr && source != nullptr) victim->LastDamagedBy = uint8_t(source->Owner());
    if (killer != nullptr) killer->PointTotal = Clamp_Int(int64_t(killer->PointTotal) + type.Points);

    // The results of an internet game count what each house destroyed, by
    // type; vehicles and ships share one counter.
    auto count_kill = [&](int statistic) {
        // Statistics are kept only in internet games and only where the killer has a counter for
        // that group, so both the game type and the counter pointer are tested.
        if (Session.Type != GAME_INTERNET || killer == nullptr) return;
        CounterArrayClass* counter = killer->Statistics[statistic];
        if (counter != nullptr) counter->Increment(type.ID);
    };
    switch (What_Am_I()) {
        case RTTI_AIRCRAFT:
        case RTTI_INFANTRY:
        case RTTI_UNIT:
        case RTTI_VESSEL:
            count_kill(What_Am_I() == RTTI_AIRCRAFT   ? STAT_AIRCRAFT_KILLED
                       : What_Am_I() == RTTI_INFANTRY ? STAT_INFANTRY_KILLED
                                                      : STAT_UNITS_KILLED);
            if (victim != nullptr) ++victim->UnitsLost;
            if (killer != nullptr && Is_House_Number(victim_house)) {
                ++killer->UnitsDestroyed[victim_house];
                ++killer->UnitsDestroyedTotal;
            }
            break;
        case RTTI_BUILDING: {
            int kind = type.ID;
            // These four building types count as neither a loss nor a kill. The points are moved
            // outside the switch, so they still change hands.
            if (kind == BUILDING_MINV || kind == BUILDING_MINP || kind == BUILDING_BARL || kind == BUILDING_BRL3) break;
            // A building counts as lost only if some house has attacked it. One removed with no
            // attacker on record leaves BuildingsLost alone, while a known killer is still
            // credited below.
            if (victim != nullptr && static_cast<const BuildingClass*>(this)->LastAttackerHouse != -1) {
                ++victim->BuildingsLost;
            }
            count_kill(STAT_BUILDINGS_KILLED);
            if (killer != nullptr && Is_House_Number(victim_house)) {
                ++killer->BuildingsDestroyed[victim_house];
                ++killer->BuildingsDestroyedTotal;
            }
            break;
        }
        default: break;
    }
    // The player list on the radar shows the kill counts just changed.
    if (Map.ShowingNames) Map.Flag_To_Redraw(true);
    if (victim != nullptr) victim->PointTotal = Clamp_Int(int64_t(victim->PointTotal) - type.Points);
}

bool TechnoClass::In_Range_Of_Coord(COORDINATE coord, int which) const
{
    GAME_ASSERT(IsActive);
    // An object that has not yet entered the map reaches nothing, whatever the distance. The other
    // two range tests follow the same rule.
    if (!HasEnteredMap) return false;
    return Weapon_Range(which) >= Distance_Between(Fire_Coord(which), coord);
}

int TechnoClass::Weapon_Range(int which) const
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(which == 0 || which == 1);
    const WeaponTypeClass* weapon = Weapon_Of(Techno_Type_Class(), which);
    return weapon != nullptr ? weapon->Range : 0;
}

ResultType TechnoClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    // Negative damage is healing and skips both biases, as does forced damage. The result is
    // written back into the caller's variable: 100 with an object bias of one half is (100 * 128 +
    // 128) >> 8 = 50, and the house's bias then scales that 50.
    if (!forced && damage > 0) {
        int own = Scale_By(damage, ArmorBias);
        damage = House.Is_Valid() ? Scale_By(own, House->ArmorBias) : own;
    }
    // Invulnerability is checked after the scaling and whatever the value of forced, so it stops
    // forced damage and healing as well. The caller's damage has already been changed by then.
    if (InvulnerabilityTimer.Value() != 0) return DAMAGE_NONE;

    // The house's teleport pick is forgotten by the object layer when it
    // dies; whether it was this object is asked first.
    bool was_picked = House.Is_Valid() && House->ChronoObject == As_Target(this);
    ResultType result = RadioClass::Take_Damage(damage, distance, warhead, source, forced);

    if (result == DAMAGE_DESTROYED) {
        // The contact is told and all orders are dropped before the explosion below, whose area
        // damage can set off further hits while this object is still being dealt with.
        Transmit_Message(RADIO_OVER_OUT);
        Halt_All_Activity();

        const TechnoTypeClass& type = Techno_Type_Class();
        if (type.IsExplosive) {
            int blast = WARHEAD_HE;
            // The blast uses the warhead of the type's own primary weapon and falls back on
            // WARHEAD_HE when the weapon or its warhead is absent.
            if (type.Primary != nullptr && type.Primary->Warhead != nullptr) blast = type.Primary->Warhead->ID;
            COORDINATE centre = Center_Coord();
            int full = type.MaxStrength;
            int anim = Choose_Explosion_Anim(full, blast, Map[Cell_Of_Coord(centre)].LandType);
            if (anim != -1) new AnimClass(anim, centre, 0, 1);
            // Strength and radius come from the type's full strength, not from what was left of
            // it. With a full strength of 400 and a spread of one half the radius is 200; it is
            // held between 0 and 0xFFFF because the parameter has 16 bits and a wrapped value
            // would give a wrong radius.
            int radius = Scale_By(full, Rules.ExpSpread);
            Damage_Area(centre, uint16_t(radius < 0 ? 0 : radius > 0xFFFF ? 0xFFFF : radius), full, source, blast);
        }

        if (was_picked) {
            if (House.Is_Valid()) House->ChronoObject = TARGET_NONE;
            if (!CurrentScenario.IsFadingOut) {
                CurrentScenario.IsFadingOut = 1;
                CurrentScenario.IsFadingIn = 0;
                CurrentScenario.FadeTimer = 90;
            }
            // The local player's cursor waiting for the teleport's
            // destination has nothing left to send.
            bool choosing = Map.SpecialTargetMode == SPC_CHRONO || Map.SpecialTargetMode == SPC_CHRONO2;
            // Only the machine whose player owns the picked object changes its cursor mode. The
            // fields above are changed whichever house owned it.
            if (House == PlayerPtr && choosing) Map.SpecialTargetMode = SPC_NONE;
        }
    } else if (result != DAMAGE_NONE) {
        // Only damage from a source that is not an ally provokes. Any effect short of destruction
        // breaks the cloak, with or without a source.
        if (source != nullptr && House.Is_Valid() && !House->Is_Ally(source)) IsProvoked = 1;
        Force_Uncloak();
    }
    return result;
}

int TechnoClass::Target_Value() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    int64_t value = int64_t(Threat_Value()) + type.ValuePoints;
    // Whether the cargo counts depends on the house that owns this object, either through its
    // difficulty settings or by its IQ. The modulo keeps the difficulty inside the table. Each
    // passenger answers for itself, so a carrier inside a carrier adds its own cargo by the same
    // rule.
    bool scans = House.Is_Valid() && (Rules.Diff[House->Difficulty % DIFFICULTY_COUNT].IsContentScan ||
                                      House->IQ >= Rules.IQContentScan);
    if (scans) {
        for (ObjectClass* passenger = Cargo.First_Object(); passenger != nullptr; passenger = passenger->Next) {
            value += passenger->Target_Value();
        }
    }
    return Clamp_Int(value);
}

int TechnoClass::Crew_Count() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().IsCrewed ? 1 : 0;
}

int TechnoClass::Turret_Facing() const
{
    GAME_ASSERT(IsActive);
    return PrimaryFacing.Current_Facing();
}

int TechnoClass::Fire_Direction() const
{
    GAME_ASSERT(IsActive);
    return Turret_Facing();
}

// Returns -1 for no crew. Neutral crews are 11 to 19, armed types give 0, and unarmed ones give 0
// in 85 of 100 cases and otherwise 17 or 11 with equal chance. The paths use none, one or two
// draws from SyncRandom, so adding or reordering a draw alters what all later draws give.
int TechnoClass::Crew_Type() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    if (!type.IsCrewed) return -1;
    if (House.Is_Valid() && House->ActLike == HOUSE_NEUTRAL) return CurrentScenario.SyncRandom(11, 19);
    if (type.Primary != nullptr) return 0;
    if (CurrentScenario.SyncRandom(0, 99) < 85) return 0;
    return CurrentScenario.SyncRandom(0, 1) == 0 ? 17 : 11;
}

bool TechnoClass::Is_Weapon_Equipped() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().Primary != nullptr;
}

// Fire_At passes IsRightBarrel as long_delay. A type with two shots thus waits the weapon's full
// ROF after the right barrel and 3 ticks after the left, while a type with one barrel waits the
// full ROF each time. A building with more than one round left waits a single tick; Ammo is read
// here before the shot is taken off.
int TechnoClass::Rearm_Delay(bool long_delay) const
{
    GAME_ASSERT(IsActive);
    if (What_Am_I() == RTTI_BUILDING && Ammo > 1) return 1;
    const WeaponTypeClass* primary = Techno_Type_Class().Primary;
    if (!long_delay || primary == nullptr) return 3;
    return House.Is_Valid() ? Scale_By(primary->ROF, House->ROFBias) : primary->ROF;
}

int TechnoClass::Threat_Value() const
{
    GAME_ASSERT(IsActive);
    return Techno_Type_Class().ThreatPoints;
}

// The result steers the range test in Evaluate_Object: -1 means no limit, 0 means use the weapons'
// own reach, and above 0 is a distance in leptons. An area search doubles the guard range, or the
// longer weapon range if there is none, and stops at ten cells: 1536 doubled is 3072, cut to 2560.
int TechnoClass::Threat_Range(int control) const
{
    GAME_ASSERT(IsActive);
    if (control == -1) return -1;
    int range = Techno_Type_Class().GuardRange;
    if (control == 0) return range;
    if (range == 0) {
        int primary = Weapon_Range(0);
        int secondary = Weapon_Range(1);
        range = primary > secondary ? primary : secondary;
    }
    range *= 2;
    return range < 0 ? 0 : range > 2560 ? 2560 : range;
}

bool TechnoClass::Acquire_Nearby_Target(ThreatType threat)
{
    GAME_ASSERT(IsActive);
    // A target the primary weapon cannot reach is dropped only when the caller asks for targets in
    // range. A target that is kept is not weighed against better ones, so a search runs only when
    // there is none.
    if (Target != TARGET_NONE && (threat & THREAT_IN_RANGE) != 0 && !In_Range_Of_Target(Target, 0)) {
        Assign_Target(TARGET_NONE);
    }
    if (Target == TARGET_NONE) Assign_Target(Find_Best_Target(ThreatType(threat & THREAT_RANGE_BITS)));
    return Target != TARGET_NONE;
}

bool TechnoClass::In_Range_Of_Target(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    if (!HasEnteredMap) return false;
    // As_Building gives null for anything but a building, and then the extra reach is 0. The
    // distance is measured from the muzzle of the chosen weapon, not from the object's centre.
    int range = Weapon_Range(which) + Building_Reach(As_Building(target));
    return range >= Distance_Between(Fire_Coord(which), As_Coord(target));
}

bool TechnoClass::In_Range_Of_Object(const ObjectClass* object, int which) const
{
    GAME_ASSERT(IsActive);
    if (!HasEnteredMap || object == nullptr) return false;
    const BuildingClass* building =
        object->What_Am_I() == RTTI_BUILDING ? static_cast<const BuildingClass*>(object) : nullptr;
    int range = Weapon_Range(which) + Building_Reach(building);
    return range >= Distance_Between(Fire_Coord(which), object->Center_Coord());
}

// The order of the tests decides which answer is given. Reasons that rule out this weapon for this
// target come first as FIRE_ILLEGAL; reasons that may pass, such as rearming, range, ammunition
// and cloak, come after. Choose_Weapon depends on this split, since it drops illegal weapons but
// still scores one that is merely rearming.
FireErrorType TechnoClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return FIRE_NO_TARGET;
    const TechnoClass* techno = As_Techno(target);
    if (techno != nullptr && techno->CloakState == CLOAKED) return FIRE_ILLEGAL;
    if (IsFalling) return FIRE_ILLEGAL;
    const WeaponTypeClass* weapon = Weapon_Of(Techno_Type_Class(), which);
    if (weapon == nullptr) return FIRE_ILLEGAL;
    const AircraftClass* aircraft = As_Aircraft(target);
    // Only an aircraft off the ground needs an anti-air projectile. At height 0 it is judged like
    // any other target.
    if (aircraft != nullptr && aircraft->Height > 0 && (weapon->Projectile == nullptr || !weapon->Projectile->IsAntiAir)) {
        return FIRE_ILLEGAL;
    }
    if (ArmTimer.Value() != 0) return FIRE_REARMING;
    if (!In_Range_Of_Target(target, which)) return FIRE_OUT_OF_RANGE;
    if (Ammo == 0) return FIRE_NO_AMMO;
    if (CloakState != UNCLOAKED) return FIRE_CLOAKED;
    return FIRE_OK;
}

TARGET TechnoClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    ++TargetSearchCount;
    RTTIType kind = What_Am_I();
    CELL own = Cell_Of_Coord(Center_Coord());
    // Zone 0 means that no zone is required. It is used for searches limited to weapon range, and
    // for ships, buildings and aircraft; the others consider only things in the zone where they
    // stand.
    int zone = Map.Is_Valid_Cell(own) ? Map[own].ZoneNumber : 0;
    if ((threat & THREAT_RANGE_BITS) == THREAT_IN_RANGE || kind == RTTI_VESSEL || kind == RTTI_BUILDING ||
        kind == RTTI_AIRCRAFT) {
        zone = 0;
    }
    bool healer = Average_Damage(-1) < 0;
    bool dog = kind == RTTI_INFANTRY && static_cast<const InfantryTypeClass&>(Techno_Type_Class()).IsCanine;
    // Dogs and healers look for infantry alone: everything the caller asked for except the range
    // bits is thrown away. A negative average damage is what marks a healer.
    if (dog || healer) threat = ThreatType((threat & THREAT_RANGE_BITS) | THREAT_INFANTRY);
    uint32_t kinds = Threat_Kind_Set(threat);

    TechnoClass* best = nullptr;
    int best_value = 0;
    const SearchFacts facts = Search_Facts();

    if ((threat & THREAT_RANGE_BITS) != 0) {
        int range = Threat_Range((threat & THREAT_AREA) != 0 ? 1 : 0);
        // The loop stops before this number, so a range of 1280 gives 5 and rings 1 to 4 are
        // visited. With a range of 0 the longer weapon range sets the count, plus one ring. A
        // healer gets one more ring and also starts at ring 0, its own cell.
        int rings = range / 256;
        if (range == 0) {
            int primary = Weapon_Range(0);
            int secondary = Weapon_Range(1);
            rings = (primary > secondary ? primary : secondary) / 256 + 1;
        }
        if (healer) ++rings;
        CELL centre = Cell_Of_Coord(Fire_Coord(0));

        if ((threat & THREAT_AIRCRAFT) != 0) {
            for (int position = 0; position < Aircraft.Count(); ++position) {
                TechnoClass* aircraft = Aircraft.Active_Ptr(position);
                int value = 0;
                // Aircraft are rated from their heap before any cell is visited, so a later
                // candidate must beat the best of them outright. The zone is given as -1, which
                // switches the zone test off for them.
                if (aircraft != this && Evaluate_Object(facts, threat, kinds, range, aircraft, value, -1) && value > best_value) {
                    best = aircraft;
                    best_value = value;
                }
            }
        }

        CELL wall = -1;
        int wall_value = 0;
        // Rating a cell's wall changes nothing: a searcher that breaks no
        // walls need not look at any.
        const bool walls = Breaks_Walls();
        auto rate = [&](int dx, int dy) {
            CELL cell = Offset_Cell(centre, dx, dy);
            if (cell < 0 || !Map.In_Playfield(cell)) return;
            TechnoClass* candidate = nullptr;
            int value = 0;
            if (Evaluate_Cell(facts, threat, kinds, cell, range, candidate, value, zone) && value > best_value) {
                best = candidate;
                best_value = value;
            }
            // Walls are considered only while no object has been found.
            if (best == nullptr && walls) {
                int worth = Evaluate_Wall_Cell(cell);
                if (worth > wall_value) {
                    wall = cell;
                    wall_value = worth;
                }
            }
        };
        for (int r = healer ? 0 : 1; r < rings; ++r) {
            for (int x = -r; x <= r; ++x) {
                rate(x, -r);
                rate(x, r);
            }
            // The two rows above include the corners, so the columns leave them out and no cell of
            // a ring is rated twice. Ring 2 has 5 + 5 + 3 + 3 = 16 cells.
            for (int y = -r + 1; y <= r - 1; ++y) {
                rate(-r, y);
                rate(r, y);
            }
            // The search may end early with the best so far, but only after the rings at a quarter
            // and at half of the count: with 8 rings, after ring 2 and ring 4. A wall that was
            // noted ends the search as soon as its ring is complete.
            if (best != nullptr && (r == rings / 4 || r == rings / 2)) return As_Target(best);
            if (wall != -1) return Cell_As_Target(wall);
        }
        return best != nullptr ? As_Target(best) : TARGET_NONE;
    }

    // The scan over every object counts aircraft among the vehicles.
    if ((threat & THREAT_VEHICLES) != 0) kinds |= Kind_Bit(RTTI_AIRCRAFT);
    if ((kinds & Kind_Bit(RTTI_AIRCRAFT)) != 0) {
        for (int position = 0; position < Aircraft.Count(); ++position) {
            TechnoClass* aircraft = Aircraft.Active_Ptr(position);
            int value = 0;
            if (aircraft != this && Evaluate_Object(facts, threat, kinds, -1, aircraft, value, -1) && value > best_value) {
                best = aircraft;
                best_value = value;
            }
        }
    }
    return Best_On_Ground(facts, threat, kinds, zone, best, best_value);
}

namespace {

// The most a candidate's worth (before its distance divides it) can be in
// a search: the points of every type of its kind, its bonus and any cargo's
// worth, then each raise a search may give taken at its most (the enemy's
// threefold, a power plant's output, the base's bias).
struct WorthBound {
    // The most points of a type of each kind.
    int64_t Points[RTTI_COUNT];

    WorthBound(const HouseClass* house, ThreatType threat)
    {
        // Kinds without any type keep the lowest int, which any real type's points replace.
        std::fill(std::begin(Points), std::end(Points), int64_t(INT32_MIN));
        auto take = [this](RTTIType kind, const auto& heap) {
            for (int i = 0; i < heap.Count(); ++i) {
                const TechnoTypeClass* type = heap.Active_Ptr(i);
                Points[kind] = std::max(Points[kind], int64_t(type->ThreatPoints) + type->ValuePoints);
            }
        };
        take(RTTI_UNIT, UnitTypes);
        take(RTTI_INFANTRY, InfantryTypes);
        take(RTTI_BUILDING, BuildingTypes);
        take(RTTI_AIRCRAFT, AircraftTypes);
        take(RTTI_VESSEL, VesselTypes);
        // House number 255 stands for no enemy, the same test that Evaluate_Object makes before it
        // raises the worth.
        Enemy = house != nullptr && house->Enemy != 255;
        if ((threat & THREAT_POWER) != 0) {
            int power = 0;
            for (int i = 0; i < BuildingTypes.Count(); ++i) power = std::max(power, int(BuildingTypes.Active_Ptr(i)->PowerOutput));
            Power = 1000 * int64_t(power);
        }
    }

    int64_t Raw(const TechnoClass& candidate) const
    {
        int64_t points = Points[candidate.What_Am_I()];
        // The cargo's worth counts for the houses that look inside.
        if (candidate.Cargo.Is_Something_Attached()) points = std::max(points, int64_t(candidate.Target_Value()));
        return points + candidate.TargetBonus;
    }

    // The most worth a candidate of so many raw points can be given.
    int64_t Most(int64_t raw) const
    {
        // The raises follow the order used in Evaluate_Object: enemy, power, clamp, base bias. Raw
        // points of 20 against an enemy become (20 + 500) * 3 = 1560, and a base bias of 2 makes
        // 3120. Each step keeps the larger value, because a bound lower than a real rating would
        // make the search skip the right answer. A new raise in Evaluate_Object must be added here
        // too.
        int64_t worth = raw;
        if (Enemy) worth = std::max(worth, (worth + 500) * 3);
        worth = Clamp_Int(worth + Power);
        return std::max(worth, int64_t(Scale_By(int(worth), Rules.BaseBias)));
    }

    // The searcher's house has an enemy.
    bool Enemy = false;
    // What a power plant's output adds at most.
    int64_t Power = 0;
};

// The most a candidate so many cells away can be rated (see the end of
// Evaluate_Object).
int Rating_Bound(int64_t worth, int cells)
{
    // This must stay the same formula as the end of Evaluate_Object, limits included. A worth of
    // 3120 at 4 cells gives 3120 * 32000 / 5 = 19968000. For a positive worth it falls as the
    // distance grows, which is what allows the sorted search to stop.
    const int64_t rating = worth * 32000 / (cells + 1);
    return rating < 1 ? 1 : Clamp_Int(rating);
}

}  // namespace

// The whole-map search over the ground layer, in the result as the walk of
// the layer in its order taking each candidate rated above the best so far:
// the candidates are rated nearest first, and once even the worthiest
// candidate could not be rated as high as the best at the distance reached,
// nothing farther can be chosen. Among equal ratings the one earlier in the
// layer wins, as it does in the walk. Rating a candidate changes nothing, so
// the order in which they are rated does not matter.
TARGET TechnoClass::Best_On_Ground(const SearchFacts& facts, ThreatType threat, uint32_t kinds, int zone,
                                   TechnoClass* best, int best_value) const
{
    const LayerClass& ground = DisplayLayers[LAYER_GROUND];
    struct Candidate {
        int Cells;
        int Index;
        int64_t Worth;  // the most its worth can be
    };
    thread_local std::vector<Candidate> candidates;
    thread_local std::vector<Candidate> ordered;
    thread_local std::vector<int> starts;
    // The buffers keep their memory from one search to the next on the same thread, so they must
    // be emptied here. For the same reason nothing called from this function may start another
    // such search on this thread, or the lists would change under the loops.
    candidates.clear();
    const WorthBound bound(facts.Owner, threat);
    int64_t most_worth = 0;
    int most_cells = 0;
    // The houses (by heap slot) whose objects a searcher that does not heal
    // turns down as its allies.
    thread_local std::vector<uint8_t> allied;
    // Healers need their allies as candidates, so for them the table stays all zero and
    // Evaluate_Object decides. Without a house nobody counts as an ally.
    const bool allies_out = facts.Owner != nullptr && facts.Damage >= 0;
    allied.assign(size_t(Houses.Length()), 0);
    if (allies_out) {
        for (int slot = 0; slot < Houses.Length(); ++slot) {
            if (Houses.Is_Allocated(slot)) allied[size_t(slot)] = facts.Owner->Is_Ally(Houses.Raw_Ptr(slot)->Class.ID);
        }
    }
    const int count = ground.Count();
    for (int index = 0; index < count; ++index) {
        // The objects lie apart in memory: the ones a few places on are
        // fetched while this one is looked at.
        constexpr int AHEAD = 6;
        if (index + AHEAD < count) __builtin_prefetch(ground[index + AHEAD]);
        ObjectClass* object = ground[index];
        if (object == nullptr || object == this || !Is_Combat_Kind(object->What_Am_I())) continue;
        // What Evaluate_Object turns down first.
        if (!object->IsActive || object->IsInLimbo || (kinds & Kind_Bit(object->What_Am_I())) == 0) continue;
        const TechnoClass* candidate = static_cast<const TechnoClass*>(object);
        // And what it turns down next, which leaves out the searcher's own
        // and its allies' objects (the nearest, mostly) unless it heals.
        if (candidate->CloakState == CLOAKED || candidate->Mission == MISSION_HARMLESS) continue;
        const int32_t house = candidate->House.ID;
        if (house >= 0 && house < int(allied.size()) && allied[size_t(house)] != 0) continue;
        const COORDINATE centre = candidate->Center_Coord();
        if (zone > 0) {
            const CELL cell = Cell_Of_Coord(centre);
            if (Map.Is_Valid_Cell(cell) && Map[cell].ZoneNumber != zone) continue;
        }
        // Both distance and centre are taken just as the rating takes them. If the two differed, a
        // bound could be computed for a nearer or farther ring than the real one and the stop
        // below would be wrong.
        const int cells = Distance_Between(facts.Centre, centre) / 256;
        const int64_t worth = bound.Most(bound.Raw(*candidate));
        most_worth = std::max(most_worth, worth);
        most_cells = std::max(most_cells, cells);
        candidates.push_back({cells, index, worth});
    }

    // Nearest first, each distance in layer order.
    starts.assign(size_t(most_cells) + 2, 0);
    // A counting sort that keeps layer order within each distance. For distances 2, 0, 2 the
    // counts sum up to starts of 0, 1, 1, 3, so the object at distance 0 goes to place 0 and the
    // other two to places 1 and 2 in their old order. The two spare entries hold the shifted
    // counts.
    for (const Candidate& c : candidates) ++starts[size_t(c.Cells) + 1];
    for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    ordered.resize(candidates.size());
    for (const Candidate& c : candidates) ordered[size_t(starts[size_t(c.Cells)]++)] = c;

    // An aircraft already taken came before the whole layer.
    int best_index = best != nullptr ? -1 : ground.Count();
    for (const Candidate& c : ordered) {
        // The comparison is strict: a candidate that could only equal the best must still be
        // rated, because it wins the tie if it stands earlier in the layer. This test uses the
        // highest worth of all candidates and so ends the loop; the next uses one candidate's own
        // bound and skips only that one.
        if (best != nullptr && Rating_Bound(most_worth, c.Cells) < best_value) break;
        if (best != nullptr && Rating_Bound(c.Worth, c.Cells) < best_value) continue;
        TechnoClass* candidate = static_cast<TechnoClass*>(ground[c.Index]);
        // Its own worth raised at most as a search can raise it may fall
        // short where its kind's most does not; reading it costs far less
        // than the rating.
        if (best != nullptr &&
            Rating_Bound(bound.Most(int64_t(candidate->Target_Value()) + candidate->TargetBonus), c.Cells) < best_value) {
            continue;
        }
        int value = 0;
        if (!Evaluate_Object(facts, threat, kinds, -1, candidate, value, zone)) continue;
        if (value > best_value || (value == best_value && c.Index < best_index)) {
            best = candidate;
            best_value = value;
            best_index = c.Index;
        }
    }
    return best != nullptr ? As_Target(best) : TARGET_NONE;
}

void TechnoClass::Assign_Target(TARGET target)
{
    GAME_ASSERT(IsActive);
    // An unchanged target returns before the checks, so repeating an order does no work.
    if (target == Target) return;
    // An object told to attack itself aims at the ground it stands on instead, as a fine point
    // target. Cell targets are stored unchecked; for other kinds the number must name an active
    // map object with strength left, otherwise the target becomes none. This keeps dead things out
    // when an old target is restored.
    if (target == As_Target(this)) {
        target = Cell_As_Target(Cell_Of_Coord(Center_Coord()));
    } else if (target != TARGET_NONE && Target_Kind(target) != RTTI_CELL) {
        ObjectClass* object = As_Object(target);
        if (object == nullptr || !object->IsActive || object->Strength <= 0) target = TARGET_NONE;
    }
    Target = target;
}

// Makes the shot and all its side effects without asking about range, ammunition, rearming or
// cloak; that is the work of Can_Fire beforehand. A null answer does not mean that nothing
// happened: when the projectile cannot be placed on the map, the recoil, delay, sound and
// ammunition are still spent.
BulletClass* TechnoClass::Fire_At(TARGET target, int which)
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    const WeaponTypeClass* weapon = Weapon_Of(type, which);
    if (weapon == nullptr || EditorMode || target == TARGET_NONE) return nullptr;

    ObjectClass* object = As_Object(target);
    COORDINATE aim = object != nullptr ? object->Target_Coord() : As_Coord(target);
    COORDINATE muzzle = Fire_Coord(which);

    const BulletTypeClass* projectile = weapon->Projectile;
    int direction;
    // A projectile that can turn, or that is dropped, leaves along the firer's own direction, and
    // a dropped one starts at the centre instead of the muzzle. Any other is sent straight from
    // the muzzle to the aim point.
    if (projectile != nullptr && (projectile->ROT != 0 || projectile->IsDropping)) {
        direction = Fire_Direction();
        if (projectile->IsDropping) muzzle = Center_Coord();
    } else {
        direction = Facing256_Between(Coord_X(muzzle), Coord_Y(muzzle), Coord_X(aim), Coord_Y(aim));
    }

    int strength = weapon->Damage;
    // Only real damage is raised by the object's and the house's firepower. A healing weapon has
    // negative damage and heals by its plain amount.
    if (strength > 0) {
        strength = Scale_By(strength, FirepowerBias);
        if (House.Is_Valid()) strength = Scale_By(strength, House->FirepowerBias);
    }

    int warhead = weapon->Warhead != nullptr ? weapon->Warhead->ID : WARHEAD_NONE;
    BulletClass* bullet = new BulletClass(projectile != nullptr ? projectile->Type : BULLET_NONE, target, this,
                                          strength, warhead, weapon->Speed);
    if (bullet == nullptr) return nullptr;
    if (Is_Foot_Kind(What_Am_I()) && static_cast<const FootClass*>(this)->IsDriving) bullet->IsInaccurateShot = 1;
    // The bullet belongs to this function until it is on the map. If it cannot be placed it is
    // deleted here and the pointer cleared, so the caller never receives a dead record.
    if (!bullet->Unlimbo(muzzle, direction)) {
        delete bullet;
        bullet = nullptr;
    }

    if (type.HasTurret) {
        IsRecoiling = 1;
        Mark_On_Map(MARK_FORCE_REDRAW);
    }

    // The delay depends on the barrel that has just fired and on the ammunition before this shot,
    // so it is set before the barrel changes and before Ammo is lowered.
    ArmTimer = uint32_t(Rearm_Delay(IsRightBarrel));
    if (type.Is_Two_Shooter()) IsRightBarrel = !IsRightBarrel;

    int anim = weapon->Anim;
    // Eight pictures follow the named one, one for each eighth of a turn. Adding 16 rounds to the
    // nearest: facing 40 gives 56 >> 5 = 1, and facing 250 gives 266 >> 5 = 8, which the mask
    // brings back to 0.
    if (anim == ANIM_SAM_N) anim = ANIM_SAM_N + (((PrimaryFacing.Current_Facing() + 16) >> 5) & 7);
    if (anim == ANIM_MINIGUN_N) anim = ANIM_MINIGUN_N + (((Fire_Direction() + 16) >> 5) & 7);
    Sound_Effect_At(weapon->Report, muzzle, 1);
    if (anim != ANIM_NONE) {
        AnimClass* flash = new AnimClass(anim, muzzle, 0, 1);
        if (flash != nullptr) flash->Attach_To(this);
    }

    if (weapon->IsCharged) {
        ObjectClass* hit = nullptr;
        bool drawn = Electric_Zap(target, which, &hit, 0, nullptr);
        FiringStage.Step = 0;
        FiringStage.Timer = 0;
        FiringStage.Rate = 0;
        // Ammo has not been lowered yet, so 1 means that this is the last round. The building
        // keeps its charge while more rounds remain.
        if (What_Am_I() == RTTI_BUILDING && Ammo <= 1) static_cast<BuildingClass*>(this)->IsCharged = false;
        if (hit != nullptr) hit->Set_Flash(4);
        // A tick for the bolt to be seen before the map is drawn over it.
        Delay_Ticks(1);
        if (drawn) Map.Mark_For_Redraw(true);
    }

    if (Ammo > 0) --Ammo;
    Mark_On_Map(MARK_REDRAW);

    // Shooting gives the firer away. Only the local view changes: the
    // player sees the cells around a firer not yet seen.
    CELL cell = Cell_Of_Coord(Center_Coord());
    bool seen = (House == PlayerPtr || IsDiscoveredByPlayer) && Map.Is_Valid_Cell(cell) && Map[cell].IsRevealed;
    if (!seen && PlayerPtr != nullptr && Map.Is_Valid_Cell(cell)) {
        // Outside the normal game type the surroundings of an unseen firer are shown only to a
        // player whose own object is the target. In the normal type any shot reveals them.
        bool at_player = object != nullptr && object->Owner() == PlayerPtr->Type_Number();
        if (Session.Type == GAME_NORMAL || at_player) Map.Reveal_Area(cell, 2, PlayerPtr, false);
    }
    return bullet;
}

// Returns false and changes nothing when there is no new house or it already owns the object. The
// loss is booked and the old house's tracking undone while House still names the old owner; House
// changes only after the references have been detached, and IsOwnedByPlayer must follow it.
bool TechnoClass::Captured(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    if (house == nullptr || house == House) return false;
    if (Trigger.Is_Valid()) Trigger->Check_And_Fire(EVENT_ENTERED_BY, this);
    Record_Kill(nullptr);

    HouseClass* old = House;
    if (old != nullptr) old->Tracking_Remove(this);
    house->Tracking_Add(this);
    if (old != nullptr) {
        int previous = old->Type_Number();
        if (Is_House_Number(previous)) {
            // The new owner's count is raised here because Record_Kill was called without a source
            // and so credited nobody.
            if (What_Am_I() == RTTI_BUILDING) {
                ++house->BuildingsDestroyed[previous];
                ++house->BuildingsDestroyedTotal;
            } else {
                ++house->UnitsDestroyed[previous];
                ++house->UnitsDestroyedTotal;
            }
        }
        old->LastDamagedBy = uint8_t(house->Type_Number());
    }
    Detach_All(false);
    House = house;
    IsOwnedByPlayer = house == PlayerPtr;
    return true;
}

// --- target selection, firing and damage that are no slots ---

uint32_t Threat_Kind_Set(ThreatType threat)
{
    // The kinds add up: each flag brings in its own and none takes any out. If the result is
    // empty, Evaluate_Object turns down every candidate.
    uint32_t kinds = 0;
    if ((threat & THREAT_NEUTRAL) != 0) {
        kinds = Kind_Bit(RTTI_BUILDING) | Kind_Bit(RTTI_INFANTRY) | Kind_Bit(RTTI_UNIT);
    }
    if ((threat & THREAT_AIRCRAFT) != 0) kinds |= Kind_Bit(RTTI_AIRCRAFT);
    if ((threat & (THREAT_CAPTURABLE | 0x3D60)) != 0) kinds |= Kind_Bit(RTTI_BUILDING);
    if ((threat & 0x2108) != 0) kinds |= Kind_Bit(RTTI_INFANTRY);
    if ((threat & THREAT_VEHICLES) != 0) kinds |= Kind_Bit(RTTI_UNIT);
    if ((threat & THREAT_DEFENSES) != 0) kinds |= Kind_Bit(RTTI_BUILDING);
    if ((threat & THREAT_SHIPS) != 0) kinds |= Kind_Bit(RTTI_VESSEL);
    return kinds;
}

namespace {

// The house's Which_Zone is not -1 there (the base or a zone around it),
// without the facing that tells the zones apart.
bool In_Base_Zones(const HouseClass& house, COORDINATE coord)
{
    if (coord == 0) return false;
    const int64_t distance = Distance_Between(house.BaseCenter, coord);
    // The outer limit is four times the base radius, so with a radius of 1024 everything up to
    // 4096 leptons counts as near the base. The product is formed in 64 bits so that a large
    // radius does not overflow.
    return distance <= house.BaseRadius || distance <= 4 * int64_t(house.BaseRadius);
}

}  // namespace

// Collects what stays the same while one search rates many candidates, so it is worked out once.
// The facts hold the searcher's place, house and weapons at this moment and must not be kept for a
// later search.
TechnoClass::SearchFacts TechnoClass::Search_Facts() const
{
    GAME_ASSERT(IsActive);
    SearchFacts facts{};
    facts.Centre = Center_Coord();
    facts.Owner = House.Is_Valid() ? static_cast<HouseClass*>(House) : nullptr;
    facts.Damage = Average_Damage(-1);
    facts.Kind = What_Am_I();
    facts.Type = &Techno_Type_Class();
    facts.Dog = facts.Kind == RTTI_INFANTRY && static_cast<const InfantryTypeClass*>(facts.Type)->IsCanine;
    facts.Sam = facts.Kind == RTTI_BUILDING && facts.Type->ID == BUILDING_SAM;
    facts.ShipyardsOnly = facts.Kind == RTTI_VESSEL && facts.Type->ID == 0;
    const bool serves_base = facts.Kind == RTTI_BUILDING ||
                             (Is_Foot_Kind(facts.Kind) && static_cast<const FootClass*>(this)->Team.Is_Valid());
    // True for a human's buildings and for a human's units that belong to a team. For those,
    // Evaluate_Object leaves unarmed buildings alone.
    facts.PersonsBase = serves_base && facts.Owner != nullptr && facts.Owner->IsHuman;
    facts.Suppressing = facts.Type->Primary != nullptr && facts.Type->Primary->IsSuppressing;
    return facts;
}

bool TechnoClass::Evaluate_Object(ThreatType threat, uint32_t kinds, int range, const TechnoClass* object,
                                  int& value, int zone) const
{
    // Gathers the facts anew on each call, which suits a single question. A loop over candidates
    // should gather them once and use the other form.
    return Evaluate_Object(Search_Facts(), threat, kinds, range, object, value, zone);
}

// Every test that turns the candidate down is free of effects, so they are
// taken cheapest first; the rating itself is the same whatever their order.
bool TechnoClass::Evaluate_Object(const SearchFacts& facts, ThreatType threat, uint32_t kinds, int range,
                                  const TechnoClass* object, int& value, int zone) const
{
    GAME_ASSERT(IsActive);
    value = 0;
    if (object == nullptr || !object->IsActive || object->IsInLimbo) return false;
    if (object->CloakState == CLOAKED || object->Mission == MISSION_HARMLESS) return false;
    const RTTIType kind = object->What_Am_I();
    if ((kinds & Kind_Bit(kind)) == 0) return false;

    HouseClass* const house = facts.Owner;
    const HousesType owner = object->Owner();
    if (house != nullptr && house->Is_Ally(owner)) {
        // A healer accepts an ally that is below full health. Everyone else turns allies down, and
        // that includes an unarmed searcher, whose average damage is 0.
        if (facts.Damage >= 0 || object->Health_Ratio() >= FixedClass(1, 1)) return false;
    }

    const COORDINATE centre = object->Center_Coord();
    const CELL cell = Cell_Of_Coord(centre);
    // Only a zone above 0 restricts anything, so both 0 and -1 let every zone pass.
    if (zone > 0 && Map.Is_Valid_Cell(cell) && Map[cell].ZoneNumber != zone) return false;

    // Above 0 the range is a distance from the searcher's centre, at 0 either weapon must reach
    // the object from its muzzle, and below 0 there is no limit.
    if (range > 0) {
        if (Distance_Between(facts.Centre, object->Target_Coord()) > range) return false;
    } else if (range == 0) {
        if (!In_Range_Of_Object(object, 0) && !In_Range_Of_Object(object, 1)) return false;
    }

    if (Session.Type == GAME_NORMAL) {
        // In the normal game type an object the player has not discovered is no target, unless it
        // is the player's own or an aircraft.
        bool known = (PlayerPtr != nullptr && object->House == PlayerPtr) || object->IsDiscoveredByPlayer ||
                     kind == RTTI_AIRCRAFT;
        if (!known) return false;
    }

    const TechnoTypeClass& type = object->Techno_Type_Class();
    if (!type.IsTargetable) return false;
    if (kind == RTTI_INFANTRY && type.ID == INFANTRY_SPY && !facts.Dog) return false;
    if (kind == RTTI_AIRCRAFT && object->Height == 0 && facts.Sam) return false;

    if ((threat & THREAT_NEUTRAL) != 0 && owner != HOUSE_NEUTRAL) return false;
    if ((threat & THREAT_CAPTURABLE) != 0) {
        if (kind != RTTI_BUILDING || !static_cast<const BuildingTypeClass&>(type).IsCapturable) return false;
    }
    if (facts.ShipyardsOnly) {
        if (kind != RTTI_BUILDING || (type.ID != BUILDING_SYRD && type.ID != BUILDING_SPEN)) return false;
    }
    if (facts.PersonsBase && kind == RTTI_BUILDING && type.Primary == nullptr) return false;
    if ((threat & THREAT_ORE_TARGETS) != 0) {
        if (kind == RTTI_BUILDING) {
            if (static_cast<const BuildingTypeClass&>(type).Storage <= 0) return false;
        } else if (kind == RTTI_UNIT) {
            if (!static_cast<const UnitTypeClass&>(type).IsHarvester) return false;
        } else {
            return false;
        }
    }

    // Rules values and bonuses may be large: the worth is kept in 64 bits
    // and held to what an int holds.
    int64_t worth = int64_t(object->Target_Value()) + object->TargetBonus;
    // An enemy's object gains a fixed 500 before being tripled, so even one of little value
    // outranks most others: 20 becomes 1560.
    if (house != nullptr && house->Enemy != 255 && owner == house->Enemy) worth = (worth + 500) * 3;
    if (kind == RTTI_BUILDING) {
        const BuildingTypeClass& building = static_cast<const BuildingTypeClass&>(type);
        if ((threat & THREAT_FAKES) != 0 && !Is_Decoy_Type(building.ID)) {
            worth = 0;
        }
        if ((threat & THREAT_POWER) != 0) {
            // Under a power search, output dominates: a plant giving 100 gains 100000. A building
            // without output drops to 0, and the test for zero below then refuses it; the decoy
            // and factory filters work through the same zero.
            worth = building.PowerOutput > 0 ? worth + 1000 * int64_t(building.PowerOutput) : 0;
        }
        if ((threat & THREAT_FACTORIES) != 0 && building.ProductKind == RTTI_NONE) worth = 0;
    }
    if ((threat & THREAT_DEFENSES) != 0 && type.Primary == nullptr) worth = 0;
    worth = Clamp_Int(worth);

    if (facts.Suppressing) {
        FixedClass factor = Friendly_Fire_Factor(cell);
        if (factor != FixedClass(1, 1)) worth = Scale_By(int(worth), factor);
    }
    if (house != nullptr && In_Base_Zones(*house, centre)) worth = Scale_By(int(worth), Rules.BaseBias);
    if (worth == 0) return false;

    int cells = Distance_Between(facts.Centre, centre) / 256;
    // The extra 1 avoids a division by zero for something in the same cell and makes worth fall
    // with distance: 1560 is 49920000 at no distance and 12480000 at 3 cells. A negative worth
    // still rates 1, so the object can be chosen when there is nothing else.
    worth = worth * 32000 / (cells + 1);
    value = worth < 1 ? 1 : Clamp_Int(worth);
    return true;
}

bool TechnoClass::Evaluate_Cell(ThreatType threat, uint32_t kinds, CELL cell, int range, TechnoClass*& object,
                                int& value, int zone) const
{
    return Evaluate_Cell(Search_Facts(), threat, kinds, cell, range, object, value, zone);
}

// Rates only the first occupier that fits: one that is not an ally for a searcher that does
// damage, a hurt ally for a healer. A searcher with an average damage of 0 finds nobody. The
// object is set even if its rating then fails, so callers must look at the answer first. The
// cell's zone has been checked already, hence the -1 in the inner call.
bool TechnoClass::Evaluate_Cell(const SearchFacts& facts, ThreatType threat, uint32_t kinds, CELL cell, int range,
                                TechnoClass*& object, int& value, int zone) const
{
    GAME_ASSERT(IsActive);
    object = nullptr;
    value = 0;
    if (!Map.Is_Valid_Cell(cell) || !Map.In_Playfield(cell)) return false;
    const CellClass& place = Map[cell];
    if (zone != 0 && place.ZoneNumber != zone) return false;

    const int damage = facts.Damage;
    for (ObjectClass* occupier = place.OccupierPtr; occupier != nullptr; occupier = occupier->Next) {
        if (occupier == this || !Is_Combat_Kind(occupier->What_Am_I())) continue;
        TechnoClass* techno = static_cast<TechnoClass*>(occupier);
        bool ally = facts.Owner != nullptr && facts.Owner->Is_Ally(techno);
        if ((damage > 0 && !ally) || (damage < 0 && ally && techno->Health_Ratio() < FixedClass(1, 1))) {
            object = techno;
            return Evaluate_Object(facts, threat, kinds, range, techno, value, -1);
        }
    }
    return false;
}

// Only computer houses whose difficulty settings allow it go for walls. The primary weapon needs a
// warhead that breaks them, and its projectile, if it has one, must be able to hit the ground.
bool TechnoClass::Breaks_Walls() const
{
    GAME_ASSERT(IsActive);
    if (!House.Is_Valid() || House->IsHuman) return false;
    if (!Rules.Diff[House->Difficulty % DIFFICULTY_COUNT].IsWallDestroyer) return false;
    const WeaponTypeClass* primary = Techno_Type_Class().Primary;
    if (primary == nullptr || primary->Warhead == nullptr || !primary->Warhead->IsWallBreaker) return false;
    return primary->Projectile == nullptr || primary->Projectile->IsAntiGround;
}

int TechnoClass::Evaluate_Wall_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    if (!Breaks_Walls() || !Map.Is_Valid_Cell(cell)) return 0;
    const CellClass& place = Map[cell];
    if (place.OverlayType == CELL_OVERLAY_NONE) return 0;
    const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(place.OverlayType);
    if (overlay == nullptr || !overlay->IsWall || House->Is_Ally(int(place.OwnerHouse))) return 0;
    int distance = Distance_Between(Center_Coord(), Cell_Center_Coord(cell));
    int range = Weapon_Range(0);
    if (distance > range) return 0;
    // A nearer wall is worth more: with a range of 1024 one at 700 leptons scores 324. A wall
    // exactly at the limit scores 0, and the search then passes over it.
    return range - distance;
}

FixedClass TechnoClass::Friendly_Fire_Factor(CELL cell) const
{
    GAME_ASSERT(IsActive);
    FixedClass factor(1, 1);
    const WeaponTypeClass* primary = Techno_Type_Class().Primary;
    if (primary == nullptr || !primary->IsSuppressing) return factor;
    // Rounds the range to whole cells: 512 gives (512 + 128) / 256 = 2, and as the loop stops
    // before that, only the 8 neighbours are looked at. The target's own cell is not examined.
    int reach = (Rules.FireSupressRange + 128) / 256;
    for (int r = 1; r < reach; ++r) {
        auto check = [&](int dx, int dy) {
            CELL around = Offset_Cell(cell, dx, dy);
            if (around < 0 || !Map.In_Playfield(around)) return;
            const BuildingClass* building = Map[around].Building_Here();
            if (building != nullptr && House.Is_Valid() && House->Is_Ally(building)) {
                // Halved once for every cell that holds a friendly building, so one building
                // covering several of these cells counts several times. The raw factor goes from
                // 256 to 128 to 64, and after nine halvings it is 0, which makes Evaluate_Object
                // refuse the target.
                factor = FixedClass::From_Raw(uint16_t(factor.Raw() / 2));
            }
        };
        for (int x = -r; x <= r; ++x) {
            check(x, -r);
            check(x, r);
        }
        for (int y = -r + 1; y <= r - 1; ++y) {
            check(-r, y);
            check(r, y);
        }
    }
    return factor;
}

// Any slot number but 0 and 1, normally -1, asks for the mean of both weapons, while a single
// weapon counts in full. Damage 40 with damage -20 averages 10. The sign matters more than the
// size: below 0 marks a healer in the searches.
int TechnoClass::Average_Damage(int which) const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    if (which == 0) return type.Primary != nullptr ? type.Primary->Damage : 0;
    if (which == 1) return type.Secondary != nullptr ? type.Secondary->Damage : 0;
    if (type.Primary != nullptr && type.Secondary != nullptr) {
        return int((int64_t(type.Primary->Damage) + type.Secondary->Damage) / 2);
    }
    if (type.Primary != nullptr) return type.Primary->Damage;
    if (type.Secondary != nullptr) return type.Secondary->Damage;
    return 0;
}

void TechnoClass::Rally_Defenders(TechnoClass* attacker)
{
    GAME_ASSERT(IsActive);
    if (attacker == nullptr || !House.Is_Valid()) return;
    if (House->Is_Ally(attacker) || House->IsHuman) return;
    if (Session.Type == GAME_NORMAL && Is_Weapon_Equipped()) return;
    RTTIType kind = attacker->What_Am_I();
    if (kind != RTTI_INFANTRY && kind != RTTI_UNIT) return;
    if (attacker->Techno_Type_Class().IsHarmlessSource) return;
    FootClass* raider = static_cast<FootClass*>(attacker);
    // The timer sits on the raider, so while it runs, other units it hits do not call for help
    // again. A building that is hit still does.
    if (Is_Foot_Kind(What_Am_I()) && raider->RallyTimer.Value() != 0) return;

    // The house's less important teams let their members go to the defence.
    Suspend_Low_Priority_Teams(Rules.SuspendPriority, House);

    // Help is measured against twice the attacker's threat. Members freed from teams just above
    // can already be chosen below, which is why the teams are suspended first.
    int64_t budget = 2 * int64_t(attacker->Threat_Value());
    int armor = attacker->Techno_Type_Class().Armor;
    CELL home = Cell_Of_Coord(Center_Coord());
    int zone = Map.Is_Valid_Cell(home) ? Map[home].ZoneNumber : 0;

    struct Defender {
        FootClass* Object;
        int Rating;
    } list[6];
    int listed = 0;
    auto consider = [&](FootClass* foot) {
        if (budget <= 0 || foot == nullptr || !foot->IsActive || foot->IsInLimbo) return;
        if (foot->House.ID != House.ID || !foot->Is_Weapon_Equipped()) return;
        MissionType mission = foot->Mission;
        if (mission == MISSION_HARMLESS || mission == MISSION_STICKY || mission == MISSION_SLEEP ||
            mission == MISSION_GUARD_AREA) {
            return;
        }
        const WarheadTypeClass* warhead = foot->Techno_Type_Class().Primary->Warhead;
        if (warhead == nullptr || armor < 0 || armor >= WARHEAD_ARMOR_COUNT || warhead->Verses[armor].Raw() == 0) {
            return;
        }
        CELL cell = Cell_Of_Coord(foot->Center_Coord());
        if (!Map.Is_Valid_Cell(cell) || Map[cell].ZoneNumber != zone) return;
        int rating = foot->Defender_Rating(attacker);
        if (rating == 0) return;
        if (rating < 0) {
            // A negative rating is not listed but lowers what is still needed: a budget of 20 and
            // a rating of -8 leave 12. Once nothing is needed the remaining objects are skipped,
            // and no one is sent.
            budget += rating;
            return;
        }
        if (listed < 6) {
            list[listed++] = {foot, rating};
            return;
        }
        // The list is full, so the weakest entry gives way, and only to a strictly better one;
        // among equals the one found earlier stays.
        int lowest = 0;
        for (int index = 1; index < listed; ++index) {
            if (list[index].Rating < list[lowest].Rating) lowest = index;
        }
        if (rating > list[lowest].Rating) list[lowest] = {foot, rating};
    };
    for (int position = 0; position < Infantry.Count(); ++position) consider(Infantry.Active_Ptr(position));
    for (int position = 0; position < Units.Count(); ++position) consider(Units.Active_Ptr(position));

    if (budget <= 0) return;
    // Highest rating first; equal ratings keep the order they were found in.
    for (int index = 1; index < listed; ++index) {
        Defender entry = list[index];
        int slot = index;
        while (slot > 0 && list[slot - 1].Rating < entry.Rating) {
            list[slot] = list[slot - 1];
            --slot;
        }
        list[slot] = entry;
    }
    int64_t sent = 0;
    // Defenders are sent until their threat exceeds the budget: with a budget of 20 and a threat
    // of 8 each, the sums are 8, 16 and 24, so three go.
    for (int index = 0; index < listed && sent <= budget; ++index) {
        list[index].Object->Assign_Mission(MISSION_RESCUE);
        list[index].Object->Assign_Target(As_Target(attacker));
        sent += list[index].Object->Threat_Value();
    }
    // The pause starts only if enough help was found; otherwise the next hit may call for more. A
    // delay factor of one quarter gives (900 * 64 + 128) >> 8 = 225.
    if (sent > budget) raider->RallyTimer = uint32_t(Scale_By(900, Rules.BaseDefenseDelay));
}

int TechnoClass::Anti_Air_Value() const
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass& type = Techno_Type_Class();
    const WeaponTypeClass* weapon = type.Primary;
    if (weapon == nullptr || weapon->Projectile == nullptr || !weapon->Projectile->IsAntiAir) return 0;
    if (weapon->Warhead == nullptr) return 0;
    int64_t hit = (int64_t(weapon->Damage) * weapon->Warhead->Verses[ARMOR_LIGHT].Raw() + 128) >> 8;
    // Range times effective damage over the firing interval. A range of 1024, damage 50 at full
    // effect and a divisor of 25 give 2048, and dividing by 50 at the end leaves 40; a type with
    // two shots gets 81, since the doubling comes before that division.
    int64_t value = int64_t(weapon->Range) * hit / weapon->ROF_Divisor();
    if (type.Is_Two_Shooter()) value *= 2;
    return Clamp_Int(value / 50);
}

int TechnoClass::Anti_Armor_Value() const
{
    GAME_ASSERT(IsActive);
    return Ground_Weapon_Value(ARMOR_HEAVY);
}

int TechnoClass::Anti_Infantry_Value() const
{
    GAME_ASSERT(IsActive);
    return Ground_Weapon_Value(ARMOR_NONE);
}

// The armour number indexes the warhead's table directly and must lie within it; the two callers
// pass fixed kinds. Range counts up to 1024 leptons, so very long reach earns nothing extra, while
// a wider spread does. An inaccurate projectile halves the value.
int TechnoClass::Ground_Weapon_Value(int armor) const
{
    const TechnoTypeClass& type = Techno_Type_Class();
    const WeaponTypeClass* weapon = type.Primary;
    if (weapon == nullptr || weapon->Projectile == nullptr || !weapon->Projectile->IsAntiGround) return 0;
    if (weapon->Warhead == nullptr) return 0;
    int64_t hit = (int64_t(weapon->Damage) * weapon->Warhead->Verses[armor].Raw() + 128) >> 8;
    int64_t range = weapon->Range < 1024 ? weapon->Range : 1024;
    int64_t value = range * hit * weapon->Warhead->Spread / weapon->ROF_Divisor();
    if (type.Is_Two_Shooter()) value *= 2;
    if (weapon->Projectile->IsInaccurate) value /= 2;
    return Clamp_Int(value / 50);
}

int TechnoClass::Choose_Weapon(TARGET target) const
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return 0;
    // Targets that are no map object, such as a cell, are scored as if they had wooden armour.
    int armor = ARMOR_WOOD;
    switch (Target_Kind(target)) {
        case RTTI_AIRCRAFT:
        case RTTI_BUILDING:
        case RTTI_INFANTRY:
        case RTTI_TERRAIN:
        case RTTI_UNIT:
        case RTTI_VESSEL: {
            const ObjectClass* object = As_Object(target);
            if (object != nullptr) armor = object->Type_Class().Armor;
            break;
        }
        default: break;
    }
    int score[2] = {0, 0};
    for (int which = 0; which < 2; ++which) {
        FireErrorType answer = Can_Fire(target, which);
        if (answer == FIRE_NO_TARGET || answer == FIRE_ILLEGAL) continue;
        const WeaponTypeClass* weapon = Weapon_Of(Techno_Type_Class(), which);
        if (weapon == nullptr || weapon->Warhead == nullptr || armor < 0 || armor >= WARHEAD_ARMOR_COUNT) continue;
        // Effect against the armour is put on a scale of 1000 and doubled when in range. A
        // secondary at three quarters, in range, scores 750 * 2 = 1500 and beats a primary at full
        // effect that is out of range with 1000. Ties go to the primary, as does the case where
        // neither weapon may fire.
        score[which] = (weapon->Warhead->Verses[armor].Raw() * 1000 + 128) >> 8;
        if (In_Range_Of_Target(target, which)) score[which] *= 2;
    }
    return score[1] > score[0] ? 1 : 0;
}

void TechnoClass::Destroy_Passengers(TechnoClass* source)
{
    GAME_ASSERT(IsActive);
    while (Cargo.Is_Something_Attached()) {
        // Each passenger is unhooked before it is deleted, so the hold never points at a dead
        // record, and its loss is recorded while it still exists.
        ObjectClass* passenger = Cargo.Detach_First();
        if (passenger == nullptr) break;
        passenger->Record_Kill(source);
        delete passenger;
    }
}

// --- debug screen ---

void TechnoClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(10, 7);
    mono->Printf("%2d", int(FiringStage.Rate));
    mono->Set_Cursor(14, 7);
    mono->Printf("%2d", int(FiringStage.Step));
    mono->Set_Cursor(49, 1);
    mono->Printf("%3d", int(Ammo));
    mono->Set_Cursor(71, 1);
    mono->Printf("$%4d", int(PurchasePrice));
    mono->Set_Cursor(54, 1);
    mono->Printf("%3d", int(ArmTimer.Value()));
    if (Cargo.CargoHold != nullptr) {
        mono->Set_Cursor(1, 5);
        mono->Printf("%08X", unsigned(As_Target(Cargo.CargoHold)));
    }
    if (Target != TARGET_NONE) {
        mono->Set_Cursor(29, 3);
        mono->Printf("%08X", unsigned(Target));
    }
    if (SuspendedTarget != TARGET_NONE) {
        mono->Set_Cursor(38, 3);
        mono->Printf("%08X", unsigned(SuspendedTarget));
    }
    if (ArchiveTarget != TARGET_NONE) {
        mono->Set_Cursor(69, 5);
        mono->Printf("%08X", unsigned(ArchiveTarget));
    }
    mono->Set_Cursor(47, 3);
    mono->Printf("%02X:%02X", unsigned(PrimaryFacing.Current_Facing()), unsigned(PrimaryFacing.Desired_Facing()));
    mono->Set_Cursor(64, 1);
    mono->Printf("%d(%d)", int(CloakState), int(CloakStage.Step));

    // The boxes read the same word that is saved, so bit numbers here must follow Flag_Word. Bit
    // 10 is never set there, and its box therefore looks the same at all times.
    uint32_t flags = Flag_Word();
    auto box = [&](int bit, int x, int y) { mono->Fill_Attribute(x, y, 12, 1, (flags >> bit) & 1 ? 112 : 2); };
    for (int bit = 0; bit <= 2; ++bit) box(bit, 14, 15 + bit);
    for (int bit = 3; bit <= 7; ++bit) box(bit, 27, 13 + bit - 3);
    for (int bit = 8; bit <= 11; ++bit) box(bit, 40, 13 + bit - 8);
    mono->Set_Cursor(47, 17);
    mono->Printf("%3d", int(InvulnerabilityTimer.Value()));
    mono->Fill_Attribute(40, 17, 12, 1, InvulnerabilityTimer.Value() != 0 ? 112 : 2);
    RadioClass::Debug_Dump(mono);
}

// --- saved record ---

uint32_t TechnoClass::Flag_Word() const
{
    // Bit 10 is left out and stays zero in the saved word. Set_Flag_Word must name the same
    // positions; a change to one without the other would swap flags when a game is loaded.
    return uint32_t(IsSurplus) | uint32_t(IsProvoked) << 1 | uint32_t(CanCloak) << 2 | uint32_t(IsPrimary) << 3 |
           uint32_t(IsOnLoan) << 4 | uint32_t(HasEnteredMap) << 5 | uint32_t(IsRecoiling) << 6 |
           uint32_t(IsTethered) << 7 | uint32_t(IsOwnedByPlayer) << 8 | uint32_t(IsDiscoveredByPlayer) << 9 |
           uint32_t(IsOutOfOre) << 11 | uint32_t(IsRightBarrel) << 12;
}

void TechnoClass::Set_Flag_Word(uint32_t flags)
{
    IsSurplus = flags & 1;
    IsProvoked = (flags >> 1) & 1;
    CanCloak = (flags >> 2) & 1;
    IsPrimary = (flags >> 3) & 1;
    IsOnLoan = (flags >> 4) & 1;
    HasEnteredMap = (flags >> 5) & 1;
    IsRecoiling = (flags >> 6) & 1;
    IsTethered = (flags >> 7) & 1;
    IsOwnedByPlayer = (flags >> 8) & 1;
    IsDiscoveredByPlayer = (flags >> 9) & 1;
    IsOutOfOre = (flags >> 11) & 1;
    IsRightBarrel = (flags >> 12) & 1;
}

static_assert(sizeof(TechnoClass::DiscoveredBy) == 4, "the saved mask is a word");

// One routine serves both saving and loading, as the pairs of reading and storing functions show,
// so the order and byte sizes here are the layout of the record. Moving or resizing a field breaks
// saved games. Values are only stored here; whether they name something that exists is settled in
// Decode_Pointers.
void TechnoClass::Walk(RecordWalker& w)
{
    RadioClass::Walk(w);
    w.Bits("Flasher",
           [&] { return uint32_t(Flasher.FlashCount) | uint32_t(Flasher.IsLit) << 7; },
           [&](uint32_t v) {
               Flasher.FlashCount = v & 0x7F;
               Flasher.IsLit = (v >> 7) & 1;
           },
           4);
    FiringStage.Walk(w, "FiringStage.Step", "FiringStage.Timer", "FiringStage.Rate");
    Cargo.Walk(w);
    Walk_Door(w, Door);
    w.Int("TargetBonus", TargetBonus, 2);
    w.Bits("Flags", [&] { return Flag_Word(); }, [&](uint32_t v) { Set_Flag_Word(v); }, 4);
    w.Bits("DiscoveredBy", [&] { return DiscoveredBy; }, [&](uint32_t v) { DiscoveredBy = v; }, 4);
    Walk_Fixed(w, "ArmorBias", ArmorBias);
    Walk_Fixed(w, "FirepowerBias", FirepowerBias);
    Walk_Countdown(w, "IdleTimer", IdleTimer);
    Walk_Countdown(w, "InvulnerabilityTimer", InvulnerabilityTimer);
    w.Int("SpiedByMask", SpiedByMask, 4);
    w.Target("ArchiveTarget", ArchiveTarget);
    // The house is saved as its heap slot, with -1 for none. The limits keep the number inside the
    // heap, but the slot may still be empty.
    w.Int("House", House.ID, 4, -1, HOUSE_HEAP_SIZE - 1);
    w.Int("CloakState", CloakState, 1, UNCLOAKED, UNCLOAKING);
    CloakStage.Walk(w, "CloakStage.Step", "CloakStage.Timer", "CloakStage.Rate");
    Walk_Countdown(w, "CloakDelayTimer", CloakDelayTimer);
    w.Target("Target", Target);
    w.Target("SuspendedTarget", SuspendedTarget);
    w.Int("PrimaryFacing.Current", PrimaryFacing.Current, 1);
    w.Int("PrimaryFacing.Desired", PrimaryFacing.Desired, 1);
    Walk_Countdown(w, "ArmTimer", ArmTimer);
    w.Int("Ammo", Ammo, 4);
    w.Int("PurchasePrice", PurchasePrice, 4);

}

void TechnoClass::Code_Pointers()
{
    // The walk writes every reference as a target number from the live
    // pointer, so nothing needs turning into numbers first.
    RadioClass::Code_Pointers();
}

void TechnoClass::Decode_Pointers()
{
    // The base class goes first, then the radio contact and the cargo. This has to run once all
    // records are loaded, since a target may name an object read later than this one.
    RadioClass::Decode_Pointers();
    Decode_Radio();
    Cargo.Decode_Pointers();
    if (House.ID != -1 && !Houses.Is_Allocated(House.ID)) {
        Decode_Failed("House", Build_Target(RTTI_HOUSE, uint32_t(House.ID)));
        // After the report the house becomes none, so the many tests of House.Is_Valid in this
        // class take their path for an object without an owner.
        House.ID = -1;
    }
    // The current target is decoded strictly because Detach clears it when the thing leaves. The
    // other two may rightly name something gone, since Detach clears SuspendedTarget only while a
    // mission is suspended and does not touch ArchiveTarget.
    Decode_Target("Target", Target);
    Decode_Kept_Target("SuspendedTarget", SuspendedTarget);
    Decode_Kept_Target("ArchiveTarget", ArchiveTarget);
}
