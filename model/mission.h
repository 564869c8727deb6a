// The mission layer of the combat objects: the order an object carries out
// now, one waiting to start and one put aside, and the handler of the
// current order run at intervals the handler itself chooses.
#pragma once

#include "library/timer.h"
#include "model/missiontype.h"
#include "model/object.h"
#include "model/target.h"

class MissionClass : public ObjectClass {
public:
    // Queues the mission ("QMove" as "Move"); none, and the mission already
    // current, are ignored; a later call replaces an earlier queued one.
    virtual void Assign_Mission(MissionType mission);
    // Starts the queued mission: it becomes current with a fresh timer and
    // status. False when nothing is queued.
    virtual bool Start_Queued_Mission();

    // The handlers: each answers the frames until it runs again. Here every
    // one waits 30 seconds; the object classes fill them in.
    virtual int Mission_Sleep();
    virtual int Mission_Ambush();
    virtual int Mission_Attack();
    virtual int Mission_Capture();
    virtual int Mission_Guard();
    virtual int Mission_Area_Guard();
    virtual int Mission_Harvest();
    virtual int Mission_Hunt();
    virtual int Mission_Move();
    virtual int Mission_Retreat();
    virtual int Mission_Return();
    virtual int Mission_Stop();
    virtual int Mission_Unload();
    virtual int Mission_Enter();
    virtual int Mission_Construction();
    virtual int Mission_Selling();
    virtual int Mission_Repair();
    virtual int Mission_Missile();

    // Makes the mission current at once and empties the queue; timer and
    // status stay.
    virtual void Set_Mission(MissionType mission);
    // Puts the queued (else the current) mission aside and queues this one.
    // One deep: a second override replaces the mission put aside. The combat
    // layer also keeps the target; the destination is the foot layer's.
    virtual void Override_Mission(MissionType mission, TARGET target, TARGET destination);
    // Queues the mission put aside again; false when there is none.
    virtual bool Restore_Mission();

    MissionType Get_Mission() const override;
    void Per_Tick_Logic() override;
    void Debug_Dump(DebugScreenClass* mono) const override;

    // The mission of a name, ignoring case; none for null or no name.
    static MissionType Mission_From_Name(const char* name);
    // The name of a mission; "None" for none (and for a value of no mission).
    static const char* Mission_Name(MissionType mission);
    // Teams recruit only objects whose mission allows it.
    static bool Is_Recruitable_Mission(MissionType mission);

    // The record behind the object part, in saved order.
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = ObjectClass::RecordSize + 16;

    MissionType Mission;
    MissionType SuspendedMission;
    MissionType MissionQueue;
    int32_t MissionStatus;  // step counter of the current handler
    CountdownClass<FrameTickSource> MissionTimer;

protected:
    MissionClass(RTTIType rtti, int32_t id);
    // The load-time form: the class chain only, the record is read after.
    MissionClass(RTTIType rtti, NoInitClass x) : ObjectClass(rtti, x) {}
};
