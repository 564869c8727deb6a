#include "library/shapeblit.h"

#include <array>
#include <cstdarg>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/buffer.h"
#include "library/keyframe.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    int NextLine[8];  // filled when the shimmer is on, its only reader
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

using RowsRoutine = void (*)(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width,
                             int rows, Context& context);

// Rows of one rule, the rule inlined into the loop over them.
template <unsigned E>
void Rows(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width, int rows,
          Context& context)
{
    for (int row = 0; row < rows; ++row) {
        Line<E>(source, destination, width, context);
        source += source_pitch;
        destination += pitch;
    }
}

// Plain transparency, the draw of nearly every unit and building, a row at a
// time in vectors: where the frame holds colour 0 the screen's pixel stays.
// Drawing a pixel twice gives the same screen, so the last vector of a row
// that is not a whole number of vectors overlaps the one before it, and a
// frame up to 64 pixels wide takes a loop of a fixed number of vectors.
// Each line's class, when there are classes, says whether it has zeros to
// keep (E_T), none (0, a plain copy) or nothing to draw (LINE_EMPTY).
#if defined(__SSE2__)
inline __m128i Over(__m128i frame, __m128i screen)
{
    return _mm_or_si128(frame, _mm_and_si128(screen, _mm_cmpeq_epi8(frame, _mm_setzero_si128())));
}

template <int V>
void Transparent_Vectors(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width,
                         int rows, const uint8_t* classes)
{
    for (int row = 0; row < rows; ++row, source += source_pitch, destination += pitch) {
        uint8_t line_class = classes != nullptr ? classes[row] : uint8_t(E_T);
        if (line_class >= LINE_EMPTY) continue;
        __m128i frame[V];
        for (int k = 0; k < V; ++k) {
            frame[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + (k == V - 1 ? width - 16 : 16 * k)));
        }
        if (line_class == E_T) {
            for (int k = 0; k < V; ++k) {
                auto* to = reinterpret_cast<__m128i*>(destination + (k == V - 1 ? width - 16 : 16 * k));
                frame[k] = Over(frame[k], _mm_loadu_si128(to));
            }
        }
        for (int k = 0; k < V; ++k) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + (k == V - 1 ? width - 16 : 16 * k)), frame[k]);
        }
    }
}

void Transparent_Wide(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width, int rows,
                      const uint8_t* classes)
{
    for (int row = 0; row < rows; ++row, source += source_pitch, destination += pitch) {
        uint8_t line_class = classes != nullptr ? classes[row] : uint8_t(E_T);
        if (line_class >= LINE_EMPTY) continue;
        if (line_class == 0) {
            std::memcpy(destination, source, static_cast<size_t>(width));
            continue;
        }
        auto sixteen = [&](int i) {
            auto* to = reinterpret_cast<__m128i*>(destination + i);
            _mm_storeu_si128(to, Over(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), _mm_loadu_si128(to)));
        };
        int i = 0;
        for (; i + 16 <= width; i += 16) sixteen(i);
        if (i < width) sixteen(width - 16);
    }
}

void Transparent_Narrow(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width, int rows,
                        const uint8_t* classes)
{
    for (int row = 0; row < rows; ++row, source += source_pitch, destination += pitch) {
        uint8_t line_class = classes != nullptr ? classes[row] : uint8_t(E_T);
        if (line_class >= LINE_EMPTY) continue;
        if (width >= 8) {
            // Eight pixels from each end, overlapping when below 16.
            __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source));
            __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + width - 8));
            auto* first_to = reinterpret_cast<__m128i*>(destination);
            auto* last_to = reinterpret_cast<__m128i*>(destination + width - 8);
            if (line_class == E_T) {
                first = Over(first, _mm_loadl_epi64(first_to));
                last = Over(last, _mm_loadl_epi64(last_to));
            }
            _mm_storel_epi64(first_to, first);
            _mm_storel_epi64(last_to, last);
            continue;
        }
        for (int i = 0; i < width; ++i) {
            uint8_t c = source[i];
            destination[i] = c != 0 ? c : destination[i];
        }
    }
}
#endif

void Transparent_Rows(const uint8_t* source, int source_pitch, uint8_t* destination, int pitch, int width, int rows,
                      const uint8_t* classes)
{
#if defined(__SSE2__)
    switch ((width + 15) / 16) {
    case 0:
    case 1:
        if (width < 16) return Transparent_Narrow(source, source_pitch, destination, pitch, width, rows, classes);
        return Transparent_Vectors<1>(source, source_pitch, destination, pitch, width, rows, classes);
    case 2: return Transparent_Vectors<2>(source, source_pitch, destination, pitch, width, rows, classes);
    case 3: return Transparent_Vectors<3>(source, source_pitch, destination, pitch, width, rows, classes);
    case 4: return Transparent_Vectors<4>(source, source_pitch, destination, pitch, width, rows, classes);
    default: return Transparent_Wide(source, source_pitch, destination, pitch, width, rows, classes);
    }
#else
    for (int row = 0; row < rows; ++row, source += source_pitch, destination += pitch) {
        uint8_t line_class = classes != nullptr ? classes[row] : uint8_t(E_T);
        if (line_class >= LINE_EMPTY) continue;
        for (int i = 0; i < width; ++i) {
            uint8_t c = source[i];
            destination[i] = c != 0 ? c : destination[i];
        }
    }
#endif
}

template <unsigned... E>
constexpr auto Make_Routines(std::integer_sequence<unsigned, E...>)
{
    return std::array<LineRoutine, sizeof...(E)>{&Line<E>...};
}
constexpr std::array<LineRoutine, 16> Routines = Make_Routines(std::make_integer_sequence<unsigned, 16>{});

