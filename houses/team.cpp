/*
 * Keeps each team's members in a singly linked chain threaded through the objects themselves, and
 * moves the team through its life once a tick. Per_Tick_Logic is the hub: it recounts strength,
 * falls back or starts the script, recruits, then hands the current step to a handler. Adding or
 * removing a member only raises IsRecountNeeded, so strength flags change on the team's next tick
 * and not at once. Target is what the script step asks for, while StepTarget is what the team
 * pursues right now and may differ for a while. The team can delete itself during its own tick, so
 * nothing may touch it after such a call. Loading first reads the record, then decodes pointers,
 * and checks the chains last.
 */
#include "houses/team.h"

#include <climits>
#include <cstdint>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/map.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "houses/trigger.h"
#include "library/mono.h"
#include "model/coord.h"
#include "model/savetimer.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// One entry per formation number: the hot-key groups and every team's
// number (its ID + 10) up to the largest team heap.
std::vector<FormationEntry> FormationTable;

// The waypoint's cell, -1 for a number outside the table or an unset one.
CELL Waypoint_Cell(int waypoint)
{
    if (waypoint < 0 || waypoint >= WAYPOINT_COUNT) return -1;
    CELL cell = CurrentScenario.Waypoints[waypoint];
    return (cell >= 0 && cell < MAP_CELL_TOTAL) ? cell : CELL(-1);
}

// A mobile combat object a target number names; null for any other.
FootClass* As_Foot_Target(uint32_t target)
{
    switch (Target_Kind(target)) {
        case RTTI_AIRCRAFT:
        case RTTI_INFANTRY:
        case RTTI_UNIT:
        case RTTI_VESSEL: return static_cast<FootClass*>(As_Techno(target));
        default: return nullptr;
    }
}

template <class T>
int Heap_Length(TypedHeapClass<T>& heap)
{
    return heap.Length();
}

}  // namespace

FormationEntry& Formation_Entry(int formation)
{
    // Sized from the heap's length, not from the teams now alive, so that any ID fits: with 50
    // slots the table needs 60 entries and the team with ID 49 uses entry 59. Growing the vector
    // moves its entries, so a reference from an earlier call must not be kept across another one.
    std::size_t needed = std::size_t(Teams.Length()) + 10;
    if (FormationTable.size() < needed) FormationTable.resize(needed, FormationEntry{255, 2});
    if (formation < 0 || std::size_t(formation) >= FormationTable.size()) {
        // Every formation number in use is a group or a team's: a stray one
        // shares a spare entry rather than reaching outside the table.
        FormationTable.resize(FormationTable.size() + 1, FormationEntry{255, 2});
        return FormationTable.back();
    }
    return FormationTable[std::size_t(formation)];
}

// --- life of a team ---

TeamClass::TeamClass(TeamTypeClass* type, HouseClass* house)
    : AbstractClass(RTTI_TEAM, Teams.ID(this)), Class(type), House(house), IsForcedStart(0), IsFormed(0),
      IsComplete(0), IsBelowStrength(1), IsRegrouping(0), IsRecountNeeded(1), IsUnderway(0), IsStepDone(1),
      IsMemberOffMap(0), IsSuspended(0), Center(TARGET_NONE), LeadCell(TARGET_NONE), Target(TARGET_NONE),
      StepTarget(TARGET_NONE), MemberCount(0), ThreatSum(0), Formation(FORMATION_TYPE_NONE), ResumeTimer(0), StepIndex(-1),
      StepTimer(0), Member(nullptr), ClassCounts{}
{
    GAME_ASSERT(type != nullptr);
    GAME_ASSERT(type->IsActive);
    GAME_ASSERT(type->ClassCount > 0);
    // From here on House is the type's own house when the caller passed none.
    if (house == nullptr) House = HouseClass::Find_By_Type(type->House);
    // Paired with the decrement in the destructor, which runs only while a game is running and
    // Class is still valid.
    ++type->TeamCount;
    // A start waypoint gives the team a centre before it has members, so Add_Member does not work
    // one out for the first recruit. Without one, Center stays TARGET_NONE until then.
    CELL start = Waypoint_Cell(type->StartWaypoint);
    if (start != -1) Center = Cell_As_Target(start);
    if (type->Trigger.Is_Valid()) {
        TriggerClass* trigger = new TriggerClass(static_cast<TriggerTypeClass*>(type->Trigger));
        if (trigger != nullptr) Trigger = trigger;
    }
}

TeamClass::~TeamClass()
{
    // Releasing members sends them through Remove_Member and Enter_Idle_Mode, which need a living
    // game world. Outside a running game, or once Clear_All has blanked Class, only the team's own
    // links are dropped.
    if (GameRunning && Class.Is_Valid()) {
        while (Member != nullptr) {
            FootClass* member = Member;
            Remove_Member(member);
            // A member the chain names that did not know its team.
            if (Member == member) Member = member->Member;
        }
        --Class->TeamCount;
        if (Trigger.Is_Valid()) {
            // The members are released first, because Remove_Member takes the trigger off those
            // whose house is not human. An object that keeps the trigger keeps the instance alive
            // through AttachCount.
            TriggerClass* trigger = Trigger;
            Trigger = nullptr;
            if (trigger->AttachCount == 0) delete trigger;
        }
    }
    Trigger = nullptr;
    Member = nullptr;
}

