/*
 * Draws straight into the 8-bit pixels of a view: each plain routine checks for a null address,
 * clips, then writes rows found through Pixel_At. Fill_Area and Clip_Blit hold the clipping rules,
 * and the software and display paths share them. The locked wrappers add Lock and Unlock around
 * the plain routines, while Fill_View_Rect and Blit_View_To_View first choose between the display
 * and software. Display calls take surface coordinates, so view positions are added after
 * clipping. Clip_Rect and Keep_Rect_Inside stand apart and work on numbers only.
 */
#include "library/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "library/font.h"
#include "library/hooks.h"

namespace {

// Does no bounds check, so callers clip first. Rows are Stride bytes apart, which can be more than
// the view's width.
uint8_t* Pixel_At(ViewPortClass& view, int x, int y)
{
    // Widened before the multiplication, so that a large offset is computed at pointer size.
    return view.Get_Offset() + static_cast<intptr_t>(y) * view.Stride() + x;
}

// A run of one colour: memset moves aligned words once past the first bytes.
void Fill_Run(uint8_t* to, int colour, int count)
{
    std::memset(to, colour, static_cast<size_t>(count));
}

// The filled rectangle of Fill_Rect: corners ordered, clipped to the view.
// False when nothing is filled. The display fill uses the same rectangle, so
// that both paths fill the same pixels.
bool Fill_Area(const ViewPortClass& view, int x1, int y1, int x2, int y2, int& left, int& top, int& width,
               int& height)
{
    // Only the low 16 bits of each coordinate count, read as signed: 65535 becomes -1.
    x1 = static_cast<int16_t>(x1);
    y1 = static_cast<int16_t>(y1);
    x2 = static_cast<int16_t>(x2);
    y2 = static_cast<int16_t>(y2);
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    // Both corners belong to the rectangle, hence the 1. Corners -3 and 4 give a width of 8; the
    // left clip below then leaves left 0 and width 5, columns 0 to 4.
    width = std::abs(x2 - x1) + 1;
    height = std::abs(y2 - y1) + 1;
    if (left >= view.Get_Width() || top >= view.Get_Height()) return false;
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    width = std::min(width, view.Get_Width() - left);
    height = std::min(height, view.Get_Height() - top);
    return width > 0 && height > 0;
}

// The copied rectangle of a blit, clipped to both views. False when nothing
// is copied.
bool Clip_Blit(const ViewPortClass& source, const ViewPortClass& destination, int& sx, int& sy, int& dx, int& dy,
               int& width, int& height)
{
    // What is cut from one rectangle is also skipped in the other, so that each pixel keeps its
    // partner. With sx -2, dx 5 and width 10, the copy becomes sx 0, dx 7 and width 8.
    if (sx < 0) {
        width += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        height += sy;
        dy -= sy;
        sy = 0;
    }
    width = std::min(width, source.Get_Width() - sx);
    height = std::min(height, source.Get_Height() - sy);
    // The caller's variables have been changed by now even when the answer is false; they are of
    // use only after true.
    if (width <= 0 || height <= 0) return false;
    // Raising sx here cannot pass the source's right edge, because width shrinks by the same
    // amount. The final test catches a width that drops to zero or below.
    if (dx < 0) {
        width += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        height += dy;
        sy -= dy;
        dy = 0;
    }
    width = std::min(width, destination.Get_Width() - dx);
    height = std::min(height, destination.Get_Height() - dy);
    return width > 0 && height > 0;
}

// Outcodes of the line clipper.
int Line_Code(int x, int y, int right, int bottom)
{
    // Bits: 1 above, 2 below, 4 left, 8 right. Right and bottom are the last pixels inside, so a
    // point on them has code 0. A corner region sets two bits, such as 5 for above and left.
    int code = 0;
    if (y < 0) code |= 1;
    if (y > bottom) code |= 2;
    if (x < 0) code |= 4;
    if (x > right) code |= 8;
    return code;
}

// Moves point p toward o onto the edge its code names.
void Move_To_Edge(int code, int& px, int& py, int ox, int oy, int right, int bottom)
{
    // A corner code names two edges and one is picked: 9 goes to the top, 6 to the bottom, 5 to
    // the left and 10 to the right. The point may still lie outside the other edge, which the next
    // round of Draw_Line's loop finds.
    enum { TOP, BOTTOM, LEFT, RIGHT } edge;
    switch (code) {
    case 1: case 9: edge = TOP; break;
    case 2: case 6: edge = BOTTOM; break;
    case 4: case 5: edge = LEFT; break;
    default: edge = RIGHT; break;  // 8, 10
    }
    if (edge == TOP || edge == BOTTOM) {
        int limit = edge == TOP ? 0 : bottom;
        // The divisor cannot be zero: the caller has ruled out a shared outside bit, so o lies on
        // the inner side of this edge and differs from p in y. The same holds for x below.
        px = px + static_cast<int32_t>((ox - px) * (limit - py)) / (oy - py);
        py = limit;
    } else {
        int limit = edge == LEFT ? 0 : right;
        // Moving (-4, 2) toward (4, 10) onto the left edge gives y = 2 + 8 * 4 / 8 = 6.
        py = py + static_cast<int32_t>((oy - py) * (limit - px)) / (ox - px);
        px = limit;
    }
}

}  // namespace

