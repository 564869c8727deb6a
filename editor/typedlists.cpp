/*
 * Draws one row of the editor's typed lists and builds the text of the team rows. Trigger types
 * draw themselves, and the event and action kinds go on to their own drawing functions. A team's
 * row is put together as one tabbed string, with its members shortened to fit the last column, and
 * printed at fixed tab stops.
 */
#include "editor/typedlists.h"

#include <cstdio>

#include "houses/housetype.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "model/technotype.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

void Draw_Typed_List_Entry(TriggerTypeClass* type, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
{
    // A list whose type went keeps an empty row.
    if (type != nullptr) type->Draw_List_Entry(x, y, width, height, selected, style);
}

std::string Team_Member_Description(const TeamTypeClass& team)
{
    std::string text;
    // Both limits are needed: a ClassCount above the size of Members must not lead past its end.
    for (int i = 0; i < team.ClassCount && i < TEAMTYPE_MAX_CLASSES; ++i) {
        if (team.Members[i].Class == nullptr) continue;
        if (!text.empty()) text += ",";
        text += team.Members[i].Class->IniName;
        text += ":" + std::to_string(team.Members[i].Count);
    }
    // The result has at most 25 characters, since 22 and the three dots make 25.
    if (text.size() > 25) text = text.substr(0, 22) + "...";
    return text;
}

std::string Team_Description(const TeamTypeClass& team)
{
    const HouseTypeClass* house = HouseTypeClass::By_Index(team.House);
    char letters[3] = {};
    Waypoint_Letters(team.StartWaypoint, letters);
    char text[128];
    // The suffix is cut to three characters to keep its column narrow, and a team without a known
    // house leaves it empty.
    std::snprintf(text, sizeof text, "%s\t%.3s\t%c%s\t%d\t%s", team.IniName, house != nullptr ? house->Suffix : "",
                  team.IsAutocreateOnly ? '*' : ' ', letters, int(team.StepCount), Team_Member_Description(team).c_str());
    return text;
}

void Draw_Typed_List_Entry(TeamTypeClass* type, int, int x, int y, int width, int height, bool selected,
                           uint16_t style)
{
    int flags = int(style);
    if (selected) {
        flags |= STYLE_BRIGHT_COLOR;
        if (GadgetScheme != nullptr && width > 0 && height > 0) {
            // The box takes inclusive corners, hence the - 1.
            Fill_Box_Rect(x, y, x + width - 1, y + height - 1, GadgetScheme->ShadowColor);
        }
    } else if ((flags & STYLE_USE_GRADIENT) == 0) {
        flags |= STYLE_MEDIUM_COLOR;
    }
    // Four stops for the four tabs in Team_Description; a new column there needs a stop here and a
    // higher count in the call.
    static const int tabs[] = {35, 60, 80, 100};
    if (type != nullptr) {
        Print_Tabbed(Team_Description(*type).c_str(), x, y, GadgetScheme, 0, TextPrintStyle(flags), width, tabs, 4);
    }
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
