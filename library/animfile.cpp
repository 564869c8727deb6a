/*
 * Plays animations by XOR-ing deltas into a picture, either a work image inside the animation's
 * block or the view itself. Opening checks the file's header and offsets, lays out the block and
 * expands the first delta into the delta buffer, where it waits for the first draw. Drawing
 * compares the frame now shown with the one wanted, walks forwards or backwards by the shorter way
 * and applies one delta per step. The deltas come from the block when the file was loaded whole,
 * otherwise from a file handle that stays open until the animation is closed. All state of an
 * animation lives in its block, apart from a step counter shared by all of them.
 */
#include "library/animfile.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/lcw.h"
#include "library/memory.h"
#include "library/xordelta.h"
#include "library/archfile.h"

namespace {

// The open animation's header, packed at the start of its block; the
// addresses are kept as offsets from the block's start.
enum : size_t {
    // Holds the frame now shown, or the frame count while nothing has been drawn yet.
    H_CURRENT = 0,
    H_COUNT = 2,
    H_X = 4,
    H_Y = 6,
    H_WIDTH = 8,
    H_HEIGHT = 10,
    H_DELTA_SIZE = 12,
    H_DELTA = 14,
    // Zero when the deltas are streamed from the file.
    H_DATA = 18,
    // Takes 13 bytes, 22 to 34: up to 12 characters and the terminator.
    H_NAME = 22,
    H_FLAGS = 35,
    // The fields from here on sit at odd offsets, so they are accessed byte by byte through Get
    // and Put, not through a struct.
    H_HANDLE = 37,
    H_MEMORY = 39,
};
static_assert(H_MEMORY + 4 == ANIMATION_HEADER_SIZE);

uint32_t StepsTaken = 0;

// Reads a little-endian number starting from its highest byte: the bytes 34 12 give 0x1234. The
// result is unsigned, so callers cast fields that may be negative to int16_t.
uint32_t Get(void const* block, size_t at, int bytes)
{
    const auto* b = static_cast<const uint8_t*>(block) + at;
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | b[i];
    return value;
}

// Stores the low bytes of the value, lowest first; bits beyond the given width are dropped.
void Put(void* block, size_t at, int bytes, uint32_t value)
{
    auto* b = static_cast<uint8_t*>(block) + at;
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A thin view over an open block. It owns nothing and reads the header afresh on each call, so
// copies stay in step with the block.
struct Anim {
    uint8_t* Block;
    int Count() const { return static_cast<int>(Get(Block, H_COUNT, 2)); }
    int Width() const { return static_cast<int>(Get(Block, H_WIDTH, 2)); }
    int Height() const { return static_cast<int>(Get(Block, H_HEIGHT, 2)); }
    int Flags() const { return static_cast<int>(Get(Block, H_FLAGS, 2)); }
    int Delta_Size() const { return static_cast<int>(Get(Block, H_DELTA_SIZE, 2)); }
    uint8_t* Delta() const { return Block + Get(Block, H_DELTA, 4); }
    uint8_t* Work() const { return Block + ANIMATION_HEADER_SIZE; }
    uint8_t* Data() const { return Get(Block, H_DATA, 4) != 0 ? Block + Get(Block, H_DATA, 4) : nullptr; }
    // Sign extension turns the stored 0xFFFF into -1, meaning no open handle.
    int Handle() const { return static_cast<int16_t>(Get(Block, H_HANDLE, 2)); }
    uint32_t Memory() const { return Get(Block, H_MEMORY, 4); }
    // Bytes of the loaded frame data: the block from its start to the end.
    uint32_t Data_Size() const { return Memory() - Get(Block, H_DATA, 4); }
};

// The file offsets of delta k and k + 1 (entries of the table).
bool Entries(const Anim& a, int k, uint32_t& start, uint32_t& end, std::vector<uint8_t>& scratch)
{
    int count = a.Count();
    if (k < 0 || k > count) return false;
    if (a.Data() != nullptr) {
        start = Get(a.Data(), 4 * static_cast<size_t>(k), 4);
        end = Get(a.Data(), 4 * static_cast<size_t>(k) + 4, 4);
        return true;
    }
    uint8_t pair[8];
    int handle = a.Handle();
    // The table starts right behind the 14-byte file header, so the pair for k = 2 is read at byte
    // 22.
    if (Seek_File_Handle(handle, 14 + 4 * k, 0) != 14 + 4 * k || Read_File_Handle(handle, pair, 8) != 8) return false;
    start = Get(pair, 0, 4);
    end = Get(pair, 4, 4);
    (void)scratch;
    return true;
}

// Expands compressed bytes into the delta buffer; the bytes made, or -1.
int Expand(const Anim& a, const uint8_t* packed, int length)
{
    return LCW_Unpack_Limited(packed, a.Delta(), a.Delta_Size(), length);
}

// One step of the picture: delta k (k = count is the loop delta).
void Apply_Delta(const Anim& a, int k, uint8_t* target, int stride)
{
    std::vector<uint8_t> packed;
    uint32_t start = 0;
    uint32_t end = 0;
    if (!Entries(a, k, start, end, packed) || start == 0 || end <= start) return;
    uint32_t length = end - start;
    // The packed bytes are held to the size of the delta buffer as well, which bounds the
    // allocation below.
    if (length > static_cast<uint32_t>(a.Delta_Size())) return;
    packed.resize(length);
    if (a.Data() != nullptr) {
        // The loaded data begins with the offset table; the deltas after the
        // first follow it.
        uint32_t first_size = (a.Flags() & ANIM_NO_FIRST) != 0 ? 0 : Get(a.Data(), 4, 4) - Get(a.Data(), 0, 4);
        uint32_t table = 4 * static_cast<uint32_t>(a.Count() + 2);
        if (start < 14 + first_size + table) return;
        // Turns a file offset into one within the loaded data, which lacks the file header and the
        // first delta. With 10 frames the table is 48 bytes; given a first delta of 1000 bytes,
        // offset 1062 becomes 48, the byte right behind the table.
        uint32_t at = start - 14 - first_size;
        // Comparing by subtraction, after at is known to lie within the data, avoids a sum that
        // could wrap.
        if (at > a.Data_Size() || a.Data_Size() - at < length) return;
        std::memcpy(packed.data(), a.Data() + at, length);
    } else {
        // The offsets ignore the palette, but the file holds it before the deltas, so its 768
        // bytes are added here.
        uint32_t palette = (a.Flags() & ANIM_PALETTE) != 0 ? 768 : 0;
        int handle = a.Handle();
        int position = static_cast<int>(start + palette);
        if (Seek_File_Handle(handle, position, 0) != position) return;
        if (Read_File_Handle(handle, packed.data(), static_cast<int>(length)) != static_cast<int>(length)) return;
    }
    int made = Expand(a, packed.data(), static_cast<int>(length));
    if (made < 0) return;
    ++StepsTaken;
    if ((a.Flags() & ANIM_WORK_IMAGE) != 0) {
        // The work image has no gaps between rows and is treated as one run of width times height
        // bytes; the view needs its stride.
        XOR_Delta_Apply(a.Work(), a.Delta(), a.Width() * a.Height(), made);
    } else {
        // This XORs over what the view holds, so without a work image the previous frame must
        // still be there, unchanged and at the same place.
        XOR_Delta_To_Page(target, a.Delta(), a.Width(), stride, false, a.Height(), made);
    }
}

}  // namespace

void* Open_Animation_File(const char* name, void* memory, int32_t memory_size, unsigned options, uint8_t* palette)
{
    if (name == nullptr) return nullptr;
    int handle = Open_File_Handle(name, READ);
    if (handle < 0) return nullptr;
    // Closes the handle for the failures that come before the block takes it over. Memory
    // allocated here has to be freed separately.
    auto fail = [&]() -> void* {
        Close_File_Handle(handle);
        return nullptr;
    };
    // 14 bytes of header plus the first two offsets of the table, enough to measure the first
    // delta.
    uint8_t head[22];
    if (Read_File_Handle(handle, head, 22) != 22) return fail();
    int count = static_cast<int>(Get(head, 0, 2));
    int width = static_cast<int>(Get(head, 6, 2));
    int height = static_cast<int>(Get(head, 8, 2));
    int file_delta = static_cast<int>(Get(head, 10, 2));
    int file_flags = static_cast<int>(Get(head, 12, 2));
    uint32_t offset0 = Get(head, 14, 4);
    uint32_t offset1 = Get(head, 18, 4);
    // The file's delta size plus 6 also covers the block header, so the header is taken off again:
    // 1037 gives 1037 + 6 - 43 = 1000. A file value below 38 leaves no buffer and is refused
    // further down.
    int delta_buffer = file_delta + 6 - ANIMATION_HEADER_SIZE;
    int file_size = File_Handle_Size(handle);
    uint32_t palette_size = (file_flags & 1) != 0 ? 768 : 0;
    uint32_t table = 4 * static_cast<uint32_t>(count + 2);
    if (count <= 0 || width <= 0 || height <= 0 || delta_buffer <= 0 || file_size < 0) return fail();
    // The sum is made in 64 bits so that it cannot wrap before the comparison.
    if (static_cast<uint64_t>(14) + table + palette_size > static_cast<uint32_t>(file_size)) return fail();
    // The caller's buffer must hold 768 bytes. It is filled before the later checks, so it may
    // have changed even when opening fails.
    if (palette_size != 0 && palette != nullptr) {
        if (Seek_File_Handle(handle, static_cast<int>(14 + table), 0) != static_cast<int>(14 + table) ||
            Read_File_Handle(handle, palette, 768) != 768) {
            return fail();
        }
    }
    uint32_t first_size = 0;
    uint16_t flags = 0;
    if (offset0 != 0) {
        if (offset1 < offset0 || offset0 < 14 + table) return fail();
        first_size = offset1 - offset0;
        // The packed first delta must fit the delta buffer, the same limit Apply_Delta sets for
        // the others.
        if (first_size > static_cast<uint32_t>(delta_buffer)) return fail();
        if (static_cast<uint64_t>(offset0) + palette_size + first_size > static_cast<uint32_t>(file_size)) return fail();
    } else {
        flags |= ANIM_NO_FIRST;
    }
    // What a loaded block keeps: the table and the deltas after the first. The checks above make
    // this at least the table's size, so the subtraction of the table further down cannot wrap.
    uint32_t data_size = static_cast<uint32_t>(file_size) - 14 - palette_size - first_size;
    // Pictures larger than any screen are not animations this player shows.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > 1024u * 1024u) return fail();
    // The limit on the picture's area keeps this int product in range; 65535 by 65535 would
    // overflow it.
    uint32_t work = (options & ANIMATION_NO_IMAGE) != 0 ? 0 : static_cast<uint32_t>(width * height);
    // Header, work image and delta buffer together. A 320 by 200 picture with a file delta size of
    // 1037 needs 64000 + 1043 = 65043 bytes, which is 43 + 64000 + 1000.
    uint32_t minimum = work + static_cast<uint32_t>(file_delta) + 6;
    uint32_t full = minimum + data_size;

    uint32_t size = 0;
    if (memory != nullptr) {
        if (memory_size < 0 || static_cast<uint32_t>(memory_size) < minimum) return fail();
        // Memory from the caller that is too small for the whole file is no failure as long as it
        // holds the minimum; the animation is then streamed.
        size = static_cast<uint32_t>(memory_size) >= full && (options & ANIMATION_STREAM) == 0 ? full : minimum;
        std::memset(memory, 0, size);
        flags |= ANIM_CALLER_MEMORY;
    } else {
        size = full;
        // Without caller memory, a nonzero memory_size acts as a budget: if the full block exceeds
        // it, the minimum is allocated and the deltas are streamed.
        if ((options & ANIMATION_STREAM) != 0 || (memory_size != 0 && static_cast<uint32_t>(memory_size) < full)) {
            size = minimum;
        }
        // When memory is short, fall back to streaming before giving up.
        if (static_cast<uint32_t>(Available_Memory()) < size) {
            if (static_cast<uint32_t>(Available_Memory()) < minimum) return fail();
            size = minimum;
        }
        memory = Alloc_Memory(size, MEM_CLEAR);
        if (memory == nullptr) return fail();
        flags |= ANIM_OWN_MEMORY;
    }
    auto* block = static_cast<uint8_t*>(memory);
    // The table takes at least 12 bytes, so full is always larger than minimum and the size alone
    // tells the two cases apart.
    bool loaded = size == full;
    // The count is no valid frame number, so it marks that nothing is drawn yet; the first draw
    // looks for it.
    Put(block, H_CURRENT, 2, static_cast<uint32_t>(count));
    Put(block, H_COUNT, 2, static_cast<uint32_t>(count));
    Put(block, H_X, 2, Get(head, 2, 2));
    Put(block, H_Y, 2, Get(head, 4, 2));
    Put(block, H_WIDTH, 2, static_cast<uint32_t>(width));
    Put(block, H_HEIGHT, 2, static_cast<uint32_t>(height));
    Put(block, H_DELTA_SIZE, 2, static_cast<uint32_t>(delta_buffer));
    Put(block, H_DELTA, 4, ANIMATION_HEADER_SIZE + work);
    Put(block, H_DATA, 4, loaded ? minimum : 0);
    size_t name_length = std::min<size_t>(std::strlen(name), 12);
    std::memcpy(block + H_NAME, name, name_length);
    block[H_NAME + name_length] = 0;
    if (work != 0) flags |= ANIM_WORK_IMAGE;
    if (palette_size != 0) flags |= ANIM_PALETTE;
    if ((file_flags & 2) != 0) flags |= ANIM_XOR_FIRST;
    Put(block, H_MEMORY, 4, size);
    Put(block, H_HANDLE, 2, 0xFFFF);

    if (loaded) {
        uint8_t* data = block + minimum;
        // The file is read in two pieces, the table and then what follows the palette and first
        // delta, so that they lie next to each other in the block. Apply_Delta's offsets depend on
        // this.
        uint32_t rest = data_size - table;
        bool ok = Seek_File_Handle(handle, 14, 0) == 14 &&
                  Read_File_Handle(handle, data, static_cast<int>(table)) == static_cast<int>(table);
        int behind = static_cast<int>(14 + table + palette_size + first_size);
        ok = ok && Seek_File_Handle(handle, behind, 0) == behind &&
             Read_File_Handle(handle, data + table, static_cast<int>(rest)) == static_cast<int>(rest);
        if (!ok) {
            if ((flags & ANIM_OWN_MEMORY) != 0) Free_Memory(memory);
            return fail();
        }
        flags |= ANIM_LOADED;
        // A zero in the table's last entry means that there is no loop delta, so drawing must not
        // go round the end.
        if (Get(data, 4 * static_cast<size_t>(count + 1), 4) == 0) flags |= ANIM_NO_LOOP;
    } else {
        flags |= ANIM_STREAMING;
        uint8_t end[4];
        int at = 14 + 4 * (count + 1);
        if (Seek_File_Handle(handle, at, 0) != at || Read_File_Handle(handle, end, 4) != 4) {
            if ((flags & ANIM_OWN_MEMORY) != 0) Free_Memory(memory);
            return fail();
        }
        if (Get(end, 0, 4) == 0) flags |= ANIM_NO_LOOP;
        // From here the block refers to the handle, which must stay open for later draws.
        Put(block, H_HANDLE, 2, static_cast<uint32_t>(handle));
    }
    Put(block, H_FLAGS, 2, flags);

    // The first delta, expanded now for the first draw.
    if (first_size != 0) {
        std::vector<uint8_t> packed(first_size);
        int at = static_cast<int>(offset0 + palette_size);
        bool ok = Seek_File_Handle(handle, at, 0) == at &&
                  Read_File_Handle(handle, packed.data(), static_cast<int>(first_size)) == static_cast<int>(first_size);
        Anim a{block};
        if (!ok || Expand(a, packed.data(), static_cast<int>(first_size)) < 0) {
            // The handle is closed once either way: here when streaming, through fail() when the
            // data was loaded.
            if (!loaded) Close_File_Handle(handle);
            if ((flags & ANIM_OWN_MEMORY) != 0) Free_Memory(memory);
            return loaded ? fail() : nullptr;
        }
    }
    if (loaded) Close_File_Handle(handle);
    return block;
}

// A frame can be asked for in any order, but the cost is the number of deltas between it and the
// one now shown. The view stays locked for all the work, and each return after locking unlocks it.
bool Draw_Animation_Frame(void* animation, ViewPortClass& view, int frame, int x, int y)
{
    if (animation == nullptr) return false;
    Anim a{static_cast<uint8_t*>(animation)};
    int count = a.Count();
    if (frame < 0 || frame >= count) return false;
    if (!view.Lock()) return false;
    x += static_cast<int16_t>(Get(a.Block, H_X, 2));
    y += static_cast<int16_t>(Get(a.Block, H_Y, 2));
    bool image = (a.Flags() & ANIM_WORK_IMAGE) != 0;
    uint8_t* target = nullptr;
    int stride = view.Stride();
    if (!image) {
        // Straight into the view: the whole picture must lie inside it.
        if (view.Get_Offset() == nullptr || x < 0 || y < 0 || x + a.Width() > view.Get_Width() ||
            y + a.Height() > view.Get_Height()) {
            view.Unlock();
            return false;
        }
        target = view.Get_Offset() + static_cast<intptr_t>(y) * stride + x;
    }
    int current = static_cast<int>(Get(a.Block, H_CURRENT, 2));
    // True for the first draw only, as later draws store a frame below the count. The waiting
    // first delta turns the zeroed work image into frame 0; without a first delta, the picture as
    // it stands counts as frame 0.
    if (current == count) {
        if ((a.Flags() & ANIM_NO_FIRST) == 0) {
            if (image) {
                // The length that the first delta expanded to was not kept, so the whole buffer
                // size serves as the limit.
                XOR_Delta_Apply(a.Work(), a.Delta(), a.Width() * a.Height(), a.Delta_Size());
            } else {
                XOR_Delta_To_Page(target, a.Delta(), a.Width(), stride, (a.Flags() & ANIM_XOR_FIRST) == 0, a.Height(),
                                  a.Delta_Size());
            }
        }
        current = 0;
    }
    bool loop = (a.Flags() & ANIM_NO_LOOP) == 0;
    int direct = std::abs(current - frame);
    if (frame > current) {
        // The way back through frame 0. With 10 frames, going from 1 to 8 takes 7 steps directly
        // but 1 + 10 - 8 = 3 around: deltas 1, 10 and 9. A tie goes the direct way.
        int around = current + count - frame;
        if (loop && around < direct) {
            for (int i = 0; i < around; ++i) {
                // Frame 0 is also reached by the loop delta, whose number is the count, so
                // stepping back from 0 starts there.
                if (current == 0) current = count;
                Apply_Delta(a, current, target, stride);
                --current;
            }
        } else {
            for (int i = 0; i < direct; ++i) {
                ++current;
                Apply_Delta(a, current, target, stride);
                if (current == count) current = 0;
            }
        }
    } else if (frame < current) {
        // The way forward over the end. With 10 frames, going from 8 to 1 applies deltas 9, 10 and
        // 1, three steps instead of seven.
        int around = count - current + frame;
        if (loop && around < direct) {
            for (int i = 0; i < around; ++i) {
                ++current;
                Apply_Delta(a, current, target, stride);
                if (current == count) current = 0;
            }
        } else {
            for (int i = 0; i < direct; ++i) {
                // Stepping back applies the delta of the frame being left: from 4 to 2 these are
                // deltas 4 and 3.
                if (current == 0) current = count;
                Apply_Delta(a, current, target, stride);
                --current;
            }
        }
    }
    Put(a.Block, H_CURRENT, 2, static_cast<uint32_t>(frame));
    // The work image is copied even when the frame has not changed, so a view that was overwritten
    // gets its picture back. Without a work image, asking for the current frame draws nothing.
    if (image) ViewPortClass::Copy_From_Memory(x, y, a.Width(), a.Height(), a.Work(), view);
    view.Unlock();
    return true;
}

// A loaded animation has no handle left to close, since opening already did that. Memory supplied
// by the caller is not freed and stays with the caller.
void Close_Animation_File(void* animation)
{
    if (animation == nullptr) return;
    Anim a{static_cast<uint8_t*>(animation)};
    if ((a.Flags() & ANIM_STREAMING) != 0 && a.Handle() >= 0) Close_File_Handle(a.Handle());
    if ((a.Flags() & ANIM_OWN_MEMORY) != 0) Free_Memory(animation);
}

int Animation_Frames(void const* animation)
{
    return animation == nullptr ? 0 : static_cast<int>(Get(animation, H_COUNT, 2));
}

int Animation_X(void const* animation)
{
    // The offset is signed: a stored 0xFFF0 means -16.
    return animation == nullptr ? 0 : static_cast<int16_t>(Get(animation, H_X, 2));
}

int Animation_Y(void const* animation)
{
    return animation == nullptr ? 0 : static_cast<int16_t>(Get(animation, H_Y, 2));
}

int Animation_Width(void const* animation)
{
    return animation == nullptr ? 0 : static_cast<int>(Get(animation, H_WIDTH, 2));
}

int Animation_Height(void const* animation)
{
    return animation == nullptr ? 0 : static_cast<int>(Get(animation, H_HEIGHT, 2));
}

int Animation_Has_Palette(void const* animation)
{
    // Gives the flag bit itself, 0x100, when there is a palette, so test for nonzero and not for
    // 1.
    return animation == nullptr ? 0 : static_cast<int>(Get(animation, H_FLAGS, 2) & ANIM_PALETTE);
}

int32_t Animation_Buffer_Size(void const* animation)
{
    // The size of the whole block, header included: the full size when loaded, the minimum when
    // streamed.
    return animation == nullptr ? 0 : static_cast<int32_t>(Get(animation, H_MEMORY, 4));
}

int Animation_Current_Frame(void const* animation)
{
    return animation == nullptr ? 0 : static_cast<int>(Get(animation, H_CURRENT, 2));
}

uint32_t Animation_Steps_Taken()
{
    return StepsTaken;
}
