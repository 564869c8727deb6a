/*
 * Turns the mouse over the map view into cursor shapes, help text, selections and orders. The
 * gadget converts each mouse event into a cell, an object and an action, then calls the display's
 * handlers for button up, release, press and held. A press only prepares a band box, holding the
 * button makes it grow, and the release either selects or gives orders. Placements, sales, repairs
 * and special weapons are not carried out here but queued as events in OutList. The placement
 * cursor, the sell and repair modes and the aimed special weapon are state shared by these
 * handlers, and they decide what the next click means.
 */
#include "display/tactical.h"

#include <algorithm>
#include <cstdlib>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/placement.h"
#include "library/cursor.h"
#include "library/keyboard.h"
#include "model/foot.h"
#include "model/logic.h"
#include "model/techno.h"
#include "model/technotype.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/select.h"
#include "shell/speech.h"
#include "shell/startup.h"
#include "units/aircraft.h"

TacticalGadgetClass TacticalGadget;

namespace {
// Set once the gadget is built: the map sets its view while the program's
// globals are still being made.
bool GadgetBuilt = false;
// Both this array and GadgetBuilt have constant initial values, so they are ready before any
// constructor runs. A view set early is therefore kept here and not overwritten later by start-up.
int PendingFit[4] = {0, 0, 0, 0};
}  // namespace

// Works at any time during start-up. The rectangle is always remembered, but it is written to the
// gadget only once the gadget exists; before that, its constructor picks the remembered values up.
void Fit_Tactical_Gadget(int x, int y, int width, int height)
{
    PendingFit[0] = x;
    PendingFit[1] = y;
    PendingFit[2] = width;
    PendingFit[3] = height;
    if (!GadgetBuilt) return;
    TacticalGadget.X = x;
    TacticalGadget.Y = y;
    TacticalGadget.Width = width;
    TacticalGadget.Height = height;
}

