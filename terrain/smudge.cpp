/*
 * Turns ground marks into bytes held in map cells. The prototype table fills the type heap, and
 * the other code looks types up there by number, so Populate_Heap has to run before anything is
 * laid or read. A smudge object lives only for the laying: its constructor sets the shared
 * SmudgeOwner and puts it down, Mark_On_Map copies type, frame or stage and, for a bib, owner into
 * the cells, and the object deletes itself. From then on the cells alone hold the smudge, and the
 * scenario writer works from them.
 */
#include "terrain/smudge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "library/keyframe.h"
#include "library/textwin.h"
#include "model/ini.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/shapedraw.h"
#include "terrain/overlay.h"
#include "terrain/theater.h"

int8_t SmudgeClass::SmudgeOwner = -1;

namespace {

// Each row stands at the index equal to its own number. Type_From_Name returns a table index and
// From_Index reads a heap slot, so both depend on this order.
const SmudgeTypeClass SmudgeTypeTable[SMUDGE_COUNT] = {
    {0, "CR1", 49, 1, 1, true, false},   {1, "CR2", 49, 1, 1, true, false},   {2, "CR3", 49, 1, 1, true, false},
    {3, "CR4", 49, 1, 1, true, false},   {4, "CR5", 49, 1, 1, true, false},   {5, "CR6", 49, 1, 1, true, false},
    {6, "SC1", 50, 1, 1, false, false},  {7, "SC2", 50, 1, 1, false, false},  {8, "SC3", 50, 1, 1, false, false},
    {9, "SC4", 50, 1, 1, false, false},  {10, "SC5", 50, 1, 1, false, false}, {11, "SC6", 50, 1, 1, false, false},
    {12, "BIB1", 171, 4, 2, false, true}, {13, "BIB2", 171, 3, 2, false, true}, {14, "BIB3", 171, 2, 2, false, true},
};

}  // namespace

void SmudgeTypeClass::Populate_Heap()
{
    for (const SmudgeTypeClass& prototype : SmudgeTypeTable) new SmudgeTypeClass(prototype);
}

SmudgeTypeClass* SmudgeTypeClass::From_Index(int type)
{
    if (!SmudgeTypes.Is_Allocated(type)) return nullptr;
    return SmudgeTypes.Raw_Ptr(type);
}

int SmudgeTypeClass::Type_From_Name(const char* name) { return Table_Index_By_Name(SmudgeTypeTable, name); }

void SmudgeTypeClass::Init_Theater(int theater)
{
    // The shapes of the theater loaded last are still in place, so a repeated call ends here.
    if (theater < 0 || theater >= THEATER_COUNT || theater == LastTheater) return;
    for (int i = 0; i < SmudgeTypes.Count(); i++) {
        SmudgeTypeClass* type = SmudgeTypes.Active_Ptr(i);
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, Theaters[theater].Suffix);
        type->ImageData = Find_Keyframe_Shape(name);
    }
}

