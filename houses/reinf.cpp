/*
 * Brings new forces into a running scenario, either as a team built from a team type or as single
 * aircraft. A team's objects are made first and linked through Next into one chain, with
 * passengers moved into a transport's cargo. An all-infantry chain may go into a vehicle or
 * building near the start waypoint; otherwise the chain enters object by object from the house's
 * map edge. Whoever holds the chain owns it, so objects that find no place are deleted along with
 * their cargo. Placement runs with ScenarioInitDepth raised.
 */
#include "houses/reinf.h"

#include "buildings/building.h"
#include "display/cell.h"
#include "display/display.h"
#include "display/map.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/coord.h"
#include "shell/gameassert.h"
#include "shell/lifecycle.h"
#include "shell/scenario.h"
#include "shell/speech.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int SPEECH_REINFORCEMENTS = 11;  // "REINFOR1"
constexpr int DROP_SABOTEUR = 5;

// Raises the set-up depth while it lives: delivered objects are made,
// placed and taken into their team as if the scenario were set up, so that
// team limits and the rule that recruits stand on the map do not hold
// them back.
class SetupDepthRaise {
public:
    // A counter instead of a flag lets raises nest, and the destructor lowers it again on every
    // return path.
    SetupDepthRaise() { ++ScenarioInitDepth; }
    ~SetupDepthRaise() { --ScenarioInitDepth; }
    // A copy would lower the depth a second time for a single raise, so copying is ruled out.
    SetupDepthRaise(const SetupDepthRaise&) = delete;
    SetupDepthRaise& operator=(const SetupDepthRaise&) = delete;
};

// The house's edge: 0 north, 1 east, 2 south, 3 west; anything else north.
int Entry_Edge(const HouseClass* house)
{
    int edge = house->Settings.Edge;
    return edge > 3 ? 0 : edge;
}

bool Is_Aircraft_Of(const ObjectClass* object, int type)
{
    // The kind is tested before the cast, since the type number is compared with aircraft numbers
    // only.
    return object->What_Am_I() == RTTI_AIRCRAFT &&
           static_cast<const FootClass*>(object)->Techno_Type_Class().ID == type;
}

// Deletes an object that never came into play, with whatever it carries.
void Delete_Unplaced(FootClass* object)
{
    // The cargo is emptied before the carrier goes. Passengers that can carry others are handled
    // by the same function, so nested loads are deleted too.
    while (object->Cargo.How_Many() > 0) {
        ObjectClass* passenger = object->Cargo.Detach_First();
        if (passenger == nullptr) break;
        passenger->Next = nullptr;
        if (Is_Foot_Kind(passenger->What_Am_I())) {
            Delete_Unplaced(static_cast<FootClass*>(passenger));
        } else {
            delete passenger;
        }
    }
    delete object;
}

}  // namespace

// Takes the house's airfields and subtracts its other MiGs and Yaks that are not on loan. With two
// airfields and one such plane, 2 - 1 leaves one free and the answer is true; with two planes it
// is false. Any other aircraft type gets false whatever the house owns.
bool Has_Free_Airfield(const FootClass* plane)
{
    if (plane == nullptr || !(Is_Aircraft_Of(plane, AIRCRAFT_MIG) || Is_Aircraft_Of(plane, AIRCRAFT_YAK))) {
        return false;
    }
    const HouseClass* house = plane->House;
    if (house == nullptr) return false;
    int free = house->Building_Count(BUILDING_AFLD);
    // The planes of the plane's own house (the same on every machine) that
    // stay have their airfields.
    for (int i = 0; i < Aircraft.Count() && free > 0; ++i) {
        const AircraftClass* other = Aircraft.Active_Ptr(i);
        // The plane asking is left out, so it does not use up the airfield it asks for. Whether
        // the others are on the map is not tested.
        if (other == plane || !other->IsActive || other->IsOnLoan || !(other->House == house)) continue;
        if (Is_Aircraft_Of(other, AIRCRAFT_MIG) || Is_Aircraft_Of(other, AIRCRAFT_YAK)) --free;
    }
    return free > 0;
}

