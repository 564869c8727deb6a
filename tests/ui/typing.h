// Typing through the platform layer as a US keyboard gives it: each
// character of a text as its key's press and release, shift held for
// capitals and the shifted digits.
#pragma once

#include <cstring>

#include "shell/textstring.h"

#include "uifixture.h"

constexpr uint16_t SCAN_LSHIFT = 0xE1;
constexpr uint16_t SCAN_KEYPAD_1 = 0x59;
constexpr uint16_t SCAN_F1 = 0x3A;

inline void Hold_Key(uint16_t scancode, bool down)
{
    platform::InputEvent event;
    event.Kind = down ? platform::InputEvent::KEY_DOWN : platform::InputEvent::KEY_UP;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
}

inline void Type_Text(const char* text)
{
    static const char* const shifted_digits = "!@#$%^&*()";
    for (const char* c = text; *c != '\0'; ++c) {
        uint16_t scan = 0;
        bool shift = false;
        if (*c >= 'a' && *c <= 'z') {
            scan = uint16_t(SCAN_A + (*c - 'a'));
        } else if (*c >= 'A' && *c <= 'Z') {
            scan = uint16_t(SCAN_A + (*c - 'A'));
            shift = true;
        } else if (*c >= '1' && *c <= '9') {
            scan = uint16_t(0x1E + (*c - '1'));
        } else if (*c == '0') {
            scan = 0x27;
        } else if (*c == ' ') {
            scan = SCAN_SPACE;
        } else if (const char* at = std::strchr(shifted_digits, *c)) {
            scan = uint16_t(0x1E + (at - shifted_digits));
            shift = true;
        } else {
            ADD_FAILURE() << "no key for " << *c;
            continue;
        }
        if (shift) Hold_Key(SCAN_LSHIFT, true);
        Press_Key(scan);
        if (shift) Hold_Key(SCAN_LSHIFT, false);
    }
}
