// How aircraft fight and carry out their orders: the planes' strafing
// passes and bomb runs, the helicopters' hovering attack from a chosen
// position, the spy plane's camera, paratroopers dropped one a shot,
// unloading a transport, the guard missions with their trips to the repair
// bay and the pad, damage and the pilot who bails out.
#include <cstdlib>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "net/session.h"
#include "display/display.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/team.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/infantry.h"

namespace {

constexpr int ANIM_FBALL1 = 0;
constexpr int INFANTRY_GENERAL = 9;
constexpr int INFANTRY_MARNOT = 22;
constexpr int INFANTRY_ORBE = 23;
// The scenario's waypoint of the drop zone for a transport's load.
constexpr int WAYPOINT_DROP = 99;
// A camera or paratrooper plane acts within this reach of its target.
constexpr int DROP_REACH = 768;

// Facings run round a circle of 256 steps, so callers cast the result to uint8_t before setting a
// facing, or take a difference as a signed byte.
int Facing_Between(COORDINATE from, COORDINATE to)
{
    return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

const WeaponTypeClass* Primary_Of(const AircraftClass& aircraft)
{
    return aircraft.Class->Primary;
}

bool Is_Camera(const AircraftClass& aircraft)
{
    const WeaponTypeClass* weapon = Primary_Of(aircraft);
    return weapon != nullptr && weapon->IsCamera;
}

bool Has_Parachuted_Shots(const AircraftClass& aircraft)
{
    const WeaponTypeClass* weapon = Primary_Of(aircraft);
    return weapon != nullptr && weapon->Projectile != nullptr && weapon->Projectile->IsParachuted;
}

// An aircraft without a weapon or a projectile also answers 0, so Mission_Hunt treats it like one
// with unguided shots and aims ahead of the nose.
int Projectile_ROT(const AircraftClass& aircraft)
{
    const WeaponTypeClass* weapon = Primary_Of(aircraft);
    return weapon != nullptr && weapon->Projectile != nullptr ? weapon->Projectile->ROT : 0;
}

// Used on take-off to decide whether the contact is what the aircraft is just leaving. A building
// can cover several cells, so it is looked up through the map at the aircraft's own cell; other
// contacts are compared by their coordinate.
bool Contact_On_Own_Cell(const AircraftClass& aircraft)
{
    const RadioClass* contact = aircraft.Contact_With_Whom();
    if (contact == nullptr) return false;
    const CELL own = Cell_Of_Coord(aircraft.Coord);
    if (contact->What_Am_I() == RTTI_BUILDING) return Map[own].Building_Here() == contact;
    return Cell_Of_Coord(contact->Coord) == own;
}

// Tells whoever stands in the target's cell to get out of the way.
void Scatter_Target_Cell(TARGET target, COORDINATE from)
{
    const COORDINATE coord = As_Coord(target);
    // A zero coordinate stands for no place. Both this test and the cell test below come before
    // the map is indexed.
    if (coord == 0 || Coord_Is_Off_Map(coord)) return;
    const CELL cell = Cell_Of_Coord(coord);
    if (Map.Is_Valid_Cell(cell)) Map[cell].Scatter_Occupants(from, true, false);
}

}  // namespace

bool Is_Protected_Passenger(const ObjectClass* object)
{
    if (object == nullptr || object->What_Am_I() != RTTI_INFANTRY) return false;
    const InfantryClass* soldier = static_cast<const InfantryClass*>(object);
    if (!soldier->Class.Is_Valid()) return false;
    const int type = soldier->Class->ID;
    if (type == INFANTRY_GENERAL || type == INFANTRY_QUELMARK || type == INFANTRY_MARNOT || type == INFANTRY_ORBE) {
        return true;
    }
    // The commando counts only while the scenario evacuates civilians. Otherwise she falls through
    // to the civilian test below like other infantry.
    if (type == INFANTRY_TANYA && CurrentScenario.IsCivEvac) return true;
    return soldier->Class->IsCivilian && !soldier->IsCrewSurvivor;
}

// --- firing ---

FireErrorType AircraftClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    const bool laden = Cargo.How_Many() > 0;
    // A paradrop plane's ammunition is its load, so an empty hold reads as no ammunition.
    // Mission_Hunt depends on this answer to end the pass.
    if (IsParadrop && !laden) return FIRE_NO_AMMO;
    const bool camera = Is_Camera(*this);
    const bool drop = IsParadrop || Has_Parachuted_Shots(*this);
    if (drop && !camera && Ammo == 0 && !IsParadrop) return FIRE_NO_AMMO;
    // Cameras and laden paradrop planes skip the base class's checks, and with them the facing
    // test below: they need a finished rearm timer, a target less than 768 leptons away and their
    // own position inside the playfield.
    if (camera || (IsParadrop && laden)) {
        if (ArmTimer.Value() != 0) return FIRE_REARMING;
        if (Distance_To_Target(target) < DROP_REACH && Map.In_Playfield(Cell_Of_Coord(Center_Coord()))) return FIRE_OK;
        return FIRE_OUT_OF_RANGE;
    }
    FireErrorType answer = FootClass::Can_Fire(target, which);
    if (answer == FIRE_OK && Class->IsPlane) {
        const int direction = Facing_Between(Center_Coord(), As_Coord(target));
        // The signed byte gives the shorter way round the circle. Heading 250 with the target at 5
        // gives 5 - 250 = -245, which wraps to 11. That is too far off for guns and missiles,
        // which allow 8 steps, but good enough for parachuted shots, which allow 16.
        const int off = std::abs(int(int8_t(uint8_t(direction - PrimaryFacing.Current_Facing()))));
        if (off > (drop ? 16 : 8)) return FIRE_FACING;
    }
    return answer;
}

