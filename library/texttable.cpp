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

// The commonest first letters of a pair, and for each of them eight
// commonest followers.
const char PackedFirst[16] = {' ', 'e', 't', 'a', 'i', 'n', 'o', 's', 'r', 'l', 'h', 'c', 'd', 'u', 'p', 'm'};
const char PackedSecond[128] = {
    't', 'a', 's', 'i', 'o', 'b', 'w', 'm',  // after ' '
    ' ', 'r', 's', 'n', 'd', 'a', 'l', 't',  // after 'e'
    'h', ' ', 'e', 'o', 'i', 'a', 's', 'r',  // after 't'
    'n', 't', 's', 'r', 'l', ' ', 'd', 'c',  // after 'a'
    'n', 't', 's', 'o', 'l', 'c', 'e', 'm',  // after 'i'
    ' ', 'd', 'g', 't', 'e', 's', 'a', 'o',  // after 'n'
    'n', 'f', 'r', 'u', ' ', 'm', 't', 'w',  // after 'o'
    ' ', 't', 'e', 'i', 's', 'a', 'h', 'o',  // after 's'
    'e', ' ', 'a', 'o', 's', 'i', 't', 'd',  // after 'r'
    'e', 'a', 'i', 'l', 'o', ' ', 'y', 's',  // after 'l'
    'e', 'a', 'i', 'o', 't', 'r', ' ', 'u',  // after 'h'
    'o', 'e', 'h', 'a', 't', 'k', 'i', 'r',  // after 'c'
    ' ', 'e', 'i', 'a', 'o', 's', 'u', 'r',  // after 'd'
    'r', 'n', 's', 't', 'l', 'c', 'e', 'p',  // after 'u'
    'e', 'r', 'a', 'o', 'l', 'i', 'p', 'u',  // after 'p'
    'e', 'a', 'i', 'o', 'p', 'u', ' ', 's',  // after 'm'
};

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

namespace {

// The pair byte of two characters, or 0 when they are no pair of the tables.
unsigned char Pair_Byte(unsigned char lead, unsigned char follower)
{
    for (int first = 0; first < 16; ++first) {
        if (static_cast<unsigned char>(PackedFirst[first]) != lead) continue;
        for (int second = first * 8; second < first * 8 + 8; ++second) {
            if (static_cast<unsigned char>(PackedSecond[second]) == follower) {
                return static_cast<unsigned char>(0x80 | second);
            }
        }
        return 0;
    }
    return 0;
}

}  // namespace

int Pack_Text(const char* text, int length, char* packed, int size)
{
    if (text == nullptr || packed == nullptr || length < 0) return -1;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    int out = 0;
    auto put = [&](unsigned char byte) {
        if (out >= size) return false;
        packed[out++] = static_cast<char>(byte);
        return true;
    };
    for (int i = 0; i < length; ++i) {
        unsigned char c = in[i];
        if (i + 1 < length) {
            unsigned char pair = Pair_Byte(c, in[i + 1]);
            if (pair != 0) {
                if (!put(pair)) return -1;
                ++i;
                continue;
            }
        }
        // Characters that would read as a pair or as an escape go behind
        // the escape byte. The escape byte itself must too, or the byte
        // after it would be swallowed on the way back.
        if (c >= 0x80 || c == TEXT_ESCAPE) {
            if (!put(TEXT_ESCAPE) || !put(static_cast<unsigned char>(c - 127))) return -1;
        } else if (!put(c)) {
            return -1;
        }
    }
    return out;
}

int Unpack_Text(const char* packed, int length, char* text, int size)
{
    if (packed == nullptr || text == nullptr || length < 0) return -1;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(packed);
    int out = 0;
    auto put = [&](char c) {
        if (out >= size) return false;
        text[out++] = c;
        return true;
    };
    for (int i = 0; i < length; ++i) {
        unsigned char byte = in[i];
        if (byte == TEXT_ESCAPE) {
            if (++i >= length) return -1;
            if (!put(static_cast<char>(static_cast<unsigned char>(in[i] + 127)))) return -1;
        } else if (byte >= 0x80) {
            if (!put(Packed_Lead(byte)) || !put(Packed_Follower(byte))) return -1;
        } else if (!put(static_cast<char>(byte))) {
            return -1;
        }
    }
    return out;
}
