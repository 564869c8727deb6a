// How ships fight: whether a shot is possible (torpedoes run only through
// water and only at ships, depth charges fall only on submarines, and a
// submarine surfaces to fire), where the shells leave the hull, the turret,
// target choice, what an idle ship does, the landing craft's unloading,
// leaving the map, and damage.
#include "units/vessel.h"

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/team.h"
#include "model/facing.h"
#include "model/tables.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/unit.h"

#include <cstdlib>

namespace {

// Facings here run from 0 to 255 for a full circle, so 64 is a quarter turn and 128 is straight
// behind. Callers keep them in a uint8_t so that sums and differences wrap.
int Facing_Between(COORDINATE from, COORDINATE to)
{
    return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

// A point the leptons further north (up the screen); exact, where a move
// along the sine table would fall a lepton short.
COORDINATE North_Of(COORDINATE coord, int leptons)
{
    return XY_Coord(Coord_X(coord), uint16_t(Coord_Y(coord) - leptons));
}

// A ship, or a building that floats.
bool Is_On_Water(const ObjectClass* object)
{
    if (object == nullptr) return false;
    if (object->What_Am_I() == RTTI_VESSEL) return true;
    if (object->What_Am_I() == RTTI_BUILDING) {
        return static_cast<const TechnoClass*>(object)->Techno_Type_Class().MovementKind == SPEED_FLOAT;
    }
    return false;
}

bool Is_Submarine(const ObjectClass* object)
{
    return object != nullptr && object->What_Am_I() == RTTI_VESSEL &&
           static_cast<const VesselClass*>(object)->Class->ID == VESSEL_SS;
}

// Whether the way from one point toward another, walked a cell's length at a
// time while more than a cell remains, stays on water. A point off the map
// is no water.
bool Water_All_The_Way(COORDINATE from, COORDINATE to)
{
    int facing = Facing_Between(from, to);
    COORDINATE at = from;
    // The walk closes in by about a cell each step; the bound only guards
    // against a facing that would circle.
    for (int step = 0; step < 256 && Distance_Between(at, to) > 256; ++step) {
        at = Move_Coord(at, uint8_t(facing), 256);
        if (Coord_Is_Off_Map(at)) return false;
        CELL cell = Cell_Of_Coord(at);
        if (!Map.Is_Valid_Cell(cell) || Map[cell].LandType != LAND_WATER) return false;
    }
    return true;
}

}  // namespace

FireErrorType VesselClass::Can_Fire(TARGET target, int which) const
{
    GAME_ASSERT(IsActive);
    // A cloaked answer goes through the ship's own checks as well and is returned only at the end.
    // Process_Fire therefore surfaces a submarine only for a shot that nothing else forbids.
    FireErrorType answer = DriveClass::Can_Fire(target, which);
    if (answer != FIRE_OK && answer != FIRE_CLOAKED) return answer;

    const VesselTypeClass& type = *Class;
    const WeaponTypeClass* weapon = which == 1 ? type.Secondary : type.Primary;
    const BulletTypeClass* projectile = weapon != nullptr ? weapon->Projectile : nullptr;
    const ObjectClass* object = As_Object(target);

    // A target that is no object, such as a bridge cell, skips both water checks.
    if (projectile != nullptr && projectile->IsUnderWater && object != nullptr) {
        if (!Is_On_Water(object)) return FIRE_ILLEGAL;
        if (!Water_All_The_Way(Center_Coord(), object->Center_Coord())) return FIRE_OUT_OF_RANGE;
    }
    // Only depth charges reach a submarine, and they reach nothing else.
    bool anti_sub = projectile != nullptr && projectile->IsAntiSub;
    // Both sides must agree: an anti-submarine weapon with a submarine, or neither. A target
    // without an object counts as no submarine, so depth charges cannot be aimed at a bare cell.
    if (anti_sub != Is_Submarine(object)) return FIRE_ILLEGAL;

    if (!type.HasTurret && Destination != TARGET_NONE) return FIRE_CANT;
    int rot = projectile != nullptr ? projectile->ROT : 0;
    if (IsRotating && !IsFiring && rot == 0) return FIRE_ROTATING;

    int dir = Facing_Between(Center_Coord(), As_Coord(target));
    int facing = type.HasTurret ? TurretFacing.Current_Facing() : PrimaryFacing.Current_Facing();
    // The signed byte gives the shorter way round: dir 250 and facing 5 differ by 245, which reads
    // as -11, so d is 11 and the ship must still turn. With a non-zero rot, 11 / 4 is 2 and the
    // shot may go; that division widens the tolerance from 8 to 35.
    int d = std::abs(int(int8_t(uint8_t(dir - facing))));
    if (rot != 0) d /= 4;
    return d < 9 ? answer : FIRE_FACING;
}

COORDINATE VesselClass::Fire_Coord(int which) const
{
    GAME_ASSERT(IsActive);
    const int id = Class->ID;
    const uint8_t hull = PrimaryFacing.Current_Facing();
    const uint8_t turret = TurretFacing.Current_Facing();
    if (id == VESSEL_CA) {
        // The bow and the stern turret take turns.
        COORDINATE coord = Move_Coord(Center_Coord(), uint8_t(IsRightBarrel ? hull + 128 : hull), 256);
        return Move_Coord(North_Of(coord, 48), turret, 64);
    }
    if (id == VESSEL_PT) {
        COORDINATE coord = Move_Coord(Center_Coord(), hull, 128);
        return Move_Coord(North_Of(coord, 32), turret, 16);
    }
    return DriveClass::Fire_Coord(which);
}

TARGET VesselClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    const VesselTypeClass& type = *Class;
    if (type.ID == VESSEL_SS) {
        // The submarine hunts ships and the bases that build them.
        threat = ThreatType((threat & THREAT_RANGE_BITS) | THREAT_BUILDINGS | THREAT_SHIPS | THREAT_FACTORIES);
    } else if ((threat & 0x38F8) == 0) {
        if (type.Primary != nullptr) threat |= type.Primary->Allowed_Threats();
        if (type.Secondary != nullptr) threat |= type.Secondary->Allowed_Threats();
        if (type.ID == VESSEL_CA) threat &= ThreatType(~THREAT_INFANTRY);
    }
    return DriveClass::Find_Best_Target(threat);
}

