#include "library/lcw.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#include "library/libassert.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Writes the command stream. One literal run stays open until a copy or a
// fill closes it, so consecutive literals share a command byte.
class CommandWriter {
public:
    explicit CommandWriter(uint8_t* out) : Out(out) {}

    void Literal(uint8_t value)
    {
        if (Open < 0 || Out[Open] == 0xBF) {
            Open = Length;
            Out[Length++] = 0x80;
        }
        Out[Open]++;
        Out[Length++] = value;
    }

    void Fill(int count, uint8_t value)
    {
        Byte(0xFE);
        Word(count);
        Byte(value);
        Open = -1;
    }

    void Copy(int count, int from, int position)
    {
        int distance = position - from;
        if (count <= 10 && distance <= 4095) {
            Byte(uint8_t(((count - 3) << 4) | (distance >> 8)));
            Byte(uint8_t(distance));
        } else if (count <= 64) {
            Byte(uint8_t(0xC0 | (count - 3)));
            Word(from);
        } else {
            Byte(0xFF);
            Word(count);
            Word(from);
        }
        Open = -1;
    }

    int End()
    {
        Byte(0x80);
        return Length;
    }

private:
    void Byte(uint8_t value) { Out[Length++] = value; }
    void Word(int value)
    {
        Out[Length++] = uint8_t(value);
        Out[Length++] = uint8_t(value >> 8);
    }

    uint8_t* Out;
    int Length = 0;
    int Open = -1;
};

// Equal bytes from q and from p (q < p), up to the end of the input.
int Match_Length(const uint8_t* in, int length, int q, int p)
{
    int matched = 0;
    int limit = length - p;
    while (matched + 8 <= limit) {
        uint64_t a, b;
        std::memcpy(&a, in + q + matched, 8);
        std::memcpy(&b, in + p + matched, 8);
        if (a != b) {
            static_assert(std::endian::native == std::endian::little);
            return matched + std::countr_zero(a ^ b) / 8;
        }
        matched += 8;
    }
    while (matched < limit && in[q + matched] == in[p + matched]) matched++;
    return matched;
}

struct Match {
    int Length;  // below 3: no usable match
    int From;
};

// Every earlier position is a candidate; among equal lengths the latest wins.
class ExhaustiveSearch {
public:
    ExhaustiveSearch(const uint8_t* in, int length) : In(in), Length(length) {}

    Match Find(int p) const
    {
        Match best{1, -1};
        for (int q = 0; q < p; q++) {
            if (In[q] != In[p] || In[q + best.Length - 1] != In[p + best.Length - 1]) continue;
            int length = Match_Length(In, Length, q, p);
            if (length >= best.Length) best = {length, q};
        }
        return best;
    }

private:
    const uint8_t* In;
    int Length;
};