namespace {

// The cursor shapes of the action codes: over a revealed cell and under the
// shroud. Code 2 under shroud and code 5 depend on the selection.
struct ActionCursor {
    // The table below is indexed directly by action code, so a new code needs its entry at the
    // matching position.
    uint8_t Normal;
    uint8_t Shrouded;
};
// Example: code 10 (repair) shows shape 25 over a revealed cell and 26 under the shroud, and 26 is
// also what code 14 (no repair) shows. In the same way the sell codes 11 and 12 fall back to 27,
// the shape of code 13.
constexpr ActionCursor ActionCursors[] = {
    {0, 0},   {18, 18}, {17, 18}, {19, 18}, {20, 18}, {22, 18}, {22, 18}, {21, 18}, {21, 18},
    {19, 18}, {25, 26}, {23, 27}, {24, 27}, {27, 27}, {26, 26}, {32, 18}, {31, 31}, {31, 31},
    {31, 31}, {29, 29}, {30, 30}, {31, 31}, {31, 31}, {18, 18}, {31, 31}, {31, 31}, {33, 33},
    {34, 34}, {35, 0},  {36, 0},  {38, 38}, {39, 39}, {40, 40},
};
constexpr int ACTION_CODES = int(sizeof(ActionCursors) / sizeof(ActionCursors[0]));

// Action codes the display decides and builds events for.
constexpr int ACTION_REPAIR = 10;
constexpr int ACTION_SELL = 11;
constexpr int ACTION_SELL_UNIT = 12;
constexpr int ACTION_NO_SELL = 13;
constexpr int ACTION_NO_REPAIR = 14;
constexpr int ACTION_PARA_BOMB = 16;
constexpr int ACTION_PARA_INFANTRY = 17;
constexpr int ACTION_PARA_SABOTEUR = 18;
constexpr int ACTION_NUKE_BOMB = 20;
constexpr int ACTION_CHRONOSPHERE = 22;
constexpr int ACTION_CHRONO_WARP = 23;
constexpr int ACTION_IRON_CURTAIN = 24;
constexpr int ACTION_SPY_MISSION = 25;

// The special weapon being aimed and the action that shows it; the
// chronosphere's second step (9) is decided apart.
constexpr int SPECIAL_CHRONO_DESTINATION = 9;
int Special_Aim_Action(int special)
{
    switch (special) {
    case 1: return ACTION_NUKE_BOMB;
    case 2: return ACTION_CHRONOSPHERE;
    case 3: return ACTION_PARA_BOMB;
    case 4: return ACTION_PARA_INFANTRY;
    case 5: return ACTION_PARA_SABOTEUR;
    case 6: return ACTION_SPY_MISSION;
    case 7: return ACTION_IRON_CURTAIN;
    // Values with no aiming action, such as 0 or 8, end here, and Mouse_Action then keeps the
    // action it had already chosen.
    default: return ACTION_NONE;
    }
}
// The special weapon an aiming action places.
int Special_Of_Action(int action)
{
    switch (action) {
    case ACTION_NUKE_BOMB: return 1;
    case ACTION_PARA_BOMB: return 3;
    case ACTION_PARA_SABOTEUR: return 5;
    case ACTION_PARA_INFANTRY: return 4;
    case ACTION_SPY_MISSION: return 6;
    case ACTION_IRON_CURTAIN: return 7;
    case ACTION_CHRONOSPHERE: return 2;
    case ACTION_CHRONO_WARP: return SPECIAL_CHRONO_DESTINATION;
    default: return 0;
    }
}

// Help text numbers and colours over the map.
constexpr int TXT_SHROUDED = 144;
constexpr int TXT_ENEMY_SOLDIER = 60;
constexpr int TXT_ENEMY_VEHICLE = 61;
constexpr int TXT_ENEMY_STRUCTURE = 62;
constexpr int TXT_ORE = 484;
// The speech of a placement that is not allowed ("NODEPLY1").
constexpr int VOX_DEPLOY_REFUSED = 6;

// A band must be dragged further than this on one axis, in pixels.
constexpr int BAND_THRESHOLD = 4;

// A cell is 24 pixels or 256 leptons wide, and adding 12 rounds to the nearest lepton for positive
// input: 1 pixel gives 268 / 24 = 11, 12 pixels give 128, and 24 give exactly 256.
constexpr int Pixels_To_Leptons(int pixels) { return (pixels * 256 + 12) / 24; }

HouseClass* House_Of(const ObjectClass* object)
{
    return object != nullptr ? HouseClass::Find_By_Type(object->Owner()) : nullptr;
}
bool Is_Player_Owned(const ObjectClass* object)
{
    return object != nullptr && PlayerPtr != nullptr && House_Of(object) == PlayerPtr;
}

// The cell of a view pixel (relative to the view's corner), held to the map.
CELL View_Pixel_Cell(const DisplayClass& map, int x, int y)
{
    return Cell_Of_Coord(XY_Coord(uint16_t(Coord_X(map.TacticalCoord) + Pixels_To_Leptons(x)),
                                  uint16_t(Coord_Y(map.TacticalCoord) + Pixels_To_Leptons(y))));
}

// The cells under the band's outline are drawn again.
void Mark_Band_Cells(DisplayClass& map)
{
    // Works on the band as it stands in the Band fields, so it has to run before BandNewX and
    // BandNewY change, or the old outline's cells are no longer known.
    int left = std::min(map.BandX, map.BandNewX);
    int right = std::max(map.BandX, map.BandNewX);
    int top = std::min(map.BandY, map.BandNewY);
    int bottom = std::max(map.BandY, map.BandNewY);
    // Steps one cell at a time and runs up to 23 pixels past the end, so that the far corner is
    // visited too. From 10 to 40 the samples are 10, 34 and 58, the last being held to 40.
    for (int x = left; x <= right + 23; x += 24) {
        int px = std::min(x, right);
        map.Mark_Cell_For_Redraw(View_Pixel_Cell(map, px, top));
        map.Mark_Cell_For_Redraw(View_Pixel_Cell(map, px, bottom));
    }
    for (int y = top; y <= bottom + 23; y += 24) {
        int py = std::min(y, bottom);
        map.Mark_Cell_For_Redraw(View_Pixel_Cell(map, left, py));
        map.Mark_Cell_For_Redraw(View_Pixel_Cell(map, right, py));
    }
}

void Clamp_To_View(const DisplayClass& map, int& x, int& y)
{
    // Converts the view's size from leptons back to pixels, rounded: 5120 leptons give 480, so x
    // is held to 0..479. The inner max keeps the upper bound from dropping below 0, which
    // std::clamp does not allow.
    int width = (map.TacLeptonWidth * 24 + 128) / 256;
    int height = (map.TacLeptonHeight * 24 + 128) / 256;
    x = std::clamp(x, 0, std::max(0, width - 1));
    y = std::clamp(y, 0, std::max(0, height - 1));
}

void Queue_Display_Event(const EventClass& event) { OutList.Add(event); }

// The selectable objects of the player that the object cycling visits, in
// the ground layer's order.
bool Cycles_To(const ObjectClass* object)
{
    // The kind is tested before the cast to TechnoClass below, which is valid only for such
    // objects.
    if (object == nullptr || !object->IsActive || !Is_Foot_Kind(object->What_Am_I())) return false;
    if (!static_cast<const TechnoClass*>(object)->IsDiscoveredByPlayer) return false;
    return object->Type_Class().IsSelectable && Is_Player_Owned(object);
}

}  // namespace

// Picks the shape from the table, with two exceptions that depend on the selection: 17 under the
// shroud when the move is refused and an aircraft leads, and 37 when a lone attacker already has
// its target in range. A code outside the table gets the shape of no action or, under the shroud,
// 18.
int Action_Cursor_Shape(int action, bool shrouded, bool aircraft_leads, bool lone_in_range)
{
    if (action < 0 || action >= ACTION_CODES) return shrouded ? 18 : 0;
    if (shrouded) {
        if (action == ACTION_NOMOVE && aircraft_leads) return 17;
        return ActionCursors[action].Shrouded;
    }
    if (action == ACTION_ATTACK && lone_in_range) return 37;
    return ActionCursors[action].Normal;
}

