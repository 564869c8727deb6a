// Projectiles and their types by number and INI name. The type records are
// built in, with their names, and copied into the type heap at game start.
#pragma once

#include <cstddef>

#include "model/object.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int BULLET_NONE = -1;
constexpr int BULLET_COUNT = 18;

class BulletTypeClass;
extern TypedHeapClass<BulletTypeClass> BulletTypes;

class BulletTypeClass : public ObjectTypeClass {
public:
    BulletTypeClass(int id, const char* ini_name) : ObjectTypeClass(RTTI_BULLETTYPE, id, 0, ini_name) {}

    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static BulletTypeClass* Type_By_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(BulletTypes)
};
QVPTR_HEAP(BulletTypeClass);

// A projectile in flight.
class BulletClass;
extern TypedHeapClass<BulletClass> Bullets;

class BulletClass : public ObjectClass {
public:
    BulletClass() : ObjectClass(RTTI_BULLET, Bullets.ID(this)) {}

    HEAP_ALLOCATION(Bullets)
};
QVPTR_HEAP(BulletClass);
