// Animations and their types by number and INI name. Several types share
// one name (the directional variants of one shape); a name gives the first
// of them. The type records are built in, with their names, and copied into
// the type heap at game start.
#pragma once

#include <cstddef>

#include "model/object.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int ANIM_NONE = -1;
constexpr int ANIM_COUNT = 77;

class AnimTypeClass;
extern TypedHeapClass<AnimTypeClass> AnimTypes;

class AnimTypeClass : public ObjectTypeClass {
public:
    AnimTypeClass(int id, const char* ini_name) : ObjectTypeClass(RTTI_ANIMTYPE, id, 0, ini_name) {}

    // The lowest type number whose INI name equals the text, ignoring case;
    // -1 for none or a null text.
    static int Type_From_Name(const char* name);
    // The INI name; the empty text for ANIM_NONE (and any number out of
    // range).
    static const char* Name_Of(int type);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static AnimTypeClass* Type_By_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    HEAP_ALLOCATION(AnimTypes)
};
QVPTR_HEAP(AnimTypeClass);

// An animation on the map: explosions, smoke, fire and the like.
class AnimClass;
extern TypedHeapClass<AnimClass> Anims;

class AnimClass : public ObjectClass {
public:
    AnimClass() : ObjectClass(RTTI_ANIM, Anims.ID(this)) {}
    // An animation of a type at a coordinate, starting after delay frames
    // and played loops times. It plays from the heap; new answers null when
    // the heap is full.
    AnimClass(int type, COORDINATE coord, int delay = 0, int loops = 1);

    HEAP_ALLOCATION(Anims)

    const ObjectTypeClass& Type_Class() const override;

    // Attaches the animation to an object, which is then flagged as carrying
    // one (a parachute, flames); the animation keeps its place relative to
    // the object.
    void Attach_To(ObjectClass* object);
    // Every live animation attached to the object lets go of it, and the
    // object no longer carries one.
    static void Detach_From_Object(ObjectClass* object);

    QVPtr<AnimTypeClass> Class;     // the type; none for an animation made bare
    ObjectClass* Object = nullptr;  // the object it is attached to
    int32_t Delay = 0;              // frames before it starts
    int32_t Loops = 1;              // times it plays
};
QVPTR_HEAP(AnimClass);
