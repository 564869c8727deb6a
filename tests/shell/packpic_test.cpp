/*
 * Checks Read_Packed_Picture against files that datakit::Make_Compressed_Block_File builds in
 * memory and the fixture writes to a temporary directory. A seeded picture and palette are packed,
 * written to disk, read back through a DiskFileClass and compared byte for byte. Other tests spoil
 * a good file in chosen or random ways and expect a result of 0 or a length that fits the
 * destination. The reader's treatment of the file object is checked too: a file it opened itself
 * is closed again, one that was already open stays open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <list>
#include <random>

#include "library/diskfile.h"
#include "library/memory.h"
#include "shell/packpic.h"
#include "support/testsupport.h"
#include "tools/datakit/cpswriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The same seed gives the same bytes on each run, so a failure can be repeated.
Bytes Noise(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) b = uint8_t(random());
    return out;
}

// A picture whose first bytes expand from a handful of coded ones.
Bytes Picture()
{
    // The run of 192 equal bytes packs into very few and the noise hardly shrinks, so when
    // expanding in place the output soon gains on the coded bytes still to be read. In all 192 +
    // 8000 = 8192 bytes.
    Bytes out(192, 0x5A);
    Bytes noise = Noise(8000, 2);
    out.insert(out.end(), noise.begin(), noise.end());
    return out;
}

class PackedPicture : public ::testing::Test {
protected:
    const char* Write(const std::string& name, const Bytes& bytes)
    {
        std::string path = Dir.File(name);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        Names.push_back(path);
        // A std::list never moves its elements, so this pointer stays good when later calls add
        // more names.
        return Names.back().c_str();
    }

    testsupport::TempDir Dir;
    std::list<std::string> Names;  // the file objects keep pointers to the names
    Bytes Image = Picture();
    Bytes Palette = Noise(768, 3);
};

}  // namespace

TEST_F(PackedPicture, ExpandsWithItsPalette)
{
    Bytes bytes = datakit::Make_Compressed_Block_File(Image.data(), int(Image.size()), Palette.data(), 768);
    DiskFileClass file(Write("PALETTE.CPS", bytes));
    BufferClass work(20000), picture(int(Image.size()));
    Bytes palette(768);
    EXPECT_EQ(Read_Packed_Picture(&file, work, picture, palette.data()), int(Image.size()));
    EXPECT_EQ(Bytes(picture.Get_Buffer(), picture.Get_Buffer() + Image.size()), Image);
    EXPECT_EQ(palette, Palette);
    EXPECT_FALSE(file.Is_Open());  // opened here, so closed again

    // Without a palette buffer the palette is skipped; an open file stays open.
    ASSERT_TRUE(file.Open(READ));
    // A fresh buffer, so the picture left by the first read cannot make the comparison pass.
    BufferClass again(int(Image.size()));
    EXPECT_EQ(Read_Packed_Picture(&file, work, again), int(Image.size()));
    EXPECT_EQ(Bytes(again.Get_Buffer(), again.Get_Buffer() + Image.size()), Image);
    EXPECT_TRUE(file.Is_Open());
}

// With one buffer for both, a buffer that holds the picture is enough, and
// the expansion never overwrites coded bytes it has not read.
TEST_F(PackedPicture, WorkBufferMayBeTheDestination)
{
    for (uint8_t method : {uint8_t(COMP_METHOD_LCW), uint8_t(COMP_METHOD_STORED)}) {
        Bytes bytes = datakit::Make_Compressed_Block_File(Image.data(), int(Image.size()), Palette.data(), 768, method);
        DiskFileClass file(Write("ONE.CPS", bytes));
        BufferClass both(int(Image.size()));
        EXPECT_EQ(Read_Packed_Picture(&file, both, both), int(Image.size()));
        EXPECT_EQ(Bytes(both.Get_Buffer(), both.Get_Buffer() + Image.size()), Image);
    }
}

TEST_F(PackedPicture, BadFilesGiveNothing)
{
    Bytes good = datakit::Make_Compressed_Block_File(Image.data(), int(Image.size()), Palette.data(), 768);
    Bytes huge_palette = good;
    huge_palette[8] = 0xFF;  // extra length 0x7FFF: more than the file holds
    huge_palette[9] = 0x7F;
    Bytes negative_palette = good;
    // The low byte of 768 (0x0300) is 0, so the length becomes 0xFF00, which is -256 as a signed
    // 16-bit number.
    negative_palette[9] = 0xFF;
    Bytes damaged = good;
    ASSERT_GE(damaged.size(), 2100u);
    // Offset 2000 lies well past the header and the 768 palette bytes, so the damage falls in the
    // coded picture.
    std::fill(damaged.begin() + 2000, damaged.begin() + 2100, uint8_t(0xC5));
    Bytes count_too_small = good;
    count_too_small[0] = 5;
    count_too_small[1] = 0;
    struct Case {
        const char* Name;
        Bytes File;
        int Work;
        int Room;
    };
    // Each case breaks one thing and leaves the rest ample: the picture needs 8192 bytes of room,
    // so 8191 is one too few.
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + 5000), 20000, 8192},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 6), 20000, 8192},
        {"palette beyond the file", huge_palette, 20000, 8192},
        {"negative palette length", negative_palette, 20000, 8192},
        {"count below a header", count_too_small, 20000, 8192},
        {"damaged LCW data", damaged, 20000, 8192},
        {"picture larger than the destination", good, 20000, 8191},
        {"block larger than the work buffer", good, 1000, 8192},
    };
    for (const Case& c : cases) {
        DiskFileClass file(Write("BAD.CPS", c.File));
        BufferClass work(c.Work), picture(c.Room);
        Bytes palette(768);
        EXPECT_EQ(Read_Packed_Picture(&file, work, picture, palette.data()), 0) << c.Name;
        EXPECT_FALSE(file.Is_Open()) << c.Name;
    }
    // The name needs a variable of its own, since the file object keeps only the pointer.
    std::string missing_name = Dir.File("MISSING.CPS");
    DiskFileClass missing(missing_name.c_str());
    BufferClass work(100);
    EXPECT_EQ(Read_Packed_Picture(&missing, work, work), 0);
}

// Method 3 expands to nothing and leaves the destination as it was.
TEST_F(PackedPicture, NothingToExpand)
{
    Bytes bytes = datakit::Make_Compressed_Block_File(nullptr, 100, nullptr, 0, COMP_METHOD_NONE);
    DiskFileClass file(Write("NONE.CPS", bytes));
    BufferClass work(200), picture(100);
    // The fill makes any write to the destination show, though the call still returns the stated
    // length of 100.
    std::memset(picture.Get_Buffer(), 7, 100);
    EXPECT_EQ(Read_Packed_Picture(&file, work, picture), 100);
    EXPECT_EQ(Bytes(picture.Get_Buffer(), picture.Get_Buffer() + 100), Bytes(100, 7));
}

// Damaged and random files, read into buffers of exactly their sizes: the
// reader gives the picture's length or 0 and never writes outside them.
TEST_F(PackedPicture, GarbageNeverEscapesTheBuffers)
{
    std::mt19937 random(8);
    Bytes good = datakit::Make_Compressed_Block_File(Image.data(), int(Image.size()), Palette.data(), 768);
    for (int round = 0; round < 200; round++) {
        Bytes bytes = round % 4 == 0 ? Noise(random() % 1000, random()) : good;
        if (round % 4 != 0) {
            // The count runs down through 0, so a draw of 4 gives five changes; all fall in the
            // first 40 bytes, where the header is.
            for (int flips = int(random() % 5); flips >= 0; flips--) bytes[random() % 40] ^= uint8_t(random());
            // Odd rounds are also cut short. Of every four rounds one is pure noise, two are
            // damaged and cut, and one is damaged at full length.
            if (round % 2) bytes.resize(random() % bytes.size());
        }
        DiskFileClass file(Write("FUZZ.CPS", bytes));
        // Sizes from 0 to 8999 fall on both sides of the 8192 the picture needs, as the palette's
        // 0 to 799 do around 768.
        BufferClass work(int(random() % 9000)), picture(int(random() % 9000));
        Bytes palette(random() % 800);
        int size = Read_Packed_Picture(&file, work, picture, palette.empty() ? nullptr : palette.data(),
                                       int(palette.size()));
        // A length above 0 is allowed, because a change that touches only palette bytes leaves the
        // picture readable.
        EXPECT_TRUE(size >= 0 && size <= picture.Get_Size());
    }
}
