/*
 * Each writer here builds a complete file or shape in memory as a byte vector and leaves saving it
 * to the caller. Most of them lay down a zeroed header first, then append the picture data and
 * patch in offsets read from the vector's current size, so an offset has to be taken before its
 * data is appended. Shape pixels are run-coded before the optional LCW pass, while keyframes and
 * animations store LCW images or XOR deltas between frames. The keyframe and animation writers
 * return an empty vector for input they cannot store, which callers must check.
 */
#include "tools/datakit/shapewriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/lcw.h"
#include "library/bytes.h"
#include "library/pcx.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/deltawriter.h"
#include "tools/datakit/glyphs5x7.h"

namespace datakit {

// The position comes from the index in the string, so a character without a glyph is skipped but
// still leaves a six-pixel gap.
void Draw_Letters(Picture& p, const char* letters, int x, int y, uint8_t colour)
{
    for (int i = 0; letters[i] != '\0'; ++i) {
        int code = static_cast<unsigned char>(letters[i]) - GLYPH_FIRST;
        if (code < 0 || code >= GLYPH_COUNT) continue;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                // Bit 4 of a glyph row is its leftmost pixel and bit 0 its rightmost. Set drops
                // pixels outside the picture, so letters may overhang the edges.
                if (Glyphs5x7[code][row] & (0x10 >> column)) p.Set(x + i * 6 + column, y + row, colour);
            }
        }
    }
}

namespace {

// IFF lengths are stored with the highest byte first: 0x102 becomes 0, 0, 1, 2.
void Append_Big32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> Pack(const uint8_t* data, size_t size)
{
    // The buffer must hold the packer's upper bound before packing; it is cut to the real length
    // afterwards.
    std::vector<uint8_t> out(static_cast<size_t>(LCW_Pack_Bound(static_cast<int>(size))));
    int made = LCW_Pack(data, out.data(), static_cast<int>(size));
    out.resize(static_cast<size_t>(made));
    return out;
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// The shape run code: pixels as they are, runs of zeros as 0 and a count.
std::vector<uint8_t> Run_Code(const Picture& picture)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    const auto& p = picture.Pixels;
    while (i < p.size()) {
        if (p[i] != 0) {
            out.push_back(p[i++]);
            continue;
        }
        size_t run = 0;
        // The count has one byte, so a longer run is split: 300 zeros give 0, 255, 0, 45. Runs
        // carry on over row ends, since the pixels are one array.
        while (i < p.size() && p[i] == 0 && run < 255) {
            ++run;
            ++i;
        }
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
    }
    return out;
}

}  // namespace

std::vector<uint8_t> Write_Shape(const Picture& picture, bool compress, const uint8_t* colour_table)
{
    std::vector<uint8_t> coded = Run_Code(picture);
    std::vector<uint8_t> body = compress ? Pack(coded.data(), coded.size()) : coded;
    size_t table = colour_table != nullptr ? 16 : 0;
    // Sized once and filled in place: growing the header by inserts draws
    // false bounds warnings from GCC 12.
    std::vector<uint8_t> out(10 + table + body.size(), 0);
    // Bit 0 says a colour table follows the header, bit 1 that the pixels are not LCW-compressed.
    uint16_t flags = static_cast<uint16_t>((colour_table != nullptr ? 1 : 0) | (compress ? 0 : 2));
    Put_U16(out.data(), 0, flags);
    // The height gets a single byte here and again at 5, so a shape can have at most 255 rows.
    out[2] = static_cast<uint8_t>(picture.Height);
    Put_U16(out.data(), 3, static_cast<uint32_t>(picture.Width));
    out[5] = static_cast<uint8_t>(picture.Height);
    Put_U16(out.data(), 6, 0);
    // This is the run-coded length before LCW, even when the body is compressed.
    Put_U16(out.data(), 8, static_cast<uint32_t>(coded.size()));
    if (table != 0) std::copy(colour_table, colour_table + table, out.begin() + 10);
    std::copy(body.begin(), body.end(), out.begin() + 10 + static_cast<std::ptrdiff_t>(table));
    return out;
}

