/*
 * Holds the overlay types and lays overlays (walls, ore, crates and the like) on map cells. An
 * OverlayClass object is only a short-lived carrier: its constructor puts it down, Mark_On_Map
 * writes type and data into the cell, and the object then deletes itself, so the lasting state is
 * in the cells. The scenario reader lays each overlay this way and afterwards gives walls an owner
 * from the nearest building, so buildings must be in place before it runs. The writer packs the
 * cells' overlay bytes in the block format that the reader unpacks.
 */
#include "terrain/overlay.h"

#include <array>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buildings/building.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "library/keyframe.h"
#include "library/lcw.h"
#include "model/ini.h"
#include "model/names.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "terrain/theater.h"

// Carries the house from the constructor to Mark_On_Map, whose parameters have no room for it; -1
// means no owner to set.
int8_t OverlayClass::WallOwner = -1;

namespace {

// Owns the icon memory; the RadarIcon pointers in the type records only borrow it.
std::array<std::unique_ptr<uint8_t[]>, OVERLAY_COUNT> RadarIcons;

constexpr uint32_t WALL = OVERLAYF_WALL | OVERLAYF_RADAR | OVERLAYF_TARGET;
constexpr uint32_t ORE = OVERLAYF_THEATER | OVERLAYF_ORE | OVERLAYF_RADAR;
constexpr uint32_t ROCK = OVERLAYF_THEATER | OVERLAYF_CRUSHABLE;

// Each row's first number equals its position, and it is the number stored in a cell's overlay
// byte. Names are searched in this table, while From_Index hands out the heap records made by
// Populate_Heap.
const OverlayTypeClass OverlayTypeTable[OVERLAY_COUNT] = {
    {0, "SBAG", 132, LAND_WALL, 1, 20, WALL | OVERLAYF_CRUSHABLE},
    {1, "CYCL", 133, LAND_WALL, 2, 10, WALL | OVERLAYF_CRUSHABLE},
    {2, "BRIK", 134, LAND_WALL, 3, 70, WALL | OVERLAYF_HIGH},
    {3, "BARB", 135, LAND_WALL, 1, 2, WALL | OVERLAYF_CRUSHABLE},
    {4, "WOOD", 136, LAND_WALL, 1, 2, WALL | OVERLAYF_WOODEN | OVERLAYF_CRUSHABLE},
    {5, "GOLD01", 460, LAND_ORE, 0, 0, ORE},
    {6, "GOLD02", 460, LAND_ORE, 0, 0, ORE},
    {7, "GOLD03", 460, LAND_ORE, 0, 0, ORE},
    {8, "GOLD04", 460, LAND_ORE, 0, 0, ORE},
    {9, "GEM01", 461, LAND_ORE, 0, 0, ORE},
    {10, "GEM02", 461, LAND_ORE, 0, 0, ORE},
    {11, "GEM03", 461, LAND_ORE, 0, 0, ORE},
    {12, "GEM04", 461, LAND_ORE, 0, 0, ORE},
    {13, "V12", 97, LAND_ROCK, 0, 0, ROCK},
    {14, "V13", 98, LAND_ROCK, 0, 0, ROCK},
    {15, "V14", 99, LAND_ROCK, 0, 0, ROCK},
    {16, "V15", 100, LAND_ROCK, 0, 0, ROCK},
    {17, "V16", 101, LAND_ROCK, 0, 0, ROCK},
    {18, "V17", 102, LAND_ROCK, 0, 0, ROCK},
    {19, "V18", 103, LAND_ROCK, 0, 0, ROCK},
    {20, "FPLS", 178, LAND_CLEAR, 0, 0, OVERLAYF_RADAR},
    {21, "WCRATE", 176, LAND_CLEAR, 0, 0, OVERLAYF_CRATE},
    {22, "SCRATE", 175, LAND_CLEAR, 0, 0, OVERLAYF_CRATE},
    {23, "FENC", 403, LAND_WALL, 2, 10, WALL | OVERLAYF_CRUSHABLE},
    {24, "WWCRATE", 177, LAND_WATER, 0, 0, OVERLAYF_CRATE},
};

// Scenario cells that may take an overlay: the top and bottom rows but the
// bottom row's first cell never do.
bool Scenario_Cell(int cell) { return cell >= 128 && cell <= 16256; }

// A leading decimal number (blanks skipped, stopping at the first
// non-digit), 0 when there is none.
int Leading_Number(const char* text)
{
    // "130" gives 130 and "abc" gives 0. Negative numbers come through as they are and are turned
    // away later by Scenario_Cell.
    if (text == nullptr) return 0;
    return int(std::strtol(text, nullptr, 10));
}

// The owner of a wall read from a scenario: the house of the building
// nearest the cell's centre (the earlier on a tie), none without one.
void Give_Wall_Owner(CELL cell)
{
    if (!Map.Is_Valid_Cell(cell)) return;
    COORDINATE centre = Cell_Center_Coord(cell);
    // The -1 stands for no building seen yet, so the first one is taken at any distance; after
    // that only a strictly shorter distance replaces it.
    int best = -1;
    int8_t owner = -1;
    for (int i = 0; i < Buildings.Count(); i++) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        int distance = Distance_Between(building->Center_Coord(), centre);
        if (best == -1 || distance < best) {
            best = distance;
            owner = building->Owner();
        }
    }
    Map[cell].OwnerHouse = owner;
}

