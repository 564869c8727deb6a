// A building on the map.
#pragma once

#include <cstddef>

#include "buildings/buildingtype.h"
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
    // with the type's full strength.
    BuildingClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit BuildingClass(NoInitClass x) : TechnoClass(RTTI_BUILDING, x) {}
    // Its house counts it out.
    ~BuildingClass() override;

    const ObjectTypeClass& Type_Class() const override;
    void Death_Announcement(const TechnoClass* source = nullptr) const override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = TechnoClass::RecordSize + 1;
    void Decode_Pointers() override;

    QVPtr<BuildingTypeClass> Class;
    // A charged weapon (the tesla coil) is ready to fire.
    bool IsCharged = false;
    // A gap generator's shroud is laid; cleared, it lays it again on its
    // next pass.
    bool IsJamming = false;
    // The house type of its last attacker; -1 while none attacked it.
    int8_t LastAttackerHouse = -1;

    // Makes the factory the primary one of its kind for its house (the
    // house's other factories of that kind give it up), or clears it;
    // whether it is primary now.
    virtual bool Toggle_Primary();

    // A scenario is cleared: every building goes from its heap.
    static void Clear_All() { Buildings.Release_All(); }
    // The scenario's [STRUCTURES] section. No buildings are read from it or written
    // to it yet: the reader places none and the writer leaves the section
    // as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}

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

    // The members the animation and drawing use (the object record holds
    // them with the rest once it has them).
    BuildingAnimState AnimState = BANIM_NONE;
    // The state to enter once the current one may give way.
    BuildingAnimState QueuedAnimState = BANIM_NONE;
    bool IsCycleComplete = false;  // the animation reached its end
    bool IsRepairing = false;      // the repair switch is on
    bool IsWrenchVisible = false;  // phase of the blinking repair sign
    bool IsCharging = false;       // the weapon charges up
    // The production of a factory building.
    QVPtr<FactoryClass> Factory;

private:
    void Enter_Anim_State(BuildingAnimState state, bool normalize);

public:

    HEAP_ALLOCATION(Buildings)
};
QVPTR_HEAP(BuildingClass);
