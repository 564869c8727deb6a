// The map layer of the screen chain: the 128 x 128 cells, the playfield
// rectangle inside them, the crate slots and the per-frame map logic, and
// the map-wide operations the objects use: placing objects into the cells,
// revealing and jamming areas, zones, the packed cell data of scenarios.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/cell.h"
#include "display/screen.h"
#include "library/lcw.h"
#include "library/timer.h"
#include "model/vector.h"

class ObjectClass;
class HouseClass;
class INIClass;
class PipeClass;
class StrawClass;

// The crate kinds, in the order of the rules' [Powerups] keys.
enum CrateType : int {
    CRATE_MONEY,
    CRATE_UNIT,
    CRATE_PARA_BOMB,
    CRATE_HEAL_BASE,
    CRATE_CLOAK,
    CRATE_EXPLOSION,
    CRATE_NAPALM,
    CRATE_SQUAD,
    CRATE_DARKNESS,
    CRATE_REVEAL,
    CRATE_SONAR,
    CRATE_ARMOR,
    CRATE_SPEED,
    CRATE_FIREPOWER,
    CRATE_ICBM,
    CRATE_TIME_QUAKE,
    CRATE_INVULNERABILITY,
    CRATE_VORTEX,
};

// Lays a crate into a playfield cell that holds no overlay and is clear for
// floating or tracked movement (a water crate on water, else a wood crate),
// for no house. True when the cell suited, even when no overlay object could
// be had to lay it.
bool Put_Crate_At(CELL cell);
// Takes the crate off a playfield cell (the cell is redrawn); false when the
// cell holds none.
bool Take_Crate_From(CELL cell);

// A multiplayer crate slot: its life countdown and the cell of its crate.
struct CrateSlot {
    // Takes the slot's crate off the map and empties the slot; false when it
    // held none.
    bool Remove();
    // Moves the slot to a crate laid at the cell, living half to twice the
    // rules' regeneration time; false (the slot empty) when none was laid.
    bool Create(CELL cell);

    CountdownClass<FrameTickSource> Timer{0};
    CELL Cell = -1;
};

constexpr int CRATE_SLOT_COUNT = 8;
constexpr int ORE_SAMPLE_COUNT = 64;
// The sight table: every offset within distance 10, nearest first.
constexpr int SIGHT_TABLE_SIZE = 309;
constexpr int SIGHT_RANGE_MAX = 10;
// An offset is dy * 128 + dx; the distance is max(|dx|, |dy|) plus half the
// smaller, and within one distance the offsets go by rows, top to bottom,
// then left to right.
constexpr std::array<int32_t, SIGHT_TABLE_SIZE> Build_Sight_Table()
{
    std::array<int32_t, SIGHT_TABLE_SIZE> table{};
    int n = 0;
    for (int d = 0; d <= SIGHT_RANGE_MAX; d++) {
        for (int dy = -SIGHT_RANGE_MAX; dy <= SIGHT_RANGE_MAX; dy++) {
            for (int dx = -SIGHT_RANGE_MAX; dx <= SIGHT_RANGE_MAX; dx++) {
                int ax = dx < 0 ? -dx : dx;
                int ay = dy < 0 ? -dy : dy;
                int distance = ax > ay ? ax + ay / 2 : ay + ax / 2;
                if (distance == d && n < SIGHT_TABLE_SIZE) table[n++] = dy * 128 + dx;
            }
        }
    }
    return table;
}
inline constexpr std::array<int32_t, SIGHT_TABLE_SIZE> SightTable = Build_Sight_Table();
// The number of sight-table offsets within each distance 0..10.
extern const int SightRangeCount[SIGHT_RANGE_MAX + 1];

// The packed cell data of a scenario: 16,384 template numbers and 16,384
// icons, in LCW blocks of 8,192 bytes each behind a 4-byte header. The
// buffer holds the largest packing any map can give.
constexpr int MAP_PACK_CONTENT_SIZE = MAP_CELL_TOTAL * 3;
constexpr int MAP_PACK_BLOCK = 8192;
constexpr int MAP_PACK_BUFFER_SIZE =
    (MAP_PACK_CONTENT_SIZE / MAP_PACK_BLOCK) * (4 + LCW_Pack_Bound(MAP_PACK_BLOCK)) + 64;

class MapClass : public ScreenClass {
public:
    MapClass();

    // The chain's operations of this layer.
    void Init_Once() override;
    void Clear_State() override;
    virtual void Alloc_Cells();
    virtual void Free_Cells() { Cells.Clear(); }
    virtual void Init_Cells();
    virtual void Detach(TARGET) {}
    // Once a frame: in a multiplayer game with crates, a crate whose life
    // ran out moves to a new random place; then the ore grows and spreads.
    virtual void Update_Map();
    virtual void Set_Map_Dimensions(int x, int y, int width, int height);
    virtual void Code_Pointers() {}
    // Resolves the cells' loaded references; false when one names nothing.
    virtual bool Decode_Pointers();

    // The cell of a number 0 .. MAP_CELL_TOTAL - 1 (callers check it).
    CellClass& operator[](CELL cell) { return Cells[cell]; }
    const CellClass& operator[](CELL cell) const { return Cells[cell]; }
    // True when the number names a cell of the map and the cells exist.
    bool Is_Valid_Cell(int cell) const { return cell >= 0 && cell < Cells.Length(); }

