/*
 * Applies each save, load or pointer operation to the heaps through two templates that fix the
 * order, one for the records and one for the pointer passes. Load_Heaps reads the heaps, decodes
 * their references and empties them all if either step fails. Save_Heaps only writes: the code
 * pass is a separate call.
 */
#include "model/heapsave.h"

#include "buildings/building.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/saveload.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// Calls the action on every heap of the body, in the body's order, with the
// heap's name; stops at the first false.
template <class Action>
bool For_Body_Heaps(Action action)
{
    // Saving and loading share this one list, so their orders cannot drift apart; moving a heap
    // here changes the layout of the saved records.
    return action("Houses", Houses) && action("TeamTypes", TeamTypes) && action("Teams", Teams) &&
           action("TriggerTypes", TriggerTypes) && action("Triggers", Triggers) && action("Aircraft", Aircraft) &&
           action("Anims", Anims) && action("Buildings", Buildings) && action("Bullets", Bullets) &&
           action("Infantry", Infantry) && action("Overlays", Overlays) && action("Smudges", Smudges) &&
           action("Templates", Templates) && action("Terrains", Terrains) && action("Units", Units) &&
           action("Factories", Factories) && action("Vessels", Vessels);
}

// The heaps of the pointer passes other than Houses, in their order.
template <class Action>
void For_Pass_Heaps(Action action)
{
    action(TeamTypes);
    action(Teams);
    action(Triggers);
    action(Aircraft);
    action(Anims);
    action(Buildings);
    action(Bullets);
    action(Infantry);
    action(Overlays);
    action(Smudges);
    action(Templates);
    action(Terrains);
    action(Units);
    action(Factories);
    action(Vessels);
}

}  // namespace

bool Save_Heaps(PipeClass& pipe)
{
    return For_Body_Heaps([&](const char*, auto& heap) { return heap.Save(pipe); });
}

bool Load_Heaps(StrawClass& straw, std::string& error)
{
    bool loaded = For_Body_Heaps([&](const char* name, auto& heap) {
        std::string why;
        if (heap.Load(straw, &why)) return true;
        error = std::string(name) + ": " + why;
        return false;
    });
    if (loaded) loaded = Decode_Heap_Pointers(error);
    // Heaps that loaded well go too: if Bullets fails, the Houses to Buildings already read are
    // emptied with it.
    if (!loaded) Release_Saved_Heaps();
    return loaded;
}

void Code_Heap_Pointers()
{
    For_Pass_Heaps([](auto& heap) { heap.Code_Pointers(); });
    Houses.Code_Pointers();
}

bool Decode_Heap_Pointers(std::string& error)
{
    Decode_Reset();
    bool ok = Houses.Decode_Pointers();
    // A failing heap does not stop the pass, so every later heap still decodes and drops its mark
    // of a load waiting to be decoded.
    For_Pass_Heaps([&](auto& heap) {
        if (!heap.Decode_Pointers()) ok = false;
    });
    // Asked before ok, as a recorded fault brings its own text while ok yields only the general
    // one.
    if (!Decode_Ok()) {
        error = Decode_Error();
        return false;
    }
    if (!ok) {
        error = "a reference names nothing";
        return false;
    }
    // Comes last, when the references have been decoded without a fault.
    if (!TeamClass::Check_Member_Chains()) {
        error = "a team's member chain is broken";
        return false;
    }
    return true;
}

void Release_Saved_Heaps()
{
    // Release_All returns true for each heap, which keeps the chain of && going to the last one; a
    // false would leave the later heaps filled.
    For_Body_Heaps([](const char*, auto& heap) { return heap.Release_All(); });
}
