// How an aircraft leaves the ground and comes down again: take-off and
// landing, the landing zone and the search for one, its pad and its home,
// the cells it may fly into, and the missions that move it (to a cell, onto
// its pad through the approach box, off the map) or pick its next order.
#include <algorithm>
#include <cstdlib>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/team.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/aircraft.h"

namespace {

// The heights at which a climbing helicopter turns toward its goal, lines
// its body up with its heading and gathers speed; and the height below
// which a sinking one stops moving on.
constexpr int CLIMB_TURN = 128;
constexpr int CLIMB_ALIGN = 171;
constexpr int CLIMB_FAST = 205;
constexpr int DESCENT_HOVER = 128;

// A full turn is 256 steps. The result is an int, and callers cast it to uint8_t before giving it
// to a facing.
int Facing_Between(COORDINATE from, COORDINATE to)
{
    return Facing256_Between(Coord_X(from), Coord_Y(from), Coord_X(to), Coord_Y(to));
}

// Tells a target that names a map cell from one that names an object; the landing checks treat the
// two differently.
bool Is_Cell_Target(TARGET target)
{
    return Target_Kind(target) == RTTI_CELL;
}

}  // namespace

// --- take-off and landing ---

int AircraftClass::Landing_Facing() const
{
    GAME_ASSERT(Class.Is_Valid());
    // In steps of 256 to the full turn: 0 for the transport, 64 (a quarter turn) for planes, 32
    // (an eighth) for the rest.
    if (Class->ID == AIRCRAFT_TRANSPORT) return 0;
    if (Class->IsPlane) return 64;
    return 32;
}

// Missions call this again and again until it returns true. It only reads Height, so the climb
// itself happens elsewhere. Each call drops the landing flag first, so a descent can turn into a
// climb at any height.
bool AircraftClass::Process_Take_Off()
{
    GAME_ASSERT(IsActive);
    IsLanding = 0;
    IsTakingOff = 1;
    if (Class->IsPlane) {
        Set_Speed(255);
        // A plane is done only at exactly FLIGHT_LEVEL, and IsTakingOff stays set here;
        // Mission_Move clears it after the true result.
        return Height == FLIGHT_LEVEL;
    }
    // Each stage acts on every call from its height up to the next one's:
    // the climb moves in steps of 11 and never stops on the heights
    // themselves.
    if (Height == 0) {
        // On the ground the heading takes over the body's facing, current and desired, so that the
        // two start the climb in agreement. Between height 0 and CLIMB_TURN no stage matches and
        // nothing but the flags is touched.
        Door.Start_Closing(5, 4);
        PrimaryFacing.Set_Current(BodyFacing.Current_Facing());
        PrimaryFacing.Set_Desired(BodyFacing.Desired_Facing());
    } else if (Height >= CLIMB_TURN && Height < CLIMB_ALIGN) {
        // Counting up from 0 by 11, the climb goes from 121 to 132, so this stage runs at 132,
        // 143, 154 and 165, and the next from 176. Without a destination the heading stays as it
        // is.
        if (Destination != TARGET_NONE) {
            PrimaryFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Destination))));
        }
    } else if (Height >= CLIMB_ALIGN && Height < CLIMB_FAST) {
        // The body follows the heading's desired facing, not its current one, so both turn toward
        // the same goal even if the heading is still swinging round.
        BodyFacing.Set_Desired(PrimaryFacing.Desired_Facing());
        Set_Speed(32);
    } else if (Height >= CLIMB_FAST && Height < FLIGHT_LEVEL) {
        Set_Speed(64);
    } else if (Height >= FLIGHT_LEVEL) {
        Set_Speed(255);
        IsTakingOff = 0;
        return true;
    }
    return false;
}

