/*
 * Keeps registry-style keys and string values in an INI file. An open key is only a number mapped
 * to a path in Open; calls that look at keys or values turn it back into the path, parse the file
 * with Load and compare section names. Writers change the parsed sections and write the whole file
 * back with Save, so comment lines are not carried over. Lock covers the directory, the handles
 * and the file; the public functions take it and the helpers rely on it being held.
 */
#include "platform/registry.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Section {
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Values;
};

std::mutex Lock;
std::string Directory;
std::map<RegistryKey, std::string> Open;
// Starts above the root constants 1 and 2, so that new handles are not mistaken for a root key.
RegistryKey NextKey = 16;

bool Same(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 127 can be, hence the
        // unsigned bytes.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::string Trim(const std::string& text)
{
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// Takes no lock itself: the callers hold Lock, which is not recursive. With neither variable set,
// the path starts at the current directory.
std::string Directory_Locked()
{
    if (!Directory.empty()) return Directory;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        return std::string(config) + "/vantrel";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config/vantrel";
}

// A file that cannot be opened gives no sections, the same as an empty one. Entries before the
// first section header and lines without an equals sign are skipped.
std::vector<Section> Load()
{
    std::vector<Section> sections;
    std::ifstream in(Directory_Locked() + "/registry.ini");
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) continue;
            // The closing bracket's index is one more than the name's length: in "[Root\Modem]" it
            // is 11, so 10 characters are taken from index 1.
            sections.push_back({Trim(line.substr(1, close - 1)), {}});
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos || sections.empty()) continue;
        // The first equals sign divides the line, so a value may contain more: "Init=S0=1" gives
        // the name Init and the value S0=1.
        sections.back().Values.emplace_back(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    return sections;
}

bool Save(const std::vector<Section>& sections)
{
    std::error_code error;
    // The error is not looked at here, since a directory that could not be made shows up as a
    // failed open, and the stream then tests false.
    std::filesystem::create_directories(Directory_Locked(), error);
    std::ofstream out(Directory_Locked() + "/registry.ini", std::ios::trunc);
    for (const Section& section : sections) {
        out << '[' << section.Path << "]\n";
        for (const auto& [name, value] : section.Values) out << name << '=' << value << '\n';
        out << '\n';
    }
    return static_cast<bool>(out);
}

// The path of a key: its own part of the file's names, and a prefix test
// that respects the separators.
bool Path_Of(RegistryKey key, std::string& path)
{
    // The root keys are answered here and never enter Open, which is why closing one has no
    // effect.
    if (key == REGISTRY_LOCAL_MACHINE) {
        path = "HKEY_LOCAL_MACHINE";
        return true;
    }
    if (key == REGISTRY_CURRENT_USER) {
        path = "HKEY_CURRENT_USER";
        return true;
    }
    auto found = Open.find(key);
    if (found == Open.end()) return false;
    path = found->second;
    return true;
}

// The direct subkey names below path, in order of first appearance.
std::vector<std::string> Children(const std::vector<Section>& sections, const std::string& path)
{
    std::vector<std::string> names;
    for (const Section& section : sections) {
        // The section must go on with a separator and at least one more character. For the path
        // "A\Enum", the section "A\Enum\Root\Modem" passes and gives "Root", while "A\Enumerator"
        // fails because an "e" stands where the separator should be.
        if (section.Path.size() <= path.size() + 1 || section.Path[path.size()] != '\\') continue;
        if (!Same(section.Path.substr(0, path.size()), path)) continue;
        std::string rest = section.Path.substr(path.size() + 1);
        std::string name = rest.substr(0, rest.find('\\'));
        bool known = false;
        // Several sections can lie below one subkey, so a name is listed once, in its first
        // spelling.
        for (const std::string& other : names) known = known || Same(other, name);
        if (!known && !name.empty()) names.push_back(name);
    }
    return names;
}

bool Key_Exists(const std::vector<Section>& sections, const std::string& path)
{
    for (const Section& section : sections) {
        if (Same(section.Path, path)) return true;
        if (section.Path.size() > path.size() && section.Path[path.size()] == '\\' &&
            Same(section.Path.substr(0, path.size()), path)) {
            return true;
        }
    }
    return false;
}

// Every open gets a number of its own, even for the same path, and stays in the map until it is
// closed.
RegistryKey Open_Path(const std::string& path)
{
    RegistryKey key = NextKey++;
    Open[key] = path;
    return key;
}

}  // namespace

