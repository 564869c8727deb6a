#include "library/shapeblit.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "library/buffer.h"
#include "library/keyframe.h"

bool ShapeIsTransformed = false;

namespace {

enum : unsigned { E_T = 1, E_G = 2, E_F = 4, E_S = 8 };

// The effect bits of a set of flags.
unsigned Effects(uint32_t flags)
{
    return ((flags & BLIT_SKIP_ZERO) != 0 ? E_T : 0u) | ((flags & BLIT_GHOST) != 0 ? E_G : 0u) |
           ((flags & BLIT_FADING) != 0 ? E_F : 0u) | ((flags & BLIT_SHIMMER) != 0 ? E_S : 0u);
}

const int SameLineOffsets[8] = {1, 3, 2, 5, 2, 3, 4, 1};

// What one call draws with; the shimmer's place runs on across lines.
struct Context {
    const uint8_t* Ghost = nullptr;
    const uint8_t* Fading = nullptr;
    int FadeCount = 0;
    const int* Offsets = SameLineOffsets;
    int NextLine[8] = {};
    int Index = 0;
    int Accumulator = 0;
    int Rate = 256;
    const uint8_t* BufferEnd = nullptr;  // reads at or past it take the pixel itself
};

using LineRoutine = void (*)(const uint8_t* source, uint8_t* destination, int count, Context& context);

// The per-pixel rule with exactly the effects E.
template <unsigned E>
void Line(const uint8_t* source, uint8_t* destination, int count, Context& context)
{
    if constexpr (E == 0) {
        std::memcpy(destination, source, static_cast<size_t>(count));
        return;
    } else if constexpr (E == E_T) {
        // A select rather than a branch per pixel, which the compiler turns
        // into wide compares and blends.
        for (int i = 0; i < count; ++i) {
            uint8_t c = source[i];
            destination[i] = c != 0 ? c : destination[i];
        }
        return;
    } else {
        for (int i = 0; i < count; ++i) {
            uint8_t c = source[i];
            if constexpr ((E & E_T) != 0) {
                if (c == 0) continue;
            }
            if constexpr ((E & E_S) != 0) {
                context.Accumulator += context.Rate;
                if (context.Accumulator >= 256) {
                    context.Accumulator -= 256;
                    const uint8_t* near = destination + i + context.Offsets[context.Index];
                    c = near < context.BufferEnd ? *near : destination[i];
                    context.Index = (context.Index + 1) & 7;
                }
            }
            if constexpr ((E & E_G) != 0) {
                uint8_t row = context.Ghost[c];
                if (row != 0xFF) c = context.Ghost[256 + row * 256 + destination[i]];
            }
            if constexpr ((E & E_F) != 0) {
                if (context.FadeCount == 1) {
                    c = context.Fading[c];
                } else {
                    for (int k = 0; k < context.FadeCount; ++k) c = context.Fading[c];
                }
            }
            destination[i] = c;
        }
    }
}

void Skip_Line(const uint8_t*, uint8_t*, int, Context&)
{
}

template <unsigned... E>
constexpr auto Make_Routines(std::integer_sequence<unsigned, E...>)
{
    return std::array<LineRoutine, sizeof...(E)>{&Line<E>...};
}
constexpr std::array<LineRoutine, 16> Routines = Make_Routines(std::make_integer_sequence<unsigned, 16>{});

// The routine for a line of class b in mode m: the effects both hold; every
// class from LINE_EMPTY up is skipped.
LineRoutine Routine_For(uint8_t line_class, unsigned mode)
{
    if (line_class >= LINE_EMPTY) return Skip_Line;
    return Routines[line_class & mode];
}

// The ghost table each record's classes were built with: the classes tell
// which lines blend under that table only, so a draw with another table
// takes the general path. Looked up, never walked.
// Records are keyed by their pool and place in it, which stay when the
// main pool moves as it grows.
std::unordered_map<uint64_t, const uint8_t*> BuiltWithTable;

uint64_t Record_Key(const KeyframeRecord* record, const uint8_t* pixels)
{
    const uint8_t* base = pixels - record->DataOffset;
    auto place = static_cast<uint64_t>(reinterpret_cast<const uint8_t*>(record) - base);
    return (static_cast<uint64_t>(record->InTemporaryPool) << 32) | place;
}

}  // namespace

void Build_Line_Classes(int width, int height, uint8_t const* pixels, void* record, uint32_t flags, void const*,
                        uint8_t const* ghost)
{
    auto* r = static_cast<KeyframeRecord*>(record);
    uint8_t* classes = r->Line_Classes();
    unsigned e = Effects(flags);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        int zeros = 0;
        bool ghostly = false;
        for (int x = 0; x < width; ++x) {
            uint8_t c = line[x];
            if ((e & E_T) != 0 && c == 0) {
                ++zeros;
                continue;
            }
            if ((e & E_G) != 0 && ghost != nullptr && ghost[c] != 0xFF) ghostly = true;
        }
        bool drawable = zeros < width;
        if ((e & E_T) != 0 && !drawable) {
            classes[y] = LINE_EMPTY;
            continue;
        }
        uint8_t c = 0;
        if (zeros > 0) c |= E_T;
        // A shimmered pixel takes a colour from the screen, whose ghost entry
        // the frame cannot tell: with shimmer, every drawn line blends.
        if ((e & E_G) != 0 && drawable && (ghostly || (e & E_S) != 0)) c |= E_G;
        if ((e & E_F) != 0 && drawable) c |= E_F;
        if ((e & E_S) != 0 && drawable) c |= E_S;
        classes[y] = c;
    }
    r->LineFlags = static_cast<int32_t>(flags & BLIT_EFFECTS);
    uint64_t key = Record_Key(r, pixels);
    if ((e & E_G) != 0) {
        BuiltWithTable[key] = ghost;
    } else {
        BuiltWithTable.erase(key);
    }
}