// Returns the head of a chain the caller must place or delete, or null if nothing could be made.
// Transports lead when there are any, and the passengers are then reached only through the cargo
// of the first one.
FootClass* Build_Reinforcement_Chain(TeamTypeClass* teamtype)
{
    GAME_ASSERT(teamtype != nullptr);
    HouseClass* house = HouseClass::Find_By_Type(teamtype->House);
    TeamClass* team = new TeamClass(teamtype);
    if (team != nullptr) {
        team->IsForcedStart = 1;
        team->IsBelowStrength = 0;
    }
    // An unload step anywhere in the team's script counts, not just the first.
    bool unloads = false;
    for (int i = 0; i < teamtype->StepCount; ++i) {
        if (teamtype->Steps[i].Mission == TMISSION_UNLOAD) unloads = true;
    }

    FootClass* transports = nullptr;
    FootClass* passengers = nullptr;
    for (int i = 0; i < teamtype->ClassCount; ++i) {
        const TeamTypeClass::MemberEntry& entry = teamtype->Members[i];
        if (entry.Class == nullptr) continue;
        for (int n = 0; n < entry.Count; ++n) {
            ObjectClass* made = entry.Class->Create_Object(house);
            if (made == nullptr) continue;
            FootClass* object = static_cast<FootClass*>(made);
            if (team != nullptr) {
                team->Add_Member(object);
                object->IsJoined = 1;
            }
            // Aircraft other than MiGs and Yaks always end up on loan here, because
            // Has_Free_Airfield refuses them.
            if (object->What_Am_I() == RTTI_AIRCRAFT && !Has_Free_Airfield(object)) object->IsOnLoan = 1;
            if (entry.Class->Passenger_Capacity() > 0) {
                // Each object goes in at the front, so the chain runs in reverse order of
                // creation: two of A and then one of B give B, A2, A1.
                object->Next = transports;
                transports = object;
            } else {
                object->Next = passengers;
                passengers = object;
            }
        }
    }
    // All passengers board the head of the transport list, which is the transport made last;
    // further transports stay empty. That one alone is put on loan when the team unloads.
    if (transports != nullptr && passengers != nullptr) {
        transports->Cargo.Attach_Chain(passengers);
        if (unloads) transports->IsOnLoan = 1;
    }
    // An empty transport aircraft at the head stays with the house: this takes back the loan set
    // when it was made.
    if (transports != nullptr && passengers == nullptr && Is_Aircraft_Of(transports, AIRCRAFT_TRANSPORT)) {
        transports->IsOnLoan = 0;
    }
    // With no members made, the team has nothing to lead and is removed before giving up.
    if (transports == nullptr && passengers == nullptr) {
        delete team;
        return nullptr;
    }
    return transports != nullptr ? transports : passengers;
}

// Looks along Next only, not into cargo, so infantry riding in a transport do not count. An empty
// chain is false.
bool Is_All_Infantry(const FootClass* chain)
{
    if (chain == nullptr) return false;
    for (const ObjectClass* object = chain; object != nullptr; object = object->Next) {
        if (object->What_Am_I() != RTTI_INFANTRY) return false;
    }
    return true;
}

// Looks at the cell itself first and then its eight neighbours. The first living unit with
// passenger capacity wins at once, while a building is only remembered and used if no such unit
// turns up. A later building replaces an earlier one.
TechnoClass* Find_Host_Near(int cell)
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return nullptr;
    TechnoClass* building = nullptr;
    for (int direction = -1; direction < 8; ++direction) {
        CELL here = direction < 0 ? CELL(cell) : Adjacent_Cell(cell, direction);
        if (here < 0 || here >= MAP_CELL_TOTAL) continue;
        const CellClass& place = Map[here];
        for (ObjectClass* object = place.Cell_Occupier(); object != nullptr; object = object->Next) {
            if (object->What_Am_I() != RTTI_UNIT || object->Strength <= 0) continue;
            UnitClass* unit = static_cast<UnitClass*>(object);
            // This is the type's capacity, not the room left in this unit.
            if (unit->Techno_Type_Class().Passenger_Capacity() > 0) return unit;
        }
        BuildingClass* found = place.Building_Here();
        if (found != nullptr && found->Strength > 0) building = found;
    }
    return building;
}

