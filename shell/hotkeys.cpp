/*
 * Turns one key code into a command. The tests in Handle_Hot_Keys run from top to bottom, and the
 * first binding that matches acts, sets the key to 0 and returns, so an earlier command wins when
 * two share a key. Stop, guard, scatter and alliance are queued in OutList, while selection, view
 * and group changes are made directly. A unit's Group field holds its group (0 to 9, or 255 for
 * none) and its two offsets hold its place in the formation. Handle_Team_Key and Toggle_Formation
 * both recompute the group's entries in the two speed arrays.
 */
#include "shell/hotkeys.h"

#include <algorithm>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/keyboard.h"
#include "model/coord.h"
#include "model/foot.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/cmdline.h"
#include "shell/debug.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "ui/optmenu.h"
#include "ui/options.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

// The starting values are also what a group is reset to before its speeds are worked out. 255 is
// the highest a byte can hold, so the first slower member replaces it.
uint8_t GroupFormationSpeed[HOTKEY_GROUPS] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
uint8_t GroupFormationMaxSpeed[HOTKEY_GROUPS] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

namespace {

constexpr int MODIFIER_BITS = KN_SHIFT_BIT | KN_CTRL_BIT | KN_ALT_BIT;
constexpr int DIALOG_SPECIAL = 3;

// A key matches a binding whatever modifiers were held; a release never does.
bool Is(int key, int32_t binding)
{
    // A binding of 0 is an unassigned command and matches nothing. The modifiers are masked from
    // both sides, so the caller has to look at them separately.
    return binding != 0 && (key & KN_RLSE_BIT) == 0 && (key & ~MODIFIER_BITS) == (binding & ~MODIFIER_BITS);
}

// 0 none, 1 shift, 3 alt, 2 control; each later one outranks the earlier.
int Modifier_Class(int key)
{
    int modifier = 0;
    if ((key & KN_SHIFT_BIT) != 0) modifier = 1;
    if ((key & KN_ALT_BIT) != 0) modifier = 3;
    if ((key & KN_CTRL_BIT) != 0) modifier = 2;
    return modifier;
}

// The cast is unchecked: the object must be a building or one of the four unit kinds. Where the
// kind is not known from the heap, the caller tests it first.
HouseClass* Owner_Of(const ObjectClass* object)
{
    const TechnoClass* techno = static_cast<const TechnoClass*>(object);
    return techno->House;
}

// An object of a unit heap that the local player commands and that is on
// the map.
bool Is_Players_Unit(const FootClass* foot)
{
    if (foot == nullptr || !foot->IsActive || foot->IsInLimbo) return false;
    HouseClass* house = Owner_Of(foot);
    return house != nullptr && house->IsPlayerControl;
}

// These are the kinds kept in the heaps of FootClass objects, so a true result is what allows the
// cast to FootClass in Handle_Team_Key.
bool Is_Unit_Kind(RTTIType kind)
{
    return kind == RTTI_AIRCRAFT || kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_VESSEL;
}

template <typename T, typename F>
void Each(TypedHeapClass<T>& heap, F&& action)
{
    for (int i = 0; i < heap.Count(); ++i) {
        T* object = heap.Active_Ptr(i);
        if (object != nullptr) action(static_cast<FootClass*>(object));
    }
}

void Centre_On_Selection()
{
    Map.Center_Map();
    Map.Mark_For_Redraw(true);
}

// Queues an order for every selected object that passes the test.
template <typename F>
void Order_Selection(F&& order)
{
    for (int i = 0; i < CurrentObject.Count(); ++i) order(CurrentObject[i]);
}

// Selects the player's construction yard or, only when there is none, an MCV. The loops do not
// stop at a match, so the last one in the heap is taken.
void Select_Base()
{
    Unselect_All();
    if (PlayerPtr == nullptr) return;
    ObjectClass* pick = nullptr;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (building == nullptr || building->IsInLimbo || Owner_Of(building) != PlayerPtr) continue;
        if (building->Class.Is_Valid() && building->Class->Type == BUILDING_FACT) pick = building;
    }
    if (pick == nullptr) {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit == nullptr || unit->IsInLimbo || Owner_Of(unit) != PlayerPtr) continue;
            if (unit->Class.Is_Valid() && unit->Class->ID == UNIT_MCV) pick = unit;
        }
    }
    if (pick != nullptr) pick->Select();
    // The selection itself is counted rather than pick, so an object that could not be selected
    // falls through to the base centre. With a BaseCenter of 0 the view stays where it is.
    if (CurrentObject.Count() > 0) {
        Map.Center_Map();
    } else if (PlayerPtr->BaseCenter != 0) {
        Map.Center_Map(PlayerPtr->BaseCenter);
    }
    Map.Mark_For_Redraw(true);
}