// Finds the same match as the exhaustive search, looking only at positions
// that share the first three bytes. Chains run from the latest position back,
// so the first candidate to reach a length is the one the exhaustive search
// keeps; nothing shorter than three bytes matters, as it becomes a literal.
//
// Stretches that repeat with a period of one byte (runs of one value) or two
// (two values alternating, as in dithered areas) would make the chains of
// their triples long, and most of their members are known losers: against a
// position p from which r bytes keep the period, a member of an earlier
// stretch in phase with p matches min(what is left of its stretch, r) bytes,
// and only the one r bytes before that stretch's end can match further. So
// periodic triples stay off the chains: each stretch is one entry per phase
// in a list of the stretches of its values, weighed by one candidate.
class ChainSearch {
public:
    ChainSearch(const uint8_t* in, int length) : In(in), Length(length)
    {
        int bits = 8;
        while (bits < 16 && (1 << bits) < length) bits++;
        Shift = 32 - bits;
        // The tables live in blocks kept between calls: packing is called
        // for piece after piece, and fresh blocks each time cost more in
        // page faults than a small search.
        const size_t buckets = size_t(1) << bits;
        thread_local std::vector<int32_t> memory;
        const size_t needed = buckets + 2 * size_t(length);
        if (memory.size() < needed) memory.resize(needed);
        Head = memory.data();
        Previous = Head + buckets;
        Start = Previous + length;
        std::fill_n(Head, buckets, -1);
        // A position's triple has a period of 1 (three equal bytes), 2 (two
        // values alternating) or none. The positions of one period in a row
        // make a stretch, found whole by one measure of how far the period
        // holds; Start holds a member's entry (below) and -1 off stretches.
        thread_local std::vector<Stretch> found;
        found.clear();
        int counts[LIST_COUNT] = {};
        const int last = length - 3;  // the last position with a triple
        for (int x = 0; x <= last;) {
            const int period = Period(x);
            if (period == 0) {
                Start[x++] = -1;
                continue;
            }
            const int end = x + period + Match_Length(in, length, x, x + period);
            const int stop = end - 3;  // the last member
            found.push_back({x, end, period});
            counts[List(x, period)]++;
            if (period == 2 && stop > x) counts[List(x + 1, 2)]++;
            x = stop + 1;
        }
        // The entries by list, each list in order.
        thread_local std::vector<int32_t> first_entry, entry_first, entry_end;
        thread_local std::vector<uint64_t> entry_key;
        first_entry.resize(LIST_COUNT + 1);
        first_entry[0] = 0;
        for (int l = 0; l < LIST_COUNT; l++) first_entry[size_t(l) + 1] = first_entry[size_t(l)] + counts[l];
        const size_t entries = size_t(first_entry[LIST_COUNT]);
        entry_first.resize(entries);
        entry_end.resize(entries);
        entry_key.resize(entries);
        EntryFirst = entry_first.data();
        EntryEnd = entry_end.data();
        EntryKey = entry_key.data();
        FirstEntry = first_entry.data();
        for (int l = 0; l < LIST_COUNT; l++) counts[l] = first_entry[size_t(l)];
        auto place = [&](int first, int end, int period) {
            const int k = counts[List(first, period)]++;
            EntryFirst[k] = first;
            EntryEnd[k] = end;
            const uint64_t follow = end < length ? in[end] : 256u;
            EntryKey[k] = Pair(first) << 32 | follow << 16 | uint64_t(std::min(end - first, 0xFFFF));
            return k;
        };
        for (const Stretch& r : found) {
            const int stop = r.End - 3;
            const int k0 = place(r.Start, r.End, r.Period);
            if (r.Period == 1 || stop == r.Start) {
                std::fill(Start + r.Start, Start + stop + 1, k0);
            } else {
                const int k1 = place(r.Start + 1, r.End, 2);
                for (int i = r.Start; i <= stop; i++) Start[i] = ((i - r.Start) & 1) != 0 ? k1 : k0;
            }
        }
        // Each entry links to the one before it in its list with the same
        // byte after it.
        thread_local std::vector<int32_t> same_follow;
        same_follow.resize(entries);
        SameFollow = same_follow.data();
        int32_t latest[257];
        std::fill_n(latest, 257, -1);
        for (int l = 0; l < LIST_COUNT; l++) {
            const int begin = FirstEntry[l];
            for (int k = begin; k < FirstEntry[l + 1]; k++) {
                const int follow = int(EntryKey[k] >> 16) & 0x1FF;
                SameFollow[k] = latest[follow] >= begin ? latest[follow] : -1;
                latest[follow] = k;
            }
        }
    }

    Match Find(int p)
    {
        const int until = std::min(p, Length - 2);  // positions with a triple
        while (Inserted < until) {
            const int x = Inserted;
            if (Start[x] >= 0) {
                Inserted = std::min(until, EntryEnd[Start[x]] - 2);  // past the stretch's members
            } else {
                const uint32_t h = Hash(x);
                Previous[x] = Head[h];
                Head[h] = x;
                Inserted++;
            }
        }
        if (Inserted < p) Inserted = p;
        if (p + 2 >= Length) return {1, -1};
        switch (Period(p)) {
        case 1: return Walk_Stretches<1>(p);
        case 2: return Walk_Stretches<2>(p);
        default: return Walk_Chain(p);
        }
    }

private:
    struct Stretch {
        int32_t Start, End, Period;
    };

    // The lists of stretches: runs by value, alternating stretches by a
    // hash of their first two values.
    static constexpr int LIST_COUNT = 256 + 1024;

    int List(int first, int period) const
    {
        if (period == 1) return In[first];
        return 256 + int((uint32_t(Pair(first)) * 2654435761u) >> 22);
    }

    uint64_t Pair(int q) const { return uint64_t(In[q]) << 8 | In[q + 1]; }

