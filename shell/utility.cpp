/*
 * Reads whole files and packed pictures, builds colour remap tables, and does small jobs on text
 * windows and views. Build_Fading_Tables and Make_Translucent_Table_Set share Table_Set, which
 * lays out the block and calls back to fill one 256-byte table per entry; they differ only in the
 * function that fills it. Missing input leads to an early return, with null or the block that was
 * passed in.
 */
#include "shell/utility.h"

#include <new>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"
#include "model/qvfile.h"
#include "shell/packpic.h"

uint8_t* Load_File_Into_Memory(FileClass& file, int* size)
{
    // Cleared first, so that every failure below leaves 0 in the caller's size.
    if (size != nullptr) *size = 0;
    if (!file.Exists()) return nullptr;
    int length = file.Size();
    if (length <= 0) return nullptr;
    uint8_t* data = new (std::nothrow) uint8_t[static_cast<size_t>(length)];
    if (data == nullptr) return nullptr;
    // A short read counts as failure; the array is freed here, as the caller gets no pointer to
    // free.
    if (file.Read(data, length) != length) {
        delete[] data;
        return nullptr;
    }
    if (file.Is_Open()) file.Close();
    if (size != nullptr) *size = length;
    return data;
}

int Load_Packed_Picture(const char* name, const BufferClass& work, const BufferClass& destination, void* palette)
{
    QVFileClass file(name);
    return Read_Packed_Picture(&file, work, destination, palette);
}

int Fading_Tables_Size(int count)
{
    // One extra table's worth for the index: 3 entries need 4 * 256 = 1024 bytes.
    return (count + 1) * 256;
}

namespace {

template <class Build>
uint8_t* Table_Set(const FadingEntry* entries, int count, uint8_t* block, Build build)
{
    if (count <= 0 || entries == nullptr) return block;
    // A block passed in must already hold Fading_Tables_Size(count) bytes; one allocated here
    // belongs to the caller.
    if (block == nullptr) {
        block = new (std::nothrow) uint8_t[static_cast<size_t>(Fading_Tables_Size(count))];
        if (block == nullptr) return nullptr;
    }
    // 255 marks a colour without a table, so table number 255 could not be told from it; useful
    // counts end at 255.
    for (int i = 0; i < 256; ++i) block[i] = 255;
    for (int i = 0; i < count; ++i) {
        // When two entries name the same colour the later one wins the index; the earlier table is
        // still built but no longer reached through it. Table 2 starts at 256 + 512 = 768.
        block[entries[i].Color] = static_cast<uint8_t>(i);
        build(block + 256 + 256 * i, entries[i]);
    }
    return block;
}

}  // namespace

uint8_t* Build_Fading_Tables(const PaletteClass* palette, const FadingEntry* entries, int count, uint8_t* block)
{
    // Tested before Table_Set runs, because the callback dereferences the palette.
    if (palette == nullptr) return block;
    return Table_Set(entries, count, block, [&](uint8_t* table, const FadingEntry& entry) {
        Make_Fading_Table(*palette, table, entry.Target, entry.Fraction);
    });
}

uint8_t* Make_Translucent_Table_Set(const PaletteClass* palette, const FadingEntry* entries, int count,
                                    uint8_t* block)
{
    if (palette == nullptr) return block;
    return Table_Set(entries, count, block, [&](uint8_t* table, const FadingEntry& entry) {
        Build_Translucent_Table(*palette, table, entry.Target, entry.Fraction);
    });
}

uint8_t* Make_Fading_Table(const PaletteClass& palette, uint8_t* table, int target, int fraction)
{
    if (table == nullptr) return nullptr;
    const RGBClass& goal = palette[target];
    for (int c = 0; c < 256; ++c) {
        // A copy, so the fade leaves the palette itself unchanged.
        RGBClass colour = palette[c];
        colour.Fade_Toward(fraction, goal);
        table[c] = static_cast<uint8_t>(Closest_Palette_Color(palette, colour));
    }
    return table;
}

uint8_t* Build_Translucent_Table(const PaletteClass& palette, uint8_t* table, int colour, int fraction)
{
    if (table == nullptr) return nullptr;
    const RGBClass& goal = palette[colour];
    table[0] = 0;
    for (int c = 241; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
    for (int c = 1; c <= 240; ++c) {
        RGBClass faded = palette[c];
        faded.Fade_Toward(fraction, goal);
        // Colour 240 is the first candidate and only a strictly smaller distance replaces it, so a
        // tie goes to the lowest number. Colour 255 is never chosen as a match.
        int best = 240;
        int best_distance = faded.Distance(palette[240]);
        for (int candidate = 241; candidate <= 254; ++candidate) {
            int distance = faded.Distance(palette[candidate]);
            if (distance < best_distance) {
                best = candidate;
                best_distance = distance;
            }
        }
        table[c] = static_cast<uint8_t>(best);
    }
    return table;
}

void Set_Window_Rect(int window, int x, int y, int width, int height)
{
    // An unknown window number is ignored, which keeps the writes inside TextWindowTable.
    if (window < 0 || window >= TEXT_WINDOWS) return;
    TextWindowTable[window][WINDOWX] = x;
    TextWindowTable[window][WINDOWY] = y;
    TextWindowTable[window][WINDOWWIDTH] = width;
    TextWindowTable[window][WINDOWHEIGHT] = height;
}

void Copy_View(ViewPortClass& source, ViewPortClass& destination)
{
    // Each side is limited on its own: 640x400 onto 320x480 copies 320x400, so neither view is
    // overrun.
    int width = source.Get_Width() < destination.Get_Width() ? source.Get_Width() : destination.Get_Width();
    int height = source.Get_Height() < destination.Get_Height() ? source.Get_Height() : destination.Get_Height();
    Blit_View_To_View(source, destination, 0, 0, 0, 0, width, height, false);
}