// Clips the two ends until both are inside, then draws flat and upright lines directly and the
// others by stepping along the longer axis with an error count. Both end pixels are drawn.
void Draw_Line(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour)
{
    if (view.Get_Offset() == nullptr || view.Get_Width() <= 0 || view.Get_Height() <= 0) return;
    int right = view.Get_Width() - 1;
    int bottom = view.Get_Height() - 1;
    for (;;) {
        int c1 = Line_Code(x1, y1, right, bottom);
        int c2 = Line_Code(x2, y2, right, bottom);
        if ((c1 | c2) == 0) break;
        // A shared bit means both ends lie beyond the same edge, so no part of the line can be
        // visible.
        if ((c1 & c2) != 0) return;
        // One end moves per round and both codes are taken again, since the moved point may now
        // have another code or have left the view altogether.
        if (c2 != 0) {
            Move_To_Edge(c2, x2, y2, x1, y1, right, bottom);
        } else {
            Move_To_Edge(c1, x1, y1, x2, y2, right, bottom);
        }
    }
    // From here y only grows, so dy is not negative and just x needs a signed step.
    if (y2 < y1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    uint8_t c = static_cast<uint8_t>(colour);
    if (y1 == y2) {
        Fill_Run(Pixel_At(view, std::min(x1, x2), y1), c, std::abs(x2 - x1) + 1);
        return;
    }
    if (x1 == x2) {
        for (int y = y1; y <= y2; ++y) *Pixel_At(view, x1, y) = c;
        return;
    }
    int dx = std::abs(x2 - x1);
    int dy = y2 - y1;
    int step = x2 > x1 ? 1 : -1;
    int x = x1;
    int y = y1;
    if (dx < dy) {
        // Starting at half the long side centres the sideways steps. With dx 2 and dy 4 the error
        // starts at 2, and the five rows get x offsets 0, 0, 1, 1, 2.
        int error = dy / 2;
        for (int i = 0; i <= dy; ++i) {
            *Pixel_At(view, x, y) = c;
            ++y;
            error -= dx;
            if (error < 0) {
                error += dy;
                x += step;
            }
        }
    } else {
        // The same scheme with the axes exchanged: x moves on every pixel and y only when the
        // error falls below zero. Lines at 45 degrees come here too.
        int error = dx / 2;
        for (int i = 0; i <= dx; ++i) {
            *Pixel_At(view, x, y) = c;
            x += step;
            error -= dy;
            if (error < 0) {
                error += dx;
                ++y;
            }
        }
    }
}

void Fill_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour)
{
    int left, top, width, height;
    if (view.Get_Offset() == nullptr || !Fill_Area(view, x1, y1, x2, y2, left, top, width, height)) return;
    uint8_t* row = Pixel_At(view, left, top);
    // Rows as wide as the stride lie end to end in memory, so one run covers them all. A narrower
    // rectangle must go row by row to spare the bytes between.
    if (width == view.Stride()) {
        Fill_Run(row, colour, width * height);
        return;
    }
    for (int y = 0; y < height; ++y, row += view.Stride()) Fill_Run(row, colour, width);
}

void Clear_View(ViewPortClass& view, int colour)
{
    if (view.Get_Offset() == nullptr) return;
    uint8_t* row = view.Get_Offset();
    // Only the view's own width is filled in each row; the rest of the stride belongs to whatever
    // lies beside the view.
    for (int y = 0; y < view.Get_Height(); ++y, row += view.Stride()) Fill_Run(row, colour, view.Get_Width());
}