    // The walk for a position p in a stretch, from the latest stretch of
    // its values back. A stretch whose members in phase with p keep the
    // period for at least p's r bytes matches r bytes from r before its end
    // (or, in the wrong phase, from one before that) and goes on only where
    // the byte after it is the byte after p's stretch; a shorter one
    // matches its length from its first member. Once one as long as p's is
    // found only the former can do better, and an entry's key tells which
    // those are: its values, the byte after it and its length.
    template <int PERIOD>
    Match Walk_Stretches(int p) const
    {
        const int most = Length - p;
        const int run = EntryEnd[Start[p]] - p;  // bytes from p that keep the period
        const uint64_t pair = Pair(p);
        const int lowest = FirstEntry[List(p, PERIOD)];
        int k = Start[p];
        Match best{2, -1};
        if (p - PERIOD >= EntryFirst[k]) {
            best = {run, p - PERIOD};  // p's predecessor in its own stretch
            if (run == most) return best;
        }
        for (k--; best.Length < run && k >= lowest; k--) {
            if (EntryKey[k] >> 32 != pair) continue;
            const int first = EntryFirst[k], end = EntryEnd[k];
            const int length = end - first;
            if (length < run) {
                if (length > best.Length) best = {length, first};
            } else if (PERIOD == 2 && ((length - run) & 1) != 0) {
                best = {run, end - run - 1};
            } else {
                const int candidate = end - run;
                best = {Match_Length(In, Length, candidate, p), candidate};
                if (best.Length == most) return best;
            }
        }
        if (best.Length >= run && run < most) {
            // Only entries followed by the byte after p's stretch, which is
            // the byte after its own entry's, can match further: they are
            // linked, and those the walk above passed it has weighed.
            const uint64_t low = pair << 32 | uint64_t(In[p + run]) << 16 | uint64_t(run);
            const uint64_t width = 0xFFFFu - uint64_t(run);
            int e = SameFollow[Start[p]];
            while (e > k) e = SameFollow[e];
            for (; e >= lowest; e = SameFollow[e]) {
                const uint64_t key = EntryKey[e];
                if (key - low > width) continue;
                if (PERIOD == 2 && ((key - uint64_t(run)) & 1) != 0) continue;
                const int candidate = EntryEnd[e] - run;
                if (In[candidate + best.Length] != In[p + best.Length]) continue;
                const int known = Match_Length(In, Length, candidate, p);
                if (known > best.Length) {
                    best = {known, candidate};
                    if (known == most) break;
                }
            }
        }
        return best.From < 0 ? Match{1, -1} : best;
    }

    // The walk along the chain of p's triple, which has no period.
    Match Walk_Chain(int p) const
    {
        const int most = Length - p;
        Match best{2, -1};
        for (int q = Head[Hash(p)]; q >= 0; q = Previous[q]) {
            // To replace the best it must match one byte further.
            if (In[q + best.Length] != In[p + best.Length]) continue;
            const int known = Match_Length(In, Length, q, p);
            if (known > best.Length) {
                best = {known, q};
                if (known == most) break;
            }
        }
        return best.From < 0 ? Match{1, -1} : best;
    }

    uint32_t Hash(int q) const
    {
        uint32_t key = uint32_t(In[q]) << 16 | uint32_t(In[q + 1]) << 8 | In[q + 2];
        return (key * 2654435761u) >> Shift;
    }

    // 1 for three equal bytes at q, 2 for two values alternating, else 0.
    int Period(int q) const
    {
        return In[q] == In[q + 1] ? (In[q + 1] == In[q + 2] ? 1 : 0) : (In[q] == In[q + 2] ? 2 : 0);
    }

    const uint8_t* In;
    int Length;
    int Shift;
    int Inserted = 0;
    int32_t* Head;      // the latest position of each hash, or -1
    int32_t* Previous;  // the position before each with the same hash, or -1
    int32_t* Start;     // a stretch member's entry, -1 off stretches
    int32_t* EntryFirst;  // the entry's first member
    int32_t* EntryEnd;    // where its stretch ends
    uint64_t* EntryKey;   // its first two values << 32 | the byte after it << 16 | its length
    int32_t* SameFollow;  // the entry before it in its list with the same byte after it, or -1
    const int32_t* FirstEntry;  // where each list starts, and one past the last
};

