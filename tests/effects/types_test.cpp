// Warhead, weapon, projectile and animation types: creation, lookups, the
// rules sections and the shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "model/heapfixture.h"
#include "model/qvini.h"
#include "library/buffstraw.h"
#include "shell/soundfx.h"
#include "support/testsupport.h"

namespace {

// Feeds the text to the parser from memory. The check is an EXPECT, so a failed parse is reported
// but the caller runs on; the text has to outlive the call only, as the straw ends with it.
void Parse(QVINIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), int(text.size()));
    EXPECT_TRUE(ini.Parse(straw));
}

// Sets just the two maxima these tests depend on; every other rule keeps the value RulesClass
// starts with. The result has to reach GameHeaps at construction, since the maxima decide how many
// types get made.
RulesClass Rules_With(int weapons, int warheads)
{
    RulesClass rules;
    rules.MaxWeapon = weapons;
    rules.MaxWarhead = warheads;
    return rules;
}

// Each block builds its own heaps with other maxima. The lookups go by what is in the heap, so the
// same name can be found in one block and give -1 in the other.
TEST(EffectTypes, CreationFollowsTheHeapsAndLookupsSeeOnlyCreatedTypes)
{
    {
        // The built-in maxima: 20 weapons, so "M60mg" (20) and all after it
        // find the heap full.
        GameHeaps heaps(Rules_With(20, 20), true);
        EXPECT_EQ(WeaponTypes.Count(), 20);
        EXPECT_EQ(WarheadTypes.Count(), WARHEAD_COUNT);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("colt45"), 0);
        // Slots count from 0, so 20 of them end at 19: "155MM" is the last weapon to fit and index
        // 20 is the first to give null.
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("155MM"), 19);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("M60mg"), -1);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("TeslaZap"), -1);
        EXPECT_EQ(WeaponTypeClass::Type_By_Index(20), nullptr);
        // A known name is not enough to create a type: with the heap full, Create returns null,
        // and callers have to expect that.
        EXPECT_EQ(WeaponTypeClass::Create("Flamer"), nullptr);
    }
    {
        // The scope above has ended, so its heaps are gone before these are made. Here every
        // weapon fits, "Flamer" at 33 being the last, while warheads stop at number 4.
        GameHeaps heaps(Rules_With(WEAPON_COUNT, 5), true);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("tEsLaZaP"), 22);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("Flamer"), 33);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name(nullptr), -1);
        EXPECT_EQ(WeaponTypeClass::Type_From_Name("<none>"), -1);
        WeaponTypeClass* tesla = WeaponTypeClass::Type_By_Index(22);
        ASSERT_NE(tesla, nullptr);
        // A type's ID equals its place in the heap, which is what lets Type_By_Index and
        // Type_From_Name be used together.
        EXPECT_EQ(tesla->ID, 22);
        EXPECT_STREQ(tesla->Name(), "TeslaZap");
        // Type numbers from saves, events and INI text that name no live
        // type give none.
        for (int number : {-1, 34, 99, -128, 1 << 20}) EXPECT_EQ(WeaponTypeClass::Type_By_Index(number), nullptr) << number;
        // Five warhead slots: "Super", "Organic" and "Nuke" were never made
        // and are not found, by number or by name.
        EXPECT_EQ(WarheadTypes.Count(), 5);
        EXPECT_EQ(WarheadTypeClass::Type_From_Name("hollowpoint"), 4);
        EXPECT_EQ(WarheadTypeClass::Type_From_Name("Nuke"), -1);
        EXPECT_EQ(WarheadTypeClass::Type_By_Index(7), nullptr);
        QVINIClass ini;
        Parse(ini, "[S]\nWarhead=Nuke\n");
        // "Nuke" is a warhead name but has no live type in this heap, so the reader hands back the
        // default it was given, 2. It does not return a number that Type_By_Index could not
        // resolve.
        EXPECT_EQ(ini.Get_Warhead_Type("S", "Warhead", 2), 2);
    }
}