// The counterpart of Process_Take_Off: called repeatedly until it returns true on the ground. It
// sets IsLanding on each call and clears it at height 0, and it too only reads Height.
bool AircraftClass::Process_Landing()
{
    GAME_ASSERT(IsActive);
    IsTakingOff = 0;
    IsLanding = 1;
    if (Class->IsPlane) {
        // A plane keeps its approach speed all the way down and stops only once it touches the
        // ground, unlike a helicopter, which loses its speed in the lower half of the descent.
        if (Height > 0) {
            Set_Speed(int(Class->ApproachSpeed));
            return false;
        }
        Set_Speed(0);
        IsLanding = 0;
        return true;
    }
    // From halfway down it drops straight.
    if (Height <= DESCENT_HOVER && Speed != 0) Set_Speed(0);
    if (Height == 0) {
        IsLanding = 0;
        return true;
    }
    return false;
}

// Steers for one call and returns the distance left, or 0 when closer than 16. It has to be called
// repeatedly, as heading and speed are worked out afresh from the present position. The target is
// not tested for TARGET_NONE here.
int AircraftClass::Fly_To(bool speed_control, TARGET target)
{
    GAME_ASSERT(IsActive);
    const BuildingClass* building = As_Building(target);
    // For a building the goal is its docking point, so the distance returned is measured to that
    // point and not to the building's own coordinate.
    const COORDINATE point = building != nullptr ? building->Docking_Coord() : As_Coord(target);
    const COORDINATE centre = Center_Coord();
    const int distance = Distance_Between(centre, point);
    PrimaryFacing.Set_Desired(uint8_t(Facing_Between(centre, point)));
    // Planes are never slowed here, even when the caller asks for speed control, as Mission_Enter
    // does on the last leg.
    const bool controlled = speed_control && !Class->IsPlane;
    if (controlled) {
        // A third of the distance, held between 32 and 255: 768 or more gives 256 and is cut to
        // 255, 300 gives 100, and 60 gives 20, raised to 32.
        int speed = std::clamp(std::min(distance, 768) / 3, 32, 255);
        // Near the spot and not facing it, it turns where it hovers: at
        // its slowest it would circle wider than the spot and never reach
        // it.
        const int off = std::abs(int(int8_t(uint8_t(PrimaryFacing.Desired_Facing() - PrimaryFacing.Current_Facing()))));
        // The casts make the difference wrap the short way round: desired 10 and current 250 give
        // -240, which becomes 16. More than 32 off is more than an eighth of a turn.
        if (distance < 768 && off > 32) speed = 0;
        if (speed != Speed) Set_Speed(speed);
    }
    // Distances from 1 to 15 are reported as 0, so a caller testing for less than 16 is really
    // testing for this arrival.
    if (distance < 16) {
        if (controlled) Set_Speed(0);
        return 0;
    }
    return distance;
}

// Judges the ground only: the map, the object standing there and the terrain. Other aircraft
// flying over or heading for the cell are the business of Cell_Seems_Free, and callers choosing a
// new cell ask both.
bool AircraftClass::Is_LZ_Clear(TARGET target) const
{
    if (target == TARGET_NONE) return false;
    const COORDINATE coord = As_Coord(target);
    // An object's coordinate may lie off the map, so it is checked before a cell number is taken
    // from it.
    if (!Is_Cell_Target(target) && Coord_Is_Off_Map(coord)) return false;
    const CELL cell = As_Cell_Number(target);
    // Has to come before Map is indexed with the cell.
    if (cell < 0 || !Map.In_Playfield(cell)) return false;
    const CellClass& at = Map[cell];
    const ObjectClass* object = at.Object_At_Point(0, 0);
    // An occupied cell is still clear if the occupant is this aircraft or its radio contact, such
    // as the pad it is to land on. The terrain is then not asked about.
    if (object != nullptr) return object == this || object == Radio;
    return at.Is_Clear_To_Move(SPEED_TRACK, false);
}

