#include "display/screen.h"

#include "library/cursor.h"
#include "library/keyboard.h"
#include "model/saveload.h"

void ScreenClass::Walk(RecordWalker& w)
{
    w.Bits("ScreenBits", [&] { return uint32_t(RedrawAll) | uint32_t(RedrawChanged) << 1; },
           [&](uint32_t v) {
               RedrawAll = v & 1;
               RedrawChanged = (v >> 1) & 1;
           },
           4);
    // The class reference: rebuilt by the loader, written as 0.
    uint32_t reference = 0;
    w.Int("ClassReference", reference, 4);
}

void ScreenClass::Input(int& key, int& x, int& y)
{
    key = Peek_Key_Event_Lower();
    x = Mouse_X();
    y = Mouse_Y();
    if (key != 0 && TheKeyboard != nullptr) TheKeyboard->Next_Event();
    Update(key, x, y);
}