// Checks the values types have between creation and the first rules section. Code that runs before
// the rules are read sees these, among them null Projectile and Warhead pointers on a weapon.
TEST(EffectTypes, InitialValues)
{
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    const WarheadTypeClass* sa = WarheadTypeClass::Type_By_Index(0);
    ASSERT_NE(sa, nullptr);
    EXPECT_EQ(sa->Spread, 1);
    EXPECT_FALSE(sa->IsWallBreaker || sa->IsWoodBreaker || sa->IsOreBreaker || sa->IsHarmlessToArmor);
    // Verses holds one damage factor for each armour, and they start at 1/1, full damage.
    for (FixedClass factor : sa->Verses) EXPECT_EQ(factor, FixedClass(1, 1));
    EXPECT_EQ(sa->Explosion, 0);
    const WeaponTypeClass* colt = WeaponTypeClass::Type_By_Index(0);
    ASSERT_NE(colt, nullptr);
    EXPECT_EQ(colt->Burst, 1);
    EXPECT_EQ(colt->Report, -1);
    EXPECT_EQ(colt->Anim, -1);
    // Both pointers stay null until a section names a live type, so a reader of a weapon has to
    // allow for null.
    EXPECT_EQ(colt->Projectile, nullptr);
    EXPECT_EQ(colt->Warhead, nullptr);
    EXPECT_EQ(colt->ROF_Divisor(), 1);  // "ROF" 0 divides as 1
    const BulletTypeClass* cannon = BulletTypeClass::Type_By_Index(1);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->What_Am_I(), RTTI_BULLETTYPE);
    EXPECT_EQ(cannon->Type, 1);
    EXPECT_TRUE(cannon->IsShadow && cannon->IsNonRotating && cannon->IsAntiGround);
    EXPECT_FALSE(cannon->IsAntiAir || cannon->IsHigh || cannon->IsInviso);
    EXPECT_TRUE(cannon->IsHarmlessSource && cannon->IsImmune && cannon->IsLogicObject);
    EXPECT_FALSE(cannon->IsSelectable || cannon->IsTargetable);
    // A projectile type cannot place an object on the map by itself: both creation calls decline,
    // with false and with null.
    EXPECT_FALSE(cannon->Create_At_Cell(0, 0));
    EXPECT_EQ(cannon->Create_Object(nullptr), nullptr);
}

// Reads several texts into the same warhead, so what one section leaves behind is there when the
// next is read. "Verses" is reset by each reading, while other keys hold their value when absent.
TEST(EffectTypes, WarheadSections)
{
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    struct Case {
        const char* text;
        // In 8.8 form 256 is full damage, and fractions are cut, not rounded: 10% is 25.6 and is
        // kept as 25, 30% is 76.8 and is kept as 76. Armours beyond the end of a short list get 0,
        // as in the first case.
        unsigned verses[WARHEAD_ARMOR_COUNT];  // raw 8.8
        // In these cases the flag is set just where the fourth factor, armour 3, is 0. The fourth
        // case has a 0 for armour 2 instead and stays false.
        bool harmless;
    } cases[] = {
        {"Verses=50%,100%\n", {128, 256, 0, 0, 0}, true},
        {"Spread=3\n", {256, 256, 256, 256, 256}, false},  // no "Verses": full damage again
        {"Verses=10%,20%,30%,40%,200%\n", {25, 51, 76, 102, 512}, false},
        {"Verses=1.5, .25,0,2,0.5\n", {384, 64, 0, 512, 128}, false},
        {"Verses=100%,100%,100%,0%,100%\n", {256, 256, 256, 0, 256}, true},
    };
    WarheadTypeClass* he = WarheadTypeClass::Type_By_Index(1);
    ASSERT_NE(he, nullptr);
    for (const Case& c : cases) {
        // No case expects 3, so a reading that left the old factors alone would show up at once.
        he->Verses[0] = FixedClass(3, 1);  // replaced by every reading
        // A new INI for each case keeps the keys of the case before from being seen again.
        QVINIClass ini;
        Parse(ini, std::string("[HE]\n") + c.text);
        ASSERT_TRUE(he->Read_Rules_Section(ini)) << c.text;
        for (int armor = 0; armor < WARHEAD_ARMOR_COUNT; ++armor) {
            EXPECT_EQ(he->Verses[armor].Raw(), c.verses[armor]) << c.text << " armour " << armor;
        }
        EXPECT_EQ(bool(he->IsHarmlessToArmor), c.harmless) << c.text;
    }

    QVINIClass ini;
    // "$10" is hexadecimal, so Spread becomes 16. The three breaker keys use different spellings
    // of true: "yes", "T" and "1".
    Parse(ini, "[HE]\nSpread=$10\nWall=yes\nWood=T\nOre=1\nExplosion=5\nInfDeath=2\n");
    ASSERT_TRUE(he->Read_Rules_Section(ini));
    EXPECT_EQ(he->Spread, 16);
    EXPECT_TRUE(he->IsWallBreaker && he->IsWoodBreaker && he->IsOreBreaker);
    EXPECT_EQ(he->Explosion, 5);
    EXPECT_EQ(he->InfDeath, 2);
    // Booleans that are not booleans keep what they were; no section, no change.
    QVINIClass odd;
    // "Wall" was set by the section above, so "maybe" has a true value to preserve, while the
    // valid "no" clears "Ore".
    Parse(odd, "[HE]\nWall=maybe\nOre=no\n");
    ASSERT_TRUE(he->Read_Rules_Section(odd));
    EXPECT_TRUE(he->IsWallBreaker);
    EXPECT_FALSE(he->IsOreBreaker);
    QVINIClass other;
    Parse(other, "[AP]\nSpread=9\n");
    // False tells the caller that the section is absent. Spread is still 16 after two readings
    // without it: once its section lacked the key, once the whole section was missing.
    EXPECT_FALSE(he->Read_Rules_Section(other));
    EXPECT_EQ(he->Spread, 16);
}