// Keeps two aircraft from choosing the same landing cell: a cell is taken if an aircraft is over
// it, at whatever height, or is on its way to it.
bool AircraftClass::Cell_Seems_Free(CELL cell, bool include_self) const
{
    for (int i = 0; i < Aircraft.Count(); ++i) {
        const AircraftClass* other = Aircraft.Active_Ptr(i);
        if (other == nullptr || !other->IsActive || other->IsInLimbo) continue;
        // Callers here pass false, so that an aircraft's own position or destination does not rule
        // out the cell it is checking.
        if (other == this && !include_self) continue;
        if (Cell_Of_Coord(other->Coord) == cell) return false;
        // Only destinations that are cells count; an aircraft bound for a building does not
        // reserve the cells under it this way.
        if (Is_Cell_Target(other->Destination) && As_Cell_Number(other->Destination) == cell) return false;
    }
    return true;
}

// Searches outward in 16 rings of eight points and returns the first cell that passes both tests.
// If none does, the original target comes back, so a result other than TARGET_NONE is no proof
// that the cell is clear.
TARGET AircraftClass::Landing_Cell_Near(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return TARGET_NONE;
    if (Is_LZ_Clear(target) && Cell_Seems_Free(As_Cell_Number(target), false)) return target;
    const COORDINATE centre = As_Coord(target);
    for (int ring = 0; ring < 16; ++ring) {
        // One number is drawn for each ring entered. Changing the order of the tests or the number
        // of rings changes how many are drawn from this shared generator.
        const int start = CurrentScenario.SyncRandom.Range(0, 7);
        CELL last = -1;
        for (int j = 0; j < 8; ++j) {
            // The points lie an eighth of a turn apart, and the cast wraps them: with start 5 the
            // facings are 160, 192, 224, then 256, which becomes 0, and so on to 128. Ring 0 is
            // the centre itself eight times.
            const COORDINATE point = Move_Coord(centre, uint8_t((start + j) * 32), int16_t(ring * 256));
            // A point moved past the map's edge is in no cell at all.
            if (Coord_Is_Off_Map(point)) continue;
            const CELL cell = Cell_Of_Coord(point);
            // Neighbouring points can fall in the same cell, as all of ring 0 does; comparing with
            // the last one saves testing it again.
            if (!Map.In_Playfield(cell) || cell == last) continue;
            last = cell;
            const TARGET there = Cell_As_Target(cell);
            if (Is_LZ_Clear(there) && Cell_Seems_Free(cell, false)) return there;
        }
    }
    return target;
}

// Picks the nearest building of the same house, with pads favoured. The cell returned is the
// building's own and may well be occupied; a helicopter's Mission_Move then looks for a clear one
// nearby.
TARGET AircraftClass::Home_Cell() const
{
    GAME_ASSERT(IsActive);
    const BuildingClass* best = nullptr;
    int best_distance = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        if (building == nullptr || !building->IsActive || building->IsInLimbo) continue;
        if (building->House.ID != House.ID) continue;
        int distance = Distance_Between(Center_Coord(), building->Target_Coord());
        // A pad counts as four times nearer: one at 4000 is weighed as 1000 and beats another
        // building at 1200.
        if (building->Class.Is_Valid() && building->Class->ID == Class->PadBuilding) distance /= 4;
        // With equal distances the building earlier in the list stays chosen.
        if (best == nullptr || distance < best_distance) {
            best = building;
            best_distance = distance;
        }
    }
    // A house with no building left gets the aircraft's present cell, so the result is never
    // TARGET_NONE.
    if (best == nullptr) return Cell_As_Target(Cell_Of_Coord(Coord));
    return Cell_As_Target(Cell_Of_Coord(best->Center_Coord()));
}

