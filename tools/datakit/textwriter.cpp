/*
 * Packs texts into one byte block headed by an offset for each text. The overload for numbered
 * texts places them in a plain vector by number and hands that to the first overload, which checks
 * the size and does the packing. Both report a refusal on stderr and return nullopt.
 */
#include "tools/datakit/textwriter.h"

#include <cstdio>

namespace datakit {

std::optional<std::vector<uint8_t>> Build_Text_Table(const std::vector<std::string>& texts)
{
    size_t size = texts.size() * 2;
    for (const std::string& text : texts) {
        size += text.size() + 1;
    }
    // Every offset must fit in 16 bits: the last text starts below 64 KiB.
    if (texts.empty() || size - texts.back().size() - 1 > 0xFFFF) {
        std::fprintf(stderr, "datakit: a text table of %zu texts (%zu bytes) does not fit 16-bit offsets\n",
                     texts.size(), size);
        return std::nullopt;
    }
    std::vector<uint8_t> table(texts.size() * 2);
    table.reserve(size);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Offsets count from the start of the table, the offset bytes included: for "AB" and "C"
        // they are 4 and 7.
        size_t offset = table.size();
        table[2 * i] = static_cast<uint8_t>(offset);
        table[2 * i + 1] = static_cast<uint8_t>(offset >> 8);
        table.insert(table.end(), texts[i].begin(), texts[i].end());
        table.push_back(0);
    }
    return table;
}

std::optional<std::vector<uint8_t>> Build_Text_Table(const std::vector<NumberedText>& texts)
{
    // A separate flag marks the numbers seen, because a given text may itself be empty and would
    // look like a gap.
    std::vector<std::string> table;
    std::vector<bool> given;
    for (const NumberedText& text : texts) {
        if (text.Number < 0 || text.Number > 0x7FFF) {
            std::fprintf(stderr, "datakit: text number %d is out of range\n", text.Number);
            return std::nullopt;
        }
        if (static_cast<size_t>(text.Number) >= table.size()) {
            table.resize(text.Number + 1);
            given.resize(text.Number + 1);
        }
        if (given[text.Number]) {
            std::fprintf(stderr, "datakit: text number %d is given twice\n", text.Number);
            return std::nullopt;
        }
        given[text.Number] = true;
        table[text.Number] = text.Text;
    }
    // With no texts at all the vector is still empty here, and the call refuses it.
    return Build_Text_Table(table);
}

}  // namespace datakit