BulletClass* AircraftClass::Fire_At(TARGET target, int which)
{
    GAME_ASSERT(IsActive);
    // Any load turns a shot into a drop, whatever weapon the type has. The null returned here and
    // by the camera branch therefore does not mean that nothing happened.
    if (Cargo.How_Many() > 0) {
        Paradrop_Step();
        return nullptr;
    }
    if (Is_Camera(*this)) {
        if (PlayerPtr != nullptr && House.Is_Valid() && House->Is_Ally(PlayerPtr)) {
            Map.Reveal_Area(Cell_Of_Coord(Center_Coord()), 9, House, false);
        }
        // One picture uses up the whole ammunition, whether or not the player was shown the area.
        // The empty count is what lets state 4 of Mission_Hunt send the plane home.
        Ammo = 0;
        ArmTimer = uint32_t(Rearm_Delay(IsRightBarrel));
        return nullptr;
    }
    BulletClass* bullet = FootClass::Fire_At(target, which);
    if (bullet != nullptr && bullet->Class.Is_Valid() && bullet->Class->IsDropping) {
        // A bomb falls almost straight down.
        bullet->Flight.Set_Speed(40, 12);
    }
    return bullet;
}

int AircraftClass::Paradrop_Step()
{
    GAME_ASSERT(IsActive);
    // The passenger is taken out of the hold before the drop is tried, so from here on this method
    // must either get it onto the map or put it back.
    ObjectClass* passenger = Cargo.Detach_First();
    if (passenger != nullptr) {
        if (passenger->Drop_By_Parachute(Center_Coord())) {
            if (Team.Is_Valid()) {
                // The kind test must come before the cast: combat kinds include buildings, which
                // are not FootClass objects.
                if (Is_Combat_Kind(passenger->What_Am_I()) && passenger->What_Am_I() != RTTI_BUILDING) {
                    FootClass* foot = static_cast<FootClass*>(passenger);
                    if (foot->Team.Is_Valid()) foot->Team->Remove_Member(foot);
                }
                HouseClass* house = HouseClass::Find_By_Type(passenger->Owner());
                Assign_Mission(house != nullptr && house->IsHuman ? MISSION_GUARD : MISSION_HUNT);
            }
            // A successful drop clears the rearm timer, so the next passenger can follow without
            // delay and the method returns 0.
            ArmTimer = 0;
        } else {
            // The drop was refused, so the passenger goes back into the hold and a later shot
            // tries again. Without this it would belong to nobody.
            Cargo.Attach_Chain(passenger);
        }
    }
    return int(ArmTimer.Value());
}