void Put_Pixel(ViewPortClass& view, int x, int y, int colour)
{
    if (view.Get_Offset() == nullptr || x < 0 || y < 0 || x >= view.Get_Width() || y >= view.Get_Height()) return;
    *Pixel_At(view, x, y) = static_cast<uint8_t>(colour);
}

int Get_Pixel(ViewPortClass& view, int x, int y)
{
    // Outside the view the answer is 0, which cannot be told from a pixel of colour 0.
    if (view.Get_Offset() == nullptr || x < 0 || y < 0 || x >= view.Get_Width() || y >= view.Get_Height()) return 0;
    return *Pixel_At(view, x, y);
}

// Replaces each pixel by its entry in the table, which must cover every pixel value that occurs,
// up to 256 entries.
void Remap_View_Rect(ViewPortClass& view, int x, int y, int width, int height, const uint8_t* table)
{
    if (table == nullptr || view.Get_Offset() == nullptr) return;
    int dx = 0;
    int dy = 0;
    // The view serves as its own destination at 0, 0, so only the source side clips: x -3 with
    // width 10 becomes x 0 with width 7.
    if (!Clip_Blit(view, view, x, y, dx, dy, width, height)) return;
    for (int row = 0; row < height; ++row) {
        uint8_t* p = Pixel_At(view, x, y + row);
        for (int i = 0; i < width; ++i) p[i] = table[p[i]];
    }
}

int32_t Blit_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy, int width,
                  int height, bool transparent)
{
    if (source.Get_Offset() == nullptr || destination.Get_Offset() == nullptr) return 0;
    if (!Clip_Blit(source, destination, sx, sy, dx, dy, width, height)) return 0;
    const uint8_t* from = Pixel_At(source, sx, sy);
    uint8_t* to = Pixel_At(destination, dx, dy);
    if (from == to) return 0;
    // Decides the order for overlapping copies. When the target lies later in memory, rows run
    // from the last to the first; otherwise moving a picture down by one row would overwrite row 1
    // before it was read and repeat row 0 all the way down.
    bool forward = from > to;
    int source_stride = source.Stride();
    int destination_stride = destination.Stride();
    for (int i = 0; i < height; ++i) {
        int row = forward ? i : height - 1 - i;
        const uint8_t* in = from + static_cast<intptr_t>(row) * source_stride;
        uint8_t* out = to + static_cast<intptr_t>(row) * destination_stride;
        if (!transparent) {
            // memmove copes with overlap inside a row; the transparent loops below must choose
            // their own direction for it.
            std::memmove(out, in, static_cast<size_t>(width));
        } else if (forward) {
            for (int x = 0; x < width; ++x) {
                if (in[x] != 0) out[x] = in[x];
            }
        } else {
            for (int x = width - 1; x >= 0; --x) {
                if (in[x] != 0) out[x] = in[x];
            }
        }
    }
    return 0;
}

void Draw_View_Line(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour)
{
    if (view.Lock()) Draw_Line(view, x1, y1, x2, y2, colour);
    view.Unlock();
}

void Draw_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour)
{
    // This lock spans all four edges, and each Draw_View_Line locks and unlocks again within it.
    // Corner pixels are written twice in the same colour.
    if (view.Lock()) {
        Draw_View_Line(view, x1, y1, x2, y1, colour);
        Draw_View_Line(view, x1, y2, x2, y2, colour);
        Draw_View_Line(view, x1, y1, x1, y2, colour);
        Draw_View_Line(view, x2, y1, x2, y2, colour);
    }
    view.Unlock();
}

void Clear_View_Locked(ViewPortClass& view, int colour)
{
    if (view.Lock()) Clear_View(view, colour);
    view.Unlock();
}

void Put_View_Pixel(ViewPortClass& view, int x, int y, int colour)
{
    if (view.Lock()) Put_Pixel(view, x, y, colour);
    view.Unlock();
}

int Get_View_Pixel(ViewPortClass& view, int x, int y)
{
    // Stays 0 when the lock fails, the same answer as for a point outside the view.
    int colour = 0;
    if (view.Lock()) colour = Get_Pixel(view, x, y);
    view.Unlock();
    return colour;
}

void* Print_View_Text(ViewPortClass& view, const char* text, int x, int y, int foreground, int background)
{
    // Null when the lock fails or when Print_Font_Text gives up because the text does not fit.
    void* end = nullptr;
    if (view.Lock()) end = Print_Font_Text(view, text, x, y, foreground, background);
    view.Unlock();
    return end;
}

