// Icon sets as the data kit writes them, stored and as IFF forms.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "library/iconset.h"
#include "library/memfile.h"
#include "tests/support/testsupport.h"
#include "tools/datakit/shapewriter.h"

namespace {

// Four stored icons serve a map of 3 x 2 = 6 cells, so the stored count and the map's count differ
// and a test can tell them apart. The map entry 255 names no stored icon, yet the check accepts
// it.
datakit::IconSetDesign Design()
{
    datakit::IconSetDesign d;
    d.MapWidth = 3;
    d.MapHeight = 2;
    for (int i = 0; i < 4; ++i) {
        datakit::Picture icon(24, 24);
        // The start value shifts by 31 for each icon (0, 31, 62, 93), so at any one position all
        // four icons differ and a read from the wrong icon's offset fails the comparison.
        for (int p = 0; p < 576; ++p) icon.Pixels[static_cast<size_t>(p)] = static_cast<uint8_t>((p + i * 31) & 0xFF);
        d.Icons.push_back(icon);
        d.Transparent.push_back(i == 2 ? 1 : 0);
    }
    d.Map = {0, 1, 255, 2, 3, 1};
    d.LandCodes = {0, 0, 10, 10, 6, 0};
    return d;
}

TEST(IconSet, StoredSetsReadInPlace)
{
    datakit::IconSetDesign d = Design();
    std::vector<uint8_t> set = datakit::Write_Icon_Set(d);
    ASSERT_TRUE(Icon_Set_Check(set.data(), set.size()));
    EXPECT_EQ(Icon_Width(set.data()), 24);
    EXPECT_EQ(Icon_Height(set.data()), 24);
    // The count follows the map, 3 x 2 = 6, and not the four icons stored.
    EXPECT_EQ(Icon_Count(set.data()), 6);
    EXPECT_EQ(Icon_Stored_Count(set.data()), 4);
    EXPECT_EQ(Icon_Set_Size(set.data()), static_cast<int32_t>(set.size()));
    EXPECT_EQ(Icon_Map_Width(set.data()), 3);
    EXPECT_EQ(Icon_Map_Height(set.data()), 2);
    EXPECT_EQ(std::memcmp(Icon_Set_Map(set.data()), d.Map.data(), 6), 0);
    EXPECT_EQ(std::memcmp(Icon_Set_Land_Codes(set.data()), d.LandCodes.data(), 6), 0);
    EXPECT_EQ(Icon_Set_Transparency(set.data())[2], 1);
    // An icon takes 24 x 24 = 576 bytes, so the last one starts at byte 1728 of the data.
    EXPECT_EQ(std::memcmp(Icon_Set_Data(set.data()) + 3 * 576, d.Icons[3].Pixels.data(), 576), 0);

    EXPECT_EQ(Icon_Set_Map(nullptr), nullptr);
    EXPECT_EQ(Icon_Count(nullptr), 0);
    EXPECT_EQ(Icon_Set_Data(nullptr), nullptr);
}

TEST(IconSet, CheckRefusesBrokenSets)
{
    std::vector<uint8_t> set = datakit::Write_Icon_Set(Design());
    // The loop stops short of the full size, since only a truncated set has to be refused.
    for (size_t cut = 0; cut < set.size(); cut += 13) EXPECT_FALSE(Icon_Set_Check(set.data(), cut)) << cut;
    std::vector<uint8_t> bad = set;
    // With four icons stored, 3 is the highest valid index and 4 the first beyond it.
    Icon_Set_Map(bad.data())[1] = 4;  // no stored icon 4
    EXPECT_FALSE(Icon_Set_Check(bad.data(), bad.size()));
    bad = set;
    bad[36] = 0xFF;  // the map outside the set
    EXPECT_FALSE(Icon_Set_Check(bad.data(), bad.size()));
    bad = set;
    bad[0] = 0;  // icons of no width
    EXPECT_FALSE(Icon_Set_Check(bad.data(), bad.size()));
}

TEST(IconSet, IffFormsLoadIntoTheStoredLayout)
{
    datakit::IconSetDesign d = Design();
    std::vector<uint8_t> iff = datakit::Write_Icon_Set_Iff(d);
    MemoryFileClass file(iff.data(), static_cast<int>(iff.size()));
    ASSERT_TRUE(file.Open(READ));
    // With no memory given the loader provides it, and Free_Icon_Set has to release it.
    void* set = Load_Icon_Set(file, nullptr, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Icon_Width(set), 24);
    EXPECT_EQ(Icon_Count(set), 6) << "the map's size";
    EXPECT_EQ(std::memcmp(Icon_Set_Map(set), d.Map.data(), 6), 0);
    EXPECT_EQ(Icon_Set_Transparency(set)[2], 1);
    EXPECT_EQ(std::memcmp(Icon_Set_Data(set) + 576, d.Icons[1].Pixels.data(), 576), 0);
    Free_Icon_Set(set);

    testsupport::TempDir dir;
    std::string path = dir.File("TILES.ICN");
    // The stream is a temporary: it closes at the end of this statement, so the file is complete
    // before the loader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(iff.data()), static_cast<std::streamsize>(iff.size()));
    set = Load_Icon_Set(path.c_str(), nullptr, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(std::memcmp(Icon_Set_Data(set), d.Icons[0].Pixels.data(), 576), 0);
    Free_Icon_Set(set);
    EXPECT_EQ(Load_Icon_Set(dir.File("NONE.ICN").c_str(), nullptr, 0), nullptr);

    // Caller memory: refused when short, used when enough.
    std::vector<uint8_t> memory(40 + 4 * 576 + 4 + 6);
    // The earlier load has moved the read position, so the file is rewound before each further
    // load.
    file.Seek(0, 0);
    // The buffer has 40 + 2304 + 4 + 6 = 2354 bytes, the exact need; 2353 must fail.
    EXPECT_EQ(Load_Icon_Set(file, memory.data(), static_cast<int32_t>(memory.size() - 1)), nullptr);
    file.Seek(0, 0);
    EXPECT_EQ(Load_Icon_Set(file, memory.data(), static_cast<int32_t>(memory.size())), memory.data());
    Free_Icon_Set(memory.data());  // not the loader's: nothing happens

    std::vector<uint8_t> wrong = iff;
    // An IFF form keeps its type in bytes 8 to 11, after the FORM id and the length.
    std::memcpy(wrong.data() + 8, "ILBM", 4);
    MemoryFileClass other(wrong.data(), static_cast<int>(wrong.size()));
    ASSERT_TRUE(other.Open(READ));
    EXPECT_EQ(Load_Icon_Set(other, nullptr, 0), nullptr);
    // A chunk that claims more than the form holds.
    wrong = iff;
    // The first chunk starts at byte 12 with a four-byte id. Its big-endian length follows, so
    // 0x7F in the top byte claims over two billion bytes.
    wrong[12 + 4] = 0x7F;
    MemoryFileClass overlong(wrong.data(), static_cast<int>(wrong.size()));
    ASSERT_TRUE(overlong.Open(READ));
    EXPECT_EQ(Load_Icon_Set(overlong, nullptr, 0), nullptr);
}

}  // namespace