// Each case sets one key of "75mm" and reads one field back. All of them work on the same weapon,
// so the order of the rows matters.
TEST(EffectTypes, WeaponSections)
{
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    WeaponTypeClass* weapon = WeaponTypeClass::Type_By_Index(13);  // "75mm"
    ASSERT_NE(weapon, nullptr);
    struct Case {
        const char* key;
        int expected;
        // The lambdas below capture nothing, so they convert to this plain function pointer. Each
        // one widens its field to int, so that one table can hold fields of different types.
        int (*field)(const WeaponTypeClass&);
    };
    auto range = [](const WeaponTypeClass& w) { return int(w.Range); };
    auto speed = [](const WeaponTypeClass& w) { return int(w.Speed); };
    auto report = [](const WeaponTypeClass& w) { return int(w.Report); };
    auto anim = [](const WeaponTypeClass& w) { return int(w.Anim); };
    // A missing warhead reads as -1, which no live type has as its ID, so the check never follows
    // a null pointer. The projectile reader does the same.
    auto warhead = [](const WeaponTypeClass& w) { return w.Warhead ? w.Warhead->ID : -1; };
    auto projectile = [](const WeaponTypeClass& w) { return w.Projectile ? int(w.Projectile->ID) : -1; };
    auto burst = [](const WeaponTypeClass& w) { return w.Burst; };
    // Range is in leptons, 256 to a cell: 5.5 gives 1408, and 200 would give 51200, so it stops at
    // 32767. Speed is a percentage scaled to 256 and held within 0 to 255: 40 gives 102.4, kept as
    // 102. An unknown "Report" or "Anim" resets its field to -1, but an unknown "Warhead" or
    // "Projectile" keeps the old one. The "Rubber" and "Arrow" rows therefore rely on the row
    // before them.
    const Case cases[] = {
        {"Range=5.5", 1408, range},
        {"Range=0.25", 64, range},
        {"Range=200", 32767, range},  // beyond what 16 bits hold: the most they do
        {"Speed=100", 255, speed},
        {"Speed=150", 255, speed},
        {"Speed=-5", 0, speed},
        {"Speed=40", 102, speed},
        {"Report=KABOOM25", Sound_Effect_By_Name("KABOOM25"), report},
        {"Report=NoSuchSound", -1, report},
        {"Anim=samfire", 25, anim},
        {"Anim=GUNFIRE", 17, anim},
        {"Anim=FBALL", -1, anim},
        {"Warhead=ap", 2, warhead},
        {"Warhead=Rubber", 2, warhead},  // names none: as it was
        {"Warhead=HollowPoint", 4, warhead},
        {"Projectile=heatseeker", 5, projectile},
        {"Projectile=Arrow", 5, projectile},
        {"Burst=2", 2, burst},
    };
    for (const Case& c : cases) {
        QVINIClass ini;
        Parse(ini, std::string("[75mm]\n") + c.key + "\n");
        ASSERT_TRUE(weapon->Read_Rules_Section(ini)) << c.key;
        EXPECT_EQ(c.field(*weapon), c.expected) << c.key;
    }
    QVINIClass ini;
    // Key and field names differ here: "Supress" fills IsSuppressing and "Charges" fills
    // IsCharged. Damage may be negative and is stored with its sign.
    Parse(ini, "[75mm]\nSupress=yes\nCamera=yes\nCharges=yes\nDamage=-30\nROF=45\n");
    ASSERT_TRUE(weapon->Read_Rules_Section(ini));
    EXPECT_TRUE(weapon->IsSuppressing && weapon->IsCamera && weapon->IsCharged);
    EXPECT_EQ(weapon->Damage, -30);
    EXPECT_EQ(weapon->ROF, 45);
    // ROF_Divisor differs from ROF just where ROF would divide by zero; 45 passes through
    // unchanged.
    EXPECT_EQ(weapon->ROF_Divisor(), 45);
}

