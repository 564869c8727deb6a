// Projectiles and their types. A projectile type says how a shot travels
// and looks: whether it flies high, arcs, drops, homes, swims, hangs from a
// parachute, leaves a trail, is drawn at all, and how accurate it is. The 18
// types are created by name at game start, configured by one rules section
// each, and never freed; no object is ever made through a type.
#pragma once

#include <cstddef>

#include "model/facing.h"
#include "model/flight.h"
#include "model/fuse.h"
#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"
#include "model/target.h"

class QVINIClass;

constexpr int BULLET_NONE = -1;
constexpr int BULLET_COUNT = 18;

// The types that behave by number of their own.
constexpr int BULLET_GPS_SATELLITE = 15;
constexpr int BULLET_NUKE_UP = 16;
constexpr int BULLET_NUKE_DOWN = 17;

class BulletTypeClass;
extern TypedHeapClass<BulletTypeClass> BulletTypes;

class BulletTypeClass : public ObjectTypeClass {
public:
    // A type with the initial values: a shadow, one image for all facings
    // and anti-ground, everything else off. Never selectable, targetable or
    // harmed; joins the logic list; its damage raises no alarm.
    BulletTypeClass(int id, const char* ini_name);

    // Projectiles are never made through their type.
    bool Create_At_Cell(CELL /*cell*/, HousesType /*house*/) const override { return false; }
    ObjectClass* Create_Object(HouseClass* /*house*/) const override { return nullptr; }
    // Reads the section named IniName, each key defaulting to the setting
    // now held; "Image" without the key names the image "none". False, with
    // nothing changed, when there is no section.
    virtual bool Read_Rules_Section(const QVINIClass& ini);

    // The first type whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static BulletTypeClass* Type_By_Index(int type);
    // Creates the 18 types in number order, so that each number is its slot.
    // Run once at game start, before the rules are read.
    static void Populate_Heap();
    // Loads the image of every type that is not invisible: "<Image>.SHP"
    // from a loose file when there is one, else from the cached archives
    // (none when neither has it). Run once, after the rules are read; later
    // readings of "Image" or "Inviso" load nothing.
    static void Init_Once();

    const char* Name() const { return IniName; }

    uint32_t IsHigh : 1;         // "High": flies at height 256, above walls
    uint32_t IsShadow : 1;       // "Shadow": a shadow while above the ground
    uint32_t IsArcing : 1;       // "Arcing": a ballistic arc to its aim point
    uint32_t IsDropping : 1;     // "Dropping": falls from height 256
    uint32_t IsInviso : 1;       // "Inviso": no image, never drawn
    uint32_t IsProximity : 1;    // "Proximity"
    uint32_t IsAnimating : 1;    // "Animates": leaves a trail of small animations
    uint32_t IsRanged : 1;       // "Ranged": scattered at cells and infantry
    uint32_t IsNonRotating : 1;  // "Rotates" false: one picture for all facings
    uint32_t IsInaccurate : 1;   // "Inaccuate": always scattered
    uint32_t IsTranslucent : 1;  // "Translucent"
    uint32_t IsAntiAir : 1;      // "AA": can hit aircraft
    uint32_t IsAntiGround : 1;   // "AG": can hit infantry, vehicles, buildings, ships
    uint32_t IsAntiSub : 1;      // "ASW"
    uint32_t IsDegenerating : 1; // "Degenerates": loses strength as it flies
    uint32_t IsUnderWater : 1;   // "UnderWater": a torpedo
    uint32_t IsParachuted : 1;   // "Parachuted"
    uint32_t IsGigundo : 1;      // "Gigundo": a large image
    uint8_t Type;                // its own number
    uint8_t ROT;                 // "ROT": facing steps a frame when homing; 0 does not home
    int32_t Arm;                 // "Arm": frames before the fuse is armed
    int32_t Frames;              // "Frames": animation frames of its image; 0 none

    HEAP_ALLOCATION(BulletTypes)
};
QVPTR_HEAP(BulletTypeClass);

// A projectile in flight: the moving part of a shot. Launched from its
// firer toward the aim point of its target, it flies each frame as its type
// says (straight, homing, on a ballistic arc, dropping from above, under
// water), bursts once (its damage and warhead handed to the explosion at
// the impact point, the explosion animation started) and deletes itself.
// A shot that leaves the map is simply gone.
class BulletClass;
class TechnoClass;
extern TypedHeapClass<BulletClass> Bullets;