void TeamClass::Clear_All()
{
    // Everything the teams refer to goes with the scenario as well.
    while (Teams.Count() > 0) {
        // Links are cut by hand instead of through Remove_Member, so no object is sent into idle
        // mode while the scenario is being torn down. With Class blanked, the destructor skips its
        // whole release block, including the type's team count.
        TeamClass* team = Teams.Active_Ptr(Teams.Count() - 1);
        for (FootClass* member = team->Member; member != nullptr;) {
            // The next link has to be read before it is cleared, or the rest of the chain would be
            // lost.
            FootClass* next = member->Member;
            member->Member = nullptr;
            member->Team = nullptr;
            member = next;
        }
        team->Member = nullptr;
        team->Class = nullptr;
        team->Trigger = nullptr;
        delete team;
    }
}

void TeamClass::Leave()
{
    if (IsMemberOffMap) {
        // The event test finds this team among the teams. A trigger that
        // fires may leave the list: the index steps back so the one moving
        // into its place is offered the event too.
        for (int i = 0; i < LogicTriggers.Count(); ++i) {
            TriggerClass* trigger = LogicTriggers[i];
            trigger->Check_And_Fire(EVENT_LEAVES_MAP);
            if (i >= LogicTriggers.Count() || LogicTriggers[i] != trigger) --i;
        }
    }
    // The team is gone after this, so a caller must return at once without reading a field, as
    // Per_Tick_Logic does.
    delete this;
}

// --- membership ---

bool TeamClass::Is_Usable(const FootClass* member)
{
    // Objects in limbo are normally refused. While ScenarioInitDepth is not zero they count,
    // because members can then be put in a team before they stand on the map.
    return member != nullptr && member->IsActive && member->Strength > 0 &&
           (!member->IsInLimbo || ScenarioInitDepth != 0);
}

bool TeamClass::Takes_Orders(const FootClass* member)
{
    // Aircraft take orders without having joined, so a flying member does not first have to reach
    // the centre.
    return Is_Usable(member) && (member->IsJoined || member->What_Am_I() == RTTI_AIRCRAFT);
}

bool TeamClass::Has_Member(const FootClass* object) const
{
    return object != nullptr && object->Team == this;
}

bool TeamClass::Can_Recruit(const FootClass* object, int& class_index) const
{
    // Stays -1 on every refusal, so the index is meaningful only when the result is true.
    class_index = -1;
    if (object == nullptr || object->Team == this) return false;
    if (!object->IsActive || object->Strength <= 0 || (object->IsInLimbo && ScenarioInitDepth == 0)) return false;
    if (object->In_Radio_Contact()) return false;
    if (!(object->House == static_cast<const HouseClass*>(House))) return false;
    // These missions keep an object where it is, whatever the priority of the team that asks.
    switch (object->Mission) {
        case MISSION_SLEEP:
        case MISSION_STICKY:
        case MISSION_HARVEST:
        case MISSION_GUARD_AREA:
        case MISSION_HUNT:
        case MISSION_HARMLESS: return false;
        default: break;
    }
    // A member changes teams only for a strictly higher priority: a team of priority 7 can take
    // from one of 5, but 7 cannot take from 7. Two equal teams therefore cannot pull the same
    // object back and forth.
    if (object->Team.Is_Valid() && object->Team->Class->Priority >= Class->Priority) return false;
    const TechnoTypeClass& type = object->Techno_Type_Class();
    // An armed aircraft with no ammunition is refused, while an unarmed one is not held to this
    // test.
    if (object->What_Am_I() == RTTI_AIRCRAFT && type.Primary != nullptr && object->Ammo == 0) return false;
    int index = Class->Class_Index(&type);
    // The class must be on the type's list and still have room. With a wanted count of 3, the
    // third object is taken at a count of 2 and a fourth is refused at 3.
    if (index < 0 || ClassCounts[index] >= Class->Members[index].Count) return false;
    class_index = index;
    return true;
}

bool TeamClass::Add_Member(FootClass* object)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Teams.ID(this) == ID);
    int index = -1;
    if (!Can_Recruit(object, index)) return false;
    // An object has a single Member link, so it must leave the old chain before it enters this
    // one. Remove_Member also clears Team and Member, which is why it has to run before the
    // assignments below.
    if (object->Team.Is_Valid()) object->Team->Remove_Member(object);
    ++ClassCounts[index];
    // The first member counts as joined straight away, since there is nobody else to gather with;
    // later ones have to reach the centre through Join_Member. This must be read before Member is
    // overwritten below.
    object->IsJoined = Member == nullptr;
    object->Member = Member;
    Member = object;
    object->Team = this;
    if (Trigger.Is_Valid()) object->Attach_Trigger(Trigger);
    ++MemberCount;
    ThreatSum += object->Threat_Value();
    // Only a team with no centre needs one here; a start waypoint or an earlier member has
    // otherwise set it.
    if (Center == TARGET_NONE) Find_Center();
    IsRecountNeeded = 1;
    return true;
}

