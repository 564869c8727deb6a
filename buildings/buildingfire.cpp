// A building defending itself: guarding and looking for a target, the
// attack that turns the turret, waits for power and charge and fires, the
// surface-to-air site's own sequence of raising, aiming, firing and
// lowering, and which targets a building may hold.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/facing.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/aircraft.h"

#include <cstdlib>

using namespace building_detail;

namespace {


// How far a turret may point off its target and still fire.
constexpr int FACING_TOLERANCE = 8;
// A unit entering the depot this close to its centre is asked whether it
// would be repaired.
constexpr int DEPOT_REACH = 64;

// The site's stages: the first run raises it a step from 33 to 34, the
// second lowers it from 32 over 34 back to rest; two frames a step.
constexpr int SAM_FIRST_STAGE = 33;
constexpr int SAM_SECOND_STAGE = 32;
constexpr int SAM_HELD_STAGE = 34;
constexpr int SAM_STAGE_RATE = 2;

int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

// A building without a valid house counts as unpowered. A fraction of exactly 1 is enough,
// anything below it is not.
bool Full_Power(const BuildingClass* building)
{
    return building->House.Is_Valid() && building->House->Power_Fraction() >= FixedClass(1, 1);
}

// Takes null and answers false, so Mission_Guard can hand over its radio contact unchecked and
// read the contact's mission only after this has passed.
bool Is_Combat_Object(const RadioClass* object)
{
    if (object == nullptr) return false;
    RTTIType kind = object->What_Am_I();
    return kind == RTTI_AIRCRAFT || kind == RTTI_BUILDING || kind == RTTI_INFANTRY || kind == RTTI_UNIT ||
           kind == RTTI_VESSEL;
}

// The direction from the building's centre to the target.
int Direction_To(const BuildingClass* building, TARGET target)
{
    COORDINATE from = building->Center_Coord();
    COORDINATE to = As_Coord(target);
    return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

// Sets only the desired facing. Turret_Logic does the turning, a step each tick, so the turret is
// not on target when this returns.
void Face(BuildingClass* building, TARGET target)
{
    building->PrimaryFacing.Set_Desired(uint8_t(Direction_To(building, target)));
}

bool Is_Turning(const BuildingClass* building)
{
    return building->PrimaryFacing.Desired_Facing() != building->PrimaryFacing.Current_Facing();
}

// An aircraft standing on the ground has height 0 and does not count, so the site lets go of one
// that lands.
bool Is_Flying_Aircraft(TARGET target)
{
    const AircraftClass* aircraft = As_Aircraft(target);
    return aircraft != nullptr && aircraft->Height > 0;
}

// The target is dropped first, then guard is queued and started at once. Without the last call the
// mission would wait until Per_Tick_Logic finds IsCycleComplete set.
void Back_To_Guard(BuildingClass* building)
{
    building->Assign_Target(TARGET_NONE);
    building->Assign_Mission(MISSION_GUARD);
    building->Start_Queued_Mission();
}

// Rate and timer are both set, since Hold_Stage leaves both at 0 and a new run has to start from
// that.
void Start_Stage_Run(BuildingClass* building, int stage)
{
    building->FiringStage.Step = stage;
    building->FiringStage.Rate = SAM_STAGE_RATE;
    building->FiringStage.Timer = SAM_STAGE_RATE;
}

void Hold_Stage(BuildingClass* building)
{
    building->FiringStage.Timer = 0;
    building->FiringStage.Rate = 0;
}

// The surface-to-air site: raised, turned onto an aircraft in the air,
// firing both missiles, and lowered again when it loses power or is
// jammed.
int Mission_SAM_Attack(BuildingClass* building)
{
    const BuildingTypeClass& type = *building->Class;
    // Low power cripples the site only if its type needs power, while jamming cripples it in
    // either case. IsJammed is renewed by Per_Tick_Logic every 15 frames, so it can lag a little
    // behind the jammer.
    bool crippled = (type.IsPowered && !Full_Power(building)) || building->IsJammed;
    TARGET target = building->Target;

    switch (building->MissionStatus) {
        case 0:
            // Lets Per_Tick_Logic start a queued mission while the site is down. A crippled site
            // stays in this state and is not raised.
            building->IsCycleComplete = 1;
            if (crippled) return 7;
            Start_Stage_Run(building, SAM_FIRST_STAGE);
            building->MissionStatus = 1;
            return 1;

        case 1:
            // Once up, the stage is frozen, and current and desired facing are both set to 0. They
            // then agree, so the aiming state does not first wait for an old turn to end.
            if (building->FiringStage.Step == SAM_HELD_STAGE) {
                Hold_Stage(building);
                building->PrimaryFacing.Set_Current(0);
                building->PrimaryFacing.Set_Desired(0);
                building->MissionStatus = 2;
            }
            return 1;

        case 2:
            // Tested before the target, so a crippled site starts lowering even with an aircraft
            // still in the air.
            if (crippled) {
                building->MissionStatus = 4;
                return 1;
            }
            if (!Is_Flying_Aircraft(target)) {
                Back_To_Guard(building);
                return 15;
            }
            // A new direction is taken only when the last turn has ended, and firing needs an
            // exact match here. With the turret at 64 and the aircraft at 70, the desired facing
            // becomes 70; at 70 the direction is worked out again, and only if it is still 70 does
            // the state move on to 3.
            if (!Is_Turning(building)) {
                int direction = Direction_To(building, target);
                if (direction != building->PrimaryFacing.Current_Facing()) {
                    building->PrimaryFacing.Set_Desired(uint8_t(direction));
                } else {
                    building->MissionStatus = 3;
                }
            }
            return 1;

        case 3:
            // The aircraft may have landed or gone since it was aimed at. With the target cleared,
            // state 2 finds nothing flying on the next call and goes back to guard.
            if (!Is_Flying_Aircraft(target)) {
                building->Assign_Target(TARGET_NONE);
                building->MissionStatus = 2;
                return 1;
            }
            switch (building->Can_Fire(target, 0)) {
                case FIRE_OK:
                    // One answer, asked for weapon 0, releases both shots. The site then returns
                    // to state 2 to aim afresh.
                    building->Fire_At(target, 0);
                    building->Fire_At(target, 1);
                    building->MissionStatus = 2;
                    break;
                case FIRE_FACING: building->MissionStatus = 2; break;
                case FIRE_NO_TARGET:
                case FIRE_ILLEGAL:
                case FIRE_OUT_OF_RANGE:
                    building->Assign_Target(TARGET_NONE);
                    building->MissionStatus = 2;
                    break;
                // Other answers, such as rearming or busy, keep state 3, so the question is put
                // again on the next call.
                default: break;
            }
            return 1;

        case 4:
            // The turret goes back to facing 0, where it stood after rising, before the lowering
            // run starts.
            if (!Is_Turning(building)) {
                if (building->PrimaryFacing.Current_Facing() != 0) {
                    building->PrimaryFacing.Set_Desired(0);
                } else {
                    Start_Stage_Run(building, SAM_SECOND_STAGE);
                    building->MissionStatus = 5;
                }
            }
            return 1;

        case 5:
            if (building->FiringStage.Step >= SAM_HELD_STAGE) {
                Hold_Stage(building);
                building->FiringStage.Step = 0;
                building->MissionStatus = 0;
                return 15;
            }
            // A run whose rate has been cleared would never reach the held stage and the site
            // would stay in this state, so it is set going again.
            if (building->FiringStage.Rate == 0) {
                building->FiringStage.Timer = SAM_STAGE_RATE;
                building->FiringStage.Rate = SAM_STAGE_RATE;
            }
            return 1;

        default: return 7;
    }
}

}  // namespace

void BuildingClass::Assign_Target(TARGET target)
{
    GAME_ASSERT(IsActive);
    const int type = Class->ID;
    // Other buildings lose a target that weapon 0 cannot reach; these two types may keep one that
    // is still out of range. Callers must read Target again afterwards, as Mission_Guard does,
    // because the one they passed may have been replaced by none.
    if (type != BUILDING_SAM && type != BUILDING_AGUN && !In_Range_Of_Target(target, 0)) target = TARGET_NONE;
    TechnoClass::Assign_Target(target);
}

TARGET BuildingClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (type.Primary != nullptr) threat |= type.Primary->Allowed_Threats();
    if (type.Secondary != nullptr) threat |= type.Secondary->Allowed_Threats();
    // Comes after both weapons have added their threats, so neither can put buildings back into
    // the search for a human house.
    if (House.Is_Valid() && House->IsHuman) threat &= ThreatType(~THREAT_BUILDINGS);
    threat |= THREAT_IN_RANGE;
    return TechnoClass::Find_Best_Target(threat);
}

