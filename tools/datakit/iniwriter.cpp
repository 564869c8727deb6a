/*
 * Collects sections and entries in order, then renders them as INI text or lists what would not
 * survive a reading. A cursor index picks the section that new entries join, so calls chain as a
 * section followed by its entries. Rendering checks nothing; the problem list is a separate call.
 */
#include "tools/datakit/iniwriter.h"

#include <map>

#include "shell/lookups.h"

namespace datakit {

IniWriter& IniWriter::Section(const std::string& name)
{
    for (size_t i = 0; i < Sections.size(); ++i) {
        // The match is exact, letter case included. Going back to a section appends after its old
        // entries, and the text keeps the order of first opening.
        if (Sections[i].Name == name) {
            Current = i;
            return *this;
        }
    }
    Sections.push_back({name, {}});
    Current = Sections.size() - 1;
    return *this;
}

IniWriter& IniWriter::Entry(const std::string& name, const std::string& value)
{
    // An entry given before any section opens one with an empty name, which Problems then reports.
    if (Sections.empty()) {
        Section("");
    }
    Sections[Current].Entries.emplace_back(name, value);
    return *this;
}

IniWriter& IniWriter::Entry(const std::string& name, int value)
{
    return Entry(name, std::to_string(value));
}

// The const char* overload must stay beside this one: a string literal converts to bool by a
// built-in conversion, which wins over std::string.
IniWriter& IniWriter::Entry(const std::string& name, bool value)
{
    return Entry(name, std::string(value ? "yes" : "no"));
}

std::string IniWriter::Text() const
{
    std::string text;
    for (const Section_& section : Sections) {
        text += "[" + section.Name + "]\r\n";
        for (const auto& [name, value] : section.Entries) {
            text += name + "=" + value + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

namespace {

uint32_t Name_Checksum(const std::string& name)
{
    return Compute_CRC(name.data(), static_cast<int>(name.size()));
}

}  // namespace

std::string IniWriter::Problems() const
{
    std::string problems;
    std::map<uint32_t, std::string> section_ids;
    for (const Section_& section : Sections) {
        // The two brackets count towards the line, so a name may have up to 125 characters.
        if (section.Name.empty() || section.Name.size() + 2 > 127) {
            problems += "bad section name [" + section.Name + "]\n";
        }
        // emplace keeps the first holder of a checksum, so seen names the earlier section.
        auto [seen, fresh] = section_ids.emplace(Name_Checksum(section.Name), section.Name);
        if (!fresh) {
            problems += "sections [" + seen->second + "] and [" + section.Name + "] share a checksum\n";
        }
        // Started afresh for each section, so one entry name may appear in two sections.
        std::map<uint32_t, std::string> entry_ids;
        for (const auto& [name, value] : section.Entries) {
            std::string where = "[" + section.Name + "] " + name;
            if (name.empty() || value.empty()) {
                problems += where + ": empty name or value\n";
            }
            if (name.size() + 1 + value.size() > 127) {
                problems += where + ": line longer than 127 characters\n";
            }
            if (value.find(';') != std::string::npos || name.find('=') != std::string::npos) {
                problems += where + ": a ';' in the value or a '=' in the name\n";
            }
            auto [other, new_name] = entry_ids.emplace(Name_Checksum(name), name);
            if (!new_name) {
                problems += where + (other->second == name ? ": given twice\n"
                                                           : ": shares a checksum with " + other->second + "\n");
            }
        }
    }
    return problems;
}

}  // namespace datakit