void SmudgeTypeClass::Add_All_To_Choice_List()
{
    // Shapes come from Init_Theater, so that has to run first; a type whose shape was not found is
    // not offered.
    for (int i = 0; i < SmudgeTypes.Count(); i++) {
        SmudgeTypeClass* type = SmudgeTypes.Active_Ptr(i);
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

bool SmudgeTypeClass::Create_At_Cell(CELL cell, HousesType) const
{
    // The pointer is only compared with null. The constructor has already laid or dropped the
    // object, so it must not be followed.
    return new SmudgeClass(Type, Cell_Center_Coord(cell), -1) != nullptr;
}

// The coordinate -1 makes the constructor stop before laying, so the caller gets a live object
// that it can place later.
ObjectClass* SmudgeTypeClass::Create_Object(HouseClass*) const { return new SmudgeClass(Type, 0xFFFFFFFFu, -1); }

const int16_t* SmudgeTypeClass::Occupied_Cells(bool) const
{
    // Room for the largest bib, 4 x 2 cells, plus the end mark. A 2 x 2 bib gives 0, 128, 1, 129,
    // since one row down is 128 cells on. The next call overwrites the list, so a caller must use
    // it up first.
    static int16_t list[4 * 2 + 1];
    int n = 0;
    for (int column = 0; column < Columns; column++) {
        for (int row = 0; row < Rows && n < 8; row++) list[n++] = int16_t(column + 128 * row);
    }
    list[n] = REFRESH_EOL;
    return list;
}

void SmudgeTypeClass::Draw_Frame(int x, int y, int frame) const
{
    if (ImageData == nullptr) return;
    // The flag is shared with other drawing code, so the caller's value is put back afterwards
    // rather than simply cleared.
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = true;
    Draw_Shape_Frame(ImageData, frame, x, y, WINDOW_TACTICAL, 0x10);
    UseTemporaryKeyframes = saved;
}

void SmudgeTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (ImageData == nullptr || window < 0 || window >= TEXT_WINDOWS) return;
    x += TextWindowTable[window][WINDOWX];
    y += TextWindowTable[window][WINDOWY];
    bool saved = UseTemporaryKeyframes;
    UseTemporaryKeyframes = true;
    for (int c = 0; c < Columns; c++) {
        for (int r = 0; r < Rows; r++) {
            // Frames run row by row: in a bib 4 wide, column 1 of row 1 is frame 1 + 1 * 4 = 5.
            // Mark_On_Map numbers SmudgeData the same way.
            Draw_Shape_Frame(ImageData, c + r * Columns, x + 24 * c, y + 24 * r, WINDOW_TACTICAL, 0x10);
        }
    }
    UseTemporaryKeyframes = saved;
}

SmudgeClass::SmudgeClass(int type, COORDINATE coord, int house) : SmudgeClass()
{
    Class = SmudgeTypeClass::From_Index(type);
    if (coord == 0xFFFFFFFFu) return;
    // Has to be set before Unlimbo, because Mark_On_Map reads it while the object is being put
    // down.
    SmudgeOwner = int8_t(house);
    bool placed = Class.Is_Valid() && Unlimbo(coord, 0);
    if (placed) SmudgeOwner = -1;
    if (IsActive) delete this;
}

SmudgeClass::~SmudgeClass()
{
    // Only an object still on the map needs taking off. Mark_On_Map sets IsInLimbo before
    // deleting, so a smudge just laid skips this.
    if (GameRunning && IsActive && !IsInLimbo && Class.Is_Valid()) Limbo();
    Class = QVPtr<SmudgeTypeClass>();
}

const ObjectTypeClass& SmudgeClass::Type_Class() const
{
    if (!Class.Is_Valid()) return ObjectClass::Type_Class();
    return *Class;
}

bool SmudgeClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(Smudges.ID(this) == ID);
    // For any mark but MARK_PLACE only the base class acts, and the object stays alive.
    if (!ObjectClass::Mark_On_Map(mark) || mark != MARK_PLACE) return false;
    const SmudgeTypeClass* type = Class;
    CELL origin = Cell_Of_Coord(Coord);
    for (int x = 0; type != nullptr && x < type->Columns; x++) {
        for (int y = 0; y < type->Rows; y++) {
            // Worked out as an int so that a cell past the map's end is seen and skipped instead
            // of wrapping. Each cell is tested alone, so a bib at the playfield's edge is laid in
            // part.
            int cell = origin + x + 128 * y;
            if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(cell) || !Map.In_Playfield(cell)) continue;
            CellClass& c = Map[CELL(cell)];
            if (type->IsBib) {
                c.SmudgeType = uint8_t(type->Type);
                // The cell's place within the bib, which is also its frame: x 3, y 1 of a 4-wide
                // bib gives 7.
                c.SmudgeData = uint8_t(x + y * type->Columns);
                c.OwnerHouse = SmudgeOwner;
            } else if (c.Is_Clear_To_Move(SPEED_TRACK, true)) {
                const SmudgeTypeClass* there =
                    c.SmudgeType != CELL_SMUDGE_NONE ? SmudgeTypeClass::From_Index(c.SmudgeType) : nullptr;
                // A crater on a crater adds one stage and stops at CRATER_STAGE_MAX; the cell
                // keeps its crater type. A scorch mark on any smudge, or a crater on a scorch
                // mark, changes nothing.
                if (type->IsCrater && there != nullptr && there->IsCrater) {
                    if (c.SmudgeData < CRATER_STAGE_MAX) c.SmudgeData++;
                }
                if (c.SmudgeType == CELL_SMUDGE_NONE) {
                    // The crater type follows from where in the cell the coordinate lies, not from
                    // the type asked for; Read_Scenario_Section has to put the type right
                    // afterwards.
                    c.SmudgeType = uint8_t(type->IsCrater ? CellClass::Spot_Index(Coord) : type->Type);
                    c.SmudgeData = 0;
                }
            }
            c.Redraw_Objects();
        }
    }
    if (Map.Is_Valid_Cell(origin)) Map.Overlap_Up(origin, this);
    IsDown = 0;
    // Marks the object as off the map, so that the destructor does not call Limbo and take it up
    // again.
    IsInLimbo = 1;
    delete this;
    return true;
}

