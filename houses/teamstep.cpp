// The handlers of the team mission steps: each turns its step into orders
// for the members and marks the step done when it is finished.
#include <cstdint>

#include "display/cell.h"
#include "display/map.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/coord.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// Frames between a patrol's looks around: .016 minutes, which no rules key
// sets.
constexpr int PATROL_SCAN = (4 * 900 + 128) >> 8;

// The map tiles of bridges: such a cell may be attacked as a cell.
bool Is_Bridge_Tile(int tile)
{
    switch (tile) {
        case 131:
        case 133:
        case 235:
        case 236:
        case 238:
        case 239:
        case 241:
        case 242:
        case 378:
        case 379: return true;
        default: return false;
    }
}

CELL Own_Cell(const FootClass* member) { return Cell_Of_Coord(member->Center_Coord()); }

bool Is_Cell_Target(TARGET target) { return target != TARGET_NONE && Target_Kind(target) == RTTI_CELL; }

// A mine layer with mines left.
bool Is_Loaded_Minelayer(const FootClass* member)
{
    return member->What_Am_I() == RTTI_UNIT && member->Techno_Type_Class().ID == UNIT_MINELAYER && member->Ammo > 0;
}

bool No_Building_Under(const FootClass* member)
{
    CELL cell = Own_Cell(member);
    return cell < 0 || cell >= MAP_CELL_TOTAL || Map[cell].Building_Here() == nullptr;
}

// The object at a cell's corner, which an attack or spy step goes for.
ObjectClass* Object_In_Cell(TARGET target)
{
    // Null covers both a number off the map and an empty cell, so Step_Attack_Target repeats the
    // range test before it reads the cell's tile.
    CELL cell = As_Cell_Number(target);
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return nullptr;
    return Map[cell].Object_At_Point(0, 0);
}

// The waypoint's cell, -1 for a number outside the table or an unset one.
CELL Waypoint_Cell(int waypoint)
{
    if (waypoint < 0 || waypoint >= WAYPOINT_COUNT) return -1;
    CELL cell = CurrentScenario.Waypoints[waypoint];
    return (cell >= 0 && cell < MAP_CELL_TOTAL) ? cell : CELL(-1);
}

}  // namespace

// Shared by the attack, spy and patrol handlers. StepTarget is kept between calls, so Target is
// copied only while the step has none. The step ends if nothing is left to attack; otherwise each
// call brings the members' orders into line with StepTarget.
void TeamClass::Step_Attack_Target()
{
    if (StepTarget == TARGET_NONE) StepTarget = Target;
    if (Is_Cell_Target(StepTarget) && Member != nullptr) {
        FootClass* leader = Leader();
        // A cell is swapped for the object in it, or dropped if it is empty and no bridge, only
        // under a leader that is not an aircraft. Otherwise the cell itself remains the target.
        if (leader != nullptr && leader->What_Am_I() != RTTI_AIRCRAFT) {
            ObjectClass* object = Object_In_Cell(StepTarget);
            CELL cell = As_Cell_Number(StepTarget);
            if (object != nullptr) {
                StepTarget = As_Target(object);
            } else if (cell < 0 || cell >= MAP_CELL_TOTAL || !Is_Bridge_Tile(Map[cell].TemplateType)) {
                StepTarget = TARGET_NONE;
            }
        }
    }
    if (StepTarget == TARGET_NONE) {
        IsStepDone = 1;
        return;
    }
    const TeamMissionStep* step = Current_Step();
    bool spying = step != nullptr && step->Mission == TMISSION_SPY_BUILDING;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        Join_Member(member);
        if (!Takes_Orders(member)) continue;
        if (spying && member->What_Am_I() == RTTI_INFANTRY && member->Techno_Type_Class().ID == INFANTRY_SPY) {
            member->Assign_Mission(MISSION_CAPTURE);
            member->Assign_Target(StepTarget);
        } else if (member->Mission != MISSION_ATTACK && member->Mission != MISSION_ENTER &&
                   member->Mission != MISSION_CAPTURE) {
            int32_t param = 0;
            // A member already attacking, entering or capturing keeps its mission. The others
            // break off radio contact and lose their old target and destination, so nothing of the
            // previous order lives on.
            member->Transmit_Message_With_Param(RADIO_OVER_OUT, param);
            member->Assign_Mission(MISSION_ATTACK);
            member->Assign_Target(TARGET_NONE);
            member->Assign_Destination(TARGET_NONE);
        }
        // This has to follow the clearing above; the other way round, the new target would be
        // wiped at once.
        if (member->Target != StepTarget) member->Assign_Target(StepTarget);
    }
}

