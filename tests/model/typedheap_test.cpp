/*
 * Checks the fixed-capacity heaps that hold the game's objects and type records: how large they
 * are made, how slots are handed out and taken back, and what happens when none is left. Most
 * tests first build a GameHeaps object, which sizes the global heaps, from a given RulesClass
 * where a test passes one. After that, new and delete on the object classes take and return slots
 * in those heaps. The heaps, Rules and the debug sink are shared by the whole process, so tests
 * that change them directly put them back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "heapfixture.h"
#include "platform/debug.h"

TEST(TypedHeaps, EveryHeapStartsWithoutSlots)
{
    // No GameHeaps exists here, so each heap must stand at capacity 0 and answer a request with
    // null. This also relies on earlier tests in the same process having left the heaps empty.
    for (const NamedHeap& heap : All_Heaps()) {
        EXPECT_EQ(heap.Heap->Length(), 0) << heap.Name;
        EXPECT_EQ(heap.Heap->Allocate(), nullptr) << heap.Name;
    }
}

TEST(TypedHeaps, StartUpCapacitiesFollowTheTypeTablesAndTheRules)
{
    GameHeaps heaps;
    struct Case {
        const char* name;
        int capacity;
    } cases[] = {
        {"Aircraft", 100},      {"Anims", 100},         {"Buildings", 500},     {"Bullets", 40},
        {"Factories", 20},      {"Houses", 21},         {"Infantry", 500},      {"Overlays", 1},
        {"Smudges", 1},         {"Teams", 60},          {"TeamTypes", 60},      {"Templates", 1},
        {"Terrains", 500},      {"Triggers", 60},       {"Units", 500},         {"Vessels", 100},
        {"TriggerTypes", 0},    {"HouseTypes", 20},     {"BuildingTypes", 84},  {"AircraftTypes", 7},
        {"InfantryTypes", 24},  {"BulletTypes", 18},    {"AnimTypes", 77},      {"UnitTypes", 14},
        {"VesselTypes", 5},     {"TemplateTypes", 400}, {"TerrainTypes", 34},   {"OverlayTypes", 25},
        {"SmudgeTypes", 15},
    };
    std::vector<NamedHeap> all = All_Heaps();
    for (const Case& c : cases) {
        // The lookup goes by name, so the order of the table need not match that of All_Heaps.
        // Comparing the two const char pointers with == would compare addresses, hence strcmp.
        auto found = std::find_if(all.begin(), all.end(), [&](const NamedHeap& h) { return std::strcmp(h.Name, c.name) == 0; });
        ASSERT_NE(found, all.end()) << c.name;
        EXPECT_EQ(found->Heap->Length(), c.capacity) << c.name;
    }
}

TEST(TypedHeaps, PrototypesFillTheTypeHeapsInTypeOrder)
{
    GameHeaps heaps;
    // The lookup depends on what the heap holds, not on its capacity: there is room for 84
    // building types already, yet index 11 stays null until Populate_Heap has run.
    EXPECT_EQ(BuildingTypeClass::Type_By_Index(11), nullptr);  // nothing copied yet
    HouseTypeClass::Populate_Heap();
    BuildingTypeClass::Populate_Heap();
    BulletTypeClass::Populate_Heap();
    AnimTypeClass::Populate_Heap();
    TerrainTypeClass::Populate_Heap();
    OverlayTypeClass::Populate_Heap();
    EXPECT_EQ(HouseTypes.Count(), HOUSE_COUNT);
    EXPECT_EQ(BuildingTypes.Count(), BUILDING_COUNT);
    EXPECT_EQ(BulletTypes.Count(), BULLET_COUNT);
    EXPECT_EQ(AnimTypes.Count(), ANIM_COUNT);
    EXPECT_EQ(TerrainTypes.Count(), TERRAIN_COUNT);
    EXPECT_EQ(OverlayTypes.Count(), OVERLAY_COUNT);
    for (int i = 0; i < BUILDING_COUNT; i++) {
        BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(i);
        ASSERT_NE(type, nullptr);
        // Index, stored ID and raw slot must be one and the same number, or a record could not be
        // found again from its ID.
        EXPECT_EQ(type->ID, i);
        EXPECT_EQ(type, BuildingTypes.Raw_Ptr(i));
        EXPECT_EQ(type->What_Am_I(), RTTI_BUILDINGTYPE);
    }
    EXPECT_STREQ(BuildingTypeClass::Type_By_Index(11)->Name(), "FACT");
    EXPECT_STREQ(HouseTypeClass::By_Index(2)->Name(), "USSR");
    EXPECT_STREQ(OverlayTypeClass::From_Index(2)->Name(), "BRIK");
    // BUILDING_COUNT is one past the last valid index; both ends of the range must give null.
    EXPECT_EQ(BuildingTypeClass::Type_By_Index(BUILDING_COUNT), nullptr);
    EXPECT_EQ(BuildingTypeClass::Type_By_Index(-1), nullptr);
    // A heap-index pointer to a type reaches the heap's copy.
    QVPtr<HouseTypeClass> ussr(HouseTypeClass::By_Index(2));
    EXPECT_EQ(ussr.ID, 2);
    EXPECT_STREQ(ussr->Name(), "USSR");
}

TEST(TypedHeaps, ObjectHeapsTakeTheRulesMaxima)
{
    RulesClass rules;
    // These values differ from the start-up capacities (500, 0 and 1), so a heap that ignored the
    // given rules would show up.
    rules.MaxUnit = 3;
    rules.MaxTrigType = 7;
    rules.MaxTemplate = 2;
    GameHeaps heaps(rules);
    EXPECT_EQ(Units.Length(), 3);
    EXPECT_EQ(TriggerTypes.Length(), 7);
    EXPECT_EQ(Templates.Length(), 2);
    EXPECT_EQ(Houses.Length(), 21);  // not a rules value
}

TEST(TypedHeaps, WithoutATrigTypeMaximumNoTriggerTypeIsMade)
{
    GameHeaps heaps;
    // With capacity 0 there is no slot to hand out, so the new expression itself yields null and
    // no constructor runs. Code that creates objects has to test the result.
    EXPECT_EQ(new TriggerTypeClass("trig"), nullptr);
}

TEST(TypedHeaps, TheFiveHundredAndFirstVehicleIsRefused)
{
    GameHeaps heaps;
    for (int i = 0; i < 500; i++) {
        UnitClass* unit = new UnitClass(0, 0);
        ASSERT_NE(unit, nullptr) << i;
        EXPECT_EQ(unit->ID, i);
        EXPECT_TRUE(unit->IsActive);
        EXPECT_EQ(unit->What_Am_I(), RTTI_UNIT);
    }
    // Slots 0 to 499 are taken. The refused request must also leave the count at 500.
    EXPECT_EQ(new UnitClass(0, 0), nullptr);
    EXPECT_EQ(Units.Count(), 500);
}

TEST(TypedHeaps, TypedOperationsSeeTheSameElements)
{
    GameHeaps heaps;
    InfantryClass* a = new InfantryClass(0, 0);
    InfantryClass* b = new InfantryClass(0, 0);
    InfantryClass* c = new InfantryClass(0, 0);
    // This frees slot 1 while c stays in slot 2. The active order closes up to a, c, and the next
    // object is appended to it, so the active order a, c, d corresponds to slots 0, 2, 1.
    delete b;
    InfantryClass* d = new InfantryClass(0, 0);  // takes the freed slot, comes last
    EXPECT_EQ(d, b);
    EXPECT_EQ(Infantry.ID(d), 1);
    EXPECT_EQ(Infantry.Active_Ptr(0), a);
    EXPECT_EQ(Infantry.Active_Ptr(1), c);
    EXPECT_EQ(Infantry.Active_Ptr(2), d);
    EXPECT_EQ(Infantry.Active_Index(c), 1);
    EXPECT_EQ(Infantry.Raw_Ptr(2), c);
    // The first call releases the slot; the second finds it already free and reports false.
    EXPECT_TRUE(Infantry.Free(a));
    EXPECT_FALSE(Infantry.Free(a));
}

TEST(TypedHeaps, ReleaseClearsIsActiveAndTheRawSlotStillTellsIt)
{
    GameHeaps heaps;
    BuildingClass* first = new BuildingClass(0, 0);
    BuildingClass* second = new BuildingClass(0, 0);
    delete first;
    // The slot keeps its bytes; its flag says it is not in use.
    AbstractClass* raw = Buildings.Raw_Ptr(0);
    EXPECT_EQ(raw, first);
    EXPECT_FALSE(raw->IsActive);
    EXPECT_EQ(raw->ID, 0);
    // Raw_Ptr counts slots, not live objects, so the survivor is still found at 1 although it is
    // the only active building.
    EXPECT_TRUE(Buildings.Raw_Ptr(1)->IsActive);
    EXPECT_EQ(Buildings.Count(), 1);
    delete second;
}

TEST(TypedHeaps, EveryObjectKindGetsItsKindAndSlot)
{
    GameHeaps heaps;
    struct Made {
        int rtti, id;
    };
    auto made = [](auto* object) { return Made{object->RTTI, object->ID}; };
    new AircraftClass(0, 0);  // each kind's second object shows its ID is its slot
    // Made ahead of the list because the TeamClass constructor takes a team type. Its own entry in
    // the list reuses this object, the first of its kind, so its ID is 0.
    TeamTypeClass* team_type = new TeamTypeClass("T");
    team_type->ClassCount = 1;
    // The order must match kinds entry for entry, since the two arrays are compared by index.
    Made all[] = {
        made(new AircraftClass(0, 0)), made(new AnimClass),     made(new BuildingClass(0, 0)), made(new BulletClass),
        made(new FactoryClass),  made(new HouseClass(0)),    made(new InfantryClass(0, 0)), made(new TeamClass(team_type)),
        made(team_type), made(new TerrainClass),  made(new TriggerClass),  made(new UnitClass(0, 0)),
        made(new VesselClass(0, 0)),   made(new OverlayClass),  made(new SmudgeClass),   made(new TemplateClass),
    };
    int kinds[] = {RTTI_AIRCRAFT, RTTI_ANIM,    RTTI_BUILDING, RTTI_BULLET, RTTI_FACTORY, RTTI_HOUSE,
                   RTTI_INFANTRY, RTTI_TEAM,    RTTI_TEAMTYPE, RTTI_TERRAIN, RTTI_TRIGGER, RTTI_UNIT,
                   RTTI_VESSEL,   RTTI_OVERLAY, RTTI_SMUDGE,   RTTI_TEMPLATE};
    for (size_t i = 0; i < std::size(all); i++) {
        EXPECT_EQ(all[i].rtti, kinds[i]) << i;
        EXPECT_EQ(all[i].id, i == 0 ? 1 : 0) << i;
    }
}

TEST(TypedHeaps, WeaponAndWarheadHeapsTakeTheRulesMaxima)
{
    RulesClass saved = Rules;
    Rules.MaxWeapon = 40;
    Rules.MaxWarhead = 9;
    Size_Rules_Type_Heaps();
    EXPECT_EQ(WeaponTypes.Length(), 40);
    EXPECT_EQ(WarheadTypes.Length(), 9);
    Rules = saved;
    Size_Rules_Type_Heaps();
    EXPECT_EQ(WeaponTypes.Length(), saved.MaxWeapon);
    // No GameHeaps is in charge of the heaps here, so they are emptied by hand; otherwise their
    // capacity would carry over into later tests.
    WeaponTypes.Clear();
    WarheadTypes.Clear();
}

TEST(TypedHeaps, ShortagesOfTheRulesAreReported)
{
    // Static because a lambda passed as a plain function pointer cannot capture a local. It is
    // cleared in case the test runs more than once in a process.
    static std::string seen;
    seen.clear();
    platform::DebugSink old = platform::Set_Debug_Sink([](const char* text) { seen += text; });

    RulesClass saved = Rules;
    Rules = RulesClass();  // the built-in maxima: 20 weapons, 20 warheads, no trigger types
    std::string report = Check_Heap_Shortages();
    EXPECT_NE(report.find("\"Weapon\" is 20, but the rules create 34 weapon types: 14 of them will be missing."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\"TrigType\" is 0: no trigger type"), std::string::npos) << report;
    EXPECT_EQ(report.find("Warhead"), std::string::npos) << report;  // 20 slots hold the 8 warheads
    EXPECT_EQ(seen, report);

    // 34 slots for 34 weapon types is an exact fit, and a TrigType above 0 raises no complaint, so
    // only the warheads fall short: 8 - 5 = 3. Comparing the whole text also shows that no other
    // line is reported.
    Rules.MaxWeapon = 34;
    Rules.MaxWarhead = 5;
    Rules.MaxTrigType = 100;
    report = Check_Heap_Shortages();
    EXPECT_EQ(report, "RULES.INI [Maximums] \"Warhead\" is 5, but the rules create 8 warhead types: 3 of them will be missing.\n");

    Rules.MaxWarhead = 8;
    EXPECT_EQ(Check_Heap_Shortages(), "");

    Rules = saved;
    platform::Set_Debug_Sink(old);
}
