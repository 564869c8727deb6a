// PCX pictures: the run-length code, the header checks, and pictures that
// an independent reader and writer (ImageMagick's convert) exchange with us.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/buffer.h"
#include "library/diskfile.h"
#include "library/memfile.h"
#include "library/pcx.h"
#include "tests/library/file_support.h"
#include "tests/support/testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& line)
{
    // At worst a pixel takes two bytes, a count and a value, so twice the line is enough. The
    // result is then cut to the length the encoder reports.
    Bytes out(2 * line.size() + 2);
    out.resize(static_cast<size_t>(PCX_Encode_Line(line.data(), static_cast<int>(line.size()), out.data())));
    return out;
}

// A whole file in memory: our header, the lines, the palette.
Bytes Make_File(const Bytes& pixels, int width, int height, const uint8_t* palette)
{
    // The extra 1000 bytes leave room for the palette and its marker byte behind the pixels. The
    // memory file writes straight into this vector, so it must not be resized until the writing is
    // done.
    Bytes file(PCX_HEADER_SIZE + 2 * pixels.size() + 1000);
    MemoryFileClass out(file.data(), static_cast<int>(file.size()));
    Write_PCX_Pixels(out, pixels.data(), width, height, width, palette);
    file.resize(static_cast<size_t>(out.Size()));
    return file;
}

// A count byte is 0xC0 plus the length, and the encoder stops a run at 47 (0xEF): 100 equal pixels
// become 47, 47 and 6. A single pixel of 0xC0 or more would look like a count, so it is written as
// a run of one. A lone smaller pixel stands for itself, as the 48th does in the last case.
TEST(Pcx, RunLengthCode)
{
    EXPECT_EQ(Encode(Bytes(100, 7)), (Bytes{0xEF, 7, 0xEF, 7, 0xC6, 7}));
    EXPECT_EQ(Encode(Bytes{0xC3}), (Bytes{0xC1, 0xC3}));
    EXPECT_EQ(Encode(Bytes{0x12}), (Bytes{0x12}));
    EXPECT_EQ(Encode(Bytes{1, 2, 2, 0xC0, 0xFF, 0xFF}), (Bytes{1, 0xC2, 2, 0xC1, 0xC0, 0xC2, 0xFF}));
    EXPECT_EQ(Encode(Bytes(47, 3)), (Bytes{0xEF, 3}));
    EXPECT_EQ(Encode(Bytes(48, 3)), (Bytes{0xEF, 3, 3}));
}

TEST(Pcx, WrittenFilesReadBack)
{
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>((i * 7) % 64);
    // The formula would give 35 here; 63 puts the largest component at a known place for the check
    // of the stored value.
    palette[5] = 63;
    Bytes pixels(37 * 11);
    // The first 20 columns form a run of a value that needs a count byte, and the others vary, so
    // both forms of the code occur in a line.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 37 < 20 ? 0xC7 : (i * 13) & 0xFF);
    Bytes file = Make_File(pixels, 37, 11, palette);
    // The palette takes the last 768 bytes of the file, and the byte 12 in front of it marks it.
    EXPECT_EQ(file[file.size() - 769], 12);
    EXPECT_EQ(file[file.size() - 768 + 5], 252) << "6-bit 63 is stored as 252";

    MemoryFileClass in(file.data(), static_cast<int>(file.size()));
    ASSERT_TRUE(in.Open(READ));
    PCXInfo info;
    ASSERT_TRUE(Read_PCX_Header(in, info));
    EXPECT_EQ(info.Width, 37);
    EXPECT_EQ(info.Height, 11);
    Bytes got(pixels.size());
    ASSERT_TRUE(Read_PCX_Pixels(in, info, 11, got.data(), static_cast<int32_t>(got.size())));
    EXPECT_EQ(got, pixels);
    uint8_t back[768];
    ASSERT_TRUE(Read_PCX_Palette(in, back));
    EXPECT_EQ(std::memcmp(back, palette, 768), 0);
}