// A target is searched for only while the team has members but no Target. An argument that matches
// no case starts no search, and the step ends.
void TeamClass::Step_Attack()
{
    if (Target != TARGET_NONE || Member == nullptr) {
        Step_Attack_Target();
        return;
    }
    const TeamMissionStep* step = Current_Step();
    int quarry = step != nullptr ? int(uint8_t(step->Argument)) : int(QUARRY_NONE);
    bool search = true;
    ThreatType threat = THREAT_NORMAL;
    switch (quarry) {
        case QUARRY_ANYTHING:
        case QUARRY_THREATS: threat = THREAT_NORMAL; break;
        case QUARRY_BUILDINGS: threat = THREAT_BUILDINGS; break;
        case QUARRY_HARVESTERS: threat = THREAT_ORE_TARGETS; break;
        case QUARRY_INFANTRY: threat = THREAT_INFANTRY; break;
        case QUARRY_VEHICLES: threat = THREAT_VEHICLES; break;
        case QUARRY_FACTORIES: threat = THREAT_FACTORIES; break;
        case QUARRY_DEFENSES: threat = THREAT_DEFENSES; break;
        case QUARRY_POWER: threat = THREAT_POWER; break;
        case QUARRY_FAKES: threat = THREAT_FAKES; break;
        default: search = false; break;
    }
    if (search) {
        FootClass* leader = Leader();
        if (leader != nullptr) Assign_Target(leader->Find_Best_Target(threat));
    }
    if (Target == TARGET_NONE) IsStepDone = 1;
    Step_Attack_Target();
}

// The variable done starts true, and each member still on the way clears it; nothing sets it back,
// so the order of the members does not matter. With no target at all the step stays open.
void TeamClass::Step_Move()
{
    if (StepTarget == TARGET_NONE) StepTarget = Target;
    if (StepTarget == TARGET_NONE) return;

    // Whether the step after this one (the first while none has started)
    // moves to a waypoint: a hovering helicopter then need not land.
    int next = StepIndex + 1;
    bool next_moves = next < Class->StepCount && Class->Steps[next].Mission == TMISSION_MOVE_WAYPOINT;

    bool done = true;
    bool considered = false;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        if (Join_Member(member)) done = false;
        if (member->Mission == MISSION_UNLOAD || member->MissionQueue == MISSION_UNLOAD) {
            done = false;
            continue;
        }
        if (!Takes_Orders(member)) continue;
        considered = true;
        bool aircraft = member->What_Am_I() == RTTI_AIRCRAFT;
        int near = aircraft ? Rules.Stray * 3 : Rules.Stray;
        CELL own = Own_Cell(member);
        int distance = member->Distance_To_Target(StepTarget);
        // Being near the target is not enough in a formation. Unless the member's destination is
        // its own cell, the distance is set just past Stray, so a ground member goes on to its
        // place in the shape.
        if (member->IsFormation && member->Destination != Cell_As_Target(own)) distance = Rules.Stray + 1;
        // A helicopter still in the air counts as not arrived even at the spot, which holds the
        // step until it is down. Planes are exempt, as is a script whose next step moves to a
        // waypoint.
        bool hovering = aircraft && member->Height > 0 &&
                        !static_cast<const AircraftTypeClass&>(member->Techno_Type_Class()).IsPlane && !next_moves;
        if (distance > near || hovering) {
            if (member->Mission != MISSION_MOVE) member->Assign_Mission(MISSION_MOVE);
            bool arrived = false;
            if (member->Destination != StepTarget) {
                if (Is_Cell_Target(StepTarget) && member->IsFormation) {
                    // Each formation member heads for its own offset from the target cell. If it
                    // already stands there, it gets guard and no destination and counts as
                    // arrived, so it does not hold up the step.
                    CELL cell = member->Formation_Cell(As_Cell_Number(StepTarget));
                    if (cell == own) {
                        member->Assign_Mission(MISSION_GUARD);
                        member->Assign_Destination(TARGET_NONE);
                        arrived = true;
                    } else {
                        member->Assign_Destination(Cell_As_Target(cell));
                    }
                } else {
                    member->Assign_Destination(StepTarget);
                }
            }
            if (!arrived) done = false;
        } else if (member->Mission == MISSION_MOVE &&
                   (member->Destination == TARGET_NONE ||
                    Distance_Between(member->Center_Coord(), As_Coord(member->Destination)) < 256)) {
            // Near enough to the target, a mover with no destination, or less than 256 units from
            // it, is stopped. One farther from its destination keeps going, and the test below
            // holds the step open.
            member->Assign_Destination(TARGET_NONE);
            member->Enter_Idle_Mode();
        }
        if (member->Destination != TARGET_NONE) done = false;
    }
    // If not one member took orders, nobody is known to have arrived, so the step is held; an
    // empty team ends up here too.
    if (!considered) done = false;
    if (done && IsUnderway) IsStepDone = 1;
}

