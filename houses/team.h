// A team of the scenario's AI: a group of a house's mobile objects that
// recruits what its type asks for, gathers, runs the type's script step by
// step, falls back to regroup when it has grown too weak, and ends when the
// script runs out or its last member is gone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/timer.h"
#include "model/abstract.h"
#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/target.h"

class DebugScreenClass;
class HouseClass;
class TeamClass;
class TeamTypeClass;
class TriggerClass;
struct TeamMissionStep;
extern TypedHeapClass<TeamClass> Teams;

class TeamClass : public AbstractClass {
public:
    // A new, empty team of the type for the house (the type's house when
    // none is given): not under way, too weak, waiting for a recount. With
    // a start waypoint the team gathers there; with a trigger type it gets
    // its own instance of it, which every member carries.
    TeamClass(TeamTypeClass* type, HouseClass* house = nullptr);
    // The load-time construction: the record is read over it.
    explicit TeamClass(NoInitClass x) : AbstractClass(RTTI_TEAM, x) {}
    // While a game runs the members go free, the type counts one team less
    // and a trigger instance no object carries goes too.
    ~TeamClass() override;
    TeamClass(const TeamClass&) = delete;
    TeamClass& operator=(const TeamClass&) = delete;

    // A scenario is cleared: every team goes, newest first.
    static void Clear_All();
    HEAP_ALLOCATION(Teams)

    // The team's logic, once a frame from the logic pass.
    void Per_Tick_Logic() override;
    void Debug_Dump(DebugScreenClass* mono) const override;

    // Takes the object into the team; false for null or one the team may
    // not recruit.
    bool Add_Member(FootClass* object);
    // Whether the team may take the object, and for which member class.
    bool Can_Recruit(const FootClass* object, int& class_index) const;
    // Takes an object out of the team (it died, left, or went elsewhere):
    // it goes idle. The class is found from its type when none is given.
    // Nothing happens to an object that is no member.
    bool Remove_Member(FootClass* object, int class_index = -1);
    // Recruits the nearest object the class may still take, with what it
    // carries.
    void Recruit(int class_index);
    // The team goes for a new target: members that went for the old one
    // return to guard.
    void Assign_Target(TARGET target);
    // The centre the team gathers at, and the cell of its member nearest to
    // the step target.
    void Find_Center(TARGET* center = nullptr, TARGET* lead_cell = nullptr);
    // The first usable armed member taking orders, else the first member;
    // null for an empty team.
    FootClass* Leader() const;
    // Sends a member that has not joined toward the centre: true while it
    // is still on its way.
    bool Join_Member(FootClass* member);
    // A thing leaves the game: the team forgets it.
    void Detach(TARGET target, bool everything = true);
    // A member was hurt by the attacker: the team may turn on it.
    void Member_Damaged(FootClass* member, int result, TechnoClass* attacker);
    bool Has_Member(const FootClass* object) const;
    // Clears the team's target and its members' targets, marking each
    // member so that its next search looks only within range.
    void Clear_Targets();
    // Under way on a move step to a waypoint outside the playfield.
    bool Is_Leaving_Map() const;

    // The mission steps (their handlers, once a frame while the script
    // runs); Step_Move and Step_Regroup also lead a team that is forming,
    // falling back or regrouping.
    void Step_Attack_Target();
    void Step_Attack();
    void Step_Move();
    bool Step_Regroup();
    void Step_Formation();
    void Step_Jump();
    void Step_Unload();
    void Step_Deploy();
    void Step_Load();
    void Step_Do_This();
    void Step_Follow();
    void Step_Set_Global();
    void Step_Invulnerable();
    void Step_Spy();
    void Step_Patrol();

    // The current step of the script; null before the first.
    const TeamMissionStep* Current_Step() const;
    // A member may be given orders: active, alive, on the map (or placed
    // while the scenario is set up), and joined or flying.
    static bool Is_Usable(const FootClass* member);
    static bool Takes_Orders(const FootClass* member);

    // The saved record, field by field. The members are kept as target
    // numbers until the decode pass, which also checks that the chain is
    // the team's own.
    static constexpr int RecordSize = ABSTRACT_RECORD_SIZE + 70;
    void Walk(RecordWalker& w);
    bool Decode_Pointers();
    // After a load has decoded every pointer: whether each team's chain
    // names its own members, each once, as many as it counts.
    static bool Check_Member_Chains();

    QVPtr<TeamTypeClass> Class;
    QVPtr<HouseClass> House;
    uint16_t IsForcedStart : 1;
    uint16_t IsFormed : 1;
    uint16_t IsComplete : 1;
    uint16_t IsBelowStrength : 1;
    uint16_t IsRegrouping : 1;
    uint16_t IsRecountNeeded : 1;
    uint16_t IsUnderway : 1;
    uint16_t IsStepDone : 1;
    // A member on guard stood outside the playfield after it had entered
    // the map: the team's "leaves map" trigger event is offered once the
    // last member is gone.
    uint16_t IsMemberOffMap : 1;
    uint16_t IsSuspended : 1;
    TARGET Center;
    TARGET LeadCell;
    TARGET Target;
    TARGET StepTarget;
    int32_t MemberCount;
    int32_t ThreatSum;
    uint8_t Formation;
    CountdownClass<FrameTickSource> ResumeTimer;
    QVPtr<TriggerClass> Trigger;
    int32_t StepIndex;
    CountdownClass<FrameTickSource> StepTimer;
    FootClass* Member;
    uint8_t ClassCounts[5];

private:
    // The step's target at its start, and the move coordination toward the
    // step target.
    void Start_Step();
    void Fall_Back();
    // Offers the team's departure to the logic triggers when a member left
    // the map, then deletes the team.
    void Leave();
};
QVPTR_HEAP(TeamClass);

// Every team of the house whose type's priority is below the value loses
// its members and waits for the rules' suspension delay.
void Suspend_Low_Priority_Teams(int priority, HouseClass* house);
// Whether every passenger of the transport has entered the playfield (true
// for an empty hold).
bool All_Passengers_Entered_Map(const FootClass* transport);

// The formation table: per formation number (teams use their ID + 10) the
// slowest member's speed and its movement kind.
struct FormationEntry {
    uint8_t Speed;
    uint8_t MovementKind;
};
FormationEntry& Formation_Entry(int formation);