// Uses up the whole chain: each object ends in the host's cargo, out of the building's exit, or
// deleted. True means at least one was taken. A null host deletes them all.
bool Load_Into_Host(FootClass* chain, TechnoClass* host)
{
    bool taken = false;
    RTTIType kind = host != nullptr ? host->What_Am_I() : RTTI_NONE;
    for (ObjectClass* object = chain; object != nullptr;) {
        // The link is read and cut first; otherwise Attach_Chain would be handed the rest of the
        // chain with this object, and a deleted object could not lead to the next.
        ObjectClass* next = object->Next;
        object->Next = nullptr;
        FootClass* foot = static_cast<FootClass*>(object);
        if (kind == RTTI_AIRCRAFT || kind == RTTI_UNIT || kind == RTTI_VESSEL) {
            host->Cargo.Attach_Chain(foot);
            host->Assign_Mission(MISSION_UNLOAD);
            taken = true;
        } else if (kind == RTTI_BUILDING && host->Exit_Object(foot) == EXIT_DONE) {
            taken = true;
        } else {
            Delete_Unplaced(foot);
        }
        object = next;
    }
    return taken;
}

bool Deliver_Reinforcements(TeamTypeClass* teamtype)
{
    GAME_ASSERT(teamtype != nullptr);
    if (teamtype->ClassCount <= 0 || teamtype->Total_Wanted() <= 0) return false;
    HouseClass* house = HouseClass::Find_By_Type(teamtype->House);
    if (house == nullptr) return false;
    // The default step is written into the team type itself, so it remains there for later
    // deliveries.
    if (teamtype->StepCount == 0) {
        teamtype->Steps[0].Mission = TMISSION_ATTACK_WAYPOINT;
        teamtype->Steps[0].Argument = teamtype->StartWaypoint;
        teamtype->StepCount = 1;
    }

    // Lives until the function returns, covering creation, loading and placement alike.
    SetupDepthRaise depth;
    FootClass* chain = Build_Reinforcement_Chain(teamtype);
    if (chain == nullptr) return false;

    int waypoint = teamtype->StartWaypoint;
    // A bad waypoint number gives -1, which skips the host search but still allows entry from the
    // edge.
    CELL start = (waypoint >= 0 && waypoint < WAYPOINT_COUNT) ? CurrentScenario.Waypoints[waypoint] : CELL(-1);
    if (start >= 0 && start < MAP_CELL_TOTAL && Is_All_Infantry(chain)) {
        TechnoClass* host = Find_Host_Near(start);
        // Loading uses up the chain, so its result is final and the edge is not tried afterwards.
        if (host != nullptr) return Load_Into_Host(chain, host);
    }

    int edge = Entry_Edge(house);
    // The head's movement kind picks the entry cell for the whole chain.
    CELL cell = Map.Calculated_Entry_Cell(edge, house->Type_Number(), waypoint,
                                          chain->Techno_Type_Class().MovementKind);
    // Edges 0 to 3 become facings 0, 64, 128 and 192, a quarter turn apart.
    int facing = edge * 64;
    // One draw serves the whole chain, so its objects share the facing.
    if (chain->What_Am_I() == RTTI_AIRCRAFT) facing = CurrentScenario.SyncRandom.Range(0, 255);

    FootClass* object = chain;
    while (object != nullptr) {
        FootClass* next = static_cast<FootClass*>(object->Next);
        // Next also links the objects standing in a cell, so the chain's link must be gone before
        // the object is placed.
        object->Next = nullptr;
        bool placed = cell >= 0 && cell < MAP_CELL_TOTAL;
        // Each failure moves one cell on outside the playfield; a few tries
        // are all the edge can offer.
        for (int attempt = 0; placed; ++attempt) {
            // On success the cell is kept, and the next object starts its tries from there.
            if (object->Unlimbo(Cell_Center_Coord(cell), facing)) break;
            CELL beside = -1;
            for (int direction = 0; direction < 8 && beside == -1; ++direction) {
                CELL candidate = Adjacent_Cell(cell, direction);
                // The step aside must stay within the map array yet outside the playfield.
                if (candidate < 0 || candidate >= MAP_CELL_TOTAL || Map.In_Playfield(candidate)) continue;
                if (object->Can_Enter_Cell(candidate, direction) == MOVE_OK) beside = candidate;
            }
            // Attempts count from 0 to 8, so an object gets at most nine tries. The -1 stored
            // below when no cell is found is never used, as the loop then ends.
            if (beside == -1 || attempt >= 8) placed = false;
            cell = beside;
        }
        if (!placed) {
            // No room at the edge: what is left never arrives.
            for (FootClass* rest = object; rest != nullptr;) {
                FootClass* after = static_cast<FootClass*>(rest->Next);
                rest->Next = nullptr;
                Delete_Unplaced(rest);
                rest = after;
            }
            break;
        }
        // Ground and naval arrivals start guarding at once; aircraft get no mission here.
        if (object->What_Am_I() != RTTI_AIRCRAFT) {
            object->Assign_Mission(MISSION_GUARD);
            object->Start_Queued_Mission();
        }
        object = next;
    }

    if (PlayerPtr != nullptr && teamtype->House == PlayerPtr->Type_Number()) Speak(SPEECH_REINFORCEMENTS);
    return true;
}

