// Projectiles and their types. A projectile type says how a shot travels
// and looks: whether it flies high, arcs, drops, homes, swims, hangs from a
// parachute, leaves a trail, is drawn at all, and how accurate it is. The 18
// types are created by name at game start, configured by one rules section
// each, and never freed; no object is ever made through a type.
#pragma once

#include <cstddef>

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

// A projectile in flight. For now every projectile hits at once: on its
// first frame it hands its damage and warhead to the explosion at its aim
// point and is gone; the flight of each projectile type comes later.
class BulletClass;
class TechnoClass;
extern TypedHeapClass<BulletClass> Bullets;

class BulletClass : public ObjectClass {
public:
    BulletClass() : ObjectClass(RTTI_BULLET, Bullets.ID(this)) {}
    // A shot of the projectile type at the target, credited to the firer
    // (payback, may be null), carrying the strength (its damage) and the
    // warhead at the weapon's speed; in limbo at height 256.
    BulletClass(int type, TARGET target, TechnoClass* payback, int strength, int warhead, int speed);

    HEAP_ALLOCATION(Bullets)

    const ObjectTypeClass& Type_Class() const override;
    // Launches the shot from the coordinate in the direction; false when it
    // cannot be placed (its creator deletes it then).
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    // The hit: an explosion at the aim point with the shot's damage and
    // warhead, then the projectile leaves the map and its heap.
    void Per_Tick_Logic() override;
    // Forgets a firer or a target that leaves the game.
    void Detach(TARGET target, bool everything = true) override;

    QVPtr<BulletTypeClass> Class;    // the projectile type
    TechnoClass* Payback = nullptr;  // the firer, credited with the damage
    uint8_t Facing = 0;              // the direction of flight
    uint32_t IsInaccurateShot : 1 = 0;  // fired on the move: scattered at launch
    TARGET Target = 0;               // what it was fired at; 0 none
    COORDINATE AimCoord = 0;         // where it strikes
    int32_t Speed = 0;               // the weapon's speed; 255 hits at once
    int8_t Warhead = -1;             // warhead number, -1 none
};
QVPTR_HEAP(BulletClass);
