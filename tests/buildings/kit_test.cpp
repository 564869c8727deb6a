// The building types on the data kit's own data: every type finds its
// shapes (per theater where it has theater shapes) with the frames its
// drawing picks, its icon when buildable, its build-up with its loop, and
// the rules give the kit's buildings what they need.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "buildings/buildingtype.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/heapfixture.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "support/testsupport.h"
#include "terrain/theater.h"

namespace {

class BuildingKit : public ::testing::Test {
protected:
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(testsupport::Data_Dir());
        for (const char* name : {"KORMVALE.MIX", "LOCAL.MIX", "MAIN.MIX", "VANTREL.MIX", "TEMPERAT.MIX", "SNOW.MIX",
                                 "INTERIOR.MIX"}) {
            Archives.push_back(std::make_unique<MixArchiveClass>(name, nullptr));
            ASSERT_TRUE(Archives.back()->Is_Listed()) << name;
        }
        for (size_t i = 3; i < Archives.size(); ++i) ASSERT_TRUE(Archives[i]->Cache());
        QVFileClass file("RULES.INI");
        ASSERT_NE(RulesIni.Load(file, false), QVINIClass::LOAD_FAILED);
        // A game a test before started keeps its types, their weapons
        // pointing into the weapons' heap that reading the rules makes
        // anew (the game reads its rules once): what it left goes first.
        for (const NamedHeap& heap : All_Heaps()) heap.Heap->Clear();
        RulesClass rules;
        ASSERT_TRUE(Read_Rules(rules, RulesIni));
        Heaps = std::make_unique<GameHeaps>(rules, true);
        for (int n = 0; n < BuildingTypes.Count(); ++n) BuildingTypes.Active_Ptr(n)->Read_Rules_Section(RulesIni);
        LastTheater = THEATER_NONE;
        BuildingTypeClass::Init_Once();
    }
    void TearDown() override
    {
        Heaps.reset();
        Archives.clear();
        LastTheater = THEATER_NONE;
        std::filesystem::current_path(Old);
    }

    // The highest main-shape frame the drawing of a type can pick, plus one.
    static int Frames_Needed(const BuildingTypeClass& type)
    {
        const std::string name = type.IniName;
        if (name == "SAM") return 35 + 35;              // facings and launch, then damaged
        if (type.HasTurret) return 32 + 32 + 64;          // facings, recoil, both damaged
        if (name == "SILO") return 4 + 5 + 1;            // fill, then damaged
        if (name == "HBOX") return 2 * type.Loop_End() + 1;  // another house's is a frame on
        return 2 * type.Loop_End();
    }

    std::filesystem::path Old;
    std::vector<std::unique_ptr<MixArchiveClass>> Archives;
    QVINIClass RulesIni;
    std::unique_ptr<GameHeaps> Heaps;
};

TEST_F(BuildingKit, EveryTypeFindsItsShapesIconAndBuildUp)
{
    int buildable = 0;
    for (int n = 0; n < BUILDING_COUNT; ++n) {
        const BuildingTypeClass& type = *BuildingTypeClass::Type_By_Index(n);
        SCOPED_TRACE(type.IniName);
        if (type.TechLevel != -1) {
            ++buildable;
            ASSERT_NE(type.IconData, nullptr);
            EXPECT_EQ(Keyframe_Count(type.IconData), 1);
        }
        if (type.IsTheaterImage || type.IsWall) continue;
        ASSERT_NE(type.ImageData, nullptr);
        EXPECT_GE(Keyframe_Count(type.ImageData), Frames_Needed(type));
        if (n == 43 || n == 44) continue;  // mines are laid, not built
        ASSERT_NE(type.Buildup_Data(), nullptr);
        const BuildingAnimControl& buildup = type.AnimControls[BANIM_BUILDUP];
        int frames = Keyframe_Count(type.Buildup_Data());
        EXPECT_GE(frames, 2);
        EXPECT_LE(frames, 42);
        EXPECT_EQ(buildup.Count, frames);
        // The whole build-up takes the rules' time.
        EXPECT_EQ(buildup.Rate, (Rules.BuildupTime * 900) / frames);
        EXPECT_GT(buildup.Rate, 0);
    }
    EXPECT_GE(buildable, 30);
    EXPECT_NE(WarFactoryOverlay, nullptr);
    EXPECT_GE(Keyframe_Count(WarFactoryOverlay), 4 + 5);
    EXPECT_NE(LightningShapes, nullptr);

    // A decoy is drawn as what it fakes but shows its own icon.
    const BuildingTypeClass& weap = *BuildingTypeClass::Type_By_Index(BUILDING_WEAP);
    const BuildingTypeClass& weaf = *BuildingTypeClass::Type_By_Index(BUILDING_WEAF);
    EXPECT_EQ(weaf.ImageData, weap.ImageData);
    EXPECT_EQ(weaf.Buildup_Data(), weap.Buildup_Data());
    EXPECT_EQ(weaf.IconData, MixArchiveClass::Retrieve("WEAFICON.SHP"));
    EXPECT_NE(weaf.IconData, weap.IconData);
}

