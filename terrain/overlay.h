// Overlays: one-cell features on the ground (walls, ore and gems, the
// rock pieces, the flag place, crates), their 25 types with the land they
// give a cell and the flags the rest of the game tests, and the short-lived
// object through which an overlay is laid into its cell, with the
// scenario's overlay sections.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

class INIClass;

constexpr int OVERLAY_NONE = -1;
constexpr int OVERLAY_COUNT = 25;
// Overlays other code names by number.
constexpr int OVERLAY_GOLD1 = 5;
constexpr int OVERLAY_GEM1 = 9;
constexpr int OVERLAY_FLAG_SPOT = 20;
constexpr int OVERLAY_WOOD_CRATE = 21;
constexpr int OVERLAY_SILVER_CRATE = 22;
constexpr int OVERLAY_WATER_CRATE = 24;

// The flag bits of a prototype.
enum : uint32_t {
    OVERLAYF_THEATER = 1,
    OVERLAYF_WALL = 2,
    OVERLAYF_HIGH = 4,
    OVERLAYF_ORE = 8,
    OVERLAYF_WOODEN = 16,
    OVERLAYF_CRATE = 32,
    OVERLAYF_RADAR = 64,
    OVERLAYF_CRUSHABLE = 128,
    OVERLAYF_TARGET = 256,
};

class OverlayTypeClass;
extern TypedHeapClass<OverlayTypeClass> OverlayTypes;

class OverlayTypeClass : public ObjectTypeClass {
public:
    OverlayTypeClass(int type, const char* ini_name, int full_name, uint8_t land, int stages, int strength,
                     uint32_t flags)
        : ObjectTypeClass(RTTI_OVERLAYTYPE, type, full_name, ini_name, false, (flags & OVERLAYF_TARGET) != 0, true,
                          false, false, false, true),
          Type(int8_t(type)),
          Land(land),
          DamageStages(stages),
          WallStrength(strength),
          IsTheaterShape(flags & 1),
          IsWall((flags >> 1) & 1),
          IsHighWall((flags >> 2) & 1),
          IsOre((flags >> 3) & 1),
          IsWooden((flags >> 4) & 1),
          IsCrate((flags >> 5) & 1),
          IsRadarVisible((flags >> 6) & 1)
    {
        IsCrushable = (flags & OVERLAYF_CRUSHABLE) != 0;
    }

    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static OverlayTypeClass* From_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    static void Init_Once() {}
    // Finds each type's shape for the theater (checked; the theater's file
    // for a theater shape, else "%s.SHP") and builds its radar icons.
    // Nothing is loaded again for the theater loaded last.
    static void Init_Theater(int theater);
    // Offers the editor the overlays of the theater: no walls, and of the
    // ore only the first gold and the first gem.
    static void Add_All_To_Choice_List();

    COORDINATE Placement_Coord(COORDINATE coord) const override { return coord & 0xFF00FF00u; }
    // An overlay of the type laid at the cell with no house; true when the
    // object could be made, whether or not the overlay could be laid.
    bool Create_At_Cell(CELL cell, HousesType house = -1) const override;
    ObjectClass* Create_Object(HouseClass* house) const override;
    // The editor's picture: gold at frame 7, gems at 2, the rest at 0.
    void Draw_Icon(int x, int y, int window, HousesType house) const override;
    // Draws a frame centred on the cell whose top-left is (x, y) of the
    // tactical view, through the theater's shadow table, clipped to the view.
    void Draw_Frame(int x, int y, int frame) const;
    // The frame the editor shows of the type: a wall's middle stage, ore
    // at its fullest, else the first.
    int Icon_Frame() const { return Type >= 9 && Type <= 12 ? 2 : IsOre ? 7 : 0; }
    // The 3 x 3 radar pixels of a frame; null without radar icons or for a
    // frame the icons do not hold.
    const uint8_t* Radar_Icon(int frame) const;

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(OverlayTypes)

    int8_t Type;
    // The land the overlay gives its cell; Clear keeps the template's.
    uint8_t Land;
    // A wall's damage stages and its resistance against one hit.
    int32_t DamageStages;
    int32_t WallStrength;
    uint32_t IsTheaterShape : 1;
    uint32_t IsWall : 1;
    uint32_t IsHighWall : 1;
    uint32_t IsOre : 1;
    uint32_t IsWooden : 1;
    uint32_t IsCrate : 1;
    uint32_t IsRadarVisible : 1;
};
QVPTR_HEAP(OverlayTypeClass);

// An overlay while it is being laid: put down, it writes its type into the
// cell and deletes itself at once, so one heap slot serves.
class OverlayClass;
extern TypedHeapClass<OverlayClass> Overlays;

class OverlayClass : public ObjectClass {
public:
    OverlayClass() : ObjectClass(RTTI_OVERLAY, Overlays.ID(this)) {}
    // An overlay of the type; laid at the cell for the house (-1 none) unless
    // the cell is -1. Once laid (or refused) the object no longer exists:
    // its result must not be used.
    OverlayClass(int type, CELL cell, int house);
    ~OverlayClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // Putting down lays the overlay when its cell takes it: a wall needs a
    // cell clear for tracked movement that is not the flag place and
    // replaces any overlay; the rest need an empty cell clear for their
    // movement (floating for the water crate). Either way the object
    // deletes itself.
    bool Mark_On_Map(MarkType mark) override;

    static void Clear_All() { Overlays.Release_All(); }
    // Reads the overlays of a scenario: the packed "OverlayPack" (format 2
    // and later), then the older "OVERLAY" list (format 1, or when a section
    // spelled "Overlay" is there). A pack that does not decode whole lays
    // only what came before the damage; false then, with a message.
    static bool Read_Scenario_Section(INIClass& ini);
    // Writes every cell's overlay as "OverlayPack", removing "OVERLAY".
    static void Write_Scenario_Section(INIClass& ini);

    HEAP_ALLOCATION(Overlays)

    QVPtr<OverlayTypeClass> Class;

    // The house of a wall being laid from the constructor; -1 otherwise.
    static int8_t WallOwner;
};
QVPTR_HEAP(OverlayClass);

// The payload of "OverlayPack": one byte a cell, in two LCW blocks of 8,192
// bytes each behind a 4-byte header (packed length, unpacked length).
constexpr int OVERLAY_PACK_BLOCK = 8192;
constexpr int OVERLAY_PACK_BUFFER = 32000;