TacticalGadgetClass::TacticalGadgetClass()
    : GadgetClass(0, 0, 0, 0, MOUSE_LEFT_PRESS | MOUSE_LEFT_HELD | MOUSE_LEFT_RELEASE | MOUSE_LEFT_UP | MOUSE_RIGHT_PRESS,
                  true)
{
    // From here on Fit_Tactical_Gadget writes to the gadget directly; whatever was fitted earlier
    // is taken over now.
    GadgetBuilt = true;
    X = PendingFit[0];
    Y = PendingFit[1];
    Width = PendingFit[2];
    Height = PendingFit[3];
}

bool TacticalGadgetClass::Do_Action(uint32_t flags, int& key)
{
    // The low byte of the key names the mouse button. A press or release uses the position stored
    // with the event, so that a click counts where it happened even if the mouse has moved since;
    // hovering and holding use the present position.
    int low = key & 0xFF;
    bool button = key != 0 && (key & KN_VK_BIT) != 0 && (low == KN_LMOUSE || low == KN_RMOUSE);
    bool recorded = button && TheKeyboard != nullptr && (flags & (MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE | MOUSE_RIGHT_PRESS)) != 0;
    int x = recorded ? TheKeyboard->EventMouseX : Mouse_X();
    int y = recorded ? TheKeyboard->EventMouseY : Mouse_Y();
    // On the screen's side and bottom edges the mouse scrolls: no hover and
    // no band start there.
    bool edge = !recorded && (x == 0 || x == ScreenWidth - 1 || y == ScreenHeight - 1);

    // Before a map is read (and after a game freed it) there are no cells:
    // nothing lies under the mouse then.
    COORDINATE coord = Map.Pixel_To_Coord(x, y);
    if (coord != 0 && Map.Is_Valid_Cell(Cell_Of_Coord(coord))) {
        CELL cell = Cell_Of_Coord(coord);
        // Under the shroud no object is looked up, so the action and the help text cannot give
        // away what stands there.
        bool shrouded = !Map[cell].IsRevealed && !ShowWholeMap;
        if (cell != Map.CursorCell) Map.Set_Cursor_Pos(cell);
        ObjectClass* object = shrouded ? nullptr : Map.Close_Object(coord);
        ActionType action = Map.Mouse_Action(cell, shrouded, object);
        if (cell != Map.CursorCell) Map.Set_Cursor_Pos(cell);

        if ((flags & MOUSE_RIGHT_PRESS) != 0) Map.On_Right_Press();
        // If the button is found up while a band is still open, this call also counts as the
        // release, so the band is closed even when no release flag came with it.
        if ((flags & MOUSE_LEFT_UP) != 0 && Map.IsBandBox) flags |= MOUSE_LEFT_RELEASE;
        if ((flags & MOUSE_LEFT_UP) != 0 && !edge) Map.On_Left_Up(cell, shrouded, object, action, false);
        if ((flags & MOUSE_LEFT_RELEASE) != 0) {
            Map.On_Left_Release(cell, x - Map.TacPixelX, y - Map.TacPixelY, object, action, false);
        }
        // The press, held and release handlers take pixels relative to the view's corner, not to
        // the screen. The press comes before the held call, because the held call measures from
        // the corner that the press stores.
        if ((flags & MOUSE_LEFT_PRESS) != 0 && !edge) Map.On_Left_Press(x - Map.TacPixelX, y - Map.TacPixelY);
        if ((flags & MOUSE_LEFT_HELD) != 0) Map.On_Left_Held(x - Map.TacPixelX, y - Map.TacPixelY);
    }
    return GadgetClass::Do_Action(flags, key);
}

void DisplayClass::Init_Buttons()
{
    MapClass::Init_Buttons();
    // The editor does not get this gadget, so none of the clicks handled here reach the map there.
    if (!EditorMode) Add_Button(TacticalGadget);
}