// A cell is 256 leptons wide.
void Scroll_One_Cell(int facing)
{
    int distance = 256;
    Map.Scroll_Map(facing, distance, true);
}

}  // namespace

void Handle_Hot_Keys(int& key)
{
    if (key == 0) return;
    const PlayerOptionsClass& keys = PlayerOptions;
    const int modifier = Modifier_Class(key);

    // These codes are compared whole, so here the modifier bits do count. The money goes to every
    // active house, not just the player's, and the key is not used up.
    if (DebugEnabled && (key == 0x16D || key == 0x126D || key == 0x146D)) {
        for (int i = 0; i < Houses.Count(); ++i) {
            if (HouseClass* house = Houses.Active_Ptr(i)) house->Refund_Money(10000);
        }
    }
    if (CheatKeysEnabled && (key == 0x1477 || key == 0x1457) && PlayerPtr != nullptr) {
        PlayerPtr->WinBlockers = 0;
        PlayerPtr->Set_Winner();
    }
    if (DebugEnabled && key == 0x2F) {
        // Outside the normal game the dialog is only requested through PendingDialog; in the
        // normal game it is opened on the spot.
        if (Session.Type != GAME_NORMAL) {
            PendingDialog = DIALOG_SPECIAL;
            key = 0;
            return;
        }
        Special_Options_Dialog();
    }

    if (Is(key, keys.KeyNext)) {
        ObjectClass* first = CurrentObject.Count() > 0 ? CurrentObject[0] : nullptr;
        // Any modifier reverses the direction. The next object is found before the selection is
        // dropped, because the search starts from the first selected one; if nothing is found the
        // selection stays as it was.
        ObjectClass* next = modifier != 0 ? Map.Prev_Object(first) : Map.Next_Object(first);
        if (next != nullptr) {
            Unselect_All();
            next->Select();
            Centre_On_Selection();
        }
        key = 0;
        return;
    }
    if (Is(key, keys.KeyStop)) {
        Order_Selection([](ObjectClass* object) {
            // A construction yard may move (it packs up), but a stop is
            // no order for any building.
            if (object->What_Am_I() != RTTI_BUILDING && (object->Can_Player_Move() || object->Can_Player_Fire())) {
                OutList.Add(EventClass(EventClass::IDLE, As_Target(object)));
            }
        });
        key = 0;
        return;
    }
    if (Is(key, keys.KeyGuard)) {
        Order_Selection([](ObjectClass* object) {
            // Both abilities are required, so an unarmed transport in the selection gets no guard
            // order, whereas stop takes either one.
            if (object->Can_Player_Move() && object->Can_Player_Fire()) {
                OutList.Add(EventClass(As_Target(object), MISSION_GUARD_AREA, TARGET_NONE, TARGET_NONE));
            }
        });
        key = 0;
        return;
    }
    if (Is(key, keys.KeyScatter)) {
        Order_Selection([](ObjectClass* object) {
            if (object->Can_Player_Move()) OutList.Add(EventClass(EventClass::SCATTER, As_Target(object)));
        });
        key = 0;
        return;
    }
    if (Is(key, keys.KeyHome1) || Is(key, keys.KeyHome2)) {
        if (CurrentObject.Count() > 0) {
            Centre_On_Selection();
        } else {
            Select_Base();
        }
        key = 0;
        return;
    }
    if (Is(key, keys.KeyBase)) {
        Select_Base();
        key = 0;
        return;
    }
    if (Is(key, keys.KeyFormation)) {
        Toggle_Formation();
        key = 0;
        return;
    }
    if (Is(key, keys.KeyAlliance)) {
        if ((Session.Type != GAME_NORMAL || DebugEnabled) && CurrentObject.Count() > 0 && PlayerPtr != nullptr &&
            !PlayerPtr->IsDefeated) {
            ObjectClass* first = CurrentObject[0];
            // The kind is tested before Owner_Of casts the object; anything without an owner gives
            // null and no event is sent.
            HouseClass* house = Is_Unit_Kind(first->What_Am_I()) || first->What_Am_I() == RTTI_BUILDING
                                    ? Owner_Of(first)
                                    : nullptr;
            if (house != nullptr && house != PlayerPtr) OutList.Add(EventClass(EventClass::ALLY, int32_t(house->Type_Number())));
        }
        key = 0;
        return;
    }
    if (Is(key, keys.KeySelectView)) {
        Map.Select_These(0, XY_Coord(uint16_t(Map.TacLeptonWidth), uint16_t(Map.TacLeptonHeight)));
        key = 0;
        return;
    }
    if (Is(key, keys.KeyRepairToggle)) {
        Map.Repair_Mode_Control(-1);
        key = 0;
        return;
    }
    if (Is(key, keys.KeySellToggle)) {
        Map.Sell_Mode_Control(-1);
        key = 0;
        return;
    }
    if (Is(key, keys.KeyMapToggle)) {
        Map.Cycle_Radar_Mode();
        key = 0;
        return;
    }
    if (Is(key, keys.KeySidebarUp) || Is(key, keys.KeySidebarDown)) {
        // One branch serves both keys, and the second test picks the direction. If both are bound
        // to the same key, it scrolls up.
        Map.Scroll_Strips(Is(key, keys.KeySidebarUp), -1);
        key = 0;
        return;
    }
    if (Is(key, keys.KeyOption1) || Is(key, keys.KeyOption2)) {
        Map.Help_Text(-1);
        Queue_Options_Event();
        key = 0;
        return;
    }
    const int32_t scrolls[4] = {keys.KeyScrollLeft, keys.KeyScrollRight, keys.KeyScrollUp, keys.KeyScrollDown};
    // Facings divide the circle into 256 steps clockwise from the top: 0 is up, 64 right, 128 down
    // and 192 left, listed in the order of the bindings above.
    const int facings[4] = {192, 64, 0, 128};
    for (int i = 0; i < 4; ++i) {
        if (Is(key, scrolls[i])) {
            Scroll_One_Cell(facings[i]);
            key = 0;
            return;
        }
    }

    const int32_t teams[HOTKEY_GROUPS] = {keys.KeyTeam1, keys.KeyTeam2, keys.KeyTeam3, keys.KeyTeam4, keys.KeyTeam5,
                                          keys.KeyTeam6, keys.KeyTeam7, keys.KeyTeam8, keys.KeyTeam9, keys.KeyTeam10};
    // The digits work as group keys whatever the bindings say. With control held, '3' leaves plain
    // equal to '3', which is group 2, and modifier 2 then makes the selection that group.
    int plain = key & ~(MODIFIER_BITS | KN_VK_BIT);
    for (int group = 0; group < HOTKEY_GROUPS; ++group) {
        // Groups count from 0 but the keys from '1', so the tenth group, 9, is on '0'.
        int digit = group == 9 ? '0' : '1' + group;
        if (Is(key, teams[group]) || ((key & KN_RLSE_BIT) == 0 && plain == digit)) {
            Handle_Team_Key(group, modifier);
            key = 0;
            return;
        }
    }
    // In the editor these keys are not taken as bookmarks and go on to the debug keys. In the game
    // any modifier stores the view, and none recalls it.
    if (!EditorMode) {
        const int32_t marks[4] = {keys.KeyBookmark1, keys.KeyBookmark2, keys.KeyBookmark3, keys.KeyBookmark4};
        for (int mark = 0; mark < 4; ++mark) {
            if (Is(key, marks[mark])) {
                Handle_Bookmark_Key(mark, modifier != 0);
                key = 0;
                return;
            }
        }
    }
    // What no command took is the debug keys' (they ignore releases).
    if (DebugEnabled && (key & KN_RLSE_BIT) == 0) Handle_Debug_Key(key);
}

