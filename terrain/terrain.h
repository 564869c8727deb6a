// Terrain objects (trees, tree clumps, ice floes, boxes) and their types by
// number and INI name. For now the type records with their names, copied
// into the type heap at game start.
#pragma once

#include <cstddef>

#include "model/object.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int TERRAIN_NONE = -1;
constexpr int TERRAIN_COUNT = 34;

class TerrainTypeClass;
extern TypedHeapClass<TerrainTypeClass> TerrainTypes;

class TerrainTypeClass : public ObjectTypeClass {
public:
    TerrainTypeClass(int type, const char* ini_name) : ObjectTypeClass(RTTI_TERRAINTYPE, type, 0, ini_name) {}

    // The first type whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static TerrainTypeClass* From_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(TerrainTypes)
};
QVPTR_HEAP(TerrainTypeClass);

// A terrain object on the map: a tree, a clump of trees, an ice floe.
class TerrainClass;
extern TypedHeapClass<TerrainClass> Terrains;

class TerrainClass : public ObjectClass {
public:
    TerrainClass() : ObjectClass(RTTI_TERRAIN, Terrains.ID(this)) {}

    HEAP_ALLOCATION(Terrains)
};
QVPTR_HEAP(TerrainClass);
