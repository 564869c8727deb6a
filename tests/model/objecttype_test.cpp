// The type roots: names, the combat types' rules reader, build time, repair
// price and the prerequisite masks.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildings/buildingtype.h"
#include "effects/typeshape.h"
#include "heapfixture.h"
#include "library/buffstraw.h"
#include "model/qvini.h"
#include "model/technotype.h"
#include "shell/rules.h"
#include "support/testsupport.h"

namespace {

// A combat type of the test's own, of any combat kind.
class TestTechnoType : public TechnoTypeClass {
public:
    explicit TestTechnoType(const char* name, RTTIType kind = RTTI_UNITTYPE) : TechnoTypeClass(kind, 3, 0, name) {}
};

void Parse(QVINIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    EXPECT_TRUE(ini.Parse(straw));
}

// Keeps the rules of the test and puts the built-in ones back afterwards.
class RulesGuard {
public:
    RulesGuard() : Saved(Rules) {}
    ~RulesGuard() { Rules = Saved; }

private:
    RulesClass Saved;
};

}  // namespace

TEST(TypeRoots, IniNameIsCutTo23Characters)
{
    TestTechnoType type("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_STREQ(type.IniName, "ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(std::strlen(type.IniName), 23u);
    TestTechnoType null_name(nullptr);
    EXPECT_STREQ(null_name.IniName, "");
}

TEST(TypeRoots, ConstructionDefaults)
{
    TestTechnoType type("TEST");
    EXPECT_TRUE(type.IsLogicObject);
    EXPECT_TRUE(type.IsRepairable);
    EXPECT_FALSE(type.IsCrushable);
    EXPECT_FALSE(type.IsArmed);
    EXPECT_EQ(type.TechLevel, -1);
    EXPECT_EQ(type.MaxAmmo, -1);
    EXPECT_EQ(type.Cost, 0);
    EXPECT_EQ(type.Primary, nullptr);
    EXPECT_EQ(type.Placement_Coord(0x12345678u), 0x12345678u);
    EXPECT_EQ(type.Owner_Mask(), 0u);  // no "Owner" read yet
    const int16_t* own = type.Occupied_Cells();
    EXPECT_EQ(own[0], 0);
    EXPECT_EQ(own[1], REFRESH_EOL);
    EXPECT_EQ(type.Overlapped_Cells()[0], REFRESH_EOL);
    int w = 0, h = 0;
    type.Pixel_Size(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
}

TEST(TypeRoots, SpeedIsAPercentageOf255)
{
    struct Case {
        const char* text;
        int speed;
    } cases[] = {{"100", 255}, {"50", 128}, {"-5", 0}, {"250", 255}, {"1", 2}, {"0", 0}};
    for (const Case& c : cases) {
        TestTechnoType type("TEST");
        QVINIClass ini;
    Parse(ini, std::string("[TEST]\nSpeed=") + c.text + "\n");
        ASSERT_TRUE(type.Read_Rules_Section(ini));
        EXPECT_EQ(type.MaxSpeed, c.speed) << c.text;
    }
}

TEST(TypeRoots, SpeedLeftOutIsReadBackThroughItsPercentage)
{
    // The default offered is the speed as a rounded percentage, stored back
    // by the same rule as a value read.
    struct Case {
        int before, after;
    } cases[] = {{0, 0}, {2, 2}, {128, 128}, {255, 255}, {200, 199}, {199, 199}};
    for (const Case& c : cases) {
        TestTechnoType type("TEST");
        type.MaxSpeed = uint8_t(c.before);
        QVINIClass ini;
    Parse(ini, "[TEST]\nCost=1\n");
        ASSERT_TRUE(type.Read_Rules_Section(ini));
        EXPECT_EQ(type.MaxSpeed, c.after) << c.before;
    }
}

TEST(TypeRoots, RulesSectionReadsEveryKey)
{
    GameHeaps heaps(RulesClass(), true);
    TestTechnoType type("TEST");
    QVINIClass ini;
    Parse(ini, 
        "[TEST]\nGuardRange=2\nExplodes=yes\nPrimary=Colt45\nSecondary=Vulcan\nCloakable=yes\nCrushable=yes\n"
        "Sensors=yes\nArmor=heavy\nPrerequisite=weap,proc\nStrength=400\nSight=5\nTechLevel=7\nCost=800\n"
        "Ammo=3\nPoints=25\nOwner=soviet\nCrewed=yes\nRepairable=no\nInvisible=yes\nSelfHealing=yes\nROT=5\n"
        "Passengers=4\nImage=OTHER\n");
    ASSERT_TRUE(type.Read_Rules_Section(ini));
    EXPECT_EQ(type.GuardRange, 512);
    EXPECT_TRUE(type.IsExplosive);
    ASSERT_NE(type.Primary, nullptr);
    EXPECT_STREQ(type.Primary->Name(), "Colt45");
    ASSERT_NE(type.Secondary, nullptr);
    EXPECT_STREQ(type.Secondary->Name(), "Vulcan");
    EXPECT_TRUE(type.IsCloakable);
    EXPECT_TRUE(type.IsCrushable);
    EXPECT_TRUE(type.HasSensors);
    EXPECT_EQ(type.Armor, 3);
    EXPECT_EQ(type.Prerequisite, Building_Type_Bit(BuildingTypeClass::Type_From_Name("WEAP")) |
                                     Building_Type_Bit(BuildingTypeClass::Type_From_Name("PROC")));
    EXPECT_NE(type.Prerequisite, 0u);
    EXPECT_EQ(type.MaxStrength, 400);
    EXPECT_EQ(type.Sight, 5);
    EXPECT_EQ(type.TechLevel, 7);
    EXPECT_EQ(type.Cost, 800);
    EXPECT_EQ(type.Build_Cost(), 800);
    EXPECT_EQ(type.MaxAmmo, 3);
    EXPECT_EQ(type.Points, 25);
    EXPECT_EQ(type.ThreatPoints, 25);
    EXPECT_EQ(type.ValuePoints, 25);
    EXPECT_EQ(type.OwnerHouses, 0x204u);
    EXPECT_EQ(type.Owner_Mask(), 0x204u);
    EXPECT_TRUE(type.IsCrewed);
    EXPECT_FALSE(type.IsRepairable);
    EXPECT_TRUE(type.IsInvisible);
    EXPECT_TRUE(type.IsSelfHealing);
    EXPECT_EQ(type.ROT, 5);
    EXPECT_EQ(type.Passengers, 4);
    EXPECT_EQ(type.Passenger_Capacity(), 4);
    EXPECT_STREQ(type.ImageName, "OTHER");
    // The weapons exist but do no damage until their own rules are read.
    EXPECT_FALSE(type.IsArmed);
    EXPECT_FALSE(type.Is_Two_Shooter());
}

TEST(TypeRoots, AbsentSectionAnswersFalseAndKeepsTheRulesValues)
{
    TestTechnoType type("TEST");
    QVINIClass rules;
    Parse(rules, "[TEST]\nCost=800\nStrength=300\nSpeed=50\n");
    ASSERT_TRUE(type.Read_Rules_Section(rules));
    QVINIClass scenario;
    Parse(scenario, "[OTHER]\nCost=1\n");
    EXPECT_FALSE(type.Read_Rules_Section(scenario));
    EXPECT_EQ(type.Cost, 800);
    // A section that leaves a key out keeps the rules value too.
    QVINIClass partial;
    Parse(partial, "[TEST]\nCost=900\n");
    ASSERT_TRUE(type.Read_Rules_Section(partial));
    EXPECT_EQ(type.Cost, 900);
    EXPECT_EQ(type.MaxStrength, 300);
    EXPECT_EQ(type.MaxSpeed, 128);
}

TEST(TypeRoots, PrerequisitesHaveBitsOnlyForTheFirst32BuildingTypes)
{
    GameHeaps heaps(RulesClass(), true);
    // Find a building type numbered 32 or above by its name in the table.
    int high = -1;
    for (int type = BUILDING_MASK_BITS; type < BUILDING_COUNT && high < 0; ++type) {
        if (BuildingTypeClass::Prototype_Name(type) != nullptr) high = type;
    }
    ASSERT_GE(high, BUILDING_MASK_BITS);
    TestTechnoType type("TEST");
    type.Prerequisite = 0;
    QVINIClass ini;
    Parse(ini, std::string("[TEST]\nPrerequisite=") + BuildingTypeClass::Prototype_Name(high) + "\n");
    ASSERT_TRUE(type.Read_Rules_Section(ini));
    EXPECT_EQ(type.Prerequisite, 0u);  // never folded onto the bit of type high - 32
}

TEST(TypeRoots, ProductionTimeIs90PercentOfTheScaledCost)
{
    RulesGuard guard;
    struct Case {
        int cost;
        unsigned build_speed;  // of 256
        int time;
    } cases[] = {{1000, 256, 898}, {1000, 128, 449}, {0, 256, 0}, {100, 512, 180}};
    for (const Case& c : cases) {
        Rules.BuildSpeed = FixedClass::From_Raw(uint16_t(c.build_speed));
        TestTechnoType type("TEST");
        type.Cost = c.cost;
        // ((230 * ((cost * speed + 128) >> 8)) + 128) >> 8
        int scaled = (c.cost * int(c.build_speed) + 128) >> 8;
        EXPECT_EQ(type.Production_Time(), (230 * scaled + 128) >> 8) << c.cost;
        EXPECT_EQ(type.Production_Time(), c.time) << c.cost;
    }
}

TEST(TypeRoots, RepairPriceAndAmountByKind)
{
    RulesGuard guard;
    Rules.RepairStep = 5;
    Rules.RepairPercent = FixedClass(25, 100);
    Rules.URepairStep = 10;
    Rules.URepairPercent = FixedClass(50, 100);
    struct Case {
        RTTIType kind;
        int cost, strength, step, price;
    } cases[] = {
        // building rules: 2000 / (400 / 5) = 25, a quarter of it
        {RTTI_BUILDINGTYPE, 2000, 400, 5, 6},
        // unit rules for the mobile kinds: 800 / (200 / 10) = 40, half
        {RTTI_UNITTYPE, 800, 200, 10, 20},
        {RTTI_INFANTRYTYPE, 800, 200, 10, 20},
        {RTTI_VESSELTYPE, 800, 200, 10, 20},
        {RTTI_AIRCRAFTTYPE, 800, 200, 10, 20},
        // weaker than one step: divides by 1, not by 0
        {RTTI_UNITTYPE, 800, 5, 10, 400},
        {RTTI_BUILDINGTYPE, 100, 0, 5, 25},
    };
    for (const Case& c : cases) {
        TestTechnoType type("TEST", c.kind);
        type.Cost = c.cost;
        type.MaxStrength = uint16_t(c.strength);
        EXPECT_EQ(type.Repair_Price(), c.price) << int(c.kind) << " " << c.strength;
        EXPECT_EQ(type.Repair_Amount(), c.step) << int(c.kind);
    }
}

TEST(TypeRoots, RepairStepZeroInTheRulesDividesByOne)
{
    RulesGuard guard;
    Rules.RepairStep = 0;
    Rules.RepairPercent = FixedClass(1, 1);
    TestTechnoType type("TEST", RTTI_BUILDINGTYPE);
    type.Cost = 300;
    type.MaxStrength = 100;
    EXPECT_EQ(type.Repair_Price(), 3);  // 300 / (100 / 1)
    EXPECT_EQ(type.Repair_Amount(), 0);
}

TEST(TypeRoots, SharedShapesPipsFromALooseFile)
{
    testsupport::TempDir dir;
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // With neither archives nor files there are no shapes.
    ObjectTypeClass::Init_Once();
    EXPECT_EQ(SelectShapes, nullptr);
    EXPECT_EQ(PipShapes, nullptr);
    // A loose "PIPS.SHP" is read whole when it holds every frame its
    // header lists; one cut short, or a few bytes of anything, is passed
    // over (for the archives' copy, none here). So are the loose shapes of
    // the types.
    std::vector<uint8_t> shape(40, 0);
    shape[0] = 1;  // one frame of 1 x 1
    shape[6] = 1;
    shape[8] = 1;
    shape[14] = 38;  // the frame's data, then the end, after the table
    shape[22] = 39;
    auto write = [&](const char* name, size_t length) {
        std::ofstream out(dir.File(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(shape.data()), std::streamsize(length));
    };
    for (size_t cut : {size_t(2), size_t(8), size_t(20), size_t(38)}) {
        SCOPED_TRACE(cut);
        write("PIPS.SHP", cut);
        ObjectTypeClass::Init_Once();
        EXPECT_EQ(PipShapes, nullptr);
        write("1TNK.SHP", cut);
        EXPECT_EQ(Load_Type_Shape("1TNK.SHP"), nullptr);
    }
    write("PIPS.SHP", shape.size());
    ObjectTypeClass::Init_Once();
    ASSERT_NE(PipShapes, nullptr);
    EXPECT_EQ(std::memcmp(PipShapes, shape.data(), shape.size()), 0);
    write("1TNK.SHP", shape.size());
    const void* tank = Load_Type_Shape("1TNK.SHP");
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(std::memcmp(tank, shape.data(), shape.size()), 0);
    std::filesystem::current_path(old);
}