// Draws members in towards Center and reports through its result. IsStepDone is not touched, so
// ending a step is left to the caller.
bool TeamClass::Step_Regroup()
{
    bool finished = true;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        Join_Member(member);
        if (!Takes_Orders(member)) continue;
        bool guarding_area = member->Mission == MISSION_GUARD_AREA;
        // A member stays where it is when it is within Stray of Center, or when it guards an area
        // and has a target, so its fight is not broken off.
        if (member->Distance_To_Target(Center) <= Rules.Stray || (guarding_area && member->Target != TARGET_NONE)) {
            if (!guarding_area) {
                member->Assign_Mission(MISSION_GUARD);
                member->Assign_Destination(TARGET_NONE);
            }
        } else if (member->Destination == TARGET_NONE) {
            member->Assign_Mission(MISSION_MOVE);
            member->Assign_Destination(Center);
            finished = false;
            if (member->IsFormation) {
                finished = true;
            } else {
                member->Assign_Mission(MISSION_MOVE);
                member->Assign_Destination(Cell_As_Target(member->Formation_Cell(As_Cell_Number(Center))));
            }
        }
    }
    return finished;
}

// Finishes in one call. The offsets come first, then the lowest top speed is found, and only then
// can that speed be handed out, so the last two loops cannot be merged.
void TeamClass::Step_Formation()
{
    const TeamMissionStep* step = Current_Step();
    Formation = step != nullptr ? uint8_t(step->Argument) : uint8_t(FORMATION_TYPE_NONE);
    int h = MemberCount / 2;
    int number = ID + 10;
    int k = 0;
    for (FootClass* member = Member; member != nullptr; member = member->Member, ++k) {
        // Members after the first form pairs on opposite sides: k 1 and 2 both give pair 1, with
        // side -1 and then 1. In a north wedge of five, h is 2 and the offsets are (0,-2), (-2,0),
        // (2,0), (-4,2) and (4,2), tip first.
        int pair = (k + 1) / 2;
        int side = (k & 1) ? -1 : 1;
        int x = 0;
        int y = 0;
        bool shaped = true;
        switch (Formation) {
            case FORMATION_TYPE_NONE:
                member->Group = 255;
                member->FormationXOffset = FORMATION_NONE;
                member->FormationYOffset = FORMATION_NONE;
                member->IsFormation = 0;
                shaped = false;
                break;
            case FORMATION_WEDGE_N:
                x = side * 2 * pair;
                y = -h + 2 * pair;
                break;
            case FORMATION_WEDGE_S:
                x = side * 2 * pair;
                y = h - 2 * pair;
                break;
            case FORMATION_WEDGE_E:
                x = h - 2 * pair;
                y = side * 2 * pair;
                break;
            case FORMATION_WEDGE_W:
                x = -h + 2 * pair;
                y = side * 2 * pair;
                break;
            case FORMATION_LINE_NS: y = -h + 2 * k; break;
            case FORMATION_LINE_EW: x = -h + 2 * k; break;
            default: shaped = false; break;
        }
        if (!shaped) continue;
        member->FormationXOffset = x;
        member->FormationYOffset = y;
        member->Group = uint8_t(number);
        member->IsFormation = 1;
    }
    if (Formation != FORMATION_TYPE_NONE) {
        FormationEntry& entry = Formation_Entry(number);
        entry = FormationEntry{255, 2};
        for (FootClass* member = Member; member != nullptr; member = member->Member) {
            RTTIType kind = member->What_Am_I();
            // Aircraft have no say in the shared speed. With ground members of speed 20, 8 and 12
            // the entry ends at 8, together with the movement kind of that slowest member; on a
            // tie the first one met decides.
            if (kind == RTTI_AIRCRAFT) continue;
            const TechnoTypeClass& type = member->Techno_Type_Class();
            if (type.MaxSpeed < entry.Speed) {
                entry.Speed = type.MaxSpeed;
                entry.MovementKind = kind == RTTI_INFANTRY ? 0 : type.MovementKind;
            }
        }
        for (FootClass* member = Member; member != nullptr; member = member->Member) {
            // The formation fields: the top speed, and the movement kind
            // whose land speeds the move uses.
            if (member->What_Am_I() == RTTI_INFANTRY) {
                member->FormationMaxSpeed = 10;
                member->FormationSpeed = 0;
            } else {
                member->FormationMaxSpeed = entry.Speed;
                member->FormationSpeed = entry.MovementKind;
            }
        }
    }
    IsStepDone = 1;
}