// Lays one overlay read from a scenario; a wall's cell gets its owner
// whether or not the overlay could be made.
void Lay_Scenario_Overlay(int type, int cell)
{
    // The pointer is not kept, because the object is gone once it has been laid or refused. The
    // house is -1 here, so Mark_On_Map leaves the owner alone and Give_Wall_Owner sets it.
    new OverlayClass(type, CELL(cell), -1);
    const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(type);
    if (overlay != nullptr && overlay->IsWall) Give_Wall_Owner(CELL(cell));
}

}  // namespace

int OverlayTypeClass::Type_From_Name(const char* name) { return Table_Index_By_Name(OverlayTypeTable, name); }

OverlayTypeClass* OverlayTypeClass::From_Index(int type)
{
    // Gives null for a number with no live record, which includes any number before Populate_Heap
    // has run.
    if (!OverlayTypes.Is_Allocated(type)) return nullptr;
    return OverlayTypes.Raw_Ptr(type);
}

void OverlayTypeClass::Populate_Heap()
{
    for (const OverlayTypeClass& prototype : OverlayTypeTable) new OverlayTypeClass(prototype);
}

void OverlayTypeClass::Init_Theater(int theater)
{
    // A repeat of the last theater returns at once, keeping the images and icons already set.
    if (theater < 0 || theater >= THEATER_COUNT || theater == LastTheater) return;
    for (int i = 0; i < OverlayTypes.Count() && i < OVERLAY_COUNT; i++) {
        OverlayTypeClass* type = OverlayTypes.Active_Ptr(i);
        char name[40];
        // Theater-dependent types take the theater's suffix and the others "SHP", so SBAG without
        // the theater flag would be looked up as SBAG.SHP.
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, type->IsTheaterShape ? Theaters[theater].Suffix : "SHP");
        type->ImageData = Find_Keyframe_Shape(name);
        // The flag is global and read by the keyframe code, so it is set for this one type and put
        // back afterwards, as in the two drawing methods.
        bool saved = UseTemporaryKeyframes;
        UseTemporaryKeyframes = type->IsTheaterShape;
        // The icons are kept here by type number: the type records may be
        // made again (a new game) while the last theater's icons live on.
        RadarIcons[size_t(i)].reset(type->ImageData != nullptr ? Build_Radar_Icon(type->ImageData, 0, -1, 3) : nullptr);
        // The reset above freed the previous icon, so the record's pointer must be renewed at
        // once; it becomes null when there is no image.
        type->RadarIcon = RadarIcons[size_t(i)].get();
        UseTemporaryKeyframes = saved;
    }
}

