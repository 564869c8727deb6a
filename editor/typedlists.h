// The editor's typed lists: how a row of each of its element kinds is drawn
// by the typed list box (ui/typelist.h), which finds these functions by the
// element's type. Trigger types, team types, trigger event kinds and
// trigger action kinds.
#pragma once

#include <cstdint>
#include <string>

#include "houses/taction.h"
#include "houses/trigger.h"

class TriggerTypeClass;
class TeamTypeClass;

// The trigger list: the type's list line (name, flags, events and actions in
// columns), highlighted when selected.
void Draw_Typed_List_Entry(TriggerTypeClass* type, int index, int x, int y, int width, int height, bool selected,
                           uint16_t style);
// The team list: the type's line (name, house, waypoint, steps, members in
// columns), highlighted when selected.
void Draw_Typed_List_Entry(TeamTypeClass* type, int index, int x, int y, int width, int height, bool selected,
                           uint16_t style);
// The trigger type editor's drop lists: the kind's name.
void Draw_Typed_List_Entry(TriggerEventKind kind, int index, int x, int y, int width, int height, bool selected,
                           uint16_t style);
void Draw_Typed_List_Entry(TriggerActionKind kind, int index, int x, int y, int width, int height, bool selected,
                           uint16_t style);

// The kinds' names, which the typed drop lists put into their fields.
const char* Typed_Item_Name(TriggerEventKind kind);
const char* Typed_Item_Name(TriggerActionKind kind);

// A team type's members as "name:count" joined by ",", cut to 22 characters
// and "..." when longer than 25.
std::string Team_Member_Description(const TeamTypeClass& team);
// The team list's line: name, house suffix, "*" for autocreate only and the
// start waypoint, step count, members, parted by tabs.
std::string Team_Description(const TeamTypeClass& team);