MoveResult AircraftClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    // The range is checked first because both In_Playfield and Map are given the raw cell number.
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.In_Playfield(cell)) return MOVE_NO;
    const CellClass& at = Map[cell];
    // In a GAME_NORMAL session the player's own aircraft are refused cells not yet revealed; other
    // sessions and other owners skip this test.
    if (Session.Type == GAME_NORMAL && IsOwnedByPlayer && !at.IsRevealed) return MOVE_NO;
    const ObjectClass* occupier = at.Cell_Occupier();
    // A cloaked or invisible occupant that is not an ally gets MOVE_OK, because a refusal would
    // give away that something is there. Visible ones fall through to the ordinary test below.
    if (occupier != nullptr && Is_Combat_Kind(occupier->What_Am_I()) && House.Is_Valid() && !House->Is_Ally(occupier)) {
        const TechnoClass* techno = static_cast<const TechnoClass*>(occupier);
        if (techno->CloakState == CLOAKED) return MOVE_OK;
        if (occupier->What_Am_I() == RTTI_BUILDING && techno->Techno_Type_Class().IsInvisible) return MOVE_OK;
    }
    return at.Is_Clear_To_Move(SPEED_TRACK, false) ? MOVE_OK : MOVE_NO;
}

// The threat's position and both flags are ignored; the aircraft takes off if need be and picks a
// new order.
void AircraftClass::Scatter(COORDINATE, bool, bool)
{
    GAME_ASSERT(IsActive);
    if (Mission == MISSION_STICKY || Mission == MISSION_SLEEP) return;
    // Raising IsTakingOff during a descent is what the landing stages of Mission_Move and
    // Mission_Enter look for when they give up their spot.
    if (IsLanding || Height == 0) {
        IsLanding = 0;
        IsTakingOff = 1;
    }
    Enter_Idle_Mode();
}

// --- helpers of the missions ---

void AircraftClass::Crash()
{
    // One point of strength against one point of damage, so the loss runs through Take_Damage like
    // any other hit.
    Strength = 1;
    int damage = 1;
    Take_Damage(damage, 0, 2, nullptr, true);
}

// On success the aircraft has radio contact but no destination; Mission_Enter then asks the pad
// for one. On failure the old destination is gone as well, so a caller that still needs one must
// set it, as with Home_Cell.
bool AircraftClass::Contact_Pad()
{
    // A PadBuilding of 255 means the type has no pad, and no search is made.
    BuildingClass* pad = Class->PadBuilding == 255 ? nullptr : Find_Docking_Building(Class->PadBuilding, false);
    Assign_Destination(TARGET_NONE);
    return pad != nullptr && Transmit_Message(RADIO_HELLO, pad) == RADIO_ROGER;
}

void AircraftClass::Leave_Team_If_Done()
{
    if (!Team.Is_Valid() || !House.Is_Valid()) return;
    // Not before everything it brought has come onto the map.
    if (!All_Passengers_Entered_Map(this)) return;
    // A loaned aircraft leaves the team of a human house at once; in a computer house it leaves
    // when its ammunition is spent. Callers must test Team again afterwards.
    if ((IsOnLoan && House->IsHuman) || (!House->IsHuman && Ammo == 0)) Team->Remove_Member(this);
}

namespace {

// The contact stands on the aircraft's own cell (its pad under it).
bool Contact_On_Own_Cell(const AircraftClass& aircraft)
{
    const RadioClass* contact = aircraft.Contact_With_Whom();
    if (contact == nullptr) return false;
    const CELL own = Cell_Of_Coord(aircraft.Coord);
    // A building is looked up through the aircraft's cell instead of comparing coordinates, so it
    // also matches when the aircraft stands on a cell of it other than the one holding its
    // coordinate.
    if (contact->What_Am_I() == RTTI_BUILDING) return Map[own].Building_Here() == contact;
    return Cell_Of_Coord(contact->Coord) == own;
}

}  // namespace

// --- the missions that move it ---