TEST(Pcx, HeaderAndBoundsChecks)
{
    Bytes pixels(10 * 4, 9);
    Bytes file = Make_File(pixels, 10, 4, nullptr);
    // Takes the bytes by value, so a case can be opened and read without touching the caller's
    // copy.
    auto header_of = [](Bytes f) {
        MemoryFileClass in(f.data(), static_cast<int>(f.size()));
        in.Open(READ);
        PCXInfo info;
        return Read_PCX_Header(in, info);
    };
    EXPECT_TRUE(header_of(file));
    // The damaged copies start from the good file again, so a refusal can come only from the field
    // just changed.
    Bytes bad = file;
    bad[3] = 4;
    EXPECT_FALSE(header_of(bad)) << "4 bits per pixel";
    bad = file;
    bad[1] = 3;
    EXPECT_FALSE(header_of(bad));
    bad = file;
    bad[8] = 0xFF;
    bad[9] = 0xFF;  // x max -1: no width
    EXPECT_FALSE(header_of(bad));
    bad = file;
    // Byte 66 is the low byte of the stored line length, here 5 for a picture 10 pixels wide.
    bad[66] = 5;  // stored lines shorter than the picture
    EXPECT_FALSE(header_of(bad));

    // The last run of a picture is cut at its end, and lines beyond the
    // memory are not decoded.
    Bytes runs = file;
    // Keeps the header for 10 x 4 pixels and replaces the coded data. Two runs of 63 promise 126
    // copies where 40 are wanted, so the first run already has to be cut.
    runs.resize(PCX_HEADER_SIZE);
    for (int i = 0; i < 2; ++i) {
        runs.push_back(0xFF);  // 63 copies: more than the 40 pixels
        runs.push_back(5);
    }
    MemoryFileClass in(runs.data(), static_cast<int>(runs.size()));
    in.Open(READ);
    PCXInfo info;
    ASSERT_TRUE(Read_PCX_Header(in, info));
    // One byte more than the picture needs: the last one must keep its 0xAA, or the run was
    // written past the end.
    Bytes memory(41, 0xAA);
    EXPECT_TRUE(Read_PCX_Pixels(in, info, 4, memory.data(), 40));
    EXPECT_EQ(memory[39], 5);
    EXPECT_EQ(memory[40], 0xAA);
    EXPECT_FALSE(Read_PCX_Pixels(in, info, 4, memory.data(), 39)) << "memory short of the lines";
    // A file that ends before its picture.
    Bytes short_file(file.begin(), file.begin() + PCX_HEADER_SIZE + 3);
    MemoryFileClass cut(short_file.data(), static_cast<int>(short_file.size()));
    cut.Open(READ);
    // The header passes because three bytes could still hold a run of 63, more than the 40 pixels.
    // The lack of data shows only in the decoding, which must then report failure.
    ASSERT_TRUE(Read_PCX_Header(cut, info));
    EXPECT_FALSE(Read_PCX_Pixels(cut, info, 4, memory.data(), 40));
}

