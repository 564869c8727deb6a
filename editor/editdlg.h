// What the editor's dialogs share: the questions asked in the game's own
// boxes, and the loop that draws a dialog and hands its gadgets' codes to
// the dialog until it ends.
#pragma once

#include <functional>

class GadgetClass;

// The gadget code of a gadget's id.
constexpr int EDIT_KEY_GADGET = 0x8000;
// What a dialog's key handler answers to keep the dialog open.
constexpr int DIALOG_GOES_ON = -1000;

// A yes-or-no question; true for yes.
bool Editor_Ask_Yes(const char* message);
// Yes, no or cancel: 0, 1 or 2.
int Editor_Ask_Yes_No_Cancel(const char* message);
// A message with an OK button.
void Editor_Tell(const char* message);

// Runs a dialog over the gadget list that list() gives at each pass: draw()
// whenever redraw is set (it starts set), then every key or gadget code
// goes to handle() (0 on a pass without one), which answers DIALOG_GOES_ON or the dialog's result
// and may set redraw. A window that went away cancels with -1. The screen
// is refreshed and rendered on leaving. The focus gadget, when given, has
// the keyboard from the start; over() draws what lies over the gadgets (an
// open drop list).
int Run_Editor_Dialog(const std::function<GadgetClass*()>& list, const std::function<void()>& draw,
                      const std::function<int(int key, bool& redraw)>& handle, GadgetClass* focus = nullptr,
                      const std::function<void()>& over = {});

// Links the gadgets into one list, in order; the head.
GadgetClass* Link_Gadgets(std::initializer_list<GadgetClass*> gadgets);
// Unlinks them again.
void Unlink_Gadgets(std::initializer_list<GadgetClass*> gadgets);