std::vector<uint8_t> Write_Shape_Set(const std::vector<std::vector<uint8_t>>& shapes)
{
    std::vector<uint8_t> out(2 + 4 * shapes.size(), 0);
    Put_U16(out.data(), 0, static_cast<uint32_t>(shapes.size()));
    for (size_t i = 0; i < shapes.size(); ++i) {
        // Offsets count from just after the two-byte shape count. With two shapes the first starts
        // at byte 10 and its entry holds 8.
        Put_U32(out.data(), 2 + 4 * i, static_cast<uint32_t>(out.size() - 2));
        Append(out, shapes[i]);
    }
    return out;
}

std::vector<uint8_t> Write_Keyframes(const std::vector<Picture>& frames, const std::vector<FrameKind>& kinds,
                                     const uint8_t* palette)
{
    size_t count = frames.size();
    if (count == 0 || kinds.size() != count) return {};
    int width = frames[0].Width;
    int height = frames[0].Height;
    // The first frame's size stands for all: every frame must have the same dimensions, as this
    // many bytes are read from each.
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Eight bytes per frame plus two more entries: the end of the data, and one left zero. Three
    // frames give 14 + 40 = 54.
    size_t table = 14 + 8 * (count + 2);
    size_t palette_size = palette != nullptr ? 768 : 0;
    std::vector<uint8_t> out(table, 0);
    if (palette != nullptr) out.insert(out.end(), palette, palette + 768);
    // Stored offsets leave out the palette although it lies between the table and the frames. With
    // three frames and a palette, the first data sits at byte 822 but is recorded as 54.
    auto offset = [&]() { return static_cast<uint32_t>(out.size() - palette_size); };
    Put_U16(out.data(), 0, static_cast<uint32_t>(count));
    Put_U16(out.data(), 6, static_cast<uint32_t>(width));
    Put_U16(out.data(), 8, static_cast<uint32_t>(height));
    Put_U16(out.data(), 10, static_cast<uint32_t>(size));
    Put_U16(out.data(), 12, palette != nullptr ? 1 : 0);

    std::vector<uint8_t> blank(size, 0);
    const uint8_t* key_image = nullptr;
    int64_t key_offset = -1;
    size_t chain = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* image = frames[i].Pixels.data();
        uint32_t first = 0;
        uint32_t second = 0;
        switch (kinds[i]) {
        case FrameKind::KEY:
            key_image = image;
            key_offset = offset();
            // The top bits of the first word tell the frame's kind, and the rest is the offset of
            // its data.
            first = offset() | 0x80000000u;
            Append(out, Pack(image, size));
            break;
        case FrameKind::KEY_DELTA:
            // With no key frame yet, a blank image is packed into the file once and serves as the
            // key until a real one comes.
            if (key_offset < 0) {
                key_image = blank.data();
                key_offset = offset();
                Append(out, Pack(blank.data(), size));
            }
            // Delta frames that follow record this index as the start of their chain. For KEY,
            // KEY_DELTA, DELTA, DELTA, frames 2 and 3 both store 1.
            chain = i;
            second = static_cast<uint32_t>(key_offset);
            first = offset() | 0x40000000u;
            Append(out, Make_XOR_Delta(key_image, image, static_cast<int>(size)));
            break;
        case FrameKind::DELTA:
            // A delta directly after a key frame would have no key-delta frame to name as its
            // chain's start, so the whole file is refused.
            if (i == 0 || kinds[i - 1] == FrameKind::KEY) return {};
            second = static_cast<uint32_t>(chain);
            first = offset() | 0x20000000u;
            Append(out, Make_XOR_Delta(frames[i - 1].Pixels.data(), image, static_cast<int>(size)));
            break;
        }
        Put_U32(out.data(), 14 + 8 * i, first);
        Put_U32(out.data(), 18 + 8 * i, second);
    }
    // The end offset closes the table, so the last frame's length can be found like the others'.
    Put_U32(out.data(), 14 + 8 * count, offset());
    return out;
}