ActionType DisplayClass::Mouse_Action(CELL cell, bool shrouded, ObjectClass* object) const
{
    // A selection decides first: its leading object names the action and the modes below are not
    // consulted. That is why switching on sell or repair mode clears the selection.
    if (CurrentObject.Count() > 0) {
        ObjectClass* lead = CurrentObject[0];
        return object != nullptr ? lead->Action_On_Object(object) : lead->Action_On_Cell(cell);
    }
    // Without a selection each later test overrides the earlier ones: plain selecting, repair,
    // sell, special weapon and last a pending placement.
    int action = object != nullptr && object->Type_Class().IsSelectable ? ACTION_SELECT : ACTION_NONE;
    if (IsRepairMode) {
        action = Is_Player_Owned(object) && object->Can_Repair() ? ACTION_REPAIR : ACTION_NO_REPAIR;
    }
    if (IsSellMode) {
        if (Is_Player_Owned(object) && object->Can_Sell()) {
            action = object->What_Am_I() == RTTI_BUILDING ? ACTION_SELL : ACTION_SELL_UNIT;
        } else {
            const CellClass& c = (*this)[cell];
            // The overlay number is checked against the type list before it is used as an index. A
            // wall is not an object, so with nothing else under the mouse the release handler
            // sells it by its cell.
            bool own_wall = c.OverlayType != CELL_OVERLAY_NONE && c.OverlayType < OverlayTypes.Length()
                && OverlayTypes.Raw_Ptr(c.OverlayType)->IsWall && PlayerPtr != nullptr && c.OwnerHouse == PlayerPtr->ID;
            action = own_wall ? ACTION_SELL : ACTION_NO_SELL;
        }
    }
    if (SpecialTargetMode == SPECIAL_CHRONO_DESTINATION) {
        const ObjectClass* unit = PlayerPtr != nullptr ? As_Object(PlayerPtr->ChronoObject) : nullptr;
        // The destination has to be revealed and open to the unit held in ChronoObject. Without
        // such a unit every cell is refused.
        action = !shrouded && unit != nullptr && unit->Can_Enter_Cell(cell) == MOVE_OK ? ACTION_CHRONO_WARP
                                                                                     : ACTION_NOMOVE;
    } else if (SpecialTargetMode >= 0) {
        int aim = Special_Aim_Action(SpecialTargetMode);
        if (aim != ACTION_NONE) action = aim;
    }
    // Keeps the plain cursor while something is being placed. The release handler tests
    // PendingObjectPtr before it looks at the action, so the click still places it.
    if (PendingObjectPtr != nullptr) action = ACTION_NONE;
    return ActionType(action);
}

void DisplayClass::On_Left_Up(CELL cell, bool shrouded, ObjectClass* object, ActionType action, bool small)
{
    // With the button up, a press that never grew into a band is dropped, so that later movement
    // cannot open one.
    IsBandPending = 0;
    bool aircraft_leads = CurrentObject.Count() > 0 && CurrentObject[0]->What_Am_I() == RTTI_AIRCRAFT;
    bool lone_in_range = false;
    // The in-range shape needs exactly one selected object of a combat kind, since the range is
    // measured with the weapon that object would choose against this target.
    if (action == ACTION_ATTACK && object != nullptr && CurrentObject.Count() == 1
        && Is_Combat_Kind(CurrentObject[0]->What_Am_I())) {
        const TechnoClass* lone = static_cast<const TechnoClass*>(CurrentObject[0]);
        lone_in_range = lone->In_Range_Of_Object(object, lone->Choose_Weapon(As_Target(object)));
    }
    Set_Default_Mouse(Action_Cursor_Shape(action, shrouded, aircraft_leads, lone_in_range), small);

    int x = Mouse_X();
    int y = Mouse_Y();
    if (shrouded) {
        Help_Text(TXT_SHROUDED, x, y, 14);
        return;
    }
    // Terrain objects get no name. As the ore test further down asks for no object at all, terrain
    // standing on ore shows no text either.
    if (object != nullptr && object->What_Am_I() != RTTI_TERRAIN) {
        HouseClass* house = House_Of(object);
        // Colour 14 marks objects without a house or of the neutral house, 3 those of the player's
        // allies, and 6 the rest.
        int colour = 6;
        if (house == nullptr || house->ID == HOUSE_NEUTRAL) {
            colour = 14;
        } else if (PlayerPtr != nullptr && PlayerPtr->Is_Ally(house)) {
            colour = 3;
        }
        int text = object->Full_Name();
        bool enemy = house != nullptr && PlayerPtr != nullptr && !PlayerPtr->Is_Ally(house);
        if (enemy && Is_Combat_Kind(object->What_Am_I())) {
            const TechnoClass* techno = static_cast<const TechnoClass*>(object);
            // Combat objects of houses not allied to the player are named only by kind, which
            // hides their exact type. Types with IsGenericName set keep their own text, and so do
            // aircraft, which fall to the default case.
            if (!techno->Techno_Type_Class().IsGenericName) {
                switch (object->What_Am_I()) {
                case RTTI_BUILDING:
                    // "MISS" is named under its own name.
                    if (techno->Techno_Type_Class().ID != BUILDING_MISS) text = TXT_ENEMY_STRUCTURE;
                    break;
                case RTTI_INFANTRY: text = TXT_ENEMY_SOLDIER; break;
                case RTTI_UNIT: text = TXT_ENEMY_VEHICLE; break;
                default: break;
                }
            }
        }
        Help_Text(text, x, y, colour);
        return;
    }
    if (object == nullptr && (*this)[cell].LandType == LAND_ORE) {
        Help_Text(TXT_ORE, x, y, 5);
        return;
    }
    Help_Text(0, x, y, 5);
}

void DisplayClass::On_Left_Press(int x, int y)
{
    // In these modes a click has another meaning, so no band may begin.
    if (IsRepairMode || IsSellMode || SpecialTargetMode >= 0 || PendingObject != nullptr) return;
    BandX = BandNewX = x;
    BandY = BandNewY = y;
    IsBandPending = 1;
}