void VesselClass::Process_Turret()
{
    GAME_ASSERT(IsActive);
    const VesselTypeClass& type = *Class;
    // IsRotating still holds the previous call's result here, so a turret finishes its turn before
    // it takes up a new direction to the target. Clearing the flag above this test would re-aim it
    // in mid-turn.
    if (Target != TARGET_NONE && !IsRotating && type.HasTurret) {
        TurretFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
    }
    IsRotating = 0;
    if (type.HasTurret && TurretFacing.Current_Facing() != TurretFacing.Desired_Facing()) {
        Mark_On_Map(MARK_FORCE_REDRAW);
        // The added 1 keeps the turning rate above zero even for a type whose ROT is 0.
        if (TurretFacing.Turn_Toward(type.ROT + 1)) Mark_On_Map(MARK_FORCE_REDRAW);
        IsRotating = TurretFacing.Current_Facing() != TurretFacing.Desired_Facing();
    }
}

void VesselClass::Process_Fire()
{
    GAME_ASSERT(IsActive);
    if (Target == TARGET_NONE || !Is_Weapon_Equipped()) return;
    const VesselTypeClass& type = *Class;
    int which = Choose_Weapon(Target);
    switch (Can_Fire(Target, which)) {
    case FIRE_OK: Fire_At(Target, which); break;
    case FIRE_FACING: {
        uint8_t dir = uint8_t(Facing_Between(Center_Coord(), As_Coord(Target)));
        if (type.HasTurret) {
            TurretFacing.Set_Desired(dir);
        } else if (PrimaryFacing.Current_Facing() == PrimaryFacing.Desired_Facing()) {
            // Without a turret the hull turns to aim.
            Turn_Toward(dir);
        }
        break;
    }
    // No shot is fired in this call. The target stays, and a later call fires once Can_Fire
    // answers FIRE_OK.
    case FIRE_CLOAKED:
        // A submarine under water comes up to fire.
        Mark_On_Map(MARK_OVERLAP_UP);
        IsFiring = 0;
        Mark_On_Map(MARK_OVERLAP_DOWN);
        Start_Uncloak();
        break;
    default: break;
    }
}

