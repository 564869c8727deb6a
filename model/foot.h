// The mobile combat objects: infantry, vehicles, ships and aircraft. What
// moving needs: the destination, the path toward it, the queue of further
// destinations, the driver that heads for one coordinate at a time, the AI
// team the object serves and its place in a formation.
#pragma once

#include <cstdint>

#include "model/qvptr.h"
#include "model/techno.h"

class HouseClass;
class TeamClass;
struct PathRecord;

// The length of a planned path, and the end mark of a shorter one.
constexpr int FOOT_PATH_LENGTH = 12;
constexpr uint8_t FACING_NONE_PATH = 255;
// Destinations that can wait in the navigation queue.
constexpr int FOOT_NAV_QUEUE_LENGTH = 10;
// A formation offset that is not set.
constexpr int32_t FORMATION_NONE = int32_t(0x80000000u);

class FootClass : public TechnoClass {
public:
    // The coordinate the driver heads for, or the centre when not driving.
    virtual COORDINATE Current_Step_Coord() const;
    // Heads for the coordinate (0: refused).
    virtual bool Start_Driver(COORDINATE& coord);
    // Stops heading anywhere; false when the object was not driving.
    virtual bool Stop_Driver();
    // One step of unloading cargo where it is delivered: nothing here.
    virtual int Offload_Cargo_Step(FootClass* passenger);
    // Moves toward its target to get within range; true when it has
    // something to approach.
    virtual bool Approach_Target();
    // Improves a path found by the search: ground movers keep theirs.
    virtual void Fixup_Path(uint8_t* path);
    // The speed as a fraction 0..255 of the type's top speed.
    virtual void Set_Speed(int speed);

    // --- movement, destination and the navigation queue ---
    // Plans the path toward the destination: true when there is one.
    bool Plan_Path();
    // With no destination, takes the first queued one; false when there is
    // neither.
    bool Next_Queued_Destination();
    // Appends a destination to the queue (the object itself: the queue
    // cycles); false for none.
    bool Queue_Navigation_Target(TARGET target);
    void Clear_Navigation_Queue();
    // The cell shifted by the formation offsets, held to the playfield.
    CELL Formation_Cell(CELL cell) const;

    // --- missions, approach and target choice ---
    // A mover that must not stop for others: lent, retreating or leaving
    // the map with its team.
    bool Is_Team_Busy() const;
    // A team of the house (any house for null) may take this object.
    bool Is_Recruitable(const HouseClass* house) const;

    // The path search (model/findpath.h). Searches from the object's cell
    // toward the goal with moves of results up to the threshold (0..4) into
    // the buffer of size bytes; null without a buffer. The record is the
    // search's own and stays valid until the next search. A member of a
    // team that wants the safest route searches within its team's threat.
    PathRecord* Search_Path(CELL goal, uint8_t* buffer, int size, int threshold);
    // The same with the threat budget given (-1: no threat test).
    PathRecord* Search_Path_Within(CELL goal, uint8_t* buffer, int size, int threshold, int budget);
    // The least entry result the last search turned a cell down for by its
    // threshold alone (above MOVE_NO when none): a search at any threshold
    // below it asks the same and finds the same path.
    static int LeastRefused;
    // The cost of entering the cell (facing -1 none), 0 when it may not be
    // entered or is rated above the threat limit (-1 none).
    int Path_Cell_Cost(int cell, int facing, int threat, int threshold) const;
    // Adds the move into the cell, or folds the path back where it crosses
    // itself; false when the same crossing repeats.
    bool Path_Append_Cell(PathRecord* path, int cell, int facing, int cost, int threshold) const;
    // Follows the obstacle's border from the cell toward the goal, turning
    // +1 clockwise or -1 counter-clockwise; true when the goal was reached.
    bool Trace_Obstacle_Edge(CELL from, CELL goal, PathRecord* path, int turn, int facing, int threat, int stage,
                             int limit, int threshold) const;
    // Backs a trace up along its path to a cell it may go on from.
    bool Path_Back_Up(PathRecord* path, CELL& cell, int& facing, int sx, int sy, int gx, int gy, int threshold) const;
    // Folds turns and reversals out of the moves; the new length.
    int Smooth_Path(PathRecord* path, int threshold) const;
    // A cell near the target that the object may enter, searched ring by
    // ring from the first up to (not including) the last; -1 for none.
    CELL Find_Nearby_Clear_Cell(CELL from, CELL target, int first, int last) const;