FireErrorType BuildingClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    FireErrorType answer = TechnoClass::Can_Fire(target, which);
    if (answer != FIRE_OK) return answer;
    const BuildingTypeClass& type = *Class;
    if (type.HasTurret) {
        if (PrimaryFacing.Desired_Facing() != PrimaryFacing.Current_Facing()) return FIRE_ROTATING;
        // The difference is cut to 8 bits and read as signed, which gives the shorter way round. A
        // target at 2 and a turret at 250 give -248, which becomes 8, just within tolerance; a
        // target at 3 gives 9 and FIRE_FACING.
        int off = std::abs(int(int8_t(uint8_t(Direction_To(this, target) - PrimaryFacing.Current_Facing()))));
        if (off > FACING_TOLERANCE) return FIRE_FACING;
    }
    // Lack of power or charge answers busy and not a refusal, so Mission_Attack keeps the target
    // and waits. Charge_Logic needs that target to go on charging.
    if (type.IsPowered && !Full_Power(this)) return FIRE_BUSY;
    if (type.Primary != nullptr && type.Primary->IsCharged && !IsCharged) return FIRE_BUSY;
    return FIRE_OK;
}

int BuildingClass::Mission_Guard()
{
    GAME_ASSERT(IsActive);
    if (Is_Weapon_Equipped()) {
        IsCycleComplete = 1;
        // A target already held is kept. Assign_Target may turn the found one into none, hence the
        // second test.
        if (Target == TARGET_NONE) Assign_Target(Find_Best_Target(THREAT_NORMAL));
        if (Target != TARGET_NONE) {
            Assign_Mission(MISSION_ATTACK);
            return 1;
        }
        // Searches again after 8 to 17, drawn at random.
        return Random(1, 10) + 7;
    }

    switch (MissionStatus) {
        case 0:
            Set_Anim_State(BANIM_NORMAL);
            MissionStatus = 1;
            break;

        case 1:
            if (Class->ID == BUILDING_FIX) {
                RadioClass* contact = Contact_With_Whom();
                // The contact must be a combat object on its way in and nearer than DEPOT_REACH.
                // Only if it then answers roger does the repair mission begin.
                if (Is_Combat_Object(contact) && contact->Get_Mission() == MISSION_ENTER &&
                    Distance_Between(contact->Target_Coord(), Center_Coord()) < DEPOT_REACH) {
                    int32_t param = 0;
                    if (Transmit_Message_With_Param(RADIO_NEED_TO_MOVE, param) == RADIO_ROGER) {
                        Assign_Mission(MISSION_REPAIR);
                        return 1;
                    }
                }
            }
            break;

        default: break;
    }
    return Random(0, 15) + 45;
}

int BuildingClass::Mission_Attack()
{
    GAME_ASSERT(IsActive);
    if (Class->ID == BUILDING_SAM) return Mission_SAM_Attack(this);

    if (Target == TARGET_NONE) {
        Back_To_Guard(this);
        return 1;
    }

    int which = Choose_Weapon(Target);
    IsCycleComplete = 1;
    switch (Can_Fire(Target, which)) {
        case FIRE_OK: Fire_At(Target, which); return 1;
        // The target is kept and the shot tried again on the next call.
        case FIRE_REARMING:
        case FIRE_BUSY: return 1;
        case FIRE_NO_AMMO:
        case FIRE_NO_TARGET:
        case FIRE_ILLEGAL:
        case FIRE_OUT_OF_RANGE: Back_To_Guard(this); return 2;
        // Uncloaking and turning go on together, so no time is lost before the shot.
        case FIRE_CLOAKED:
            Start_Uncloak();
            Face(this, Target);
            return 2;
        // Covers a turret that is still turning or points too far off. The desired facing is set
        // anew each time, so the turret follows a moving target.
        default: Face(this, Target); return 2;
    }
}