std::vector<uint8_t> Write_Icon_Set(const IconSetDesign& d)
{
    size_t icon_bytes = static_cast<size_t>(d.IconWidth) * static_cast<size_t>(d.IconHeight);
    size_t pixels = 40;
    // The offsets are worked out ahead, so the appends below must keep this order and each icon
    // must have exactly icon_bytes pixels. Four 24 by 24 icons put the transparency flags at 40 +
    // 4 * 576 = 2344.
    size_t transparency = pixels + icon_bytes * d.Icons.size();
    size_t land = transparency + d.Icons.size();
    size_t map = land + d.LandCodes.size();
    size_t total = map + d.Map.size();
    std::vector<uint8_t> out(40, 0);
    Put_U16(out.data(), 0, static_cast<uint32_t>(d.IconWidth));
    Put_U16(out.data(), 2, static_cast<uint32_t>(d.IconHeight));
    // This counts map positions, not stored icons; several positions may share one icon.
    Put_U16(out.data(), 4, static_cast<uint32_t>(d.Map.size()));
    Put_U16(out.data(), 8, static_cast<uint32_t>(d.MapWidth));
    Put_U16(out.data(), 10, static_cast<uint32_t>(d.MapHeight));
    Put_U32(out.data(), 12, static_cast<uint32_t>(total));
    Put_U32(out.data(), 16, static_cast<uint32_t>(pixels));
    Put_U32(out.data(), 28, static_cast<uint32_t>(transparency));
    Put_U32(out.data(), 32, static_cast<uint32_t>(land));
    Put_U32(out.data(), 36, static_cast<uint32_t>(map));
    for (const Picture& icon : d.Icons) Append(out, icon.Pixels);
    // Missing flags are written as 0 to keep one byte per icon, which the land code offset relies
    // on.
    for (size_t i = 0; i < d.Icons.size(); ++i) out.push_back(i < d.Transparent.size() ? d.Transparent[i] : 0);
    Append(out, d.LandCodes);
    Append(out, d.Map);
    return out;
}

std::vector<uint8_t> Write_Icon_Set_Iff(const IconSetDesign& d)
{
    std::vector<uint8_t> body = {'I', 'C', 'O', 'N'};
    auto chunk = [&](const char* id, const std::vector<uint8_t>& data) {
        body.insert(body.end(), id, id + 4);
        Append_Big32(body, static_cast<uint32_t>(data.size()));
        Append(body, data);
        // IFF chunks start on even bytes. The pad is not counted in the chunk's own length, but it
        // is in the form's.
        if ((data.size() & 1) != 0) body.push_back(0);
    };
    // The icon sizes should be multiples of 8, as the division drops any remainder; 24 is stored
    // as 3.
    chunk("SINF", {static_cast<uint8_t>(d.IconWidth / 8), static_cast<uint8_t>(d.IconHeight / 8), 0, 8});
    std::vector<uint8_t> icons;
    for (const Picture& icon : d.Icons) Append(icons, icon.Pixels);
    chunk("SSET", icons);
    std::vector<uint8_t> transparency(d.Icons.size(), 0);
    for (size_t i = 0; i < transparency.size() && i < d.Transparent.size(); ++i) transparency[i] = d.Transparent[i];
    chunk("TRNS", transparency);
    chunk("MAP ", d.Map);
    std::vector<uint8_t> out = {'F', 'O', 'R', 'M'};
    // The form's length starts counting at "ICON" and leaves out the eight bytes before it.
    Append_Big32(out, static_cast<uint32_t>(body.size()));
    Append(out, body);
    return out;
}