void DisplayClass::On_Left_Held(int x, int y)
{
    if (IsBandBox) {
        Clamp_To_View(*this, x, y);
        if (x != BandNewX || y != BandNewY) {
            // The cells of the old outline are marked before the corner moves, so that the old
            // lines are painted over.
            Mark_Band_Cells(*this);
            BandNewX = x;
            BandNewY = y;
            IsDisplayRedraw = 1;
            Mark_For_Redraw(false);
        }
        return;
    }
    if (!IsBandPending) return;
    // Small shakes of the hand stay a click: from a press at x 100, holding at 104 opens no band,
    // while 105 does. One axis is enough.
    if (std::abs(x - BandX) <= BAND_THRESHOLD && std::abs(y - BandY) <= BAND_THRESHOLD) return;
    IsBandBox = 1;
    Clamp_To_View(*this, x, y);
    BandNewX = x;
    BandNewY = y;
    IsDisplayRedraw = 1;
    Mark_For_Redraw(false);
    for (int layer = LAYER_AIR; layer <= LAYER_TOP; ++layer) {
        for (int i = 0; i < DisplayLayers[layer].Count(); ++i) DisplayLayers[layer][i]->Mark_On_Map(MARK_REDRAW);
    }
}

void DisplayClass::Update(int& key, int x, int y)
{
    if (IsBandBox) {
        int width = (TacLeptonWidth * 24 + 128) / 256;
        int height = (TacLeptonHeight * 24 + 128) / 256;
        int vx = x - TacPixelX;
        int vy = y - TacPixelY;
        if (vx < 0 || vy < 0 || vx >= width || vy >= height) {
            // The corner stays on the view's edge where the mouse left it.
            Clamp_To_View(*this, vx, vy);
            // Leaving the view ends the band as a release would. The cell of -1 and the missing
            // object do no harm, because the band branch returns before either is used.
            On_Left_Release(-1, vx, vy, nullptr, ACTION_NONE, false);
        }
    }
    MapClass::Update(key, x, y);
}