int AircraftClass::Pip_Fill_Count() const
{
    GAME_ASSERT(IsActive);
    const AircraftTypeClass& type = *Class;
    // Carriers show heads, not ammunition. For the rest, 0 pips means exactly an empty magazine,
    // since anything left shows at least one.
    if (type.Passenger_Capacity() > 0) return Cargo.How_Many();
    if (Ammo == 0) return 0;
    if (type.MaxAmmo <= 0) return type.Pip_Count();
    // The share is kept in 256ths and rounded to the nearest pip. With 5 pips and 8 of 15 shots,
    // the ratio is 136 and (5 * 136 + 128) >> 8 gives 3. With 1 of 15 the ratio is 17 and the
    // result 0, which the last line raises to 1. The 64-bit product keeps large counts from
    // overflowing.
    const int ratio = int(int64_t(Ammo) * 256 / type.MaxAmmo);
    int count = (type.Pip_Count() * ratio + 128) >> 8;
    return count < 1 ? 1 : count;
}

// Tries 16 points on rings around the target, from the outside in, and stops after the first ring
// that offers a usable cell. The caller gets TARGET_NONE when there is none, and Mission_Attack
// then gives up.
TARGET AircraftClass::Attack_Position(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return TARGET_NONE;
    const COORDINATE centre = As_Coord(target);
    const COORDINATE own = Center_Coord();
    TARGET best = TARGET_NONE;
    TARGET second = TARGET_NONE;
    int best_distance = 0;
    // The outermost ring lies 384 leptons inside the weapon's range. A range of 1280 gives rings
    // at 896 and 640; a range of 768 or less gives no ring at all, and so no position.
    for (int radius = Weapon_Range(0) - 384; radius > 384 && best == TARGET_NONE; radius -= 256) {
        for (int point = 0; point < 16; ++point) {
            const COORDINATE at = Move_Coord(centre, uint8_t(point * 16), int16_t(radius));
            // A point past the map's edge is no cell.
            if (Coord_Is_Off_Map(at)) continue;
            const CELL cell = Cell_Of_Coord(at);
            if (!Map.In_Playfield(cell)) continue;
            // In a normal game the helicopter does not pick a firing place the player cannot fully
            // see.
            if (Session.Type == GAME_NORMAL && !Map[cell].IsFullyVisible) continue;
            if (!Cell_Seems_Free(cell, true)) continue;
            const int distance = Distance_Between(at, own);
            if (best == TARGET_NONE || distance < best_distance) {
                // The runner-up is the best cell that was just displaced, so it stays empty when
                // the first usable point is also the nearest.
                second = best;
                best = Cell_As_Target(cell);
                best_distance = distance;
            }
        }
    }
    if (best == TARGET_NONE) return TARGET_NONE;
    // The number is drawn even when there is no runner-up. Moving the draw into the condition
    // would shift the later results of this shared generator. With two candidates the choice
    // between them is even.
    const int draw = CurrentScenario.SyncRandom.Range(0, 99);
    return second != TARGET_NONE && draw >= 50 ? second : best;
}

// --- damage ---

ResultType AircraftClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    // Aircraft in the air take half damage, and a single point is rounded down to nothing. The
    // parameter is a reference, so the caller sees the reduced figure too.
    if (Height > 0) damage /= 2;
    const ResultType result = FootClass::Take_Damage(damage, distance, warhead, source, forced);
    // The base class may already have removed the object; then nothing below may touch it.
    if (result != DAMAGE_DESTROYED || !IsActive) return result;
    Destroy_Passengers(source);
    Death_Announcement(source);
    new AnimClass(ANIM_FBALL1, Target_Coord(), 0, 1);
    // Position and owner are read now because the pilot needs them after the aircraft has left the
    // map.
    const COORDINATE centre = Center_Coord();
    const int house = Owner();
    // Off the map first, so that its own place does not keep the pilot out.
    if (!IsInLimbo) Limbo();
    // Nine times in ten a crewed aircraft gives its pilot a chance. The off-map test stands before
    // the cell lookup so that the map is not indexed with a place outside it.
    if (Class->IsCrewed && CurrentScenario.SyncRandom.Range(0, 99) < 90 && !Coord_Is_Off_Map(centre) &&
        Map[Cell_Of_Coord(centre)].Is_Clear_To_Move(SPEED_FOOT, true)) {
        InfantryClass* pilot = new InfantryClass(INFANTRY_E1, house);
        // A pilot who cannot be dropped is deleted at once, as he would otherwise stay in the heap
        // without being on the map.
        if (pilot != nullptr && !pilot->Drop_By_Parachute(centre)) delete pilot;
    }
    // The object is gone after this, so only the local result may be used, and callers must check
    // for DAMAGE_DESTROYED before touching the aircraft again.
    delete this;
    return result;
}

