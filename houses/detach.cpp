#include "houses/detach.h"

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/logic.h"
#include "model/target.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

template <class T>
void Detach_Heap(TypedHeapClass<T>& heap, uint32_t target, bool everything)
{
    // In allocation order; a Detach never frees an element at once (an
    // animation that loses its object ends on its next logic pass). An
    // element holding nothing of the target is passed over: its Detach
    // would change nothing.
    for (int position = 0; position < heap.Count(); ++position) {
        T* element = heap.Active_Ptr(position);
        if (!element->IsActive) continue;
        if constexpr (requires { element->T::May_Hold(target); }) {
            if (!element->T::May_Hold(target)) continue;
        }
        element->Detach(target, everything);
    }
}

// Whether a map object still holds the target in a noted field (a shot's
// firer compared, where May_Hold only asks whether it has one).
template <class T>
bool Still_Holds(const T& element, uint32_t target)
{
    if constexpr (requires { element.T::Holds(target); }) {
        return element.T::Holds(target);
    } else {
        return element.T::May_Hold(target);
    }
}

// The same walk for a heap of map objects, noting the target again for
// every element that keeps it after its Detach (a target put aside with no
// mission, a soft detach, a dog's leap), so that a later departure of the
// number still reaches it.
template <class T>
void Detach_Objects(TypedHeapClass<T>& heap, uint32_t target, bool everything, bool note)
{
    for (int position = 0; position < heap.Count(); ++position) {
        T* element = heap.Active_Ptr(position);
        if (!element->T::May_Hold(target)) continue;
        if (element->IsActive) element->Detach(target, everything);
        if (note && Still_Holds(*element, target)) Note_Named(target);
    }
}

}  // namespace

void Detach_From_All(uint32_t target, bool everything)
{
    if (target == 0) return;
    // The map objects hold a trigger in a field of their own, and anything
    // else only in the fields whose stores are noted: a thing none of those
    // names now is held by no object (each element would be passed over).
    // The note is taken back here and given again by whatever still holds
    // the number after the walk or stores it meanwhile.
    const bool trigger = Target_Kind(target) == RTTI_TRIGGER;
    const bool objects = trigger || Was_Named(target);
    if (!trigger) Unnote_Named(target);
    for (int position = 0; position < Houses.Count(); ++position) {
        HouseClass* house = Houses.Active_Ptr(position);
        if (house->IsActive) house->Detach(target);
    }
    Detach_Heap(Teams, target, everything);
    Detach_Heap(TeamTypes, target, everything);
    if (objects) {
        const bool note = !trigger;
        Detach_Objects(Units, target, everything, note);
        Detach_Objects(Vessels, target, everything, note);
        Detach_Objects(Aircraft, target, everything, note);
        Detach_Objects(Buildings, target, everything, note);
        Detach_Objects(Bullets, target, everything, note);
        Detach_Objects(Infantry, target, everything, note);
        Detach_Objects(Anims, target, everything, note);
        Detach_Objects(Terrains, target, everything, note);
    }
    Map.Detach_Trigger(target);
    Logic.Detach_Trigger(target);
    if (Target_Kind(target) == RTTI_TRIGGERTYPE) {
        // Its instances go with it; each deletion takes the instance out of
        // the list, so the walk stays on the same position.
        for (int position = 0; position < Triggers.Count();) {
            TriggerClass* trigger = Triggers.Active_Ptr(position);
            if (!trigger->IsActive || trigger->Class.ID != int32_t(Target_Value(target))) {
                ++position;
                continue;
            }
            Detach_From_All(trigger->As_Target(), everything);
            delete trigger;
        }
    }
    for (int position = 0; position < Triggers.Count(); ++position) {
        TriggerClass* trigger = Triggers.Active_Ptr(position);
        if (trigger->IsActive) trigger->Detach(target, everything);
    }
    for (int position = 0; position < TriggerTypes.Count(); ++position) {
        TriggerTypeClass* type = TriggerTypes.Active_Ptr(position);
        if (type->IsActive) type->Detach(target);
    }
}
