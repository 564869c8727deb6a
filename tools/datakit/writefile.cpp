// Writing one file of the data kit; apart from the data set, so that a writer
// that needs only this does not bring the whole data set (and the game's
// tables it is made from) into a program.
#include <cstdio>
#include <fstream>

#include "tools/datakit/dataset.h"

namespace datakit {

bool Write_File(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "datakit: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace datakit