template <class Search>
int Pack(const uint8_t* in, uint8_t* out, int length)
{
    LIB_ASSERT(length >= 0 && length <= LCW_MAX_INPUT);
    CommandWriter writer(out);
    if (length == 0) return writer.End();

    Search search(in, length);
    writer.Literal(in[0]);
    int p = 1;
    while (p < length) {
        // A long run of one value is cheaper as a fill than as copies.
        if (p + 64 < length && in[p + 64] == in[p]) {
            int run = 1;
            while (p + run < length && in[p + run] == in[p]) run++;
            if (p + run == length) run--;
            if (run >= 65) {
                writer.Fill(run, in[p]);
                p += run;
                continue;
            }
        }
        Match match = search.Find(p);
        if (match.Length < 3) {
            writer.Literal(in[p]);
            p++;
        } else {
            writer.Copy(match.Length, match.From, p);
            p += match.Length;
        }
    }
    return writer.End();
}

// Exact copies: every byte of the destination range is written and nothing
// beyond it, however the length falls. Short ranges take a pair of loads
// and stores from each end that overlap in the middle, so that no length
// needs a loop of single bytes.
inline void Move8(uint8_t* to, const uint8_t* from)
{
    uint64_t piece;
    std::memcpy(&piece, from, 8);
    std::memcpy(to, &piece, 8);
}

struct Piece16 {
    uint8_t Bytes[16];
};

inline Piece16 Load16(const uint8_t* from)
{
    Piece16 piece;
    std::memcpy(piece.Bytes, from, 16);
    return piece;
}

inline void Store16(uint8_t* to, const Piece16& piece)
{
    std::memcpy(to, piece.Bytes, 16);
}

// count bytes between ranges that do not overlap. Every load comes before
// the first store.
inline void Copy_Exact(uint8_t* to, const uint8_t* from, int count)
{
    if (count <= 16) {
        if (count >= 8) {
            uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + count - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + count - 8, &tail, 8);
        } else if (count >= 4) {
            uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + count - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + count - 4, &tail, 4);
        } else if (count > 0) {
            uint8_t first = from[0], middle = from[count / 2], last = from[count - 1];
            to[0] = first;
            to[count / 2] = middle;
            to[count - 1] = last;
        }
        return;
    }
    if (count <= 32) {
        Piece16 head = Load16(from), tail = Load16(from + count - 16);
        Store16(to, head);
        Store16(to + count - 16, tail);
        return;
    }
    if (count <= 64) {
        Piece16 a = Load16(from), b = Load16(from + 16);
        Piece16 c = Load16(from + count - 32), d = Load16(from + count - 16);
        Store16(to, a);
        Store16(to + 16, b);
        Store16(to + count - 32, c);
        Store16(to + count - 16, d);
        return;
    }
    std::memcpy(to, from, size_t(count));
}

// Copies count bytes from from to to inside one buffer, forward, so that an
// overlapping source repeats its pattern: each byte is the one distance
// before it once that is written.
inline void Forward_Copy(uint8_t* buffer, int from, int to, int count)
{
    const int distance = to - from;
    uint8_t* out = buffer + to;
    if (distance >= count) {
        Copy_Exact(out, buffer + from, count);
        return;
    }
    if (distance == 1) {
        std::memset(out, buffer[from], size_t(count));
        return;
    }
    // Pieces no longer than the distance read only bytes already written;
    // the last piece ends at the end and overlaps the one before, writing
    // the same bytes again.
    if (distance >= 16) {
        int i = 0;
        for (; i + 16 <= count; i += 16) Store16(out + i, Load16(out + i - distance));
        if (i < count) Store16(out + count - 16, Load16(out + count - 16 - distance));
        return;
    }
    if (distance >= 8) {
        int i = 0;
        for (; i + 8 <= count; i += 8) Move8(out + i, out + i - distance);
        if (i < count) Move8(out + count - 8, out + count - 8 - distance);
        return;
    }
    // A pattern of 2 to 7 bytes: eight bytes of it, stored at steps of a
    // whole number of patterns.
    uint8_t pattern[8];
    for (int k = 0; k < 8; ++k) pattern[k] = buffer[from + k % distance];
    const int step = 8 - 8 % distance;
    int i = 0;
    for (; i + 8 <= count; i += step) std::memcpy(out + i, pattern, 8);
    for (; i < count; ++i) out[i] = out[i - distance];
}

// Wide copies for the expander's body, far from the destination's end: they
// write whole pieces and so may run up to WIDE_SLACK bytes past the command's
// end. Those bytes lie inside the destination and the commands after it
// overwrite them; only the last WIDE_SLACK bytes of the destination take the
// exact copies above.
constexpr int WIDE_COPY = 96;    // the longest copy or fill made of whole pieces
constexpr int WIDE_SLACK = 112;  // WIDE_COPY, and the last piece of a pattern past it

