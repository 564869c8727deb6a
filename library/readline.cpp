/*
 * Text is pulled from a straw one byte at a time, cut to the buffer's size and then trimmed in
 * place.
 */
#include "library/readline.h"

#include <cstring>

namespace {

bool Is_Space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void Trim_Text(char* text)
{
    if (text == nullptr) return;
    size_t start = 0;
    while (text[start] != '\0' && Is_Space(text[start])) ++start;
    size_t length = std::strlen(text + start);
    while (length > 0 && Is_Space(text[start + length - 1])) --length;
    // The ranges may overlap, which memmove allows and memcpy does not.
    std::memmove(text, text + start, length);
    text[length] = '\0';
}

int Read_Text_Line(StrawClass& straw, char* buffer, int size, bool& end)
{
    if (buffer == nullptr || size <= 0) return 0;
    int stored = 0;
    bool anything = false;
    char c;
    for (;;) {
        if (straw.Get(&c, 1) != 1) {
            // Nothing more: the end, unless this line had begun.
            if (!anything) end = true;
            break;
        }
        // Set before the character is looked at, so a blank line returns 0 without raising the end
        // flag.
        anything = true;
        if (c == '\n') break;
        if (c == '\r') continue;
        // With size 4, "abcdef" is stored as "abc".
        if (stored < size - 1) buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    Trim_Text(buffer);
    return static_cast<int>(std::strlen(buffer));
}