// SelectionVoiceOn is switched off by the first successful Select and back on at the end, so a
// large group is selected with at most one unit speaking.
void Handle_Team_Key(int group, int modifier)
{
    if (group < 0 || group >= HOTKEY_GROUPS) return;
    SelectionVoiceOn = true;
    auto select = [group](FootClass* foot) {
        // Units already selected are passed over, so they do not use up the one voice.
        if (!Is_Players_Unit(foot) || foot->Group != group || foot->IsSelected) return;
        if (foot->Select()) SelectionVoiceOn = false;
    };
    if (modifier == 0 || modifier == 3) {
        // Only the first selected object is looked at. If it is already in this group nothing is
        // dropped, and pressing the key again just adds the members that are missing.
        if (CurrentObject.Count() > 0 && Is_Unit_Kind(CurrentObject[0]->What_Am_I()) &&
            static_cast<FootClass*>(CurrentObject[0])->Group != group) {
            Unselect_All();
        }
        Each(Vessels, select);
        Each(Units, select);
        Each(Infantry, select);
        Each(Aircraft, select);
        // The view can only be centred once the group has been selected.
        if (modifier == 3) Centre_On_Selection();
    } else if (modifier == 1) {
        Each(Units, select);
        Each(Vessels, select);
        Each(Infantry, select);
        Each(Aircraft, select);
    } else if (modifier == 2) {
        // The reset has to come before the assign passes, since those only ever lower the top
        // speed.
        GroupFormationSpeed[group] = 2;
        GroupFormationMaxSpeed[group] = 255;
        auto assign = [group](FootClass* foot) {
            if (!Is_Players_Unit(foot)) return;
            // Old members are released first, and the selected ones are then put in, possibly the
            // same unit again. With nothing selected this empties the group.
            if (foot->Group == group) foot->Group = 255;
            if (!foot->IsSelected) return;
            foot->Group = uint8_t(group);
            foot->Mark_On_Map(MARK_REDRAW);
            RTTIType kind = foot->What_Am_I();
            const TechnoTypeClass& type = foot->Techno_Type_Class();
            // The slowest member sets the pace: top speeds of 40, 25 and 25 take the entry from
            // 255 to 40 to 25, and the first of the two at 25 gives the movement kind.
            if (type.MaxSpeed < GroupFormationMaxSpeed[group]) {
                GroupFormationMaxSpeed[group] = type.MaxSpeed;
                // Infantry and aircraft lower the top speed but leave the movement kind found so
                // far.
                if (kind == RTTI_UNIT || kind == RTTI_VESSEL) GroupFormationSpeed[group] = uint8_t(type.MovementKind);
            }
        };
        Each(Units, assign);
        Each(Vessels, assign);
        Each(Infantry, assign);
        Each(Aircraft, assign);
        // Runs after the assign passes because it tests the new group number. Offsets from an
        // earlier formation were measured from another centre and would not fit this group.
        auto leave_formation = [group](FootClass* foot) {
            if (Is_Players_Unit(foot) && foot->IsSelected && foot->Group == group) {
                foot->FormationXOffset = FORMATION_NONE;
                foot->FormationYOffset = FORMATION_NONE;
            }
        };
        Each(Units, leave_formation);
        Each(Infantry, leave_formation);
    }
    SelectionVoiceOn = true;
}

