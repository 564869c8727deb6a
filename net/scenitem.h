// How the host dialogs' scenario lists draw a row: the scenario's
// description in the row's text style, the selected row on a highlight bar.
#pragma once

#include <cstdint>

struct ScenarioDescription;

// One row at (x, y) of the width and height; a null entry leaves the row
// empty (a selected one still shows its bar).
void Draw_Scenario_Item(const ScenarioDescription* scenario, int x, int y, int width, int height, bool selected,
                        uint16_t style);

// The typed list boxes of scenarios draw their rows with it.
inline void Draw_Typed_List_Entry(ScenarioDescription* scenario, int, int x, int y, int width, int height,
                                  bool selected, uint16_t style)
{
    Draw_Scenario_Item(scenario, x, y, width, height, selected, style);
}