// A scenario section that retunes a weapon changes what it names and keeps
// every value it leaves out, the instant-hit speed included.
TEST(EffectTypes, ScenarioOverridesKeepAbsentKeys)
{
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    QVINIClass rules;
    // "DogJaw" gets a value for every field checked below, so reading these rules again undoes
    // whatever a scenario changed. Its warhead and projectile are given by name and end up as
    // pointers to types 1 and 0.
    Parse(rules,
          "[HE]\nSpread=6\nVerses=90%,75%,60%,25%,100%\n[AP]\nSpread=3\n[Invisible]\nInviso=yes\n"
          "[Cannon]\nImage=120MM\nROT=0\n"
          "[DogJaw]\nDamage=100\nROF=10\nRange=2.2\nSpeed=100\nWarhead=HE\nProjectile=Invisible\n"
          "Report=KABOOM25\nAnim=PIFF\nBurst=1\n"
          "[75mm]\nDamage=25\nROF=40\nRange=4\nSpeed=40\nWarhead=AP\nProjectile=Cannon\n");
    Read_Weapon_Rules(rules);
    // Weapon 30 is "DogJaw", the one the scenarios retune; 13 is "75mm", which no scenario names
    // and which shows whether a change spills over.
    WeaponTypeClass* jaw = WeaponTypeClass::Type_By_Index(30);
    WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(13);
    ASSERT_NE(jaw, nullptr);
    ASSERT_NE(gun, nullptr);
    // Speed=100 is stored as 255. This is the value most easily lost, since turning a stored speed
    // back into a percentage and scaling it again could change it.
    ASSERT_EQ(jaw->Speed, 255);

    struct Case {
        const char* scenario;
        // The expected values are the stored ones: range 2.2 is 563.2 leptons, kept as 563, and
        // range 3 is 768; speed 50 is 128. Warhead 1 is "HE" and 2 is "AP"; animation 11 is "PIFF"
        // and 1 is "FB2". A "Report" that is present but unknown gives -1, unlike one that is
        // absent.
        int damage, rof, range, speed, warhead, projectile, report, anim;
    } cases[] = {
        {"[DogJaw]\nDamage=150\n", 150, 10, 563, 255, 1, 0, Sound_Effect_By_Name("KABOOM25"), 11},
        {"[DogJaw]\nWarhead=AP\nAnim=FB2\n", 100, 10, 563, 255, 2, 0, Sound_Effect_By_Name("KABOOM25"), 1},
        {"[DogJaw]\nSpeed=50\n", 100, 10, 563, 128, 1, 0, Sound_Effect_By_Name("KABOOM25"), 11},
        {"[DogJaw]\nRange=3\nReport=NoSuchSound\n", 100, 10, 768, 255, 1, 0, -1, 11},
        {"[OtherSection]\nDamage=1\n", 100, 10, 563, 255, 1, 0, Sound_Effect_By_Name("KABOOM25"), 11},
    };
    // Each pass starts from the full rules, so no case depends on the one before: the last row
    // expects "KABOOM25" again although the row above it cleared the sound.
    for (const Case& c : cases) {
        // Every scenario start reads the rules again, then the scenario.
        Read_Weapon_Rules(rules);
        // The scenario has to be an INI of its own. Parsed into the rules' INI, the keys it leaves
        // out would be found there and nothing would be tested.
        QVINIClass scenario;
        Parse(scenario, c.scenario);
        Read_Weapon_Rules(scenario);
        EXPECT_EQ(jaw->Damage, c.damage) << c.scenario;
        EXPECT_EQ(jaw->ROF, c.rof) << c.scenario;
        EXPECT_EQ(jaw->Range, c.range) << c.scenario;
        EXPECT_EQ(jaw->Speed, c.speed) << c.scenario;
        EXPECT_EQ(jaw->Warhead ? jaw->Warhead->ID : -1, c.warhead) << c.scenario;
        EXPECT_EQ(jaw->Projectile ? jaw->Projectile->ID : -1, c.projectile) << c.scenario;
        EXPECT_EQ(jaw->Report, c.report) << c.scenario;
        EXPECT_EQ(jaw->Anim, c.anim) << c.scenario;
        // The other weapon and the warheads keep the rules' values.
        EXPECT_EQ(gun->Damage, 25) << c.scenario;
        // 40 percent, as the rules set it; a weapon whose section is absent from the scenario is
        // left alone.
        EXPECT_EQ(gun->Speed, 102) << c.scenario;
        EXPECT_EQ(WarheadTypeClass::Type_By_Index(1)->Spread, 6) << c.scenario;
    }
}

