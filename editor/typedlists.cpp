#include "editor/typedlists.h"

#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

void Draw_Typed_List_Entry(TriggerTypeClass* type, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
{
    // A list whose type went keeps an empty row.
    if (type != nullptr) type->Draw_List_Entry(x, y, width, height, selected, style);
}

void Draw_Typed_List_Entry(TeamTypeClass* type, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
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
    if (type != nullptr) Print_Tabbed(type->IniName, x, y, GadgetScheme, 0, TextPrintStyle(flags), width, nullptr, 0);
}

void Draw_Typed_List_Entry(TriggerEventKind kind, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
{
    Draw_Trigger_Event_Entry(kind, x, y, width, height, selected, style);
}

void Draw_Typed_List_Entry(TriggerActionKind kind, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
{
    Draw_Trigger_Action_Entry(kind, x, y, width, height, selected, style);
}
