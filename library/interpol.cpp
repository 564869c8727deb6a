#include "library/interpol.h"

#include <algorithm>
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

// Doubles one source line: p0, T(p0, p1), p1, ..., p(w-1), 0.
void Double_Line(const uint8_t* in, int width, uint8_t* out)
{
    for (int i = 0; i < width - 1; ++i) {
        out[i * 2] = in[i];
        out[i * 2 + 1] = Interpolated_Pair(InterpolationTable, in[i], in[i + 1]);
    }
    out[width * 2 - 2] = in[width - 1];
    out[width * 2 - 1] = 0;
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
        int stride = destination.Stride();
        std::vector<uint8_t> lines(static_cast<size_t>(width) * 4);
        uint8_t* current = lines.data();
        uint8_t* next = lines.data() + width * 2;
        Double_Line(in, width, current);
        for (int y = 0; y < height; ++y) {
            uint8_t* even = out + static_cast<intptr_t>(y * 2) * stride;
            std::memcpy(even, current, static_cast<size_t>(width) * 2);
            if (InterpolationMode == 1) {
                std::memcpy(even + stride, current, static_cast<size_t>(width) * 2);
            }
            if (y + 1 < height) {
                Double_Line(in + static_cast<intptr_t>(y + 1) * width, width, next);
                if (InterpolationMode == 2) {
                    for (int x = 0; x < width * 2; ++x) {
                        even[stride + x] = Interpolated_Pair(InterpolationTable, current[x], next[x]);
                    }
                }
                std::swap(current, next);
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
