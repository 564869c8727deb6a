// Map tiles (templates): the 400 template types, each a rectangle of cells
// showing icons of a theater's icon set, and the short-lived template
// object that paints one into the cells.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"
#include "terrain/theater.h"

constexpr int TEMPLATE_COUNT = 400;

// The map tile types.
class TemplateTypeClass;
extern TypedHeapClass<TemplateTypeClass> TemplateTypes;

class TemplateTypeClass : public ObjectTypeClass {
public:
    TemplateTypeClass(int id, uint8_t theater_mask, const char* ini_name, int full_name)
        : ObjectTypeClass(RTTI_TEMPLATETYPE, id, full_name, ini_name), Type(uint16_t(id)), TheaterMask(theater_mask)
    {
    }

    HEAP_ALLOCATION(TemplateTypes)

    // Copies the 400 prototypes into the type heap, in number order.
    static void Populate_Heap();
    // The type of a number below TEMPLATE_COUNT; null for a number the heap
    // does not hold.
    static TemplateTypeClass* From_Index(int type);
    // The number whose name equals the text, ignoring case; 0xFFFF for none.
    static uint16_t From_Name(const char* name);
    // Finds the icon sets of the theater in the cached archives (ImageData):
    // a type without one in that theater has none.
    static void Init_Theater(TheaterType theater);

    // The land of one icon position; Clear for a type that is not loaded.
    uint8_t Land_Type(int icon) const;
    // The icon map's entry for a position (255 = nothing there); 255 outside
    // the template or without an icon set.
    int Icon_Map_Entry(int icon) const;
    const char* Name() const { return IniName; }
    // Paints the template with its top-left at the cell: each playfield
    // cell it covers (its icon map not 255) takes the template and icon
    // (clear ground as no template), loses its overlay and smudge and has
    // its land recomputed. The template object that paints lives only for
    // the call; false when the heap has no room for it. The house is not
    // used.
    bool Create_At_Cell(CELL cell, int house = -1) const;

    uint16_t Type;
    uint8_t TheaterMask;
    uint8_t Columns = 0;
    uint8_t Rows = 0;
};
QVPTR_HEAP(TemplateTypeClass);

// A map tile while it is being placed; like a smudge it lives in its cells
// once marked.
class TemplateClass;
extern TypedHeapClass<TemplateClass> Templates;

class TemplateClass : public ObjectClass {
public:
    TemplateClass() : ObjectClass(RTTI_TEMPLATE, Templates.ID(this)) {}

    HEAP_ALLOCATION(Templates)
};
QVPTR_HEAP(TemplateClass);
