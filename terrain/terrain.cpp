/*
 * Keeps the table of terrain types with their footprints, loads shapes and radar icons for a
 * theater, and takes placed objects through damage, fire and crumbling to their removal. An object
 * enters the map through Unlimbo, which refuses theaters outside the type's mask. Take_Damage
 * leads to Catch_Fire or straight to Begin_Crumbling, and a burnt-out object gets there through
 * Fire_Out. From then on Per_Tick_Logic steps AnimStage, which Draw_At turns into a frame, and
 * finally deletes the object. Scenario text stores each object as a cell number and a type name.
 */
#include "terrain/terrain.h"

#include <array>
#include <cstdio>
#include <memory>
#include <cstdlib>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "library/keyframe.h"
#include "library/mono.h"
#include "model/ini.h"
#include "model/names.h"
#include "model/savetimer.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/remaps.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "terrain/theater.h"

namespace {

// Owns the radar icon buffers. A type's RadarIcon only borrows the pointer, which is valid until
// Init_Theater resets the entry.
std::array<std::unique_ptr<uint8_t[]>, TERRAIN_COUNT> RadarIcons;

// Cells are numbered 128 to a row, so Offset(1, 1) is 129 and Offset(2, 1) is 130. Adding the
// result to an object's cell gives the covered cell.
constexpr int16_t Offset(int column, int row) { return int16_t(column + 128 * row); }
// Each list must end with this mark, because the loops over footprints have no count to stop them.
constexpr int16_t END = REFRESH_EOL;

// The footprints, shared between the types that have them.
const int16_t Occupy01[] = {Offset(0, 1), END};
// Overlap lists name cells the picture reaches into without blocking them; Can_Enter_Cell looks at
// the occupy lists only.
const int16_t Overlap01[] = {Offset(0, 0), Offset(1, 1), END};
const int16_t Occupy00[] = {Offset(0, 0), END};
const int16_t Overlap10[] = {Offset(1, 0), END};
const int16_t Occupy0111[] = {Offset(0, 1), Offset(1, 1), END};
const int16_t Overlap0010[] = {Offset(0, 0), Offset(1, 0), END};
const int16_t Overlap001011[] = {Offset(0, 0), Offset(1, 0), Offset(1, 1), END};
const int16_t OverlapTC01[] = {Offset(0, 0), Offset(1, 0), Offset(2, 1), END};
const int16_t OccupyTC02[] = {Offset(1, 0), Offset(0, 1), Offset(1, 1), END};
const int16_t OverlapTC02[] = {Offset(0, 0), Offset(2, 0), Offset(2, 1), END};
const int16_t Occupy2x2[] = {Offset(0, 0), Offset(1, 0), Offset(0, 1), Offset(1, 1), END};
const int16_t OverlapTC03[] = {Offset(2, 0), END};
// The order within a list does not matter. This one stands for the offsets 128, 129, 130 and 256:
// three cells of the second row and the first of the third.
const int16_t OccupyTC04[] = {Offset(0, 1), Offset(1, 1), Offset(2, 1), Offset(0, 2), END};
const int16_t OverlapTC04[] = {Offset(0, 0), Offset(1, 0), Offset(2, 0), Offset(3, 1), Offset(1, 2), Offset(2, 2), END};
const int16_t OccupyTC05[] = {Offset(2, 0), Offset(0, 1), Offset(1, 1), Offset(2, 1), Offset(1, 2), Offset(2, 2), END};
const int16_t OverlapTC05[] = {Offset(0, 0), Offset(1, 0), Offset(3, 1), Offset(0, 2), Offset(3, 2), END};
const int16_t Occupy0001[] = {Offset(0, 0), Offset(0, 1), END};
const int16_t Occupy0010[] = {Offset(0, 0), Offset(1, 0), END};
// Stands in for a null list, so callers can walk the result without testing it.
const int16_t EmptyList[] = {END};

// Packs y into the high and x into the low 16 bits, at 256 units to a cell. Centre(117, 437) is
// column 0 and, as 437 is 256 + 181, row 1: the very cell that Occupy01 blocks.
constexpr COORDINATE Centre(int x, int y) { return COORDINATE(uint32_t(y) << 16 | uint32_t(x)); }

// A row's index must equal its type number, since Type_From_Name returns the index. The second
// value is the theater mask, one bit per theater: 3 is theaters 0 and 1, 2 is theater 1 alone, 4
// is theater 2 alone. The two flags after the centre are immune and floating.
const TerrainTypeClass TerrainTypeTable[TERRAIN_COUNT] = {
    {0, 3, Centre(117, 437), false, false, "T01", 24, Occupy01, Overlap01},
    {1, 3, Centre(117, 469), false, false, "T02", 24, Occupy01, Overlap01},
    {2, 3, Centre(128, 480), false, false, "T03", 24, Occupy01, Overlap01},
    {3, 3, Centre(160, 437), false, false, "T05", 24, Occupy01, Overlap01},
    {4, 3, Centre(171, 395), false, false, "T06", 24, Occupy01, Overlap01},
    {5, 3, Centre(160, 437), false, false, "T07", 24, Occupy01, Overlap01},
    {6, 3, Centre(149, 235), false, false, "T08", 24, Occupy00, Overlap10},
    {7, 3, Centre(267, 459), false, false, "T10", 24, Occupy0111, Overlap0010},
    {8, 3, Centre(245, 469), false, false, "T11", 24, Occupy0111, Overlap0010},
    {9, 3, Centre(149, 384), false, false, "T12", 24, Occupy01, Overlap01},
    {10, 3, Centre(203, 427), false, false, "T13", 24, Occupy01, Overlap001011},
    {11, 3, Centre(203, 427), false, false, "T14", 24, Occupy0111, Overlap0010},
    {12, 3, Centre(203, 427), false, false, "T15", 24, Occupy0111, Overlap0010},
    {13, 3, Centre(139, 384), false, false, "T16", 24, Occupy01, Overlap01},
    {14, 3, Centre(192, 469), false, false, "T17", 24, Occupy01, Overlap01},
    {15, 3, Centre(299, 437), true, false, "TC01", 24, Occupy0111, OverlapTC01},
    {16, 3, Centre(405, 437), true, false, "TC02", 24, OccupyTC02, OverlapTC02},
    {17, 3, Centre(352, 373), true, false, "TC03", 24, Occupy2x2, OverlapTC03},
    {18, 3, Centre(469, 523), true, false, "TC04", 24, OccupyTC04, OverlapTC04},
    {19, 3, Centre(523, 619), true, false, "TC05", 24, OccupyTC05, OverlapTC05},
    {20, 2, Centre(256, 256), true, true, "ICE01", 480, Occupy2x2, nullptr},
    {21, 2, Centre(128, 256), true, true, "ICE02", 480, Occupy0001, nullptr},
    {22, 2, Centre(256, 128), true, true, "ICE03", 480, Occupy0010, nullptr},
    {23, 2, Centre(128, 128), true, true, "ICE04", 480, Occupy00, nullptr},
    {24, 2, Centre(128, 128), true, true, "ICE05", 480, Occupy00, nullptr},
    {25, 4, Centre(128, 256), true, false, "BOXES01", 220, Occupy00, nullptr},
    {26, 4, Centre(128, 256), true, false, "BOXES02", 220, Occupy00, nullptr},
    {27, 4, Centre(128, 256), true, false, "BOXES03", 220, Occupy00, nullptr},
    {28, 4, Centre(128, 256), true, false, "BOXES04", 220, Occupy00, nullptr},
    {29, 4, Centre(128, 256), true, false, "BOXES05", 220, Occupy00, nullptr},
    {30, 4, Centre(128, 256), true, false, "BOXES06", 220, Occupy00, nullptr},
    {31, 4, Centre(128, 256), true, false, "BOXES07", 220, Occupy00, nullptr},
    {32, 4, Centre(128, 256), true, false, "BOXES08", 220, Occupy00, nullptr},
    {33, 4, Centre(128, 256), true, false, "BOXES09", 220, Occupy00, nullptr},
};

// Coordinates add (and subtract) per half, each as 16 bits.
COORDINATE Coord_Add(COORDINATE a, COORDINATE b)
{
    // Adding the packed values in one go would carry an x overflow into y. Per half, x 0xFFF0 plus
    // 0x20 wraps to 0x10 and y is not disturbed.
    return XY_Coord(uint16_t(Coord_X(a) + Coord_X(b)), uint16_t(Coord_Y(a) + Coord_Y(b)));
}
// Up the map means a smaller y; x is kept.
COORDINATE Coord_Up(COORDINATE a, int leptons) { return XY_Coord(Coord_X(a), uint16_t(Coord_Y(a) - leptons)); }

}  // namespace