// --- missions ---

int AircraftClass::Mission_Hunt()
{
    GAME_ASSERT(IsActive);
    if (!Class->IsPlane) {
        // A helicopter does not hunt by itself: with ammunition it hands over to Mission_Attack,
        // without it leaves its team and goes idle.
        if (Ammo != 0) {
            Assign_Mission(MISSION_ATTACK);
            return 1;
        }
        if (Team.Is_Valid()) Team->Remove_Member(this);
        Enter_Idle_Mode();
        return 15;
    }

    // A plane flies at what it attacks, so the destination is brought back to the target on each
    // call, before the state is looked at.
    if (Target != Destination) Assign_Destination(Target);
    const bool attack = Mission == MISSION_ATTACK;
    // States of a plane's attack: 0 finds a target, 1 climbs, 2 closes in and lines up, 3 fires, 4
    // decides between another pass and going home. Each return value is the delay until the next
    // call. Mission_Attack and Mission_Unload share this for planes, and the attack flag separates
    // their endings.
    switch (MissionStatus) {
        case 0:
            if (Target != TARGET_NONE) {
                MissionStatus = 1;
                return 1;
            }
            if (!Team.Is_Valid()) {
                Assign_Target(Find_Best_Target(THREAT_NORMAL));
                if (Target == TARGET_NONE) Enter_Idle_Mode();
            }
            return 15;
        case 1:
            if (Process_Take_Off()) {
                IsTakingOff = 0;
                Set_Speed(255);
                if (Radio != nullptr) Transmit_Message(RADIO_OVER_OUT);
                MissionStatus = 2;
            }
            return 1;
        case 2:
            switch (Can_Fire(Target, 0)) {
                case FIRE_OK: MissionStatus = 3; return 1;
                case FIRE_FACING:
                    // Past the target it flies on and comes round again.
                    if (In_Range_Of_Target(Target, 0) || IsParadrop) return 30;
                    // A new heading is set only once the last turn is finished, so the plane flies
                    // in steady arcs.
                    if (PrimaryFacing.Current_Facing() == PrimaryFacing.Desired_Facing()) {
                        PrimaryFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
                    }
                    return 15;
                case FIRE_NO_TARGET:
                case FIRE_ILLEGAL: MissionStatus = attack ? 4 : 0; return 15;
                case FIRE_NO_AMMO: MissionStatus = 4; return 15;
                default:
                    if (PrimaryFacing.Current_Facing() == PrimaryFacing.Desired_Facing()) {
                        PrimaryFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
                    }
                    return 15;
            }
        case 3:
            switch (Can_Fire(Target, 0)) {
                case FIRE_OK: {
                    TARGET aim = Target;
                    // An unguided shot is aimed along the body's facing, 512 leptons short of full
                    // range: a range of 1536 puts the point 1024 leptons ahead. If that lies off
                    // the map, the target itself is used.
                    if (Projectile_ROT(*this) == 0) {
                        // Bombs and straight shots go off short of the
                        // target, so that they land on it.
                        const COORDINATE ahead =
                            Move_Coord(Center_Coord(), BodyFacing.Current_Facing(), int16_t(Weapon_Range(0) - 512));
                        aim = Coord_Is_Off_Map(ahead) ? Target : Fine_Coord_As_Target(ahead);
                    }
                    // Can_Fire does not look at a camera's ammunition, so no answer of
                    // FIRE_NO_AMMO would end the pass. The state moves on before the picture is
                    // taken.
                    if (Is_Camera(*this)) {
                        MissionStatus = 4;
                    } else {
                        Scatter_Target_Cell(aim, Coord);
                    }
                    Fire_At(aim, 0);
                    // The first shot may have ended the aircraft's life, hence the check before
                    // the second. The delay returned after it is the time left to rearm.
                    if (IsActive && Class->Is_Two_Shooter()) Fire_At(aim, 0);
                    return int(ArmTimer.Value());
                }
                case FIRE_NO_AMMO:
                    if (AttackPasses > 0) --AttackPasses;
                    MissionStatus = 4;
                    return 1;
                case FIRE_FACING:
                case FIRE_OUT_OF_RANGE: MissionStatus = 2; return 60;
                case FIRE_NO_TARGET: MissionStatus = attack ? 4 : 0; return 1;
                case FIRE_ILLEGAL: MissionStatus = 4; return 1;
                default: return 1;
            }
        case 4: {
            // An empty magazine cancels the remaining passes. Passengers still aboard count
            // separately below, so a paradrop plane can come round again without ammunition.
            if (Ammo == 0) {
                AttackPasses = 0;
                if (Team.Is_Valid()) Team->Remove_Member(this);
                Enter_Idle_Mode();
            }
            if (!attack) {
                const bool armed = Is_Weapon_Equipped();
                const bool again = AttackPasses > 0 || Cargo.How_Many() > 0;
                // Another pass needs passes or passengers left, and is denied to camera planes. An
                // attack order does not come here; it ends after one run.
                if ((armed && !Is_Camera(*this) && again) || (!armed && again)) {
                    MissionStatus = 0;
                    return 15;
                }
            }
            if (IsOnLoan) {
                if (Team.Is_Valid()) Team->Remove_Member(this);
                Assign_Mission(MISSION_RETREAT);
            } else if (!Team.Is_Valid()) {
                Enter_Idle_Mode();
            }
            Start_Queued_Mission();
            return 15;
        }
        default: return 15;
    }
}