void TeamClass::Step_Jump()
{
    const TeamMissionStep* step = Current_Step();
    int line = step != nullptr ? step->Argument : 0;
    // A line the script does not have ends it.
    StepIndex = (line < 0 || line >= Class->StepCount) ? Class->StepCount - 1 : line - 1;
    IsStepDone = 1;
}

// A member with cargo holds the step until it is empty, even while a building under it delays the
// order. A mine layer without cargo holds it only on the call that orders the unload.
void TeamClass::Step_Unload()
{
    bool done = true;
    for (FootClass* member = Member; member != nullptr;) {
        // The successor is read first, because Remove_Member may take this member out of the list
        // being followed.
        FootClass* next = member->Member;
        Join_Member(member);
        if (Takes_Orders(member)) {
            bool carrying = member->Cargo.How_Many() > 0;
            if (carrying || Is_Loaded_Minelayer(member)) {
                if (carrying) done = false;
                if (No_Building_Under(member) && member->Mission != MISSION_UNLOAD) {
                    member->Assign_Destination(TARGET_NONE);
                    member->Assign_Target(TARGET_NONE);
                    member->Assign_Mission(MISSION_UNLOAD);
                    done = false;
                }
            } else if (member->IsOnLoan) {
                // Lent for the delivery: its job is done.
                Remove_Member(member);
                member->Assign_Mission(MISSION_RETREAT);
                member->Start_Queued_Mission();
            }
        }
        member = next;
    }
    if (done) IsStepDone = 1;
}

// When something can deploy, the first call gives the order and keeps the step open; a later one
// finds the member already unloading, skips it and finishes. With nothing to deploy the step ends
// at once.
void TeamClass::Step_Deploy()
{
    bool done = true;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        Join_Member(member);
        if (!Takes_Orders(member) || member->What_Am_I() != RTTI_UNIT || member->Mission == MISSION_UNLOAD) continue;
        bool mcv = member->Techno_Type_Class().ID == UNIT_MCV;
        if (mcv || (Is_Loaded_Minelayer(member) && No_Building_Under(member))) {
            member->Assign_Destination(TARGET_NONE);
            member->Assign_Target(TARGET_NONE);
            member->Assign_Mission(MISSION_UNLOAD);
            done = false;
        }
    }
    if (done) IsStepDone = 1;
}

// The first member whose type has passenger room becomes the transport. A team without one gets no
// orders, and the step stays open.
void TeamClass::Step_Load()
{
    FootClass* transport = nullptr;
    for (FootClass* member = Member; member != nullptr && transport == nullptr; member = member->Member) {
        if (member->Techno_Type_Class().Passenger_Capacity() > 0) transport = member;
    }
    if (transport == nullptr) return;
    bool done = true;
    if (MemberCount > 1) {
        for (FootClass* member = Member; member != nullptr; member = member->Member) {
            if (member == transport) continue;
            Join_Member(member);
            if (!Takes_Orders(member)) continue;
            // The order is not repeated to a member already entering, but the step stays open as
            // long as a member other than the transport takes orders.
            if (member->Mission != MISSION_ENTER) {
                member->Assign_Mission(MISSION_ENTER);
                member->Assign_Destination(As_Target(transport));
                member->Assign_Target(TARGET_NONE);
            }
            done = false;
        }
    }
    if (done) IsStepDone = 1;
}

