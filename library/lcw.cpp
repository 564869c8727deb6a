#include "library/lcw.h"

#include <algorithm>
#include <bit>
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
// position p from which r bytes keep the period, a position of an earlier
// stretch in phase with p matches min(what is left of its stretch, r) bytes,
// and only the one r bytes before that stretch's end can match further. So
// each earlier stretch is weighed by one candidate and passed over whole.
class ChainSearch {
public:
    ChainSearch(const uint8_t* in, int length) : In(in), Length(length)
    {
        int bits = 8;
        while (bits < 16 && (1 << bits) < length) bits++;
        Shift = 32 - bits;
        // The tables live in one block kept between calls: packing is
        // called for piece after piece, and a fresh block each time costs
        // more in page faults than a small search.
        const size_t buckets = size_t(1) << bits;
        thread_local std::vector<int32_t> memory;
        const size_t needed = buckets + 4 * size_t(length);
        if (memory.size() < needed) memory.resize(needed);
        Head = memory.data();
        Previous = Head + buckets;
        Ahead = Previous + length;
        Start = Ahead + length;
        Skip = Start + length;
        std::fill_n(Head, buckets, -1);
        // A position's triple has a period of 1 (three equal bytes), 2 (two
        // values alternating) or none; Ahead holds how many bytes from it on
        // keep that period (0 for none) and Start where the stretch of that
        // period holding it begins.
        int ahead1 = length >= 2 && in[length - 1] == in[length - 2] ? 2 : 1, ahead2 = 2;
        for (int i = length - 3; i >= 0; i--) {
            const int equal01 = in[i] == in[i + 1], equal12 = in[i + 1] == in[i + 2], equal02 = in[i] == in[i + 2];
            ahead1 = equal01 ? ahead1 + 1 : 1;
            ahead2 = equal02 ? ahead2 + 1 : 2;
            Ahead[i] = equal01 ? (equal12 ? ahead1 : 0) : (equal02 ? ahead2 : 0);
        }
        // The runs of three or more, found on the way, then by value and in
        // order: a position in a run weighs the earlier runs of its value
        // from a list rather than along its chain.
        thread_local std::vector<Run> found;
        found.clear();
        if (length > 2) Start[0] = 0;
        int start1 = 0;
        for (int i = 1, start2 = 0; i + 2 < length; i++) {
            const bool ends = in[i - 1] != in[i];
            if (ends & (i - start1 >= 3)) found.push_back({start1, i});
            start1 = ends ? i : start1;
            start2 = in[i - 1] != in[i + 1] ? i : start2;
            Start[i] = in[i] == in[i + 1] ? start1 : start2;
        }
        // The last run may reach into the last two bytes.
        {
            int end = start1;
            while (end < length && in[end] == in[start1]) end++;
            if (end - start1 >= 3) found.push_back({start1, end});
        }
        thread_local std::vector<Run> runs;
        thread_local std::vector<int32_t> first_run;
        thread_local std::vector<int32_t> filled;
        first_run.assign(257, 0);
        for (const Run& r : found) first_run[In[r.Start] + 1u]++;
        for (int v = 0; v < 256; v++) first_run[size_t(v) + 1] += first_run[size_t(v)];
        runs.resize(found.size());
        filled.assign(first_run.begin(), first_run.end() - 1);
        for (const Run& r : found) runs[size_t(filled[In[r.Start]]++)] = r;
        Runs = runs.data();
        FirstRun = first_run.data();
    }

    Match Find(int p)
    {
        for (; Inserted < p && Inserted + 2 < Length; Inserted++) {
            const int x = Inserted;
            // Three equal bytes stay off the chains: positions in runs are
            // found through the run lists, and no other triple matches them.
            if (Ahead[x] >= 3 && In[x] == In[x + 1]) continue;
            uint32_t h = Hash(x);
            Previous[x] = Head[h];
            Head[h] = x;
            // Past the stretch: from its first member in phase with x.
            Skip[x] = Previous[x];
            if (Ahead[x] >= 3) {
                int first = Start[x];
                if (((x - first) & 1) != 0) first++;
                if (x > first) Skip[x] = Skip[x - 2];
            }
        }
        if (Inserted < p) Inserted = p;
        if (p + 2 >= Length) return {1, -1};
        switch (Period(p)) {
        case 1: return Walk_Runs(p);
        case 2: return Walk<2>(p);
        default: return Walk<0>(p);
        }
    }

private:
    struct Run {
        int32_t Start, End;
    };