int AircraftClass::Mission_Retreat()
{
    GAME_ASSERT(IsActive);
    if (Class->IsPlane) {
        // A plane gains one step of height per call here, without Process_Take_Off; the number
        // returned is the wait until the next call.
        if (Height < FLIGHT_LEVEL) {
            ++Height;
            return 3;
        }
        return 150;
    }
    switch (MissionStatus) {
        case 0:
            if (Process_Take_Off()) MissionStatus = 1;
            return 1;
        case 1: {
            Set_Speed(255);
            // The house's edge, 0 to 3, becomes a quarter-turn facing: edge 3 gives 192. Without a
            // house the facing is 0.
            const uint8_t edge = House.Is_Valid() ? uint8_t((House->Settings.Edge & 3) * 64) : 0;
            PrimaryFacing.Set_Desired(edge);
            BodyFacing.Set_Desired(edge);
            MissionStatus = 2;
            return 15;
        }
        default: return 15;
    }
}

int AircraftClass::Mission_Move()
{
    GAME_ASSERT(IsActive);
    if (Class->IsPlane) {
        switch (MissionStatus) {
            case 0:
                if (Process_Take_Off()) {
                    IsTakingOff = 0;
                    Set_Speed(255);
                    // Contact with a pad underneath is held until the climb is complete, and only
                    // then released. A contact elsewhere is kept, since it may be where the
                    // aircraft is going.
                    if (Contact_On_Own_Cell(*this)) Transmit_Message(RADIO_OVER_OUT);
                    MissionStatus = 1;
                }
                return 1;
            case 1: {
                if (Destination != TARGET_NONE) {
                    const COORDINATE point = As_Coord(Destination);
                    PrimaryFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), point)));
                    // Beyond 191 the plane only corrects its heading; once nearer, or with no
                    // destination, it goes on to decide what comes next.
                    if (Distance_Between(Center_Coord(), point) > 191) return 5;
                }
                // A loaned plane still in a team just waits for the team's next order and does not
                // look for a pad.
                if (IsOnLoan) {
                    if (!Team.Is_Valid()) Enter_Idle_Mode();
                    return 1;
                }
                if (Contact_Pad()) {
                    Assign_Mission(MISSION_ENTER);
                    Start_Queued_Mission();
                    return 1;
                }
                // No pad will take it: it comes down where it is, and on
                // the ground it is lost.
                Assign_Destination(Home_Cell());
                if (!Process_Landing()) return 500;
                Crash();
                return 1;
            }
            default: return 5;
        }
    }

    // A helicopter goes through four stages: 0 settles on a clear cell, 1 climbs, 2 flies there, 3
    // comes down.
    switch (MissionStatus) {
        case 0:
            if (Destination == TARGET_NONE) {
                Enter_Idle_Mode();
                return 15;
            }
            if (Is_LZ_Clear(Destination) && Cell_Seems_Free(As_Cell_Number(Destination), false)) {
                MissionStatus = 1;
            } else {
                // The status stays 0, so the new cell goes through the same test on the next call
                // before take-off begins.
                Assign_Destination(Landing_Cell_Near(Destination));
            }
            return 15;
        case 1:
            // The destination was lost during the climb; stage 0 will find it empty and go idle.
            if (Destination == TARGET_NONE) {
                MissionStatus = 0;
                return 15;
            }
            if (Process_Take_Off()) {
                if (Contact_On_Own_Cell(*this)) Transmit_Message(RADIO_OVER_OUT);
                MissionStatus = 2;
            }
            return 1;
        case 2:
            // The cell is tested again on each call in flight, since something may have moved onto
            // it meanwhile. Other aircraft are not considered here, only when a replacement is
            // chosen.
            if (Is_LZ_Clear(Destination)) {
                const int distance = Fly_To(true, Destination);
                if (distance > 127) {
                    BodyFacing.Set_Desired(uint8_t(Facing_Between(Fire_Coord(0), As_Coord(Destination))));
                    return 1;
                }
                // Close in, the body stops following the course and turns to the target if there
                // is one, or else to the facing used for landing.
                if (Target != TARGET_NONE) {
                    BodyFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
                } else {
                    BodyFacing.Set_Desired(uint8_t(Landing_Facing()));
                }
                if (distance <= 15) MissionStatus = 3;
            } else {
                Assign_Destination(Landing_Cell_Near(Destination));
                if (Destination == TARGET_NONE) MissionStatus = 3;
            }
            return 1;
        case 3:
            // Something sent it up again on its way down: another cell.
            if (IsTakingOff) {
                Assign_Destination(Landing_Cell_Near(Destination));
                MissionStatus = 1;
                return 1;
            }
            // An order already queued is left to take over; going idle would replace it.
            if (Process_Landing() && MissionQueue == MISSION_NONE) Enter_Idle_Mode();
            return 1;
        default: return 1;
    }
}