TerrainTypeClass::TerrainTypeClass(int type, int theater_mask, COORDINATE centre, bool immune, bool floating,
                                   const char* ini_name, int full_name, const int16_t* occupy, const int16_t* overlap)
    : ObjectTypeClass(RTTI_TERRAINTYPE, type, full_name, ini_name, false, false, true, immune, true, true, true),
      Type(int8_t(type)),
      CenterOffset(centre),
      TheaterMask(theater_mask),
      IsFloating(floating),
      OccupyList(occupy),
      OverlapList(overlap)
{
    // Catch_Fire accepts only this armour value, so a type given another would no longer burn.
    Armor = 1;
    MaxStrength = 800;
}

int TerrainTypeClass::Type_From_Name(const char* name) { return Table_Index_By_Name(TerrainTypeTable, name); }

TerrainTypeClass* TerrainTypeClass::From_Index(int type)
{
    if (!TerrainTypes.Is_Allocated(type)) return nullptr;
    return TerrainTypes.Raw_Ptr(type);
}

void TerrainTypeClass::Populate_Heap()
{
    // The copies share the footprint arrays with the prototypes; only the pointers are copied, and
    // the arrays are static.
    for (const TerrainTypeClass& prototype : TerrainTypeTable) new TerrainTypeClass(prototype);
}