// No path through this handler sets IsStepDone, so the step has no end of its own.
void TeamClass::Step_Do_This()
{
    const TeamMissionStep* step = Current_Step();
    int mission = step != nullptr ? int(uint8_t(step->Argument)) : int(MISSION_COUNT);
    // No object mission of that number: the step waits forever, ordering
    // nothing.
    if (mission >= MISSION_COUNT) return;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        Join_Member(member);
        // A member with a target or destination is busy and left alone, so one called back to
        // Center is not given the mission on the way.
        if (!Takes_Orders(member) || member->Target != TARGET_NONE || member->Destination != TARGET_NONE) continue;
        if (member->Distance_To_Target(Center) > 2 * Rules.Stray) {
            member->Assign_Mission(MISSION_MOVE);
            member->Assign_Destination(Center);
            member->Assign_Mission(MISSION_MOVE);
            member->Assign_Destination(Cell_As_Target(member->Formation_Cell(As_Cell_Number(Center))));
        } else if (member->Mission != MissionType(mission)) {
            member->ArchiveTarget = TARGET_NONE;
            member->Assign_Mission(MissionType(mission));
            member->Assign_Target(TARGET_NONE);
            member->Assign_Destination(TARGET_NONE);
        }
    }
}

// Center is worked out anew on each call and overwrites StepTarget, so the goal shifts with it
// instead of staying where it was when the step began.
void TeamClass::Step_Follow()
{
    Find_Center();
    StepTarget = Center;
    Step_Move();
}

void TeamClass::Step_Set_Global()
{
    const TeamMissionStep* step = Current_Step();
    if (step != nullptr) CurrentScenario.Set_Global_Flag(step->Argument, 1);
    IsStepDone = 1;
}

void TeamClass::Step_Invulnerable()
{
    // The duration is in 1/256 parts of a minute, at 900 frames a minute. A raw 192, or 0.75,
    // gives (172800 + 128) >> 8 = 675; the 128 rounds to the nearest frame. Members that take no
    // orders get it too.
    uint32_t frames = (uint32_t(Rules.IronCurtainDuration.Raw()) * 900 + 128) >> 8;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        member->InvulnerabilityTimer = frames;
        member->Mark_On_Map(MARK_REDRAW);
    }
    IsStepDone = 1;
}

// A cell is turned into the object in it before Step_Attack_Target takes over, which sends the
// spies to capture. An empty cell gives no orders and leaves the step open; having no target ends
// it.
void TeamClass::Step_Spy()
{
    if (Is_Cell_Target(Target)) {
        ObjectClass* object = Object_In_Cell(Target);
        if (object != nullptr) {
            Assign_Target(As_Target(object));
            Step_Attack_Target();
        }
    } else if (Target != TARGET_NONE) {
        Step_Attack_Target();
    } else {
        Assign_Target(TARGET_NONE);
        IsStepDone = 1;
    }
}

void TeamClass::Step_Patrol()
{
    const TeamMissionStep* step = Current_Step();
    if (StepTarget == TARGET_NONE && step != nullptr) {
        // The waypoint is used only while the step has no target, and one that is unset or off the
        // map is ignored.
        CELL cell = Waypoint_Cell(step->Argument);
        if (cell != -1) Assign_Target(Cell_As_Target(cell));
    }
    // PATROL_SCAN works out as 3728 >> 8 = 14, so the search runs on frames divisible by 14.
    if (Frame % PATROL_SCAN == 0 && Leader() != nullptr) {
        TARGET found = Member->Find_Best_Target(THREAT_IN_RANGE);
        if (found != TARGET_NONE) Assign_Target(found);
    }
    // An object as target means attack, a cell means move. The TARGET_NONE test keeps an empty
    // target on the move path, whatever kind its number decodes to.
    switch (Target_Kind(StepTarget)) {
        case RTTI_AIRCRAFT:
        case RTTI_BUILDING:
        case RTTI_INFANTRY:
        case RTTI_TERRAIN:
        case RTTI_UNIT:
        case RTTI_VESSEL:
            if (StepTarget != TARGET_NONE) {
                Step_Attack_Target();
                return;
            }
            break;
        default: break;
    }
    Step_Move();
}