    // The walk for a position in a run: the same candidates in the same
    // order as along its chain, one a run, from the run list of its value.
    Match Walk_Runs(int p) const
    {
        const int most = Length - p;
        const int run = Ahead[p];
        const Run* list = Runs + FirstRun[In[p]];
        const int own = Start[p];
        int k = int(std::lower_bound(list, Runs + FirstRun[In[p] + 1u], own,
                                     [](const Run& r, int start) { return r.Start < start; }) - list);
        Match best{2, -1};
        for (; k >= 0; k--) {
            const int start = list[k].Start, end = list[k].End;
            // The latest member before p: the last with three bytes of the
            // run, or p's own predecessor in its run.
            const int q = start == own ? p - 1 : end - 3;
            if (q < start) continue;
            int candidate = q;
            int known = 0;
            const int last_full = end - run;  // the member r bytes before the end
            if (last_full > q) {
                known = run;  // every member matches r bytes: the latest wins
            } else if (last_full >= start) {
                candidate = last_full;  // the only one that may match beyond the run
            } else {
                candidate = start;  // a shorter run: its start matches it whole
                known = end - start;
            }
            if (known == 0) {
                if (In[candidate + best.Length] == In[p + best.Length]) known = Match_Length(In, Length, candidate, p);
            }
            if (known > best.Length) {
                best = {known, candidate};
                if (known == most) break;
            }
        }
        return best.From < 0 ? Match{1, -1} : best;
    }