// A copy of up to WIDE_COPY bytes from distance before it (1..op) whose pieces
// read only bytes already written: no longer than the distance, or a pattern
// of the distance repeated.
inline void Forward_Copy_Wide(uint8_t* out, int distance, int count)
{
    const uint8_t* from = out - distance;
    if (distance >= 16) {
        // Six pieces whatever the count: cheaper than a branch on it.
        for (int i = 0; i < WIDE_COPY; i += 16) Store16(out + i, Load16(from + i));
        return;
    }
    if (distance >= 8) {
        int i = 0;
        do {
            Move8(out + i, from + i);
            i += 8;
        } while (i < count);
        return;
    }
    uint8_t pattern[8];
    for (int k = 0; k < 8; ++k) pattern[k] = from[k % distance];
    const int step = 8 - 8 % distance;
    int i = 0;
    do {
        std::memcpy(out + i, pattern, 8);
        i += step;
    } while (i < count);
}

// The short relative copy (3..10 bytes) as one piece.
struct SpreadPortable {
    static void Short_Copy(uint8_t* out, int distance, int count)
    {
        if (distance >= 16) {
            Store16(out, Load16(out - distance));
        } else {
            Forward_Copy_Wide(out, distance, count);
        }
    }
    static void Copy(uint8_t* out, int distance, int count) { Forward_Copy_Wide(out, distance, count); }
    static void Copy_64(uint8_t* out, const uint8_t* from, int count) { Forward_Copy_Wide(out, int(out - from), count); }
    static void Literal(uint8_t* out, const uint8_t* from, int count) { Copy_Exact(out, from, count); }
    static void Fill(uint8_t* out, uint8_t value)
    {
        Piece16 piece;
        std::memset(piece.Bytes, value, 16);
        for (int i = 0; i < WIDE_COPY; i += 16) Store16(out + i, piece);
    }
};

#if defined(__x86_64__) || defined(__i386__)
// With byte shuffles a piece of 16 is the pattern of any distance below 16
// repeated (and for 16 or more the bytes as they are), so a short copy is one
// load, shuffle and store without a branch on its distance; copies from 32
// bytes back or more go in pieces of 32.
alignas(16) constexpr uint8_t SPREAD[17][16] = {
    {},
#define ROW(d) {0 % d, 1 % d, 2 % d, 3 % d, 4 % d, 5 % d, 6 % d, 7 % d, 8 % d, 9 % d, 10 % d, 11 % d, 12 % d, 13 % d, 14 % d, 15 % d}
    ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8),
    ROW(9), ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16),
#undef ROW
};

struct SpreadAVX2 {
    __attribute__((target("avx2"), always_inline)) static inline __m128i Piece(const uint8_t* out, int distance)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out - distance));
        const int row = distance < 16 ? distance : 16;
        return _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(SPREAD[row])));
    }
    __attribute__((target("avx2"), always_inline)) static inline void Short_Copy(uint8_t* out, int distance, int)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Piece(out, distance));
    }
    __attribute__((target("avx2"), always_inline)) static inline void Copy(uint8_t* out, int distance, int count)
    {
        if (distance >= 32) {
            const uint8_t* from = out - distance;
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), a);
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), b);
            if (count > 64) {  // a long copy
                const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 64));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64), c);
            }
            return;
        }
        if (distance >= 16) {
            int i = 0;
            do {
                Store16(out + i, Load16(out - distance + i));
                i += 16;
            } while (i < count);
            return;
        }
        // Steps of a whole number of patterns.
        const __m128i piece = Piece(out, distance);
        const int step = 16 - 16 % distance;
        int i = 0;
        do {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), piece);
            i += step;
        } while (i < count);
    }
    // An absolute copy (3 to 64 bytes): from 64 bytes back or more, two
    // pieces of 32 whatever its count.
    __attribute__((target("avx2"), always_inline)) static inline void Copy_64(uint8_t* out, const uint8_t* from,
                                                                             int count)
    {
        if (__builtin_expect(out - from >= 64, 1)) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), b);
            return;
        }
        Copy(out, int(out - from), count);
    }
    // Literals are read exactly: two pieces of 32 that overlap in the middle.
    __attribute__((target("avx2"), always_inline)) static inline void Literal(uint8_t* out, const uint8_t* from,
                                                                             int count)
    {
        if (count < 32) {
            Copy_Exact(out, from, count);
            return;
        }
        const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + count - 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), head);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + count - 32), tail);
    }
    __attribute__((target("avx2"), always_inline)) static inline void Fill(uint8_t* out, uint8_t value)
    {
        const __m256i piece = _mm256_set1_epi8(char(value));
        for (int i = 0; i < WIDE_COPY; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), piece);
    }
};
#endif

