// The game's own message boxes answered with input, as a player would: the
// keys are queued before the box opens and each box takes the one that
// chooses its button (Return the highlighted first button, Escape the last
// of one or two, a button's first letter that button). Boxes opened after
// a flush of the keyboard need a scripted player instead (support/scripted.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "library/keyboard.h"
#include "ui/gadget.h"

namespace testsupport {

class BoxAnswers {
public:
    // The answers go after what is queued already (the key that opens the
    // box, say).
    BoxAnswers(std::initializer_list<uint16_t> keys)
    {
        for (uint16_t key : keys) {
            TheKeyboard->Queue_Event(key);
            ++Given;
        }
    }
    // What the boxes did not take is not the next screen's.
    ~BoxAnswers() { Flush_Key_Events(); }
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    // The answers taken so far (one a box, or the keys of what the answer
    // opened).
    int Taken() const { return Given - std::min(Given, TheKeyboard->Queued()); }

private:
    int Given = 0;
};

constexpr uint16_t BOX_FIRST = KEY_RETURN;
constexpr uint16_t BOX_LAST = KEY_ESCAPE;

}  // namespace testsupport
