// The data set's cursors, title picture and theater tiles read back with
// the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <set>
#include <fstream>
#include <functional>

#include "library/diskfile.h"
#include "library/iconset.h"
#include "library/keyframe.h"
#include "library/lcw.h"
#include "library/memfile.h"
#include "library/pcx.h"
#include "library/shape.h"
#include "shell/packpic.h"
#include "tests/support/testsupport.h"
#include "tools/datakit/dialogart.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/shapeart.h"
#include "tools/datakit/terrainart.h"

namespace {

std::vector<uint8_t> Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The palette the menus stand in: the title picture's.
bool Title_Palette_Of(std::vector<uint8_t> title, uint8_t* palette)
{
    MemoryFileClass in(title.data(), static_cast<int>(title.size()));
    PCXInfo info;
    std::vector<uint8_t> pixels(640 * 400);
    return in.Open(READ) && Read_PCX_Header(in, info) && Read_PCX_Pixels(in, info, 400, pixels.data(), 640 * 400) &&
           Read_PCX_Palette(in, palette);
}

class ShapeData : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new testsupport::TempDir;
        ASSERT_TRUE(datakit::Write_Shape_Data(Dir->Path()));
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    static testsupport::TempDir* Dir;

    // Each frame of a keyframe file decoded: its pixels, width × height.
    static void For_Each_Frame(std::vector<uint8_t> file,
                               const std::function<void(int frame, const uint8_t* pixels, int size)>& look)
    {
        ASSERT_GE(file.size(), size_t(KEYFRAME_HEADER_SIZE));
        int size = Keyframe_Width(file.data()) * Keyframe_Height(file.data());
        for (int frame = 0; frame < Keyframe_Count(file.data()); ++frame) {
            std::vector<uint8_t> work(size_t(size) + 64);
            void* decoded = Decode_Keyframe(file.data(), file.size(), frame, work.data(), int32_t(work.size()));
            ASSERT_NE(decoded, nullptr) << frame;
            look(frame, static_cast<const uint8_t*>(Keyframe_Cache_Address(decoded)), size);
        }
    }
};
testsupport::TempDir* ShapeData::Dir = nullptr;

TEST_F(ShapeData, MouseShapesHoldEveryCursorFrame)
{
    std::vector<uint8_t> set = Read(Dir->File("MOUSE.SHP"));
    ASSERT_TRUE(Shape_Set_Check(set.data(), set.size()));
    ASSERT_GE(Shape_Frame_Count(set.data()), 214);
    for (const datakit::CursorDesign& c : datakit::CursorTable) {
        for (int first : {int(c.Frame), int(c.Small)}) {
            if (first < 0) continue;
            for (int i = 0; i < c.Count; ++i) {
                auto* shape = static_cast<uint8_t*>(Shape_From_Set(set.data(), first + i));
                ASSERT_NE(shape, nullptr) << first + i;
                EXPECT_LE(Shape_Width(shape), 48);
                EXPECT_LE(Shape_Full_Height(shape), 48);
                EXPECT_GT(c.X, -1);
                EXPECT_LT(c.X, Shape_Width(shape));
                EXPECT_LT(c.Y, Shape_Full_Height(shape));
                // Something is drawn in every frame.
                std::vector<uint8_t> data(static_cast<size_t>(Shape_Data_Length(shape)));
                ASSERT_EQ(LCW_Unpack(shape + SHAPE_HEADER_SIZE, data.data(), static_cast<int>(data.size()), 1 << 16),
                          static_cast<int>(data.size()));
                std::vector<uint8_t> pixels(static_cast<size_t>(Shape_Width(shape) * Shape_Full_Height(shape)));
                ASSERT_TRUE(Shape_Decode_Pixels(data.data(), static_cast<int>(data.size()), Shape_Width(shape),
                                                Shape_Full_Height(shape), nullptr, pixels.data()));
                EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 0; }), 10);
            }
        }
    }
}