void TerrainTypeClass::Init_Theater(int theater)
{
    // Nothing is reloaded while the theater equals LastTheater. That variable is only read here,
    // not set.
    if (theater < 0 || theater >= THEATER_COUNT || theater == LastTheater) return;
    for (int i = 0; i < TerrainTypes.Count() && i < TERRAIN_COUNT; i++) {
        TerrainTypeClass* type = TerrainTypes.Active_Ptr(i);
        type->ImageData = nullptr;
        // A type outside the mask ends up without an image, but its radar icon from an earlier
        // theater is left untouched.
        if ((type->TheaterMask & (1 << theater)) == 0) continue;
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, Theaters[theater].Suffix);
        type->ImageData = Find_Keyframe_Shape(name);
        // The flag is global, so the old value is saved and put back; a caller that had already
        // set it keeps its setting.
        bool saved = UseTemporaryKeyframes;
        UseTemporaryKeyframes = true;
        // The icons are kept here by type number: the type records may be
        // made again (a new game) while the last theater's icons live on.
        RadarIcons[size_t(i)].reset(type->ImageData != nullptr ? Build_Radar_Icon(type->ImageData, 0, 1, 3) : nullptr);
        // The reset above has freed the former buffer, so the type's pointer must be renewed at
        // once, also when the new value is null.
        type->RadarIcon = RadarIcons[size_t(i)].get();
        UseTemporaryKeyframes = saved;
    }
}

