// Terrain objects (trees, tree clumps, ice floes, boxes) and their 34 types:
// real objects on the map that occupy cells in the occupier lists, are drawn
// from their own shapes, take damage, burn, crumble when destroyed, and are
// read from and written to the scenario's "TERRAIN" section.
#pragma once

#include <cstddef>

#include "library/timer.h"
#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

class INIClass;

constexpr int TERRAIN_NONE = -1;
constexpr int TERRAIN_COUNT = 34;

class TerrainTypeClass;
extern TypedHeapClass<TerrainTypeClass> TerrainTypes;

class TerrainTypeClass : public ObjectTypeClass {
public:
    // The lists are REFRESH_EOL-ended cell offsets (null: empty); the
    // centre is x leptons in the low half and y leptons in the high half.
    TerrainTypeClass(int type, int theater_mask, COORDINATE centre, bool immune, bool floating, const char* ini_name,
                     int full_name, const int16_t* occupy, const int16_t* overlap);

    // The first type whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static TerrainTypeClass* From_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    static void Init_Once() {}
    // Finds the shapes of the types of the theater (checked) and builds
    // their radar icons; the others have none. Nothing is loaded again for
    // the theater loaded last.
    static void Init_Theater(int theater);
    static void Add_All_To_Choice_List();

    COORDINATE Placement_Coord(COORDINATE coord) const override { return coord & 0xFF00FF00u; }
    // A terrain object of the type at the cell; true when the object could
    // be made, whether or not it could stand there.
    bool Create_At_Cell(CELL cell, HousesType house = -1) const override;
    ObjectClass* Create_Object(HouseClass* house) const override;
    const int16_t* Occupied_Cells(bool placement = false) const override;
    const int16_t* Overlapped_Cells() const override;
    void Draw_Icon(int x, int y, int window, HousesType house) const override;

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(TerrainTypes)

    int8_t Type;
    COORDINATE CenterOffset;
    int32_t TheaterMask;
    uint32_t IsFloating : 1;
    const int16_t* OccupyList;
    const int16_t* OverlapList;
};
QVPTR_HEAP(TerrainTypeClass);

// A terrain object on the map.
class TerrainClass;
extern TypedHeapClass<TerrainClass> Terrains;

// The object part, then the crumble step, its timer and delay, the type and
// the fire and crumble flags.
constexpr int TERRAIN_RECORD_SIZE = OBJECT_RECORD_SIZE + 22;

class TerrainClass : public ObjectClass {
public:
    TerrainClass() : ObjectClass(RTTI_TERRAIN, Terrains.ID(this)) {}
    explicit TerrainClass(NoInitClass x) : ObjectClass(RTTI_TERRAIN, x) {}
    // A terrain object of the type with the type's strength, placed at the
    // cell unless it is -1; one that may not stand there deletes itself.
    TerrainClass(int type, CELL cell);
    ~TerrainClass() override;

    const ObjectTypeClass& Type_Class() const override;
    void Debug_Dump(DebugScreenClass* mono) const override;
    // The picture's centre: the coordinate (the cell's top-left) plus the
    // type's offset.
    COORDINATE Center_Coord() const override;
    COORDINATE Target_Coord() const override;
    COORDINATE Sort_Coord() const override { return Center_Coord(); }
    COORDINATE Render_Coord() const override { return Coord; }
    // Blocked (MOVE_NO) unless every occupied cell is clear for the type's
    // movement (floating for ice); cells off the map block.
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override;
    // Steps the crumble; at its last frame the object goes.
    void Per_Tick_Logic() override;
    bool Limbo() override;
    // Refused for a type the scenario's theater does not have.
    bool Unlimbo(COORDINATE coord, int facing = 0) override;
    void Draw_At(int x, int y, int window) const override;
    bool Mark_On_Map(MarkType mark) override;
    void Set_Flash(int /*count*/ = 7) override {}
    // Small arms never hurt, immune types are never hurt, a burning object
    // takes only fire; fire sets it burning; destroyed, it crumbles (at
    // once, or once its fire is out).
    ResultType Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced = false) override;
    bool Catch_Fire() override;
    void Fire_Out() override;

    void Begin_Crumbling();
    // The 3 x 3 radar pixels of the part of the picture over the cell; null
    // outside the picture.
    const uint8_t* Radar_Icon_Of_Cell(CELL cell) const;

    static constexpr int RecordSize = TERRAIN_RECORD_SIZE;
    void Walk(RecordWalker& w);
    void Decode_Pointers() override;

    static void Clear_All() { Terrains.Release_All(); }
    // Reads "TERRAIN" (cell=type name); the types of other theaters are not
    // placed, cells off the map are skipped.
    static void Read_Scenario_Section(INIClass& ini);
    // Writes every placed terrain object.
    static void Write_Scenario_Section(INIClass& ini);

    HEAP_ALLOCATION(Terrains)

    int32_t AnimStage = 0;
    CountdownClass<FrameTickSource> StageTimer{0};
    int32_t StageDelay = 0;
    QVPtr<TerrainTypeClass> Class;
    uint8_t IsOnFire : 1 = 0;
    uint8_t IsCrumbling : 1 = 0;
};
QVPTR_HEAP(TerrainClass);

// Warheads and animations the terrain objects name by number.
constexpr int TERRAIN_WARHEAD_SA = 0;
constexpr int TERRAIN_WARHEAD_FIRE = 3;
constexpr int TERRAIN_ANIM_SMOKE = 18;
constexpr int TERRAIN_ANIM_BURN_MEDIUM = 20;
constexpr int TERRAIN_ANIM_BURN_LARGE = 21;