bool TeamClass::Remove_Member(FootClass* object, int class_index)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Teams.ID(this) == ID);
    if (object == nullptr || !(object->Team == this)) return false;
    // The trigger is taken off only when it is this team's instance and the object's house is not
    // human. A different trigger on the object is left alone.
    if (Trigger.Is_Valid() && object->Trigger == static_cast<TriggerClass*>(Trigger) && object->House.Is_Valid() &&
        !object->House->IsHuman) {
        object->Attach_Trigger(nullptr);
    }
    if (class_index < 0) class_index = Class.Is_Valid() ? Class->Class_Index(&object->Techno_Type_Class()) : -1;
    bool found = false;
    bool other_joined = false;
    FootClass* previous = nullptr;
    // The walk goes on after the object is unlinked, because it also has to learn whether any
    // remaining member has joined.
    for (FootClass* member = Member; member != nullptr;) {
        FootClass* next = member->Member;
        if (member == object && !found) {
            found = true;
            if (previous == nullptr) {
                Member = next;
            } else {
                previous->Member = next;
            }
        } else {
            if (member->IsJoined) other_joined = true;
            previous = member;
        }
        member = next;
    }
    // The counters change only when the object was really in the chain. An object that names this
    // team but is not linked still has its own links cleared below, without upsetting the counts.
    if (found) {
        // The index can be -1 for a type the team does not list, and the count is unsigned, so
        // both are tested before the decrement.
        if (class_index >= 0 && class_index < Class->ClassCount && ClassCounts[class_index] > 0) {
            --ClassCounts[class_index];
        }
        --MemberCount;
        ThreatSum -= object->Threat_Value();
    }
    // The links and the suspended orders go before Enter_Idle_Mode, so that the object picks its
    // idle behaviour as one without a team.
    object->Member = nullptr;
    object->Team = nullptr;
    object->SuspendedMission = MISSION_NONE;
    object->SuspendedTarget = TARGET_NONE;
    object->SuspendedDestination = TARGET_NONE;
    object->Enter_Idle_Mode();
    // A team with members keeps at least one joined, or nobody would take orders and the centre
    // could not be averaged. The first one left is promoted, and the blank centre makes the next
    // tick find a new one.
    if (!other_joined && Member != nullptr) {
        Member->IsJoined = 1;
        Center = TARGET_NONE;
    }
    IsRecountNeeded = 1;
    return true;
}

void TeamClass::Recruit(int class_index)
{
    GAME_ASSERT(IsActive);
    if (class_index < 0 || class_index >= Class->ClassCount) return;
    const TeamTypeClass::MemberEntry& entry = Class->Members[class_index];
    if (ClassCounts[class_index] >= entry.Count || entry.Class == nullptr) return;

    // Nearness is measured from the start waypoint when there is one, and otherwise from where the
    // team stands now.
    CELL start = Waypoint_Cell(Class->StartWaypoint);
    COORDINATE centre = start != -1 ? Cell_Center_Coord(start) : As_Coord(Center);
    FootClass* best = nullptr;
    int best_distance = 0;
    auto consider = [&](FootClass* object) {
        if (!object->IsActive) return;
        // The distance test comes first, so the longer Can_Recruit test runs only for an object
        // that would beat the best so far. At equal distance the one found earlier is kept.
        int distance = Distance_Between(object->Center_Coord(), centre);
        if (best != nullptr && distance >= best_distance) return;
        int index = -1;
        if (!Can_Recruit(object, index)) return;
        best = object;
        best_distance = distance;
    };
    const HouseClass* house = House;
    switch (entry.Class->What_Am_I()) {
        case RTTI_INFANTRYTYPE:
            for (int i = 0; i < Infantry.Count(); ++i) consider(Infantry.Active_Ptr(i));
            break;
        case RTTI_AIRCRAFTTYPE:
            for (int i = 0; i < Aircraft.Count(); ++i) consider(Aircraft.Active_Ptr(i));
            break;
        case RTTI_UNITTYPE:
            for (int i = 0; i < Units.Count(); ++i) {
                UnitClass* unit = Units.Active_Ptr(i);
                if (unit->House == house && &unit->Techno_Type_Class() == entry.Class) consider(unit);
            }
            break;
        case RTTI_VESSELTYPE:
            for (int i = 0; i < Vessels.Count(); ++i) {
                VesselClass* vessel = Vessels.Active_Ptr(i);
                if (vessel->House == house && &vessel->Techno_Type_Class() == entry.Class) consider(vessel);
            }
            break;
        default: break;
    }
    if (best == nullptr) return;
    // The recruit drops its old target, so it does not go on fighting its own battle as a member.
    best->Assign_Target(TARGET_NONE);
    Add_Member(best);
    RTTIType kind = best->What_Am_I();
    if (kind == RTTI_UNIT || kind == RTTI_VESSEL) {
        for (ObjectClass* passenger = best->Cargo.First_Object(); passenger != nullptr; passenger = passenger->Next) {
            if (Is_Foot_Kind(passenger->What_Am_I())) Add_Member(static_cast<FootClass*>(passenger));
        }
    }
}

FootClass* TeamClass::Leader() const
{
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        // A member has to be both armed and ready for orders to lead. The fallback below may
        // return one that is neither, so callers cannot assume that the leader can act.
        if (Takes_Orders(member) && member->Is_Weapon_Equipped()) return member;
    }
    return Member;
}