TEST_F(ShapeData, TitlePictureIsAFullScreenPcx)
{
    std::vector<uint8_t> file = Read(Dir->File("TITLE.PCX"));
    MemoryFileClass in(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(in.Open(READ));
    PCXInfo info;
    ASSERT_TRUE(Read_PCX_Header(in, info));
    EXPECT_EQ(info.Width, 640);
    EXPECT_EQ(info.Height, 400);
    std::vector<uint8_t> pixels(640 * 400);
    ASSERT_TRUE(Read_PCX_Pixels(in, info, 400, pixels.data(), 640 * 400));
    uint8_t palette[768];
    ASSERT_TRUE(Read_PCX_Palette(in, palette));
    EXPECT_TRUE(std::all_of(palette, palette + 768, [](uint8_t c) { return c < 64; }));
}

TEST_F(ShapeData, TheaterTilesAreWholeIconSets)
{
    for (const char* name : {"CLEAR1.TEM", "CLEAR1.SNO", "CLEAR1.INT", "W1.TEM", "W2.TEM", "W1.SNO", "W2.SNO"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> set = Read(Dir->File(name));
        ASSERT_TRUE(Icon_Set_Check(set.data(), set.size()));
        EXPECT_EQ(Icon_Width(set.data()), 24);
        EXPECT_EQ(Icon_Height(set.data()), 24);
        EXPECT_EQ(Icon_Count(set.data()), Icon_Map_Width(set.data()) * Icon_Map_Height(set.data()));
    }
    std::vector<uint8_t> clear = Read(Dir->File("CLEAR1.TEM"));
    EXPECT_GE(Icon_Count(clear.data()), 16);
    std::vector<uint8_t> water = Read(Dir->File("W1.TEM"));
    EXPECT_EQ(Icon_Set_Land_Codes(water.data())[0], 10);
}

}  // namespace

// The dialog frame is drawn over the title in the menus and over the map in
// a mission: every colour its pieces use is the same in both palettes.
TEST_F(ShapeData, DialogPiecesLookTheSameOverTheTitleAndAMission)
{
    ASSERT_TRUE(datakit::Write_Dialog_Shapes(Dir->Path()));
    uint8_t menu[768];
    ASSERT_TRUE(Title_Palette_Of(Read(Dir->File("TITLE.PCX")), menu));
    for (int theater = 0; theater < 3; ++theater) {
        std::array<uint8_t, 768> game = datakit::Theater_Palette(theater);
        for (const char* name : {"DD-BKGND.SHP", "DD-EDGE.SHP", "DD-LEFT.SHP", "DD-RIGHT.SHP", "DD-TOP.SHP",
                                 "DD-BOTM.SHP", "DD-CRNR.SHP", "BTN-PLUS.SHP", "BTN-MINS.SHP",
                                 "BTN-UP.SHP", "BTN-DN.SHP", "BTN-ST.SHP", "BTN-PL.SHP"}) {
            SCOPED_TRACE(name);
            For_Each_Frame(Read(Dir->File(name)), [&](int frame, const uint8_t* p, int size) {
                std::set<int> wrong;
                for (int i = 0; i < size; ++i) {
                    int c = p[i];
                    if (c == 0) continue;
                    // A theater's tint shifts a ramp by a few levels (snow the most).
                    for (int k = 0; k < 3; ++k) {
                        if (std::abs(int(menu[c * 3 + k]) - int(game[size_t(c * 3 + k)])) > 12) wrong.insert(c);
                    }
                }
                EXPECT_TRUE(wrong.empty()) << "frame " << frame << ": colour " << *wrong.begin() << " differs";
            });
        }
    }
}

// The set-up dialogs list each player in her colour scheme over the title's
// palette; her units are drawn in the same scheme over a theater's. Every
// colour of the eight schemes players take (rows 0..7 of the colour grid,
// whose row 0 the house art is drawn in) looks the same in both.
TEST_F(ShapeData, PlayerColoursLookTheSameInTheMenusAndAMission)
{
    BufferClass work(320 * 200), grid(320 * 200);
    const std::string path = Dir->File("PALETTE.CPS");  // the file class keeps the name
    DiskFileClass file(path.c_str());
    ASSERT_EQ(Read_Packed_Picture(&file, work, grid), 320 * 200);
    uint8_t menu[768];
    ASSERT_TRUE(Title_Palette_Of(Read(Dir->File("TITLE.PCX")), menu));
    const uint8_t* cells = reinterpret_cast<const uint8_t*>(grid.Get_Buffer());
    for (int theater = 0; theater < 3; ++theater) {
        std::array<uint8_t, 768> game = datakit::Theater_Palette(theater);
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 16; ++column) {
                int c = cells[row * 320 + column];
                for (int k = 0; k < 3; ++k) {
                    // A theater's tint shifts a ramp by a few levels (snow the most).
                    EXPECT_LE(std::abs(int(menu[c * 3 + k]) - int(game[size_t(c * 3 + k)])), 12)
                        << "theater " << theater << ", scheme " << row << ", column " << column << ": colour " << c;
                }
            }
        }
    }
}

