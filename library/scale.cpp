#include "library/scale.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "library/buffer.h"

namespace {

// Truncated toward zero with a small bias, the extremes held one below the
// scale except the scale itself at angle 0 of the cosine.
std::array<int32_t, 256> Trig(int scale, bool cosine)
{
    std::array<int32_t, 256> table{};
    for (int angle = 0; angle < 256; ++angle) {
        double turn = angle * 2.0 * 3.14159265358979323846 / 256.0;
        double v = scale * (cosine ? std::cos(turn) : std::sin(turn));
        int32_t entry = static_cast<int32_t>(v + (v >= 0 ? 0.05 : -0.05));
        entry = std::clamp(entry, -(scale - 1), scale - 1);
        table[angle] = entry;
    }
    if (cosine) table[0] = scale;
    return table;
}

const std::array<int32_t, 256> Cos128 = Trig(128, true);
const std::array<int32_t, 256> Sin128 = Trig(128, false);
const std::array<int32_t, 256> Cos256 = Trig(256, true);
const std::array<int32_t, 256> Sin256 = Trig(256, false);

}  // namespace

const int32_t* const CosTable128 = Cos128.data();
const int32_t* const SinTable128 = Sin128.data();
const int32_t* const CosTable256 = Cos256.data();
const int32_t* const SinTable256 = Sin256.data();

void Scale_Blit_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy, int sw,
                     int sh, int dw, int dh, bool transparent, const uint8_t* remap)
{
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (source.Get_Offset() == nullptr || destination.Get_Offset() == nullptr) return;
    // Source edges against the source view, moving the destination edges
    // by the scaled amount.
    int sl = sx, st = sy, sr = sx + sw, sb = sy + sh;
    int dl = dx, dt = dy, dr = dx + dw, db = dy + dh;
    int source_w = source.Get_Width();
    int source_h = source.Get_Height();
    if (sr <= 0 || sb <= 0 || sl >= source_w || st >= source_h) return;
    if (sl < 0) { dl = dx + (0 - sx) * dw / sw; sl = 0; }
    if (sr > source_w) { dr = dx + (source_w - sx) * dw / sw; sr = source_w; }
    if (st < 0) { dt = dy + (0 - sy) * dh / sh; st = 0; }
    if (sb > source_h) { db = dy + (source_h - sy) * dh / sh; sb = source_h; }
    // Destination edges against the destination view, the source edges by
    // the inverse ratio.
    int destination_w = destination.Get_Width();
    int destination_h = destination.Get_Height();
    if (dr <= 0 || db <= 0 || dl >= destination_w || dt >= destination_h) return;
    int csw = sr - sl, csh = sb - st, cdw = dr - dl, cdh = db - dt;
    if (cdw <= 0 || cdh <= 0 || csw <= 0 || csh <= 0) return;
    int sl0 = sl, st0 = st, dl0 = dl, dt0 = dt;
    if (dl < 0) { sl = sl0 + (0 - dl0) * csw / cdw; dl = 0; }
    if (dr > destination_w) { sr = sl0 + (destination_w - dl0) * csw / cdw; dr = destination_w; }
    if (dt < 0) { st = st0 + (0 - dt0) * csh / cdh; dt = 0; }
    if (db > destination_h) { sb = st0 + (destination_h - dt0) * csh / cdh; db = destination_h; }
    int width = dr - dl;
    int height = db - dt;
    if (width <= 0 || height <= 0) return;
    // Steps from the unclipped ratio, so that clipping does not change it.
    uint32_t step = static_cast<uint32_t>((static_cast<uint64_t>(sw) << 16) / static_cast<uint64_t>(dw));
    int row_step = sh / dh;
    int row_extra = sh % dh;
    int counter = -dh;
    int source_row = st;
    int source_stride = source.Stride();
    int destination_stride = destination.Stride();
    for (int y = 0; y < height && source_row < source_h; ++y) {
        const uint8_t* in = source.Get_Offset() + static_cast<intptr_t>(source_row) * source_stride;
        uint8_t* out = destination.Get_Offset() + static_cast<intptr_t>(dt + y) * destination_stride + dl;
        uint32_t position = static_cast<uint32_t>(sl) << 16;
        for (int x = 0; x < width; ++x, position += step) {
            int column = static_cast<int>(position >> 16);
            if (column >= source_w) break;
            uint8_t p = in[column];
            if (transparent && p == 0) continue;
            out[x] = remap != nullptr ? remap[p] : p;
        }
        source_row += row_step;
        counter += row_extra;
        // The extra row is taken once the remainders make up a whole row, so
        // that doubling repeats every source row exactly twice.
        if (counter >= 0) {
            ++source_row;
            counter -= dh;
        }
    }
}

RectClass RectClass::Intersect(const RectClass& other) const
{
    int left = std::max(X, other.X);
    int top = std::max(Y, other.Y);
    int right = std::min(X + Width, other.X + other.Width);
    int bottom = std::min(Y + Height, other.Y + other.Height);
    if (right <= left || bottom <= top) return RectClass();
    return RectClass(left, top, right - left, bottom - top);
}

RectClass RectClass::Union(const RectClass& other) const
{
    if (!Has_Area()) return other;
    if (!other.Has_Area()) return *this;
    int left = std::min(X, other.X);
    int top = std::min(Y, other.Y);
    int right = std::max(X + Width, other.X + other.Width);
    int bottom = std::max(Y + Height, other.Y + other.Height);
    return RectClass(left, top, right - left, bottom - top);
}
