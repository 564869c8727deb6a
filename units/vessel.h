// Ships and their types: the submarine, the destroyer, the cruiser, the
// landing craft and the gunboat. Ships drive track tables like ground
// vehicles, but only over water; the landing craft carries vehicles and
// soldiers behind a ramp, and a ship lying beside a shipyard is repaired
// while its house pays.
#pragma once

#include <cstddef>

#include "library/timer.h"
#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;
class QVINIClass;

constexpr int VESSEL_NONE = -1;
constexpr int VESSEL_COUNT = 5;
constexpr int VESSEL_SS = 0;   // "SS", the submarine
constexpr int VESSEL_DD = 1;   // "DD", the destroyer
constexpr int VESSEL_CA = 2;   // "CA", the cruiser
constexpr int VESSEL_LST = 3;  // "LST", the landing craft
constexpr int VESSEL_PT = 4;   // "PT", the gunboat

// The ramp of a ship: a stage every 5 frames over 6 stages; an open ramp
// waits this long for the next passenger before it closes.
constexpr int VESSEL_RAMP_RATE = 5;
constexpr int VESSEL_RAMP_STAGES = 6;
constexpr int VESSEL_BOARDING_FRAMES = 15;

// The ship types.
class VesselTypeClass;
extern TypedHeapClass<VesselTypeClass> VesselTypes;

class VesselTypeClass : public TechnoTypeClass {
public:
    // A prototype: the type number, the INI name, the full-name text, the
    // turret, and the rotation frames the sidebar's fallback picture is
    // chosen by.
    VesselTypeClass(int id, const char* ini_name, int full_name = 0, bool turret = false, int rotation_frames = 8);

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static VesselTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    // Loads every type's body shape, and the sidebar icon of each type
    // that can be built.
    static void Init_Once();
    // Offers every type with a body shape to the editor's picker, in type
    // order.
    static void Add_All_To_Choice_List();

    // The places for passengers.
    int Pip_Count() const override;
    // 48 x 48 pixels.
    void Pixel_Size(int& width, int& height) const override;
    // A ship of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A ship of the type for the house placed at the centre of the cell
    // with a random facing; false (and nothing left over) when it could not
    // be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    // The ship's row three cells either way and the rows above and below
    // two cells either way.
    const int16_t* Overlapped_Cells() const override;
    // The sidebar icon, or without one a frame of the body.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;

    HEAP_ALLOCATION(VesselTypes)

    int8_t Type;
    int8_t ExplosionAnim;  // where it sinks; -1 none
};
QVPTR_HEAP(VesselTypeClass);

// A ship.
class VesselClass;
extern TypedHeapClass<VesselClass> Vessels;

class VesselClass : public DriveClass {
public:
    // A ship of a type for the house of a house type number, in limbo
    // with the type's full strength and ammunition.
    VesselClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit VesselClass(NoInitClass x) : DriveClass(RTTI_VESSEL, x) {}
    // During a game the ship leaves its team, its house's count and the
    // map, and its passengers go with it.
    ~VesselClass() override;

    // --- the slot operations, in slot order ---
    void Debug_Dump(DebugScreenClass* mono) const override;
    // Water only: 0 free, 2 another ship or vehicle there (wait), 5 never.
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    // Put down (placed, produced or let off), the turret looks where the
    // hull does until it has something to aim at.
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    void Per_Tick_Logic() override;
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    const ObjectTypeClass& Type_Class() const override;
    // The cruiser's shells leave its bow and stern turrets in turn, the
    // gunboat's its gun; the others fire as every combat object does.
    COORDINATE Fire_Coord(int which) const override;
    const int16_t* Overlap_List(bool redraw = false) const override;
    void Draw_At(int x, int y, int window) const override;
    // Sending a ship to a shipyard is sending it there for repair.
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    void Order_On_Cell(ActionType action, CELL cell) override;
    // Smoke once it is badly hurt; sinking takes its passengers along.
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    // Arriving beside a shipyard it was sent to starts its repair.
    void Cell_Entry_Process(int stage) override;
    // The landing craft's boarding talk.
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    int Mission_Retreat() override;
    int Mission_Unload() override;
    // The turret's facing, or the hull's for a ship without a turret.
    int Turret_Facing() const override;
    // The neighbour cell a passenger boards from (or, without one, one that
    // a passenger can be put ashore into) and the facing the hull turns to
    // for it; 0 and cell 0 when there is none.
    int Best_Load_Direction(TechnoClass* passenger, CELL& cell) const override;
    // Always: the submarine dives whenever the cloak allows.
    bool Is_Ready_To_Cloak() const override;
    // Torpedoes only through water and at ships, depth charges only at
    // submarines, and nothing else at submarines.
    FireErrorType Can_Fire(TARGET target, int which) const override;
    TARGET Find_Best_Target(ThreatType threat) const override;
    // A new destination sends a boarder away and closes the ramp.
    void Assign_Destination(TARGET target) override;
    void Enter_Idle_Mode(bool initial = false) override;
    // Heads for the coordinate and reserves the cells of the track there.
    bool Start_Driver(COORDINATE& coord) override;

    // --- the ship's own operations ---
    // The frame of the hull's shape: the ramp's stage, the landing craft's
    // one picture, or one of 16 directions.
    int Shape_Number() const;
    // Where a turret is drawn, moved from the ship's picture position (the
    // cruiser's rear turret with rear).
    void Turret_Offset(int& x, int& y, bool rear = false) const;
    // The ramp: opens (not while driving or turning) and closes in 6
    // stages of 5 frames.
    void Open_Door();
    void Close_Door();
    // One repair step beside a shipyard, on the frames the rules' repair
    // rate gives, while the house can pay.
    void Repair_Step();
    // A ship that entered the map and then sailed off the playfield leaves
    // the game (true: it is gone).
    bool Process_Map_Edge();
    // Aims the turret at the target; fires, turns to fire or surfaces.
    void Process_Turret();
    void Process_Fire();

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = DriveClass::RecordSize + 22;
    void Decode_Pointers() override;

    // The scenario's "SHIPS" section: one ship an entry.
    static void Read_Scenario_Section(const INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);
    // A scenario is cleared: every ship goes from its heap.
    static void Clear_All() { Vessels.Release_All(); }

    QVPtr<VesselTypeClass> Class;
    // The shipyard service: sent to a shipyard or sub pen for repair, and
    // lying at one being repaired. A yard that goes takes both away from the
    // ships near it.
    uint8_t IsToRepair : 1 = 0;
    uint8_t IsSelfRepairing : 1 = 0;
    // When it runs out an open ramp with nobody boarding closes.
    CountdownClass<FrameTickSource> DoorTimer;
    // Run out from the start: a submarine is always ready to dive.
    CountdownClass<FrameTickSource> DiveTimer;
    FacingClass TurretFacing;

    HEAP_ALLOCATION(Vessels)
};