int AircraftClass::Mission_Enter()
{
    GAME_ASSERT(IsActive);
    // The common way out when no host can be reached: it drops the destination, then chooses a new
    // order.
    auto end = [this] {
        Assign_Destination(TARGET_NONE);
        Enter_Idle_Mode();
        return 1;
    };
    switch (MissionStatus) {
        case 0:
            // The climb is skipped only by an aircraft at flight level that is not already
            // landing.
            MissionStatus = (Height < FLIGHT_LEVEL || IsLanding) ? 1 : 2;
            return 1;
        case 1:
            if (Process_Take_Off()) {
                if (Contact_On_Own_Cell(*this)) Transmit_Message(RADIO_OVER_OUT);
                MissionStatus = 2;
            }
            return 1;
        case 2:
            // Without a contact the destination must be a host that agrees to take the aircraft;
            // any other answer ends the mission before contact is opened.
            if (Radio == nullptr) {
                TechnoClass* host = As_Techno(Destination);
                if (host == nullptr || Transmit_Message(RADIO_CAN_LOAD, host) != RADIO_ROGER) return end();
                Transmit_Message(RADIO_HELLO, host);
                Transmit_Message(RADIO_DOCKING, host);
            } else if (Destination == TARGET_NONE) {
                // This is the state Contact_Pad leaves behind: a contact but no destination. The
                // docking message is expected to bring one; if it is still missing, the aircraft
                // goes idle.
                Transmit_Message(RADIO_DOCKING);
                if (Destination == TARGET_NONE) {
                    Enter_Idle_Mode();
                    return 1;
                }
            }
            MissionStatus = 3;
            return 1;
        case 3:
        case 4:
        case 5: {
            // Helicopters need no approach box and pass through stages 3, 4 and 5 in three calls
            // without steering.
            if (!Class->IsPlane) {
                ++MissionStatus;
                return 1;
            }
            // The approach box: out toward the middle of the map and round
            // onto the pad's row.
            const BuildingClass* pad = As_Building(Destination);
            TARGET point = Destination;
            if (pad != nullptr) {
                static const int axis[3] = {0, 1, 2};
                point = Cell_As_Target(Cell_Toward_Map_Center(pad, axis[MissionStatus - 3]));
            }
            if (MissionStatus == 4) Set_Speed(200);
            if (MissionStatus == 5) Set_Speed(140);
            // Speed control is off because the speeds of the legs are set above. Within 128 of a
            // corner the plane moves on to the next.
            if (Fly_To(false, point) < 128) ++MissionStatus;
            return 1;
        }
        case 6: {
            if (Radio == nullptr) return end();
            Transmit_Message(RADIO_DOCKING);
            // Sending the message can end the contact, so it is checked again before flying on.
            if (Radio == nullptr) return end();
            const int distance = Fly_To(true, Destination);
            if (Class->IsPlane) {
                // A plane starts down 1024 away because it keeps moving forward as it sinks; a
                // helicopter waits until it is within 16.
                if (distance < 1024) MissionStatus = 7;
                return 1;
            }
            if (distance >= 128) {
                BodyFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Destination))));
                return 3;
            }
            if (Target != TARGET_NONE) {
                BodyFacing.Set_Desired(uint8_t(Facing_Between(Center_Coord(), As_Coord(Target))));
            } else {
                BodyFacing.Set_Desired(uint8_t(Landing_Facing()));
            }
            if (distance < 16) MissionStatus = 7;
            return 1;
        }
        case 7: {
            if (IsTakingOff && !Class->IsPlane) {
                // Sent up again on its way down: it gives the pad up.
                Assign_Destination(TARGET_NONE);
                Enter_Idle_Mode();
                return 1;
            }
            if (!Process_Landing()) return 1;
            const RadioMessageType answer = Transmit_Message(RADIO_IM_IN);
            if (answer == RADIO_ROGER) {
                Assign_Mission(MISSION_GUARD);
            } else if (answer == RADIO_ATTACH) {
                // The host is fetched before Limbo, so that attaching does not depend on the
                // contact outliving it.
                TechnoClass* host = static_cast<TechnoClass*>(Radio.Get());
                Limbo();
                host->Cargo.Attach_Chain(this);
            } else {
                Enter_Idle_Mode();
            }
            return 1;
        }
        default: return end();
    }
}