std::vector<uint8_t> Write_Animation(const std::vector<Picture>& frames, int x, int y, bool loop,
                                     const uint8_t* palette, bool xor_first)
{
    size_t n = frames.size();
    if (n == 0) return {};
    size_t size = static_cast<size_t>(frames[0].Width) * static_cast<size_t>(frames[0].Height);
    std::vector<uint8_t> blank(size, 0);
    // Delta k turns frame k - 1 into frame k; delta n is the loop back.
    std::vector<std::vector<uint8_t>> deltas;
    size_t buffer = 0;
    // Looping adds one delta: three frames give deltas 0 to 3, the last turning frame 2 back into
    // frame 0.
    for (size_t k = 0; k < n + (loop ? 1 : 0); ++k) {
        const uint8_t* before = k == 0 ? blank.data() : frames[k - 1].Pixels.data();
        const uint8_t* after = k == n ? frames[0].Pixels.data() : frames[k].Pixels.data();
        std::vector<uint8_t> delta = Make_XOR_Delta(before, after, static_cast<int>(size));
        std::vector<uint8_t> packed = Pack(delta.data(), delta.size());
        // The player expands each delta in place, from the end of its
        // buffer to the start: room for both keeps them apart.
        buffer = std::max(buffer, delta.size() + packed.size());
        deltas.push_back(std::move(packed));
    }
    size_t palette_size = palette != nullptr ? 768 : 0;
    size_t table = 14 + 4 * (n + 2);
    std::vector<uint8_t> out(table, 0);
    Put_U16(out.data(), 0, static_cast<uint32_t>(n));
    Put_U16(out.data(), 2, static_cast<uint32_t>(x));
    Put_U16(out.data(), 4, static_cast<uint32_t>(y));
    Put_U16(out.data(), 6, static_cast<uint32_t>(frames[0].Width));
    Put_U16(out.data(), 8, static_cast<uint32_t>(frames[0].Height));
    size_t delta_size = buffer + 43 - 6;
    // The size field has 16 bits, so an animation needing a larger buffer is refused.
    if (delta_size > 0xFFFF) return {};
    Put_U16(out.data(), 10, static_cast<uint32_t>(delta_size));
    // Only the flag depends on xor_first; delta 0 is made against the blank picture either way.
    Put_U16(out.data(), 12, (palette != nullptr ? 1u : 0u) | (xor_first ? 2u : 0u));
    if (palette != nullptr) out.insert(out.end(), palette, palette + 768);
    for (size_t k = 0; k < deltas.size(); ++k) {
        Put_U32(out.data(), 14 + 4 * k, static_cast<uint32_t>(out.size() - palette_size));
        Append(out, deltas[k]);
    }
    if (loop) {
        // Entry n already holds the loop delta, so the end offset moves one further. Without a
        // loop it takes entry n and the last entry stays zero.
        Put_U32(out.data(), 14 + 4 * (n + 1), static_cast<uint32_t>(out.size() - palette_size));
    } else {
        Put_U32(out.data(), 14 + 4 * n, static_cast<uint32_t>(out.size() - palette_size));
    }
    return out;
}

std::vector<uint8_t> Write_PCX(const Picture& picture, const uint8_t* palette)
{
    std::vector<uint8_t> out(PCX_HEADER_SIZE);
    PCX_Make_Header(picture.Width, picture.Height, out.data());
    // In the worst case each pixel takes two bytes, a count and a value.
    std::vector<uint8_t> line(2 * static_cast<size_t>(picture.Width) + 2);
    for (int y = 0; y < picture.Height; ++y) {
        int made = PCX_Encode_Line(picture.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.Width),
                                   picture.Width, line.data());
        out.insert(out.end(), line.begin(), line.begin() + made);
    }
    // A byte of 12 announces the 256-colour palette that ends a PCX file.
    out.push_back(12);
    // Six-bit levels are scaled to eight bits, so 63 becomes 252. Without a palette all colours
    // are written black.
    for (int i = 0; i < 768; ++i) out.push_back(static_cast<uint8_t>(palette != nullptr ? palette[i] << 2 : 0));
    return out;
}

}  // namespace datakit
