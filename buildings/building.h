// A building on the map: the structure of one building type owned by a
// house, with its production factory, the country it looks like, its state
// flags and countdowns, its animation state and the bookkeeping that ties
// its power, storage and factory role to its house.
#pragma once

#include <cstddef>
#include <cstdint>

#include "buildings/buildingtype.h"
#include "library/timer.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/techno.h"

class FactoryClass;
class INIClass;

class BuildingClass;
extern TypedHeapClass<BuildingClass> Buildings;

class BuildingClass : public TechnoClass {
public:
    // A building of a type for the house of a house type number, in limbo
    // with the type's full strength; its house counts it in.
    BuildingClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit BuildingClass(NoInitClass x) : TechnoClass(RTTI_BUILDING, x) {}
    // While a game runs its house counts it out and it leaves the map;
    // its factory goes with it.
    ~BuildingClass() override;

    const ObjectTypeClass& Type_Class() const override;
    void Death_Announcement(const TechnoClass* source = nullptr) const override;
    void Debug_Dump(DebugScreenClass* mono) const override;

    // --- life on the map ---
    // On the map for good; a wall becomes the overlay of its name and the
    // building object is gone (true all the same).
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    // Off the map: its factory count, power and storage leave its house.
    bool Limbo() override;
    void Detach(TARGET target, bool everything = true) override;
    bool May_Hold(TARGET target) const
    {
        return TechnoClass::May_Hold(target) || target == SaboteurTarget || target == TrackedAnim;
    }
    // Abandons its own production, and its house's of its kind when no
    // other factory of the house could carry it on.
    void Detach_All(bool everything = true) override;
    // Whether the building may stand with its top-left cell there: 0 when
    // it may, MOVE_NO otherwise. A standing construction yard answers for
    // the cell it would pack up and drive to.
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    // The power it adds to its house now: the type's output by the strength
    // it is counted on (LastStrength).
    int Power_Output() const;

    // --- activation, discovery, capture ---
    // The first activation: power drain and storage for its house, and the
    // free harvester of a refinery or helicopter of a helipad. Once, unless
    // forced (a capture).
    virtual void Begin_Operation(bool forced = false);
    // Makes the factory the primary one of its kind for its house (the
    // house's other factories of that kind give it up), or clears it;
    // whether it is primary now.
    virtual bool Toggle_Primary();
    bool Revealed_To(HouseClass* house) override;
    bool Captured(HouseClass* house) override;
    // The houses that see the building's house's radar picture: those whose
    // spies entered one of its radar domes.
    static void Update_Radar_Spied(const BuildingClass* building);

    // --- construction and selling ---
    int Mission_Construction() override;
    int Mission_Selling() override;
    // Control: -1 the player's sell order, 1 the computer's, 0 no sale.
    void Sell_Back(int control) override;
    bool Can_Sell() const override;

    // --- radio and service work (buildingradio.cpp, buildingservice.cpp) ---
    // What the building answers the objects that dock with it, that it
    // builds or that it releases; everything else goes to the combat layer.
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override;
    // The repair switch: -1 flips it, 1 turns it on, 0 off.
    void Repair(int control) override;
    // The work for what docks: the yard's busy loop, the depot's repair
    // steps, the pads' reloading.
    int Mission_Repair() override;
    // A war factory lets its new vehicle out through its door.
    int Mission_Unload() override;

    // --- releasing objects, buildables (buildingexit.cpp) ---
    // Puts an object in limbo outside the building as its kind requires
    // and gives it its first orders: EXIT_DONE, EXIT_RETRY while the site
    // of a new building is being cleared, EXIT_REFUSED when the caller keeps
    // it.
    ExitResult Exit_Object(TechnoClass* object) override;
    // The cell a departing object takes: the first free one of the type's
    // exit list, or of the ring around the foundation; 0 for none.
    CELL Find_Exit_Cell(TechnoClass* object) const override;
    // Tells allied objects on the footprint the object (a building) would
    // take at the cell to move away; true when any cell was occupied.
    bool Clear_Site(const TechnoClass* object, CELL cell) const;
    // Offers on the player's sidebar what this factory can build.
    void Update_Buildables();

    // --- the player's orders (buildingorders.cpp) ---
    ActionType Action_On_Object(ObjectClass* object) const override;
    ActionType Action_On_Cell(CELL cell) const override;
    void Order_On_Object(ActionType action, ObjectClass* object) override;
    void Order_On_Cell(ActionType action, CELL cell) override;
    // Only a construction yard may be sent anywhere (it packs up).
    bool Can_Player_Move() const override;
    // --- damage, defence and launches (buildingdamage.cpp, buildingfire.cpp,
    // buildinglaunch.cpp) ---
    // Never by itself; the house notes the attack, the building burns,
    // crumbles (removed 8 frames later, at once while sold) and strikes
    // back.
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    // The survivors a destroyed building may leave (0 to 5) and the
    // infantry type of one (-1 none).
    int Crew_Count() const override;
    int Crew_Type() const override;
    // A decoy is worth what the building it imitates is worth.
    int Target_Value() const override;
    int Mission_Guard() override;
    int Mission_Attack() override;
    // The tech centre's satellite and the silo's missile.
    int Mission_Missile() override;
    // The turret must face the target, a powered defence needs full power
    // and a charging weapon its charge.
    FireErrorType Can_Fire(TARGET target, int which) const override;
    // Within reach only; a person's buildings never pick buildings.
    TARGET Find_Best_Target(ThreatType threat) const override;
    // A target beyond the primary weapon's reach is none, except for the
    // anti-aircraft sites, which wait for it.
    void Assign_Target(TARGET target) override;