void DisplayClass::On_Left_Release(CELL cell, int x, int y, ObjectClass* object, ActionType action, bool /*small*/)
{
    // The order of the tests matters: a pending placement takes the click first, then an open
    // band, and only then is the action considered. A refused placement stays pending, so the
    // player can try another cell.
    if (PendingObjectPtr != nullptr) {
        if (!IsProximate) {
            Speak(VOX_DEPLOY_REFUSED);
        } else {
            // The event carries the footprint's top-left cell, which CursorOffset reaches from the
            // cell under the mouse.
            Queue_Display_Event(EventClass(EventClass::PLACE, int8_t(PendingObjectPtr->What_Am_I()),
                                           int32_t(uint16_t(cell + CursorOffset))));
        }
        return;
    }
    if (IsBandBox) {
        Mark_Band_Cells(*this);
        // Both corners are relative to the view; Select_These adds the view's own position.
        COORDINATE corner1 = XY_Coord(uint16_t(Pixels_To_Leptons(x)), uint16_t(Pixels_To_Leptons(y)));
        COORDINATE corner2 = XY_Coord(uint16_t(Pixels_To_Leptons(BandX)), uint16_t(Pixels_To_Leptons(BandY)));
        Select_These(corner1, corner2);
        Set_Default_Mouse(0);
        IsBandBox = 0;
        IsBandPending = 0;
        IsDisplayRedraw = 1;
        Mark_For_Redraw(false);
        return;
    }
    // Toggling adds to or removes from the selection only when the player owns its first object.
    // Otherwise, or with nothing selected, the click becomes a plain selection that replaces what
    // was there.
    if (action == ACTION_TOGGLE_SELECT && object != nullptr && CurrentObject.Count() > 0) {
        if (Is_Player_Owned(CurrentObject[0])) {
            if (object->IsSelected) {
                object->Unselect();
            } else {
                object->Select();
            }
            IsBandPending = 0;
            return;
        }
        action = ACTION_SELECT;
    } else if (action == ACTION_TOGGLE_SELECT) {
        action = ACTION_SELECT;
    }
    if (action == ACTION_SELECT
        || (action == ACTION_NONE && object != nullptr && object->Type_Class().IsSelectable && !object->IsSelected)) {
        if (object != nullptr) {
            Unselect_All();
            object->Select();
            Set_Default_Mouse(0);
        }
    } else if (action != ACTION_NONE) {
        SelectionVoiceOn = true;
        FormMove = false;
        // 2 and 255 are the values used without a formation; they are replaced below if the
        // selection moves as one.
        FormSpeed = 2;
        FormMaxSpeed = 255;
        bool real_group = false;
        if (action == ACTION_MOVE && CurrentObject.Count() > 0) {
            // A formation only when the whole selection is one group that
            // stands in formation, and nothing of that group stays behind.
            FormMove = true;
            int group = -1;
            for (int i = 0; i < CurrentObject.Count() && FormMove; ++i) {
                ObjectClass* member = CurrentObject[i];
                if (!Is_Foot_Kind(member->What_Am_I())) {
                    FormMove = false;
                    break;
                }
                const FootClass* foot = static_cast<const FootClass*>(member);
                if (group == -1) group = foot->Group;
                if (foot->Group != group || foot->FormationXOffset == FORMATION_NONE) FormMove = false;
                const TechnoTypeClass& type = foot->Techno_Type_Class();
                FormSpeed = type.MovementKind;
                FormMaxSpeed = type.MaxSpeed;
            }
            if (FormMove) {
                // Looks through the logic list for an unselected foot object of the player in the
                // same group. A single one is enough to break up the formation move.
                for (int i = 0; i < Logic.Count(); ++i) {
                    ObjectClass* other = Logic[i];
                    if (other == nullptr || other->IsSelected || !Is_Foot_Kind(other->What_Am_I())) continue;
                    if (Is_Player_Owned(other) && static_cast<const FootClass*>(other)->Group == group) {
                        FormMove = false;
                        break;
                    }
                }
            }
            // Group 255 can pass the tests above, yet its members are not given formation cells of
            // their own and all get the clicked cell.
            real_group = FormMove && group != 255;
            // The loop may have stored a member's speed before a later member failed the test, so
            // the defaults are put back.
            if (!FormMove) {
                FormSpeed = 2;
                FormMaxSpeed = 255;
            }
        }
        // The orders go through the objects in turn; an object leaving the
        // selection on its order does not skip the next one.
        DynamicVectorClass<ObjectClass*> ordered;
        for (int i = 0; i < CurrentObject.Count(); ++i) ordered.Add(CurrentObject[i]);
        for (int i = 0; i < ordered.Count(); ++i) {
            ObjectClass* member = ordered[i];
            // A member of the copied list may no longer be active by the time its turn comes.
            if (!member->IsActive) continue;
            if (object == nullptr) {
                CELL target = cell;
                if (action == ACTION_MOVE && real_group && Is_Foot_Kind(member->What_Am_I())) {
                    // The member's own formation flag changes only when its
                    // order is executed; here it only chooses the cell.
                    FootClass* foot = static_cast<FootClass*>(member);
                    uint16_t was = foot->IsFormation;
                    foot->IsFormation = 1;
                    target = foot->Formation_Cell(cell);
                    foot->IsFormation = was;
                }
                // Each member works out its own action for the target instead of taking over the
                // leader's, so a mixed selection can respond in different ways.
                member->Order_On_Cell(member->Action_On_Cell(target), target);
            } else {
                member->Order_On_Object(member->Action_On_Object(object), object);
            }
            // Cleared after the first order, so the flag is on for one member of the group and off
            // for the rest.
            SelectionVoiceOn = false;
        }
        SelectionVoiceOn = true;
        FormMove = false;

        // When Mouse_Action chose the action from a mode, nothing was selected and the loop above
        // had no members. The events from here on are what carries out such a click.
        if (action == ACTION_REPAIR && object != nullptr && object->What_Am_I() == RTTI_BUILDING) {
            Queue_Display_Event(EventClass(EventClass::REPAIR, As_Target(object)));
        }
        if (action == ACTION_SELL_UNIT && object != nullptr
            && (object->What_Am_I() == RTTI_AIRCRAFT || object->What_Am_I() == RTTI_UNIT)) {
            Queue_Display_Event(EventClass(EventClass::SELL, As_Target(object)));
        }
        if (action == ACTION_SELL) {
            // Without an object the sale is meant for the wall on this cell.
            if (object != nullptr) {
                Queue_Display_Event(EventClass(EventClass::SELL, As_Target(object)));
            } else {
                Queue_Display_Event(EventClass(EventClass::SELLCELL, int16_t(cell)));
            }
        }
        int special = Special_Of_Action(action);
        if (special != 0) Queue_Display_Event(EventClass(EventClass::SPECIAL_PLACE, int32_t(special), int16_t(cell)));
    }
    IsBandPending = 0;
}

// Each right click cancels one thing, in this order: the pending placement, repair mode, sell
// mode, the aimed special weapon. The selection is cleared only when none of these applied.
void DisplayClass::On_Right_Press()
{
    if (PendingObjectPtr != nullptr && Is_Combat_Kind(PendingObjectPtr->What_Am_I())) {
        PendingObjectPtr = nullptr;
        PendingObject = nullptr;
        PendingHouse = -1;
        Set_Cursor_Shape(nullptr);
    } else if (IsRepairMode) {
        IsRepairMode = 0;
    } else if (IsSellMode) {
        IsSellMode = 0;
    } else if (SpecialTargetMode < 0) {
        Unselect_All();
    } else {
        SpecialTargetMode = -1;
    }
    Set_Default_Mouse(0, false);
}

