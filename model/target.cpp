/*
 * Resolves target numbers to live objects, types, cells and coordinates, and builds cell targets
 * from cells and points. The top byte of a target is its kind; the bits below hold an ID, a type
 * number or a map position. Object lookups test the kind, then the heap slot, and answer null when
 * either does not fit. Separately, a table of bits remembers which targets have been named, shared
 * by the noting, testing and clearing functions. The cell kind comes in two forms, a plain cell
 * number and a fine point, and each function here reads just one of them.
 */
#include "model/target.h"

#include <cstring>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/terrain.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// One bit a target number, by kind and ID; IDs past the table are never
// recorded and always answer named.
constexpr uint32_t NAMED_IDS = 65536;
// Each kind has 1024 words of 64 bits. ID 130 is bit 2 of word 2.
uint64_t NamedTargets[RTTI_COUNT][NAMED_IDS / 64];

}  // namespace

void Note_Named(TARGET target)
{
    uint32_t kind = target >> 24;
    uint32_t id = Target_Value(target);
    // None is not worth a bit, and the two bounds keep the indexes inside the table.
    if (target == TARGET_NONE || kind >= RTTI_COUNT || id >= NAMED_IDS) return;
    NamedTargets[kind][id / 64] |= uint64_t(1) << (id % 64);
}

void Unnote_Named(TARGET target)
{
    uint32_t kind = target >> 24;
    uint32_t id = Target_Value(target);
    if (kind >= RTTI_COUNT || id >= NAMED_IDS) return;
    // A bit keeps no count: one call clears it however many times the target was noted.
    NamedTargets[kind][id / 64] &= ~(uint64_t(1) << (id % 64));
}

bool Was_Named(TARGET target)
{
    uint32_t kind = target >> 24;
    uint32_t id = Target_Value(target);
    // Nothing was recorded for these, and false would claim that no one named them.
    if (kind >= RTTI_COUNT || id >= NAMED_IDS) return true;
    return (NamedTargets[kind][id / 64] >> (id % 64)) & 1;
}

void Forget_Named() { std::memset(NamedTargets, 0, sizeof(NamedTargets)); }

namespace {

// The element of a heap at the target's ID. Null for an ID the heap does
// not have or a slot not in use (a damaged saved game or a faulty peer can
// send either; a slot no object has used yet holds only zeros), and for a
// record of another kind.
template <class T>
T* Element(TypedHeapClass<T>& heap, TARGET target)
{
    int id = int(Target_Value(target));
    if (!heap.Is_Allocated(id)) return nullptr;
    T* element = heap.Raw_Ptr(id);
    if (element->RTTI != Target_Kind(target)) return nullptr;
    return element;
}

// The kind is tested before the heap is touched, because IDs are counted per heap: unit 5 and
// building 5 are different objects.
template <class T>
T* Element_Of_Kind(TARGET target, RTTIType kind, TypedHeapClass<T>& heap)
{
    if (Target_Kind(target) != kind) return nullptr;
    return Element(heap, target);
}

// The combat object of a target's kind.
TechnoClass* Techno_Of_Kind(TARGET target)
{
    switch (Target_Kind(target)) {
    case RTTI_AIRCRAFT: return Element(Aircraft, target);
    case RTTI_BUILDING: return Element(Buildings, target);
    case RTTI_INFANTRY: return Element(Infantry, target);
    case RTTI_UNIT: return Element(Units, target);
    case RTTI_VESSEL: return Element(Vessels, target);
    default: return nullptr;
    }
}

// Overlays and smudges resolve only when the caller asks for them, which Packed_As_Object does and
// As_Object does not. Kinds not listed fall through to the combat objects.
ObjectClass* Object_Of_Kind(TARGET target, bool with_map_marks)
{
    switch (Target_Kind(target)) {
    case RTTI_ANIM: return Element(Anims, target);
    case RTTI_BULLET: return Element(Bullets, target);
    case RTTI_TERRAIN: return Element(Terrains, target);
    case RTTI_OVERLAY: return with_map_marks ? Element(Overlays, target) : nullptr;
    case RTTI_SMUDGE: return with_map_marks ? Element(Smudges, target) : nullptr;
    default: return Techno_Of_Kind(target);
    }
}

// Joined byte by byte, so the source needs no alignment and the result does not depend on the
// machine's byte order.
TARGET Read_Packed(const void* packed)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(packed);
    return TARGET(bytes[0]) | TARGET(bytes[1]) << 8 | TARGET(bytes[2]) << 16 | TARGET(bytes[3]) << 24;
}