void TerrainTypeClass::Add_All_To_Choice_List()
{
    for (int i = 0; i < TerrainTypes.Count(); i++) {
        TerrainTypeClass* type = TerrainTypes.Active_Ptr(i);
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

bool TerrainTypeClass::Create_At_Cell(CELL cell, HousesType) const { return new TerrainClass(Type, cell) != nullptr; }

// Cell -1 leaves the new object in limbo, with full strength but not on the map.
ObjectClass* TerrainTypeClass::Create_Object(HouseClass*) const { return new TerrainClass(Type, -1); }

const int16_t* TerrainTypeClass::Occupied_Cells(bool) const { return OccupyList != nullptr ? OccupyList : EmptyList; }

const int16_t* TerrainTypeClass::Overlapped_Cells() const { return OverlapList != nullptr ? OverlapList : EmptyList; }

void TerrainTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (ImageData == nullptr) return;
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = true;
    Draw_Shape_Frame(ImageData, 0, x, y, window, SHAPE_CENTER | 0x10);
    UseTemporaryKeyframes = saved;
}

TerrainClass::TerrainClass(int type, CELL cell) : TerrainClass()
{
    AnimStage = 0;
    StageTimer = 0;
    StageDelay = 0;
    // Must be set before Unlimbo, which reads the type's theater mask.
    Class = TerrainTypeClass::From_Index(type);
    IsOnFire = 0;
    IsCrumbling = 0;
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    if (cell == -1) return;
    // An object that has no type or is refused by Unlimbo removes itself, so it does not hold a
    // heap slot.
    if (!Class.Is_Valid() || !Unlimbo(Cell_Center_Coord(cell), 0)) delete this;
}

TerrainClass::~TerrainClass()
{
    // The map is touched only while a game runs and only for an active object with a type; a bare
    // heap element skips this.
    if (GameRunning && IsActive && Class.Is_Valid()) TerrainClass::Limbo();
    Class = QVPtr<TerrainTypeClass>();
}

// One routine serves both directions of a saved record, so the order and widths of the fields are
// the format itself. Class is stored as a type number, limited to the range of the table.
void TerrainClass::Walk(RecordWalker& w)
{
    ObjectClass::Walk(w);
    w.Int("AnimStage", AnimStage, 4);
    Walk_Countdown(w, "StageTimer", StageTimer);
    w.Int("StageDelay", StageDelay, 4);
    w.Int("Class", Class.ID, 4, 0, TERRAIN_COUNT - 1);
    // Fire is bit 0 and crumbling bit 1: a burning object gives 1, a crumbling one 2.
    w.Bits(
        "Flags", [&] { return uint32_t(IsOnFire) | uint32_t(IsCrumbling) << 1; },
        [&](uint32_t v) {
            IsOnFire = v & 1;
            IsCrumbling = (v >> 1) & 1;
        },
        1);
}

void TerrainClass::Decode_Pointers()
{
    ObjectClass::Decode_Pointers();
    // A number within the range can still name a type the heap does not hold, so it is checked
    // once the base part is decoded.
    if (!TerrainTypes.Is_Allocated(Class.ID)) {
        Decode_Failed("Class", Build_Target(RTTI_TERRAINTYPE, uint32_t(Class.ID)));
    }
}

const ObjectTypeClass& TerrainClass::Type_Class() const
{
    // A reference must be returned even without a type, so the base class supplies one.
    if (!Class.Is_Valid()) return ObjectClass::Type_Class();
    return *Class;
}

void TerrainClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    ObjectClass::Debug_Dump(mono);
}

COORDINATE TerrainClass::Center_Coord() const
{
    // An object made without a type (a bare heap element) has only its
    // coordinate.
    if (!Class.Is_Valid()) return Coord;
    // With Coord at x 2560, y 5120 (column 10, row 20), a T01 has its centre at 2677, 5557, which
    // is in row 21.
    return Coord_Add(Coord, Class->CenterOffset);
}

COORDINATE TerrainClass::Target_Coord() const { return Coord_Up(Sort_Coord(), Height); }

MoveResult TerrainClass::Can_Enter_Cell(CELL cell, int) const
{
    GAME_ASSERT(IsActive);
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Class.Is_Valid()) return MOVE_NO;
    // Floating types, the ICE rows, are tested as something that floats and the others as a
    // tracked vehicle, so the two kinds ask for different ground.
    SpeedType speed = Class->IsFloating ? SPEED_FLOAT : SPEED_TRACK;
    // One blocked cell of the footprint is enough to refuse the whole object.
    for (const int16_t* offset = Class->Occupied_Cells(); *offset != REFRESH_EOL; offset++) {
        int at = cell + *offset;
        // A footprint reaching off the map is blocked there.
        if (at < 0 || at >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(at)) return MOVE_NO;
        if (!Map[CELL(at)].Is_Clear_To_Move(speed, false)) return MOVE_NO;
    }
    return MOVE_OK;
}

bool TerrainClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    if (!Class.Is_Valid()) return false;
    int theater = CurrentScenario.Theater;
    // Mask 2 in theater 0 gives 2 & 1 = 0, so an ICE type is refused there. The range test has to
    // come first to keep the shift valid.
    if (theater < 0 || theater >= THEATER_COUNT || (Class->TheaterMask & (1 << theater)) == 0) return false;
    return ObjectClass::Unlimbo(coord, facing);
}

