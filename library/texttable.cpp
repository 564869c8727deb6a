#include "library/texttable.h"

#include <cstdint>

namespace {

// Fixed records of 40 bytes each, as the dialogs expect them.
const char BuiltinTexts[TXT_BUILTIN_COUNT][40] = {
    "Internet H2H",
    "Host Internet Game",
    "Join Internet Game",
    "Guest",
    "Login",
    "Login to Planet Tarnwick",
    "Planet Tarnwick Handle",
    "Planet Tarnwick Password",
    "Host Game",
    "Join Game",
    "Choose Type of Internet Game",
    "Join Internet Game",
    "Address of Host",
    "Connecting...",
    "Connection Error!",
    "Unable to connect to host!",
    "Connecting to host...",
    "Unable to resolve host address!",
    "Unable to accept client connection",
    "Unable to connect!",
    "Connection lost!",
    "Resolving address of host...",
};

}  // namespace

const char* Text_From_Table(const void* table, int number)
{
    if (table == nullptr || number < 0) {
        return nullptr;
    }
    if (number >= TXT_BUILTIN_FIRST) {
        int index = number - TXT_BUILTIN_FIRST;
        return index < TXT_BUILTIN_COUNT ? BuiltinTexts[index] : nullptr;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(table);
    unsigned offset = bytes[2 * number] | (bytes[2 * number + 1] << 8);
    return reinterpret_cast<const char*>(bytes + offset);
}
