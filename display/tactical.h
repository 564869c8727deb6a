// The mouse on the battlefield: the one gadget that takes every press,
// drag and hover over the tactical view and hands it to the display, and
// the cursor shape that shows each action. What a click orders is built
// into command events by the selected objects and the display; nothing here
// changes the game itself.
#pragma once

#include <cstdint>

#include "model/object.h"
#include "ui/gadget.h"

// The view's gadget: sticky, covering the tactical view, asking for the
// left button's press, hold, release and rest and the right press.
class TacticalGadgetClass : public GadgetClass {
public:
    TacticalGadgetClass();
    // The entry of all map input (also what the screen's gadget list calls).
    bool Do_Action(uint32_t flags, int& key) override;
};
extern TacticalGadgetClass TacticalGadget;
// The gadget takes the view's place on the screen (the display's view
// dimensions); nothing before the gadget itself is built.
void Fit_Tactical_Gadget(int x, int y, int width, int height);

// The cursor shape that shows an action over a revealed cell or under the
// shroud. The attack in range and the aircraft's no-move shape depend on
// the selection: the caller says whether they apply.
int Action_Cursor_Shape(int action, bool shrouded, bool aircraft_leads = false, bool lone_in_range = false);
