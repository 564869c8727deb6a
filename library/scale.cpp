#include "library/scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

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

namespace {

// A plain-memory destination of the rotations. Points outside it are not
// drawn, so a picture turned near an edge is clipped there; colour 0 is
// never drawn.
struct RotationTarget {
    uint8_t* Pixels;
    int Width;
    int Height;
    int Stride;

    void Put(int x, int y, uint8_t colour) const
    {
        if (colour != 0 && static_cast<unsigned>(x) < static_cast<unsigned>(Width) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(Height)) {
            Pixels[static_cast<intptr_t>(y) * Stride + x] = colour;
        }
    }
};

int Step_Toward(int difference)
{
    return difference >= 0 ? 1 : -1;
}

}  // namespace

void Rotate_Shape_Buffer(ViewPortClass& source, ViewPortClass& destination, int angle)
{
    const uint8_t* in = source.Get_Offset();
    int w = source.Get_Width();
    int h = source.Get_Height();
    int in_stride = w + source.Get_XAdd();
    RotationTarget out{destination.Get_Offset(), destination.Get_Width(), destination.Get_Height(),
                       destination.Get_Width() + destination.Get_XAdd()};
    if (in == nullptr || out.Pixels == nullptr || w <= 0 || h <= 0) return;
    const int c = CosTable128[angle & 0xFF];
    const int s = SinTable128[angle & 0xFF];
    const int centre_x = out.Width >> 1;
    const int centre_y = out.Height >> 1;
    // Where a source offset from the picture's centre lands.
    auto land_x = [&](int px, int py) { return centre_x + ((px * c - py * s) >> 7); };
    auto land_y = [&](int px, int py) { return centre_y + ((px * s + py * c) >> 7); };
    const int fx = -(w >> 1);
    const int fy = -(h >> 1);
    const int x0 = land_x(fx, fy);
    const int y0 = land_y(fx, fy);
    const int x1 = land_x(fx + w, fy);
    const int y1 = land_y(fx + w, fy);

    if (x1 == x0) {
        // The rows land as columns.
        bool down = y1 >= y0;
        for (int i = 0; i < h; ++i) {
            const uint8_t* row = in + static_cast<intptr_t>(i) * in_stride;
            int x = down ? x0 - i : x0 + i;
            for (int j = 0; j < w; ++j) out.Put(x, down ? y0 + j : y0 - j, row[j]);
        }
        return;
    }
    if (y1 == y0) {
        // The rows land as rows.
        bool right = x1 >= x0;
        for (int i = 0; i < h; ++i) {
            const uint8_t* row = in + static_cast<intptr_t>(i) * in_stride;
            int y = right ? y0 + i : y0 - i;
            for (int j = 0; j < w; ++j) out.Put(right ? x0 + j : x0 - j, y, row[j]);
        }
        return;
    }

    // Every row as a stepped line: one step along the major axis, a carry of
    // 1/128 pixels toward the minor axis that steps it (and draws the pixel
    // once more, so that the line has no gaps) when it makes a whole pixel.
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const bool steep = std::abs(dx) < std::abs(dy);
    const int major = steep ? std::abs(dy) : std::abs(dx);
    const int minor = steep ? std::abs(dx) : std::abs(dy);
    const int carry_step = minor * 128 / major;
    const int source_step = w * 128 / major;
    const int x_step = Step_Toward(dx);
    const int y_step = Step_Toward(dy);
    const bool bottom_up = !steep && dy < 0;
    for (int n = 0; n < h; ++n) {
        int i = bottom_up ? h - 1 - n : n;
        const uint8_t* row = in + static_cast<intptr_t>(i) * in_stride;
        int py = fy + i;
        int x = land_x(fx, py);
        int y = land_y(fx, py);
        int steps = steep ? std::abs(land_y(fx + w, py) - y) : std::abs(land_x(fx + w, py) - x);
        int position = 0;  // in 1/128 source pixels
        int carry = 0;
        // The last steps may reach a column past the row's end (the step is
        // rounded down over a rounded length): those read as empty.
        auto pixel = [&] {
            int column = position >> 7;
            return column < w ? row[column] : uint8_t{0};
        };
        for (int k = 0; k < steps; ++k) {
            out.Put(x, y, pixel());
            if (steep) {
                y += y_step;
            } else {
                x += x_step;
            }
            position += source_step;
            carry += carry_step;
            if (carry >= 128) {
                carry -= 128;
                out.Put(x, y, pixel());
                if (steep) {
                    x += x_step;
                } else {
                    y += y_step;
                }
            }
        }
    }
}