// One command of the expander's body, absolute copies (the commonest command
// of most data) tested for first; a large fill or copy goes on at again, the end,
// a corrupt stream and a fill or copy that does not fit at stop.
#define LCW_COMMAND(Spread, next) \
    { \
        const unsigned command = *ip; \
        if (__builtin_expect(command >= 0xC0, 1)) { \
            if (__builtin_expect(command < 0xFE, 1)) { \
                uint16_t from; \
                std::memcpy(&from, ip + 1, 2); \
                if (__builtin_expect(from >= op - out, 0)) { \
                    result = -1; \
                    goto stop; \
                } \
                const uint8_t* source = out + from; \
                const int count = int(command & 0x3F) + 3; \
                ip += 3; \
                Spread::Copy_64(op, source, count); \
                op += count; \
                goto next; \
            } \
            /* Fills and long copies up to WIDE_COPY bytes go whole too; \
               longer ones are exact, and one that does not fit is left to \
               the exact loop. */ \
            uint16_t word; \
            std::memcpy(&word, ip + 1, 2); \
            const int count = word; \
            if (command == 0xFE) { \
                if (count <= WIDE_COPY) { \
                    Spread::Fill(op, ip[3]); \
                    ip += 4; \
                    op += count; \
                    goto next; \
                } \
                if (count > out + out_size - op) goto stop; \
                std::memset(op, ip[3], size_t(count)); \
                ip += 4; \
                op += count; \
                goto again; \
            } \
            std::memcpy(&word, ip + 3, 2); \
            const int from = word; \
            if (from >= op - out) { \
                result = -1; \
                goto stop; \
            } \
            if (count <= WIDE_COPY) { \
                Spread::Copy(op, int(op - out) - from, count); \
                ip += 5; \
                op += count; \
                goto next; \
            } \
            if (count > out + out_size - op) goto stop; \
            Forward_Copy(out, from, int(op - out), count); \
            ip += 5; \
            op += count; \
            goto again; \
        } \
        if (command >= 0x80) { \
            if (command == 0x80) { \
                result = int(op - out); \
                goto stop; \
            } \
            /* A single byte and the longest literal, the commonest, \
               are told apart so that where the next command \
               starts is known without waiting for this one's count to \
               load. */ \
            if (command == 0x81) { \
                *op++ = ip[1]; \
                ip += 2; \
                goto next; \
            } \
            if (__builtin_expect(command == 0xBF, 0)) { \
                Spread::Literal(op, ip + 1, 63); \
                ip += 64; \
                op += 63; \
                goto next; \
            } \
            /* Read exactly: callers may name more source than the \
               stream holds, trusting nothing past its end command to \
               be read. */ \
            const int count = int(command & 0x3F); \
            Spread::Literal(op, ip + 1, count); \
            ip += 1 + count; \
            op += count; \
            goto next; \
        } \
        const int distance = int(command & 0x0F) << 8 | ip[1]; \
        const int count = int(command >> 4) + 3; \
        if (distance == 0 || distance > op - out) { \
            result = -1; \
            goto stop; \
        } \
        ip += 2; \
        Spread::Short_Copy(op, distance, count); \
        op += count; \
    } \
    next:;

// The expander's body, while every command's bytes are inside the source
// and every wide copy inside the destination. Returns -1 for a corrupt
// stream, the bytes made at the end command, or -2 to leave the rest (from
// ip, op) to the exact loop. Commands go in pairs while there is room for
// two, so that the room is checked once for both. Absolute copies, the
// commonest command of most data, are tested for first.
#define LCW_UNPACK_BODY(Spread) \
    if (in_size - ip_out < 65 || out_size - op_out < WIDE_SLACK) return -2; \
    const uint8_t* ip = in + ip_out; \
    uint8_t* op = out + op_out; \
    const ptrdiff_t ip_last = in_size - 65; \
    const ptrdiff_t op_last = out_size - WIDE_SLACK; \
    int result = -2; \
