/*
 * Checks the template, overlay, smudge and terrain type tables against the game's real archives,
 * and the checks that decide whether an art file is usable. Each test first builds a TerrainWorld,
 * which opens the archives and sets a theater; that step fills in the types' ImageData, so nothing
 * about images or icon maps can be asked before it. A later Set_Theater changes the same type
 * objects in place. Pointers from From_Index therefore stay usable across a switch, while the
 * image behind them may change or become null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/iconset.h"
#include "terrain/terrainworld.h"
#include "terrain/theater.h"

namespace {

// Copies an offset list up to its REFRESH_EOL mark, so that a test can compare it whole, order
// included. A null list gives an empty vector, and no more than 300 entries are copied if the mark
// is missing.
std::vector<int16_t> List_Of(const int16_t* list)
{
    std::vector<int16_t> out;
    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL && i < 300; i++) out.push_back(list[i]);
    return out;
}

TEST(TemplateTypes, EachTheaterLoadsItsOwnIconSets)
{
    TerrainWorld world(THEATER_TEMPERATE);
    int loaded = 0;
    for (int i = 0; i < TEMPLATE_COUNT; i++) {
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(i);
        ASSERT_NE(type, nullptr);
        // Bit 0 of the mask is the temperate theater: masks 3 and 7 contain it, mask 4 does not.
        bool temperate = (type->TheaterMask & 1) != 0;
        EXPECT_EQ(type->ImageData != nullptr, temperate) << type->IniName;
        loaded += type->ImageData != nullptr;
    }
    // The count is index 0, indices 1 to 252 and indices 378 to 383: 1 + 252 + 6 = 259. The other
    // 141 templates are the interior ones.
    EXPECT_EQ(loaded, 259);
    // Clear ground is everywhere; the others exist in temperate and snow or
    // in the interior alone.
    for (int i = 1; i < TEMPLATE_COUNT; i++) {
        uint8_t mask = TemplateTypeClass::From_Index(i)->TheaterMask;
        EXPECT_TRUE(mask == 3 || mask == 4) << i;
    }
    EXPECT_EQ(TemplateTypeClass::From_Index(0)->TheaterMask, 7);
    // The size is noted before the switch because this type has no icon set in the interior. The
    // assertion below makes sure it is not zero, or the later comparison would prove nothing.
    const TemplateTypeClass* shore = TemplateTypeClass::From_Index(3);
    int columns = shore->Columns;
    int rows = shore->Rows;
    ASSERT_GT(columns * rows, 0);
    TerrainWorld::Set_Theater(THEATER_INTERIOR);
    for (int i = 0; i < TEMPLATE_COUNT; i++) {
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(i);
        bool interior = i == 0 || (i >= 253 && i <= 377) || i >= 384;
        EXPECT_EQ(type->ImageData != nullptr, interior) << type->IniName;
    }
    // A type of another theater keeps the size it had.
    EXPECT_EQ(shore->Columns, columns);
    EXPECT_EQ(shore->Rows, rows);
    EXPECT_EQ(shore->Land_Type(0), LAND_CLEAR);
}

TEST(TemplateTypes, NamesCornersLandAndCells)
{
    TerrainWorld world;
    EXPECT_EQ(TemplateTypeClass::From_Name("clear1"), 0);
    EXPECT_EQ(TemplateTypeClass::From_Name("SH02"), 4);
    EXPECT_EQ(TemplateTypeClass::From_Name("XTRA0016"), 399);
    // Templates report an unknown name as 0xFFFF, where the overlay, smudge and terrain lookups
    // give -1.
    EXPECT_EQ(TemplateTypeClass::From_Name("nothing"), 0xFFFF);
    EXPECT_EQ(TemplateTypeClass::From_Name(nullptr), 0xFFFF);
    const TemplateTypeClass* clear = TemplateTypeClass::From_Index(0);
    // The mask clears the low byte of each half of the coordinate, which is the position inside
    // the cell, so a cell's centre moves to its corner.
    EXPECT_EQ(clear->Placement_Coord(Cell_Center_Coord(CELL(300))), Cell_Center_Coord(CELL(300)) & 0xFF00FF00u);
    // W1 is water; a river and a beach by their land codes.
    EXPECT_EQ(TemplateTypeClass::From_Index(1)->Land_Type(0), LAND_WATER);
    EXPECT_EQ(TemplateTypeClass::From_Index(TemplateTypeClass::From_Name("RV01"))->Land_Type(0), LAND_RIVER);
    EXPECT_EQ(TemplateTypeClass::From_Index(TemplateTypeClass::From_Name("SH01"))->Land_Type(0), LAND_BEACH);
    // A template whose icon map leaves its last position empty occupies
    // every other position.
    for (int i = 3; i < 59; i++) {
        // The search stops at the first type with four or more positions, so just that one is
        // checked.
        const TemplateTypeClass* type = TemplateTypeClass::From_Index(i);
        int positions = type->Columns * type->Rows;
        if (positions < 4) continue;
        std::vector<int16_t> expected;
        // A map row is 128 cells, so position p becomes column plus 128 times row. For a 2 x 2
        // template with its last position empty the list is 0, 1, 128, and 129 is left out.
        for (int p = 0; p < positions - 1; p++) expected.push_back(int16_t(p % type->Columns + 128 * (p / type->Columns)));
        EXPECT_EQ(List_Of(type->Occupied_Cells()), expected) << type->IniName;
        EXPECT_EQ(type->Icon_Map_Entry(positions - 1), 255);
        break;
    }
    // Without an icon set a type covers nothing.
    TerrainWorld::Set_Theater(THEATER_INTERIOR);
    EXPECT_TRUE(List_Of(TemplateTypeClass::From_Index(3)->Occupied_Cells()).empty());
}

// Both templates end up in the same 48 pixel box, since 4 cells at 12 pixels and 2 cells at 24 are
// equally wide. The box starts 24 pixels left of and above the point given to Draw_Icon.
TEST(TemplateTypes, PickerDrawsLargeTemplatesAtHalfSize)
{
    TerrainWorld world;
    std::vector<uint8_t> pixels(640 * 400, 0);
    PixelBufferClass page(640, 400, pixels.data(), int32_t(pixels.size()));
    ViewPortClass* old = Set_Draw_Page(&page);
    // Wipes the page, draws the icon at its middle and returns left, top, width and height of the
    // pixels that are not 0. Anything drawn in colour 0 does not count.
    auto drawn_box = [&](const TemplateTypeClass* type) {
        std::fill(pixels.begin(), pixels.end(), 0);
        type->Draw_Icon(320, 200, 0, -1);
        // The limits start inside out, so that the first pixel found sets all four. If nothing is
        // drawn the width comes out as -640 and the height as -400, which no expected box can
        // match.
        int left = 640, right = -1, top = 400, bottom = -1;
        for (int y = 0; y < 400; y++) {
            for (int x = 0; x < 640; x++) {
                if (pixels[size_t(y * 640 + x)] == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return std::vector<int>{left, top, right - left + 1, bottom - top + 1};
    };
    // CLEAR1 is 4 x 4: half size, 12 pixels a cell, centred.
    EXPECT_EQ(drawn_box(TemplateTypeClass::From_Index(0)), (std::vector<int>{320 - 24, 200 - 24, 48, 48}));
    // W2 is 2 x 2: full size.
    EXPECT_EQ(drawn_box(TemplateTypeClass::From_Index(2)), (std::vector<int>{320 - 24, 200 - 24, 48, 48}));
    // The page and its pixels are locals, so the old draw page must be back before they go out of
    // scope.
    Set_Draw_Page(old);
}

TEST(OverlayTypes, TableNamesAndFlags)
{
    TerrainWorld world;
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("gold01"), 5);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("FENC"), 23);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("WWCRATE"), 24);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("nothing"), -1);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_STREQ(OverlayTypeClass::From_Index(23)->IniName, "FENC");
    EXPECT_STREQ(OverlayTypeClass::From_Index(24)->IniName, "WWCRATE");
    const OverlayTypeClass* brick = OverlayTypeClass::From_Index(2);
    EXPECT_TRUE(brick->IsWall && brick->IsHighWall && brick->IsTargetable);
    EXPECT_FALSE(brick->IsCrushable);
    EXPECT_TRUE(OverlayTypeClass::From_Index(0)->IsCrushable);
    EXPECT_TRUE(OverlayTypeClass::From_Index(4)->IsWooden);
    EXPECT_EQ(OverlayTypeClass::From_Index(24)->Land, LAND_WATER);
    // The rock pieces take the theater's file, the walls a plain shape.
    EXPECT_NE(OverlayTypeClass::From_Index(13)->ImageData, nullptr);
    EXPECT_TRUE(OverlayTypeClass::From_Index(13)->IsTheaterShape);
    EXPECT_NE(OverlayTypeClass::From_Index(0)->ImageData, nullptr);
    EXPECT_FALSE(OverlayTypeClass::From_Index(0)->IsTheaterShape);
    // Radar icons: 9 pixels a frame for the types with shapes.
    EXPECT_NE(OverlayTypeClass::From_Index(5)->Radar_Icon(0), nullptr);
    // Frame 0 has an icon and frame 12 has none, so a caller must be ready for null.
    EXPECT_EQ(OverlayTypeClass::From_Index(5)->Radar_Icon(12), nullptr);
}

TEST(OverlayTypes, EditorOffersOneGoldOneGemAndNoWalls)
{
    TerrainWorld world;
    Map.Clear_Choice_List();
    OverlayTypeClass::Add_All_To_Choice_List();
    std::vector<std::string> names;
    for (const ObjectTypeClass* type : Map.Choice_List()) names.push_back(type->IniName);
    // Order counts as well as content. FENC, index 23, is left out although WWCRATE, index 24, is
    // offered.
    EXPECT_EQ(names, (std::vector<std::string>{"GOLD01", "GEM01", "V12", "V13", "V14", "V15", "V16", "V17", "V18",
                                               "FPLS", "WCRATE", "SCRATE", "WWCRATE"}));
}

TEST(OverlayTypes, TheSameTheaterIsNotLoadedAgain)
{
    TerrainWorld world;
    OverlayTypeClass* gold = OverlayTypeClass::From_Index(5);
    ASSERT_NE(gold->ImageData, nullptr);
    // Clearing the pointer by hand makes a reload visible: it stays null after Init_Theater for
    // the current theater and is filled again after a real change.
    gold->ImageData = nullptr;
    OverlayTypeClass::Init_Theater(THEATER_TEMPERATE);
    EXPECT_EQ(gold->ImageData, nullptr);
    TerrainWorld::Set_Theater(THEATER_SNOW);
    EXPECT_NE(gold->ImageData, nullptr);
}

TEST(SmudgeTypes, NamesAndFootprints)
{
    TerrainWorld world;
    EXPECT_EQ(SmudgeTypeClass::Type_From_Name("bib3"), 14);
    EXPECT_EQ(SmudgeTypeClass::Type_From_Name("SC6"), 11);
    EXPECT_EQ(SmudgeTypeClass::Type_From_Name("nothing"), -1);
    EXPECT_EQ(SmudgeTypeClass::Type_From_Name(nullptr), -1);
    // Smudge footprints run column by column, each cell followed by the one below it, 128 further
    // on. Eight entries make this bib 4 x 2, and the next one is 3 x 2.
    EXPECT_EQ(List_Of(SmudgeTypeClass::From_Index(12)->Occupied_Cells()),
              (std::vector<int16_t>{0, 128, 1, 129, 2, 130, 3, 131}));
    EXPECT_EQ(List_Of(SmudgeTypeClass::From_Index(13)->Overlapped_Cells()),
              (std::vector<int16_t>{0, 128, 1, 129, 2, 130}));
    EXPECT_EQ(List_Of(SmudgeTypeClass::From_Index(0)->Occupied_Cells()), (std::vector<int16_t>{0}));
    // Craters keep where they fell.
    COORDINATE coord = XY_Coord(0x1234, 0x5678);
    // The low bytes 0x34 and 0x78 survive here, unlike with templates and trees, because the spot
    // inside the cell decides which crater is laid.
    EXPECT_EQ(SmudgeTypeClass::From_Index(0)->Placement_Coord(coord), coord);
    TerrainWorld::Set_Theater(THEATER_INTERIOR);
    EXPECT_NE(SmudgeTypeClass::From_Index(0)->ImageData, nullptr);
    EXPECT_NE(SmudgeTypeClass::From_Index(14)->ImageData, nullptr);
}

TEST(TerrainTypes, TheatersFootprintsAndCentre)
{
    TerrainWorld world(THEATER_SNOW);
    for (int i = 0; i < TERRAIN_COUNT; i++) {
        const TerrainTypeClass* type = TerrainTypeClass::From_Index(i);
        // Taken with the two loops below, indices 0 to 19 have shapes in temperate and snow, 20 to
        // 24 in snow alone, and 25 upwards in the interior alone.
        EXPECT_EQ(type->ImageData != nullptr, i < 25) << type->IniName;
    }
    TerrainWorld::Set_Theater(THEATER_INTERIOR);
    for (int i = 0; i < TERRAIN_COUNT; i++) {
        EXPECT_EQ(TerrainTypeClass::From_Index(i)->ImageData != nullptr, i >= 25) << i;
    }
    TerrainWorld::Set_Theater(THEATER_TEMPERATE);
    for (int i = 0; i < TERRAIN_COUNT; i++) {
        EXPECT_EQ(TerrainTypeClass::From_Index(i)->ImageData != nullptr, i < 20) << i;
    }
    EXPECT_EQ(TerrainTypeClass::Type_From_Name("t01"), 0);
    EXPECT_EQ(TerrainTypeClass::Type_From_Name("BOXES09"), 33);
    EXPECT_EQ(TerrainTypeClass::Type_From_Name("T04"), -1);
    EXPECT_TRUE(List_Of(TerrainTypeClass::From_Index(20)->Overlapped_Cells()).empty());
    // Read with 128 cells to a row, this is column 2 of the first row, columns 0 to 2 of the
    // second and columns 1 and 2 of the third (257 = 2 * 128 + 1).
    EXPECT_EQ(List_Of(TerrainTypeClass::From_Index(19)->Occupied_Cells()),
              (std::vector<int16_t>{2, 128, 129, 130, 257, 258}));
    const TerrainTypeClass* tree = TerrainTypeClass::From_Index(0);
    EXPECT_EQ(tree->Placement_Coord(XY_Coord(0x0A70, 0x0B20)), XY_Coord(0x0A00, 0x0B00));
    // A cell is 256 units, so 437 = 256 + 181 puts the tree's centre in the second row of its
    // picture, not in the cell it is placed at.
    EXPECT_EQ(tree->CenterOffset, XY_Coord(117, 437));
    EXPECT_EQ(tree->Armor, 1);
    EXPECT_EQ(tree->MaxStrength, 800);
    EXPECT_TRUE(TerrainTypeClass::From_Index(15)->IsImmune);
    EXPECT_FALSE(tree->IsImmune);
    ASSERT_NE(tree->RadarIcon, nullptr);
    EXPECT_EQ(tree->RadarIcon[0], 2);
    EXPECT_EQ(tree->RadarIcon[1], 2);
}

// A shape or icon set that does not hold what its header promises counts
// as missing.
TEST(TheaterFiles, DamagedFilesCountAsMissing)
{
    TerrainWorld world;
    int32_t size = 0;
    void* cached = nullptr;
    ASSERT_TRUE(MixArchiveClass::Locate("T01.TEM", &cached, nullptr, nullptr, &size));
    EXPECT_TRUE(Keyframe_Shape_Check(cached, size_t(size)));
    // The damage is done to a copy, because the located pointer leads into the cached archive that
    // other lookups share.
    std::vector<uint8_t> copy(static_cast<uint8_t*>(cached), static_cast<uint8_t*>(cached) + size);
    // Size is the length told to the check, which may be less than the buffer holds. Byte is the
    // offset to overwrite with Value, or -1 to leave the contents as they are.
    struct Case {
        const char* Why;
        size_t Size;
        int Byte;
        uint8_t Value;
    };
    const Case cases[] = {
        {"cut short", copy.size() - 10, -1, 0},
        {"no frames", copy.size(), 0, 0},
        {"no width", copy.size(), 6, 0},
        {"a frame past the end", copy.size(), KEYFRAME_HEADER_SIZE + 8 + 2, 0x7F},
        {"only the header", KEYFRAME_HEADER_SIZE, -1, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = copy;
        if (c.Byte >= 0) {
            bad[size_t(c.Byte)] = c.Value;
            // The frame count and the width are two bytes each, so the second byte is cleared too;
            // otherwise a value of 256 or more would not become zero.
            if (c.Byte == 0) bad[1] = 0;
            if (c.Byte == 6) bad[7] = 0;
        }
        EXPECT_FALSE(Keyframe_Shape_Check(bad.data(), c.Size)) << c.Why;
    }
    EXPECT_FALSE(Keyframe_Shape_Check(nullptr, 100));
    EXPECT_EQ(Find_Icon_Set("NOSUCH.TEM"), nullptr);
    EXPECT_NE(Find_Icon_Set("CLEAR1.TEM"), nullptr);
    // The file exists and passes as an icon set just above, so null here means that its contents
    // were refused, not that it was not found.
    EXPECT_EQ(Find_Keyframe_Shape("CLEAR1.TEM"), nullptr);
    // A set of plain shapes gets its own check: the kit's flag passes it,
    // an icon set or a keyframe shape does not.
    EXPECT_NE(Find_Shape_Set("FLAGFLY.SHP"), nullptr);
    EXPECT_EQ(Find_Keyframe_Shape("FLAGFLY.SHP"), nullptr);
    EXPECT_EQ(Find_Shape_Set("CLEAR1.TEM"), nullptr);
    EXPECT_EQ(Find_Shape_Set("T01.TEM"), nullptr);
}

}  // namespace
