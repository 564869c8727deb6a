// The checked formatter for texts of the text tables that are printf
// formats. A table can be replaced by the player (a plain "VANTREL.ENG"), so
// a format is never trusted: each conversion is matched against the
// argument given for it (integers for d, i, u, x, X, o and c, a text for s,
// a floating number for f, e, g) and the count must agree; otherwise the
// format is printed verbatim. Flags, width and precision are allowed, but
// never "*", "n" or a length of their own.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

struct FormatArgument {
    enum Kind : uint8_t { INTEGER, TEXT, REAL };
    Kind Type;
    long long Integer;
    const char* Text;
    double Real;
};

// The formatted text, or the format itself when it does not fit the
// arguments. A null format gives "".
std::string Format_Arguments(const char* format, const std::vector<FormatArgument>& arguments);

namespace formatdetail {
template <class T>
FormatArgument Make(T value)
{
    if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        return FormatArgument{FormatArgument::TEXT, 0, value, 0.0};
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatArgument{FormatArgument::REAL, 0, nullptr, static_cast<double>(value)};
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "a formatted argument is a number or a text");
        return FormatArgument{FormatArgument::INTEGER, static_cast<long long>(value), nullptr, 0.0};
    }
}
}  // namespace formatdetail

template <class... Args>
std::string Format_Text(const char* format, Args... args)
{
    return Format_Arguments(format, std::vector<FormatArgument>{formatdetail::Make(args)...});
}

// The same into a buffer of size bytes (cut to fit, always terminated); the
// length written.
template <class... Args>
int Format_Text_Into(char* buffer, int size, const char* format, Args... args)
{
    if (buffer == nullptr || size <= 0) return 0;
    std::string text = Format_Text(format, args...);
    int length = static_cast<int>(text.size()) < size - 1 ? static_cast<int>(text.size()) : size - 1;
    text.copy(buffer, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}
