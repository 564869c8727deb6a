// The kit's data set for the benchmarks: written once a run into a folder
// of the run's own in the system's temporary directory, shared by every
// benchmark of the run, and removed with all in it when the program ends.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tools/datakit/datakit.h"

inline const std::filesystem::path& Kit_Data_Folder()
{
    struct Folder {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("vantrel_bench_" + std::to_string(getpid()));
        Folder() { datakit::Build_Data_Set(Path.string()); }
        ~Folder()
        {
            // The benchmarks run inside it; the process leaves it first.
            std::error_code error;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
            std::filesystem::remove_all(Path, error);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static Folder folder;
    return folder.Path;
}