int AircraftClass::Mission_Attack()
{
    GAME_ASSERT(IsActive);
    if (Class->IsPlane) return Mission_Hunt();
    // States of a helicopter's attack: 0 checks the target, 1 picks a firing place, 2 climbs, 3
    // flies there, 4 and 5 fire the first and second shot, 6 ends the attack. After the second
    // shot it returns to 1 while ammunition lasts, so it keeps changing place.
    switch (MissionStatus) {
        case 0: MissionStatus = Target != TARGET_NONE ? 1 : 6; return 1;
        case 1:
            Assign_Destination(Attack_Position(Target));
            MissionStatus = Destination != TARGET_NONE ? 2 : 6;
            return 1;
        case 2:
            if (Target == TARGET_NONE) {
                MissionStatus = 6;
                return 1;
            }
            if (Process_Take_Off()) {
                MissionStatus = 3;
                if (Contact_On_Own_Cell(*this)) Transmit_Message(RADIO_OVER_OUT);
                const uint8_t facing = uint8_t(Facing_Between(Center_Coord(), As_Coord(Destination)));
                PrimaryFacing.Set_Current(facing);
                PrimaryFacing.Set_Desired(facing);
            }
            return 1;
        case 3: {
            if (Target == TARGET_NONE) {
                MissionStatus = 6;
                return 1;
            }
            if (Destination == TARGET_NONE) {
                MissionStatus = 1;
                return 1;
            }
            const int distance = Fly_To(true, Destination);
            // On the way the body points along the route; within 512 leptons it swings to the
            // target, so that it is nearly lined up on arrival. Fly_To reports 0 within 16
            // leptons, which ends the flight.
            if (distance >= 512) {
                BodyFacing.Set_Desired(uint8_t(Facing_Between(Fire_Coord(0), As_Coord(Destination))));
            } else {
                BodyFacing.Set_Desired(uint8_t(Facing_Between(Fire_Coord(0), As_Coord(Target))));
                if (distance < 16) {
                    Assign_Destination(TARGET_NONE);
                    MissionStatus = 4;
                }
            }
            return 1;
        }
        case 4:
        case 5: {
            if (Target == TARGET_NONE) {
                MissionStatus = 6;
                return 1;
            }
            const bool first = MissionStatus == 4;
            const uint8_t facing = uint8_t(Facing_Between(Center_Coord(), As_Coord(Target)));
            PrimaryFacing.Set_Desired(facing);
            BodyFacing.Set_Desired(facing);
            const FireErrorType answer = Can_Fire(Target, 0);
            if (answer == FIRE_OK) {
                const TARGET target = Target;
                Fire_At(target, 0);
                if (!IsActive) return 1;
                Scatter_Target_Cell(target, Coord);
                if (first) {
                    MissionStatus = 5;
                    return 1;
                }
            } else if (answer == FIRE_REARMING || (first && answer == FIRE_FACING)) {
                // Rearming keeps either shot waiting, but a wrong facing is waited out for the
                // first shot alone. On the second it leads to a new firing place.
                return first ? 1 : 7;
            } else if (answer == FIRE_CLOAKED) {
                Start_Uncloak();
                return first ? 1 : 7;
            } else if (first) {
                MissionStatus = Ammo != 0 ? 5 : 6;
                return 1;
            }
            // After the second shot (or what kept it from one): a new place
            // while it has ammunition.
            MissionStatus = Ammo != 0 ? 1 : 6;
            return 7;
        }
        case 6:
            if (Ammo == 0 && IsOnLoan) Assign_Target(TARGET_NONE);
            Assign_Destination(TARGET_NONE);
            Enter_Idle_Mode();
            return 7;
        default: return 7;
    }
}

