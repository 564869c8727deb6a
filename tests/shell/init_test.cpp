// Game initialisation: the archives' search order, the plain text table
// beside the program, the colour schemes from the colour grid, and the
// shortage report.
#include "shell/init.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/blockfile.h"
#include "library/font.h"
#include "library/keyframe.h"
#include "library/memory.h"
#include "library/mix.h"
#include "library/palette.h"
#include "library/pcx.h"
#include "model/logic.h"
#include "model/object.h"
#include "model/qvfile.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/shapedraw.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "shellfixture.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "tools/datakit/cpswriter.h"
#include "tools/datakit/mixwriter.h"
#include "tools/datakit/shapewriter.h"
#include "tools/datakit/textwriter.h"
#include "ui/scheme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "shell/palettes.h"
#include <cstring>

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

void Write(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

void Write_Archive(const std::string& path, const std::vector<datakit::MixMember>& members)
{
    auto archive = datakit::Build_Mix(members, false);
    ASSERT_TRUE(archive);
    Write(path, *archive);
}

std::string Read_Game_File(const char* name)
{
    QVFileClass file(name);
    std::string text(static_cast<size_t>(file.Size() > 0 ? file.Size() : 0), '\0');
    file.Read(text.data(), static_cast<int>(text.size()));
    file.Close();
    return text;
}

TEST(Initialisation, TheArchiveOpenedFirstWins)
{
    GameScreen screen(false);
    Write_Archive(screen.Dir.File("KORMVALE.MIX"), {{"SAME.TXT", Bytes("boot")}, {"ONLY.TXT", Bytes("boot only")}});
    Write_Archive(screen.Dir.File("LOCAL.MIX"), {{"SAME.TXT", Bytes("local")}, {"LOCAL.TXT", Bytes("local")}});
    Write_Archive(screen.Dir.File("MAIN.MIX"), {{"SAME.TXT", Bytes("main")}, {"LOCAL.TXT", Bytes("main")},
                                                {"MAIN.TXT", Bytes("main only")}});
    Write_Archive(screen.Dir.File("SC01.MIX"), {{"MAIN.TXT", Bytes("expansion")}});
    Load_Builtin_Keys();
    Register_Boot_Archives();
    Register_Expansion_Archives();
    Register_Archives();
    EXPECT_EQ(Read_Game_File("SAME.TXT"), "boot");
    EXPECT_EQ(Read_Game_File("LOCAL.TXT"), "local");
    EXPECT_EQ(Read_Game_File("ONLY.TXT"), "boot only");
    EXPECT_EQ(Read_Game_File("MAIN.TXT"), "expansion");
    // The cached ones serve their files from memory.
    EXPECT_NE(MixArchiveClass::Retrieve("LOCAL.TXT"), nullptr);
    EXPECT_TRUE(MixArchiveClass::Find_By_Name("SC01.MIX")->Is_Cached());
    EXPECT_FALSE(MixArchiveClass::Find_By_Name("MAIN.MIX")->Is_Cached());
}

TEST(Initialisation, APlainTextTableBesideTheProgramOverridesTheArchives)
{
    GameScreen screen(false);
    auto packed = datakit::Build_Text_Table(std::vector<std::string>{"", "archive one"});
    auto plain = datakit::Build_Text_Table(std::vector<std::string>{"", "plain one"});
    auto debug = datakit::Build_Text_Table(std::vector<std::string>{"debug zero"});
    ASSERT_TRUE(packed && plain && debug);
    Write_Archive(screen.Dir.File("LOCAL.MIX"), {{"VANTREL.ENG", *packed}, {"DEBUG.ENG", *debug}});
    Write(screen.Dir.File("DEBUG.ENG"), *plain);
    Load_Builtin_Keys();
    Register_Boot_Archives();
    Load_Text_Tables();
    EXPECT_STREQ(Text_String(1), "archive one");
    // DEBUG.ENG always comes from the archives.
    EXPECT_STREQ(Text_String(1000), "debug zero");
    Write(screen.Dir.File("VANTREL.ENG"), *plain);
    Load_Text_Tables();
    EXPECT_STREQ(Text_String(1), "plain one");
    // A damaged plain table yields to the archive's.
    std::vector<uint8_t> damaged = *plain;
    damaged[0] = 0xFF;
    damaged[1] = 0x7F;
    Write(screen.Dir.File("VANTREL.ENG"), damaged);
    Load_Text_Tables();
    EXPECT_STREQ(Text_String(1), "archive one");
}

TEST(Initialisation, TheColourSchemesComeFromTheColourGrid)
{
    GameScreen screen(false);
    // The grid: colour 16 x i + k at column k, row i.
    std::vector<uint8_t> picture(320 * 200, 0);
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 16; ++k) picture[i * 320 + k] = static_cast<uint8_t>(16 * i + k);
    }
    uint8_t palette[768] = {};
    Write(screen.Dir.File("PALETTE.CPS"),
          datakit::Make_Compressed_Block_File(picture.data(), static_cast<int>(picture.size()), palette, 768));
    Load_Remap_Tables();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const ColorScheme& scheme = ColorSchemes[i];
        for (int c = 0; c < 256; ++c) EXPECT_EQ(scheme.RemapTable[c], c < 16 ? 16 * i + c : c) << c;
        EXPECT_EQ(scheme.BrightColor, 16 * i + 2);
        EXPECT_EQ(scheme.TextColor, 16 * i + 4);
        const uint8_t fonts[16] = {10, 9, 8, 4, 6, 0, 0, 6, 0, 0, 2, 3, 4, 5, 6, 7};
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(scheme.FontColors[k], k == 8 || k == 9 ? 0 : 16 * i + fonts[k]) << k;
        }
        // The box colours: shadow, fill, corners, highlight, frame, bright
        // text, extra bright and extra frame.
        const uint8_t boxes[8] = {10, 9, 8, 4, 6, 0, 0, 6};
        const uint8_t* box = &scheme.ShadowColor;
        for (int k = 0; k < 8; ++k) EXPECT_EQ(box[k], 16 * i + boxes[k]) << k;
    }
    const ColorScheme& eight = ColorSchemes[8];
    EXPECT_EQ(eight.BrightColor, 15);
    EXPECT_EQ(eight.TextColor, 9);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(eight.FontColors[k], 128 + k);
    const uint8_t eight_tail[8] = {11, 10, 10, 9, 10, 15, 11, 11};
    EXPECT_EQ(std::memcmp(&eight.ShadowColor, eight_tail, 8), 0);
    const ColorScheme& metal = ColorSchemes[SCHEME_METAL];
    EXPECT_EQ(metal.BrightColor, 83);
    EXPECT_EQ(metal.TextColor, 87);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(metal.RemapTable[c], c);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(metal.FontColors[k], 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(metal.FontColors[10 + k], 89 + k);
    const uint8_t metal_tail[8] = {95, 94, 93, 89, 91, 85, 85, 91};
    EXPECT_EQ(std::memcmp(&metal.ShadowColor, metal_tail, 8), 0);
    const ColorScheme& grey = ColorSchemes[SCHEME_GREY];
    const uint8_t grey_fonts[16] = {0, 128, 12, 13, 14, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    EXPECT_EQ(std::memcmp(grey.FontColors, grey_fonts, 16), 0);
    EXPECT_EQ(grey.BrightColor, 4);
    EXPECT_EQ(grey.TextColor, 128);
    EXPECT_EQ(grey.RemapTable[200], 4);
    EXPECT_EQ(grey.ShadowColor, 4);
    EXPECT_EQ(grey.FillColor, 0);
    EXPECT_EQ(grey.ExtraBrightColor, 128);
    EXPECT_EQ(GadgetScheme, &ColorSchemes[6]);
    EXPECT_EQ(DefaultTextScheme, &ColorSchemes[2]);
}

TEST(Initialisation, TheDataSetStartsWithItsTypesRulesAndSchemes)
{
    GameScreen screen;
    EXPECT_TRUE(Initialize_Game());
    EXPECT_EQ(WarheadTypes.Count(), 8);
    EXPECT_EQ(WeaponTypes.Count(), 34);
    EXPECT_EQ(Check_Heap_Shortages(), "");
    EXPECT_NE(GameFonts[FONT_8POINT], nullptr);
    EXPECT_NE(Text_String(1), nullptr);
    EXPECT_NE(SpeechBuffer, nullptr);
    // The grid of the data set gives every scheme its colours.
    EXPECT_NE(ColorSchemes[6].BrightColor, 0);
    EXPECT_EQ(GamePalette, InterfacePalette);
    EXPECT_FALSE(InterfacePalette == BlackPalette);
    // The title faded in from white: it stands on the screen with the
    // interface palette as the hardware's, through the player's picture
    // settings (neutral here: at most a step off by the colour conversion).
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        EXPECT_LE(std::abs(ActivePalette[i].Red - InterfacePalette[i].Red), 1) << i;
        EXPECT_LE(std::abs(ActivePalette[i].Green - InterfacePalette[i].Green), 1) << i;
        EXPECT_LE(std::abs(ActivePalette[i].Blue - InterfacePalette[i].Blue), 1) << i;
    }
    PixelBufferClass title(640, 400, nullptr);
    Load_PCX_Into_View("TITLE.PCX", title, nullptr);
    // The screen held locked while it is read: each lock let go of shows
    // the whole picture again, thousands of times over for one reading.
    int differing = 0;
    ASSERT_TRUE(VisibleView.Lock());
    for (int y = 0; y < 400; y += 7) {
        for (int x = 0; x < 640; x += 5) differing += Get_View_Pixel(VisibleView, x, y) != Get_View_Pixel(title, x, y);
    }
    VisibleView.Unlock();
    // Only where the cursor may stand.
    EXPECT_LT(differing, 100);
    EXPECT_NE(Get_View_Pixel(title, 320, 200) | Get_View_Pixel(title, 100, 300), 0);
    // The one-time set-up of the screen chain and of the types: every
    // soldier has its shape and icon, and the effects theirs.
    EXPECT_EQ(Map.Cells.Length(), MAP_CELL_TOTAL);
    EXPECT_NE(SelectShapes, nullptr);
    EXPECT_NE(AnimTypeClass::Type_By_Index(0)->ImageData, nullptr);
    EXPECT_NE(BulletTypeClass::Type_By_Index(1)->ImageData, nullptr);
    for (int type = 0; type < INFANTRY_COUNT; ++type) {
        SCOPED_TRACE(type);
        EXPECT_NE(InfantryTypeClass::Type_By_Index(type)->ImageData, nullptr);
        EXPECT_NE(InfantryTypeClass::Type_By_Index(type)->IconData, nullptr);
    }
    const uint8_t interface_colours[6] = {13, 12, 14, 15, 14, 15};
    EXPECT_EQ(std::memcmp(Second_Font_Color_Table() + 6, interface_colours, 6), 0);
    EXPECT_EQ(Font_Color_Table()[0], 15);
    EXPECT_EQ(Font_Color_Table()[1], 14);
    // The cycle stopwatches exist on this processor class only.
    EXPECT_EQ(Benchmarks != nullptr, Processor_Type() == 2);
    if (Benchmarks != nullptr) {
        uint32_t readings = Benchmarks[BENCH_RULES].Samples;  // a packed record
        EXPECT_EQ(readings, 1u);
    }
}