ActionType VesselClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    ActionType action = DriveClass::Action_On_Cell(cell);
    // Only a refusal to move is reconsidered. A beach cell becomes a move order although ships
    // enter only water, and a bridge becomes a target for a primary weapon that runs under water.
    if (action != ACTION_NOMOVE || !Map.Is_Valid_Cell(cell)) return action;
    const CellClass& at = Map[cell];
    if (at.LandType == LAND_BEACH) return ACTION_MOVE;
    const WeaponTypeClass* primary = Class->Primary;
    if (at.Is_Bridge_Here() && primary != nullptr && primary->Projectile != nullptr &&
        primary->Projectile->IsUnderWater) {
        return ACTION_ATTACK;
    }
    return action;
}

void VesselClass::Enter_Idle_Mode(bool)
{
    GAME_ASSERT(IsActive);
    // This test must come before the queued destination is taken, since a new destination would
    // hide that the move has ended.
    if (Mission == MISSION_MOVE && Destination == TARGET_NONE) Transmit_Message(RADIO_OVER_OUT);
    Next_Queued_Destination();
    MissionType order;
    if (Destination != TARGET_NONE) {
        order = MISSION_MOVE;
    } else if (Is_Weapon_Equipped()) {
        // An armed ship already in one of these missions keeps it, along with its target.
        if (Mission == MISSION_SLEEP || Mission == MISSION_GUARD || Mission == MISSION_STICKY ||
            Mission == MISSION_GUARD_AREA || Mission == MISSION_HARMLESS) {
            return;
        }
        order = MISSION_GUARD;
        if (House.Is_Valid() && !House->IsHuman && !Team.Is_Valid() && House->IQ >= Rules.IQGuardArea) {
            order = MISSION_GUARD_AREA;
        }
    } else if (IsOnLoan && Cargo.How_Many() > 0 && !Team.Is_Valid()) {
        order = MISSION_UNLOAD;
    } else {
        Assign_Target(TARGET_NONE);
        Assign_Destination(TARGET_NONE);
        order = MISSION_GUARD;
    }
    Assign_Mission(order);
}

int VesselClass::Mission_Unload()
{
    GAME_ASSERT(IsActive);
    if (Class->ID != VESSEL_LST) return 15;
    // The stages run in order: 0 picks a landing cell and turns, 1 opens the ramp, 2 waits for it,
    // 3 puts passengers out, 4 closes up. A ramp found neither open nor opening in stage 2 sends
    // the work back to stage 0.
    switch (MissionStatus) {
    case 0: {
        if (Cargo.How_Many() == 0) {
            Assign_Mission(MISSION_GUARD);
            return 15;
        }
        CELL cell = 0;
        int facing = Best_Load_Direction(nullptr, cell);
        if (cell == 0) return 15;
        Turn_Toward(facing);
        MissionStatus = 1;
        return 1;
    }
    case 1:
        if (IsRotating) return 15;
        Open_Door();
        // Open_Door does nothing while the ship drives or turns, so the state is checked, and
        // stage 1 asks again until the ramp really moves.
        if (Door.State_Of() != DoorClass::DOOR_OPENING) return 15;
        MissionStatus = 2;
        return 1;
    case 2:
        if (Door.Is_Door_Open()) {
            MissionStatus = 3;
            return 1;
        }
        if (Door.State_Of() == DoorClass::DOOR_OPENING) return 15;
        MissionStatus = 0;
        return 1;
    case 3:
        // Passengers leave one at a time: while the hello sent to the last one holds radio
        // contact, the next waits for a later call.
        while (Cargo.How_Many() > 0 && !In_Radio_Contact()) {
            ObjectClass* object = Cargo.Detach_First();
            if (object == nullptr) break;
            FootClass* passenger = static_cast<FootClass*>(object);
            const COORDINATE coord = Coord;
            const CELL own = Cell_Of_Coord(coord);
            bool out = false;
            for (int turn = 0; turn < 8 && !out; ++turn) {
                // The search starts behind the ship and goes round in eighths of a circle. With
                // the hull at 64 the first direction is 192, and (192 + 16) / 32 = 6 picks the
                // western neighbour; the next is 224, the north-western one.
                uint8_t direction = uint8_t(PrimaryFacing.Current_Facing() + 128 + 32 * turn);
                // The neighbour nearest the direction; past north-north-west
                // that is north again.
                CELL cell = Coord_Is_Off_Map(coord) ? CELL(-1) : Adjacent_Cell(own, ((direction + 16) / 32) % 8);
                if (cell < 0 || passenger->Can_Enter_Cell(cell, -1) != MOVE_OK) continue;
                ++ScenarioInitDepth;
                bool placed = passenger->Unlimbo(Move_Coord(coord, direction, 128), direction);
                // The count is lowered before the result is tested, so a failed placement also
                // leaves it balanced.
                --ScenarioInitDepth;
                if (!placed) continue;
                out = true;
                passenger->Assign_Mission(MISSION_MOVE);
                passenger->Assign_Destination(Cell_As_Target(cell));
                passenger->Start_Queued_Mission();
                Transmit_Message(RADIO_HELLO, passenger);
                Transmit_Message(RADIO_TETHER, passenger);
                if (passenger->What_Am_I() == RTTI_UNIT) static_cast<UnitClass*>(passenger)->ScatterWhenIdle = true;
            }
            if (!out) {
                // A passenger with no free neighbour goes back into the cargo, or it would be
                // lost. The status stays 3, so the landing is tried again.
                Cargo.Attach_Chain(passenger);
                break;
            }
        }
        if (Cargo.How_Many() == 0) MissionStatus = 4;
        return 15;
    case 4:
        if (Door.Is_Door_Open()) Close_Door();
        if (Door.Is_Door_Closed()) Assign_Mission(IsOnLoan ? MISSION_RETREAT : MISSION_GUARD);
        return 15;
    default: break;
    }
    return 15;
}