// Needs a living object of the bib's type, such as one made with coordinate -1, since the one that
// laid the bib is gone. The object itself is not deleted here.
void SmudgeClass::Disown(CELL cell)
{
    GAME_ASSERT(IsActive);
    const SmudgeTypeClass* type = Class;
    if (type == nullptr || !type->IsBib) return;
    for (int x = 0; x < type->Columns; x++) {
        for (int y = 0; y < type->Rows; y++) {
            int at = cell + x + 128 * y;
            // Cells past the map's last are none of the bib's.
            if (at < 0 || at >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(at)) continue;
            CellClass& c = Map[CELL(at)];
            const OverlayTypeClass* overlay =
                c.OverlayType != CELL_OVERLAY_NONE ? OverlayTypeClass::From_Index(c.OverlayType) : nullptr;
            // Skipping the cell keeps its OwnerHouse as well as its smudge.
            if (overlay != nullptr && overlay->IsWall) continue;
            c.SmudgeType = CELL_SMUDGE_NONE;
            c.SmudgeData = 0;
            c.OwnerHouse = -1;
            c.Redraw_Objects();
        }
    }
}

void SmudgeClass::Read_Scenario_Section(INIClass& ini)
{
    int count = ini.Entry_Count("SMUDGE");
    for (int i = 0; i < count; i++) {
        // The entry's name only serves to fetch the value; the cell is taken from the value, as in
        // "CR3,500,2".
        const char* entry = ini.Get_Entry("SMUDGE", i);
        if (entry == nullptr) continue;
        char value[129] = {};
        ini.Get_String("SMUDGE", entry, "", value, sizeof value);
        char* comma = std::strchr(value, ',');
        if (comma == nullptr) continue;
        *comma = '\0';
        int type = SmudgeTypeClass::Type_From_Name(value);
        const char* cell_text = comma + 1;
        char* data_text = std::strchr(comma + 1, ',');
        if (data_text != nullptr) *data_text++ = '\0';
        while (*cell_text == ' ' || *cell_text == '\t') cell_text++;
        // strtol gives 0 for text without a number, which would lay the smudge in cell 0.
        bool number = (*cell_text >= '0' && *cell_text <= '9') || *cell_text == '-' || *cell_text == '+';
        if (type == SMUDGE_NONE || !number) {
            continue;
        }
        // Kept as a long until the range is checked, since narrowing to CELL first could turn a
        // bad number into a valid cell.
        long cell = std::strtol(cell_text, nullptr, 10);
        // Cells off the map are skipped, not wrapped into it.
        if (cell < 0 || cell >= MAP_CELL_TOTAL) continue;
        int data = data_text != nullptr ? int(std::strtol(data_text, nullptr, 10)) : 0;
        const SmudgeTypeClass* smudge = SmudgeTypeClass::From_Index(type);
        new SmudgeClass(type, Cell_Center_Coord(CELL(cell)), -1);
        if (!Map.Is_Valid_Cell(int(cell)) || smudge == nullptr) continue;
        // The cell is looked at after the laying, because the laying may have been refused or have
        // chosen another crater type.
        CellClass& c = Map[CELL(cell)];
        // A crater comes back as its own type at its stage, whatever spot
        // the laying gave it.
        if (smudge->IsCrater && data >= 0 && SmudgeTypeClass::From_Index(c.SmudgeType) != nullptr &&
            SmudgeTypeClass::From_Index(c.SmudgeType)->IsCrater) {
            // With "CR3,500,2" the cell ends as CR3 at stage 2, and a stage of 9 becomes 4. A
            // second crater entry for the same cell replaces the first one's type and stage.
            c.SmudgeType = uint8_t(type);
            c.SmudgeData = uint8_t(data > CRATER_STAGE_MAX ? CRATER_STAGE_MAX : data);
        } else if (c.SmudgeType == type && data != 0) {
            c.SmudgeData = uint8_t(data);
        }
    }
}

void SmudgeClass::Write_Scenario_Section(INIClass& ini)
{
    // Old entries go first, or cells that have since lost their smudge would keep theirs.
    ini.Clear("SMUDGE");
    for (int i = 0; i < MAP_CELL_TOTAL && Map.Is_Valid_Cell(i); i++) {
        const CellClass& c = Map[CELL(i)];
        if (c.SmudgeType == CELL_SMUDGE_NONE) continue;
        const SmudgeTypeClass* type = SmudgeTypeClass::From_Index(c.SmudgeType);
        if (type == nullptr || type->IsBib) continue;
        char entry[12];
        char value[64];
        std::snprintf(entry, sizeof entry, "%d", i);
        // The cell number is written as the entry's name, which keeps names unique, and again in
        // the value, where the reader looks for it.
        std::snprintf(value, sizeof value, "%s,%d,%d", type->IniName, i, int(c.SmudgeData));
        ini.Put_String("SMUDGE", entry, value);
    }
}
