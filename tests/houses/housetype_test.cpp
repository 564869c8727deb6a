// The house types: the table as built, the heap order, names, and the biases
// as the rules, a scenario and the rules again leave them.
#include "houses/housetype.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "library/buffstraw.h"
#include "model/heapfixture.h"
#include "model/qvini.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "tools/datakit/settings.h"
#include "ui/scheme.h"

namespace {

// The straw reads straight from the text's buffer, and parsing ends before the call returns, so a
// temporary string may be passed. The caller owns the returned object.
std::unique_ptr<QVINIClass> Ini(const std::string& text)
{
    auto ini = std::make_unique<QVINIClass>();
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    ini->Parse(straw);
    return ini;
}

class HouseTypes_ : public ::testing::Test {
protected:
    // googletest constructs a new fixture for each test, so the heaps are set up again and no test
    // builds on the biases another one read in.
    GameHeaps Heaps{RulesClass(), true};
};

TEST_F(HouseTypes_, TheTableByNumberWithEveryValue)
{
    struct Row {
        const char* Name;
        int Text;
        const char* Suffix;
        int Scheme;
        char Letter;
    };
    // A row's position is its house number, so the order matters. Schemes and texts repeat on
    // purpose: GoodGuy shares scheme 1 with Greece, and Neutral shares text 21 with the Multi
    // houses. A missing row would be zero filled and hand a null Name to the string compare.
    const Row rows[HOUSE_COUNT] = {
        {"Spain", 371, "SPN", 0, 'S'},   {"Greece", 374, "GRE", 1, 'G'},  {"USSR", 372, "RED", 2, 'U'},
        {"England", 369, "ENG", 3, 'E'}, {"Italy", 373, "ITA", 4, 'I'},   {"Germany", 370, "GER", 5, 'G'},
        {"France", 375, "FRA", 6, 'F'},  {"Turkey", 376, "TRK", 7, 'T'},  {"GoodGuy", 458, "PAX", 1, 'G'},
        {"BadGuy", 459, "ZEK", 2, 'B'},  {"Neutral", 21, "CIV", 0, 'C'},  {"Special", 22, "JP", 0, 'J'},
        {"Multi1", 21, "MP1", 0, 'M'},   {"Multi2", 21, "MP2", 1, 'M'},   {"Multi3", 21, "MP3", 2, 'M'},
        {"Multi4", 21, "MP4", 3, 'M'},   {"Multi5", 21, "MP5", 4, 'M'},   {"Multi6", 21, "MP6", 5, 'M'},
        {"Multi7", 21, "MP7", 6, 'M'},   {"Multi8", 21, "MP8", 7, 'M'},
    };
    ASSERT_EQ(HouseTypes.Count(), HOUSE_COUNT);
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        const Row& row = rows[house];
        SCOPED_TRACE(row.Name);
        const HouseTypeClass* type = HouseTypeClass::By_Index(house);
        // Stops the test here on a null, since the checks below dereference the type.
        ASSERT_NE(type, nullptr);
        // The heap index is the house number, though the table is written
        // in another order.
        EXPECT_EQ(type, HouseTypes.Active_Ptr(house));
        EXPECT_EQ(type, HouseTypes.Raw_Ptr(house));
        EXPECT_EQ(type->What_Am_I(), RTTI_HOUSETYPE);
        EXPECT_EQ(type->ID, house);
        EXPECT_EQ(type->House, house);
        EXPECT_STREQ(type->IniName, row.Name);
        EXPECT_EQ(type->Full_Name(), row.Text);
        EXPECT_STREQ(type->Suffix, row.Suffix);
        EXPECT_EQ(type->ColorScheme, row.Scheme);
        EXPECT_EQ(type->Letter, uint8_t(row.Letter));
        EXPECT_EQ(type->Remap_Table(), ColorSchemes[row.Scheme].RemapTable);
        // Biases are 8.8 fixed point, so the raw 256 stands for 1.0, a bias that changes nothing.
        for (FixedClass bias : {type->FirepowerBias, type->GroundspeedBias, type->AirspeedBias, type->ArmorBias,
                                type->ROFBias, type->CostBias, type->BuildTimeBias}) {
            EXPECT_EQ(bias.Raw(), 256);
        }
        EXPECT_EQ(HouseTypeClass::By_Name(row.Name), house);
    }
    EXPECT_EQ(House_Bit(HOUSE_USSR) | House_Bit(HOUSE_BAD), HOUSEF_SOVIET);
    uint32_t allies = 0;
    // Spain, Greece, England, Italy, Germany, France, Turkey and GoodGuy. USSR (2) and BadGuy (9)
    // make up the other mask, and the houses from 10 on are in neither.
    for (int house : {0, 1, 3, 4, 5, 6, 7, 8}) allies |= House_Bit(house);
    EXPECT_EQ(allies, HOUSEF_ALLIES);
}

TEST_F(HouseTypes_, NumbersOutsideTheTableNameNoType)
{
    // -1 and 20 lie just outside 0..19. 31 and 32 straddle the width of a 32-bit mask, and 255 is
    // what -1 becomes in an unsigned byte.
    for (int house : {-1, 20, 31, 32, 254, 255}) {
        SCOPED_TRACE(house);
        EXPECT_EQ(HouseTypeClass::By_Index(house), nullptr);
        EXPECT_EQ(HouseTypeClass::Prototype(house), nullptr);
        EXPECT_EQ(House_Bit(house), 0u);
        EXPECT_FALSE(Is_House_Number(house));
    }
    EXPECT_EQ(HouseTypeClass::By_Name("ussr"), 2);
    EXPECT_EQ(HouseTypeClass::By_Name(""), -1);
    EXPECT_EQ(HouseTypeClass::By_Name("Multi9"), -1);
}