// A fine point's axis in sixteenths of a cell, 12 bits; beyond the map from
// 0x800 on (a cell byte of 128 or more).
constexpr uint32_t FINE_AXIS_LIMIT = 0x800;

}  // namespace

TARGET Cell_Object_As_Target(const CellClass* cell)
{
    if (cell == nullptr) return TARGET_NONE;
    // Makes the plain form, with the cell number in the low 16 bits. The cast stops a negative
    // number from spreading into the kind byte.
    return Build_Target(RTTI_CELL, uint16_t(cell->Cell_Number()));
}

// Makes the fine form, aimed at the middle of the cell: 16 steps a cell, plus 8. Cell 130 is x 2,
// y 1, which gives 40 and 24, packed as 0x18028.
TARGET Cell_As_Target(CELL cell)
{
    uint32_t x = uint32_t(cell) & 127;
    uint32_t y = (uint32_t(cell) >> 7) & 127;
    return Build_Target(RTTI_CELL, ((y * 16 + 8) << 12) + (x * 16 + 8));
}

TARGET Fine_Coord_As_Target(COORDINATE coord)
{
    // Drops the low 4 bits of each axis. As_Coord puts back the middle of that step, so a point
    // can return up to 8 units off: 640 becomes 40 and returns as 648.
    return Build_Target(RTTI_CELL, ((uint32_t(Coord_Y(coord)) >> 4) << 12) + (uint32_t(Coord_X(coord)) >> 4));
}

AircraftClass* As_Aircraft(TARGET target) { return Element_Of_Kind(target, RTTI_AIRCRAFT, Aircraft); }
AnimClass* As_Anim(TARGET target) { return Element_Of_Kind(target, RTTI_ANIM, Anims); }
BuildingClass* As_Building(TARGET target) { return Element_Of_Kind(target, RTTI_BUILDING, Buildings); }
BulletClass* As_Bullet(TARGET target) { return Element_Of_Kind(target, RTTI_BULLET, Bullets); }
InfantryClass* As_Infantry(TARGET target) { return Element_Of_Kind(target, RTTI_INFANTRY, Infantry); }
TeamClass* As_Team(TARGET target) { return Element_Of_Kind(target, RTTI_TEAM, Teams); }
TeamTypeClass* As_TeamType(TARGET target) { return Element_Of_Kind(target, RTTI_TEAMTYPE, TeamTypes); }
TriggerClass* As_Trigger(TARGET target) { return Element_Of_Kind(target, RTTI_TRIGGER, Triggers); }
TriggerTypeClass* As_TriggerType(TARGET target) { return Element_Of_Kind(target, RTTI_TRIGGERTYPE, TriggerTypes); }
UnitClass* As_Unit(TARGET target) { return Element_Of_Kind(target, RTTI_UNIT, Units); }
VesselClass* As_Vessel(TARGET target) { return Element_Of_Kind(target, RTTI_VESSEL, Vessels); }

ObjectClass* As_Object(TARGET target) { return Object_Of_Kind(target, false); }

// RadioClass::Decode_Radio hands this to Decode_Pointer as a function pointer, so it has to keep
// its single parameter; even a defaulted second one would no longer match.
TechnoClass* As_Techno(TARGET target) { return Techno_Of_Kind(target); }

