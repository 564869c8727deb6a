// The leaf types of the combat objects: their names and numbers, the
// objects they make for a house, and the data set's rules sections read
// into them.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building.h"
#include "library/buffstraw.h"
#include "model/combatfixture.h"
#include "effects/weapon.h"
#include "model/qvini.h"
#include "tools/datakit/iniwriter.h"
#include "tools/datakit/settings.h"

namespace {

// These tests drive the type heaps from three sides: lookup by name or number, making objects
// through Create_Object, and filling the types from rules text. Each test gets its own fixture, so
// World is built anew before each body, and the tests rely on it for filled type heaps and for
// houses. Only the last test reads rules, so the others see the types as World leaves them.
class LeafTypes : public ::testing::Test {
protected:
    CombatWorld World;
};

}  // namespace

TEST_F(LeafTypes, NamesAndNumbers)
{
    // Names are found in either case, and the result is the number that Type_By_Index takes.
    EXPECT_EQ(UnitTypeClass::Type_From_Name("harv"), 7);
    EXPECT_EQ(UnitTypeClass::Type_From_Name("TRUK"), 13);
    EXPECT_EQ(UnitTypeClass::Type_From_Name(""), -1);
    EXPECT_EQ(UnitTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_EQ(InfantryTypeClass::Type_From_Name("dog"), 10);
    EXPECT_EQ(InfantryTypeClass::Type_From_Name("ORBE"), 23);
    EXPECT_EQ(VesselTypeClass::Type_From_Name("lst"), 3);
    EXPECT_EQ(AircraftTypeClass::Type_From_Name("Hind"), 6);
    // Each class looks only among its own types, and -1 means not found, as it does for an empty
    // or null name.
    EXPECT_EQ(AircraftTypeClass::Type_From_Name("E1"), -1);
    // Each type's number is its slot of the type heap.
    for (int type = 0; type < UNIT_COUNT; ++type) EXPECT_EQ(UnitTypeClass::Type_By_Index(type)->ID, type);
    EXPECT_EQ(UnitTypes.Count(), UNIT_COUNT);
    EXPECT_EQ(InfantryTypes.Count(), INFANTRY_COUNT);
    EXPECT_EQ(VesselTypes.Count(), VESSEL_COUNT);
    EXPECT_EQ(AircraftTypes.Count(), AIRCRAFT_COUNT);
    // One past the last number gives null, so a caller can detect a number out of range.
    EXPECT_EQ(UnitTypeClass::Type_By_Index(UNIT_COUNT), nullptr);
    EXPECT_EQ(UnitTypeClass::Type_By_Index(3)->Full_Name(), 63);
    EXPECT_TRUE(UnitTypeClass::Type_By_Index(3)->IsLogicObject);
}

TEST_F(LeafTypes, TypesMakeObjectsForAHouse)
{
    struct Kind {
        const TechnoTypeClass* type;
        RTTIType kind;
    } kinds[] = {
        {UnitTypeClass::Type_By_Index(7), RTTI_UNIT},
        {InfantryTypeClass::Type_By_Index(10), RTTI_INFANTRY},
        {VesselTypeClass::Type_By_Index(3), RTTI_VESSEL},
        {AircraftTypeClass::Type_By_Index(5), RTTI_AIRCRAFT},
        {BuildingTypeClass::Type_By_Index(12), RTTI_BUILDING},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type->IniName);
        ObjectClass* object = k.type->Create_Object(World.Enemy);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->What_Am_I(), k.kind);
        // The addresses are compared: the object must refer to the very type that made it, not to
        // an equal copy.
        EXPECT_EQ(&object->Type_Class(), k.type);
        EXPECT_EQ(object->Owner(), 2);
        EXPECT_TRUE(object->IsInLimbo);
        EXPECT_EQ(object->Strength, k.type->MaxStrength);
        // Without a house only a building is made (for Neutral).
        ObjectClass* ownerless = k.type->Create_Object(nullptr);
        EXPECT_EQ(ownerless != nullptr, k.kind == RTTI_BUILDING);
        // For the four kinds that made nothing this deletes a null pointer, which C++ allows.
        delete ownerless;
    }
}

TEST_F(LeafTypes, AFullHeapMakesNothing)
{
    RulesClass small;
    small.MaxUnit = 2;
    // The heaps are set up with room for two units before the house and the type are fetched, so
    // both come from this setup. The first two calls fill it (0 to 1 to 2) and the third must
    // return null.
    GameHeaps heaps(small, true);
    HouseClass* house = new HouseClass(4);
    const UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    EXPECT_NE(type->Create_Object(house), nullptr);
    EXPECT_NE(type->Create_Object(house), nullptr);
    EXPECT_EQ(type->Create_Object(house), nullptr);
    EXPECT_EQ(Units.Count(), 2);
}

TEST_F(LeafTypes, TheDataSetRulesGiveEveryLeafTypeItsValues)
{
    std::string text = datakit::Rules_Ini().Text();
    QVINIClass rules;
    // The straw is given a pointer and a length, so text stays a named variable that outlives the
    // parse.
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_TRUE(rules.Parse(straw));
    // The weapons first, as the game reads its rules.
    WarheadTypes.Set_Capacity(WARHEAD_COUNT);
    WeaponTypes.Set_Capacity(WEAPON_COUNT);
    WarheadTypeClass::Create_All();
    WeaponTypeClass::Create_All();
    Read_Weapon_Rules(rules);

    int read = 0;
    // A generic lambda, since each heap holds a different class; read is captured by reference and
    // adds up over all four calls.
    auto read_all = [&](auto* heap) {
        for (int i = 0; i < heap->Count(); ++i) {
            auto* type = heap->Active_Ptr(i);
            SCOPED_TRACE(type->IniName);
            EXPECT_TRUE(type->Read_Rules_Section(rules));
            EXPECT_GT(type->MaxStrength, 0);
            EXPECT_NE(type->OwnerHouses, 0u);
            ++read;
        }
    };
    read_all(&UnitTypes);
    read_all(&InfantryTypes);
    read_all(&VesselTypes);
    read_all(&AircraftTypes);
    // An empty heap would pass the loop without checking anything; the total rules that out.
    EXPECT_EQ(read, UNIT_COUNT + INFANTRY_COUNT + VESSEL_COUNT + AIRCRAFT_COUNT);

    // The carrier takes passengers; a vehicle made now has the read strength.
    EXPECT_EQ(UnitTypeClass::Type_By_Index(4)->Passenger_Capacity(), 5);
    // Made after the rules are read, since the strength it starts with comes from its type.
    UnitClass* harvester = new UnitClass(7, 1);
    EXPECT_EQ(harvester->Strength, UnitTypeClass::Type_By_Index(7)->MaxStrength);
    EXPECT_TRUE(InfantryTypeClass::Type_By_Index(0)->IsArmed);
    EXPECT_FALSE(InfantryTypeClass::Type_By_Index(8)->IsArmed);  // the medic heals
    EXPECT_FALSE(UnitTypeClass::Type_By_Index(7)->IsArmed);       // the harvester carries no weapon
    EXPECT_TRUE(AircraftTypeClass::Type_By_Index(5)->Is_Two_Shooter());
    EXPECT_TRUE(VesselTypeClass::Type_By_Index(0)->IsCloakable);
}