void OverlayTypeClass::Add_All_To_Choice_List()
{
    for (int i = 0; i < OverlayTypes.Count(); i++) {
        OverlayTypeClass* type = OverlayTypes.Active_Ptr(i);
        // Types without an image and all walls stay out of the list; of the ore types only the
        // first gold and the first gem are offered.
        if (type->ImageData == nullptr || type->IsWall) continue;
        if (type->IsOre && type->Type != OVERLAY_GOLD1 && type->Type != OVERLAY_GEM1) continue;
        Map.Add_To_Choice_List(type);
    }
}

bool OverlayTypeClass::Create_At_Cell(CELL cell, HousesType) const
{
    OverlayClass* overlay = new OverlayClass(Type, cell, -1);
    return overlay != nullptr;
}

// With cell -1 the constructor returns before placing anything, so this object stays alive for the
// caller to put down later.
ObjectClass* OverlayTypeClass::Create_Object(HouseClass*) const { return new OverlayClass(Type, -1, -1); }

const uint8_t* OverlayTypeClass::Radar_Icon(int frame) const
{
    if (RadarIcon == nullptr || ImageData == nullptr || frame < 0 || frame >= Keyframe_Count(ImageData)) return nullptr;
    // Two lead bytes, then nine bytes per frame: frame 4 starts at 2 + 36 = 38. The frame check
    // above keeps the pointer inside the icon.
    return RadarIcon + 2 + frame * 9;
}

void OverlayTypeClass::Draw_Frame(int x, int y, int frame) const
{
    if (ImageData == nullptr) return;
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = IsTheaterShape;
    // In the tactical window, which clips it: the ore of a cell the view
    // shows only in part would otherwise spill over the tab row and the
    // sidebar, which are not drawn again until a complete redraw.
    Draw_Shape_Frame(ImageData, frame, x + 12, y + 12, WINDOW_TACTICAL, SHAPE_CENTER | SHAPE_GHOST | 0x10, nullptr,
                     ShadowTable);
    UseTemporaryKeyframes = saved;
}

void OverlayTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (ImageData == nullptr) return;
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = IsTheaterShape;
    Draw_Shape_Frame(ImageData, Icon_Frame(), x, y, window, SHAPE_CENTER | 0x10);
    UseTemporaryKeyframes = saved;
}

OverlayClass::OverlayClass(int type, CELL cell, int house) : OverlayClass()
{
    Class = OverlayTypeClass::From_Index(type);
    if (cell == -1 || !Class.Is_Valid()) return;
    // Set only around Unlimbo, during which Mark_On_Map reads it, and cleared right after so that
    // the next overlay laid does not inherit this house.
    WallOwner = int8_t(house);
    Unlimbo(Cell_Center_Coord(cell), 0);
    WallOwner = -1;
    // Laid or refused, the object is gone; one that could not even be put
    // down (no game running) goes too.
    if (IsActive) delete this;
}

OverlayClass::~OverlayClass()
{
    // Only an object still out on the map is taken off it. Mark_On_Map sets IsInLimbo before its
    // final delete, so a laid overlay skips this step.
    if (GameRunning && IsActive && !IsInLimbo && Class.Is_Valid()) Limbo();
    Class = QVPtr<OverlayTypeClass>();
}

const ObjectTypeClass& OverlayClass::Type_Class() const
{
    // Class can be invalid when the type number was unknown; the base class then answers instead
    // of a null dereference.
    if (!Class.Is_Valid()) return ObjectClass::Type_Class();
    return *Class;
}