// The placement squares under a building that is being placed: the square
// of a cell it may stand on reads as green, that of a refused cell as red,
// in every theater's palette.
TEST_F(ShapeData, PlacementSquaresAreGreenWhereAllowedAndRedWhereRefused)
{
    ASSERT_TRUE(datakit::Write_Map_Data(Dir->Path()));
    std::vector<uint8_t> set = Read(Dir->File("TRANS.ICN"));
    ASSERT_TRUE(Icon_Set_Check(set.data(), set.size()));
    ASSERT_EQ(Icon_Count(set.data()), 3);
    int size = Icon_Width(set.data()) * Icon_Height(set.data());
    for (int theater = 0; theater < 3; ++theater) {
        std::array<uint8_t, 768> palette = datakit::Theater_Palette(theater);
        // Icon 0 allowed (green strongest), 2 refused (red strongest).
        for (auto [icon, strongest] : {std::pair{0, 1}, std::pair{2, 0}}) {
            SCOPED_TRACE(icon);
            const uint8_t* pixels = Icon_Set_Data(set.data()) + Icon_Set_Map(set.data())[icon] * size;
            int drawn = 0;
            for (int i = 0; i < size; ++i) {
                if (pixels[i] == 0) continue;
                drawn++;
                const uint8_t* rgb = &palette[size_t(pixels[i]) * 3];
                for (int k = 0; k < 3; ++k) {
                    if (k != strongest) { EXPECT_GE(rgb[strongest], rgb[k] + 24) << "colour " << int(pixels[i]); }
                }
            }
            EXPECT_GT(drawn, 0);
        }
    }
}

// Craters and scorch marks lie on the ground: in every theater's palette
// each colour they use belongs to a ramp that reads as brown or grey at its
// lightest (blue the weakest, the channels close together), never to a
// teal, red or other bright ramp, nor to the interface's own colours.
TEST_F(ShapeData, CratersAndScorchMarksAreDrawnInGroundColours)
{
    ASSERT_TRUE(datakit::Write_Terrain_Data(Dir->Path()));
    const char* const ext[3] = {"TEM", "SNO", "INT"};
    for (int theater = 0; theater < 3; ++theater) {
        std::array<uint8_t, 768> palette = datakit::Theater_Palette(theater);
        auto ground = [&](int c) {
            if (c < 16) return false;
            const uint8_t* rgb = &palette[size_t(16 + (c - 16) / 16 * 16 + 15) * 3];
            int r = rgb[0], g = rgb[1], b = rgb[2];
            return b <= r && b <= g && std::max({r, g, b}) - std::min({r, g, b}) <= 24;
        };
        for (const char* stem : {"CR1", "CR2", "CR3", "CR4", "CR5", "CR6", "SC1", "SC2", "SC3", "SC4", "SC5", "SC6"}) {
            std::string name = std::string(stem) + "." + ext[theater];
            SCOPED_TRACE(name);
            For_Each_Frame(Read(Dir->File(name)), [&](int frame, const uint8_t* p, int size) {
                std::set<int> wrong;
                int drawn = 0;
                for (int i = 0; i < size; ++i) {
                    if (p[i] == 0) continue;
                    drawn++;
                    if (!ground(p[i])) wrong.insert(p[i]);
                }
                EXPECT_GT(drawn, 0) << "frame " << frame;
                EXPECT_TRUE(wrong.empty()) << "frame " << frame << ": colour " << *wrong.begin();
            });
        }
    }
}
