// The 24 infantry types: their prototypes with the do tables and the
// civilians' own colours, the shapes found at start-up, and the rules keys
// of their own.
#include "units/infantry.h"

#include <cstdio>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "houses/house.h"
#include "model/names.h"
#include "model/qvini.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"

// Indexed by animation kind, in the same order as the do tables below. A row left out would not
// fail to compile: the last rows would silently be filled with zeros.
const DoControlStruct DoControls[DO_COUNT] = {
    {true, 0},  {true, 0},  {true, 0},  {true, 2},  {true, 1},  {false, 2}, {false, 3},
    {false, 3}, {true, 1},  {true, 2},  {true, 2},  {false, 2}, {false, 2}, {false, 2},
    {false, 2}, {false, 2}, {false, 2}, {false, 2}, {false, 2}, {false, 2}, {false, 2},
};

// Offsets inside a cell 256 units wide: spot 0 is the centre, 1 to 4 the middles of the four
// quarters. The X and Y arrays are read with the same index, so spot 2 is (192, 64).
const uint8_t InfantrySpotX[5] = {128, 64, 192, 64, 192};
const uint8_t InfantrySpotY[5] = {128, 64, 64, 192, 192};

namespace {

// The do tables, one entry per animation kind in kind order: first frame,
// stages, frames between facings.
const DoInfoStruct DogDos[DO_COUNT] = {
    {0, 1, 1},    {0, 1, 1},    {0, 1, 1},    {8, 6, 6},    {104, 14, 14}, {0, 0, 0},   {56, 6, 6},
    {0, 0, 0},    {104, 14, 14}, {216, 18, 0}, {216, 18, 0}, {235, 7, 0},   {242, 9, 0}, {242, 9, 0},
    {242, 9, 0},  {251, 14, 0}, {0, 1, 0},    {0, 1, 0},    {0, 1, 0},     {0, 1, 0},   {106, 12, 14},
};
// With eight facings, {16, 6, 6} covers frames 16 to 63, and facing 2 starts at 16 + 2 * 6 = 28. A
// step of 0 means one run for all facings, as with frames 288 to 295. The constructor also falls
// back on this table when it is given none.
const DoInfoStruct E1Dos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {192, 1, 8},   {16, 6, 6},   {64, 8, 8},   {128, 2, 2},  {144, 4, 4},
    {176, 2, 2},   {192, 6, 8},   {256, 16, 0},  {272, 16, 0}, {288, 8, 0},  {304, 8, 0},  {304, 8, 0},
    {312, 12, 0},  {324, 18, 0},  {342, 3, 3},   {366, 3, 3},  {390, 3, 3},  {414, 3, 3},  {0, 0, 0},
};
// The step may be larger than the stage count: {288, 8, 12} plays 8 frames in each facing but
// moves on by 12, so the eight facings end at 288 + 96 = 384, where the next run starts.
const DoInfoStruct E2Dos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {288, 1, 12},  {16, 6, 6},   {64, 20, 20}, {224, 2, 2},  {240, 4, 4},
    {272, 2, 2},   {288, 8, 12},  {384, 16, 0},  {400, 16, 0}, {416, 8, 0},  {432, 8, 0},  {432, 8, 0},
    {440, 12, 0},  {452, 18, 0},  {470, 3, 3},   {494, 3, 3},  {518, 3, 3},  {542, 3, 3},  {0, 0, 0},
};
// The third entry has the same start and step as the ninth, so it holds the first frame of that
// run in each facing.
const DoInfoStruct E3Dos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {192, 1, 10},  {16, 6, 6},   {64, 8, 8},   {128, 2, 2},  {144, 4, 4},
    {176, 2, 2},   {192, 10, 10}, {272, 16, 0},  {288, 16, 0}, {304, 8, 0},  {320, 8, 0},  {320, 8, 0},
    {328, 12, 0},  {340, 18, 0},  {358, 3, 3},   {382, 3, 3},  {406, 3, 3},  {430, 3, 3},  {0, 0, 0},
};
const DoInfoStruct E4Dos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {256, 1, 16},  {16, 6, 6},   {64, 16, 16}, {192, 2, 2},  {208, 4, 4},
    {240, 2, 2},   {256, 16, 16}, {384, 16, 0},  {400, 16, 0}, {416, 8, 0},  {432, 8, 0},  {432, 8, 0},
    {440, 12, 0},  {452, 18, 0},  {470, 3, 3},   {494, 3, 3},  {518, 3, 3},  {542, 3, 3},  {0, 0, 0},
};
// {0, 0, 0} has no stages at all, unlike {0, 1, 0}, which shows frame 0 in every facing.
const DoInfoStruct E6Dos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {82, 1, 4},    {16, 6, 6},   {0, 0, 0},    {67, 2, 2},   {82, 4, 4},
    {114, 2, 2},   {0, 0, 0},     {130, 16, 0},  {130, 16, 0}, {146, 8, 0},  {154, 8, 0},  {162, 8, 0},
    {162, 12, 0},  {182, 18, 0},  {200, 3, 3},   {224, 3, 3},  {200, 3, 3},  {224, 3, 3},  {0, 0, 0},
};
const DoInfoStruct E7Dos[DO_COUNT] = {
    {0, 1, 1},     {0, 1, 1},     {128, 1, 4},   {8, 6, 6},    {56, 7, 7},   {113, 2, 2},  {128, 4, 4},
    {161, 2, 2},   {176, 7, 7},   {232, 17, 0},  {249, 13, 0}, {262, 8, 0},  {270, 8, 0},  {278, 8, 0},
    {286, 12, 0},  {298, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
const DoInfoStruct SpyDos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {144, 1, 4},   {16, 6, 6},   {64, 8, 8},   {128, 2, 2},  {144, 4, 4},
    {176, 2, 2},   {192, 8, 8},   {256, 14, 0},  {270, 18, 0}, {288, 8, 0},  {296, 8, 0},  {304, 8, 0},
    {312, 12, 0},  {324, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
// Two different kinds may name the same frames, as {120, 19, 0} does here, so the runs in a table
// need not follow one another without overlap.
const DoInfoStruct ThiefDos[DO_COUNT] = {
    {0, 1, 1},     {8, 1, 1},     {72, 1, 4},    {8, 6, 6},    {0, 0, 0},    {56, 2, 2},   {72, 4, 4},
    {108, 2, 2},   {0, 0, 0},     {120, 19, 0},  {120, 19, 0}, {139, 8, 0},  {147, 8, 0},  {155, 8, 0},
    {163, 12, 0},  {175, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
// Both entries at frame 56 have 28 stages and no step, so they look the same in every facing. The
// fire stages of 25 in this type's row must stay below 28.
const DoInfoStruct MedicDos[DO_COUNT] = {
    {0, 1, 1},     {0, 1, 1},     {130, 1, 4},   {8, 6, 6},    {56, 28, 0},  {114, 2, 2},  {130, 4, 4},
    {162, 2, 2},   {56, 28, 0},   {178, 15, 0},  {178, 15, 0}, {193, 8, 0},  {210, 8, 0},  {202, 8, 0},
    {217, 12, 0},  {229, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
const DoInfoStruct GeneralDos[DO_COUNT] = {
    {0, 1, 1},     {0, 1, 1},     {104, 1, 4},   {8, 6, 6},    {56, 4, 4},   {88, 2, 2},   {104, 4, 4},
    {136, 2, 2},   {152, 4, 4},   {184, 26, 0},  {184, 26, 0}, {210, 8, 0},  {226, 8, 0},  {218, 8, 0},
    {234, 12, 0},  {246, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
// Shared by C1 to C10 and MARNOT, so a change here shows on all of them.
const DoInfoStruct CivilianDos[DO_COUNT] = {
    {0, 1, 1},     {0, 1, 1},     {0, 1, 1},     {56, 6, 6},   {120, 4, 4},  {0, 1, 1},    {8, 6, 6},
    {0, 1, 1},     {120, 4, 4},   {104, 10, 0},  {114, 6, 0},  {152, 8, 0},  {160, 8, 0},  {160, 8, 0},
    {168, 12, 0},  {180, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};
// Shared by QUELMARK and ORBE. The ninth entry has no stages.
const DoInfoStruct NamedDos[DO_COUNT] = {
    {0, 1, 1},     {0, 1, 1},     {0, 1, 1},     {56, 6, 6},   {113, 4, 4},  {0, 1, 1},    {8, 6, 6},
    {0, 1, 1},     {0, 0, 0},     {104, 16, 0},  {104, 16, 0}, {120, 8, 0},  {128, 8, 0},  {136, 12, 0},
    {136, 12, 0},  {148, 18, 0},  {0, 1, 0},     {0, 1, 0},    {0, 1, 0},    {0, 1, 0},    {0, 0, 0},
};

// The civilians' own colours: the identity with a few entries changed.
struct RemapChange {
    uint8_t From;
    uint8_t To;
};
// A full 256-entry table, so a colour can be looked up directly with no test for whether it was
// changed.
struct OwnRemap {
    uint8_t Table[256];
    template <std::size_t N>
    explicit OwnRemap(const RemapChange (&changes)[N])
    {
        // The identity must be complete before the changes go in. Each change writes its own entry
        // and they do not chain: in C2's list 118 becomes 187 although 187 itself becomes 167.
        for (int i = 0; i < 256; ++i) Table[i] = uint8_t(i);
        for (const RemapChange& change : changes) Table[change.From] = change.To;
    }
};
const RemapChange C2Changes[] = {{7, 209}, {14, 12}, {118, 187}, {119, 188}, {159, 209}, {187, 167}, {188, 13}};
const RemapChange C4Changes[] = {{7, 187}, {109, 118}, {111, 119}, {206, 188}, {210, 182}};
const RemapChange C5Changes[] = {{7, 109}, {12, 131}, {109, 177}, {111, 178}, {200, 111}, {206, 111}, {210, 182}};
const RemapChange C6Changes[] = {{7, 120}, {14, 238}, {118, 236}, {119, 206}, {159, 111}};
const RemapChange C7Changes[] = {{14, 131}, {118, 157}, {119, 212}, {159, 7}, {187, 118}, {188, 119}};
const RemapChange C8Changes[] = {{7, 182},   {14, 131},  {118, 215}, {119, 7},
                                 {159, 182}, {187, 198}, {188, 199}, {200, 111}};
const RemapChange C9Changes[] = {{14, 7}, {118, 163}, {119, 165}, {159, 200}, {187, 111}, {188, 13}};
const RemapChange C10Changes[] = {{7, 137}, {14, 15}, {118, 129}, {119, 131}, {159, 137}, {187, 163}, {188, 165}};
// The type table below takes pointers into these objects, so they must live as long as any type
// that refers to them.
const OwnRemap C2Remap(C2Changes), C4Remap(C4Changes), C5Remap(C5Changes), C6Remap(C6Changes),
    C7Remap(C7Changes), C8Remap(C8Changes), C9Remap(C9Changes), C10Remap(C10Changes);

// Y and N fill the boolean columns of the table below.
constexpr bool Y = true;
constexpr bool N = false;

// type, name, text, muzzle height, forward offset, female voice, always
// crawls, civilian, own colours, civilians' name, pip, do table, fire stage,
// prone fire stage, colours.
const InfantryTypeClass InfantryTypeTable[INFANTRY_COUNT] = {
    {0, "E1", 72, 53, 16, N, Y, N, N, N, 1, E1Dos, 2, 2, nullptr},
    {1, "E2", 73, 53, 16, N, Y, N, N, N, 1, E2Dos, 14, 6, nullptr},
    {2, "E3", 74, 53, 16, N, Y, N, N, N, 1, E3Dos, 3, 3, nullptr},
    {3, "E4", 75, 53, 16, N, Y, N, N, N, 1, E4Dos, 2, 0, nullptr},
    {4, "E6", 288, 53, 16, N, N, N, N, N, 5, E6Dos, 3, 3, nullptr},
    {5, "E7", 407, 53, 16, N, Y, N, N, N, 7, E7Dos, 2, 2, nullptr},
    {6, "SPY", 289, 53, 16, N, N, N, N, N, 5, SpyDos, 3, 3, nullptr},
    {7, "THF", 363, 53, 16, N, N, N, N, N, 5, ThiefDos, 3, 3, nullptr},
    {8, "MEDI", 404, 53, 16, N, Y, N, N, N, 5, MedicDos, 25, 25, nullptr},
    {9, "GNRL", 406, 53, 16, N, Y, N, N, N, 5, GeneralDos, 2, 2, nullptr},
    {10, "DOG", 416, 21, 16, N, N, N, N, N, 1, DogDos, 1, 1, nullptr},
    {11, "C1", 161, 53, 16, N, N, Y, N, Y, 6, CivilianDos, 2, 0, nullptr},
    {12, "C2", 162, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C2Remap.Table},
    {13, "C3", 163, 53, 16, Y, N, Y, N, Y, 6, CivilianDos, 2, 0, nullptr},
    {14, "C4", 164, 53, 16, Y, N, Y, Y, Y, 6, CivilianDos, 2, 0, C4Remap.Table},
    {15, "C5", 165, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C5Remap.Table},
    {16, "C6", 166, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C6Remap.Table},
    {17, "C7", 167, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C7Remap.Table},
    {18, "C8", 168, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C8Remap.Table},
    {19, "C9", 169, 53, 16, N, N, Y, Y, Y, 6, CivilianDos, 2, 0, C9Remap.Table},
    {20, "C10", 300, 53, 16, N, N, Y, Y, Y, 5, CivilianDos, 2, 0, C10Remap.Table},
    {21, "QUELMARK", 170, 53, 16, N, N, Y, N, Y, 5, NamedDos, 0, 0, nullptr},
    {22, "MARNOT", 308, 53, 16, N, N, Y, N, Y, 5, CivilianDos, 2, 0, nullptr},
    {23, "ORBE", 323, 53, 16, N, N, Y, N, Y, 5, NamedDos, 2, 0, nullptr},
};

// The text of the civilians' shared name.
constexpr int TXT_CIVILIAN = 21;

}  // namespace

// Every soldier is crushable, selectable, targetable, in the logic and cell
// lists, has sensors, is not repairable or crewed, walks, and is drawn in
// its house's colours from shapes of eight facings.
InfantryTypeClass::InfantryTypeClass(int id, const char* ini_name, int full_name, int muzzle_height, int forward,
                                     bool female, bool crawls, bool civilian, bool own_remap, bool generic_name,
                                     int pip, const DoInfoStruct* do_table, int fire_frame, int prone_fire_frame,
                                     const uint8_t* remap)
    : TechnoTypeClass(RTTI_INFANTRYTYPE, id, full_name, ini_name, 1, muzzle_height, forward, 0, 0, 0, generic_name,
                      false, false, true, 8, SPEED_FOOT, true, true, false, false, true, true),
      HasFemaleVoice(female),
      AlwaysCrawls(crawls),
      Infiltrate(0),
      Fraidycat(0),
      IsCivilian(civilian),
      C4(0),
      IsCanine(0),
      UsesOwnRemap(own_remap),
      Type(int8_t(id)),
      PassengerPip(uint8_t(pip)),
      DoTable(do_table != nullptr ? do_table : E1Dos),
      FireFrame(uint8_t(fire_frame)),
      ProneFireFrame(uint8_t(prone_fire_frame)),
      RemapTable(remap)
{
    // Infiltrate, Fraidycat, C4 and IsCanine were only started at zero above; their real values
    // come from Read_Rules_Section.
    IsCrushable = 1;
    HasSensors = 1;
    IsRepairable = 0;
    IsCrewed = 0;
}

// Searches the constant table, not the heap, so it does not depend on Populate_Heap having run.
// The scenario reader takes a negative result as an unknown name.
int InfantryTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(InfantryTypeTable, name);
}

// Gives the heap's copy, the one the rules can change, or null for a number that is not allocated.
InfantryTypeClass* InfantryTypeClass::Type_By_Index(int number)
{
    if (!InfantryTypes.Is_Allocated(number)) return nullptr;
    return InfantryTypes.Raw_Ptr(number);
}

// Gives the constant row as written in the table, untouched by the rules. The number is used
// directly as the index, so rows must stay in the order of their ids.
const InfantryTypeClass& InfantryTypeClass::Prototype(int number)
{
    GAME_ASSERT(number >= 0 && number < INFANTRY_COUNT);
    return InfantryTypeTable[number];
}

// Makes one changeable copy of each row, in table order. Type_By_Index finds types by number, so
// that order has to be kept.
void InfantryTypeClass::Populate_Heap()
{
    for (const InfantryTypeClass& prototype : InfantryTypeTable) new InfantryTypeClass(prototype);
}

// Needs the heap filled first, since it walks the types there. An image name, where set, replaces
// the type's own name for both the soldier's shape and the icon.
void InfantryTypeClass::Init_Once()
{
    for (int number = 0; number < InfantryTypes.Count(); ++number) {
        InfantryTypeClass* type = InfantryTypes.Active_Ptr(number);
        const char* graphic = type->ImageName[0] != '\0' ? type->ImageName : type->IniName;
        char filename[sizeof(type->ImageName) + 12];
        std::snprintf(filename, sizeof(filename), "%s.SHP", graphic);
        type->ImageData = Load_Type_Shape(filename);
        // Only the first four letters are kept, which holds the name to eight before the dot:
        // QUELMARK gives QUELICON.SHP, and E1 gives E1ICON.SHP.
        std::snprintf(filename, sizeof(filename), "%.4sICON.SHP", graphic);
        type->IconData = Load_Type_Shape(filename);
    }
}

// Offers the heap's types to the editor in heap order, so it too must come after Populate_Heap.
void InfantryTypeClass::Add_All_To_Choice_List()
{
    for (int number = 0; number < InfantryTypes.Count(); ++number) {
        Map.Add_To_Choice_List(InfantryTypes.Active_Ptr(number));
    }
}

// Outside the editor, types marked as generic share one name unless the rules ask for named
// civilians. Ids 20 to 22, which are C10, QUELMARK and MARNOT, keep their own. C1 thus answers 21
// in play and leaves it to the base class in the editor.
int InfantryTypeClass::Full_Name() const
{
    if (!EditorMode && IsGenericName && !Rules.IsNamedCivilians && ID != 20 && ID != 21 && ID != 22) {
        return TXT_CIVILIAN;
    }
    return TechnoTypeClass::Full_Name();
}

// One fixed size for every type, whatever shape was loaded.
void InfantryTypeClass::Pixel_Size(int& width, int& height) const
{
    width = 14;
    height = 20;
}

// The soldier is created but not placed; that is left to the caller. Without a house there is no
// owner to give it, so the result is null.
ObjectClass* InfantryTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new InfantryClass(ID, house->Type_Number());
}

// Creates and places in one step, and reports only success or failure. The range test comes first,
// so that a number outside the map does not reach the map's own check or index.
bool InfantryTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL || !Map.Is_Valid_Cell(cell)) return false;
    InfantryClass* soldier = new InfantryClass(ID, house);
    if (soldier == nullptr) return false;
    COORDINATE spot = Map[cell].Closest_Free_Spot(Cell_Center_Coord(cell), false);
    // A spot of 0 means the cell had no room, and placing is then not tried. Both failures end in
    // the delete below, so no unplaced soldier is left behind.
    if (spot != 0 && soldier->Unlimbo(spot, 64)) return true;
    delete soldier;
    return false;
}

// Without an icon, frame 2 of the soldier's own shape is drawn in its place; with neither, nothing
// is drawn.
void InfantryTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    if (window == -1) return;
    if (IconData != nullptr) {
        Draw_Shape_Frame(IconData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    } else if (ImageData != nullptr) {
        Draw_Shape_Frame(ImageData, 2, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    }
}

bool InfantryTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    // If the base class finds nothing to read, the fields below keep their values and the caller
    // is told so.
    if (!TechnoTypeClass::Read_Rules_Section(ini)) return false;
    // The present value is passed as the default, so a key missing from the section changes
    // nothing. Reading a second set of rules alters only the keys it names.
    Fraidycat = ini.Get_Bool(IniName, "Fraidycat", Fraidycat) ? 1 : 0;
    Infiltrate = ini.Get_Bool(IniName, "Infiltrate", Infiltrate) ? 1 : 0;
    C4 = ini.Get_Bool(IniName, "C4", C4) ? 1 : 0;
    IsCanine = ini.Get_Bool(IniName, "IsCanine", IsCanine) ? 1 : 0;
    // Overrides whatever the section said about Infiltrate, so it has to follow both reads. The
    // order code counts on it by testing C4 before Infiltrate.
    if (C4) Infiltrate = 1;
    // Must come after the base class has read its part, so that this value is the one that stays.
    if (IsCanine) IsArmed = 0;
    return true;
}