void Fill_View_Rect(ViewPortClass& view, int x1, int y1, int x2, int y2, int colour)
{
    PixelBufferClass* owner = view.Get_Graphic_Buffer();
    platform::VideoSurface* surface = owner != nullptr ? owner->Get_DD_Surface() : nullptr;
    // Taken from coordinate differences without the added 1: 33 by 33 pixels count as 32 * 32 =
    // 1024 and just qualify, while a single row or column counts as 0 and is filled in software.
    // The casts match those of Fill_Area.
    int area = std::abs(static_cast<int16_t>(x2) - static_cast<int16_t>(x1)) *
               std::abs(static_cast<int16_t>(y2) - static_cast<int16_t>(y1));
    if (Library_Hooks().HardwareFills() != 0 && view.Get_IsDirectDraw() && surface != nullptr && area >= 1024 &&
        platform::Video_Blit_Status(surface, true) == platform::VIDEO_OK) {
        int left, top, width, height;
        if (!Fill_Area(view, x1, y1, x2, y2, left, top, width, height)) return;
        // Clipping needed view coordinates; the surface holds the whole buffer, so the view's
        // position is added only now.
        left += view.Get_XPos();
        top += view.Get_YPos();
        platform::Video_Fill(surface, platform::VideoRect{left, top, left + width, top + height},
                             static_cast<uint8_t>(colour));
        return;
    }
    if (view.Lock()) Fill_Rect(view, x1, y1, x2, y2, colour);
    view.Unlock();
}

int32_t Blit_View_To_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy,
                          int width, int height, bool transparent)
{
    if (source.Get_IsDirectDraw() && destination.Get_IsDirectDraw()) {
        // Clipped as the software copy is, so that the display is never
        // handed a rectangle it refuses and both paths copy the same pixels.
        if (!Clip_Blit(source, destination, sx, sy, dx, dy, width, height)) return platform::VIDEO_OK;
        sx += source.Get_XPos();
        sy += source.Get_YPos();
        dx += destination.Get_XPos();
        dy += destination.Get_YPos();
        // Compared after the shift, because two different views of one buffer can name the same
        // pixels with different coordinates.
        if (source.Get_Graphic_Buffer() == destination.Get_Graphic_Buffer() && sx == dx && sy == dy) {
            return platform::VIDEO_OK;
        }
        return source.Hardware_Blit(destination, sx, sy, dx, dy, width, height, transparent);
    }
    int32_t result = 0;
    if (source.Lock()) {
        // The destination is locked only once the source is, and unlocked inside that branch,
        // before the source. If either lock fails the result stays 0.
        if (destination.Lock()) result = Blit_View(source, destination, sx, sy, dx, dy, width, height, transparent);
        destination.Unlock();
    }
    source.Unlock();
    return result;
}

int Clip_Rect(int& x, int& y, int& width, int& height, int window_width, int window_height)
{
    // The far edge is exclusive, so a value equal to the window's size still counts as inside: x
    // 90 with width 10 fits a window of 100.
    auto code = [&](int px, int py) {
        int c = 0;
        if (px < 0) c |= 8;
        if (px > window_width) c |= 4;
        if (py < 0) c |= 2;
        if (py > window_height) c |= 1;
        return c;
    };
    int start = code(x, y);
    int end = code(x + width, y + height);
    if ((start & end) != 0) return -1;
    if ((start | end) == 0) return 0;
    // Cutting the left side leaves x + width as it was, so the code taken for the far corner still
    // holds below. x -5 with width 20 becomes x 0 with width 15.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    if ((end & 4) != 0) {
        width = window_width - x;
        // Catches a rectangle that starts exactly on the far edge, which the codes let through.
        // The caller's values have already been altered when this returns -1.
        if (x >= window_width) return -1;
    }
    if ((end & 1) != 0) {
        height = window_height - y;
        if (y >= window_height) return -1;
    }
    return 1;
}

bool Keep_Rect_Inside(int& x, int& y, int width, int height, int area_width, int area_height)
{
    bool set = false;
    // A position of 0 also enters this branch, so the result is true although x does not change.
    // With width 10 in an area of 100, x 95 is pulled back to 90.
    if (!(x > 0 && x + width <= area_width)) {
        x = x <= 0 ? 0 : area_width - width;
        set = true;
    }
    if (!(y > 0 && y + height <= area_height)) {
        y = y <= 0 ? 0 : area_height - height;
        set = true;
    }
    return set;
}
