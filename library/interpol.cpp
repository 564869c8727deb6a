#include "library/interpol.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/ddraw.h"
#include "library/readfile.h"

uint8_t InterpolationTable[INTERPOLATION_TABLE_SIZE] = {};
const uint8_t* InterpolationPalette = nullptr;
bool InterpolationStale = true;
int InterpolationMode = 0;

namespace {

// The table index of the pair (a, b) is b x 256 + a: the little-endian
// 16-bit value of the two bytes as they lie side by side in a line.
inline unsigned Pair_At(const uint8_t* pixels)
{
    uint16_t stored;
    std::memcpy(&stored, pixels, sizeof(stored));
    if constexpr (std::endian::native == std::endian::big) {
        stored = static_cast<uint16_t>((stored >> 8) | (stored << 8));
    }
    return stored;
}

inline uint32_t Four_Bytes(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3)
{
    if constexpr (std::endian::native == std::endian::big) return b3 | (b2 << 8) | (b1 << 16) | (b0 << 24);
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

// Doubles one source line: p0, T(p0, p1), p1, ..., p(w-1), 0. Two source
// pixels a step become four destination bytes in one store; the pointers do
// not alias, so nothing is read twice.
void Double_Line(const uint8_t* __restrict in, int width, uint8_t* __restrict out,
                 const uint8_t* __restrict table)
{
    int i = 0;
    for (; i + 3 <= width; i += 2) {
        uint32_t quad = Four_Bytes(in[i], table[Pair_At(in + i)], in[i + 1], table[Pair_At(in + i + 1)]);
        std::memcpy(out + i * 2, &quad, sizeof(quad));
    }
    for (; i < width - 1; ++i) {
        out[i * 2] = in[i];
        out[i * 2 + 1] = table[Pair_At(in + i)];
    }
    out[width * 2 - 2] = in[width - 1];
    out[width * 2 - 1] = 0;
}

// The line between two doubled lines: entry (lower) x 256 + (upper) of each
// pixel pair, four bytes a store.
void Between_Lines(const uint8_t* __restrict upper, const uint8_t* __restrict lower, int length,
                   uint8_t* __restrict out, const uint8_t* __restrict table)
{
    auto between = [&](int x) -> uint32_t { return table[lower[x] * 256 + upper[x]]; };
    int x = 0;
    for (; x + 4 <= length; x += 4) {
        uint32_t quad = Four_Bytes(between(x), between(x + 1), between(x + 2), between(x + 3));
        std::memcpy(out + x, &quad, sizeof(quad));
    }
    for (; x < length; ++x) out[x] = static_cast<uint8_t>(between(x));
}

}  // namespace

void Build_Interpolation_Table(const uint8_t* palette, uint8_t* table)
{
    if (palette == nullptr || table == nullptr) return;
    for (int a = 0; a < 256; ++a) {
        for (int b = a; b < 256; ++b) {
            int r = (palette[a * 3] + palette[b * 3]) / 2;
            int g = (palette[a * 3 + 1] + palette[b * 3 + 1]) / 2;
            int bl = (palette[a * 3 + 2] + palette[b * 3 + 2]) / 2;
            int best = 0;
            int best_distance = 500000;
            for (int k = 0; k < 256; ++k) {
                int dr = palette[k * 3] - r;
                int dg = palette[k * 3 + 1] - g;
                int db = palette[k * 3 + 2] - bl;
                int distance = dr * dr + dg * dg + db * db;
                if (distance < best_distance) {
                    best = k;
                    best_distance = distance;
                }
            }
            table[b * 256 + a] = static_cast<uint8_t>(best);
            table[a * 256 + b] = static_cast<uint8_t>(best);
        }
    }
}

void Build_Interpolation_Table()
{
    if (InterpolationPalette == nullptr) return;
    Build_Interpolation_Table(InterpolationPalette, InterpolationTable);
    InterpolationStale = false;
}

bool Load_Interpolation_Table(const char* name)
{
    std::vector<uint8_t> data;
    if (!Read_Data_File(name, data, INTERPOLATION_TABLE_SIZE) || data.size() != INTERPOLATION_TABLE_SIZE) {
        return false;
    }
    std::memcpy(InterpolationTable, data.data(), INTERPOLATION_TABLE_SIZE);
    InterpolationStale = false;
    return true;
}

bool Save_Interpolation_Table(const char* name)
{
    if (name == nullptr || Data_File_Exists(name)) return false;
    return Write_Data_File(name, InterpolationTable, INTERPOLATION_TABLE_SIZE);
}

void Scale_Interpolated_2X(ViewPortClass& source, ViewPortClass& destination, const char* table_name)
{
    if (InterpolationStale) {
        if (table_name != nullptr) Load_Interpolation_Table(table_name);
        if (InterpolationStale) Build_Interpolation_Table();
    }
    if (table_name != nullptr) Save_Interpolation_Table(table_name);

    int width = source.Get_Width();
    int height = source.Get_Height();
    // The picture must be even, at least 4 wide, and fit the destination
    // twice over; anything else would write past the destination.
    if (width < 4 || (width & 1) != 0 || height <= 0 || width * 2 > destination.Get_Width() ||
        height * 2 > destination.Get_Height()) {
        return;
    }
    if (PrimarySurface != nullptr) Wait_Blit_Done();
    bool source_surface = source.Get_IsDirectDraw();
    bool destination_surface = destination.Get_IsDirectDraw();
    if (source_surface && !source.Lock()) {
        source.Unlock();
        return;
    }
    if (destination_surface && !destination.Lock()) {
        destination.Unlock();
        if (source_surface) source.Unlock();
        return;
    }
    const uint8_t* in = source.Get_Offset();
    uint8_t* out = destination.Get_Offset();
    if (in != nullptr && out != nullptr) {
        // Each line is doubled straight into its destination line; the
        // modes that fill the odd lines take them from the even lines
        // already written.
        const uint8_t* table = InterpolationTable;
        intptr_t stride = destination.Stride();
        int length = width * 2;
        for (int y = 0; y < height; ++y) {
            uint8_t* even = out + static_cast<intptr_t>(y * 2) * stride;
            Double_Line(in + static_cast<intptr_t>(y) * width, width, even, table);
            if (InterpolationMode == 1) {
                std::memcpy(even + stride, even, static_cast<size_t>(length));
            } else if (InterpolationMode == 2 && y > 0) {
                Between_Lines(even - 2 * stride, even, length, even - stride, table);
            }
        }
    }
    if (destination_surface) destination.Unlock();
    if (source_surface) source.Unlock();
}

void Brighten_Palette(uint8_t* palette, int red_percent, int green_percent, int blue_percent, int ceiling)
{
    if (palette == nullptr) return;
    const int percents[3] = {red_percent, green_percent, blue_percent};
    for (int i = 0; i < 768; ++i) {
        unsigned c = palette[i];
        unsigned brighter = c + c * static_cast<unsigned>(percents[i % 3]) / 100u;
        palette[i] = static_cast<uint8_t>(std::min(brighter, static_cast<unsigned>(ceiling)));
    }
}

void* Null_Operation(void* argument)
{
    return argument;
}

void Null_Function() {}
