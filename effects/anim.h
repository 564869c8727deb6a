// Animations and their types. An animation type is one kind of short
// picture effect on the map: an explosion, a fire, smoke, a muzzle flash, a
// corpse, a parachute, a power-up flash. The 77 types are the program's own
// table, copied into the type heap at game start in number order; several
// share one INI name (the facings of one shape), and a name gives the first
// of them. Their shapes are loaded once, and those that depend on the
// theater again whenever another theater is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/fixed.h"
#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

constexpr int ANIM_NONE = -1;
constexpr int ANIM_COUNT = 77;

// Types the other code names by number.
constexpr int ANIM_FIRE_MED = 14;   // "FIRE2"
constexpr int ANIM_SMOKE_M = 18;
constexpr int ANIM_SAM_N = 25;      // the first of the eight "SAMFIRE" facings
constexpr int ANIM_MINIGUN_N = 33;  // the first of the eight "MINIGUN" facings
constexpr int ANIM_ATOM_BLAST = 60; // "ATOMSFX"

class AnimTypeClass;
extern TypedHeapClass<AnimTypeClass> AnimTypes;

class AnimTypeClass : public ObjectTypeClass {
public:
    // One row of the table. Flags, by letter: N normalized to the game
    // speed, G in the ground layer, T translucent, W white-translucent, S
    // leaves a scorch mark, C forms a crater, H a shape per theater. The
    // sound is a sound-effect name (null: none).
    AnimTypeClass(int type, const char* ini_name, int size, int biggest, FixedClass damage, int delay, int start,
                  int loop_start, int loop_end, int stages, int loops, const char* sound, int chain_to,
                  const char* flags);

    // Animations are never made through their type.
    bool Create_At_Cell(CELL /*cell*/, HousesType /*house*/) const override { return false; }
    ObjectClass* Create_Object(HouseClass* /*house*/) const override { return nullptr; }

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
    // Loads every type's shape, "<name>.SHP": a loose file wins, else the
    // cached archives (none when neither has it). Run once at start-up.
    static void Init_Once();
    // The shapes of the theater-dependent types for a theater: the file
    // "<name>.<theater suffix>" from the archives only (none when absent).
    // Nothing when the theater is the one loaded (LastTheater) or no
    // theater.
    static void Load_Theater_Images(int theater);

    uint32_t IsNormalized : 1;     // the stage delay follows the game speed
    uint32_t IsGroundLayer : 1;    // drawn in the ground layer, else the air
    uint32_t IsTranslucent : 1;    // drawn through the translucent table
    uint32_t IsWhiteTrans : 1;     // drawn through the white translucent table
    uint32_t IsScorcher : 1;       // leaves a scorch mark at its biggest frame
    uint32_t IsCraterForming : 1;  // leaves a crater at its biggest frame
    uint32_t IsTheater : 1;        // its shape depends on the theater
    int8_t Type;                   // its own number
    int32_t Size;                  // image size in pixels (the cells redrawn)
    int32_t Biggest;               // frame where the middle effects run
    FixedClass Damage;             // damage a stage to the object it rides on
    int32_t Delay;                 // frames a stage
    int32_t Start;                 // first shape frame
    int32_t LoopStart;             // stage where a repeated pass begins
    int32_t LoopEnd;               // frame bound of a repeated pass; -1: Stages
    int32_t Stages;                // stages of the last pass; -1: the shape's frames
    int32_t Loops;                 // passes; 0 and 1 both one
    int16_t Sound;                 // sound when one starts; -1 none
    int8_t ChainTo;                // the type it turns into; -1 none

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