ObjectClass* Packed_As_Object(const void* packed) { return Object_Of_Kind(Read_Packed(packed), true); }

TechnoClass* Packed_As_Techno(const void* packed) { return Techno_Of_Kind(Read_Packed(packed)); }

// Higher bits of the value are ignored: 0x12C is looked up as 44, and a low byte of FF as -1.
const TechnoTypeClass* As_TechnoType(TARGET target)
{
    // Only the low 8 bits carry a type number, read as a signed byte.
    int number = int8_t(uint8_t(target & 0xFF));
    const TechnoTypeClass* type = nullptr;
    switch (Target_Kind(target)) {
    case RTTI_AIRCRAFTTYPE: type = AircraftTypeClass::Type_By_Index(number); break;
    case RTTI_BUILDINGTYPE: type = BuildingTypeClass::Type_By_Index(number); break;
    case RTTI_INFANTRYTYPE: type = InfantryTypeClass::Type_By_Index(number); break;
    case RTTI_UNITTYPE: type = UnitTypeClass::Type_By_Index(number); break;
    case RTTI_VESSELTYPE: type = VesselTypeClass::Type_By_Index(number); break;
    default: return nullptr;
    }
    // The type found must also report the kind that the target asked for.
    if (type == nullptr || type->What_Am_I() != Target_Kind(target)) return nullptr;
    return type;
}

CellClass* As_Cell(TARGET target)
{
    if (Target_Kind(target) != RTTI_CELL) return nullptr;
    // Reads the plain form that Cell_Object_As_Target makes, not a fine point. Numbers from 0x8000
    // up turn negative before the validity test.
    int cell = int16_t(uint16_t(target & 0xFFFF));
    if (!Map.Is_Valid_Cell(cell)) return nullptr;
    return &Map[CELL(cell)];
}

// Reads a cell target as a fine point, the form made by Cell_As_Target and Fine_Coord_As_Target.
// The answer 0 stands for none, for a point off the map and for an object that is gone, so a
// caller cannot tell these apart.
COORDINATE As_Coord(TARGET target)
{
    if (target == TARGET_NONE) return 0;
    if (Target_Kind(target) == RTTI_CELL) {
        uint32_t x = target & 0xFFF;
        uint32_t y = (target >> 12) & 0xFFF;
        // 0x800 sixteenths are 128 cells; one axis beyond that is enough to refuse the point.
        if (x >= FINE_AXIS_LIMIT || y >= FINE_AXIS_LIMIT) return 0;
        return XY_Coord(uint16_t(x * 16 + 8), uint16_t(y * 16 + 8));
    }
    ObjectClass* object = As_Object(target);
    return object != nullptr ? object->Target_Coord() : 0;
}

// Differs from As_Coord in two ways: a cell target is read as a plain cell number, and an object
// answers with its docking point. The value 130 means cell 130 here, while As_Coord would take it
// as x 130 sixteenths, in cell 8 of the top row.
COORDINATE As_Move_Coord(TARGET target)
{
    if (target == TARGET_NONE) return 0;
    if (Target_Kind(target) == RTTI_CELL) {
        uint32_t cell = Target_Value(target);
        // Tests the whole value before it is narrowed to CELL, so a large number cannot be cut
        // down to a valid cell.
        if (cell >= uint32_t(MAP_CELL_TOTAL)) return 0;
        return Cell_Center_Coord(CELL(cell));
    }
    ObjectClass* object = As_Object(target);
    return object != nullptr ? object->Docking_Coord() : 0;
}

// A target without a place gives the cell of coordinate 0, not an error.
CELL As_Cell_Number(TARGET target) { return Cell_Of_Coord(As_Coord(target)); }

// A target that resolves to nothing is measured from coordinate 0, so the result means something
// only when both targets have a place.
int Target_Distance(TARGET target1, TARGET target2) { return Distance_Between(As_Coord(target1), As_Coord(target2)); }