int AircraftClass::Mission_Unload()
{
    GAME_ASSERT(IsActive);
    // For a plane, unloading means a paradrop run: the drop place becomes the target, and
    // Mission_Hunt flies the pass.
    if (Class->IsPlane) {
        Assign_Target(Destination);
        return Mission_Hunt();
    }
    const CELL own = Cell_Of_Coord(Coord);
    // States: 0 chooses what to do, 1 flies to the landing cell, 2 descends, 3 lets passengers
    // out, 4 climbs. A laden transport goes from 4 back to 0, an empty one goes idle.
    switch (MissionStatus) {
        case 0: {
            const bool here = Destination == TARGET_NONE || Cell_Of_Coord(As_Coord(Destination)) == own;
            if (Height == 0 && here) {
                MissionStatus = 3;
            } else if (Destination != TARGET_NONE && Is_LZ_Clear(Destination)) {
                // The approach starts from full height only; from lower down it climbs first and
                // comes back here.
                MissionStatus = Height == FLIGHT_LEVEL ? 1 : 4;
            } else {
                // The drop zone: the scenario's waypoint; without one, near
                // where it is (an unset waypoint names no cell).
                const CELL drop = CurrentScenario.Waypoints[WAYPOINT_DROP];
                const CELL zone = drop >= 0 && drop < MAP_CELL_TOTAL ? drop : own;
                // The state stays 0, so the new cell is itself tested on the next call. That
                // matters because the search hands back the zone itself when it finds nothing
                // clear.
                Assign_Destination(Landing_Cell_Near(Cell_As_Target(zone)));
            }
            return 10;
        }
        case 1: {
            // The cell is tested again on the whole way in, since something may have moved onto
            // it; then a new one is sought.
            if (!Is_LZ_Clear(Destination)) {
                MissionStatus = 0;
                return 10;
            }
            const int distance = Fly_To(true, Destination);
            if (distance >= 256) {
                BodyFacing.Set_Desired(PrimaryFacing.Desired_Facing());
                return 5;
            }
            BodyFacing.Set_Desired(uint8_t(Landing_Facing()));
            if (distance < 16) MissionStatus = 2;
            return 1;
        }
        case 2:
            // A take-off begun during the descent wins over the landing.
            if (IsTakingOff) {
                MissionStatus = 4;
            } else if (Process_Landing()) {
                MissionStatus = 3;
            }
            return 1;
        case 3:
            // While tethered to the last passenger the transport waits, so they leave one at a
            // time.
            if (IsTethered) return 10;
            if (Cargo.How_Many() > 0) {
                ObjectClass* passenger = Cargo.Detach_First();
                if (passenger != nullptr) {
                    // The transport takes itself off the map's cell while the passenger steps out,
                    // and must put itself back below on either outcome.
                    Map.Remove_Object(own, this);
                    ExitResult exit = EXIT_REFUSED;
                    if (Is_Combat_Kind(passenger->What_Am_I())) exit = Exit_Object(static_cast<TechnoClass*>(passenger));
                    // The passenger has left the hold, so one who is refused an exit is deleted
                    // here. Objects of other than combat kinds keep the initial refusal and end
                    // the same way.
                    if (exit != EXIT_DONE) delete passenger;
                    Map.Place_Object(own, this);
                }
                if (Cargo.How_Many() > 0) return 10;
            } else {
                Enter_Idle_Mode();
            }
            return 10;
        case 4:
            if (Process_Take_Off()) {
                if (Cargo.How_Many() > 0) {
                    MissionStatus = 0;
                    if (Contact_On_Own_Cell(*this)) Transmit_Message(RADIO_OVER_OUT);
                } else {
                    Enter_Idle_Mode();
                }
            }
            return 1;
        default: return 10;
    }
}