    // Inside the playfield rectangle (cells 0..16383 only).
    bool In_Playfield(int cell) const
    {
        if (cell < 0 || cell >= MAP_CELL_TOTAL) return false;
        unsigned x = unsigned(cell & 127) - unsigned(PlayfieldX);
        unsigned y = unsigned(cell >> 7) - unsigned(PlayfieldY);
        return x < unsigned(PlayfieldWidth) && y < unsigned(PlayfieldHeight);
    }
    // The sight of an object: reveals the cells within the radius (1..10).
    void Reveal_Area(CELL cell, int radius, HouseClass* house, bool incremental);
    // A gap generator's jamming; the radius is held to the sight table's 10.
    void Jam_Area(CELL cell, int radius, HouseClass* house);
    void Unjam_Area(CELL cell, int radius, HouseClass* house);
    // Puts an object into (takes it out of) the occupier lists of its
    // occupied cells and the overlapper lists of its overlapped cells.
    // Placing fails (false) when a cell refuses it: a second building.
    bool Place_Object(CELL cell, ObjectClass* object);
    void Remove_Object(CELL cell, ObjectClass* object);
    // Only the overlap half of those two.
    void Add_To_Overlap_Cells(CELL cell, ObjectClass* object);
    void Overlap_Up(CELL cell, ObjectClass* object);
    int Settle_Ore_Total();
    // What a click at a map coordinate picks: the nearest occupier of the
    // coordinate's cell and its neighbours within 181 leptons, cloaked
    // objects of other houses left out; null for none.
    ObjectClass* Close_Object(COORDINATE coord) const;
    // The house's threat in the cell's region; where it has none, 1 for a
    // cell the player sees fully, else 0.
    int Cell_Threat(CELL cell, HouseClass* house) const;
    // A trigger that leaves the game is cleared from every cell holding it.
    void Detach_Trigger(TARGET target);
    // Damages or brings down the bridge piece at the cell; true when a
    // bridge fell.
    bool Destroy_Bridge_At(CELL cell);
    int Cell_Region(CELL cell) const { return (cell & 127) / 4 + 34 * ((cell >> 7) / 4) + 35; }
    int Zone_Reset();
    CELL Nearest_Clear_Cell(CELL cell) const;
    int Count_Intact_Bridges() const;
    bool Validate_Templates() const;
    // A crate at a random playfield cell in the first empty slot: false with
    // every slot taken, or when 1,000 cells drawn did not take one.
    bool Place_Random_Crate();
    // A crate was taken at the cell: its slot (multiplayer) or its overlay
    // (single player) is emptied. Always false.
    bool Remove_Crate(CELL cell);

    // The packed cell data. Writing gives the bytes to store (at most
    // MAP_PACK_BUFFER_SIZE); reading takes them and fills every cell's
    // template and icon, or refuses a damaged pack (false, why in error)
    // leaving the cells as they were. Interleaved is the older form.
    int Write_Map_Pack(uint8_t* buffer, int size) const;
    bool Read_Map_Pack(const uint8_t* data, int size, bool interleaved, std::string& error);

    // The saved record of this layer, after the root's.
    void Walk(RecordWalker& w);

    // The cells of a saved game: a 32-bit count, then for each cell whose
    // image differs from a fresh cell's its 16-bit number and its 55 bytes,
    // in cell order. Loading puts each record into its cell (the others
    // stay fresh) and refuses a count past the map, a number off the map, a
    // record whose own number is another, a bad field or a short input; the
    // cells are then all fresh again and why is in error. The references
    // are resolved afterwards by Decode_Pointers.
    static bool Cell_Needs_Saving(CellClass& cell);
    bool Save_Cells(PipeClass& pipe);
    bool Load_Cells(StrawClass& straw, std::string& error);

    int32_t PlayfieldX = 0;
    int32_t PlayfieldY = 0;
    int32_t PlayfieldWidth = 0;
    int32_t PlayfieldHeight = 0;
    int32_t TotalOreValue = 0;
    VectorClass<CellClass> Cells;
    int32_t ArrayWidth = 0;
    int32_t ArrayHeight = 0;
    int32_t ArrayCellCount = 0;
    CrateSlot Crates[CRATE_SLOT_COUNT];
    CELL GrowthCells[ORE_SAMPLE_COUNT] = {};
    int32_t GrowthCount = 0;
    int32_t GrowthSeen = 0;
    CELL SpreadCells[ORE_SAMPLE_COUNT] = {};
    int32_t SpreadCount = 0;
    int32_t SpreadSeen = 0;
    int16_t OreScanCell = 0;
    uint32_t IsScanForward : 1;

protected:
    // Reveals one cell for a house; the display layer shows it.
    virtual bool Map_Cell(CELL cell, HouseClass* house) = 0;
    // Blinds one cell for the player while another house jams it.
    virtual void Jam_Cell(CELL, HouseClass*) {}
    virtual void Unjam_Cell(CELL, HouseClass*) {}
    virtual void Jammed_Around(CELL, HouseClass*) {}

private:
    int Zone_Span(CELL cell, int zone);
    bool Zone_Passable(int cell) const;
};
