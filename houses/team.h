// A team of the scenario's AI.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/abstract.h"
#include "model/foot.h"
#include "model/qvptr.h"

class TeamClass;
extern TypedHeapClass<TeamClass> Teams;

class TeamClass : public AbstractClass {
public:
    TeamClass() : AbstractClass(RTTI_TEAM, Teams.ID(this)) {}

    // A member was damaged by the source (null for none). The team's AI that
    // answers it runs with the teams' missions; until then it changes
    // nothing.
    void Member_Damaged(FootClass* /*member*/, TechnoClass* /*source*/) {}
    // The team is on its way off the map: teams are not sent off it yet.
    bool Is_Leaving_Map() const { return false; }
    // Clears the team's target and its members' targets, marking each member
    // so that its next search looks only within range. The team keeps
    // neither a target nor its member list yet: there is nothing to clear.
    void Clear_Targets() {}
    // Takes a member out of the team: it no longer names the team nor a next
    // member. False for an object that is not a member.
    bool Remove_Member(FootClass* object, int /*index*/ = -1)
    {
        if (object == nullptr || !(object->Team == this)) return false;
        object->Team = nullptr;
        object->Member = nullptr;
        return true;
    }

    // A member on guard stood outside the playfield after it had entered
    // the map, and left the game there: the team's "leaves map" trigger
    // event is offered once the last member is gone.
    uint32_t IsMemberOffMap : 1 = 0;

    // A scenario is cleared: every team goes, newest first.
    static void Clear_All()
    {
        while (Teams.Count() > 0) delete Teams.Active_Ptr(Teams.Count() - 1);
    }
    HEAP_ALLOCATION(Teams)
};
QVPTR_HEAP(TeamClass);