bool TeamClass::Join_Member(FootClass* member)
{
    if (!Is_Usable(member) || member->IsJoined) return false;
    // Without a centre there is nothing to gather at.
    if (Center != TARGET_NONE && member->Distance_To_Target(Center) > Rules.Stray) {
        // The order is given only to a member with no destination. One already travelling is left
        // alone, so repeated calls do not restart its move.
        if (member->Destination == TARGET_NONE) {
            member->Assign_Mission(MISSION_MOVE);
            member->Assign_Target(TARGET_NONE);
            member->IsFormation = 0;
            member->Assign_Destination(Center);
        }
        return true;
    }
    member->IsJoined = 1;
    // False means there is nothing to wait for: the member has just joined, had joined before, or
    // is not usable.
    return false;
}

void TeamClass::Find_Center(TARGET* center, TARGET* lead_cell)
{
    // Callers can have the result written elsewhere; without arguments it replaces the team's own
    // Center and LeadCell.
    if (center == nullptr) center = &Center;
    if (lead_cell == nullptr) lead_cell = &LeadCell;
    *center = TARGET_NONE;
    *lead_cell = TARGET_NONE;
    if (Member == nullptr) return;

    const TeamMissionStep* step = Current_Step();
    // A team following friends has no centre of its own. It gathers on the nearest usable ally
    // outside the team, measured from the first member, and that member becomes the lead. With no
    // such ally both results stay TARGET_NONE.
    if (step != nullptr && step->Mission == TMISSION_FOLLOW_FRIENDLIES) {
        const HouseClass* house = House;
        FootClass* nearest = nullptr;
        int nearest_distance = 0;
        auto consider = [&](FootClass* object) {
            if (!Is_Usable(object) || object->Team == this || house == nullptr || !house->Is_Ally(object)) return;
            int distance = Distance_Between(object->Center_Coord(), Member->Center_Coord());
            if (nearest == nullptr || distance < nearest_distance) {
                nearest = object;
                nearest_distance = distance;
            }
        };
        for (int i = 0; i < Units.Count(); ++i) consider(Units.Active_Ptr(i));
        for (int i = 0; i < Infantry.Count(); ++i) consider(Infantry.Active_Ptr(i));
        for (int i = 0; i < Vessels.Count(); ++i) consider(Vessels.Active_Ptr(i));
        if (nearest != nullptr) {
            *center = As_Target(nearest);
            *lead_cell = As_Target(Member);
        }
        return;
    }

    // The sums are 64 bits wide so that many large coordinates cannot overflow. Members at x 1000,
    // 2000 and 4000 sum to 7000, and the integer division gives 2333.
    int64_t x = 0;
    int64_t y = 0;
    int count = 0;
    FootClass* noted = nullptr;
    int noted_distance = 0;
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        // Stragglers that have not joined are left out, or one far member would drag the centre
        // away from the group.
        if (!Takes_Orders(member)) continue;
        COORDINATE coord = member->Center_Coord();
        x += Coord_X(coord);
        y += Coord_Y(coord);
        ++count;
        int distance = member->Distance_To_Target(StepTarget);
        if (noted == nullptr || distance < noted_distance || noted_distance == 0) {
            noted = member;
            noted_distance = distance;
        }
    }
    // With nobody ready for orders there is nothing to average, and leaving here also avoids a
    // division by zero.
    if (count == 0) return;
    COORDINATE average = XY_Coord(uint16_t(x / count), uint16_t(y / count));
    *center = Fine_Coord_As_Target(average);
    CELL own = Cell_Of_Coord(noted->Center_Coord());
    if (noted->Can_Enter_Cell(Cell_Of_Coord(average), -1) == MOVE_OK) *center = Cell_As_Target(own);
    *lead_cell = Cell_As_Target(own);
}

void TeamClass::Assign_Target(TARGET target)
{
    // Members bound for the old target are released even when the new target is the same, so
    // calling this again with an unchanged target interrupts them.
    if (Target != TARGET_NONE) {
        for (FootClass* member = Member; member != nullptr; member = member->Member) {
            // Both comparisons are made before any order is given, because the calls below may
            // change the fields they read.
            bool destination = member->Destination == Target;
            bool aimed = member->Target == Target;
            if (!destination && !aimed) continue;
            member->Assign_Mission(MISSION_GUARD);
            if (destination) member->Assign_Destination(TARGET_NONE);
            if (aimed) member->Assign_Target(TARGET_NONE);
        }
    }
    // StepTarget follows only if it was blank or equal to the old Target. A team that has turned
    // on an attacker keeps that diversion. The test needs the old value, so it comes before Target
    // is overwritten.
    if (StepTarget == Target || StepTarget == TARGET_NONE) StepTarget = target;
    Target = target;
}

void TeamClass::Detach(TARGET target, bool)
{
    if (target == TARGET_NONE) return;
    // Clearing only the diversion leaves Target intact, and Per_Tick_Logic then copies Target back
    // into StepTarget, so the team resumes its task when an attacker is gone.
    if (StepTarget == target) StepTarget = TARGET_NONE;
    if (Target == target) Target = TARGET_NONE;
    if (Trigger.Is_Valid() && Trigger->As_Target() == target) Trigger = nullptr;
}