// The threats come from the projectile's two flags at the time of the call: air gives 4, ground
// gives 184, and both together give 188, their sum.
TEST(EffectTypes, AllowedThreatsFollowTheProjectile)
{
    GameHeaps heaps(Rules_With_All_Weapons(), true);
    WeaponTypeClass* weapon = WeaponTypeClass::Type_By_Index(0);
    BulletTypeClass* bullet = BulletTypeClass::Type_By_Index(2);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(bullet, nullptr);
    struct Case {
        bool air, ground;
        uint16_t threats;
    } cases[] = {{true, false, 4}, {true, true, 188}, {false, true, 184}, {false, false, 0}};
    // Assigned once, before the loop. The weapon points at the shared type, so flags changed
    // through bullet show in its next answer with nothing to refresh.
    weapon->Projectile = bullet;
    for (const Case& c : cases) {
        bullet->IsAntiAir = c.air;
        bullet->IsAntiGround = c.ground;
        EXPECT_EQ(weapon->Allowed_Threats(), c.threats) << c.air << c.ground;
    }
    // A weapon with no projectile can threaten nothing, and the call has to cope with the null
    // pointer.
    weapon->Projectile = nullptr;
    EXPECT_EQ(weapon->Allowed_Threats(), 0);
}

// Reads one section with many keys, then shorter ones into the same type, to show what an absent
// key does. Flags and ROT stay, but the image name does not.
TEST(EffectTypes, ProjectileSections)
{
    GameHeaps heaps(RulesClass(), true);
    // The lookup ignores case, so "HEATSEEKER" finds the type whose section is written
    // "[HeatSeeker]".
    BulletTypeClass* bullet = BulletTypeClass::Type_By_Index(BulletTypeClass::Type_From_Name("HEATSEEKER"));
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->ID, 5);

    // Kept for the check below: ROT=300 is above 255, and the reader leaves the old value instead
    // of storing the low 8 bits, which would be 44.
    const uint8_t turn = bullet->ROT;
    QVINIClass ini;
    Parse(ini,
          "[HeatSeeker]\nArm=$0Ah\nROT=300\nFrames=4\nHigh=yes\nShadow=no\nArcing=yes\nDropping=yes\nProximity=yes\n"
          "Animates=yes\nRanged=yes\nInaccuate=yes\nAA=yes\nAG=no\nASW=yes\nDegenerates=yes\nUnderWater=yes\n"
          "Parachuted=yes\nRotates=yes\nTranslucent=yes\nGigundo=yes\nImage=DRAGON\n");
    ASSERT_TRUE(bullet->Read_Rules_Section(ini));
    EXPECT_EQ(bullet->ROT, turn);  // more than its 8 bits hold: refused
    EXPECT_EQ(bullet->Frames, 4);
    EXPECT_TRUE(bullet->IsHigh && bullet->IsArcing && bullet->IsDropping && bullet->IsProximity &&
                bullet->IsAnimating && bullet->IsRanged && bullet->IsInaccurate && bullet->IsAntiAir &&
                bullet->IsAntiSub && bullet->IsDegenerating && bullet->IsUnderWater && bullet->IsParachuted &&
                bullet->IsTranslucent && bullet->IsGigundo);
    // IsNonRotating is the reverse of its key: "Rotates=yes" clears it. IsInviso has no key in
    // this section and stays clear.
    EXPECT_FALSE(bullet->IsShadow || bullet->IsAntiGround || bullet->IsNonRotating || bullet->IsInviso);
    EXPECT_STREQ(bullet->ImageName, "DRAGON");

    // A section with only "ROT" leaves every flag as it was, however often.
    QVINIClass rot;
    // Because IsNonRotating is stored reversed, handing the stored flag back as the default for
    // "Rotates" without turning it round would flip it on every reading. Repeated passes catch
    // that.
    Parse(rot, "[HeatSeeker]\nROT=7\n");
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_TRUE(bullet->Read_Rules_Section(rot));
        EXPECT_EQ(bullet->ROT, 7);
        EXPECT_FALSE(bullet->IsNonRotating) << pass;
        EXPECT_TRUE(bullet->IsHigh && bullet->IsAntiAir) << pass;
        EXPECT_FALSE(bullet->IsAntiGround) << pass;
        // Without "Image" the image is named "none".
        EXPECT_STREQ(bullet->ImageName, "none");
    }
    QVINIClass still;
    Parse(still, "[HeatSeeker]\nRotates=no\n");
    ASSERT_TRUE(bullet->Read_Rules_Section(still));
    // The same reversal the other way: "Rotates=no" sets the flag.
    EXPECT_TRUE(bullet->IsNonRotating);
    // Type 0 is "Invisible", which has no section in this INI, so the reading reports false.
    EXPECT_FALSE(BulletTypeClass::Type_By_Index(0)->Read_Rules_Section(still));
}

