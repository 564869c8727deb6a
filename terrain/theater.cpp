/*
 * Finds theater art in the cached archives and returns a pointer into the cached body once it has
 * passed the check for its kind. The three finders work alike: Locate_Cached supplies address and
 * size, the matching check runs over them, and a failure at either step gives null, so callers
 * have one case to handle. The theater table and the number of the last theater loaded are defined
 * here too.
 */
#include "terrain/theater.h"

#include "library/iconset.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "library/shape.h"

const TheaterDataType Theaters[THEATER_COUNT] = {
    {"TEMPERATE", "TEMPERAT", "TEM"},
    {"SNOW", "SNOW", "SNO"},
    {"INTERIOR", "INTERIOR", "INT"},
};

int LastTheater = THEATER_NONE;

namespace {

uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

// The cached body's address and size of a file; null when no cached
// archive holds it.
const void* Locate_Cached(const char* name, int32_t& size)
{
    void* cached = nullptr;
    size = 0;
    // A negative size must stop here, because the finders cast it to size_t, where it would turn
    // into a huge length and pass the bounds tests.
    if (!MixArchiveClass::Locate(name, &cached, nullptr, nullptr, &size) || cached == nullptr || size <= 0) {
        return nullptr;
    }
    return cached;
}

}  // namespace

bool Keyframe_Shape_Check(const void* shape, size_t size)
{
    if (shape == nullptr || size < size_t(KEYFRAME_HEADER_SIZE)) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(shape);
    uint32_t count = U16(bytes);
    uint32_t width = U16(bytes + 6);
    uint32_t height = U16(bytes + 8);
    // The product cannot overflow: both sides are at most 65535, and 65535 * 65535 still fits in
    // 32 bits.
    if (count == 0 || width == 0 || height == 0 || width * height > 65535) return false;
    size_t palette = (U16(bytes + 12) & 1) != 0 ? 768 : 0;
    size_t table = size_t(KEYFRAME_HEADER_SIZE) + 8 * (size_t(count) + 2);
    if (table + palette > size) return false;
    // Every frame's data, and the end entry, lie after the table and within
    // the file; offsets count as if there were no palette.
    uint32_t previous = uint32_t(table);
    for (uint32_t i = 0; i <= count; i++) {
        // The offset is the low 24 bits of the entry; the top byte is masked off.
        uint32_t offset = U32(bytes + KEYFRAME_HEADER_SIZE + 8 * size_t(i)) & 0xFFFFFFu;
        if (offset < previous || size_t(offset) + palette > size) return false;
        previous = offset;
    }
    return true;
}

const void* Find_Icon_Set(const char* name)
{
    int32_t size = 0;
    const void* set = Locate_Cached(name, size);
    if (set == nullptr || !Icon_Set_Check(set, size_t(size))) return nullptr;
    return set;
}

const void* Find_Shape_Set(const char* name)
{
    int32_t size = 0;
    const void* set = Locate_Cached(name, size);
    if (set == nullptr || !Shape_Set_Check(set, size_t(size))) return nullptr;
    return set;
}

const void* Find_Keyframe_Shape(const char* name)
{
    int32_t size = 0;
    const void* shape = Locate_Cached(name, size);
    if (shape == nullptr || !Keyframe_Shape_Check(shape, size_t(size))) return nullptr;
    return shape;
}
