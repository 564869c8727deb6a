// The editor's list lines for triggers, for the event and action kinds and
// for team mission steps: each drawn as a list box draws its rows, the
// selected one on a bar of the gadget colours' shadow in the bright text
// colour, the others in the medium one, the text cut to the line's width.
#include <cstdint>

#include "houses/taction.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

namespace {

void Draw_Line(const char* text, int x, int y, int width, int height, bool selected, TextPrintStyle style,
               const int* stops, int stop_count)
{
    int flags = int(style);
    if (selected) {
        flags |= STYLE_BRIGHT_COLOR;
        if (GadgetScheme != nullptr && width > 0 && height > 0) {
            Fill_Box_Rect(x, y, x + width - 1, y + height - 1, GadgetScheme->ShadowColor);
        }
    } else if ((flags & STYLE_USE_GRADIENT) == 0) {
        flags |= STYLE_MEDIUM_COLOR;
    }
    Print_Tabbed(text, x, y, GadgetScheme, 0, TextPrintStyle(flags), width, stops, stop_count);
}

// The trigger list's columns: the name, then the flags, then the events
// and actions.
constexpr int TRIGGER_TABS[2] = {13, 40};
// The mission list's columns: the step's index, then its mission.
constexpr int MISSION_TABS[2] = {13, 40};

}  // namespace

void TriggerTypeClass::Draw_List_Entry(int x, int y, int width, int height, bool selected, TextPrintStyle style) const
{
    Draw_Line(List_Text(), x, y, width, height, selected, style, TRIGGER_TABS, 2);
}

void TriggerClass::Draw_List_Entry(int x, int y, int width, int height, bool selected, TextPrintStyle style) const
{
    Draw_Line(List_Text(), x, y, width, height, selected, style, TRIGGER_TABS, 2);
}

void Draw_Trigger_Event_Entry(TriggerEventKind kind, int x, int y, int width, int height, bool selected,
                              TextPrintStyle style)
{
    Draw_Line(TriggerEventClass::Name_Of(kind), x, y, width, height, selected, style, nullptr, 0);
}

void Draw_Trigger_Action_Entry(TriggerActionKind kind, int x, int y, int width, int height, bool selected,
                               TextPrintStyle style)
{
    Draw_Line(TriggerActionClass::Name_Of(kind), x, y, width, height, selected, style, nullptr, 0);
}

void Draw_Team_Mission_Entry(const TeamMissionStep* step, int index, int x, int y, int width, int height,
                             bool selected, uint16_t style)
{
    char line[80] = "";
    if (step != nullptr) Step_Description(*step, index, line, sizeof line);
    Draw_Line(line, x, y, width, height, selected, style, MISSION_TABS, 2);
}
