// Writer of text tables: N little-endian 16-bit offsets, then the texts,
// each NUL-terminated. The offsets are 16 bits, so a table holds at most
// 64 KiB.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

// The table of the texts, text n at index n; nullopt (with a message on
// stderr) when it does not fit in 64 KiB.
std::optional<std::vector<uint8_t>> Build_Text_Table(const std::vector<std::string>& texts);

// A table from numbered texts: every number up to the highest given, those
// not given being empty. Two texts of one number are refused.
struct NumberedText {
    int Number;
    const char* Text;
};
std::optional<std::vector<uint8_t>> Build_Text_Table(const std::vector<NumberedText>& texts);

}  // namespace datakit