// The current directory for the length of a test.
class InDirectory {
public:
    // Old is set in the initializer list, before the body changes directory; set afterwards it
    // would hold the new path and the destructor would go nowhere. The directory belongs to the
    // whole process, so nested objects have to end in reverse order.
    explicit InDirectory(const std::string& path) : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // Runs on an early return from a failed ASSERT as well, so later tests start in the directory
    // they expect.
    ~InDirectory() { std::filesystem::current_path(Old); }

private:
    std::filesystem::path Old;
};

// Replaces any file of that name. Binary mode keeps the bytes exact, as text mode may translate
// line ends on some platforms, and the stream closes on return, so the data can be read back
// straight away.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

TEST(EffectTypes, ProjectileImagesLoadOnceFromLooseFiles)
{
    GameHeaps heaps(RulesClass(), true);
    testsupport::TempDir dir;
    // Declared after dir so that it is destroyed first: the process leaves the directory before
    // dir itself goes.
    InDirectory here(dir.Path());
    const std::string none = testsupport::Tiny_Shape('N');
    const std::string dragon = testsupport::Tiny_Shape('D');
    // The two shapes are built from different letters, so comparing bytes tells which file a type
    // loaded.
    Write(dir.File("none.SHP"), none);
    Write(dir.File("DRAGON.SHP"), dragon);
    QVINIClass ini;
    Parse(ini, "[HeatSeeker]\nImage=DRAGON\n[Invisible]\nInviso=yes\n[Cannon]\nROT=1\n");
    Read_Weapon_Rules(ini);
    // Has to follow the rules, because the image name and "Inviso" that it goes by come from them.
    BulletTypeClass::Init_Once();
    const BulletTypeClass* seeker = BulletTypeClass::Type_By_Index(5);
    // Stops here on null, since the comparison that follows would read through the pointer.
    ASSERT_NE(seeker->ImageData, nullptr);
    EXPECT_EQ(std::memcmp(seeker->ImageData, dragon.data(), dragon.size()), 0);
    // A type read with no "Image" looks for "none.SHP"; one never read
    // looks for ".SHP", which is not there.
    const void* cannon = BulletTypeClass::Type_By_Index(1)->ImageData;
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(std::memcmp(cannon, none.data(), none.size()), 0);
    // Type 6 has no section in the INI above, so it never got even the name "none". A file that is
    // not found leaves the pointer null.
    EXPECT_EQ(BulletTypeClass::Type_By_Index(6)->ImageData, nullptr);
    // An invisible type loads nothing, and clearing "Inviso" later does
    // not load it either.
    BulletTypeClass* invisible = BulletTypeClass::Type_By_Index(0);
    EXPECT_EQ(invisible->ImageData, nullptr);
    // This reading comes after Init_Once and changes the type's fields only; images are not
    // fetched by Read_Rules_Section.
    QVINIClass later;
    Parse(later, "[Invisible]\nInviso=no\nImage=DRAGON\n");
    invisible->Read_Rules_Section(later);
    EXPECT_EQ(invisible->ImageData, nullptr);
}