void Blit_Shape_Frame(int x, int y, int width, int height, void const* frame, ViewPortClass& view, uint32_t flags,
                      ...)
{
    if (frame == nullptr || width <= 0 || height <= 0) return;
    KeyframeRecord* record = nullptr;
    const uint8_t* pixels = static_cast<const uint8_t*>(frame);
    if (KeyframeCacheOn && !ShapeIsTransformed) {
        record = static_cast<KeyframeRecord*>(const_cast<void*>(frame));
        pixels = static_cast<const uint8_t*>(Keyframe_Cache_Address(record));
    }
    if ((flags & BLIT_CENTRED) != 0) {
        x -= width >> 1;
        y -= height >> 1;
    }

    Context context;
    va_list args;
    va_start(args, flags);
    if ((flags & BLIT_GHOST) != 0) context.Ghost = va_arg(args, const uint8_t*);
    if ((flags & BLIT_FADING) != 0) {
        context.Fading = va_arg(args, const uint8_t*);
        context.FadeCount = va_arg(args, int) & 63;
        if (context.FadeCount == 0) flags &= ~BLIT_FADING;
    }
    int phase = 0;
    if ((flags & BLIT_SHIMMER) != 0) phase = va_arg(args, int);
    if ((flags & BLIT_SHIMMER_RATE) != 0) context.Rate = va_arg(args, int) & 255;
    va_end(args);
    if (context.Ghost == nullptr) flags &= ~BLIT_GHOST;
    if (context.Fading == nullptr) flags &= ~BLIT_FADING;

    unsigned mode = Effects(flags);
    bool line_path = false;
    if (record != nullptr) {
        if (record->LineFlags == -1) {
            Build_Line_Classes(width, height, pixels, record, flags, context.Ghost != nullptr ? context.Ghost + 256 : nullptr,
                               context.Ghost);
            line_path = true;
        } else {
            line_path = record->LineFlags == static_cast<int32_t>(flags & BLIT_EFFECTS);
            if (line_path && (mode & E_G) != 0) {
                auto built = BuiltWithTable.find(Record_Key(record, pixels));
                line_path = built != BuiltWithTable.end() && built->second == context.Ghost;
            }
        }
    }

    uint8_t* start = view.Get_Offset();
    if (start == nullptr) return;
    int pitch = view.Stride();
    if ((mode & E_S) != 0) {
        static const int back[8] = {1, 3, 2, 5, 2, 4, 3, 1};
        for (int i = 0; i < 8; ++i) context.NextLine[i] = pitch - back[i];
        context.Offsets = phase >= 0 ? SameLineOffsets : context.NextLine;
        context.Index = (phase < 0 ? -(phase % 8) : phase % 8) & 7;
        const PixelBufferClass* owner = view.Get_Graphic_Buffer();
        if (owner != nullptr && owner->Get_Offset() != nullptr) {
            context.BufferEnd = owner->Get_Offset() + static_cast<intptr_t>(owner->Stride()) * owner->Get_Height();
        } else {
            context.BufferEnd = start + static_cast<intptr_t>(pitch) * (view.Get_Height() - 1) + view.Get_Width();
        }
    }

    // Clipping.
    int view_width = view.Get_Width();
    int view_height = view.Get_Height();
    if ((x < 0 && x + width < 0) || (x > view_width && x + width > view_width)) return;
    if ((y < 0 && y + height < 0) || (y > view_height && y + height > view_height)) return;
    int skip_x = x < 0 ? -x : 0;
    int skip_y = y < 0 ? -y : 0;
    int right = x + width < view_width ? x + width : view_width;
    int bottom = y + height < view_height ? y + height : view_height;
    int visible_width = right - (x + skip_x);
    int visible_height = bottom - (y + skip_y);
    if (visible_width <= 0 || visible_height <= 0) return;
    bool clipped = visible_width != width || visible_height != height;

    const uint8_t* source = pixels + static_cast<intptr_t>(skip_y) * width + skip_x;
    uint8_t* destination = start + static_cast<intptr_t>(y + skip_y) * pitch + (x + skip_x);
    if (line_path && !clipped) {
        const uint8_t* classes = record->Line_Classes();
        for (int row = 0; row < height; ++row) {
            Routine_For(classes[row], mode)(source, destination, width, context);
            source += width;
            destination += pitch;
        }
        return;
    }
    LineRoutine general = Routines[mode];
    for (int row = 0; row < visible_height; ++row) {
        general(source, destination, visible_width, context);
        source += width;
        destination += pitch;
    }
}
