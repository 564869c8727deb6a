// Shell utilities: whole files into memory, fading and translucency tables
// against a model of each colour, the text tables and their checks.
#include "shell/utility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "library/diskfile.h"
#include "library/memfile.h"
#include "library/textwin.h"
#include "platform/files.h"
#include "shell/init.h"
#include "shell/lookups.h"
#include "shell/textstring.h"
#include "support/testsupport.h"
#include "tools/datakit/textwriter.h"

namespace {

// The three odd multipliers scatter the colours, yet under the mask of 63 they repeat every 64
// entries: 1 and 65 are both (7, 18, 40). Searches over the whole palette therefore meet exact
// ties, so the tests also pin down which of several equal colours is picked.
PaletteClass Test_Palette()
{
    PaletteClass palette;
    for (int c = 0; c < 256; ++c) {
        palette[c] = RGBClass(static_cast<uint8_t>((c * 7) & 63), static_cast<uint8_t>((c * 13 + 5) & 63),
                              static_cast<uint8_t>((c * 29 + 11) & 63));
    }
    return palette;
}

// The nearest colour among first..last, the lowest number winning ties.
int Nearest(const PaletteClass& palette, RGBClass colour, int first, int last)
{
    int best = first;
    for (int c = first; c <= last; ++c) {
        // The strict comparison keeps the earlier entry on a tie; with <= the search for (7, 18,
        // 40) over 0 to 255 would end at 193 instead of 1.
        if (colour.Distance(palette[c]) < colour.Distance(palette[best])) best = c;
    }
    return best;
}

TEST(ShellUtility, LoadFileIntoMemoryTakesOnlyWholeFiles)
{
    testsupport::TempDir dir;
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the loader opens the file.
    std::ofstream(dir.File("full.bin"), std::ios::binary) << "abcdef";
    std::ofstream(dir.File("empty.bin"), std::ios::binary);
    // The file objects keep the name they are given, not a copy.
    const std::string full_name = dir.File("full.bin"), empty_name = dir.File("empty.bin"),
                      missing_name = dir.File("missing.bin");
    DiskFileClass full(full_name.c_str());
    // Starting at -1, a size no file has, shows that the loader wrote the 6 itself.
    int size = -1;
    std::unique_ptr<uint8_t[]> data(Load_File_Into_Memory(full, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), 6), "abcdef");
    DiskFileClass empty(empty_name.c_str());
    EXPECT_EQ(Load_File_Into_Memory(empty, &size), nullptr);
    // The 6 of the full file is still in the variable here, so 0 proves that the size is written
    // even when no array is returned.
    EXPECT_EQ(size, 0);
    DiskFileClass missing(missing_name.c_str());
    EXPECT_EQ(Load_File_Into_Memory(missing), nullptr);
    // A file that holds less than its size says gives nothing rather than a
    // half-filled array.
    char bytes[4] = {1, 2, 3, 4};
    struct Shorter : MemoryFileClass {
        using MemoryFileClass::MemoryFileClass;
        // Reports 14 bytes where only 4 can be read, which makes the read fall short.
        int Size() override { return MemoryFileClass::Size() + 10; }
    } shortened(bytes, 4);
    EXPECT_EQ(Load_File_Into_Memory(shortened), nullptr);
}

TEST(ShellUtility, FadingAndTranslucencyTablesFollowTheModelOfEachColour)
{
    PaletteClass palette = Test_Palette();
    for (int fraction : {0, 100, 255}) {
        SCOPED_TRACE(fraction);
        uint8_t fading[256];
        uint8_t translucent[256];
        ASSERT_EQ(Make_Fading_Table(palette, fading, 9, fraction), fading);
        ASSERT_EQ(Build_Translucent_Table(palette, translucent, 9, fraction), translucent);
        for (int c = 0; c < 256; ++c) {
            RGBClass moved = palette[c];
            moved.Fade_Toward(fraction, palette[9]);
            EXPECT_EQ(fading[c], Nearest(palette, moved, 0, 255)) << c;
            // Colour 0 and colours 241 to 255 stay as they are. Colour 240 does not: it is
            // remapped like the ones below it, although it is itself a possible result.
            if (c == 0 || c > 240) {
                EXPECT_EQ(translucent[c], c);
            } else {
                // The candidates stop at 254, so 255 is never a result for a remapped colour.
                EXPECT_EQ(translucent[c], Nearest(palette, moved, 240, 254)) << c;
                EXPECT_GE(translucent[c], 240);
                EXPECT_LE(translucent[c], 254);
            }
        }
    }
    EXPECT_EQ(Make_Fading_Table(palette, nullptr, 1, 1), nullptr);
    EXPECT_EQ(Build_Translucent_Table(palette, nullptr, 1, 1), nullptr);
}