bool OverlayClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Overlays.ID(this) == ID);
    // Every mark other than MARK_PLACE ends here with the object still alive. Past this line each
    // path deletes it, so callers must not use the object after a placing mark.
    if (!ObjectClass::Mark_On_Map(mark) || mark != MARK_PLACE) return false;
    CELL cell = Cell_Of_Coord(Coord);
    const OverlayTypeClass* type = Class;
    if (type == nullptr || !Map.Is_Valid_Cell(cell)) {
        delete this;
        return false;
    }
    CellClass& c = Map[cell];
    if (type->IsWall) {
        // A wall needs a cell that is clear for SPEED_TRACK, and it never replaces a flag spot.
        if (!c.Is_Clear_To_Move(SPEED_TRACK, false) || c.OverlayType == OVERLAY_FLAG_SPOT) {
            delete this;
            return false;
        }
        // The type goes in before the connections are updated, so that this cell already counts as
        // a wall when they are worked out.
        c.OverlayType = uint8_t(type->Type);
        c.OverlayData = 0;
        c.Redraw_Objects();
        c.Update_Wall_Connections();
        // Without a house the cell keeps the owner it had.
        if (WallOwner != -1) c.OwnerHouse = WallOwner;
    } else {
        // The crate that lies on water is tested with SPEED_FLOAT, as its cell would not pass as
        // clear for tracks.
        SpeedType speed = type->Type == OVERLAY_WATER_CRATE ? SPEED_FLOAT : SPEED_TRACK;
        // An occupied or blocked cell is left as it is, but the steps after this branch still run
        // and the method returns true.
        if (c.OverlayType == CELL_OVERLAY_NONE && c.Is_Clear_To_Move(speed, false)) {
            c.OverlayType = uint8_t(type->Type);
            c.OverlayData = 0;
            c.Redraw_Objects();
            if (type->Land == LAND_ORE) {
                // Ore starts at 1 instead of 0, and this value is in place before
                // Ore_Density_Value runs on the cell.
                c.OverlayData = 1;
                c.Ore_Density_Value(false);
            }
        }
    }
    // Land type follows from the overlay, so it is worked out again only after the cell's fields
    // are set.
    c.Recalc_Land_Type();
    Map.Overlap_Up(cell, this);
    IsDown = 0;
    IsInLimbo = 1;
    delete this;
    return true;
}