// The size of BulletClass's saved record: its fields, the firing house's
// byte last.
constexpr int BULLET_RECORD_SIZE = OBJECT_RECORD_SIZE + 37;

class BulletClass : public ObjectClass {
public:
    BulletClass() : ObjectClass(RTTI_BULLET, Bullets.ID(this)) {}
    explicit BulletClass(NoInitClass x) : ObjectClass(RTTI_BULLET, x) {}
    // A shot of the projectile type at the target, credited to the firer
    // (payback, may be null), carrying the strength (its damage) and the
    // warhead at the weapon's speed (255 strikes at once); in limbo at
    // height 256.
    BulletClass(int type, TARGET target, TechnoClass* payback, int strength, int warhead, int speed);
    // While a game runs: a dog that leapt with the shot is put back near
    // where it came down, and the shot leaves the map.
    ~BulletClass() override;

    HEAP_ALLOCATION(Bullets)

    const ObjectTypeClass& Type_Class() const override;
    // Launches the shot from the coordinate in the direction: the aim point
    // (scattered when the shot is inaccurate), the fuse, the flight speed
    // and, for arcing and dropping types, the fall. False when the target
    // has no coordinate or the shot cannot be placed (its creator deletes
    // it then).
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    // One frame of flight, and the burst when it comes.
    void Per_Tick_Logic() override;
    // Forgets a firer that leaves the game (a dog that leapt stays with its
    // shot), and a target that does: the shot flies on to its aim point.
    void Detach(TARGET target, bool everything = true) override;
    bool May_Hold(TARGET target) const
    {
        return ObjectClass::May_Hold(target) || target == Target || Payback != nullptr;
    }
    // Whether it names the target: as its aim or as its firer.
    bool Holds(TARGET target) const;
    // The cells its picture touches (REFRESH_EOL ended), in one buffer that
    // the next call overwrites; the placement argument is ignored.
    const int16_t* Occupy_List(bool placement = false) const override;
    virtual const int16_t* Occupy_List_Default() const { return Occupy_List(); }
    // The object marking; then the cells the picture touches are redrawn.
    bool Mark_On_Map(MarkType mark) override;
    void Draw_At(int x, int y, int window) const override;
    virtual void Set_Target(TARGET target) { Target = target; }
    // The picture: the one of the facing (none for a type that does not
    // rotate) plus the animation frame of the moment.
    int Shape_Number() const;

    // Frees every projectile at once, without destructors (scenario clear).
    static void Clear_All();

    static constexpr int RecordSize = BULLET_RECORD_SIZE;
    void Walk(RecordWalker& w);
    void Decode_Pointers() override;

    FlightClass Flight;              // horizontal motion
    BulletFuseClass Fuse;            // the fuse; its target is the aim point
    QVPtr<BulletTypeClass> Class;    // the projectile type
    NamedPointer<TechnoClass> Payback;  // the firer, credited with the damage
    FacingClass Facing;              // the direction of flight and of the image
    uint32_t IsInaccurateShot : 1 = 0;  // fired on the move: scattered at launch
    uint32_t IsTrailTick : 1 = 0;       // a trail puff is left on the frames it is set
    TargetField Target;             // what it was fired at; 0 none
    int32_t Speed = 0;               // the weapon's speed; 255 strikes at once
    int8_t Warhead = -1;             // warhead number, -1 none
    // The house the shot is fired for (255 none): the firer's, kept when the
    // firer dies in flight, or the house of a bomb that has no firer (the
    // one-time nuke), whose blast's kills it is credited with.
    uint8_t FiringHouse = 255;

private:
    // The burst at the cell reached this frame; by_fuse when the fuse set
    // it off (not the landing, a wall, the water or the air burst).
    void Detonate(CELL cell, bool by_fuse);
    // A satellite leaving or bursting: its firer's house sees everything.
    void Satellite_Reveal();
    // The dog that leapt with the shot comes down at the impact.
    void Put_Back_Canine();
    // The firer is a dog carried by the shot.
    bool Carries_Canine() const;
};
QVPTR_HEAP(BulletClass);