// Returns how many aircraft entered. The first one that cannot be made or placed ends the loop,
// and those already in stay.
int Deliver_Aircraft(HouseClass* house, int air, int number, MissionType mission, TARGET target, TARGET destination,
                     int8_t drop_kind)
{
    GAME_ASSERT(house != nullptr);
    // The cast turns a negative number into a huge one, so a single comparison checks both ends of
    // the range.
    GAME_ASSERT((unsigned)air < AIRCRAFT_COUNT);
    GAME_ASSERT(number != 0);
    GAME_ASSERT((unsigned)mission < MISSION_COUNT);
    // The saboteur's drop waits for a commando who is still alive.
    if (drop_kind == DROP_SABOTEUR && E7LostNow) return 0;
    const AircraftTypeClass* type = AircraftTypeClass::Type_By_Index(air);
    if (type == nullptr) return 0;
    int entered = 0;
    for (int i = 0; i < number; ++i) {
        ObjectClass* made = type->Create_Object(house);
        if (made == nullptr) break;
        AircraftClass* plane = static_cast<AircraftClass*>(made);
        // On loan, the plane takes no airfield in the count of Has_Free_Airfield.
        plane->IsOnLoan = 1;
        CELL cell = Map.Calculated_Entry_Cell(Entry_Edge(house), house->Type_Number(), -1, 3);
        bool placed = false;
        {
            // Raised for the placement alone; the depth is back down before any orders are given.
            SetupDepthRaise depth;
            placed = cell >= 0 && cell < MAP_CELL_TOTAL && plane->Unlimbo(Cell_Center_Coord(cell), 0);
        }
        if (!placed) {
            delete plane;
            break;
        }
        plane->Assign_Mission(mission);
        if (destination != TARGET_NONE) plane->Assign_Destination(destination);
        if (target != TARGET_NONE) plane->Assign_Target(target);
        // The aircraft only asks whether it carries a drop load.
        if (drop_kind != -1) plane->IsParadrop = true;
        // Started last, so that the mission begins with its destination and target already set.
        plane->Start_Queued_Mission();
        ++entered;
    }
    return entered;
}

// Builds a team type of one or two single members and sends it through Deliver_Reinforcements. If
// the first type is a transport and the second is not, the second rides inside the first.
bool Reinforce_With_Temporary_Team(HouseClass* house, const TechnoTypeClass* type, const TechnoTypeClass* second,
                                   int mission, int argument)
{
    GAME_ASSERT(house != nullptr);
    GAME_ASSERT(type != nullptr);
    TeamTypeClass* team = new TeamTypeClass("TEMP");
    if (team == nullptr) return false;
    team->IsAutoReinforce = 0;
    team->House = int8_t(house->Type_Number());
    team->Members[0] = {1, type};
    team->ClassCount = 1;
    if (second != nullptr) {
        team->Members[1] = {1, second};
        team->ClassCount = 2;
    }
    // The script must not be empty, or Deliver_Reinforcements would put in its own waypoint
    // attack.
    team->StepCount = 1;
    // A mission number out of range, such as -1, selects a default: unloading for a pair, or a
    // move to an entry cell on the house's edge for a single type.
    if (mission >= 0 && mission < TMISSION_COUNT) {
        team->Steps[0] = {TeamMissionType(mission), argument};
    } else if (second != nullptr) {
        team->Steps[0] = {TMISSION_UNLOAD, 99};
    } else {
        CELL entry = Map.Calculated_Entry_Cell(Entry_Edge(house), house->Type_Number(), -1, type->MovementKind);
        team->Steps[0] = {TMISSION_MOVE_CELL, entry};
    }
    // After a success the type is kept, since the delivered team was made from it; only a failed
    // delivery deletes it.
    if (Deliver_Reinforcements(team)) return true;
    delete team;
    return false;
}
