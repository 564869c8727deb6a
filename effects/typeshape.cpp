#include "effects/typeshape.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "library/diskfile.h"
#include "terrain/theater.h"

namespace {

// The loose files read so far. Types are never freed, so neither are their
// shapes; a deque keeps every earlier block where it is.
std::deque<std::vector<uint8_t>> LooseShapes;

}  // namespace

const void* Load_Type_Shape(const char* filename)
{
    DiskFileClass file(filename);
    if (file.Exists()) {
        int size = file.Size();
        if (size > 0) {
            std::vector<uint8_t> data(static_cast<size_t>(size));
            bool whole = file.Read(data.data(), size) == size;
            file.Close();
            // A loose file cut short or damaged is passed over for the
            // archives' copy: every user sizes the shape from its header.
            if (whole && Keyframe_Shape_Check(data.data(), data.size())) {
                LooseShapes.push_back(std::move(data));
                return LooseShapes.back().data();
            }
        }
        file.Close();
    }
    return Find_Keyframe_Shape(filename);
}