void TeamClass::Member_Damaged(FootClass* member, int result, TechnoClass* attacker)
{
    // A charging team never turns aside, and neither does one whose script is not running.
    if (result == DAMAGE_NONE || Class->IsCharge || !IsUnderway || attacker == nullptr || Member == nullptr) return;
    if (Is_Foot_Kind(attacker->What_Am_I()) && static_cast<FootClass*>(attacker)->Team == this) return;
    (void)member;
    // The first member stands for the whole team in the tests on kind below.
    RTTIType first = Member->What_Am_I();
    if (first == RTTI_AIRCRAFT) return;
    if (first == RTTI_VESSEL && Member->Techno_Type_Class().ID == 3) return;  // the landing ship
    TARGET source = As_Target(attacker);
    if (StepTarget == source) return;
    TechnoClass* current = As_Techno(StepTarget);
    // An armed target already in range of the team's centre is kept, so fresh hits do not make the
    // team switch from one enemy to the next.
    if (current != nullptr && current->Techno_Type_Class().Primary != nullptr &&
        current->In_Range_Of_Coord(As_Coord(Center), 0)) {
        return;
    }
    RTTIType kind = attacker->What_Am_I();
    // Aircraft are never taken as a new target here, and a team led by a vehicle or infantry does
    // not turn on ships.
    if (kind == RTTI_AIRCRAFT) return;
    if (kind == RTTI_VESSEL && (first == RTTI_UNIT || first == RTTI_INFANTRY)) return;
    // Only StepTarget changes. Target still holds the script's goal, which the team returns to
    // later.
    StepTarget = source;
}

void TeamClass::Clear_Targets()
{
    Assign_Target(TARGET_NONE);
    for (FootClass* member = Member; member != nullptr; member = member->Member) {
        member->Assign_Target(TARGET_NONE);
        member->IsTeamCleared = 1;
    }
}

bool TeamClass::Is_Leaving_Map() const
{
    const TeamMissionStep* step = Current_Step();
    if (!IsUnderway || step == nullptr || step->Mission != TMISSION_MOVE_WAYPOINT) return false;
    CELL cell = Waypoint_Cell(step->Argument);
    return cell != -1 && !Map.In_Playfield(cell);
}

const TeamMissionStep* TeamClass::Current_Step() const
{
    // The index is -1 before the script starts and after a fall back. The upper test covers a
    // script that has run past its last step.
    if (!Class.Is_Valid() || StepIndex < 0 || StepIndex >= Class->StepCount) return nullptr;
    return &Class->Steps[StepIndex];
}

// --- the logic ---

void TeamClass::Fall_Back()
{
    Find_Center();
    FootClass* leader = Leader();
    COORDINATE centre = As_Coord(Center);
    CELL from = Cell_Of_Coord(centre);
    CELL best_cell = from;
    int64_t best = INT64_MAX;
    // Looks for a quiet spot beside one of the house's own unarmed buildings, where a lower score
    // is better.
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (!building->IsActive || building->IsInLimbo || !(building->House == static_cast<HouseClass*>(House))) {
            continue;
        }
        const TechnoTypeClass& type = building->Techno_Type_Class();
        if (type.Primary != nullptr) continue;
        COORDINATE there = building->Center_Coord();
        CELL cell = Cell_Of_Coord(there);
        // Threat multiplies distance: a building 1000 away with threat 4 scores 5000 and loses to
        // one 3000 away with threat 0, which scores 3000. The product is 64 bits wide so that it
        // cannot overflow.
        int64_t score = int64_t(Distance_Between(centre, there)) * (1 + Map.Cell_Threat(cell, House));
        // Halving favours this building type: at a plain score of 4000 it counts as 2000 and beats
        // another building at 2500.
        if (type.ID == BUILDING_FIX) score /= 2;
        if (score >= best || leader == nullptr) continue;
        // A building wins only if the leader can find a clear cell near it. The search is done
        // last, for a better score alone. If no building qualifies, the team's own cell remains
        // the goal.
        CELL clear = leader->Find_Nearby_Clear_Cell(from, cell, 2, 4);
        if (clear == -1) continue;
        best = score;
        best_cell = clear;
    }
    StepTarget = Cell_As_Target(best_cell);
    Step_Move();
}