    // --- the logic pass ---
    void Per_Tick_Logic() override;
    // Survivors, smoke and marks on the foundation of a destroyed building
    // being removed; the source is the destroyer's target number (0 none).
    void Leave_Remains(TARGET source);
    void Charge_Logic();
    void Repair_Logic();
    void Production_Logic();
    void Turret_Logic();
    // A fire on the building going out changes nothing.
    void Fire_Out() override {}

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = TechnoClass::RecordSize + 44;
    void Decode_Pointers() override;

    QVPtr<BuildingTypeClass> Class;
    // The production of a factory building; it belongs to the building.
    QVPtr<FactoryClass> Factory;
    // The country whose looks and behaviour the building takes.
    int8_t ActLike = 0;

    uint32_t IsRebuildable : 1;        // rebuilt by its owner's base plan when destroyed
    uint32_t IsAutoSellable : 1;       // a computer owner may sell it when badly damaged
    uint32_t IsCycleComplete : 1;      // the animation reached its end
    uint32_t IsRepairing : 1;          // the repair switch is on
    uint32_t IsWrenchVisible : 1;      // phase of the blinking repair sign
    uint32_t IsDemolitionPending : 1;  // a charge is planted; CountdownTimer is its fuse
    uint32_t IsCrewLost : 1;           // destroyed by forced damage: no crew
    uint32_t IsCharging : 1;           // the weapon charges up
    uint32_t IsCharged : 1;            // the weapon is charged and may fire
    uint32_t IsCaptured : 1;           // captured at least once
    uint32_t IsJamming : 1;            // a gap generator's shroud is laid
    uint32_t IsJammed : 1;             // a radar jammer is near this dome or missile site
    uint32_t IsSatelliteLaunched : 1;  // this tech centre launches the satellite
    uint32_t HasBegunOperation : 1;    // Begin_Operation has run

    // The fuse of a planted charge, and the delay between destruction and
    // removal.
    CountdownClass<FrameTickSource> CountdownTimer;
    BuildingAnimState AnimState = BANIM_NONE;
    // The state to enter once the current one may give way.
    BuildingAnimState QueuedAnimState = BANIM_NONE;
    // The house type of the last attacker; -1 once the building is being
    // sold, so that the sale is no loss to an enemy.
    int8_t LastAttackerHouse = -1;
    // Who planted the demolition charge.
    TargetField SaboteurTarget;
    // The strength its power output is counted on in its house.
    int32_t LastStrength = 0;
    // The animation followed during a special-weapon launch.
    TargetField TrackedAnim;
    // Before a finished product is offered for exit again.
    CountdownClass<FrameTickSource> ExitTimer;

    // A scenario is cleared: every building goes from its heap at once,
    // without destructors.
    static void Clear_All() { Buildings.Release_All(); }
    // The scenario's "STRUCTURES" section: one building an entry, standing
    // finished; writing replaces the section by the buildings on the map.
    static void Read_Scenario_Section(const INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);

    // --- animation state and drawing (buildinganim.cpp, buildingdraw.cpp) ---
    // Shows the state at once (the first state, a build-up, or while a
    // scenario is set up) or queues it for the next queued entry.
    void Set_Anim_State(BuildingAnimState state);
    // One tick of the frames: steps the stage, reports the loop's end in
    // IsCycleComplete and starts the loop over. First in the logic pass.
    void Advance_Animation();
    // The queued state, if it differs, becomes the shown one; after the
    // mission's step of the logic pass.
    void Enter_Queued_Anim_State();
    // Placed fresh, the building builds up (Construction); placed by the
    // scenario or the editor, or idle again, it stands (Guard).
    void Enter_Idle_Mode(bool initial = false) override;
    // The build-up shape while building up, else the type's main shape, and
    // the frame of it to show for the state, damage, turret and type.
    const void* Image_Data() const override;
    int Body_Frame() const;
    void Draw_At(int x, int y, int window) const override;
    // Its bib goes down and up with it; redraws cover its image's cells.
    bool Mark_On_Map(MarkType mark) override;
    // Its coordinate is its top-left corner: the centre by its size, the
    // aim point a cell toward its target direction, the docking point of
    // pads and airfields, the type's exit point, the drawing order's point.
    COORDINATE Center_Coord() const override;
    COORDINATE Target_Coord() const override;
    COORDINATE Docking_Coord() const override;
    COORDINATE Exit_Coord() const override;
    COORDINATE Sort_Coord() const override;
    int Turret_Facing() const override;
    int Fire_Direction() const override;
    int Pip_Fill_Count() const override;
    // The owner's colours for the type, flashing while lit.
    const uint8_t* Base_Remap_Table() const;

private:
    void Enter_Anim_State(BuildingAnimState state, bool normalize);

public:

    HEAP_ALLOCATION(Buildings)

private:
    // The first flag word as saved, bit n the flag of declaration n.
    uint32_t Flag_Word() const;
    void Set_Flag_Word(uint32_t flags);
    // The building's power drain, storage and power output leave its house.
    void Withdraw_From_House();
};
QVPTR_HEAP(BuildingClass);

// The cell a step from the object's toward the middle of the playfield, on
// the row only (axis 0), the column only (axis 2) or both (any other axis):
// a plane lines up its approach to an airfield with it.
CELL Cell_Toward_Map_Center(const ObjectClass* object, int axis);