bool OverlayClass::Read_Scenario_Section(INIClass& ini)
{
    // Above 1 the packed section is read, and then a section spelled "Overlay" if there is one;
    // otherwise only the older list is.
    int format = ini.Get_Int("Basic", "NewINIFormat", 0);
    bool whole = true;
    if (format > 1) {
        std::vector<uint8_t> buffer(OVERLAY_PACK_BUFFER);
        int length = ini.Get_Base64_Block("OverlayPack", buffer.data(), int(buffer.size()));
        if (length > 0) {
            // Static, so bytes from an earlier read may remain; the laying loop stops at filled
            // and never reaches them.
            static uint8_t cells[MAP_CELL_TOTAL];
            int filled = 0;
            int at = 0;
            const char* damage = nullptr;
            while (filled < MAP_CELL_TOTAL && damage == nullptr) {
                // Every block starts with a 4-byte header, so fewer bytes than that with cells
                // still to fill means the pack is cut short.
                if (length - at < 4) {
                    damage = "ends early";
                    break;
                }
                // The header holds the packed length and then the expanded length, each low byte
                // first: bytes 0x34 0x12 give 0x1234.
                int packed = buffer[size_t(at)] | buffer[size_t(at) + 1] << 8;
                int size = buffer[size_t(at) + 2] | buffer[size_t(at) + 3] << 8;
                at += 4;
                // These tests come before unpacking, so that a block can neither write past the
                // cells array nor read past the decoded data.
                if (size <= 0 || size > OVERLAY_PACK_BLOCK || size > MAP_CELL_TOTAL - filled || packed <= 0 ||
                    packed > length - at) {
                    damage = "has a bad block header";
                    break;
                }
                if (LCW_Unpack_Limited(buffer.data() + at, cells + filled, size, packed) != size) {
                    damage = "has a block that does not unpack";
                    break;
                }
                // Both positions advance only after a block has unpacked in full, so filled never
                // counts cells of a damaged block.
                at += packed;
                filled += size;
            }
            // Damage is reported and makes the result false, but the cells of the good blocks
            // before it are still laid.
            if (damage != nullptr) {
                platform::Debug_Printf("[OverlayPack] %s: overlays laid for the first %d cells only\n", damage, filled);
                whole = false;
            }
            for (int i = 0; i < filled; i++) {
                int type = cells[i];
                // Bytes that name no overlay are skipped like empty cells.
                if (type == 0xFF || type >= OVERLAY_COUNT || !Scenario_Cell(i)) continue;
                Lay_Scenario_Overlay(type, i);
            }
        } else if (ini.Is_Present("OverlayPack")) {
            platform::Debug_Printf("[OverlayPack] does not decode: no overlays laid from it\n");
            whole = false;
        }
    }
    // The older list: after a pack only under a section spelled exactly
    // "Overlay" (section names are told apart by their letter case).
    const char* list = format > 1 ? "Overlay" : "OVERLAY";
    if (format > 1 && !ini.Is_Present(list)) return whole;
    int count = ini.Entry_Count(list);
    for (int i = 0; i < count; i++) {
        const char* entry = ini.Get_Entry(list, i);
        if (entry == nullptr) continue;
        // The entry's name is the cell number and its value the overlay's name, as in 1300=SBAG.
        int cell = Leading_Number(entry);
        char name[129] = {};
        ini.Get_String(list, entry, "", name, sizeof name);
        int type = OverlayTypeClass::Type_From_Name(name);
        // Must come before the next line, which dereferences the type record. That line leaves
        // listed crates out of every session that is not GAME_NORMAL.
        if (type == OVERLAY_NONE) continue;
        if (Session.Type != GAME_NORMAL && OverlayTypeClass::From_Index(type)->IsCrate) continue;
        if (!Scenario_Cell(cell)) continue;
        Lay_Scenario_Overlay(type, cell);
    }
    return whole;
}

void OverlayClass::Write_Scenario_Section(INIClass& ini)
{
    // Both forms are cleared, so an old list cannot be read together with the new pack. The reader
    // uses the pack only when NewINIFormat under "Basic" is above 1, a key this method does not
    // set.
    ini.Clear("OVERLAY");
    ini.Clear("OverlayPack");
    static uint8_t cells[MAP_CELL_TOTAL];
    // Cells outside the valid map are written as 0xFF, the value the reader skips as empty.
    for (int i = 0; i < MAP_CELL_TOTAL; i++) cells[i] = Map.Is_Valid_Cell(i) ? Map[CELL(i)].OverlayType : 0xFF;
    std::vector<uint8_t> buffer(OVERLAY_PACK_BUFFER);
    static uint8_t packed[LCW_Pack_Bound(OVERLAY_PACK_BLOCK)];
    int total = 0;
    // Each pass packs a full OVERLAY_PACK_BLOCK of cells, so MAP_CELL_TOTAL has to be a multiple
    // of it or the last pass would read past the array.
    for (int start = 0; start < MAP_CELL_TOTAL; start += OVERLAY_PACK_BLOCK) {
        int size = LCW_Pack(cells + start, packed, OVERLAY_PACK_BLOCK);
        if (total + 4 + size > int(buffer.size())) return;
        // Same header as the reader expects: packed length, then expanded length, both low byte
        // first. The 4 added to total below covers it.
        buffer[size_t(total)] = uint8_t(size);
        buffer[size_t(total) + 1] = uint8_t(size >> 8);
        buffer[size_t(total) + 2] = uint8_t(OVERLAY_PACK_BLOCK & 0xFF);
        buffer[size_t(total) + 3] = uint8_t(OVERLAY_PACK_BLOCK >> 8);
        std::memcpy(buffer.data() + total + 4, packed, size_t(size));
        total += 4 + size;
    }
    if (total > 0) ini.Put_Base64_Block("OverlayPack", buffer.data(), total);
}