    // The object layers' operations as a mobile object has them.
    void Per_Tick_Logic() override;
    bool Can_Sell() const override;
    COORDINATE Sort_Coord() const override;
    bool Mark_On_Map(MarkType mark) override;
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    void Order_On_Cell(ActionType action, CELL cell) override;
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    void Cell_Entry_Process(int stage) override;
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    void Sell_Back(int control) override;
    void Detach_All(bool everything = true) override;
    int Mission_Attack() override;
    int Mission_Capture() override;
    int Mission_Guard() override;
    int Mission_Area_Guard() override;
    int Mission_Hunt() override;
    int Mission_Move() override;
    int Mission_Enter() override;
    TARGET Find_Best_Target(ThreatType threat) const override;

    // On the map: revealed to its own house, with no path yet.
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    // Also forgets the target as its destination, a destination put aside,
    // a queued destination and a target kept for later.
    void Detach(TARGET target, bool everything = true) override;
    bool May_Hold(TARGET target) const
    {
        if (TechnoClass::May_Hold(target) || target == ArchiveTarget || target == Destination ||
            target == SuspendedDestination) {
            return true;
        }
        for (TARGET queued : NavQueue) {
            if (queued == target) return true;
        }
        return false;
    }
    // The destination is put aside with the mission, and restored with it.
    void Override_Mission(MissionType mission, TARGET target, TARGET destination) override;
    bool Restore_Mission() override;
    // Stops moving as well.
    void Halt_All_Activity() override;
    void Death_Announcement(const TechnoClass* source = nullptr) const override;
    void Assign_Destination(TARGET target) override;
    void Debug_Dump(DebugScreenClass* mono) const override;

    // How worth calling to the defence against the attacker the object is:
    // 0 for none; minus its threat when it already fights the attacker;
    // otherwise its threat, lowered by the steps it needs to come within
    // range.
    int Defender_Rating(const ObjectClass* attacker) const;

    // No path: the first step is the end mark.
    void Clear_Path();
    void Decode_Pointers() override;

    // The record behind the combat part, in saved order.
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = TechnoClass::RecordSize + 114;

    // The foot flag word.
    uint16_t IsTeamCleared : 1;      // the team cleared the targets of its members
    uint16_t IsJoined : 1;
    uint16_t PlaysRefusal : 1;       // a failed start plays the refusal sound
    uint16_t NeedsFullLook : 1;      // the next arrival looks around in full
    uint16_t IsFiring : 1;
    uint16_t IsDeploying : 1;
    uint16_t IsRotating : 1;         // a turretless vehicle holds while it turns
    uint16_t IsDriving : 1;          // the driver heads for StepCoord
    uint16_t IsSortedLower : 1;      // sorts one cell lower in its layer
    uint16_t IsFormation : 1;        // the formation offsets apply
    uint16_t IsNavQueueLoop : 1;     // the navigation queue cycles

    uint8_t Speed;
    FixedClass SpeedBias;
    int32_t FormationXOffset;
    int32_t FormationYOffset;
    TargetField Destination;
    TargetField SuspendedDestination;
    TargetField NavQueue[FOOT_NAV_QUEUE_LENGTH];
    QVPtr<TeamClass> Team;
    uint8_t Group;        // 255 none
    FootClass* Member;    // the next member of the AI team
    uint8_t Path[FOOT_PATH_LENGTH];
    uint8_t PathThreshold;
    CountdownClass<FrameTickSource> PathDelay;
    int32_t TryTryAgain;  // blocked waits left before the destination is given up
    CountdownClass<FrameTickSource> RallyTimer;
    uint8_t FormationSpeed;
    uint8_t FormationMaxSpeed;
    COORDINATE StepCoord;  // the coordinate the driver heads for, 0 none

protected:
    FootClass(RTTIType rtti, int32_t id, int house);
    FootClass(RTTIType rtti, NoInitClass x) : TechnoClass(rtti, x) {}

private:
    uint16_t Flag_Word() const;
    void Set_Flag_Word(uint16_t flags);
};