void TeamClass::Start_Step()
{
    // StepIndex must already be a valid index; Per_Tick_Logic checks it against StepCount just
    // before the call.
    const TeamMissionStep& step = Class->Steps[StepIndex];
    // An argument of 10 gives 900 frames. The product is formed in 64 bits and clamped: a negative
    // argument becomes 0, and 30,000,000 would give 2,700,000,000, which is cut to INT32_MAX. The
    // timer is set for every kind of step, also where the argument is a waypoint.
    int64_t frames = int64_t(step.Argument) * 90;
    StepTimer = uint32_t(frames < 0 ? 0 : (frames > INT32_MAX ? INT32_MAX : frames));
    // Ends any diversion from the previous step and lets Assign_Target below set StepTarget along
    // with Target.
    StepTarget = TARGET_NONE;
    switch (step.Mission) {
        case TMISSION_ATTACK_WAYPOINT:
        case TMISSION_MOVE_WAYPOINT:
        case TMISSION_UNLOAD:
        case TMISSION_SPY_BUILDING:
        case TMISSION_PATROL_WAYPOINT: {
            CELL cell = Waypoint_Cell(step.Argument);
            if (cell != -1) Assign_Target(Cell_As_Target(cell));
            break;
        }
        case TMISSION_MOVE_CELL: {
            // Only the low 16 bits of the argument name the cell, and the range is tested before
            // it becomes a target.
            CELL cell = CELL(step.Argument & 0xFFFF);
            Assign_Target(cell >= 0 && cell < MAP_CELL_TOTAL ? Cell_As_Target(cell) : TARGET_NONE);
            break;
        }
        case TMISSION_ATTACK_TARCOM:
            // The number comes from the scenario file: only a live thing or
            // a cell is a target.
            Assign_Target(Target_Is_Live(uint32_t(step.Argument)) ? TARGET(step.Argument) : TARGET_NONE);
            break;
        default: Assign_Target(TARGET_NONE); break;
    }
}

void TeamClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Teams.ID(this) == ID);
    TeamTypeClass* type = Class;
    // Remembered before the recount, so that a change in strength can be told from a steady state.
    bool was_below = IsBelowStrength;

    if (IsSuspended) {
        // A suspended team does nothing until its timer runs out, not even the recount that could
        // end it for having no members.
        if (!ResumeTimer.Expired()) return;
        IsSuspended = 0;
    }

    bool campaign = Session.Type == GAME_NORMAL;
    if (IsRecountNeeded) {
        int desired = type->Total_Wanted();
        if (desired <= 0) {
            // A type edited to want nobody: nothing is left to do.
            delete this;
            return;
        }
        if (MemberCount > 0) {
            IsComplete = MemberCount == desired;
            // IsFormed is never cleared in the tick: it records that the team was complete once,
            // even after losses.
            if (IsComplete) IsFormed = 1;
            if (type->IsAutoReinforce) {
                // A reinforcing team that wants 6 is too weak at 2 members or fewer, and one that
                // wants 2 is too weak at 1. Without reinforcement a team is weak only until it has
                // formed, and later losses never send it back.
                IsBelowStrength = desired > 2 ? MemberCount <= desired / 3 : MemberCount < desired;
            } else {
                IsBelowStrength = !IsFormed;
            }
            // Cleared only when there are members, so an empty team is looked at again on each
            // tick.
            IsRecountNeeded = 0;
        } else {
            IsBelowStrength = 1;
            IsComplete = 0;
            Center = TARGET_NONE;
            // In a campaign an empty team that never formed stays and waits for recruits. A formed
            // one, or one in any other kind of session, ends here.
            if (IsFormed || !campaign) {
                Leave();
                return;
            }
        }
        // Crossing the limit either way starts a regroup, so a team that has just become complete
        // gathers before its first step.
        if (bool(IsBelowStrength) != was_below) IsRegrouping = 1;
    }

    if (IsUnderway && IsBelowStrength) {
        // The script position is given up: once the team is complete again it starts from the
        // first step.
        IsUnderway = 0;
        StepIndex = -1;
        if (MemberCount == 0) {
            Center = TARGET_NONE;
        } else {
            Fall_Back();
            return;
        }
    }

    if (!IsUnderway && (IsComplete || IsForcedStart)) {
        IsFormed = 1;
        IsUnderway = 1;
        IsBelowStrength = 0;
        // One draw serves the whole team, so all its infantry make the same gesture. It is made
        // even without infantry; drawing per member would shift the numbers that later users of
        // this random stream get.
        DoType gesture = CurrentScenario.SyncRandom.Range(0, 99) < 50 ? DO_GESTURE1 : DO_GESTURE3;
        for (FootClass* member = Member; member != nullptr; member = member->Member) {
            if (member->What_Am_I() == RTTI_INFANTRY && Is_Usable(member)) {
                static_cast<InfantryClass*>(member)->Start_Do_Animation(gesture);
            }
        }
        // Everyone is marked as joined, so that the whole team takes orders from the start,
        // stragglers included.
        if (IsRegrouping || IsForcedStart) {
            for (FootClass* member = Member; member != nullptr; member = member->Member) member->IsJoined = 1;
        }
        // The index of -1 and the finished flag make the advance below move to step 0 through the
        // same path as any later step.
        StepIndex = -1;
        IsStepDone = 1;
    }

    // The centre is worked out afresh on each tick while the team forms or regroups. Once the
    // script runs, this line acts only when a value is missing.
    if (IsRegrouping || !IsUnderway || Center == TARGET_NONE || LeadCell == TARGET_NONE) Find_Center();

    // Teams recruit for themselves only in a campaign, and a formed team of a human house never
    // does. While under way, only an incomplete team with automatic reinforcement tops itself up.
    if (campaign && !(IsFormed && House.Is_Valid() && House->IsHuman)) {
        if (!IsUnderway || (!IsComplete && type->IsAutoReinforce)) {
            for (int i = 0; i < type->ClassCount; ++i) {
                if (ClassCounts[i] < type->Members[i].Count) Recruit(i);
            }
        }
    }

    if (Member == nullptr && IsFormed) {
        Leave();
        return;
    }

    if (IsUnderway && !IsRegrouping && IsStepDone) {
        IsStepDone = 0;
        ++StepIndex;
        // A script that has run out ends the team directly, without the trigger event that Leave
        // offers. A type with no steps ends here as soon as its team is ready to start.
        if (StepIndex >= type->StepCount) {
            delete this;
            return;
        }
        Start_Step();
    }

    const TeamMissionStep* step = Current_Step();
    if (Member != nullptr && IsUnderway && !IsRegrouping && !IsBelowStrength && step != nullptr) {
        // Brings the team back to the script's target once a diversion has been cleared.
        if (StepTarget == TARGET_NONE) StepTarget = Target;
        switch (step->Mission) {
            case TMISSION_ATTACK:
            case TMISSION_ATTACK_TARCOM: Step_Attack(); break;
            case TMISSION_ATTACK_WAYPOINT:
                // The target is gone, so the step is over. The flag takes effect on the next tick,
                // when the index advances.
                if (Target == TARGET_NONE) {
                    Assign_Target(TARGET_NONE);
                    IsStepDone = 1;
                } else {
                    Step_Attack_Target();
                }
                break;
            case TMISSION_CHANGE_FORMATION: Step_Formation(); break;
            case TMISSION_MOVE_WAYPOINT:
            case TMISSION_MOVE_CELL: Step_Move(); break;
            case TMISSION_GUARD_AREA:
                Step_Regroup();
                // The timer was set by Start_Step: an argument of 5 holds the team here for 450
                // frames.
                if (StepTimer.Expired()) IsStepDone = 1;
                break;
            case TMISSION_JUMP_LINE: Step_Jump(); break;
            case TMISSION_UNLOAD: Step_Unload(); break;
            case TMISSION_DEPLOY: Step_Deploy(); break;
            case TMISSION_FOLLOW_FRIENDLIES: Step_Follow(); break;
            case TMISSION_DO_THIS: Step_Do_This(); break;
            case TMISSION_SET_GLOBAL: Step_Set_Global(); break;
            case TMISSION_INVULNERABLE: Step_Invulnerable(); break;
            case TMISSION_LOAD_TRANSPORT: Step_Load(); break;
            case TMISSION_SPY_BUILDING: Step_Spy(); break;
            case TMISSION_PATROL_WAYPOINT: Step_Patrol(); break;
            default: break;
        }
    } else if (IsUnderway) {
        // Step_Regroup returns true once the gathering is over. The script then goes on with the
        // next tick, because the advance above is blocked while IsRegrouping is set.
        IsRegrouping = !Step_Regroup();
    } else {
        Step_Move();
    }
}

