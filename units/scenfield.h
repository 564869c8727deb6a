// Reading the comma-separated entries of the scenario's object sections
// ([UNITS], [INFANTRY], [SHIPS]): fields cut out in place and whole numbers
// that must be all there.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace scenfield {

// The next field, cut out of the text at the first separator (which is
// skipped); null when the text has run out.
inline char* Next_Field(char*& text, const char* separators = ",\r\n")
{
    if (text == nullptr || *text == '\0') return nullptr;
    char* field = text;
    size_t length = std::strcspn(text, separators);
    if (text[length] == '\0') {
        text += length;
    } else {
        text[length] = '\0';
        text += length + 1;
    }
    return field;
}

// A decimal number at the field's start that fits a long.
inline bool Whole_Number(const char* text, long& value)
{
    if (text == nullptr) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && errno == 0;
}

}  // namespace scenfield
