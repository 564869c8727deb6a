// The data set as files and archives. Writers add plain files by name; the
// packing table decides which archive each goes into (or none: a loose file
// in the directory), and the archive plan where each archive lives (in the
// directory or inside another archive) and whether it carries a digest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Where an archive lives: Container "" is the data directory.
struct ArchivePlace {
    const char* Archive;
    const char* Container;
    bool Digest;
};
extern const std::vector<ArchivePlace> ArchivePlan;

// Which archive a file goes into, by a name pattern ("*" any run of
// characters, "?" one; upper and lower case alike). The first row that
// matches wins; files matching none stay loose.
struct PackRule {
    const char* Pattern;
    const char* Archive;
};
extern const std::vector<PackRule> PackRules;

bool Name_Matches(const char* pattern, const std::string& name);
// The archive the rules put a file into; "" for a loose file.
std::string Archive_For(const std::string& name);

class DataSet {
public:
    struct File {
        std::string Name;
        std::vector<uint8_t> Data;
    };

    // Adds a file (a later one of the same name replaces it).
    void Add(const std::string& name, std::vector<uint8_t> data);
    void Add(const std::string& name, const std::string& text);
    // Takes into the set every loose file of the directory that the packing
    // table puts into an archive, and removes it from the directory, so that
    // writers that write their files directly are packed too.
    bool Collect_Loose_Files(const std::string& directory);
    // Writes the loose files and every archive of the plan (nested ones
    // inside their containers) into the directory.
    bool Write(const std::string& directory) const;
    // The bytes of an archive of the plan as it would be written.
    bool Build_Archive(const std::string& archive, std::vector<uint8_t>& bytes) const;

    const std::vector<File>& Files() const { return Contents; }

private:
    std::vector<File> Contents;
};

bool Write_File(const std::string& path, const std::vector<uint8_t>& data);

}  // namespace datakit
