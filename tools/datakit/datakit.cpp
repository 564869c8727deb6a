#include "tools/datakit/datakit.h"

#include <cstdio>
#include <filesystem>

#include "tools/datakit/sounds.h"

namespace datakit {

bool Build_Data_Set(const std::string& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "datakit: cannot create %s: %s\n", directory.c_str(), error.message().c_str());
        return false;
    }
    if (!Write_Sound_Files(directory)) return false;
    return true;
}

}  // namespace datakit