int AircraftClass::Mission_Guard()
{
    GAME_ASSERT(IsActive);
    if (Height == FLIGHT_LEVEL) {
        if (Team.Is_Valid()) {
            if (Destination != TARGET_NONE) {
                Assign_Mission(MISSION_MOVE);
                return 15;
            }
        }
        if (!Is_Weapon_Equipped()) {
            Assign_Destination(Cell_As_Target(Cell_Of_Coord(Coord)));
            Assign_Mission(MISSION_MOVE);
        } else if (!Team.Is_Valid()) {
            Enter_Idle_Mode();
        }
        return 1;
    }
    if (!House.Is_Valid() || House->IsHuman) return 15;

    // From here on this concerns computer houses, in order of need: repair, then rearming, then
    // fighting. Each trip clears the target so that the old fight does not go on.
    if (House->Available_Money() >= 100 && Health_Ratio() <= Rules.ConditionYellow) {
        // A contact keeps an airborne aircraft from asking for repairs, while on the ground only
        // contact with a repair bay does. One parked on its pad can therefore still leave for the
        // bay.
        const bool busy = (Height != 0 && Radio != nullptr) ||
                          (Radio != nullptr && Radio->What_Am_I() == RTTI_BUILDING &&
                           static_cast<BuildingClass*>(Radio.Get())->Class->ID == BUILDING_FIX);
        if (!busy) {
            BuildingClass* depot = Find_Docking_Building(BUILDING_FIX, true);
            if (depot != nullptr) {
                Assign_Destination(As_Target(depot));
                Assign_Target(TARGET_NONE);
                Assign_Mission(MISSION_ENTER);
                return 1;
            }
        }
    }
    // Types whose pad number is 255 have no building to rearm at and skip this.
    if (Ammo == 0 && Is_Weapon_Equipped() && Radio == nullptr && Class->PadBuilding != 255) {
        BuildingClass* pad = Find_Docking_Building(Class->PadBuilding, false);
        if (pad != nullptr) {
            Assign_Destination(As_Target(pad));
            Assign_Target(TARGET_NONE);
            Assign_Mission(MISSION_ENTER);
            return 1;
        }
    }
    if (Target != TARGET_NONE) {
        Assign_Mission(MISSION_ATTACK);
        return 1;
    }
    if (!Is_Weapon_Equipped()) return 45;
    // Standing on the ground without a contact means it is not on a pad, so it moves off instead
    // of looking for prey.
    if (Height == 0 && Radio == nullptr) {
        Scatter(0, true);
        return 45;
    }
    // Out in the open an enemy vehicle is fair game, unless the house is
    // busy defending its own base.
    if (House->State != 3) {
        const TARGET prey = House->Find_Vehicle_Target(Center_Coord());
        if (prey != TARGET_NONE) {
            Assign_Target(prey);
            Assign_Mission(MISSION_ATTACK);
            return 1;
        }
    }
    return FootClass::Mission_Guard();
}

int AircraftClass::Mission_Area_Guard()
{
    GAME_ASSERT(IsActive);
    if (Height == FLIGHT_LEVEL) {
        if (!Team.Is_Valid()) Enter_Idle_Mode();
        return 1;
    }
    if (!House.Is_Valid() || House->IsHuman) return 15;
    // In the air or in contact with a building it may fight; on the ground and alone it scatters,
    // as in Mission_Guard.
    if (Height != 0 || Radio != nullptr) {
        if (Target != TARGET_NONE) {
            Assign_Mission(MISSION_ATTACK);
            return 1;
        }
        return FootClass::Mission_Area_Guard();
    }
    Scatter(0, true);
    return 45;
}
