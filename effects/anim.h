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
#include "model/target.h"
#include "library/timer.h"

constexpr int ANIM_NONE = -1;
constexpr int ANIM_COUNT = 77;

// Types the other code names by number.
constexpr int ANIM_FIRE_MED = 14;   // "FIRE2"
constexpr int ANIM_SMOKE_M = 18;
constexpr int ANIM_MOVE_FLASH = 51;  // "MOVEFLSH", where a move order points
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

// An animation on the map: explosions, smoke, fire and the like. It plays
// one stage a Rate frames, repeats passes, may ride on an object (whose
// burning it then deals), runs its type's middle effects at the biggest
// frame and at its end turns into its ChainTo type or deletes itself.
class AnimClass;
extern TypedHeapClass<AnimClass> Anims;

// The size of AnimClass's saved record.
constexpr int ANIM_RECORD_SIZE = OBJECT_RECORD_SIZE + 34;

class AnimClass : public ObjectClass {
public:
    AnimClass() : ObjectClass(RTTI_ANIM, Anims.ID(this)) {}
    explicit AnimClass(NoInitClass x) : ObjectClass(RTTI_ANIM, x) {}
    // An animation of a type at a coordinate, starting after delay frames
    // and played loops times as many passes as its type plays; placed on
    // the map while a game runs. new answers null when the heap is full.
    AnimClass(int type, COORDINATE coord, int delay = 0, int loops = 1);
    ~AnimClass() override;

    HEAP_ALLOCATION(Anims)

    // Attached: the object's aim point plus the offset kept in Coord.
    COORDINATE Center_Coord() const override;
    void Per_Tick_Logic() override;
    LayerType Display_Layer() const override;
    const ObjectTypeClass& Type_Class() const override;
    COORDINATE Sort_Coord() const override;
    // The object it rides on leaving the game dooms the animation.
    void Detach(uint32_t target, bool everything = true) override;
    bool May_Hold(uint32_t target) const { return ObjectClass::May_Hold(target) || target == Object; }
    bool Render(bool forced) override;
    // Animations occupy no cells.
    const int16_t* Occupy_List(bool placement = false) const override;
    void Draw_At(int x, int y, int window) const override;
    // The object marking, then the cells the picture covers are redrawn.
    bool Mark_On_Map(MarkType mark) override;
    // The cells around the centre cell the picture covers (REFRESH_EOL
    // ended); none once doomed.
    virtual const int16_t* Redraw_Cell_List() const;

    // Rides on the object from now on; nothing for null.
    void Attach_To(ObjectClass* object);
    // Every animation riding on the object plays its pass to the end and
    // plays no more (a chain still follows); nothing for null.
    static void Detach_From_Object(ObjectClass* object);
    // Frees every animation at once, without destructors (scenario clear).
    static void Clear_All();
    // The atom bomb's blast for a house (255 none) at a cell: the house's
    // missile silo (else its last combat object in the logic list) is the
    // source of the area damage; single-player games flash the screen.
    static void Do_Atom_Damage(int house, CELL cell);
    // The object that stands for a house (255 none) as the source of a
    // blast it set off without a firer: its missile silo, else the last of
    // its objects in the logic list; null when it has none.
    static TechnoClass* House_Source(int house);

    // Sound and redraw when the animation begins to play; the middle
    // effects at once when its type's biggest frame is 0.
    void Start();
    // The effects at the biggest frame: the atom blast, scorch marks,
    // craters, napalm fires and the small fires of burning objects.
    void Middle();

    static constexpr int RecordSize = ANIM_RECORD_SIZE;
    void Walk(RecordWalker& w);
    void Decode_Pointers() override;

    // The stage counter.
    int32_t Stage = 0;                             // frame drawn: the type's Start + Stage
    CountdownClass<FrameTickSource> StageTimer;    // time left to the next stage
    int32_t Rate = 0;                              // frames a stage; 0 stands still
    QVPtr<AnimTypeClass> Class;                    // the type; none for an animation made bare
    TargetField Object;          // what it rides on; 0 none
    uint8_t OwnerHouse = 255;                      // the house it plays for; 255 none
    uint8_t Loops = 1;                             // passes still to play
    uint32_t IsToDelete : 1 = 0;                   // deletes itself on its next pass
    uint32_t IsBrandNew : 1 = 0;                   // the first pass only clears it
    uint32_t IsInvisible : 1 = 0;                  // never drawn
    int32_t Delay = 0;                             // frames still to wait before it starts
    FixedClass Accum;                              // damage collected for the carrier

private:
    // The type's open stage counts filled, and the stage rate set, for the
    // type now in Class.
    void Take_Type_Rate();
    // The attached object, null when none is live.
    ObjectClass* Carrier() const;
};
QVPTR_HEAP(AnimClass);
