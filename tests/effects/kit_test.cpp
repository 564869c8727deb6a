// The effect types on the data kit's own data: every weapon finds its
// warhead and projectile, every animation and visible projectile its shape,
// with the frames the tables index.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/heapfixture.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "shell/soundfx.h"
#include "support/testsupport.h"
#include "terrain/theater.h"

namespace {

// The kit's archives open and cached as the game has them once a theater
// is loaded, and "RULES.INI" read from them.
class KitData : public ::testing::Test {
protected:
    // A failed ASSERT here ends only SetUp; gtest then skips the test body but still runs
    // TearDown, which therefore has to cope with Heaps still null and a partly filled Archives.
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::Data_Dir());
        // Read back after the change, so the path is absolute and a test that moves elsewhere can
        // return to it.
        DataDir = std::filesystem::current_path();
        for (const char* name : {"KORMVALE.MIX", "LOCAL.MIX", "MAIN.MIX", "VANTREL.MIX", "TEMPERAT.MIX", "SNOW.MIX",
                                 "INTERIOR.MIX", "SOUNDS.MIX"}) {
            Archives.push_back(std::make_unique<MixArchiveClass>(name, nullptr));
            ASSERT_TRUE(Archives.back()->Is_Listed()) << name;
        }
        // Caching starts at index 3, VANTREL.MIX; the three archives before it are only opened. A
        // name added to the list ahead of that one shifts which archives get cached.
        for (size_t i = 3; i < Archives.size(); ++i) ASSERT_TRUE(Archives[i]->Cache());
        QVFileClass file("RULES.INI");
        ASSERT_NE(RulesIni.Load(file, false), QVINIClass::LOAD_FAILED);
        RulesClass rules;
        // The current value is passed as the fallback, and both maximums must be read before the
        // heaps are built from them.
        rules.MaxWeapon = RulesIni.Get_Int("Maximums", "Weapon", rules.MaxWeapon);
        rules.MaxWarhead = RulesIni.Get_Int("Maximums", "Warhead", rules.MaxWarhead);
        Heaps = std::make_unique<GameHeaps>(rules, true);
        // Fills in weapon types that live in the heaps, so it has to follow their creation.
        Read_Weapon_Rules(RulesIni);
        // LastTheater is a global that outlives each test. With THEATER_NONE no theater counts as
        // loaded, so a test's first theater load is not skipped as a repeat.
        LastTheater = THEATER_NONE;
    }
    void TearDown() override
    {
        // The types' ImageData can point straight into a cached archive, so the types go before
        // the archives do.
        Heaps.reset();
        Archives.clear();
        LastTheater = THEATER_NONE;
        std::filesystem::current_path(Old);
    }

    std::filesystem::path Old;
    std::filesystem::path DataDir;
    std::vector<std::unique_ptr<MixArchiveClass>> Archives;
    QVINIClass RulesIni;
    std::unique_ptr<GameHeaps> Heaps;
};

