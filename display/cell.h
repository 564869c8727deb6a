// One square of the 128 x 128 map: what lies on its ground (template tile,
// overlay, smudge), which objects stand in it or draw over it, what the
// local player knows of it, and a few markers (trigger, waypoint, flag,
// jamming). Every placement and removal of an object passes through the
// occupier and overlapper lists here.
//
// The saved image of a cell is 55 bytes (Walk): the fields in the order
// below with the widths given, references as target numbers.
#pragma once

#include <cstdint>

#include "model/coord.h"
#include "model/qvptr.h"
#include "model/target.h"

class HouseClass;
class ObjectClass;
class ViewPortClass;
class RecordWalker;
class TriggerClass;
class BuildingClass;
class TerrainClass;
class UnitClass;
class VesselClass;
class InfantryClass;

// Kinds of ground, as a cell stores them.
enum LandType : uint8_t {
    LAND_CLEAR,
    LAND_ROAD,
    LAND_WATER,
    LAND_ROCK,
    LAND_WALL,
    LAND_ORE,
    LAND_BEACH,
    LAND_ROUGH,
    LAND_RIVER,
    LAND_TYPE_COUNT,
};

// Movement kinds of the land table; -1 is the building-placement test.
enum SpeedType : int8_t {
    SPEED_NONE = -1,
    SPEED_FOOT = 0,
    SPEED_TRACK = 1,
    SPEED_WHEEL = 2,
    SPEED_WINGED = 3,
    SPEED_FLOAT = 4,
};

constexpr uint16_t TEMPLATE_NONE = 0xFFFF;
constexpr uint8_t CELL_OVERLAY_NONE = 255;
constexpr uint8_t CELL_SMUDGE_NONE = 255;
constexpr int OVERLAPPER_COUNT = 6;
constexpr int CELL_RECORD_SIZE = 55;

// Occupancy bits: the five infantry spots, then whole-cell occupants.
constexpr uint32_t OCCUPY_SPOTS = 0x1F;
constexpr uint32_t OCCUPY_VEHICLE = 0x20;  // aircraft, vehicle, ship, or a reserved track cell
constexpr uint32_t OCCUPY_TERRAIN = 0x40;
constexpr uint32_t OCCUPY_BUILDING = 0x80;

// The radar colour of each land type (palette indices).
extern const uint8_t LandRadarColour[LAND_TYPE_COUNT];

class CellClass {
public:
    // A fresh cell; the map numbers its cells when it makes them.
    explicit CellClass(CELL cell = 0);

    // The cell's own number, its index in the map's array.
    CELL Cell_Number() const { return CellNumber; }
    int Cell_X() const { return CellNumber & 127; }
    int Cell_Y() const { return (CellNumber >> 7) & 127; }
    // The centre of the cell.
    COORDINATE Cell_Coord() const { return Cell_Center_Coord(CellNumber); }
    // Cells are equal when they are the same square of the map.
    bool operator==(const CellClass& other) const { return CellNumber == other.CellNumber; }
    // The first object standing in the cell (the head of the occupier list).
    ObjectClass* Cell_Occupier() const { return OccupierPtr; }

    // The neighbour in direction 0..7 (north clockwise); the cell itself for
    // another direction or a neighbour number outside the map. Columns wrap:
    // the east neighbour of column 127 is column 0 of the next row.
    CellClass& Adjacent_Cell(int direction);
    const CellClass& Adjacent_Cell(int direction) const;

    // The icon of the clear template for a cell without a template.
    int Clear_Icon() const { return (Cell_X() & 3) + 4 * (Cell_Y() & 3); }
    bool Is_Bridge_Here() const;

    // Finding the objects of the cell.
    ObjectClass* Find_Object(RTTIType rtti) const;
    BuildingClass* Building_Here() const;
    TerrainClass* Terrain_Here() const;
    UnitClass* Unit_Here() const;
    VesselClass* Vessel_Here() const;
    InfantryClass* Infantry_Here() const;
    // x and y are pixels 0..23 inside the cell: the combat occupier whose
    // centre is nearest to the point; null when none.
    TechnoClass* Techno_At_Point(int x, int y) const;
    // What a click on the cell picks: an aircraft, else the nearest combat
    // object, else the terrain object.
    ObjectClass* Object_At_Point(int x, int y) const;

