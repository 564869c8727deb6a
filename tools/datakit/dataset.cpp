/*
 * Sorts named files into archives and writes the finished tree. Files enter a DataSet through Add
 * or Collect_Loose_Files, and nothing about their destination is stored: Archive_For works it out
 * from the name whenever it is needed. Write puts out the loose files, then starts Build_Archive
 * for each top-level archive, which calls itself for the archives nested inside. The two tables
 * must agree, since an archive name used in a rule is looked up in the plan by exact spelling.
 */
#include "tools/datakit/dataset.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/datakit/mixwriter.h"
#include "tools/datakit/sounds.h"

namespace datakit {

// The boot archives lie in "KORMVALE.MIX" and the others in "MAIN.MIX"; the
// archives the game caches carry a digest.
const std::vector<ArchivePlace> ArchivePlan = {
    {"KORMVALE.MIX", "", false},     {"LOCAL.MIX", "KORMVALE.MIX", true}, {"HIRES.MIX", "KORMVALE.MIX", true},
    {"NCHIRES.MIX", "KORMVALE.MIX", false}, {"MAIN.MIX", "", false},  {"VANTREL.MIX", "MAIN.MIX", true},
    {"GENERAL.MIX", "MAIN.MIX", false}, {"MOVIES.MIX", "MAIN.MIX", false}, {"SCORES.MIX", "MAIN.MIX", false},
    {"SPEECH.MIX", "MAIN.MIX", false}, {"SOUNDS.MIX", "MAIN.MIX", true}, {"TEMPERAT.MIX", "MAIN.MIX", true},
    {"SNOW.MIX", "MAIN.MIX", true},    {"INTERIOR.MIX", "MAIN.MIX", true},
};

// Order matters, because a name stops at its first match: "MOUSE.SHP" reaches HIRES.MIX since its
// row stands before "*.SHP", which would send it to VANTREL.MIX. New special cases belong above
// the general patterns.
const std::vector<PackRule> PackRules = {
    {"VANTREL.INI", ""},
    {"VANTREL.ENG", "LOCAL.MIX"},
    {"DEBUG.ENG", "LOCAL.MIX"},
    {"RULES.INI", "LOCAL.MIX"},
    {"MOUSE.SHP", "HIRES.MIX"},
    {"SELECT.SHP", "VANTREL.MIX"},
    {"PIPS.SHP", "VANTREL.MIX"},
    {"TRANS.ICN", "VANTREL.MIX"},
    {"FLAGFLY.SHP", "VANTREL.MIX"},
    {"SBAG.SHP", "VANTREL.MIX"},
    {"CYCL.SHP", "VANTREL.MIX"},
    {"BRIK.SHP", "VANTREL.MIX"},
    {"BARB.SHP", "VANTREL.MIX"},
    {"WOOD.SHP", "VANTREL.MIX"},
    {"FENC.SHP", "VANTREL.MIX"},
    {"SC*.INI", "GENERAL.MIX"},
    {"TITLE.PCX", "LOCAL.MIX"},
    {"ALIBACKH.PCX", "VANTREL.MIX"},
    {"SOVBACKH.PCX", "VANTREL.MIX"},
    {"ALIPAPER.PCX", "VANTREL.MIX"},
    {"SOVPAPER.PCX", "VANTREL.MIX"},
    {"CREDIT?.PCX", "VANTREL.MIX"},
    {"*.WSA", "VANTREL.MIX"},
    {"*.TEM", "TEMPERAT.MIX"},
    {"*.SNO", "SNOW.MIX"},
    {"*.INT", "INTERIOR.MIX"},
    {"*.VQA", "MOVIES.MIX"},
    // The vortex's lookup tables, read from the cached main archive.
    {"HOLE*.LUT", "VANTREL.MIX"},
    // Every other shape: the game takes them from the cached main archive.
    {"*.SHP", "VANTREL.MIX"},
};

// Matches without recursion by remembering the latest star. With "HOLE*.LUT" and "HOLE0001.LUT",
// the star first takes nothing; each digit then fails against the dot, and four retries move the
// text on to ".LUT", where the rest matches.
bool Name_Matches(const char* pattern, const std::string& name)
{
    const char* text = name.c_str();
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' ||
                   std::toupper(static_cast<unsigned char>(*pattern)) == std::toupper(static_cast<unsigned char>(*text))) {
            ++pattern;
            ++text;
        } else if (star != nullptr) {
            // Lets the star swallow one more character and tries the rest of the pattern again
            // from there.
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over match an empty run, anything else is a mismatch.
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

std::string Archive_For(const std::string& name)
{
    // Sound files are recognised before the rules, so a rule's pattern cannot redirect them.
    std::string sound = Sound_Archive_For(name);
    if (!sound.empty()) return sound;
    for (const PackRule& rule : PackRules) {
        if (Name_Matches(rule.Pattern, name)) {
            return rule.Archive;
        }
    }
    return "";
}

void DataSet::Add(const std::string& name, std::vector<uint8_t> data)
{
    for (File& file : Contents) {
        // The stored name serves as the pattern to get a comparison that ignores case. A replaced
        // file keeps its first spelling and its place in the list.
        if (Name_Matches(file.Name.c_str(), name) && file.Name.size() == name.size()) {
            file.Data = std::move(data);
            return;
        }
    }
    Contents.push_back({name, std::move(data)});
}

void DataSet::Add(const std::string& name, const std::string& text)
{
    Add(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Reads everything first and deletes afterwards, so a file that cannot be read leaves the
// directory as it was.
bool DataSet::Collect_Loose_Files(const std::string& directory)
{
    std::error_code error;
    std::vector<std::filesystem::path> taken;
    // A directory that cannot be opened yields an empty range, which is why the error is tested
    // after the loop.
    for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
        std::string name = item.path().filename().string();
        if (!item.is_regular_file() || Archive_For(name).empty()) {
            continue;
        }
        std::ifstream in(item.path(), std::ios::binary);
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reading through buffer iterators does not set the stream's state, so this catches a file
        // that failed to open.
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "datakit: cannot read %s\n", item.path().c_str());
            return false;
        }
        Add(name, std::move(data));
        taken.push_back(item.path());
    }
    if (error) {
        std::fprintf(stderr, "datakit: cannot list %s: %s\n", directory.c_str(), error.message().c_str());
        return false;
    }
    for (const auto& path : taken) {
        std::filesystem::remove(path, error);
    }
    return true;
}

// Gathers the archive's own files, then builds each archive the plan places inside it and adds
// that as a member. The recursion ends because the plan has no cycles: MAIN.MIX holds VANTREL.MIX,
// which holds no other. The output is assigned on success alone.
bool DataSet::Build_Archive(const std::string& archive, std::vector<uint8_t>& bytes) const
{
    const ArchivePlace* place = nullptr;
    for (const ArchivePlace& candidate : ArchivePlan) {
        if (archive == candidate.Archive) {
            place = &candidate;
        }
    }
    if (place == nullptr) {
        std::fprintf(stderr, "datakit: no archive %s in the plan\n", archive.c_str());
        return false;
    }
    std::vector<MixMember> members;
    for (const File& file : Contents) {
        if (Archive_For(file.Name) == archive) {
            members.push_back({file.Name, file.Data});
        }
    }
    for (const ArchivePlace& inner : ArchivePlan) {
        if (archive == inner.Container) {
            MixMember member{inner.Archive, {}};
            if (!Build_Archive(inner.Archive, member.Data)) {
                return false;
            }
            members.push_back(std::move(member));
        }
    }
    std::optional<std::vector<uint8_t>> built = Build_Mix(members, place->Digest);
    if (!built) {
        std::fprintf(stderr, "datakit: cannot build %s\n", archive.c_str());
        return false;
    }
    bytes = std::move(*built);
    return true;
}

bool Write_File(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so the test below also sees errors that appear in the last
    // write.
    out.close();
    if (!out) {
        std::fprintf(stderr, "datakit: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool DataSet::Write(const std::string& directory) const
{
    for (const File& file : Contents) {
        if (Archive_For(file.Name).empty() && !Write_File(directory + "/" + file.Name, file.Data)) {
            return false;
        }
    }
    for (const ArchivePlace& place : ArchivePlan) {
        // Nested archives are skipped here, as they have already gone into their container's
        // bytes.
        if (place.Container[0] != '\0') {
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!Build_Archive(place.Archive, bytes) || !Write_File(directory + "/" + place.Archive, bytes)) {
            return false;
        }
    }
    return true;
}

}  // namespace datakit