TEST_F(KitData, EveryWeaponFindsItsWarheadProjectileSoundAndFlash)
{
    // The loops below index by number up to these counts, so a mismatch stops the test before any
    // type is looked up.
    ASSERT_EQ(WeaponTypes.Count(), WEAPON_COUNT);
    ASSERT_EQ(WarheadTypes.Count(), WARHEAD_COUNT);
    for (int number = 0; number < WEAPON_COUNT; ++number) {
        const WeaponTypeClass* weapon = WeaponTypeClass::Type_By_Index(number);
        ASSERT_NE(weapon, nullptr) << number;
        EXPECT_NE(weapon->Warhead, nullptr) << weapon->Name();
        EXPECT_NE(weapon->Projectile, nullptr) << weapon->Name();
        EXPECT_GT(weapon->Range, 0) << weapon->Name();
        EXPECT_GE(weapon->Burst, 1) << weapon->Name();
        EXPECT_NE(weapon->Allowed_Threats(), 0) << weapon->Name();
        // What the section names is found, and the sound has its file.
        char text[128];
        // A weapon whose section has no Report entry is skipped. One that names a sound must have
        // resolved it to an index of zero or more, and that is asserted because the index is used
        // to build the file name next.
        if (RulesIni.Get_String(weapon->Name(), "Report", "", text, sizeof(text)) > 0) {
            ASSERT_GE(weapon->Report, 0) << weapon->Name() << " " << text;
            char file[32];
            ASSERT_TRUE(Sound_Effect_File_Name(weapon->Report, 1, file, sizeof file));
            EXPECT_TRUE(QVFileClass(file).Exists()) << file;
        }
        if (RulesIni.Get_String(weapon->Name(), "Anim", "", text, sizeof(text)) > 0) {
            EXPECT_GE(weapon->Anim, 0) << weapon->Name() << " " << text;
        }
    }
    // The special entries the other code relies on.
    EXPECT_TRUE(WeaponTypeClass::Type_By_Index(WeaponTypeClass::Type_From_Name("Camera"))->IsCamera);
    EXPECT_LT(WeaponTypeClass::Type_By_Index(WeaponTypeClass::Type_From_Name("Heal"))->Damage, 0);
    EXPECT_TRUE(WeaponTypeClass::Type_By_Index(WeaponTypeClass::Type_From_Name("TeslaZap"))->IsCharged);
    // The flags are OR-ed over the whole table, so one projectile type per property is enough, and
    // one type may supply several.
    bool parachuted = false, dropping = false, under_water = false, anti_sub = false;
    for (int type = 0; type < BULLET_COUNT; ++type) {
        const BulletTypeClass* bullet = BulletTypeClass::Type_By_Index(type);
        parachuted |= bullet->IsParachuted;
        dropping |= bullet->IsDropping;
        under_water |= bullet->IsUnderWater;
        anti_sub |= bullet->IsAntiSub;
    }
    EXPECT_TRUE(parachuted && dropping && under_water && anti_sub);
    // The animation table's sounds have their files too.
    for (int type = 0; type < ANIM_COUNT; ++type) {
        const AnimTypeClass* anim = AnimTypeClass::Type_By_Index(type);
        // A negative Sound means the animation is silent, and it must not be used as an index.
        if (anim->Sound < 0) continue;
        std::string file = std::string(Sound_Effect_Name(anim->Sound)) + ".AUD";
        EXPECT_TRUE(QVFileClass(file.c_str()).Exists()) << file;
    }
    EXPECT_TRUE(QVFileClass("SUBSHOW1.AUD").Exists());
    EXPECT_TRUE(QVFileClass("SATTACT2.AUD").Exists());  // the satellite's report
    // Each kind of flight is some weapon's, and the atom bomb's warhead
    // explodes as the atom blast.
    bool arcing = false, dropped = false, chuted = false, homing = false, torpedo = false, anti_air = false;
    // This pass goes through the weapons rather than the projectile table, so a property held only
    // by a projectile that no weapon fires does not count.
    for (int number = 0; number < WEAPON_COUNT; ++number) {
        const BulletTypeClass* bullet = WeaponTypeClass::Type_By_Index(number)->Projectile;
        // The earlier check on Projectile is an EXPECT, which lets the test go on, so a null can
        // still arrive here.
        if (bullet == nullptr) continue;
        arcing |= bullet->IsArcing;
        // A projectile with both flags counts as chuted only; dropped needs one that falls without
        // a parachute.
        dropped |= bullet->IsDropping && !bullet->IsParachuted;
        chuted |= bullet->IsParachuted;
        homing |= bullet->ROT > 0;
        torpedo |= bullet->IsUnderWater;
        anti_air |= bullet->IsAntiAir;
    }
    EXPECT_TRUE(arcing && dropped && chuted && homing && torpedo && anti_air);
    EXPECT_EQ(WarheadTypeClass::Type_By_Index(WarheadTypeClass::Type_From_Name("Nuke"))->Explosion, 6);
}