void Rotate_Scale_Shape_Buffer(ViewPortClass& destination, int width, int height, const uint8_t* pixels, int x,
                               int y, int scale, int angle)
{
    RotationTarget out{destination.Get_Offset(), destination.Get_Width(), destination.Get_Height(),
                       destination.Get_Width() + destination.Get_XAdd()};
    if (pixels == nullptr || out.Pixels == nullptr || width <= 0 || height <= 0 || scale <= 0) return;
    // Products in 64 bits: a large scale of a large picture passes 32.
    const int64_t c = CosTable256[angle & 0xFF];
    const int64_t s = SinTable256[angle & 0xFF];
    const int64_t a = (static_cast<int64_t>(scale) * height) >> 1;  // half extents in 1/256 pixels
    const int64_t b = (static_cast<int64_t>(scale) * width) >> 1;
    const int64_t ca = (c * a) >> 8;
    const int64_t minus_ca = (-(c * a)) >> 8;
    const int64_t sa = (s * a) >> 8;
    const int64_t minus_sa = (-(s * a)) >> 8;
    const int64_t sb = (s * b) >> 8;
    const int64_t cb = (c * b) >> 8;
    // Three corners: A to B carries a source row, A to C the row starts.
    const int ax = x + static_cast<int>((ca - sb) >> 8);
    const int ay = y + static_cast<int>((minus_sa - cb) >> 8);
    const int bx = x + static_cast<int>((ca + sb) >> 8);
    const int by = y + static_cast<int>((cb + minus_sa) >> 8);
    const int cx = x + static_cast<int>((minus_ca - sb) >> 8);
    const int cy = y + static_cast<int>((sa - cb) >> 8);

    const bool across = std::abs(by - ay) < std::abs(bx - ax);  // the lines run along the columns
    const int length = across ? std::abs(bx - ax) : std::abs(by - ay);  // steps a line
    const int minor = across ? std::abs(by - ay) : std::abs(bx - ax);
    const int lines = across ? std::abs(cy - ay) : std::abs(cx - ax);
    const int side = across ? std::abs(cx - ax) : std::abs(cy - ay);
    const int line_x = Step_Toward(bx - ax);
    const int line_y = Step_Toward(by - ay);
    const int start_x = Step_Toward(cx - ax);
    const int start_y = Step_Toward(cy - ay);

    int lx = ax;
    int ly = ay;
    int side_error = 0;
    int row = 0;
    int row_term = 0;
    for (int line = 0; line < lines; ++line) {
        const uint8_t* source_row = pixels + static_cast<intptr_t>(row) * width;
        int px = lx;
        int py = ly;
        int error = 0;
        int column = 0;
        int column_term = 0;
        for (int step = 0; step < length; ++step) {
            uint8_t colour = source_row[column];
            out.Put(px, py, colour);
            if (across) {
                px += line_x;
            } else {
                py += line_y;
            }
            error += minor;
            if (error > length) {
                out.Put(px, py, colour);
                error -= length;
                if (across) {
                    py += line_y;
                } else {
                    px += line_x;
                }
            }
            // The source column follows at width / length a step, counted
            // so that equal sizes take every column once (and never pass
            // the last one).
            column_term += width;
            while (column_term >= length) {
                ++column;
                column_term -= length;
            }
        }
        // The next line starts one step further along A to C.
        if (across) {
            ly += start_y;
        } else {
            lx += start_x;
        }
        side_error += side;
        while (side_error > lines) {
            if (across) {
                lx += start_x;
            } else {
                ly += start_y;
            }
            side_error -= lines;
        }
        row_term += height;
        while (row_term >= lines) {
            ++row;
            row_term -= lines;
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
