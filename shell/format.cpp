/*
 * Walks the format once, copying plain characters and rebuilding each conversion as a small spec
 * for snprintf. The spec keeps the flags, width and precision as written, while the length letters
 * are replaced to suit the type stored in the argument. A mismatch at any point returns the whole
 * format untouched and drops the text built so far, so a caller never gets a half-filled result.
 */
#include "shell/format.h"

#include <cstdio>
#include <cstring>

namespace {

bool Is_Flag(char c)
{
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool Is_Digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string Format_Arguments(const char* format, const std::vector<FormatArgument>& arguments)
{
    if (format == nullptr) return "";
    std::string result;
    size_t next = 0;
    const char* at = format;
    while (*at != '\0') {
        if (*at != '%') {
            result += *at++;
            continue;
        }
        // The character after a '%' is at worst the terminator, so this look ahead stays inside
        // the string.
        if (at[1] == '%') {
            result += '%';
            at += 2;
            continue;
        }
        // One conversion: %[flags][width][.precision][hh|h|l|ll]type.
        const char* start = at++;
        while (Is_Flag(*at)) ++at;
        // A fourth digit refuses the format: "%1000d" stops after "100" with a '0' left over.
        int digits = 0;
        while (Is_Digit(*at) && digits < 3) ++at, ++digits;
        if (Is_Digit(*at)) return format;
        if (*at == '.') {
            ++at;
            digits = 0;
            while (Is_Digit(*at) && digits < 3) ++at, ++digits;
            if (Is_Digit(*at)) return format;
        }
        while (*at == 'h' || *at == 'l') ++at;
        char type = *at;
        if (type == '\0') return format;
        ++at;
        if (next >= arguments.size()) return format;
        const FormatArgument& argument = arguments[next++];
        // The conversion without its length letters, with our own.
        std::string spec(start, static_cast<size_t>(at - start - 1));
        while (!spec.empty() && (spec.back() == 'h' || spec.back() == 'l')) spec.pop_back();
        char piece[512];
        switch (type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (argument.Type != FormatArgument::INTEGER) return format;
            // Integers are held as long long, so "%-5hd" is cut to "%-5" and becomes "%-5lld".
            spec += "ll";
            spec += type;
            // A longer result is cut to 511 characters and still terminated.
            std::snprintf(piece, sizeof(piece), spec.c_str(), argument.Integer);
            break;
        case 'c':
            if (argument.Type != FormatArgument::INTEGER) return format;
            spec += 'c';
            std::snprintf(piece, sizeof(piece), spec.c_str(), static_cast<int>(argument.Integer));
            break;
        case 's':
            if (argument.Type != FormatArgument::TEXT) return format;
            spec += 's';
            std::snprintf(piece, sizeof(piece), spec.c_str(), argument.Text != nullptr ? argument.Text : "");
            break;
        case 'f':
        case 'e':
        case 'g':
            if (argument.Type != FormatArgument::REAL) return format;
            spec += type;
            std::snprintf(piece, sizeof(piece), spec.c_str(), argument.Real);
            break;
        default:
            return format;
        }
        result += piece;
    }
    // Arguments left over are a mismatch too.
    if (next != arguments.size()) return format;
    return result;
}
