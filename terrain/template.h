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
    // A passive ground image: harmless and immune, never selected or
    // targeted, in no logic list and no cell list.
    TemplateTypeClass(int id, uint8_t theater_mask, const char* ini_name, int full_name)
        : ObjectTypeClass(RTTI_TEMPLATETYPE, id, full_name, ini_name, false, false, true, true, false, false, true),
          Type(uint16_t(id)),
          TheaterMask(theater_mask)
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
    static void Init_Once() {}
    // Finds the icon sets of the theater in the cached archives (ImageData),
    // each checked and handed to the icon cache; a type without a sound one
    // in that theater has none. Every call loads every type again.
    static void Init_Theater(TheaterType theater);
    // Offers the editor every template of the current theater.
    static void Add_All_To_Choice_List();

    // The top-left corner of the coordinate's cell.
    COORDINATE Placement_Coord(COORDINATE coord) const override { return coord & 0xFF00FF00u; }
    // Paints the template with its top-left at the cell (see TemplateClass).
    // False when the template heap has no room, or when the type has no
    // icon set in this theater (nothing is painted and nothing kept).
    bool Create_At_Cell(CELL cell, HousesType house = -1) const override;
    // A template object in limbo, for the editor to place; null when the
    // heap is full.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // The offsets of the positions the icon map fills, ended by
    // REFRESH_EOL; one buffer shared by every call. Empty when not loaded.
    const int16_t* Occupied_Cells(bool placement = false) const override;
    // The editor's picture: centred on the point, half size when wider or
    // taller than three cells.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;

    // The land of one icon position; Clear for a type that is not loaded.
    uint8_t Land_Type(int icon) const;
    // The icon map's entry for a position (255 = nothing there); 255 outside
    // the template or without an icon set.
    int Icon_Map_Entry(int icon) const;
    const char* Name() const { return IniName; }

    uint16_t Type;
    uint8_t TheaterMask;
    uint8_t Columns = 0;
    uint8_t Rows = 0;
};
QVPTR_HEAP(TemplateTypeClass);

// A map tile while it is being painted: put down, it writes its number and
// icon positions into the cells it covers and deletes itself at once, so one
// heap slot serves. The cells alone remember the ground.
class TemplateClass;
extern TypedHeapClass<TemplateClass> Templates;

class TemplateClass : public ObjectClass {
public:
    TemplateClass() : ObjectClass(RTTI_TEMPLATE, Templates.ID(this)) {}
    // A template of the type; placed (and so painted and gone) at the cell
    // unless the cell is -1.
    TemplateClass(int type, CELL cell);
    ~TemplateClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // Lifting clears the cells still showing this template; putting down
    // paints the playfield cells of the icon map (clear ground as no
    // template), removes their overlays and smudges, and deletes the object.
    // False without an icon set.
    bool Mark_On_Map(MarkType mark) override;
    // Frees every template object (a scenario is cleared).
    static void Clear_All() { Templates.Release_All(); }

    HEAP_ALLOCATION(Templates)

    QVPtr<TemplateTypeClass> Class;

    // Whether the last template made for a cell was painted.
    static bool Painted;

private:
    // Set while a template put down deletes itself: its lift then leaves
    // the cells as painted.
    static bool NoLift;
};
QVPTR_HEAP(TemplateClass);