// Compares chosen rows of the built-in animation table field by field, then checks the lookups on
// names that several rows share.
TEST(AnimTypes, TableRowsAndLookups)
{
    GameHeaps heaps(RulesClass(), true);
    EXPECT_EQ(AnimTypes.Count(), ANIM_COUNT);
    struct Case {
        int type;
        const char* name;
        // Types that share a name differ in Start. "SAMFIRE" has 18 stages to a type: 26 starts at
        // 126, which is 7 times 18, and 32 starts at 18. "MINIGUN" does the same with 6 stages: 42
        // for type 34 and 6 for type 40. Damage is raw 8.8, so 8 is 1/32. Loops has to hold 65535.
        int size, biggest, damage_raw, delay, start, loop_start, loop_end, stages, loops;
        const char* sound;
        // The number of another animation type, or -1 for none: "ELECTRO" names 14.
        int chain;
        // One letter for each flag, in the order the loop below appends them: N, G, T, W, S, C, H.
        // A row written in another order fails even when its flags are right.
        const char* flags;
    } cases[] = {
        {0, "FBALL1", 67, 6, 0, 1, 0, 0, -1, -1, 1, "KABOOM25", -1, "NC"},
        {2, "FRAG1", 45, 3, 0, 1, 0, 0, -1, -1, 1, "KABOOM30", -1, "NGC"},
        {9, "NAPALM3", 78, 5, 0, 1, 0, 0, -1, -1, 1, "FIREBL3", -1, "S"},
        {13, "FIRE3", 23, 0, 8, 1, 0, 0, -1, -1, 2, nullptr, -1, "G"},
        {15, "FIRE1", 23, 0, 16, 1, 0, 0, -1, -1, 3, nullptr, -1, "GS"},
        {17, "GUNFIRE", 16, 0, 0, 1, 0, 0, 0, 1, 1, nullptr, -1, "GT"},
        {21, "BURN-L", 23, 13, 25, 2, 0, 30, 62, -1, 4, nullptr, -1, "GS"},
        {24, "BURN-L", 23, 13, 25, 2, 0, 30, 62, -1, 4, nullptr, 23, "GS"},
        {22, "BURN-S", 11, 13, 8, 2, 0, 30, 62, -1, 4, nullptr, 18, "G"},
        {25, "SAMFIRE", 55, 4, 0, 1, 0, 0, 0, 18, 0, nullptr, -1, ""},
        {26, "SAMFIRE", 55, 130, 0, 1, 126, 0, 0, 18, 0, nullptr, -1, ""},
        {32, "SAMFIRE", 55, 22, 0, 1, 18, 0, 0, 18, 0, nullptr, -1, ""},
        {34, "MINIGUN", 18, 0, 0, 1, 42, 0, 0, 6, 0, nullptr, -1, ""},
        {40, "MINIGUN", 18, 0, 0, 1, 6, 0, 0, 6, 0, nullptr, -1, ""},
        {41, "SMOKLAND", 32, 72, 0, 2, 0, 72, 91, -1, 255, nullptr, -1, "NG"},
        {51, "MOVEFLSH", 24, 0, 0, 1, 0, 0, 0, -1, 0, nullptr, -1, "NGWH"},
        {52, "FLMSPT", 42, 58, 0, 1, 0, 33, 99, 66, 65535, nullptr, -1, "NG"},
        {53, "ELECTRO", 16, 0, 0, 1, 0, 0, 3, -1, 5, nullptr, 14, "GSH"},
        {54, "PARACH", 32, 15, 0, 4, 0, 7, -1, -1, 15, nullptr, -1, ""},
        {58, "CORPSE3", 24, 1, 0, 15, 0, 0, 0, -1, 0, nullptr, -1, "NGTH"},
        {60, "ATOMSFX", 72, 19, 0, 1, 0, 0, 0, -1, 0, nullptr, -1, "SC"},
        {65, "SONARBOX", 48, 0, 0, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
        {69, "FLAK", 8, 7, 0, 1, 0, 0, -1, -1, 1, nullptr, -1, "N"},
        {76, "TQUAKE", 48, 0, 0, 2, 0, 0, 0, -1, 0, nullptr, -1, "N"},
    };
    for (const Case& c : cases) {
        const AnimTypeClass* type = AnimTypeClass::Type_By_Index(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(type->ID, c.type);
        EXPECT_EQ(type->Type, c.type);
        EXPECT_EQ(type->What_Am_I(), RTTI_ANIMTYPE);
        EXPECT_STREQ(type->IniName, c.name) << c.type;
        EXPECT_EQ(type->Size, c.size) << c.type;
        EXPECT_EQ(type->Biggest, c.biggest) << c.type;
        EXPECT_EQ(type->Damage.Raw(), c.damage_raw) << c.type;
        EXPECT_EQ(type->Delay, c.delay) << c.type;
        EXPECT_EQ(type->Start, c.start) << c.type;
        EXPECT_EQ(type->LoopStart, c.loop_start) << c.type;
        EXPECT_EQ(type->LoopEnd, c.loop_end) << c.type;
        EXPECT_EQ(type->Stages, c.stages) << c.type;
        EXPECT_EQ(type->Loops, c.loops) << c.type;
        // Sounds are compared through their names, so the rows do not depend on how sound effects
        // are numbered.
        EXPECT_EQ(type->Sound, c.sound ? Sound_Effect_By_Name(c.sound) : -1) << c.type;
        // Without this, a name that no sound has would give -1 on both sides above and pass
        // unnoticed.
        if (c.sound) {
            EXPECT_GE(type->Sound, 0) << c.sound;
        }
        EXPECT_EQ(type->ChainTo, c.chain) << c.type;
        std::string flags;
        if (type->IsNormalized) flags += 'N';
        if (type->IsGroundLayer) flags += 'G';
        if (type->IsTranslucent) flags += 'T';
        if (type->IsWhiteTrans) flags += 'W';
        if (type->IsScorcher) flags += 'S';
        if (type->IsCraterForming) flags += 'C';
        if (type->IsTheater) flags += 'H';
        // Comparing the whole string catches a flag that is set but not listed as well as one that
        // is missing.
        EXPECT_EQ(flags, c.flags) << c.type;
        EXPECT_TRUE(type->IsHarmlessSource && type->IsImmune && type->IsLogicObject);
        EXPECT_FALSE(type->IsSelectable || type->IsTargetable);
    }
    // Only the five theater types have a shape per theater.
    int theater = 0;
    // The rows above show three of these types, 51, 53 and 58; counting over the whole table finds
    // a stray flag in rows that are not listed.
    for (int type = 0; type < ANIM_COUNT; ++type) theater += AnimTypeClass::Type_By_Index(type)->IsTheater;
    EXPECT_EQ(theater, 5);

    EXPECT_EQ(AnimTypeClass::Type_From_Name("samfire"), 25);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("MINIGUN"), 33);
    // "BURN-S" is also the name of type 22 and "BURN-L" of type 24; the lowest number wins. Code
    // that needs one of the later types has to use its number.
    EXPECT_EQ(AnimTypeClass::Type_From_Name("BURN-S"), 19);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("burn-m"), 20);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("BURN-L"), 21);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("FBALL"), -1);
    EXPECT_EQ(AnimTypeClass::Type_From_Name(""), -1);
    EXPECT_EQ(AnimTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_STREQ(AnimTypeClass::Name_Of(-1), "");
    EXPECT_STREQ(AnimTypeClass::Name_Of(53), "ELECTRO");
    // The last type is 76, so 77 is the first number out of range. Name_Of still returns text
    // there, while Type_By_Index returns null.
    EXPECT_STREQ(AnimTypeClass::Name_Of(77), "");
    EXPECT_EQ(AnimTypeClass::Type_By_Index(77), nullptr);
    EXPECT_EQ(AnimTypeClass::Type_By_Index(-1), nullptr);

    EXPECT_EQ(Armor_By_Name("Heavy"), 3);
    EXPECT_EQ(Armor_By_Name("CONCRETE"), 4);
    // Armour 0 is also a usable slot of Verses, so an unknown armour name is treated as that
    // armour and not as an error.
    EXPECT_EQ(Armor_By_Name("steel"), 0);
    EXPECT_EQ(Armor_By_Name(nullptr), 0);
}

}  // namespace