template <unsigned... E>
constexpr auto Make_Rows_Routines(std::integer_sequence<unsigned, E...>)
{
    return std::array<RowsRoutine, sizeof...(E)>{&Rows<E>...};
}
constexpr std::array<RowsRoutine, 16> RowsRoutines = Make_Rows_Routines(std::make_integer_sequence<unsigned, 16>{});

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

// A cache frame drawn through a fading table with plain transparency (how
// every house-coloured unit, soldier and building is drawn) is kept ready
// remapped, so that the draw is the vector copy of plain transparency
// rather than a table look-up a pixel. A remapped copy serves only while
// its table holds what it held when the copy was made, and only when no
// drawn pixel maps to colour 0 (which the copy could not tell from a
// transparent one); otherwise the draw takes the per-pixel rule.
struct Remapped {
    const uint8_t* Table = nullptr;
    int Count = 0;
    bool Usable = false;
    uint8_t Copy[256];
    std::vector<uint8_t> Pixels;
    std::vector<uint8_t> Classes;  // E_T, 0 or LINE_EMPTY a line
};

// Per record, the tables it was remapped through, the latest last.
std::unordered_map<uint64_t, std::vector<Remapped>> RemappedFrames;
size_t RemappedBytes = 0;
constexpr size_t REMAPPED_BYTES_MAX = 8u << 20;
constexpr size_t REMAPS_PER_FRAME = 8;

const Remapped& Remapped_Frame(uint64_t key, const uint8_t* pixels, int width, int height, const uint8_t* table,
                               int count)
{
    std::vector<Remapped>& list = RemappedFrames[key];
    for (Remapped& entry : list) {
        if (entry.Table == table && entry.Count == count && std::memcmp(entry.Copy, table, 256) == 0) return entry;
    }
    if (RemappedBytes > REMAPPED_BYTES_MAX) {
        for (auto& [_, frames] : RemappedFrames) frames.clear();
        RemappedBytes = 0;
    }
    if (list.size() >= REMAPS_PER_FRAME) list.erase(list.begin());
    Remapped& entry = list.emplace_back();
    entry.Table = table;
    entry.Count = count;
    std::memcpy(entry.Copy, table, 256);
    uint8_t map[256];
    for (int c = 0; c < 256; ++c) {
        uint8_t m = static_cast<uint8_t>(c);
        for (int k = 0; k < count; ++k) m = table[m];
        map[c] = m;
    }
    map[0] = 0;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    entry.Pixels.resize(size);
    entry.Classes.resize(static_cast<size_t>(height));
    entry.Usable = true;
    for (int y = 0; y < height; ++y) {
        int zeros = 0;
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            const uint8_t c = pixels[at];
            zeros += c == 0;
            if (c != 0 && map[c] == 0) entry.Usable = false;
            entry.Pixels[at] = map[c];
        }
        entry.Classes[static_cast<size_t>(y)] = zeros == width ? LINE_EMPTY : zeros > 0 ? uint8_t(E_T) : uint8_t(0);
    }
    RemappedBytes += size + static_cast<size_t>(height) + sizeof(Remapped);
    return entry;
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
    // Classes are built once for each frame put in a record: copies of the
    // frame that was there before are stale.
    RemappedFrames.erase(key);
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
    // A record of the temporary pool takes another frame soon after, its
    // copies with it: those draw by the per-pixel rule.
    const bool remappable = record != nullptr && record->InTemporaryPool == 0;
    if (mode == (E_T | E_F) && remappable) {
        const Remapped& remapped = Remapped_Frame(Record_Key(record, pixels), pixels, width, height, context.Fading,
                                                  context.FadeCount);
        if (remapped.Usable) {
            Transparent_Rows(remapped.Pixels.data() + (source - pixels), width, destination, pitch, visible_width,
                             visible_height, clipped ? nullptr : remapped.Classes.data());
            return;
        }
    }
    if (mode == E_T) {
        Transparent_Rows(source, width, destination, pitch, visible_width, visible_height,
                         line_path && !clipped ? record->Line_Classes() : nullptr);
        return;
    }
    if (line_path && !clipped && mode == (E_T | E_G | E_F) && remappable) {
        // A shadowed unit: the lines that blend take the per-pixel rule, the
        // runs of lines between them the remapped copy.
        const Remapped& remapped = Remapped_Frame(Record_Key(record, pixels), pixels, width, height, context.Fading,
                                                  context.FadeCount);
        if (remapped.Usable) {
            const uint8_t* classes = record->Line_Classes();
            int row = 0;
            while (row < height) {
                if (classes[row] < LINE_EMPTY && (classes[row] & E_G) != 0) {
                    Routine_For(classes[row], mode)(source + row * width, destination + row * pitch, width, context);
                    ++row;
                    continue;
                }
                int end = row + 1;
                while (end < height && (classes[end] >= LINE_EMPTY || (classes[end] & E_G) == 0)) ++end;
                Transparent_Rows(remapped.Pixels.data() + row * width, width, destination + row * pitch, pitch, width,
                                 end - row, remapped.Classes.data() + row);
                row = end;
            }
            return;
        }
    }
    if (line_path && !clipped) {
        const uint8_t* classes = record->Line_Classes();
        for (int row = 0; row < height; ++row) {
            Routine_For(classes[row], mode)(source, destination, width, context);
            source += width;
            destination += pitch;
        }
        return;
    }
    RowsRoutines[mode](source, width, destination, pitch, visible_width, visible_height, context);
}
