/*
 * Checks the table of building types as the game builds it, and the ways its entries change
 * afterwards. The tests share a fixture that sets up the heaps, look types up by number or by INI
 * name, and compare cell lists after turning them into (dx, dy) steps. Some tests only read the
 * constructed values. Others first alter a type, by setting a bib or a cost, by running the
 * start-up animation pass or by feeding INI text, and then ask the type again, so the order of
 * statements inside those tests matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../model/heapfixture.h"
#include "buildings/buildingtype.h"
#include "library/buffstraw.h"
#include "model/qvini.h"
#include "shell/rules.h"
#include "units/aircraft.h"
#include "units/unit.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// A cell list as its (dx, dy) steps, in stored order.
Cells Steps_Of(const int16_t* list)
{
    Cells steps;
    if (list == nullptr) return steps;
    // The list carries no length; the end marker alone stops the loop, so a list without it would
    // be read past its end. Order and repeats are kept, which lets the tests compare lists
    // exactly. Offsets can be negative: -127 has to split into (1, -1), not into 127 steps to the
    // left.
    for (; *list != REFRESH_EOL; ++list) steps.emplace_back(Cell_Offset_X(*list), Cell_Offset_Y(*list));
    return steps;
}

// Looks a type up by its INI name. The name must be one from the table, since the reference is
// formed whatever the check says. GoogleTest's ASSERT macros return without a value and so cannot
// be used in a function that returns one.
const BuildingTypeClass& Type(const char* name)
{
    const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name(name));
    EXPECT_NE(type, nullptr) << name;
    return *type;
}

// Feeds INI text to the parser from memory. A failed ASSERT here leaves only this helper, not the
// test that called it, so the caller still runs on with whatever was parsed.
void Parse(QVINIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(ini.Parse(straw));
}

class BuildingTypes_ : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so this member is built anew each
    // time.
    GameHeaps Heaps{RulesClass(), true};
};

TEST_F(BuildingTypes_, HeapHoldsEveryTypeInItsOwnSlot)
{
    ASSERT_EQ(BuildingTypes.Count(), BUILDING_COUNT);
    for (int n = 0; n < BUILDING_COUNT; ++n) {
        // A type's number is used in several ways that must agree: its heap slot, its Type, its ID
        // and the index given to Type_By_Index. If an entry were added out of order, these checks
        // would name the first slot that moved.
        const BuildingTypeClass* type = BuildingTypes.Active_Ptr(n);
        EXPECT_EQ(type, BuildingTypeClass::Type_By_Index(n));
        EXPECT_EQ(type->Type, n);
        EXPECT_EQ(type->ID, n);
        EXPECT_EQ(BuildingTypes.ID(type), n);
        EXPECT_EQ(type->What_Am_I(), RTTI_BUILDINGTYPE);
    }
    struct Name {
        int Number;
        const char* Ini;
        int Text;
    };
    // The text number need not be unique: BARR and TENT share 129, and the two barrels BARL and
    // BRL3 share 457. A type therefore cannot be found again from its text.
    const Name names[] = {
        {0, "ATEK", 425},  {11, "FACT", 84},  {21, "BARR", 129}, {22, "TENT", 129}, {36, "DOMF", 434},
        {42, "FENC", 403}, {45, "V01", 86},   {62, "V18", 103},  {63, "V19", 130},  {64, "V20", 104},
        {81, "V37", 121},  {82, "BARL", 457}, {83, "BRL3", 457},
    };
    for (const Name& name : names) {
        const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(name.Number);
        EXPECT_STREQ(type->IniName, name.Ini);
        EXPECT_EQ(type->Full_Name(), name.Text) << name.Ini;
    }
}

TEST_F(BuildingTypes_, FootprintsAndOverlaps)
{
    // Both lists are compared in stored order, not as sets. HPAD and POWR occupy the same four
    // cells, but HPAD's last two are stored the other way round, and swapping them would fail the
    // test.
    struct Row {
        const char* Name;
        int Width;
        int Height;
        Cells Occupy;
        Cells Overlap;
    };
    // The size is that of the whole foundation, while the occupied list may leave some of it free.
    // DOME is 2 by 2 but occupies three cells, its fourth being an overlap. An overlap may also
    // repeat occupied cells, as for POWR, or lie outside the foundation, as for SAM.
    const Row rows[] = {
        {"DOME", 2, 2, {{0, 0}, {0, 1}, {1, 1}}, {{1, 0}}},
        {"DOMF", 2, 2, {{0, 0}, {0, 1}, {1, 1}}, {{1, 0}}},
        {"PROC", 3, 3, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}}, {{0, 0}, {2, 0}, {1, 2}, {2, 2}}},
        {"FIX", 3, 3, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
        {"SPEF", 3, 3, {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
        {"SAM", 2, 1, {{0, 0}, {1, 0}}, {{0, -1}, {1, -1}}},
        {"MSLO", 2, 1, {{0, 0}, {1, 0}}, {{0, -1}, {1, -1}}},
        {"WEAP", 3, 2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {}},
        {"HPAD", 2, 2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}},
        {"POWR", 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}}},
        {"GAP", 1, 2, {{0, 1}}, {{0, 0}}},
        {"V21", 2, 2, {{0, 0}, {1, 0}, {1, 1}}, {{0, 1}}},
        {"V37", 4, 2, {{1, 0}, {2, 0}, {3, 0}, {1, 1}, {2, 1}, {3, 1}}, {{0, 0}, {0, 1}}},
        {"FACT", 3, 3, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, {}},
    };
    for (const Row& row : rows) {
        const BuildingTypeClass& type = Type(row.Name);
        EXPECT_EQ(type.Width(), row.Width) << row.Name;
        EXPECT_EQ(type.Height(), row.Height) << row.Name;
        EXPECT_EQ(Steps_Of(type.Occupied_Cells()), row.Occupy) << row.Name;
        EXPECT_EQ(Steps_Of(type.Overlapped_Cells()), row.Overlap) << row.Name;
    }
    // "SAM" reaches into the row above: offsets -128 and -127.
    EXPECT_EQ(Type("SAM").Overlapped_Cells()[0], -128);
    // An offset is dx + 128 * dy, so one step right and one row up is 1 - 128 = -127.
    EXPECT_EQ(Type("SAM").Overlapped_Cells()[1], -127);
    // An overlap list with no cells and none at all both answer empty.
    ASSERT_NE(Type("WEAP").OverlapList, nullptr);
    // WEAP has a list that holds just the end marker, while HPAD has no list at all.
    // Overlapped_Cells must hide that difference by handing out a terminated list, so that callers
    // can walk it without a null check.
    EXPECT_EQ(Type("HPAD").OverlapList, nullptr);
    EXPECT_EQ(Type("HPAD").Overlapped_Cells()[0], REFRESH_EOL);
    // Every occupied cell lies inside its foundation.
    for (int n = 0; n < BUILDING_COUNT; ++n) {
        // Runs over the whole table, not just the rows above. Overlapped cells are not held to
        // this rule, since SAM's lie in the row above its foundation.
        const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(n);
        for (auto [dx, dy] : Steps_Of(type->Occupied_Cells())) {
            EXPECT_TRUE(dx >= 0 && dx < type->Width() && dy >= 0 && dy < type->Height()) << type->IniName;
        }
    }
}

TEST_F(BuildingTypes_, ExitsProductsAndFacings)
{
    const Cells e3 = {{1, 2}, {-1, 3}, {0, 3}, {1, 3}, {-2, 3}, {2, 3}};
    // The second list is five cells in the nearer row followed by the whole of the first list, so
    // the nearer cells come first.
    Cells e2 = {{0, 2}, {2, 2}, {-1, 2}, {1, 2}, {3, 2}};
    e2.insert(e2.end(), e3.begin(), e3.end());
    // The step (2, -1) stands twice in this list. The comparison is exact, so the repeat has to
    // stay.
    const Cells e1 = {{1, 2},  {2, 2},  {0, 2}, {-1, 2}, {-1, -1}, {0, -1}, {1, -1},
                      {2, -1}, {2, -1}, {-1, 0}, {2, 0},  {2, 1},   {-1, 1}};
    EXPECT_EQ(Steps_Of(Type("WEAP").ExitList), e3);
    EXPECT_EQ(Steps_Of(Type("SYRF").ExitList), e3);
    EXPECT_EQ(Steps_Of(Type("SPEN").ExitList), e2);
    EXPECT_EQ(Steps_Of(Type("SPEF").ExitList), e2);
    EXPECT_EQ(Steps_Of(Type("KENN").ExitList), e1);
    EXPECT_EQ(Type("SYRD").ExitList, nullptr);

    // Coordinates count 256 to a cell: 0x0180 is one and a half cells to the right of the corner
    // and 0x0100 is one cell down. A type without an exit point of its own, such as FACT, holds 0.
    EXPECT_EQ(Type("WEAP").ExitCoord, XY_Coord(0x0180, 0x0100));
    EXPECT_EQ(Type("WEAF").ExitCoord, XY_Coord(0x00EB, 0x01A0));
    EXPECT_EQ(Type("TENT").ExitCoord, XY_Coord(0x0100, 0x01F5));
    EXPECT_EQ(Type("FACT").ExitCoord, 0u);

    EXPECT_EQ(Type("WEAP").ProductKind, RTTI_UNITTYPE);
    EXPECT_EQ(Type("FACT").ProductKind, RTTI_BUILDINGTYPE);
    EXPECT_EQ(Type("AFLD").ProductKind, RTTI_AIRCRAFTTYPE);
    EXPECT_EQ(Type("KENN").ProductKind, RTTI_INFANTRYTYPE);
    EXPECT_EQ(Type("SPEN").ProductKind, RTTI_VESSELTYPE);
    // A fake makes nothing, even where its real counterpart does: SPEN has a product kind and SPEF
    // has none. It can still carry exit data, as WEAF does above.
    for (const char* fake : {"WEAF", "FACF", "SYRF", "SPEF", "DOMF"}) {
        EXPECT_TRUE(Type(fake).IsFake) << fake;
        EXPECT_EQ(Type(fake).ProductKind, RTTI_NONE) << fake;
    }

    EXPECT_EQ(Type("GUN").StartFacing, 208);
    EXPECT_EQ(Type("AGUN").StartFacing, 32);
    EXPECT_EQ(Type("GUN").FacingFrames, 32);
    EXPECT_EQ(Type("POWR").FacingFrames, 1);
    EXPECT_EQ(Type("IRON").TargetDirection, 4);
    EXPECT_EQ(Type("ATEK").TargetDirection, 255);
    EXPECT_EQ(Type("TSLA").MuzzleHeight, 168);
    EXPECT_EQ(Type("SAM").SecondaryForward, 128);
    EXPECT_EQ(Type("PBOX").PrimaryForward, 64);
}

TEST_F(BuildingTypes_, FlagsAndDefaults)
{
    // The columns are positional, so a new flag must go in at the same place here and in the rows.
    // Two columns are checked against members with other names: Civilian against IsGenericName and
    // Insignificant against IsHarmlessSource.
    struct Row {
        const char* Name;
        bool Fake, SpeedAnim, Civilian, Wall, Selectable, Targetable, Insignificant, Theater, Turret, Remapped;
        int RemapKind;
    };
    // The rows are picked so that flags which often go together come apart. SBAG can be targeted
    // but not selected, MINP neither. MINP is remappable with remap kind 0, while V04 has kind 2
    // without being remappable.
    const Row rows[] = {
        {"ATEK", 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 2}, {"HBOX", 0, 0, 0, 0, 1, 1, 0, 1, 0, 1, 2},
        {"SAM", 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 2},  {"DOMF", 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 2},
        {"SBAG", 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0}, {"MINP", 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0},
        {"V04", 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 2},  {"V19", 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 2},
        {"V30", 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 2},  {"BRL3", 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 2},
        {"MISS", 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 2},
    };
    for (const Row& r : rows) {
        const BuildingTypeClass& t = Type(r.Name);
        // The casts bring each flag to a plain bool, so that any set value equals the row's true.
        EXPECT_EQ(bool(t.IsFake), r.Fake) << r.Name;
        EXPECT_EQ(bool(t.IsSpeedScaledAnim), r.SpeedAnim) << r.Name;
        EXPECT_EQ(bool(t.IsGenericName), r.Civilian) << r.Name;
        EXPECT_EQ(bool(t.IsWall), r.Wall) << r.Name;
        EXPECT_EQ(bool(t.IsSelectable), r.Selectable) << r.Name;
        EXPECT_EQ(bool(t.IsTargetable), r.Targetable) << r.Name;
        EXPECT_EQ(bool(t.IsHarmlessSource), r.Insignificant) << r.Name;
        EXPECT_EQ(bool(t.IsTheaterImage), r.Theater) << r.Name;
        EXPECT_EQ(bool(t.HasTurret), r.Turret) << r.Name;
        EXPECT_EQ(bool(t.IsRemappable), r.Remapped) << r.Name;
        EXPECT_EQ(t.RemapKind, r.RemapKind) << r.Name;
    }
    int walls = 0;
    for (int n = 0; n < BUILDING_COUNT; ++n) {
        const BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(n);
        // Adds one for each wall type; the total is checked after the loop.
        walls += t->IsWall;
        // What the rules give is not yet there.
        EXPECT_TRUE(t->IsBaseNormal);
        EXPECT_FALSE(t->HasBib || t->IsCapturable || t->IsPowered || t->IsUnsellable);
        EXPECT_EQ(t->Adjacent, 1);
        EXPECT_EQ(t->TechLevel, -1);
        // MovementKind is held in a byte, so the enum value is narrowed the same way before the
        // two are compared.
        EXPECT_EQ(t->MovementKind, uint8_t(SPEED_NONE));
        EXPECT_EQ(t->BuildupData, nullptr);
    }
    EXPECT_EQ(walls, 6);
}

TEST_F(BuildingTypes_, AnimationRecords)
{
    struct Row {
        const char* Name;
        BuildingAnimState State;
        int Start, Count, Rate;
    };
    // These are the records as constructed. They have to be read before Init_Once below, which
    // fills in the loops.
    const Row before[] = {
        {"PDOX", BANIM_NORMAL, 0, 1, 0},
        {"PROC", BANIM_UNLOADING, 0, 0, 0},
        {"PROC", BANIM_WORKING, 0, 1, 0},
    };
    for (const Row& r : before) {
        const BuildingAnimControl& a = Type(r.Name).AnimControls[r.State];
        EXPECT_EQ(a.Start, r.Start) << r.Name;
        EXPECT_EQ(a.Count, r.Count) << r.Name;
        EXPECT_EQ(a.Rate, r.Rate) << r.Name;
    }
    // The loops are set by the start-up shape pass, shapes found or not.
    BuildingTypeClass::Init_Once();
    // A record is first frame, frame count and delay. PDOX working starts at frame 4 and has 16
    // frames, so its last is 4 + 16 - 1 = 19. A count of 0 differs from a count of 1: PROC
    // unloading holds no frames and keeps that through the pass, while a 0, 1, 0 row is a single
    // still frame.
    const Row after[] = {
        {"PDOX", BANIM_WORKING, 4, 16, 3}, {"MSLO", BANIM_NORMAL, 0, 0, 0}, {"MSLO", BANIM_EXTRA2, 5, 3, 2},
        {"AFLD", BANIM_EXTRA1, 0, 8, 3},   {"HPAD", BANIM_NORMAL, 0, 0, 0}, {"FIX", BANIM_NORMAL, 0, 1, 0},
        {"TSLA", BANIM_WORKING, 0, 10, 2}, {"V23", BANIM_NORMAL, 0, 3, 3},  {"IRON", BANIM_WORKING, 0, 11, 3},
        {"PROC", BANIM_UNLOADING, 0, 0, 0}, {"GAP", BANIM_WORKING, 0, 1, 0}, {"ATEK", BANIM_EXTRA1, 0, 1, 0},
    };
    for (const Row& r : after) {
        const BuildingAnimControl& a = Type(r.Name).AnimControls[r.State];
        EXPECT_EQ(a.Start, r.Start) << r.Name << " " << int(r.State);
        EXPECT_EQ(a.Count, r.Count) << r.Name << " " << int(r.State);
        EXPECT_EQ(a.Rate, r.Rate) << r.Name << " " << int(r.State);
    }
}

TEST_F(BuildingTypes_, NamesBibsAndGeometry)
{
    // The lookup ignores case but wants the whole name: one letter too many gives -1, and so does
    // a null pointer.
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("FaCt"), 11);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("FACTS"), -1);

    BuildingTypeClass& fact = *BuildingTypeClass::Type_By_Index(11);
    // Asking for the bib has no effect until the type has one, so both calls give the same list.
    EXPECT_EQ(Steps_Of(fact.Occupied_Cells(true)), Steps_Of(fact.Occupied_Cells()));  // no bib yet
    fact.HasBib = true;
    EXPECT_EQ(fact.Height(true), 4);
    // The bib is two rows deep and as wide as the building, listed column by column. It covers the
    // foundation's last row and one row beyond, which is why the height grows by one and not by
    // two.
    Cells bib = {{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 2}, {2, 3}};
    // The bib first, then the foundation's cells that are not on the bib.
    Cells with = Steps_Of(fact.Occupied_Cells(true));
    // Six bib cells and the six foundation cells in rows 0 and 1 make 12, which is the 3 by 4 area
    // with each cell listed once. Row 2 belongs to both and must not appear twice.
    ASSERT_EQ(with.size(), 12u);
    EXPECT_EQ(Cells(with.begin(), with.begin() + 6), bib);
    EXPECT_EQ(Cells(with.begin() + 6, with.end()), (Cells{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // The smudge is only an output, but the offset is added to. FACT is three rows high, so its
    // bib starts two rows down: 5 + 2 * 128.
    int smudge = 0, offset = 5;
    EXPECT_TRUE(fact.Bib_And_Offset(smudge, offset));
    EXPECT_EQ(smudge, 13);
    EXPECT_EQ(offset, 5 + 256);

    // A width without a bib smudge: one row taller, no bib cells.
    for (const char* name : {"SILO", "GAP"}) {
        BuildingTypeClass& t = *BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name(name));
        t.HasBib = true;
        EXPECT_EQ(t.Height(true), t.Height() + 1) << name;
        EXPECT_EQ(Steps_Of(t.Occupied_Cells(true)), Steps_Of(t.Occupied_Cells())) << name;
        EXPECT_FALSE(t.Bib_And_Offset(smudge, offset)) << name;
        // The smudge still held a value from the earlier call, so the -1 shows that a refusal
        // writes to it too.
        EXPECT_EQ(smudge, -1);
    }
    BuildingTypeClass& powr = *BuildingTypeClass::Type_By_Index(17);
    powr.HasBib = true;
    // The assignment inside the call yields the variable itself, so the offset is back at 0 before
    // the function adds to it. POWR is two rows high, so the bib starts one row down, at 128.
    ASSERT_TRUE(powr.Bib_And_Offset(smudge, offset = 0));
    EXPECT_EQ(smudge, 14);
    EXPECT_EQ(offset, 128);

    int w = 0, h = 0;
    // The sizes grow by 19 a cell: 39 for two cells, 58 for three and 77 for four.
    Type("V37").Pixel_Size(w, h);
    EXPECT_EQ(w, 77);
    EXPECT_EQ(h, 39);
    Type("FACT").Pixel_Size(w, h);
    EXPECT_EQ(w, 58);
    EXPECT_EQ(h, 58);
    Type("SILO").Pixel_Size(w, h);
    EXPECT_EQ(w, 20);

    // The low byte of each half is the position inside a cell. Clearing it moves the point to its
    // cell's corner: 0x1234 becomes 0x1200 and 0x5678 becomes 0x5600.
    EXPECT_EQ(Type("FACT").Placement_Coord(0x12345678u), 0x12005600u);

    BuildingTypeClass& proc = *BuildingTypeClass::Type_By_Index(12);
    // The same storage gives different counts, 18 here and 6 for the silo, so the type matters as
    // well. A negative storage gives no pips, not a negative count.
    proc.Storage = 3000;
    EXPECT_EQ(proc.Pip_Count(), 18);
    BuildingTypeClass& silo = *BuildingTypeClass::Type_By_Index(13);
    silo.Storage = 3000;
    EXPECT_EQ(silo.Pip_Count(), 6);
    silo.Storage = -100;
    EXPECT_EQ(silo.Pip_Count(), 0);

    // Half of four cells is 4 * 256 / 2 = 512. Half of two would be 256, but the expected 255
    // keeps the centre inside the first row.
    EXPECT_EQ(Building_Size_Center_X(SIZE_4X2), 512);
    EXPECT_EQ(Building_Size_Center_Y(SIZE_4X2), 255);
    EXPECT_EQ(Building_Size_Height(SIZE_5X5), 5);
}

TEST_F(BuildingTypes_, RulesSection)
{
    // All four readings go to the same type and each check builds on the one before, so the blocks
    // cannot be reordered.
    BuildingTypeClass& powr = *BuildingTypeClass::Type_By_Index(17);
    QVINIClass none;
    // Without a section of its own name the type reports false and takes nothing, not even a key
    // it knows from another section.
    Parse(none, "[OTHER]\nPower=5\n");
    EXPECT_FALSE(powr.Read_Rules_Section(none));
    EXPECT_EQ(powr.PowerOutput, 0);

    QVINIClass rules;
    // One signed key feeds two fields: -20 becomes a drain of 20 with an output of 0. The yes/no
    // values are spelt in several ways on purpose, and WaterBound shows up as the movement kind.
    Parse(rules, "[POWR]\nPower=-20\nStorage=150\nAdjacent=3\nCapturable=yes\nPowered=true\nBib=1\n"
                 "Unsellable=y\nBaseNormal=no\nWaterBound=yes\n");
    ASSERT_TRUE(powr.Read_Rules_Section(rules));
    EXPECT_EQ(powr.PowerOutput, 0);
    EXPECT_EQ(powr.PowerDrain, 20);
    EXPECT_EQ(powr.Storage, 150);
    EXPECT_EQ(powr.Adjacent, 3);
    EXPECT_TRUE(powr.IsCapturable && powr.IsPowered && powr.HasBib && powr.IsUnsellable);
    EXPECT_FALSE(powr.IsBaseNormal);
    EXPECT_EQ(powr.MovementKind, uint8_t(SPEED_FLOAT));

    // Absent keys keep what an earlier reading gave.
    QVINIClass keep;
    Parse(keep, "[POWR]\nCost=300\n");
    ASSERT_TRUE(powr.Read_Rules_Section(keep));
    EXPECT_EQ(powr.PowerDrain, 20);
    EXPECT_EQ(powr.Storage, 150);
    EXPECT_EQ(powr.MovementKind, uint8_t(SPEED_FLOAT));
    EXPECT_TRUE(powr.IsCapturable);

    QVINIClass scenario;
    // A positive power must also clear the drain left by the first reading, or the building would
    // both give and use power. An explicit "no" likewise undoes the water setting, which an absent
    // key would have left alone.
    Parse(scenario, "[POWR]\nPower=50\nWaterBound=no\n");
    ASSERT_TRUE(powr.Read_Rules_Section(scenario));
    EXPECT_EQ(powr.PowerOutput, 50);
    EXPECT_EQ(powr.PowerDrain, 0);
    EXPECT_EQ(powr.MovementKind, uint8_t(SPEED_NONE));
}

TEST_F(BuildingTypes_, PricesLeaveOutTheFreeObject)
{
    BuildingTypeClass& hpad = *BuildingTypeClass::Type_By_Index(14);
    BuildingTypeClass& proc = *BuildingTypeClass::Type_By_Index(12);
    hpad.Cost = 1500;
    proc.Cost = 2000;
    // The free object's cost comes off the building's: 1500 - 1200 = 300 for the helipad and 2000
    // - 1400 = 600 for the refinery.
    AircraftTypeClass::Type_By_Index(AircraftTypeClass::Type_From_Name("HIND"))->Cost = 1200;
    UnitTypeClass::Type_By_Index(UnitTypeClass::Type_From_Name("HARV"))->Cost = 1400;
    EXPECT_EQ(hpad.Base_Cost(), 300);
    EXPECT_EQ(proc.Base_Cost(), 600);
    EXPECT_EQ(proc.Build_Cost(), 2000);
    EXPECT_EQ(hpad.Build_Cost(), 1500);
    // This rule changes only the helipad's build cost to its base cost. The refinery is charged in
    // full either way.
    Rules.IsSeparate = true;
    EXPECT_EQ(hpad.Build_Cost(), 300);
    EXPECT_EQ(proc.Build_Cost(), 2000);
}

TEST_F(BuildingTypes_, CreatedInLimboForTheHouseOrNeutral)
{
    // The neutral house is made first because a building created for no house is expected to
    // belong to it.
    HouseClass* neutral = new HouseClass(HOUSE_NEUTRAL);
    HouseClass* greece = new HouseClass(1);
    ObjectClass* made = Type("SILO").Create_Object(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->What_Am_I(), RTTI_BUILDING);
    EXPECT_TRUE(made->IsInLimbo);
    EXPECT_EQ(made->Owner(), HOUSE_NEUTRAL);
    // Compares addresses: the building must refer to the entry in the table itself, not to a copy.
    // The kind check above backs the cast.
    EXPECT_EQ(&static_cast<BuildingClass*>(made)->Type_Class(), &Type("SILO"));
    delete made;
    made = Type("FACT").Create_Object(greece);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Owner(), 1);
    // Both buildings are deleted before the heap's capacity is set to 0 below, while their slots
    // still exist.
    delete made;
    // No building once the heap is full.
    Buildings.Set_Capacity(0, nullptr);
    // With no slot to be had, creation answers null, and placing at a cell answers false instead
    // of using that null.
    EXPECT_EQ(Type("SILO").Create_Object(greece), nullptr);
    EXPECT_FALSE(Type("SILO").Create_At_Cell(1000, HousesType(1)));
    delete greece;
    delete neutral;
}

}  // namespace