TEST_F(BuildingKit, TheaterShapesComeWithTheTheater)
{
    int theatered = 0;
    for (int theater = 0; theater < THEATER_COUNT; ++theater) {
        BuildingTypeClass::Load_Theater_Images(theater);
        LastTheater = theater;
        for (int n = 0; n < BUILDING_COUNT; ++n) {
            const BuildingTypeClass& type = *BuildingTypeClass::Type_By_Index(n);
            if (!type.IsTheaterImage) continue;
            if (theater == 0) ++theatered;
            std::string file = std::string(type.IniName) + "." + Theaters[theater].Suffix;
            SCOPED_TRACE(file);
            ASSERT_NE(type.ImageData, nullptr);
            EXPECT_EQ(type.ImageData, MixArchiveClass::Retrieve(file.c_str()));
            EXPECT_GE(Keyframe_Count(type.ImageData), Frames_Needed(type));
            ASSERT_NE(type.Buildup_Data(), nullptr);
            int frames = Keyframe_Count(type.Buildup_Data());
            // A theater's build-up runs 75 frames, whatever the rules say.
            EXPECT_EQ(type.AnimControls[BANIM_BUILDUP].Count, frames);
            EXPECT_EQ(type.AnimControls[BANIM_BUILDUP].Rate, 75 / frames);
        }
    }
    EXPECT_EQ(theatered, 2 + 18 + 18);  // "HBOX", "MSLO" and the villages but "V19"
    // The loaded theater again loads nothing.
    BuildingTypeClass& hbox = *BuildingTypeClass::Type_By_Index(5);
    hbox.ImageData = nullptr;
    BuildingTypeClass::Load_Theater_Images(THEATER_COUNT - 1);
    EXPECT_EQ(hbox.ImageData, nullptr);
}

TEST_F(BuildingKit, RulesGiveTheBuildingsTheirWork)
{
    auto type = [](const char* name) {
        return BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name(name));
    };
    EXPECT_GT(type("PROC")->Storage, 0);
    EXPECT_GT(type("SILO")->Storage, 0);
    EXPECT_GT(type("POWR")->PowerOutput, 0);
    EXPECT_GT(type("WEAP")->PowerDrain, 0);
    EXPECT_TRUE(type("FACT")->HasBib);
    EXPECT_TRUE(type("FACT")->IsCapturable);
    EXPECT_TRUE(type("TSLA")->IsPowered);
    EXPECT_EQ(type("SPEN")->MovementKind, 4);  // water-bound
    for (const char* defence : {"PBOX", "HBOX", "GUN", "AGUN", "FTUR", "SAM", "TSLA"}) {
        EXPECT_NE(type(defence)->Primary, nullptr) << defence;
    }
    EXPECT_GT(type("FACT")->Cost, 0);
    EXPECT_GT(type("FACT")->MaxStrength, 0);
}

}  // namespace