TEST_F(KitData, EveryAnimationAndVisibleProjectileHasItsShape)
{
    // These calls set the ImageData pointers read below, and they need the fixture's archives
    // open.
    AnimTypeClass::Init_Once();
    BulletTypeClass::Init_Once();
    for (int number = 0; number < ANIM_COUNT; ++number) {
        const AnimTypeClass* type = AnimTypeClass::Type_By_Index(number);
        ASSERT_NE(type->ImageData, nullptr) << type->IniName;
        int frames = Keyframe_Count(type->ImageData);
        // Biggest is a frame index and must stay below the count, while LoopEnd may equal it as an
        // end bound: with 8 frames, Biggest reaches 7 at most and LoopEnd 8.
        EXPECT_LT(type->Biggest, frames) << type->IniName;
        EXPECT_LE(type->LoopEnd, frames) << type->IniName;
        EXPECT_LT(type->LoopStart, std::max(frames, 1)) << type->IniName;
        // Start offsets the run, so Start 4 with Stages 10 needs at least 14 frames. A Stages of
        // zero or less gives no fixed run to check.
        if (type->Stages > 0) {
            EXPECT_LE(type->Start + type->Stages, frames) << type->IniName;
        }
    }
    EXPECT_EQ(Keyframe_Count(AnimTypeClass::Type_By_Index(25)->ImageData), 144);
    EXPECT_EQ(Keyframe_Count(AnimTypeClass::Type_By_Index(33)->ImageData), 48);
    int visible = 0;
    for (int number = 0; number < BULLET_COUNT; ++number) {
        const BulletTypeClass* type = BulletTypeClass::Type_By_Index(number);
        // An invisible projectile must have no shape at all, and the continue keeps its null
        // pointer away from Keyframe_Count.
        if (type->IsInviso) {
            EXPECT_EQ(type->ImageData, nullptr) << type->IniName;
            continue;
        }
        ++visible;
        ASSERT_NE(type->ImageData, nullptr) << type->IniName << " " << type->ImageName;
        // A rotating projectile needs 32 facings for each animation frame, and a Frames of 0
        // counts as 1: rotating with Frames 0 gives 32, rotating with Frames 2 gives 64,
        // non-rotating with Frames 4 gives 4.
        int facings = type->IsNonRotating ? 1 : 32;
        EXPECT_EQ(Keyframe_Count(type->ImageData), facings * std::max(1, int(type->Frames))) << type->IniName;
    }
    // Keeps the loop from passing merely because nearly every type was marked invisible.
    EXPECT_GE(visible, 10);
    const void* lightning = MixArchiveClass::Retrieve("LITNING.SHP");
    ASSERT_NE(lightning, nullptr);
    EXPECT_EQ(Keyframe_Count(lightning), 8);
}