TEST(ShellUtility, TableSetsIndexTheirTablesAndTheLaterEntryWins)
{
    PaletteClass palette = Test_Palette();
    // Each entry gives the colour it serves, then the target and the fraction of its table. Colour
    // 5 appears in entries 0 and 2 to force a clash.
    const FadingEntry entries[3] = {{5, 0, 128, 0}, {7, 20, 64, 0}, {5, 30, 200, 0}};
    // 256 index bytes and three tables of 256 bytes: 256 + 3 * 256 = 1024.
    EXPECT_EQ(Fading_Tables_Size(3), 1024);
    std::unique_ptr<uint8_t[]> block(Build_Fading_Tables(&palette, entries, 3, nullptr));
    ASSERT_NE(block, nullptr);
    // The index byte of a colour holds the number of its table, here 2 from the later entry for
    // colour 5; 255 marks a colour without a table, such as 6.
    EXPECT_EQ(block[5], 2);
    EXPECT_EQ(block[7], 1);
    EXPECT_EQ(block[6], 255);
    uint8_t expected[256];
    for (int i = 0; i < 3; ++i) {
        Make_Fading_Table(palette, expected, entries[i].Target, entries[i].Fraction);
        // Table i starts at 256 + 256 * i. The table of entry 0 is still built in its place,
        // though the index no longer leads to it.
        EXPECT_EQ(std::memcmp(block.get() + 256 + 256 * i, expected, 256), 0) << i;
    }
    std::unique_ptr<uint8_t[]> set(Make_Translucent_Table_Set(&palette, entries, 2, nullptr));
    ASSERT_NE(set, nullptr);
    Build_Translucent_Table(palette, expected, 20, 64);
    EXPECT_EQ(std::memcmp(set.get() + 512, expected, 256), 0);
    // Four bytes could not hold even the index, so these calls must hand the buffer back without
    // filling it.
    uint8_t given[4];
    EXPECT_EQ(Build_Fading_Tables(&palette, entries, 0, given), given);
    EXPECT_EQ(Build_Fading_Tables(nullptr, entries, 3, given), given);
    EXPECT_EQ(Make_Translucent_Table_Set(&palette, nullptr, 3, given), given);
}

TEST(ShellUtility, WindowRectangles)
{
    int32_t saved[WINDOW_FIELDS];
    // The window table is shared by the whole process, so the row is saved here and put back at
    // the end.
    std::memcpy(saved, TextWindowTable[3], sizeof(saved));
    Set_Window_Rect(3, 1, 2, 3, 4);
    EXPECT_EQ(TextWindowTable[3][WINDOWX], 1);
    EXPECT_EQ(TextWindowTable[3][WINDOWHEIGHT], 4);
    Set_Window_Rect(99, 1, 2, 3, 4);
    std::memcpy(TextWindowTable[3], saved, sizeof(saved));
}

TEST(TextTables, ArePlainFirstWhenWellFormedAndEndInEmptyTexts)
{
    testsupport::TempDir dir;
    auto old = std::filesystem::current_path();
    // The tables are loaded by bare file name, so the current folder decides which file is found.
    std::filesystem::current_path(dir.Path());
    auto plain = datakit::Build_Text_Table(std::vector<std::string>{"", "plain one", "plain two"});
    ASSERT_TRUE(plain);
    std::ofstream("VANTREL.ENG", std::ios::binary)
        .write(reinterpret_cast<const char*>(plain->data()), static_cast<std::streamsize>(plain->size()));
    Load_Text_Tables();
    EXPECT_STREQ(Text_String(1), "plain one");
    EXPECT_STREQ(Text_String(2), "plain two");
    // Text 3 is just past the last one. Numbers too high give an empty text, while a negative one
    // gives null.
    EXPECT_STREQ(Text_String(3), "");
    EXPECT_STREQ(Text_String(999), "");
    EXPECT_EQ(Text_String(-1), nullptr);
    EXPECT_STREQ(Text_String(4567), Text_String(4567));

    // Damaged: an offset past the end, a text without its end, no offsets.
    std::vector<uint8_t> broken = *plain;
    // Bytes 2 and 3 are the second offset, low byte first: 0x7FFF, or 32767, far beyond this small
    // table.
    broken[2] = 0xFF;
    broken[3] = 0x7F;
    EXPECT_EQ(Text_Table_Count(broken.data(), static_cast<int>(broken.size())), 0);
    std::vector<uint8_t> unended = *plain;
    // The last byte is the zero that ends "plain two".
    unended.back() = 'x';
    EXPECT_EQ(Text_Table_Count(unended.data(), static_cast<int>(unended.size())), 0);
    EXPECT_EQ(Text_Table_Count("\x01\x00", 2), 0);
    // The intact table still counts 3, the empty text 0 included, so the zeros above come from the
    // damage alone.
    EXPECT_EQ(Text_Table_Count(plain->data(), static_cast<int>(plain->size())), 3);
    std::ofstream("VANTREL.ENG", std::ios::binary)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    Load_Text_Tables();
    // No archive here to yield to: the table is absent, never read out of bounds.
    EXPECT_EQ(Text_String(1), nullptr);
    Free_Game_Data();
    std::filesystem::current_path(old);
}

}  // namespace

namespace {

TEST(CellLists, CopyUpToAndWithTheEndMarker)
{
    const int16_t list[] = {1, -128, 129, CELL_LIST_END, 55};
    int16_t copy[5] = {9, 9, 9, 9, 9};
    // The result points at the end marker in the source, entry 3. The marker is copied too, but
    // the 55 behind it is not, so the last 9 survives.
    EXPECT_EQ(Copy_Cell_List(list, 5, copy), list + 3);
    EXPECT_EQ(copy[3], CELL_LIST_END);
    EXPECT_EQ(copy[4], 9);
    int16_t two[2] = {};
    // The limit of 2 is reached before the marker: the copy then has no end marker, and the result
    // points at the first entry not copied.
    EXPECT_EQ(Copy_Cell_List(list, 2, two), list + 2);
    EXPECT_EQ(two[1], -128);
    EXPECT_EQ(Copy_Cell_List(list, 5, nullptr), list);
}

}  // namespace