// The game freed and started again in the same run: its types are made
// afresh, and the first map in the theater the last game ended in gives
// them their theater shapes as the first map of the run did.
TEST(Initialisation, AStartAfterTheGameDataWasFreedLoadsTheTheaterShapesAgain)
{
    GameScreen screen;
    auto expect_theater_shapes = [] {
        const BuildingTypeClass* church = BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("V01"));
        ASSERT_NE(church, nullptr);
        EXPECT_NE(church->ImageData, nullptr);
        const TerrainTypeClass* tree = TerrainTypeClass::From_Index(TerrainTypeClass::Type_From_Name("T01"));
        ASSERT_NE(tree, nullptr);
        EXPECT_NE(tree->ImageData, nullptr);
        EXPECT_EQ(LastTheater, THEATER_TEMPERATE);
    };
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Initialize_Game());
        Map.Set_Theater(THEATER_TEMPERATE);
        expect_theater_shapes();
        Free_Game_Data();
    }
}

// Each start reads its shapes into fresh memory: the frame cache's ids of
// the last start's files are given back with them, so that a start after
// one that used up every id still caches its frames.
TEST(Initialisation, AStartAfterTheGameDataWasFreedCachesItsShapesAgain)
{
    GameScreen screen;
    const bool cache = KeyframeCacheOn;
    KeyframeCacheOn = true;
    static uint8_t work[65536];
    std::vector<uint8_t> tiny = datakit::Write_Keyframes({datakit::Picture(2, 2, 7)}, {datakit::FrameKind::KEY});
    std::vector<std::vector<uint8_t>> files;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Initialize_Game());
        const void* rifle = MixArchiveClass::Retrieve("E1.SHP");
        ASSERT_NE(rifle, nullptr);
        void* shape = const_cast<void*>(rifle);
        auto* record = static_cast<KeyframeRecord*>(
            Decode_Keyframe(shape, size_t(Keyframe_File_Size(rifle)), 0, work, int32_t(sizeof work)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->InTemporaryPool, 0);
        // The rest of the ids go to files of this start.
        while (Keyframe_Cache_State().NextPermanentId < KEYFRAME_PERMANENT_IDS) {
            files.push_back(tiny);
            ASSERT_NE(Decode_Keyframe(files.back().data(), files.back().size(), 0, work, int32_t(sizeof work)), nullptr);
        }
        Free_Game_Data();
    }
    Reset_Keyframe_Cache();
    KeyframeCacheOn = cache;
}

