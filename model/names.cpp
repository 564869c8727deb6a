/*
 * Compares names with the case of ASCII letters folded, and searches name tables from the front.
 */
#include "model/names.h"

namespace {

char Ascii_Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool Same_Name(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Testing only the end of a suffices: a shorter b differs at its terminator and stops the
    // loop.
    while (*a != '\0' && Ascii_Upper(*a) == Ascii_Upper(*b)) {
        ++a;
        ++b;
    }
    return Ascii_Upper(*a) == Ascii_Upper(*b);
}

int Name_Index(const char* const* names, int count, const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (Same_Name(names[i], name)) {
            return i;
        }
    }
    return -1;
}
