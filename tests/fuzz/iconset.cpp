// Icon sets: any bytes checked as a set in place and, when whole, every
// stored icon, its transparency, the land codes and the map read; and any
// bytes read as the IFF form into memory of the loader's own and into
// caller memory of exactly the asked size, the result checked and read the
// same way.
//   input: the set or the form
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fuzz.h"
#include "library/iconset.h"
#include "library/memfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    return 0;
}

namespace {

volatile unsigned Sink;

void Read_Set(const void* set, size_t size)
{
    if (!Icon_Set_Check(set, size)) return;
    int width = Icon_Width(set);
    int height = Icon_Height(set);
    int stored = Icon_Stored_Count(set);
    const uint8_t* map = Icon_Set_Map(set);
    unsigned sum = 0;
    for (int i = 0; i < Icon_Count(set); ++i) {
        int icon = map[i];
        if (icon == 255) continue;
        if (icon >= stored) std::abort();
        const uint8_t* pixels = Icon_Set_Data(set) + size_t(icon) * size_t(width) * size_t(height);
        sum += pixels[0] + pixels[size_t(width) * size_t(height) - 1];
        sum += Icon_Set_Transparency(set)[icon];
    }
    // An offset of 0 means the set has no land codes.
    uint32_t land_offset;
    std::memcpy(&land_offset, static_cast<const uint8_t*>(set) + 32, 4);
    const uint8_t* land = Icon_Set_Land_Codes(set);
    size_t positions = size_t(Icon_Map_Width(set)) * size_t(Icon_Map_Height(set));
    if (land_offset != 0 && positions > 0) sum += land[0] + land[positions - 1];
    Sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Read_Set(data, size);

    fuzz::Bytes bytes(data, data + size);
    {
        MemoryFileClass file(bytes.data(), int(bytes.size()));
        file.Open(READ);
        void* set = Load_Icon_Set(file, nullptr, 0);
        if (set != nullptr) {
            Read_Set(set, size_t(Icon_Set_Size(set)));
            Free_Icon_Set(set);
        }
    }
    int32_t room = int32_t(size) + 64;
    std::unique_ptr<uint8_t, decltype(&std::free)> memory(static_cast<uint8_t*>(std::malloc(size_t(room))), std::free);
    MemoryFileClass file(bytes.data(), int(bytes.size()));
    file.Open(READ);
    void* set = Load_Icon_Set(file, memory.get(), room);
    if (set != nullptr) {
        if (set != memory.get()) std::abort();
        Read_Set(set, size_t(room));
        Free_Icon_Set(set);
    }
    return 0;
}