bool TerrainClass::Limbo()
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    // The occupancy bit is cleared before the base call, while IsInLimbo still tells whether the
    // object was on the map. An object already in limbo must not clear a bit in the cell of its
    // old coordinate.
    if (!IsInLimbo) {
        CELL cell = Cell_Of_Coord(Coord);
        if (Map.Is_Valid_Cell(cell)) Map[cell].OccupancyBits &= ~OCCUPY_TERRAIN;
    }
    return ObjectClass::Limbo();
}

bool TerrainClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    // The object part puts the object into, and takes it out of, the cells'
    // lists itself.
    if (!ObjectClass::Mark_On_Map(mark)) return false;
    // Other marks, such as MARK_REDRAW, refresh both the overlapped and the occupied cells, since
    // the picture reaches into both.
    if (mark != MARK_LIFT && mark != MARK_PLACE) {
        CELL cell = Cell_Of_Coord(Coord);
        Map.Refresh_Cells(cell, Overlap_List());
        Map.Refresh_Cells(cell, Occupy_List());
    }
    return true;
}

void TerrainClass::Draw_At(int x, int y, int window) const
{
    GAME_ASSERT(IsActive);
    const void* shape = Image_Data();
    if (shape == nullptr) return;
    // Stage 0 of the crumble shows frame 1, the same frame as a standing object with strength
    // below 2, so the picture does not jump when crumbling starts.
    int frame = IsCrumbling ? AnimStage + 1 : Strength < 2 ? 1 : 0;
    uint32_t flags = SHAPE_GHOST | 0x10;
    const uint8_t* fading = nullptr;
    if (IsSelected && EditorMode) {
        flags |= SHAPE_FADING;
        fading = Flashing_Remap_Table();
    }
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = true;
    Draw_Shape_Frame(shape, frame, x, y, window, flags, fading, ShadowTable);
    UseTemporaryKeyframes = saved;
}

ResultType TerrainClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    // Once burning, an object takes harm from fire alone. TERRAIN_WARHEAD_SA never hurts terrain,
    // and immune types ignore everything.
    if ((IsOnFire && warhead != TERRAIN_WARHEAD_FIRE) || warhead == TERRAIN_WARHEAD_SA || Type_Class().IsImmune) {
        return DAMAGE_NONE;
    }
    ResultType result = ObjectClass::Take_Damage(damage, distance, warhead, source, forced);
    // Damage is passed by reference, so this tests what the base call left of it. It must come
    // before the destroyed test: an object set alight by the fatal hit takes the burning branch
    // there.
    if (damage != 0 && warhead == TERRAIN_WARHEAD_FIRE) Catch_Fire();
    if (result == DAMAGE_DESTROYED) {
        Detach_All(true);
        // A destroyed object is not deleted here. If it burns, crumbling waits for Fire_Out;
        // otherwise it starts at once, and Per_Tick_Logic removes the object at the end.
        if (IsOnFire) {
            AnimClass::Detach_From_Object(this);
        } else {
            Begin_Crumbling();
        }
    }
    return result;
}

bool TerrainClass::Catch_Fire()
{
    GAME_ASSERT(IsActive);
    // Refusing an object already on fire prevents a second pair of flames.
    if (IsCrumbling || IsOnFire || Type_Class().Armor != 1) return false;
    // The two flames sit at different heights, 80 and 224 above the sort point. Each is attached
    // only if it could be made, and the object counts as burning either way.
    AnimClass* large = new AnimClass(TERRAIN_ANIM_BURN_LARGE, Coord_Up(Sort_Coord(), 80), 0, 1);
    if (large != nullptr) large->Attach_To(this);
    AnimClass* medium = new AnimClass(TERRAIN_ANIM_BURN_MEDIUM, Coord_Up(Sort_Coord(), 224), 15, 1);
    if (medium != nullptr) medium->Attach_To(this);
    IsOnFire = 1;
    return true;
}

void TerrainClass::Fire_Out()
{
    GAME_ASSERT(IsActive);
    if (!IsOnFire) return;
    IsOnFire = 0;
    // An object that outlived the fire just stops burning and can catch fire again. Only one with
    // no strength left starts to crumble, with smoke at its centre.
    if (!IsCrumbling && Strength == 0) {
        Detach_All(true);
        Mark_On_Map(MARK_REDRAW);
        Begin_Crumbling();
        new AnimClass(TERRAIN_ANIM_SMOKE, Center_Coord(), 0, 1);
    }
}