// Takes any two opposite corners relative to the view and replaces the selection with the
// player-controlled objects whose centre lies inside, edges included. Buildings are left out, so a
// band drawn across the base picks up only what can be selected there besides them.
void DisplayClass::Select_These(COORDINATE corner1, COORDINATE corner2)
{
    int x1 = Coord_X(corner1), x2 = Coord_X(corner2);
    int y1 = Coord_Y(corner1), y2 = Coord_Y(corner2);
    int left = std::min(x1, x2) + Coord_X(TacticalCoord);
    int right = std::max(x1, x2) + Coord_X(TacticalCoord);
    int top = std::min(y1, y2) + Coord_Y(TacticalCoord);
    int bottom = std::max(y1, y2) + Coord_Y(TacticalCoord);
    auto inside = [&](const ObjectClass* object) {
        COORDINATE centre = object->Center_Coord();
        int x = Coord_X(centre);
        int y = Coord_Y(centre);
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    auto player_controlled = [](const ObjectClass* object) {
        HouseClass* house = House_Of(object);
        return house != nullptr && house->IsPlayerControl;
    };

    Unselect_All();
    SelectionVoiceOn = true;
    LayerClass& ground = DisplayLayers[LAYER_GROUND];
    for (int i = 0; i < ground.Count(); ++i) {
        ObjectClass* object = ground[i];
        if (object == nullptr || !player_controlled(object) || !object->Type_Class().IsSelectable) continue;
        if (object->What_Am_I() == RTTI_BUILDING || !inside(object)) continue;
        // The flag goes off after the first object that accepts selection, so the others join
        // without it.
        if (object->Select()) SelectionVoiceOn = false;
    }
    // Aircraft are searched through their own list because those in flight are not in the ground
    // layer. One on the ground may already have been taken by the loop above, hence the IsSelected
    // test.
    for (int i = 0; i < Aircraft.Count(); ++i) {
        ObjectClass* object = Aircraft.Active_Ptr(i);
        if (object == nullptr || object->IsSelected || !player_controlled(object)) continue;
        if (!object->Type_Class().IsSelectable || !inside(object)) continue;
        if (object->Select()) SelectionVoiceOn = false;
    }
    SelectionVoiceOn = true;
}

void DisplayClass::Set_Cursor_Shape(const int16_t* list)
{
    static int16_t footprint[50];
    // The old footprint is unmarked while its list and CursorOffset are still in place; afterwards
    // its cells could not be found again.
    if (CursorFootprint != nullptr) Mark_Footprint(CursorCell + CursorOffset, false);
    CursorOffset = 0;
    if (list == nullptr) {
        CursorFootprint = nullptr;
        return;
    }
    int count = 0;
    int width = 1;
    int height = 1;
    // The list is copied, so the caller's need not stay alive. At most 49 offsets are taken, which
    // leaves the last of the 50 places for the end mark.
    while (count < 49 && list[count] != REFRESH_EOL) {
        int offset = list[count];
        width = std::max(width, (offset % 128) + 1);
        height = std::max(height, (offset / 128) + 1);
        footprint[count] = int16_t(offset);
        ++count;
    }
    footprint[count] = REFRESH_EOL;
    CursorFootprint = footprint;
    // Centres the footprint on the mouse. A map row is 128 cells, so a shape 3 wide and 2 high
    // gives -1 - 128 = -129: with the cursor on cell 1290 (column 10, row 10) the top-left cell is
    // 1161 (column 9, row 9).
    CursorOffset = int16_t(-(width / 2) - (height / 2) * 128);
    Mark_Footprint(CursorCell + CursorOffset, true);
}

void DisplayClass::Mark_Footprint(CELL cell, bool on)
{
    // A cursor that is off the map has cell -1, and since CursorOffset is never above 0 the sum
    // stays negative and is ignored here.
    if (CursorFootprint == nullptr || cell < 0) return;
    for (const int16_t* offset = CursorFootprint; *offset != REFRESH_EOL; ++offset) {
        CELL c = CELL(cell + *offset);
        if (!In_Playfield(c)) continue;
        (*this)[c].Redraw_Objects();
        (*this)[c].HasPlacementCursor = on;
    }
    // The cells that the pending object's image overlaps are redrawn as well, but they do not get
    // the placement mark.
    if (PendingObjectPtr != nullptr) {
        const int16_t* overlap = PendingObjectPtr->Overlap_List(false);
        for (; overlap != nullptr && *overlap != REFRESH_EOL; ++overlap) {
            CELL c = CELL(cell + *overlap);
            if (In_Playfield(c)) (*this)[c].Redraw_Objects();
        }
    }
}

// Moves the cursor and returns the cell it was on before. A cell of -1 asks for the one under the
// mouse, which may itself turn out to be -1 off the map.
CELL DisplayClass::Set_Cursor_Pos(CELL cell)
{
    CELL previous = CursorCell;
    if (cell == -1) {
        COORDINATE coord = Pixel_To_Coord(Mouse_X(), Mouse_Y());
        cell = coord != 0 ? Cell_Of_Coord(coord) : CELL(-1);
    }
    if (CursorFootprint == nullptr) {
        CursorCell = cell;
        return previous;
    }
    // A footprint stays where it last was when the mouse leaves the map, while a plain cursor
    // takes the -1.
    if (cell == -1) return previous;
    // The footprint's top-left cell held inside the view.
    int width = 1;
    int height = 1;
    for (const int16_t* offset = CursorFootprint; *offset != REFRESH_EOL; ++offset) {
        width = std::max(width, (*offset % 128) + 1);
        height = std::max(height, (*offset / 128) + 1);
    }
    int view_x = Coord_X(TacticalCoord) >> 8;
    int view_y = Coord_Y(TacticalCoord) >> 8;
    int view_w = (TacLeptonWidth + 128) >> 8;
    int view_h = (TacLeptonHeight + 128) >> 8;
    CELL corner = CELL(cell + CursorOffset);
    int x = std::max(corner & 127, view_x);
    int y = std::max((corner >> 7) & 127, view_y);
    // Example: with a view 20 cells wide starting at column 30, a footprint 3 wide at column 48
    // would end past column 50, so it is moved back to 47.
    if (x + width > view_x + view_w) x = view_x + view_w - width;
    if (y + height > view_y + view_h) y = view_y + view_h - height;
    CELL placed = CELL(x + y * 128 - CursorOffset);
    if (placed != CursorCell) {
        if (CursorCell != -1) Mark_Footprint(CursorCell + CursorOffset, false);
        // The old cells are cleared before the new ones are marked, because the two footprints may
        // share cells.
        Mark_Footprint(placed + CursorOffset, true);
        CursorCell = placed;
        // CursorCell must already be updated here, as the check reads it. The result is kept for
        // the release handler, which does not test again.
        IsProximate = Passes_Proximity_Check(PendingObject);
    }
    return previous;
}

bool DisplayClass::Passes_Proximity_Check(const ObjectTypeClass* type) const
{
    if (EditorMode || type == nullptr || CursorFootprint == nullptr) return true;
    // The same rule the placement order is held to when it is carried out.
    const HouseClass* house = HouseClass::Find_By_Type(PendingHouse);
    if (house == nullptr) house = PlayerPtr;
    // The nearness of the base counts the foundation only, as the
    // placement order does; the cursor may show the bib besides.
    const int16_t* footprint = PendingObjectPtr != nullptr ? PendingObjectPtr->Occupy_List() : CursorFootprint;
    return ::Passes_Proximity_Check(type, CELL(CursorCell + CursorOffset), house, footprint);
}

// A mode of 1 switches on, 0 off and -1 over. Nothing changes while an object is being placed.
// Repair mode is ended first, since the two exclude each other, and selling starts only if the
// player owns some type of building.
void DisplayClass::Sell_Mode_Control(int mode)
{
    int state = IsSellMode;
    if (mode == -1) state = !state;
    if (mode == 0) state = 0;
    if (mode == 1) state = 1;
    if (state == int(IsSellMode) || PendingObject != nullptr) return;
    IsRepairMode = 0;
    if (state && PlayerPtr != nullptr && PlayerPtr->BuildingTypesOwned != 0) {
        IsSellMode = 1;
        // A remaining selection would take the next click, since Mouse_Action asks it before it
        // looks at the modes.
        Unselect_All();
    } else {
        IsSellMode = 0;
        Revert_Mouse_Shape();
    }
}

// Follows the same rules as Sell_Mode_Control with the two modes exchanged. Asking for the state
// already in force returns early and leaves sell mode as it is.
void DisplayClass::Repair_Mode_Control(int mode)
{
    int state = IsRepairMode;
    if (mode == -1) state = !state;
    if (mode == 0) state = 0;
    if (mode == 1) state = 1;
    if (state == int(IsRepairMode) || PendingObject != nullptr) return;
    IsSellMode = 0;
    if (state && PlayerPtr != nullptr && PlayerPtr->BuildingTypesOwned != 0) {
        IsRepairMode = 1;
        Unselect_All();
    } else {
        IsRepairMode = 0;
        Revert_Mouse_Shape();
    }
}

ObjectClass* DisplayClass::Next_Object(ObjectClass* current) const
{
    const LayerClass& ground = DisplayLayers[LAYER_GROUND];
    int start = -1;
    if (current != nullptr) start = ground.Find(current);
    for (int step = 1; step <= ground.Count(); ++step) {
        // Without a starting object the search begins at the front of the layer. Otherwise it
        // wraps round and ends on the start itself: with 5 objects and start 3 it visits 4, 0, 1,
        // 2, 3, so a lone candidate is returned again. An empty layer skips the loop and gives
        // null.
        int index = start < 0 ? step - 1 : (start + step) % ground.Count();
        if (Cycles_To(ground[index])) return ground[index];
    }
    return nullptr;
}

ObjectClass* DisplayClass::Prev_Object(ObjectClass* current) const
{
    const LayerClass& ground = DisplayLayers[LAYER_GROUND];
    int count = ground.Count();
    int start = -1;
    if (current != nullptr) start = ground.Find(current);
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the remainder from going negative: with 5 objects and start 1 the
        // order is 0, 4, 3, 2, 1. Without a starting object the search begins at the back.
        int index = start < 0 ? count - step : (start - step + count) % count;
        if (Cycles_To(ground[index])) return ground[index];
    }
    return nullptr;
}