// Another player's spy shows as a rifleman, in every start the same: its
// shape is the one in this start's archives, not one freed with the last.
TEST(Initialisation, AnotherPlayersSpyIsDrawnFromThisStartsArchives)
{
    GameScreen screen;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Initialize_Game());
        PlayerPtr = new HouseClass(HOUSE_GREECE);
        new HouseClass(HOUSE_USSR);
        InfantryClass* spy = new InfantryClass(INFANTRY_SPY, HOUSE_USSR);
        ASSERT_NE(spy, nullptr);
        ASSERT_FALSE(spy->IsOwnedByPlayer);
        const void* rifle = MixArchiveClass::Retrieve("E1.SHP");
        ASSERT_NE(rifle, nullptr);
        EXPECT_EQ(spy->Image_Data(), rifle);
        delete spy;
        HouseClass::Clear_All();
        Free_Game_Data();
    }
}

// The shapes the types and their kinds share lay in the archives the game
// data closes: once it is freed nothing points there, and the next start
// takes them from its own archives, the lightning and the turrets (loaded
// only while still unknown) among them.
TEST(Initialisation, AStartAfterTheGameDataWasFreedLoadsTheSharedShapesAgain)
{
    GameScreen screen;
    const BuildingTypeClass* factory = nullptr;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(Initialize_Game());
        for (auto [shape, name] : {std::pair{LightningShapes, "LITNING.SHP"}, {WarFactoryOverlay, "WEAP2.SHP"},
                                   {TurretShape, "TURR.SHP"}, {SamShape, "SSAM.SHP"}, {GunShape, "MGUN.SHP"},
                                   {WakeShape, "WAKE.SHP"}, {LRotorShape, "LROTOR.SHP"}}) {
            SCOPED_TRACE(name);
            const void* loaded = MixArchiveClass::Retrieve(name);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(shape, loaded);
        }
        factory = BuildingTypeClass::Type_By_Index(BUILDING_WEAP);
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory->ImageData, MixArchiveClass::Retrieve("WEAP.SHP"));
        EXPECT_NE(factory->IconData, nullptr);
        EXPECT_NE(factory->BuildupData, nullptr);
        Free_Game_Data();
        for (const void* shape : {LightningShapes, WarFactoryOverlay, TurretShape, SamShape, GunShape, WakeShape,
                                  LRotorShape, RRotorShape, factory->ImageData, factory->IconData,
                                  factory->BuildupData}) {
            EXPECT_EQ(shape, nullptr);
        }
        for (int number = 0; number < InfantryTypes.Count(); ++number) {
            EXPECT_EQ(InfantryTypes.Active_Ptr(number)->ImageData, nullptr) << number;
        }
    }
}