// --- the next order ---

void AircraftClass::Enter_Idle_Mode(bool)
{
    GAME_ASSERT(IsActive);
    // Being airborne is judged by the display layer, not by Height. Every path below either
    // returns early, keeping the present order, or sets a mission.
    const bool airborne = Display_Layer() != LAYER_GROUND;
    const bool laden = Cargo.How_Many() > 0;
    MissionType mission = MISSION_NONE;
    if (Class->IsPlane) {
        if (airborne) {
            Leave_Team_If_Done();
            // Still a member after the check above: the team gives the orders, so the current
            // mission is left alone.
            if (Team.Is_Valid()) return;
            if (Mission != MISSION_ATTACK && IsOnLoan && Ammo == 0 && Is_Weapon_Equipped()) {
                mission = MISSION_HUNT;
            } else if (IsOnLoan) {
                mission = MISSION_GUARD;
            } else {
                // With no pad to take it, a plane leaves the map instead of heading home.
                mission = Contact_Pad() ? MISSION_ENTER : MISSION_RETREAT;
            }
        } else if (IsOnLoan) {
            mission = MISSION_RETREAT;
        } else {
            Assign_Destination(TARGET_NONE);
            Assign_Target(TARGET_NONE);
            mission = MISSION_GUARD;
        }
    } else if (!airborne) {
        if (!IsOnLoan) {
            Assign_Destination(TARGET_NONE);
            Assign_Target(TARGET_NONE);
            mission = MISSION_GUARD;
        } else if (!laden) {
            mission = MISSION_RETREAT;
        } else if (!Team.Is_Valid()) {
            mission = MISSION_UNLOAD;
        } else {
            mission = House.Is_Valid() && House->IsHuman ? MISSION_UNLOAD : MISSION_GUARD;
        }
    } else if (laden) {
        if (IsOnLoan && Team.Is_Valid()) {
            mission = MISSION_GUARD;
        } else {
            // Laden and without a team to direct it, a helicopter heads for home; a loaned one
            // unloads there, any other just moves.
            Assign_Destination(Home_Cell());
            mission = IsOnLoan ? MISSION_UNLOAD : MISSION_MOVE;
        }
    } else {
        Leave_Team_If_Done();
        if (!Is_Weapon_Equipped()) {
            if (Team.Is_Valid()) return;
            Assign_Destination(Home_Cell());
            mission = MISSION_MOVE;
        } else if (IsOnLoan) {
            if (Ammo != 0) {
                mission = Team.Is_Valid() ? MISSION_GUARD : MISSION_HUNT;
            } else {
                if (Team.Is_Valid()) Team->Remove_Member(this);
                mission = MISSION_RETREAT;
            }
        } else if (Contact_Pad()) {
            mission = MISSION_ENTER;
        } else {
            Assign_Destination(Home_Cell());
            mission = MISSION_MOVE;
        }
    }
    // Assigning only queues the mission; starting it here makes it take effect at once.
    Assign_Mission(mission);
    Start_Queued_Mission();
}