void TeamClass::Debug_Dump(DebugScreenClass* mono) const
{
    if (mono == nullptr || !Class.Is_Valid()) return;
    char step[64] = "";
    const TeamMissionStep* current = Current_Step();
    if (current != nullptr) Step_Description(*current, StepIndex, step, sizeof step);
    static const char* const Formations[FORMATION_COUNT] = {"None",        "Tight",      "Loose",
                                                            "Wedge North", "Wedge East", "Wedge South",
                                                            "Wedge West",  "Line N/S",   "Line E/W"};
    // Each flag prints its letter or a dash, so a complete, formed team under way shows as -CFU--.
    mono->Printf("%8.8s %3d %-29s %-10s %08X %08X %c%c%c%c%c%c\n", Class->IniName, int(MemberCount), step,
                 Formation < FORMATION_COUNT ? Formations[Formation] : "", unsigned(Center), unsigned(StepTarget),
                 IsBelowStrength ? 'B' : '-', IsComplete ? 'C' : '-', IsFormed ? 'F' : '-', IsUnderway ? 'U' : '-',
                 IsForcedStart ? 'S' : '-', IsRegrouping ? 'R' : '-');
}

// --- the house's and the transports' questions ---

void Suspend_Low_Priority_Teams(int priority, HouseClass* house)
{
    for (int i = 0; i < Teams.Count(); ++i) {
        TeamClass* team = Teams.Active_Ptr(i);
        if (!(team->House == house) || team->Class->Priority >= priority) continue;
        while (team->Member != nullptr) team->Remove_Member(team->Member);
        team->IsRecountNeeded = 1;
        team->IsSuspended = 1;
        // The delay is fixed point with 8 fraction bits, and adding 128 before the shift rounds to
        // the nearest frame. A raw value of 256, which is 1.0, gives 900 frames, and 640, which is
        // 2.5, gives 2250.
        team->ResumeTimer = (uint32_t(Rules.SuspendDelay.Raw()) * 900 + 128) >> 8;
    }
}

bool All_Passengers_Entered_Map(const FootClass* transport)
{
    if (transport == nullptr) return true;
    for (ObjectClass* passenger = transport->Cargo.First_Object(); passenger != nullptr; passenger = passenger->Next) {
        // Cargo that is not of a combat kind is ignored, so it cannot hold back the answer.
        if (Is_Combat_Kind(passenger->What_Am_I()) && !static_cast<TechnoClass*>(passenger)->HasEnteredMap) {
            return false;
        }
    }
    return true;
}

// --- the saved record ---

