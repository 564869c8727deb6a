// The rules object's general sections: built-in values, what a file leaves
// out, and the few keys with rules of their own.
#include "shell/rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "effects/vortex.h"
#include "effects/weapon.h"
#include "library/buffstraw.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "shell/init.h"
#include "shell/theme.h"

namespace {

// The length is passed explicitly, so the end of the text comes from its size and not from a
// terminator. The straw is a local over the caller's text, and parsing is finished before either
// goes away; the caller owns the result.
std::unique_ptr<QVINIClass> Ini(const std::string& text)
{
    auto ini = std::make_unique<QVINIClass>();
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    ini->Parse(straw);
    return ini;
}

// Each case starts from a fresh rules object, reads the first text as the rules file and then, if
// there is one, the second on top of it. Check therefore sees what survives the second reading.
TEST(Rules, EdgeCasesOfTheGeneralSections)
{
    struct Case {
        const char* Name;
        const char* First;   // "RULES.INI"
        const char* Second;  // a scenario read after it ("" none)
        // A plain function pointer, so the cases' lambdas can capture nothing; they look at the
        // rules passed in or at globals such as Vortex.
        void (*Check)(const RulesClass& rules);
    };
    const Case cases[] = {
        {"a scenario without [General] keeps the rules' values", "[General]\nGravity=7\nIncoming=50\n", "[Basic]\nName=x\n",
         [](const RulesClass& r) {
             EXPECT_EQ(r.Gravity, 7);
             // Incoming is a percentage of 256: 50 gives 128.
             EXPECT_EQ(r.IncomingSpeed, 128);
         }},
        // The INI reader keeps no section without entries: "empty" is a
        // [General] without a general key.
        {"an empty [General] keeps all but Incoming", "[General]\nGravity=7\nIncoming=50\n", "[General]\nNote=1\n",
         [](const RulesClass& r) {
             EXPECT_EQ(r.Gravity, 7);
             // Incoming falls to 0 when [General] is there without it, while Gravity keeps the 7
             // read earlier.
             EXPECT_EQ(r.IncomingSpeed, 0);
         }},
        {"Incoming of 100 and more is the whole byte", "[General]\nIncoming=140\n", "",
         [](const RulesClass& r) { EXPECT_EQ(r.IncomingSpeed, 255); }},
        {"a VortexSpeed of 10 stores 4", "[General]\nVortexSpeed=10\n", "",
         [](const RulesClass& r) { EXPECT_EQ(r.VortexSpeed, 4); }},
        {"the vortex takes its range in whole cells, its speed byte and damage",
         "[General]\nVortexRange=5.75\nVortexSpeed=20\nVortexDamage=77\n", "",
         [](const RulesClass&) {
             // The fraction of a cell is dropped: 5.75 becomes 5.
             EXPECT_EQ(Vortex.Range, 5);
             EXPECT_EQ(Vortex.MaxSpeed, 8);
             EXPECT_EQ(Vortex.Damage, 77);
         }},
        {"cells are kept in leptons, fixed values as written", "[General]\nCrush=2.5\nMovieTime=50%\nBuildSpeed=.5\n", "",
         [](const RulesClass& r) {
             // A cell is 256 leptons, so 2.5 cells are 640. The fixed values below also count in
             // 256ths, and "50%" and ".5" both come out as 128.
             EXPECT_EQ(r.Crush, 640);
             EXPECT_EQ(r.MovieTime.Raw(), 128);
             EXPECT_EQ(r.BuildSpeed.Raw(), 128);
         }},
        {"without [Easy] the easy record still takes the fixed defaults", "[Easy]\nFirePower=2\nDestroyWalls=no\n",
         "[Normal]\nCost=1.5\n",
         [](const RulesClass& r) {
             // Unlike [General], a missing difficulty section overwrites: the second text has no
             // [Easy], so the 2 read before goes back to 1.0 (256) and DestroyWalls=no back to
             // yes.
             EXPECT_EQ(r.Diff[0].FirepowerBias.Raw(), 256);
             EXPECT_TRUE(r.Diff[0].IsWallDestroyer);
             EXPECT_EQ(r.Diff[1].CostBias.Raw(), 384);
             EXPECT_EQ(r.Diff[2].RepairDelay.Raw(), FixedClass(2, 100).Raw());
         }},
        {"built-in values without any file", "", "",
         [](const RulesClass& r) {
             EXPECT_EQ(r.MaxWeapon, 20);
             EXPECT_EQ(r.MaxTrigType, 0);
             EXPECT_EQ(r.OreFarScan, 32 * 256);
             EXPECT_EQ(r.SilverCrate, 3);
             EXPECT_EQ(r.MPDefaultMoney, 3000);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        RulesClass rules;
        auto first = Ini(test.First);
        Read_Rules(rules, *first);
        // With no second text the readers are skipped altogether; running them on an empty one
        // would already reset values, as the [Easy] case shows.
        if (test.Second[0] != '\0') {
            auto holder = Ini(test.Second);
            const QVINIClass& second = *holder;
            // A scenario's rules: every reader but the start-up-only ones.
            rules.Read_General(second);
            rules.Read_Recharge(second);
            rules.Read_AI(second);
            rules.Read_Powerups(second);
            rules.Read_Land(second);
            rules.Read_Theme_Control(second);
            rules.Read_IQ(second);
            rules.Read_Difficulties(second);
        }
        test.Check(rules);
    }
}

TEST(Rules, WithoutMaximumsTheTypesAreCreatedInDefaultPoolsAndTheShortageIsReported)
{
    // The reading works on the global Rules, so its value is kept here and put back at the end.
    // The checks are EXPECTs, which do not leave the test before that.
    RulesClass saved = Rules;
    Rules = RulesClass();
    auto holder = Ini("[General]\nGravity=3\n");
    const QVINIClass& ini = *holder;
    // False reports the absent [Maximums], yet the types are still created, as many as the default
    // pools hold.
    EXPECT_FALSE(Rules.Read_Maximums(ini));
    EXPECT_EQ(WarheadTypes.Count(), 8);
    EXPECT_EQ(WeaponTypes.Count(), 20);
    EXPECT_EQ(WeaponTypes.Active_Ptr(0)->ID, 0);
    EXPECT_STREQ(WeaponTypes.Active_Ptr(19)->Name(), "155mm");
    std::string report = Check_Heap_Shortages();
    // 34 weapon types less the 20 places leaves 14 without one.
    EXPECT_NE(report.find("\"Weapon\" is 20, but the rules create 34 weapon types: 14 of them"), std::string::npos);
    EXPECT_NE(report.find("\"TrigType\" is 0"), std::string::npos);
    EXPECT_EQ(report.find("Warhead"), std::string::npos);
    auto enough = Ini("[Maximums]\nWeapon=40\nWarhead=8\nTrigType=10\n");
    EXPECT_TRUE(Rules.Read_Maximums(*enough));
    // The second reading starts the pool over: 34 types, not 34 added to the earlier 20.
    EXPECT_EQ(WeaponTypes.Count(), 34);
    EXPECT_EQ(Check_Heap_Shortages(), "");
    Rules = saved;
}

TEST(Rules, PowerupsLandAndThemes)
{
    RulesClass rules;
    int shares[CRATE_COUNT];
    std::memcpy(shares, CrateShares, sizeof(shares));
    // A marker value: "Cloak=3" gives a share only, so the data must still be 77 after the
    // reading.
    CrateData[4] = 77;
    auto holder = Ini(
        "[Powerups]\nCloak=3\nMoney= 40 , NONE , 2000\nSpeed=5,NONE,1.5\n"
        "[Road]\nFoot=150%\nTrack=50%\nBuildable=yes\n"
        "[ThemeControl]\nBIGF226M=5,soviet\nCRUS226M=\n");
    const QVINIClass& ini = *holder;
    rules.Read_Powerups(ini);
    EXPECT_EQ(CrateShares[4], 3);
    EXPECT_EQ(CrateAnims[4], -1);
    EXPECT_EQ(CrateData[4], 77);
    EXPECT_EQ(CrateShares[0], 40);
    EXPECT_EQ(CrateData[0], 2000);
    EXPECT_EQ(CrateData[12], 384);
    EXPECT_EQ(CrateShares[3], 0);  // absent: "0,NONE"
    rules.Read_Land(ini);
    // 150% is capped at 255, 50% gives 128, and the speeds the section leaves out count as full.
    EXPECT_EQ(LandTable[1].Speed[0].Raw(), 255);
    EXPECT_EQ(LandTable[1].Speed[1].Raw(), 128);
    EXPECT_EQ(LandTable[1].Speed[2].Raw(), 255);
    EXPECT_EQ(LandTable[1].Speed[3].Raw(), 255);
    EXPECT_EQ(LandTable[1].Buildable, 1);
    rules.Read_Theme_Control(ini);
    EXPECT_EQ(ThemePlayer.Theme_Scenario(0), 5);
    // "soviet" becomes a mask with bits 2 and 9 set.
    EXPECT_EQ(ThemePlayer.Theme_Owners(0), 0x204u);
    // A theme given no value is not named: it keeps its row's limits.
    EXPECT_EQ(ThemePlayer.Theme_Scenario(1), 0);
    EXPECT_EQ(ThemePlayer.Theme_Owners(1), 0x204u);
    // The crate tables and theme limits are globals shared with other tests, so they are put back.
    std::memcpy(CrateShares, shares, sizeof(shares));
    for (int& value : CrateData) value = 0;
    for (int& anim : CrateAnims) anim = -1;
    ThemeClass::Reset_Theme_Limits();
}

}  // namespace
