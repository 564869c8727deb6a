// Writer of INI text as the game reads it: "[name]" headers, name=value
// entries, CR LF line ends and a blank line after each section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

class IniWriter {
public:
    // Starts a section, or goes back to an existing one of that name.
    IniWriter& Section(const std::string& name);
    // Appends an entry to the current section.
    IniWriter& Entry(const std::string& name, const std::string& value);
    IniWriter& Entry(const std::string& name, const char* value) { return Entry(name, std::string(value)); }
    IniWriter& Entry(const std::string& name, int value);
    IniWriter& Entry(const std::string& name, bool value);

    // The text.
    std::string Text() const;

    // Empty when the game reads the text back as written; else what it
    // would lose or confuse: a line over 127 characters, a value with ";",
    // an empty name or value, and two section names (or two entry names of
    // one section) with the same name checksum, which the game cannot tell
    // apart.
    std::string Problems() const;

private:
    struct Section_ {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Entries;
    };
    std::vector<Section_> Sections;
    size_t Current = 0;
};

}  // namespace datakit