    // The walk along p's chain, for a triple of the given period (0: none).
    template <int PERIOD>
    Match Walk(int p) const
    {
        const int most = Length - p;
        const int run = PERIOD != 0 ? Ahead[p] : 0;
        Match best{2, -1};
        for (int q = Head[Hash(p)]; q >= 0;) {
            int candidate = q;
            int next = Previous[q];
            int known = 0;  // the candidate's match length when it is known without measuring
            if (PERIOD != 0 && In[q] == In[p] && In[q + 1] == In[p + 1] && Ahead[q] >= 3) {
                // q is the latest candidate in phase with p in a stretch of
                // p's period ending at end; the earlier ones are first,
                // first + period, ...
                int end = q + Ahead[q];
                int first = Start[q];
                if (PERIOD == 2 && ((q - first) & 1) != 0) first++;
                int last_full = end - run;  // the member r bytes before the end
                if (last_full > q) {
                    known = run;  // every member matches r bytes: the latest wins
                } else if (last_full >= first && (PERIOD == 1 || ((q - last_full) & 1) == 0)) {
                    candidate = last_full;  // the only one that may match beyond the stretch
                } else if (PERIOD == 2 && last_full - 1 >= first) {
                    candidate = last_full - 1;  // out of phase by one: the latest to match r bytes
                    known = run;
                } else {
                    candidate = first;  // a shorter stretch: its first member matches it whole
                    known = end - first;
                }
                next = Skip[q];
            }
            if (known == 0) {
                // To replace the best it must match one byte further.
                if (In[candidate + best.Length] == In[p + best.Length]) known = Match_Length(In, Length, candidate, p);
            }
            if (known > best.Length) {
                best = {known, candidate};
                if (known == most) break;
            }
            q = next;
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
    int32_t* Ahead;     // per position with a triple
    int32_t* Start;
    int32_t* Skip;      // for a member of a stretch, the position before the stretch's members in its phase
    const Run* Runs;
    const int32_t* FirstRun;  // where each value's runs start in Runs, and one past the last value's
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
constexpr int WIDE_SLACK = 80;  // the longest short command (66 bytes) rounded up to pieces, and more

// A copy of up to 66 bytes from distance before it (1..op) whose pieces
// read only bytes already written: no longer than the distance, or a pattern
// of the distance repeated.
inline void Forward_Copy_Wide(uint8_t* out, int distance, int count)
{
    const uint8_t* from = out - distance;
    if (distance >= 16) {
        // Five pieces whatever the count: cheaper than a branch on it.
        for (int i = 0; i < 80; i += 16) Store16(out + i, Load16(from + i));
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
};

#if defined(__x86_64__) || defined(__i386__)
// With byte shuffles a piece of 16 is the pattern of any distance below 16
// repeated (and for 16 or more the bytes as they are), so a short copy is one
// load, shuffle and store without a branch on its distance.
alignas(16) constexpr uint8_t SPREAD[17][16] = {
    {},
#define ROW(d) {0 % d, 1 % d, 2 % d, 3 % d, 4 % d, 5 % d, 6 % d, 7 % d, 8 % d, 9 % d, 10 % d, 11 % d, 12 % d, 13 % d, 14 % d, 15 % d}
    ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8),
    ROW(9), ROW(10), ROW(11), ROW(12), ROW(13), ROW(14), ROW(15), ROW(16),
#undef ROW
};

struct SpreadShuffle {
    __attribute__((target("ssse3"), always_inline)) static inline __m128i Piece(const uint8_t* out, int distance)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out - distance));
        const int row = distance < 16 ? distance : 16;
        return _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(SPREAD[row])));
    }
    __attribute__((target("ssse3"), always_inline)) static inline void Short_Copy(uint8_t* out, int distance, int)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Piece(out, distance));
    }
    __attribute__((target("ssse3"), always_inline)) static inline void Copy(uint8_t* out, int distance, int count)
    {
        if (distance >= 16) {
            for (int i = 0; i < 80; i += 16) Store16(out + i, Load16(out - distance + i));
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
};
#endif

// The expander's body, while every command's bytes are inside the source
// and every short command's wide copy inside the destination. Returns -1 for a corrupt stream, the bytes made at the end
// command, or -2 to leave the rest (from ip, op) to the exact loop.
#define LCW_UNPACK_BODY(Spread) \
    int ip = ip_out; \
    int op = op_out; \
    int result = -2; \
    while (op <= out_size - WIDE_SLACK && ip <= in_size - 65) { \
        const uint8_t command = in[ip]; \
        if (command < 0x80) { \
            const int distance = (command & 0x0F) << 8 | in[ip + 1]; \
            const int count = ((command >> 4) & 7) + 3; \
            if (distance == 0 || distance > op) { \
                result = -1; \
                break; \
            } \
            ip += 2; \
            Spread::Short_Copy(out + op, distance, count); \
            op += count; \
        } else if (command < 0xC0) { \
            if (command == 0x80) { \
                result = op; \
                break; \
            } \
            /* Read exactly: callers may name more source than the \
               stream holds, trusting nothing past its end command to \
               be read. */ \
            const int count = command & 0x3F; \
            Copy_Exact(out + op, in + ip + 1, count); \
            ip += 1 + count; \
            op += count; \
        } else if (command < 0xFE) { \
            const int count = (command & 0x3F) + 3; \
            const int from = int(in[ip + 1]) | int(in[ip + 2]) << 8; \
            if (from >= op) { \
                result = -1; \
                break; \
            } \
            ip += 3; \
            Spread::Copy(out + op, op - from, count); \
            op += count; \
        } else { \
            /* Fills and long copies are exact; one that does not fit is \
               left to the exact loop. */ \
            const int count = int(in[ip + 1]) | int(in[ip + 2]) << 8; \
            if (count > out_size - op) break; \
            if (command == 0xFE) { \
                std::memset(out + op, in[ip + 3], size_t(count)); \
                ip += 4; \
            } else { \
                const int from = int(in[ip + 3]) | int(in[ip + 4]) << 8; \
                if (from >= op) { \
                    result = -1; \
                    break; \
                } \
                ip += 5; \
                Forward_Copy(out, from, op, count); \
            } \
            op += count; \
        } \
    } \
    ip_out = ip; \
    op_out = op; \
    return result;

using BodyRoutine = int (*)(const uint8_t*, int, uint8_t*, int, int&, int&);

int Unpack_Body_Portable(const uint8_t* in, int in_size, uint8_t* out, int out_size, int& ip_out, int& op_out)
{
    LCW_UNPACK_BODY(SpreadPortable)
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) int Unpack_Body_Shuffle(const uint8_t* in, int in_size, uint8_t* out, int out_size,
                                                         int& ip_out, int& op_out)
{
    LCW_UNPACK_BODY(SpreadShuffle)
}
#endif

BodyRoutine Choose_Body()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("ssse3")) return Unpack_Body_Shuffle;
#endif
    return Unpack_Body_Portable;
}

const BodyRoutine UNPACK_BODY = Choose_Body();
#undef LCW_UNPACK_BODY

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