TEST_F(HouseTypes_, BiasesFromTheRulesAScenarioAndTheRulesAgain)
{
    // "RULES.INI" as the data kit writes it, changed for two sides.
    auto rules = Ini(datakit::Rules_Ini().Text());
    ASSERT_TRUE(rules->Is_Present("Germany", "Cost"));
    // 5/4 is 5 * 256 / 4 = 320 raw, a value that tells the rules' armor apart from the built-in
    // 256.
    rules->Put_Fixed("Germany", "Armor", FixedClass(5, 4));
    struct Step {
        const char* Name;
        const QVINIClass* Ini;
        // The order must match the biases array filled in the loop below, as the two are compared
        // by position.
        int Germany[7];  // Firepower .. BuildTime, raw 8.8
        int USSRCost;
    };
    auto scenario = Ini("[Basic]\nName=x\n[Germany]\nCost=90%\nROF=.5\n[USSR]\nCost=2\n");
    auto next = Ini("[Basic]\nName=y\n");
    // The steps build on each other and can't be reordered. The scenario turns Germany's cost into
    // 90% of 256, 230 after truncation, and its ROF into 128, while the armor it doesn't name
    // stays at the rules' 320. Reading the rules again takes the scenario's values back, and the
    // last scenario, without house sections, leaves them so.
    const Step steps[] = {
        {"the rules", rules.get(), {256, 256, 256, 320, 256, 256, 256}, 256},
        {"a scenario with its own sections", scenario.get(), {256, 256, 256, 320, 128, 230, 256}, 512},
        {"the rules again for the next scenario", rules.get(), {256, 256, 256, 320, 256, 256, 256}, 256},
        {"a scenario without house sections", next.get(), {256, 256, 256, 320, 256, 256, 256}, 256},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        Read_House_Type_Sections(*step.Ini);
        const HouseTypeClass* germany = HouseTypeClass::By_Index(HOUSE_GERMANY);
        const FixedClass biases[7] = {germany->FirepowerBias, germany->GroundspeedBias, germany->AirspeedBias,
                                      germany->ArmorBias,     germany->ROFBias,         germany->CostBias,
                                      germany->BuildTimeBias};
        for (int key = 0; key < 7; ++key) EXPECT_EQ(biases[key].Raw(), step.Germany[key]) << "key " << key;
        EXPECT_EQ(HouseTypeClass::By_Index(HOUSE_USSR)->CostBias.Raw(), step.USSRCost);
        // Neither scenario names Spain, so its cost stays at 1.0 through every step.
        EXPECT_EQ(HouseTypeClass::By_Index(HOUSE_SPAIN)->CostBias.Raw(), 256);
    }
    // Every side has its seven keys in the data set's rules.
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        const char* name = HouseTypeClass::Prototype(house)->IniName;
        for (const char* key : {"Firepower", "Groundspeed", "Airspeed", "Armor", "ROF", "Cost", "BuildTime"}) {
            EXPECT_TRUE(rules->Is_Present(name, key)) << name << " " << key;
        }
    }
}

TEST_F(HouseTypes_, TheRulesFileStartsEveryScenarioFromTheBuiltInBiases)
{
    // A rules file whose [Spain] lacks "Cost": a scenario's cost must not
    // carry over into the next scenario.
    ASSERT_EQ(RulesINI.Section_Count(), 0);
    // The rules in the test above name all seven keys for every house, so a second reading
    // overwrites everything. Here Cost is left out, and its return to 256 can't come from a key in
    // the file.
    RulesINI.Put_String("Spain", "Armor", "2");
    auto scenario = Ini("[Spain]\nCost=3\nArmor=0.5\n");
    Read_House_Type_Sections(RulesINI);
    Read_House_Type_Sections(*scenario);
    // The sections are read into the heap's own object, so this pointer shows the result of each
    // later reading.
    const HouseTypeClass* spain = HouseTypeClass::By_Index(HOUSE_SPAIN);
    EXPECT_EQ(spain->CostBias.Raw(), 768);
    EXPECT_EQ(spain->ArmorBias.Raw(), 128);
    Read_House_Type_Sections(RulesINI);
    // The scenario's 3 (768 raw) is gone although the rules don't name the key, while the armor
    // goes back to the rules' 2, 512 raw, and not to the built-in 1.0.
    EXPECT_EQ(spain->CostBias.Raw(), 256);
    EXPECT_EQ(spain->ArmorBias.Raw(), 512);
    // RulesINI is global and outlives the fixture, and this test itself starts by requiring it to
    // be empty.
    RulesINI.Clear();
}

TEST_F(HouseTypes_, TheRulesReaderReadsTheHouseSections)
{
    auto ini = Ini("[Turkey]\nFirepower=1.5\n[Mars]\nCost=3\n");
    // A house without a section of its own reports false. [Mars] names no house, and the full
    // reading below still reaches [Turkey].
    EXPECT_FALSE(HouseTypeClass::By_Index(HOUSE_SPAIN)->Read_Rules_Section(*ini));
    RulesClass rules;
    Read_Rules(rules, *ini);
    EXPECT_EQ(HouseTypeClass::By_Index(HOUSE_TURKEY)->FirepowerBias.Raw(), 384);
    // The static table keeps the built-in values.
    EXPECT_EQ(HouseTypeClass::Prototype(HOUSE_TURKEY)->FirepowerBias.Raw(), 256);
}

}  // namespace