// A start after the game data was freed reads the rules file as it is
// then: a section the last start's file had and this one's lacks is gone,
// and so is the rotation it gave a theme.
TEST(Initialisation, AStartAfterTheGameDataWasFreedReadsTheRulesFileAfresh)
{
    GameScreen screen;
    ASSERT_TRUE(Initialize_Game());
    const std::string rules = Read_Game_File("RULES.INI");
    ASSERT_NE(rules.find("[General]"), std::string::npos);
    const int map = ThemePlayer.Theme_By_Name("MAP");
    ASSERT_GE(map, 0);
    const int map_scenario = ThemePlayer.Theme_Scenario(map);
    const uint32_t map_owners = ThemePlayer.Theme_Owners(map);
    Free_Game_Data();
    const std::string loose = screen.Dir.File("RULES.INI");
    // The map theme put in rotation from scenario 7, beside what the
    // file's own theme section names.
    std::string changed = rules;
    const size_t themes = changed.find("[ThemeControl]");
    if (themes == std::string::npos) changed += "\n[ThemeControl]\nMAP=7,soviet\n";
    else changed.insert(changed.find('\n', themes) + 1, "MAP=7,soviet\n");
    std::ofstream(loose, std::ios::binary) << changed << "\n[Mars]\nCost=3\n";
    ASSERT_TRUE(Initialize_Game());
    EXPECT_TRUE(RulesINI.Is_Present("Mars"));
    EXPECT_EQ(ThemePlayer.Theme_Scenario(map), 7);
    Free_Game_Data();
    std::filesystem::remove(loose);
    ASSERT_TRUE(Initialize_Game());
    EXPECT_FALSE(RulesINI.Is_Present("Mars"));
    EXPECT_TRUE(RulesINI.Is_Present("General"));
    EXPECT_EQ(ThemePlayer.Theme_Scenario(map), map_scenario);
    EXPECT_EQ(ThemePlayer.Theme_Owners(map), map_owners);
}

// What the game freed is not drawn from: the screen drawn after the game
// data went (its sidebar, tabs, power bar and radar among it) reads
// nothing of the closed archives.
TEST(Initialisation, TheScreenDrawnAfterTheGameDataWasFreedReadsNoneOfIt)
{
    GameScreen screen;
    ASSERT_TRUE(Initialize_Game());
    Map.Set_Theater(THEATER_TEMPERATE);
    Map.Activate(1);
    Map.Mark_For_Redraw(true);
    Map.Render();
    Free_Game_Data();
    Map.Mark_For_Redraw(true);
    Map.Render();
    Map.Activate(0);
}

}  // namespace