// The header check weighs the picture's size against the file's. Two bytes can give at most 63
// pixels, so 63 x 1 fits in two bytes and 64 x 1 does not. The size itself has a limit as well,
// shown by the last two cases, which both carry enough data: 4096 x 4096 passes and 4097 x 4096
// does not.
TEST(Pcx, SizesBeyondTheFileOrAnyScreenAreRefused)
{
    // A header, then count bytes of runs of 63 copies.
    auto file_of = [](int width, int height, size_t count) {
        Bytes file(PCX_HEADER_SIZE);
        PCX_Make_Header(width, height, file.data());
        // Steps by two because a run takes two bytes. For 4096 x 4096 the division by 63 leaves
        // one pixel over, and the 2 added to the count pays for the run that covers it.
        for (size_t i = 0; i < count; i += 2) {
            file.push_back(0xFF);
            file.push_back(1);
        }
        return file;
    };
    struct Case {
        const char* What;
        Bytes File;
        bool Accepted;
    };
    const Case cases[] = {
        {"32767 x 32767 in a bare header", file_of(32767, 32767, 0), false},
        {"63 pixels from two bytes", file_of(63, 1, 2), true},
        {"64 pixels from two bytes", file_of(64, 1, 2), false},
        {"4096 x 4096, coded", file_of(4096, 4096, 4096 * 4096 / 63 * 2 + 2), true},
        {"4097 x 4096, coded", file_of(4097, 4096, 4097 * 4096 / 63 * 2 + 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The memory file takes a pointer to writable bytes, but it is opened for reading only, so
        // the constant cases can be used directly.
        MemoryFileClass in(const_cast<uint8_t*>(c.File.data()), static_cast<int>(c.File.size()));
        ASSERT_TRUE(in.Open(READ));
        PCXInfo info;
        EXPECT_EQ(Read_PCX_Header(in, info), c.Accepted);
    }
    // Read by name: refused before a buffer is made for it.
    testsupport::TempDir dir;
    std::string name = dir.File("HUGE.PCX");
    const Bytes& huge = cases[0].File;
    // Built from a pair of iterators, the string keeps the zero bytes of the header; building it
    // from a character pointer would stop at the first one.
    Write_Host_File(name, std::string(huge.begin(), huge.end()));
    EXPECT_EQ(Read_PCX_File(name.c_str(), nullptr, nullptr, 0), nullptr);
}

TEST(Pcx, StoredLinesLongerThanThePicture)
{
    // 5 pixels wide, 6 bytes stored per line: the sixth byte is dropped.
    Bytes file(PCX_HEADER_SIZE);
    PCX_Make_Header(5, 2, file.data());
    // Sets the stored length apart from the width of 5, so the reader has to step by 6 and copy 5.
    file[66] = 6;
    // The values are all below 0xC0, so they stand for themselves and need no counts. The two 99s
    // are the padding that must not show up in the result.
    Bytes stored = {1, 2, 3, 4, 5, 99, 6, 7, 8, 9, 10, 99};
    file.insert(file.end(), stored.begin(), stored.end());
    MemoryFileClass in(file.data(), static_cast<int>(file.size()));
    in.Open(READ);
    PCXInfo info;
    ASSERT_TRUE(Read_PCX_Header(in, info));
    Bytes got(10);
    ASSERT_TRUE(Read_PCX_Pixels(in, info, 2, got.data(), 10));
    EXPECT_EQ(got, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// ImageMagick's convert, the independent reader and writer.
const char* Convert()
{
    // Opening the program file for reading serves as the test for its presence; the path is a
    // literal, so the returned pointer stays valid.
    static const char* const path = "/usr/bin/convert";
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return nullptr;
    std::fclose(f);
    return path;
}

bool In_CI()
{
    // A variable that is set but empty counts as not set.
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, and from a
// helper function they would not leave the test. A missing program fails the test under CI, where
// it should not go unnoticed, and skips it elsewhere.
#define REQUIRE_CONVERT()                                                                              \
    do {                                                                                               \
        if (Convert() == nullptr) {                                                                    \
            if (In_CI()) FAIL() << "/usr/bin/convert (Debian imagemagick) is missing";                 \
            GTEST_SKIP() << "/usr/bin/convert is missing: install imagemagick (scripts/deps.sh)";      \
        }                                                                                              \
    } while (0)

TEST(Pcx, AnIndependentReaderSeesOurPixels)
{
    REQUIRE_CONVERT();
    testsupport::TempDir dir;
    // An even and an odd width, since stored lines may be padded to an even length.
    for (int width : {320, 321}) {
        SCOPED_TRACE(width);
        int height = 9;
        uint8_t palette[768];
        // Red and green together differ for all 256 entries, so a pixel shown with a wrong index
        // can't pass by having the same colour.
        for (int i = 0; i < 256; ++i) {
            palette[3 * i] = static_cast<uint8_t>(i % 64);
            palette[3 * i + 1] = static_cast<uint8_t>((i / 4) % 64);
            palette[3 * i + 2] = static_cast<uint8_t>((255 - i) % 64);
        }
        Bytes pixels(static_cast<size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The first 60 pixels are one run, longer than the 47 a count can hold when
                // written, of a value that needs a count byte. The rest varies from pixel to
                // pixel.
                pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(x < 60 ? 0xC8 + y : (x * y + x / 3) & 0xFF);
            }
        }
        std::string ours = dir.File("ours.pcx");
        DiskFileClass file(ours.c_str());
        // The file object still exists when the command below runs, so the comparison relies on
        // this call having put the whole picture on disc.
        Write_PCX_Pixels(file, pixels.data(), width, height, width, palette);
        std::string rgb = dir.File("ours.rgb");
        // Raw RGB output has no header, just three bytes per pixel, which is why the size can be
        // checked exactly. The quotes keep a path with blanks in one piece.
        std::string command = std::string(Convert()) + " '" + ours + "' -depth 8 'rgb:" + rgb + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string shown = Read_Host_File(rgb);
        ASSERT_EQ(shown.size(), pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                // The six-bit components come back times four, so full brightness is 252 and not
                // 255.
                ASSERT_EQ(static_cast<uint8_t>(shown[3 * i + static_cast<size_t>(c)]), palette[3 * pixels[i] + c] << 2)
                    << "pixel " << i;
            }
        }
    }
}

TEST(Pcx, WeReadWhatAnIndependentWriterWrites)
{
    REQUIRE_CONVERT();
    testsupport::TempDir dir;
    // An odd width makes the writer pad its stored lines to an even length.
    for (int width : {64, 321}) {
        SCOPED_TRACE(width);
        int height = 7;
        std::string rgb(static_cast<size_t>(width * height * 3), '\0');
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // At most 200 colours fit a palette of 256, so the writer need not merge any. The
                // mask clears the two low bits, which six-bit components can't hold: i = 199 gives
                // 28, 56, 56.
                int i = (x * 7 + y * 13) % 200;  // 200 colours, components multiples of 4
                size_t at = static_cast<size_t>(3 * (y * width + x));
                rgb[at] = static_cast<char>((i * 4) & 0xFC);
                rgb[at + 1] = static_cast<char>((i * 8) & 0xFC);
                rgb[at + 2] = static_cast<char>((255 - i) & 0xFC);
            }
        }
        std::string in = dir.File("in.rgb");
        Write_Host_File(in, rgb);
        std::string theirs = dir.File("theirs.pcx");
        // The raw input says nothing about its dimensions, so they are given on the command line.
        // The palette type asks for indexed pixels, which the reader here expects.
        std::string command = std::string(Convert()) + " -size " + std::to_string(width) + "x" +
                              std::to_string(height) + " -depth 8 'rgb:" + in + "' -type Palette 'PCX:" + theirs + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        DiskFileClass file(theirs.c_str());
        ASSERT_TRUE(file.Open(READ));
        PCXInfo info;
        ASSERT_TRUE(Read_PCX_Header(file, info));
        ASSERT_EQ(info.Width, width);
        ASSERT_EQ(info.Height, height);
        Bytes pixels(static_cast<size_t>(width * height));
        ASSERT_TRUE(Read_PCX_Pixels(file, info, height, pixels.data(), static_cast<int32_t>(pixels.size())));
        uint8_t palette[768];
        ASSERT_TRUE(Read_PCX_Palette(file, palette));
        file.Close();
        for (size_t i = 0; i < pixels.size(); ++i) {
            for (int c = 0; c < 3; ++c) {
                // Colours are compared, not indices, because the writer is free to order its
                // palette as it likes.
                ASSERT_EQ(palette[3 * pixels[i] + c] << 2, static_cast<uint8_t>(rgb[3 * i + static_cast<size_t>(c)]))
                    << "pixel " << i;
            }
        }
    }
}

}  // namespace