    // The occupier and overlapper lists. A building goes last in the
    // occupier list and only one may stand in a cell: a second one is
    // refused (false) with a message.
    bool Occupy_Down(ObjectClass* object);
    void Occupy_Up(ObjectClass* object);
    void Overlap_Down(ObjectClass* object);
    void Overlap_Up(ObjectClass* object);
    // Marks the cell and its objects for redraw when it lies in the view.
    void Redraw_Objects(bool forced = false);

    // Movement and placement tests.
    bool Is_Clear_To_Move(SpeedType speed, bool ignore_infantry = false) const;
    bool Is_Clear_To_Place() const;
    static int Spot_Index(COORDINATE coord);
    COORDINATE Closest_Free_Spot(COORDINATE coord, bool any = false) const;
    bool Is_Spot_Free(int spot) const { return (OccupancyBits & (1u << spot)) == 0; }
    void Scatter_Occupants(COORDINATE threat, bool forced, bool nokidding);
    // Hands a crate lying in the cell to an object driving in: the crate
    // goes and its goodie is given. False when the object may not go on:
    // the goodie put a new vehicle or a squad into the cell, or destroyed
    // the object. True otherwise, and for a cell without a crate.
    bool Pick_Up_Crate(ObjectClass* object);
    void Uncloak_Occupants();

    // Walls.
    void Update_Wall_Connections();
    bool Damage_Wall(int damage);

    // Land and ore.
    void Recalc_Land_Type();
    int Take_Ore(int amount);
    int Ore_Density_Value(bool initial);
    bool Can_Ore_Grow() const;
    bool Can_Ore_Spread() const;
    bool Grow_Ore();
    bool Can_Take_New_Ore() const;
    bool Spread_Ore();

    // Other operations.
    void Spread_Threat(int house, int amount);
    bool Flag_Place(int house);
    bool Flag_Remove();
    int Cell_Color(bool none_if_empty = false) const;
    void Draw_It(int x, int y, bool skip = false) const;
    // The placement cursor's square of the cell (white where the pending
    // building may stand, red where not), drawn over what stands there.
    // In the editor a pending template, overlay or smudge is drawn there
    // instead: the part of it that falls on this cell.
    void Draw_Placement_Cursor(int x, int y) const;
    // That part drawn; false when nothing of the kind is pending.
    bool Draw_Pending_Ground(ViewPortClass& view, int x, int y) const;
    // The editor's tint of the cell by how well infantry get through it.
    const uint8_t* Passability_Tint() const;
    int Null_Update(int value) { return value; }

    // The 55-byte saved image, field by field. Object references go out as
    // target numbers; on reading they wait in LoadedTargets until
    // Decode_Pointers resolves them.
    void Walk(RecordWalker& w);
    // Turns the loaded target numbers into the cell's object references;
    // false when one names no live map object (the load is then refused).
    bool Decode_Pointers();

    // The record fields, in the saved image's order.
    CELL CellNumber;
    uint32_t IsRadarPlot : 1;
    uint32_t HasPlacementCursor : 1;
    uint32_t IsRevealed : 1;
    uint32_t IsFullyVisible : 1;
    uint32_t HasWaypoint : 1;
    uint32_t IsRadarOutline : 1;
    uint32_t HasFlag : 1;
    uint32_t IsRegrowMark : 1;
    uint8_t ZoneNumber;
    uint16_t JammedBy;
    QVPtr<TriggerClass> CellTrigger;
    uint16_t TemplateType;
    uint8_t TemplateIcon;
    uint8_t OverlayType;
    uint8_t OverlayData;
    uint8_t SmudgeType;
    uint8_t SmudgeData;
    int8_t OwnerHouse;
    int8_t InfantryHouse;
    ObjectClass* OccupierPtr;
    ObjectClass* Overlapper[OVERLAPPER_COUNT];
    uint32_t OccupancyBits;
    uint8_t LandType;

    // Object references of a loaded image, before they are resolved.
    struct {
        TARGET Occupier = TARGET_NONE;
        TARGET Overlapper[OVERLAPPER_COUNT] = {};
    } LoadedTargets;

private:
    // The land type as a table index (Clear for a value beyond the table).
    int Land_Index() const;
    uint32_t Flag_Bits() const;
    void Set_Flag_Bits(uint32_t bits);
};

// Draws a frame of a shape set (the flag's "FLAGFLY.SHP" among them) centred
// on (x, y) of a locked view, colour 0 transparent, its colours through the
// remap table when one is given. A frame that does not decode is not drawn.
void Draw_Shape_Centred(ViewPortClass& view, const void* set, int frame, int x, int y,
                        const uint8_t* remap = nullptr);