void TerrainClass::Begin_Crumbling()
{
    // A second call must not set the stage back to 0 and restart the crumble.
    if (IsCrumbling) return;
    IsCrumbling = 1;
    StageTimer = 2;
    AnimStage = 0;
    // A delay other than 0 is what lets Per_Tick_Logic advance the stage; the constructor sets 0,
    // so standing objects do not animate.
    StageDelay = 2;
}

void TerrainClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Terrains.ID(this) == ID);
    ObjectClass::Per_Tick_Logic();
    if (!StageTimer.Expired() || StageDelay == 0) return;
    AnimStage++;
    StageTimer = uint32_t(StageDelay);
    Mark_On_Map(MARK_REDRAW);
    // The crumble ends once the shape's last frame was shown (a one-frame
    // shape at the first step).
    const void* shape = Image_Data();
    int frames = shape != nullptr ? Keyframe_Count(shape) : 1;
    // With 10 frames, stages 0 to 8 show frames 1 to 9. Stage 9 would need frame 10, which does
    // not exist, so the object goes then.
    if (IsCrumbling && AnimStage >= frames - 1) {
        delete this;
        // Follows the delete because the destructor's Limbo first has to free the cell. It uses
        // only the global Map, as the object is gone.
        Map.Zone_Reset();
    }
}

const uint8_t* TerrainClass::Radar_Icon_Of_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    const uint8_t* icon = Type_Class().RadarIcon;
    if (icon == nullptr) return nullptr;
    // The icon starts with its width and height in cells, followed by 9 bytes for each cell, row
    // by row.
    int w = icon[0];
    int h = icon[1];
    CELL own = Cell_Of_Coord(Coord);
    // The low 7 bits of a cell number are the column, the next 7 the row. Cells left of or above
    // the object's own give a negative distance and no icon.
    int dx = (cell & 127) - (own & 127);
    int dy = ((cell >> 7) & 127) - ((own >> 7) & 127);
    if (dx < 0 || dy < 0 || dx >= w || dy >= h) return nullptr;
    // For an icon 2 cells wide, the cell one right and one down starts at byte 2 + (1 * 2 + 1) * 9
    // = 29.
    return icon + 2 + (dy * w + dx) * 9;
}

void TerrainClass::Read_Scenario_Section(INIClass& ini)
{
    int count = ini.Entry_Count("TERRAIN");
    for (int i = 0; i < count; i++) {
        const char* entry = ini.Get_Entry("TERRAIN", i);
        if (entry == nullptr) continue;
        // The entry's name is the cell number and its value the type name. The number stays a long
        // until the range test, before it is narrowed to a CELL.
        long cell = std::strtol(entry, nullptr, 10);
        char value[129] = {};
        ini.Get_String("TERRAIN", entry, "", value, sizeof value);
        // Only the text before the first comma names the type, so "T01,None" is read as T01.
        for (char* p = value; *p != '\0'; p++) {
            if (*p == ',') {
                *p = '\0';
                break;
            }
        }
        int type = TerrainTypeClass::Type_From_Name(value);
        // Cells off the map are skipped, not wrapped into it.
        if (type == TERRAIN_NONE || cell < 0 || cell >= MAP_CELL_TOTAL) continue;
        // When the heap is full, the remaining entries are passed over. The pointer is not kept,
        // as the constructor may already have deleted an object this theater refuses.
        if (Terrains.Count() < Terrains.Length()) new TerrainClass(type, CELL(cell));
    }
}

void TerrainClass::Write_Scenario_Section(INIClass& ini)
{
    // Emptied first, so entries of objects that have since gone do not survive in the file.
    ini.Clear("TERRAIN");
    for (int i = 0; i < Terrains.Count(); i++) {
        TerrainClass* terrain = Terrains.Active_Ptr(i);
        if (!terrain->IsActive || terrain->IsInLimbo || !terrain->Class.Is_Valid()) continue;
        // Twelve characters hold any 32-bit number with its sign and the closing zero. Column 10
        // of row 20 is written as 2570.
        char entry[12];
        std::snprintf(entry, sizeof entry, "%d", int(Cell_Of_Coord(terrain->Coord)));
        ini.Put_String("TERRAIN", entry, terrain->Class->IniName);
    }
}