namespace {

TEST(PcxFiles, ReadIntoBuffersAndViews)
{
    testsupport::TempDir dir;
    int width = 321;
    int height = 200;
    Bytes pixels(static_cast<size_t>(width * height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 7 / 5) & 0xFF);
    uint8_t palette[768];
    for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i % 61);
    std::string name = dir.File("PICTURE.PCX");
    {
        // The buffer is laid over the existing pixels. The block ends its life and the file
        // object's before the picture is read back by name.
        PixelBufferClass source(width, height, pixels.data(), width * height);
        DiskFileClass file(name.c_str());
        EXPECT_EQ(Write_PCX_File(file, source, palette), 0);
        EXPECT_FALSE(file.Is_Open()) << "closed again";
    }
    uint8_t back[768] = {};
    // Without memory from the caller, the reader makes the buffer itself, and the test has to
    // delete it.
    PixelBufferClass* picture = Read_PCX_File(name.c_str(), back, nullptr, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Get_Width(), width);
    EXPECT_EQ(picture->Get_Height(), height);
    EXPECT_EQ(std::memcmp(picture->Get_Offset(), pixels.data(), pixels.size()), 0);
    EXPECT_EQ(std::memcmp(back, palette, 768), 0);
    delete picture;

    // Caller memory of 321 x 100 bytes: 99 lines.
    Bytes memory(static_cast<size_t>(width * 100));
    // Memory too small for all 200 lines shortens the picture instead of failing. One line of it
    // goes unused: room for 100 lines gives 99, and room for one gives none, so null comes back
    // further down.
    picture = Read_PCX_File(name.c_str(), nullptr, memory.data(), static_cast<int32_t>(memory.size()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Get_Height(), 99);
    // The picture lies in the caller's memory, so deleting it must leave that memory alone; the
    // vector is used again afterwards.
    EXPECT_EQ(picture->Get_Offset(), memory.data());
    EXPECT_EQ(std::memcmp(memory.data(), pixels.data(), static_cast<size_t>(width * 99)), 0);
    delete picture;
    EXPECT_EQ(Read_PCX_File(name.c_str(), nullptr, memory.data(), width), nullptr) << "not one whole line";
    EXPECT_EQ(Read_PCX_File(dir.File("MISSING.PCX").c_str(), nullptr, nullptr, 0), nullptr);

    // Into a view: the top-left corner, clipped.
    Bytes screen(100 * 60, 3);
    PixelBufferClass page(100, 60, screen.data(), 100 * 60);
    // The view covers columns 10 to 59 and rows 5 to 44 of the page. Its last pixel, at 59, 44, is
    // therefore pixel 49, 39 of the picture.
    ViewPortClass view(&page, 10, 5, 50, 40);
    Load_PCX_Into_View(name.c_str(), view, nullptr);
    EXPECT_EQ(screen[5 * 100 + 10], pixels[0]);
    EXPECT_EQ(screen[44 * 100 + 59], pixels[static_cast<size_t>(39 * width + 49)]);
    // One column to the right of the view, and then one row below it, the page must still hold the
    // 3 it was filled with.
    EXPECT_EQ(screen[44 * 100 + 60], 3);
    EXPECT_EQ(screen[45 * 100 + 10], 3);
    // Nothing is checked after this call; it passes as long as a missing file lets it return.
    Load_PCX_Into_View(dir.File("MISSING.PCX").c_str(), view, nullptr);
}

}  // namespace