again: \
    while (__builtin_expect(ip - in <= ip_last - 64 && op - out <= op_last - WIDE_COPY, 1)) { \
        LCW_COMMAND(Spread, first) \
        LCW_COMMAND(Spread, second) \
    } \
    while (ip - in <= ip_last && op - out <= op_last) { \
        LCW_COMMAND(Spread, single) \
    } \
stop: \
    ip_out = int(ip - in); \
    op_out = int(op - out); \
    return result;

using BodyRoutine = int (*)(const uint8_t*, int, uint8_t*, int, int&, int&);

int Unpack_Body_Portable(const uint8_t* in, int in_size, uint8_t* out, int out_size, int& ip_out, int& op_out)
{
    LCW_UNPACK_BODY(SpreadPortable)
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) int Unpack_Body_AVX2(const uint8_t* in, int in_size, uint8_t* out, int out_size,
                                                         int& ip_out, int& op_out)
{
    LCW_UNPACK_BODY(SpreadAVX2)
}
#endif

BodyRoutine Choose_Body()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2")) return Unpack_Body_AVX2;
#endif
    return Unpack_Body_Portable;
}

const BodyRoutine UNPACK_BODY = Choose_Body();
#undef LCW_UNPACK_BODY
#undef LCW_COMMAND

template <bool Limited>
int Unpack(const uint8_t* in, int in_size, uint8_t* out, int out_size)
{
    if (in == nullptr || out == nullptr || in_size < 0 || out_size < 0) return -1;
    int ip = 0;
    int op = 0;
    auto u16 = [&](int at) { return int(in[at]) | int(in[at + 1]) << 8; };
    const int body = UNPACK_BODY(in, in_size, out, out_size, ip, op);
    if (body != -2) return body;
    for (;;) {
        if (Limited && op == out_size) return op;
        if (ip >= in_size) return -1;
        const uint8_t command = in[ip];
        const int room = out_size - op;
        if (command < 0x80) {
            // The commonest command: a short copy from just before.
            if (in_size - ip < 2) return -1;
            int distance = (command & 0x0F) << 8 | in[ip + 1];
            int count = ((command >> 4) & 7) + 3;
            if (distance == 0 || distance > op) return -1;
            ip += 2;
            if (count > room) {
                if (!Limited) return -1;
                count = room;
            }
            Forward_Copy(out, op - distance, op, count);
            op += count;
        } else if (command < 0xC0) {
            if (command == 0x80) return op;
            int count = command & 0x3F;
            if (in_size - ip - 1 < count) return -1;
            const uint8_t* literal = in + ip + 1;
            ip += 1 + count;
            if (count > room) {
                if (!Limited) return -1;
                count = room;
            }
            Copy_Exact(out + op, literal, count);
            op += count;
        } else if (command == 0xFE) {
            if (in_size - ip < 4) return -1;
            int count = u16(ip + 1);
            uint8_t value = in[ip + 3];
            ip += 4;
            if (count > room) {
                if (!Limited) return -1;
                count = room;
            }
            std::memset(out + op, value, size_t(count));
            op += count;
        } else {
            int count;
            int from;
            if (command < 0xFE) {
                if (in_size - ip < 3) return -1;
                count = (command & 0x3F) + 3;
                from = u16(ip + 1);
                ip += 3;
            } else {
                if (in_size - ip < 5) return -1;
                count = u16(ip + 1);
                from = u16(ip + 3);
                ip += 5;
            }
            if (from >= op) return -1;
            if (count > room) {
                if (!Limited) return -1;
                count = room;
            }
            Forward_Copy(out, from, op, count);
            op += count;
        }
    }
}

}  // namespace

int LCW_Pack(void const* source, void* destination, int length)
{
    return Pack<ChainSearch>(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), length);
}

int LCW_Pack_Exhaustive(void const* source, void* destination, int length)
{
    return Pack<ExhaustiveSearch>(static_cast<const uint8_t*>(source), static_cast<uint8_t*>(destination), length);
}

int LCW_Unpack(void const* source, void* destination, int destination_size, int source_size)
{
    return Unpack<false>(static_cast<const uint8_t*>(source), source_size, static_cast<uint8_t*>(destination),
                         destination_size);
}

int LCW_Unpack_Limited(void const* source, void* destination, int size, int source_size)
{
    return Unpack<true>(static_cast<const uint8_t*>(source), source_size, static_cast<uint8_t*>(destination), size);
}
