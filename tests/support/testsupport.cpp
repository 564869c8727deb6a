#include "support/testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
}

std::string Data_Dir()
{
    const char* env = std::getenv("VANTREL_DATA");
    return env != nullptr ? env : "data";
}

}  // namespace testsupport