void Registry_Set_Directory(const char* directory)
{
    std::lock_guard<std::mutex> guard(Lock);
    // Handles already open keep their paths and refer to the file in the new directory from now
    // on.
    Directory = directory != nullptr ? directory : "";
}

std::string Registry_File()
{
    std::lock_guard<std::mutex> guard(Lock);
    return Directory_Locked() + "/registry.ini";
}

RegistryKey Registry_Open_Key(RegistryKey parent, const char* subkey)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::string path;
    if (subkey == nullptr || !Path_Of(parent, path)) return 0;
    // An empty subkey adds nothing, so the result is a second handle to the parent itself.
    if (*subkey != '\0') path += std::string("\\") + subkey;
    if (!Key_Exists(Load(), path)) return 0;
    return Open_Path(path);
}

RegistryKey Registry_Create_Key(RegistryKey parent, const char* subkey)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::string path;
    if (subkey == nullptr || !Path_Of(parent, path)) return 0;
    if (*subkey != '\0') path += std::string("\\") + subkey;
    std::vector<Section> sections = Load();
    if (!Key_Exists(sections, path)) {
        // One section for the full path is enough: Key_Exists counts the levels above it as
        // present.
        sections.push_back({path, {}});
        if (!Save(sections)) return 0;
    }
    return Open_Path(path);
}

void Registry_Close_Key(RegistryKey key)
{
    std::lock_guard<std::mutex> guard(Lock);
    Open.erase(key);
}

bool Registry_Query_Key(RegistryKey key, int& subkeys, int& longest_name)
{
    std::lock_guard<std::mutex> guard(Lock);
    // Both counts are cleared before the key is checked, so they are 0 on failure too.
    subkeys = 0;
    longest_name = 0;
    std::string path;
    if (!Path_Of(key, path)) return false;
    for (const std::string& name : Children(Load(), path)) {
        ++subkeys;
        if (static_cast<int>(name.size()) > longest_name) longest_name = static_cast<int>(name.size());
    }
    return true;
}

bool Registry_Enum_Key(RegistryKey key, int index, std::string& name)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::string path;
    if (index < 0 || !Path_Of(key, path)) return false;
    // The list is built anew on each call, so an index counts within the file as it is now.
    // Callers can go up from 0 until the result is false.
    std::vector<std::string> names = Children(Load(), path);
    if (index >= static_cast<int>(names.size())) return false;
    name = names[static_cast<size_t>(index)];
    return true;
}

// False covers a null name, an unknown key and a missing value alike, and value is then unchanged.
bool Registry_Query_Value(RegistryKey key, const char* name, std::string& value)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::string path;
    if (name == nullptr || !Path_Of(key, path)) return false;
    for (const Section& section : Load()) {
        if (!Same(section.Path, path)) continue;
        for (const auto& [entry, text] : section.Values) {
            if (Same(entry, name)) {
                value = text;
                return true;
            }
        }
    }
    return false;
}

bool Registry_Set_Value(RegistryKey key, const char* name, const char* value)
{
    std::lock_guard<std::mutex> guard(Lock);
    std::string path;
    if (name == nullptr || value == nullptr || !Path_Of(key, path)) return false;
    std::vector<Section> sections = Load();
    Section* target = nullptr;
    for (Section& section : sections) {
        if (Same(section.Path, path)) target = &section;
    }
    // A key that exists only through a section below it has none of its own, so its first value
    // adds one.
    if (target == nullptr) {
        sections.push_back({path, {}});
        // Taken after push_back, which may move the sections and would leave an earlier pointer
        // dangling.
        target = &sections.back();
    }
    for (auto& [entry, text] : target->Values) {
        if (Same(entry, name)) {
            // Only the text is replaced; the entry keeps its place and the spelling of its name.
            text = value;
            return Save(sections);
        }
    }
    target->Values.emplace_back(name, value);
    return Save(sections);
}

}  // namespace platform