TEST_F(KitData, TheaterShapesFollowTheTheaterAndLooseFilesOnlyTheFirstLoad)
{
    AnimTypeClass::Init_Once();
    // Kept as the reference address of the archives' copy; later checks compare pointers with it,
    // not contents.
    const void* fireball = AnimTypeClass::Type_By_Index(0)->ImageData;
    ASSERT_NE(fireball, nullptr);
    for (int theater = 0; theater < THEATER_COUNT; ++theater) {
        AnimTypeClass::Load_Theater_Images(theater);
        // Recorded by the test itself, because the repeat check further down depends on it.
        LastTheater = theater;
        for (const char* name : {"MOVEFLSH", "ELECTRO", "CORPSE1", "CORPSE2", "CORPSE3"}) {
            const AnimTypeClass* type = AnimTypeClass::Type_By_Index(AnimTypeClass::Type_From_Name(name));
            std::string file = std::string(name) + "." + Theaters[theater].Suffix;
            ASSERT_NE(type->ImageData, nullptr) << file;
            EXPECT_EQ(type->ImageData, MixArchiveClass::Retrieve(file.c_str())) << file;
        }
        // Types without a theater shape keep their own.
        EXPECT_EQ(AnimTypeClass::Type_By_Index(0)->ImageData, fireball);
    }
    // The loaded theater again loads nothing.
    AnimTypeClass* corpse = AnimTypeClass::Type_By_Index(56);
    // The null serves as a marker: any real load would overwrite it. The check holds because the
    // loop's last pass left LastTheater at THEATER_INTERIOR.
    corpse->ImageData = nullptr;
    AnimTypeClass::Load_Theater_Images(THEATER_INTERIOR);
    EXPECT_EQ(corpse->ImageData, nullptr);

    // Loose files: a ".SHP" wins at start-up, a theater file never does.
    testsupport::TempDir dir;
    // Loose files are looked for in the current directory, so the test moves to where it writes
    // them.
    std::filesystem::current_path(dir.Path());
    {
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete on disk before Init_Once reads it.
        std::ofstream(dir.File("FBALL1.SHP"), std::ios::binary) << testsupport::Tiny_Shape('L');
        std::ofstream(dir.File("CORPSE1.SNO"), std::ios::binary) << testsupport::Tiny_Shape('L');
    }
    AnimTypeClass::Init_Once();
    ASSERT_NE(AnimTypeClass::Type_By_Index(0)->ImageData, nullptr);
    // Contents are compared here, since a shape read from a loose file has no archive address to
    // match.
    EXPECT_EQ(std::memcmp(AnimTypeClass::Type_By_Index(0)->ImageData, testsupport::Tiny_Shape('L').data(), 40), 0);
    // A loose shape cut short is passed over for the archives' copy.
    {
        std::ofstream(dir.File("FBALL1.SHP"), std::ios::binary | std::ios::trunc) << "LO";
    }
    AnimTypeClass::Init_Once();
    EXPECT_EQ(AnimTypeClass::Type_By_Index(0)->ImageData, fireball);
    // Clears the record so that the snow load is not taken for a repeat. The loose CORPSE1.SNO is
    // still in the current directory, yet the pointer must be the archive's.
    LastTheater = THEATER_NONE;
    AnimTypeClass::Load_Theater_Images(THEATER_SNOW);
    EXPECT_EQ(corpse->ImageData, MixArchiveClass::Retrieve("CORPSE1.SNO"));
    std::filesystem::current_path(DataDir);
}

// A scenario's theater, set by the map, brings the animations' theater
// shapes from the theater's own archive, and records it as loaded; an
// archive opened again for the same theater loads them again rather than
// leaving them pointing into the one that went.
TEST(TheaterShapes, TheMapsTheaterLoadsTheAnimationShapes)
{
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(testsupport::Data_Dir());
    {
        MixArchiveClass main("MAIN.MIX", nullptr);
        // Declared after the archive and so destroyed before it, which keeps the types from
        // outliving the data they point into.
        GameHeaps heaps(RulesClass(), true);
        LastTheater = THEATER_NONE;
        const AnimTypeClass* corpse = AnimTypeClass::Type_By_Index(AnimTypeClass::Type_From_Name("CORPSE2"));
        // The second THEATER_TEMPERATE is the point of the list: LastTheater already equals it,
        // but the archive has been deleted in between, so skipping the load would leave ImageData
        // dangling.
        for (int theater : {THEATER_SNOW, THEATER_TEMPERATE, THEATER_TEMPERATE}) {
            Map.Set_Theater(theater);
            std::string file = std::string("CORPSE2.") + Theaters[theater].Suffix;
            ASSERT_NE(TheaterArchive, nullptr);
            ASSERT_NE(corpse->ImageData, nullptr) << file;
            EXPECT_EQ(corpse->ImageData, MixArchiveClass::Retrieve(file.c_str())) << file;
            EXPECT_EQ(LastTheater, theater);
            // The archive goes and comes back: the shapes follow it.
            delete TheaterArchive;
            // The global must not keep the deleted address when Set_Theater runs again. Until then
            // the theater shapes' pointers are stale and must not be read.
            TheaterArchive = nullptr;
        }
        LastTheater = THEATER_NONE;
    }
    std::filesystem::current_path(old);
}

}  // namespace