int VesselClass::Mission_Retreat()
{
    GAME_ASSERT(IsActive);
    switch (MissionStatus) {
    case 0:
        IsOnLoan = 1;
        if (Destination == TARGET_NONE) {
            if (Team.Is_Valid()) Team->Remove_Member(this);
            int edge = House.Is_Valid() ? House->Settings.Edge : 0;
            CELL cell = Map.Calculated_Entry_Cell(edge, 0, -1, SPEED_FLOAT);
            // Without an entry cell the destination stays empty, and stage 1 then returns to stage
            // 0 to search again.
            if (cell >= 0) Assign_Destination(Cell_As_Target(cell));
        }
        MissionStatus = 1;
        return 1;
    case 1:
        if (Destination == TARGET_NONE) MissionStatus = 0;
        return 15;
    default: break;
    }
    return 15;
}

ResultType VesselClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    const VesselTypeClass& type = *Class;
    // The base call can leave the ship inactive, so that is checked before any more of its state
    // is used.
    ResultType result = DriveClass::Take_Damage(damage, distance, warhead, source, forced);
    if (!IsActive) return result;
    if (result != DAMAGE_DESTROYED) {
        if (Health_Ratio() <= Rules.ConditionYellow && !IsAnimAttached) {
            AnimClass* smoke = new AnimClass(ANIM_SMOKE_M, North_Of(Coord, 84));
            if (smoke != nullptr) smoke->Attach_To(this);
        }
        return result;
    }
    Death_Announcement(source);
    if (type.ExplosionAnim != ANIM_NONE) new AnimClass(type.ExplosionAnim, Coord);
    // Whole-number division sets the strength of the shake: 700 gives 4, while a type of exactly
    // 400 does not shake the screen.
    if (type.MaxStrength > 400) Shake_Screen(type.MaxStrength / 150);
    Mark_On_Map(MARK_LIFT);
    // The cargo belongs to the ship, so each passenger is detached, credited to the source as a
    // kill and deleted before the ship itself goes.
    while (ObjectClass* passenger = Cargo.Detach_First()) {
        passenger->Record_Kill(source);
        delete passenger;
    }
    // After this only the local result may be used, and a caller that receives DAMAGE_DESTROYED
    // must not touch the ship again.
    delete this;
    return result;
}