void TeamClass::Walk(RecordWalker& w)
{
    // The order of these calls is the layout of the saved record. Adding, removing or resizing a
    // field changes that layout and must be matched in RecordSize.
    AbstractClass::Walk(w);
    w.Int("Class", Class.ID, 4, -1, TeamTypes.Length() - 1);
    w.Int("House", House.ID, 4, -1, Houses.Length() - 1);
    w.Bits(
        "Flags",
        [&] {
            // The reading half below must use the same bit for each flag. A forced, formed team
            // under way packs to 1 + 2 + 64 = 67. Ten flags fit the two bytes given as the last
            // argument.
            return uint32_t(IsForcedStart) | uint32_t(IsFormed) << 1 | uint32_t(IsComplete) << 2 |
                   uint32_t(IsBelowStrength) << 3 | uint32_t(IsRegrouping) << 4 | uint32_t(IsRecountNeeded) << 5 |
                   uint32_t(IsUnderway) << 6 | uint32_t(IsStepDone) << 7 | uint32_t(IsMemberOffMap) << 8 |
                   uint32_t(IsSuspended) << 9;
        },
        [&](uint32_t v) {
            IsForcedStart = v & 1;
            IsFormed = (v >> 1) & 1;
            IsComplete = (v >> 2) & 1;
            IsBelowStrength = (v >> 3) & 1;
            IsRegrouping = (v >> 4) & 1;
            IsRecountNeeded = (v >> 5) & 1;
            IsUnderway = (v >> 6) & 1;
            IsStepDone = (v >> 7) & 1;
            IsMemberOffMap = (v >> 8) & 1;
            IsSuspended = (v >> 9) & 1;
        },
        2);
    w.Target("Center", Center);
    w.Target("LeadCell", LeadCell);
    w.Target("Target", Target);
    w.Target("StepTarget", StepTarget);
    // A team cannot have more members than the four heaps have slots, which bounds the count read
    // from a record.
    int max_members = Heap_Length(Infantry) + Heap_Length(Units) + Heap_Length(Aircraft) + Heap_Length(Vessels);
    w.Int("MemberCount", MemberCount, 4, 0, max_members);
    w.Int("ThreatSum", ThreatSum, 4);
    w.Int("Formation", Formation, 1);
    Walk_Countdown(w, "ResumeTimer", ResumeTimer);
    w.Int("Trigger", Trigger.ID, 4, -1, Triggers.Length() - 1);
    w.Int("StepIndex", StepIndex, 4, -1, TEAMTYPE_MAX_STEPS - 1);
    Walk_Countdown(w, "StepTimer", StepTimer);
    w.Pointer("Member", Member);
    for (uint8_t& count : ClassCounts) w.Int("ClassCounts", count, 1);
}

bool TeamClass::Decode_Pointers()
{
    bool ok = true;
    Decode_Pointer("Member", Member, &As_Foot_Target);
    // The ID is tested for allocation before the type is looked at, and only a type that passes is
    // asked for its ClassCount below.
    if (!Class.Is_Valid() || !TeamTypes.Is_Allocated(Class.ID) || !TeamTypes.Raw_Ptr(Class.ID)->IsActive) {
        Decode_Failed("Class", Build_Target(RTTI_TEAMTYPE, uint32_t(Class.ID)));
        Class.ID = -1;
        ok = false;
    } else if (Class->ClassCount <= 0) {
        Decode_Failed("Class", Build_Target(RTTI_TEAMTYPE, uint32_t(Class.ID)));
        ok = false;
    }
    // An ID of -1 means none and is accepted; any other must name an allocated slot. A bad one is
    // reported and reset to -1, so that it is not followed later.
    if (House.ID != -1 && !Houses.Is_Allocated(House.ID)) {
        Decode_Failed("House", Build_Target(RTTI_HOUSE, uint32_t(House.ID)));
        House.ID = -1;
        ok = false;
    }
    if (Trigger.ID != -1 && !Triggers.Is_Allocated(Trigger.ID)) {
        Decode_Failed("Trigger", Build_Target(RTTI_TRIGGER, uint32_t(Trigger.ID)));
        Trigger.ID = -1;
        ok = false;
    }
    Decode_Target("Center", Center);
    Decode_Target("LeadCell", LeadCell);
    Decode_Target("Target", Target);
    Decode_Target("StepTarget", StepTarget);
    // The result reflects only the class, house and trigger checks, not the member pointer or the
    // four targets.
    return ok;
}

bool TeamClass::Check_Member_Chains()
{
    // Once every pointer is decoded: each team's chain names exactly its
    // own members, once each, so that no walk over it can run forever.
    int limit = Infantry.Count() + Units.Count() + Aircraft.Count() + Vessels.Count();
    for (int i = 0; i < Teams.Count(); ++i) {
        TeamClass* team = Teams.Active_Ptr(i);
        int count = 0;
        for (FootClass* member = team->Member; member != nullptr; member = member->Member) {
            // A chain that loops back on itself would pass the team test for ever, but the count
            // stops it: with 3 objects in the heaps the fourth pass fails.
            if (++count > limit || !(member->Team == team)) return false;
        }
        // A chain cut short passes the loop above, so its length is also compared with the stored
        // count.
        if (count != team->MemberCount) return false;
    }
    return true;
}