// The first selected member found, searching units, then infantry, then vessels, decides both the
// group and the direction of the switch. The whole group follows it, so a partly formed group ends
// up uniform.
void Toggle_Formation()
{
    int group = -1;
    bool on = false;
    auto find = [&](FootClass* foot) {
        // Once a group is found, the remaining calls do nothing. The range test leaves out
        // ungrouped units, whose 255 would index past the speed arrays.
        if (group != -1 || foot == nullptr || !foot->IsActive || !foot->IsSelected || foot->Group >= HOTKEY_GROUPS) return;
        if (Owner_Of(foot) != PlayerPtr || PlayerPtr == nullptr) return;
        group = foot->Group;
        on = foot->FormationXOffset == FORMATION_NONE;
    };
    Each(Units, find);
    Each(Infantry, find);
    Each(Vessels, find);
    if (group == -1) return;
    // This also happens when switching off: the pass below then returns before it reaches the
    // speeds, and the group is left at 2 and 255.
    GroupFormationSpeed[group] = 2;
    GroupFormationMaxSpeed[group] = 255;
    // The limits start at the opposite ends of the 128 cell range, so the first member sets all
    // four. At least the unit found above is a member, so they are always filled in.
    int min_x = 127, max_x = 0, min_y = 127, max_y = 0;
    // Membership does not depend on being selected: one selected unit is enough to bring its whole
    // group into formation. Aircraft take no part.
    auto members = [&](auto&& action) {
        auto member = [&](FootClass* foot) {
            if (foot != nullptr && foot->IsActive && foot->Group == group && Owner_Of(foot) == PlayerPtr) action(foot);
        };
        Each(Units, member);
        Each(Infantry, member);
        Each(Vessels, member);
    };
    members([&](FootClass* foot) {
        foot->Mark_On_Map(MARK_REDRAW);
        if (!on) {
            foot->FormationXOffset = FORMATION_NONE;
            foot->FormationYOffset = FORMATION_NONE;
            return;
        }
        CELL cell = Cell_Of_Coord(foot->Center_Coord());
        // A cell number is y * 128 + x, so cell 1290 is x 10, y 10.
        int x = cell & 127;
        int y = cell >> 7;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
        const TechnoTypeClass& type = foot->Techno_Type_Class();
        if (type.MaxSpeed < GroupFormationMaxSpeed[group]) {
            GroupFormationMaxSpeed[group] = type.MaxSpeed;
            RTTIType kind = foot->What_Am_I();
            if (kind == RTTI_UNIT || kind == RTTI_VESSEL) GroupFormationSpeed[group] = uint8_t(type.MovementKind);
        }
    });
    if (!on) return;
    // The middle of the box around the group, not the average of its members, rounded down. For x
    // from 10 to 15 it is 12, and the outermost members get offsets of -2 and 3.
    int centre_x = min_x + (max_x - min_x) / 2;
    int centre_y = min_y + (max_y - min_y) / 2;
    // A second pass is needed because the centre is known only after every member has been
    // measured.
    members([&](FootClass* foot) {
        CELL cell = Cell_Of_Coord(foot->Center_Coord());
        foot->FormationXOffset = (cell & 127) - centre_x;
        foot->FormationYOffset = (cell >> 7) - centre_y;
    });
}

void Handle_Bookmark_Key(int bookmark, bool store)
{
    if (bookmark < 0 || bookmark > 3) return;
    if (store) {
        // Only the cell is kept, so the view's position within that cell is lost.
        CurrentScenario.ViewBookmarks[bookmark] = Cell_Of_Coord(Map.TacticalCoord);
    } else {
        // The mask clears the low byte of both halves, the part within the cell, and so turns the
        // cell's centre into its corner: 0x0A800C80 becomes 0x0A000C00.
        Map.Set_Tactical_Position(Cell_Center_Coord(CurrentScenario.ViewBookmarks[bookmark]) & 0xFF00FF00u);
    }
}
