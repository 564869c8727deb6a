/*
 * Draws one row of a scenario list: the highlight bar comes first, so that the text lands on top
 * of it.
 */
#include "net/scenitem.h"

#include "net/session.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

void Draw_Scenario_Item(const ScenarioDescription* scenario, int x, int y, int width, int height, bool selected,
                        uint16_t style)
{
    int flags = style;
    if (selected) {
        flags |= STYLE_BRIGHT_COLOR;
        if (GadgetScheme != nullptr && width > 0 && height > 0) {
            Fill_Box_Rect(x, y, x + width - 1, y + height - 1, GadgetScheme->ShadowColor);
        }
    } else if ((flags & STYLE_USE_GRADIENT) == 0) {
        flags |= STYLE_MEDIUM_COLOR;
    }
    if (scenario == nullptr) return;
    // The description is printed verbatim, cut to the row.
    char text[sizeof scenario->Description + 1] = {};
    // The description may fill its array without a closing zero, so the copy is bounded by the
    // size and has one zeroed byte more.
    for (size_t i = 0; i < sizeof scenario->Description && scenario->Description[i] != '\0'; ++i) {
        text[i] = scenario->Description[i];
    }
    Print_Tabbed(text, x, y, GadgetScheme, 0, TextPrintStyle(flags), width, nullptr, 0);
}
