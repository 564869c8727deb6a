/*
 * Runs the two columns of build icons and the buttons of the sidebar. A click on an icon goes
 * through StripClass::Click, which queues an event for production instead of changing a factory
 * itself; Link_Factory later ties the icon to a factory by its heap index. From then on AI watches
 * the linked factories each frame and Draw_It shows their progress. SidebarClass drives both
 * strips from Update and Draw_Layer and passes each call on to the layer below. Init_Buttons must
 * place the gadgets before Activate puts them into the screen's list.
 */
#include "display/sidebar.h"

#include <cstdio>
#include <cstring>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/special.h"
#include "library/buffer.h"
#include "library/mix.h"
#include "model/logic.h"
#include "model/savetimer.h"
#include "model/saveload.h"
#include "model/techno.h"
#include "model/technotype.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/startup.h"
#include "shell/utility.h"
#include "terrain/theater.h"
#include "model/logic.h"

const void* ClockShapes = nullptr;
// Indexed by the special weapon's id, the same number an icon of kind RTTI_SPECIAL carries as its
// BuildableID.
const void* SpecialIcons[STRIP_SPECIALS] = {};
// The first 256 bytes give each shape colour its row in the second half, 0xFF meaning none; a
// single row of 256 is enough because only one colour is translated.
uint8_t ClockTable[2 * 256] = {};
const void* SidePieces[3] = {};
// One pointer for both columns: each strip draws the frame numbered by its ColumnID.
const void* StripShapes = nullptr;

ShapeButtonClass RepairButton;
ShapeButtonClass SellButton;
ShapeButtonClass MapButton;
SidebarAreaClass SidebarArea;

namespace {

// The theater the clock's shading was built for.
int ClockTheater = THEATER_NONE;

// The help texts of the special weapons' icons.
constexpr int SpecialTexts[STRIP_SPECIALS] = {465, 468, 368, 408, 409, 410, 414, 423, 467};

// Speech by its base name (-1 for none): the sidebar's lines are few and
// spoken on clicks only.
int Speech_Named(const char* name)
{
    for (int speech = 0; speech < VOX_COUNT; ++speech) {
        if (std::strcmp(SpeechNames[speech], name) == 0) return speech;
    }
    return VOX_NONE;
}

void Say(const char* name) { Speak(Speech_Named(name)); }

void Play(const char* name) { Play_Sound_Effect(Sound_Effect_By_Name(name)); }

// Orders go out only while the outgoing ring has room; otherwise they are
// dropped.
void Queue(const EventClass& event)
{
    if (OutList.Count < OUT_LIST_SIZE) OutList.Add(event);
}

// The factory in a heap slot, null for none or a free slot.
FactoryClass* Factory_At(int index)
{
    // The index is -1 for an icon without a factory and can outlive the factory it named, so both
    // the range and IsActive are tested before the pointer is handed out.
    if (index < 0 || index >= Factories.Length()) return nullptr;
    FactoryClass* factory = Factories.Raw_Ptr(index);
    return factory->IsActive ? factory : nullptr;
}

bool Is_Unit_Kind(int kind)
{
    // Kinds of objects and kinds of types count alike. Buildings fall to the default: they are
    // placed by hand, where a finished unit is sent out by a PLACE order.
    switch (kind) {
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
    case RTTI_VESSEL:
    case RTTI_VESSELTYPE: return true;
    default: return false;
    }
}

// The side whose shapes the sidebar wears: the Soviet mask for houses that
// act like the USSR or the bad guys.
const char* Side_Letters()
{
    if (PlayerPtr != nullptr && (PlayerPtr->ActLike == 2 || PlayerPtr->ActLike == 9)) return "US";
    // Also the answer while there is no player's house yet.
    return "NA";
}

void Setup_Shape_Button(ShapeButtonClass& button, int id, const char* shape, int x, int y)
{
    // The states are reset along with the place because the same button objects are set up again
    // for every scenario.
    button.ID = id;
    button.X = x;
    button.Y = y;
    button.InputMask = MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE;
    button.IsSticky = true;
    button.IsPressed = false;
    button.IsOn = false;
    button.IsDisabled = false;
    button.Set_Shape(Find_Keyframe_Shape(shape));
}

}  // namespace

// --- the icon buttons ---

StripClass::SelectButtonClass::SelectButtonClass()
    : ControlClass(STRIP_SELECT_ID, 0, 0, STRIP_ICON_WIDTH, STRIP_ICON_HEIGHT,
                   MOUSE_LEFT_PRESS | MOUSE_LEFT_UP | MOUSE_RIGHT_PRESS, false)
{
}

void StripClass::SelectButtonClass::Set_Owner(StripClass* strip, int row)
{
    // The button remembers its row on the screen and not an entry of the list; Click adds
    // TopIndex, so scrolling leaves the buttons as they are.
    Strip = strip;
    Row = row;
    X = strip->X;
    Y = strip->Y + STRIP_ICON_HEIGHT * row;
    Width = STRIP_ICON_WIDTH;
    Height = STRIP_ICON_HEIGHT;
}

bool StripClass::SelectButtonClass::Do_Action(uint32_t flags, int& key)
{
    if (Strip != nullptr) Strip->Click(Row, flags);
    // Presses only report the button's key.
    ControlClass::Do_Action(flags & ~MOUSE_LEFT_UP, key);
    return true;
}

// --- a strip ---

StripClass::StripClass(int x, int y) : X(x), Y(y), ColumnRedraw(0), IsBuilding(0), ScrollingDown(0), IsScrolling(0)
{
}

// What is looked up here is shared by both strips, so the column makes no difference and the
// second call only repeats the first.
void StripClass::One_Time(int /*id*/)
{
    ClockShapes = Find_Keyframe_Shape("CLOCK.SHP");
    for (int n = 0; n < STRIP_SPECIALS; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%sICON.SHP", SpecialWeaponTable[n].Icon);
        SpecialIcons[n] = Find_Keyframe_Shape(name);
    }
}

void StripClass::Init_Clear()
{
    // With no entry flashing AI leaves the flash timer, rate and count alone, so they need no
    // reset here. The strip's place and ColumnID are kept as well.
    FlashIndex = -1;
    TopIndex = 0;
    Slid = 0;
    BuildableCount = 0;
    Scroller = 0;
    IsScrolling = 0;
    ScrollingDown = 0;
    IsBuilding = 0;
    for (BuildType& entry : Buildables) entry = BuildType();
}

void StripClass::Init_IO(int id)
{
    ColumnID = id;
    // The column is added to the button's ID so that each strip's AI answers only its own buttons.
    // For column 0 at (496, 180) they land at (500, 373) and (532, 373).
    Setup_Shape_Button(UpButton, STRIP_UP_ID + id, "STRIPUP.SHP", X + 4, Y + 193);
    Setup_Shape_Button(DownButton, STRIP_DOWN_ID + id, "STRIPDN.SHP", X + 36, Y + 193);
    for (int row = 0; row < STRIP_ROWS; ++row) SelectButton[row].Set_Owner(this, row);
}

void StripClass::Reload_Shapes()
{
    char name[32];
    std::snprintf(name, sizeof name, "strip%s.shp", Side_Letters()[0] == 'U' ? "us" : "na");
    StripShapes = Find_Keyframe_Shape(name);
}

void StripClass::Init_Theater(int theater)
{
    // Done before the test below, so a player of another side gets the right shapes even when the
    // theater stays the same.
    Reload_Shapes();
    if (theater == THEATER_NONE || theater == ClockTheater) return;
    // Colour 3 of the clock goes through the only row; every other colour
    // stays as it is.
    std::memset(ClockTable, 0xFF, 256);
    ClockTable[3] = 0;
    // The shading is worked out from GamePalette as it stands, so the theater's colours must be in
    // it before this call. Remembering the theater spares the second column the same work.
    Build_Translucent_Table(GamePalette, ClockTable + 256, 12, 100);
    ClockTheater = theater;
}

void StripClass::Activate()
{
    Map.Add_Button(UpButton);
    Map.Add_Button(DownButton);
    for (SelectButtonClass& button : SelectButton) Map.Add_Button(button);
}

void StripClass::Deactivate()
{
    Map.Remove_Button(UpButton);
    Map.Remove_Button(DownButton);
    for (SelectButtonClass& button : SelectButton) Map.Remove_Button(button);
}

// The one rule for what an icon may name, used when an icon is added and again when a saved strip
// is checked.
bool StripClass::Is_Valid_Entry(int kind, int id)
{
    if (kind == RTTI_SPECIAL) return id >= 0 && id < STRIP_SPECIALS;
    return id >= 0 && Techno_Type_Of(kind, id) != nullptr;
}

// Null for a special weapon, which has no techno type, as well as for an id that names nothing.
// Callers therefore deal with RTTI_SPECIAL first and take null as nothing to show.
const TechnoTypeClass* StripClass::Entry_Type(const BuildType& entry)
{
    if (entry.BuildableType == RTTI_SPECIAL || entry.BuildableID < 0) return nullptr;
    return Techno_Type_Of(entry.BuildableType, entry.BuildableID);
}

bool StripClass::Add(int kind, int id)
{
    if (BuildableCount >= STRIP_MAX_BUILDABLES) return false;
    // An icon needs something to show and to build.
    if (!Is_Valid_Entry(kind, id)) return false;
    // An icon already in the strip is refused, and the false answer keeps SidebarClass::Add from
    // opening or redrawing the sidebar for it.
    for (int index = 0; index < BuildableCount; ++index) {
        if (Buildables[index].BuildableType == kind && Buildables[index].BuildableID == id) return false;
    }
    // Icons added while a scenario is being set up come in silently, and special weapons are not
    // announced here at all.
    if (ScenarioInitDepth == 0 && kind != RTTI_SPECIAL) Say("NEWOPT1");
    BuildType& entry = Buildables[BuildableCount++];
    entry.BuildableID = id;
    entry.BuildableType = uint8_t(kind);
    // A new icon starts without a factory; Factory_Link fills this in.
    entry.Factory = -1;
    ColumnRedraw = 1;
    return true;
}

// Only counts the rows wanted in Scroller, negative for up; AI does the moving. The limit is
// tested against the present TopIndex, so requests can run ahead: at TopIndex 1 two calls up give
// -2, AI slides one row to 0 and then drops the rest.
bool StripClass::Scroll(bool up)
{
    if (up) {
        if (TopIndex <= 0) return false;
        --Scroller;
    } else {
        if (TopIndex + STRIP_ROWS >= BuildableCount) return false;
        ++Scroller;
    }
    return true;
}

void StripClass::Flag_To_Redraw()
{
    ColumnRedraw = 1;
    Map.Mark_For_Redraw(false);
}

bool StripClass::AI(int& key, int /*x*/, int /*y*/)
{
    bool redraw = false;
    // The button is popped up and marked whether or not the strip can move; a refused scroll is
    // answered with a sound.
    if (key == (UpButton.ID | CONTROL_KEY_BIT)) {
        UpButton.IsPressed = false;
        UpButton.Mark_For_Redraw();
        if (!Scroll(true)) Play("SCOLDY1");
    }
    if (key == (DownButton.ID | CONTROL_KEY_BIT)) {
        DownButton.IsPressed = false;
        DownButton.Mark_For_Redraw();
        if (!Scroll(false)) Play("SCOLDY1");
    }

    // The next row starts only after the last slide has ended, so a larger Scroller is worked off
    // one row at a time.
    if (!IsScrolling && Scroller != 0) {
        if (BuildableCount <= STRIP_ROWS) {
            Scroller = 0;
        } else if (Scroller < 0) {
            if (TopIndex > 0) {
                IsScrolling = 1;
                ScrollingDown = 0;
                Slid = 0;
                ++Scroller;
                // Going up, the index changes before the slide, and going down after it. Either
                // way TopIndex names the uppermost row in sight during the slide, and Draw_It can
                // shift the icons upward in both cases.
                --TopIndex;
            } else {
                Scroller = 0;
            }
        } else {
            if (TopIndex + STRIP_ROWS < BuildableCount) {
                --Scroller;
                Slid = 24;
                IsScrolling = 1;
                ScrollingDown = 1;
            } else {
                Scroller = 0;
            }
        }
    }
    // The first step falls in the same call that began the slide. Slid runs 24, 12, 0 going down
    // and 0, 12, 24 going up, so a slide takes two calls with one picture between them, which
    // Draw_It shifts by (24 - 12) * 2 = 24 pixels.
    if (IsScrolling) {
        if (ScrollingDown) {
            Slid -= 12;
            if (Slid <= 0) {
                Slid = 0;
                IsScrolling = 0;
                ++TopIndex;
            }
        } else {
            Slid += 12;
            if (Slid > 23) {
                Slid = 0;
                IsScrolling = 0;
            }
        }
        redraw = true;
    }

    // FlashRate both enables the flashing and sets the timer again. Counting from 0, the seventh
    // expiry brings FlashCount past 6 and ends it by clearing all four values.
    if (FlashIndex != -1 && FlashTimer.Expired() && FlashRate != 0) {
        ++FlashCount;
        FlashTimer = uint32_t(FlashRate);
        if (FlashCount > 6) {
            FlashCount = 0;
            FlashRate = 0;
            FlashTimer = 0u;
            FlashIndex = -1;
        }
        redraw = true;
    }

    // IsBuilding saves the scan while no icon has a factory: Factory_Link sets it and
    // Abandon_Production clears it when the last link is gone.
    if (IsBuilding) {
        for (int index = 0; index < BuildableCount; ++index) {
            FactoryClass* factory = Factory_At(Buildables[index].Factory);
            // A factory is looked at further only when its stage has changed, so a finished object
            // that waits is not announced and ordered out anew on every frame.
            if (factory == nullptr || !factory->Stage_Changed()) continue;
            redraw = true;
            TechnoClass* object = factory->Get_Object();
            if (!factory->Has_Completed() || object == nullptr) continue;
            RTTIType kind = object->What_Am_I();
            if (Is_Unit_Kind(kind)) {
                // A finished unit is ordered out without a click; a building is only announced and
                // waits for the player to place it. If the unit is still in the factory later, a
                // left press on its icon sends this order again.
                Queue(EventClass(EventClass::PLACE, int8_t(kind), int32_t(-1)));
                Say("UNITRDY1");
            } else if (kind == RTTI_BUILDING) {
                Say("CONSCMP1");
            }
        }
    }
    if (redraw) Flag_To_Redraw();
    return redraw;
}

// The icon's own factory, or else whichever one the player's house has for the same kind. The
// second case tells Click that the kind is taken by another icon.
FactoryClass* StripClass::Entry_Factory(const BuildType& entry) const
{
    FactoryClass* factory = Factory_At(entry.Factory);
    if (factory == nullptr && PlayerPtr != nullptr) factory = PlayerPtr->Get_Factory(RTTIType(entry.BuildableType));
    return factory;
}

void StripClass::Click(int row, uint32_t flags)
{
    Map.Override_Mouse_Shape(0, false);
    const int index = TopIndex + row;
    // A row below the last icon still has its button, so a click there only takes the help text
    // away.
    if (index < 0 || index >= BuildableCount || PlayerPtr == nullptr) {
        Map.Help_Text(0);
        return;
    }
    BuildType& entry = Buildables[index];
    const int kind = entry.BuildableType;
    const int id = entry.BuildableID;
    HouseClass& house = *PlayerPtr;
    SelectButtonClass& button = SelectButton[row];

    if (kind == RTTI_SPECIAL) {
        if (id < 0 || id >= STRIP_SPECIALS) {
            Map.Help_Text(0);
            return;
        }
        // With the button up the pointer is merely resting on the icon, which shows its name;
        // presses are handled apart below.
        if (flags & MOUSE_LEFT_UP) Map.Help_Text(SpecialTexts[id], button.X, button.Y, 14, true);
        // A right press on any special icon ends the aiming, whichever weapon it was begun for.
        if (flags & MOUSE_RIGHT_PRESS) Map.SpecialTargetMode = -1;
        if (flags & MOUSE_LEFT_PRESS) {
            SpecialWeaponClass& weapon = house.SpecialWeapons[id];
            if (!weapon.Is_Ready()) {
                weapon.Speak_Not_Ready();
            } else if (id != 0) {
                // The weapon still needs a target, so only the aiming mode is set to its id and no
                // event is queued yet. Id 0 does not get here.
                Map.SpecialTargetMode = int8_t(id);
                Unselect_All();
                Say("SLCTTGT1");
            } else {
                // The sonar pulse needs no target; what it does is the
                // event's, on every machine alike.
                Queue(EventClass(EventClass::SPECIAL_PLACE, int32_t(0), int16_t(-1)));
            }
        }
        return;
    }

    const TechnoTypeClass* type = Entry_Type(entry);
    if (type == nullptr) {
        // Nothing to show or build: as an empty row.
        Map.Help_Text(0);
        return;
    }
    // The two answers tell the cases apart: own set means this icon is in production, only factory
    // set means another icon of the kind is, and neither means the kind is free.
    FactoryClass* own = Factory_At(entry.Factory);
    FactoryClass* factory = Entry_Factory(entry);

    if (flags & MOUSE_LEFT_UP) {
        Map.Help_Text(type->Full_Name(), button.X, button.Y, 14, true);
        // The second line tells the player what it costs this house.
        Map.Set_Cost(PlayerPtr != nullptr ? PlayerPtr->CostBias * type->Build_Cost() : type->Build_Cost());
    }

    if ((flags & MOUSE_RIGHT_PRESS) && factory != nullptr) {
        // A placement under way is dropped first, all four parts together, so that the cursor does
        // not go on holding an object whose production is about to be stopped.
        if (Map.PendingObjectPtr != nullptr) {
            RTTIType pending = Map.PendingObjectPtr->What_Am_I();
            if (pending == RTTI_BUILDING || Is_Unit_Kind(pending)) {
                Map.PendingObjectPtr = nullptr;
                Map.PendingObject = nullptr;
                Map.PendingHouse = -1;
                Map.Set_Cursor_Shape(nullptr);
            }
        }
        // Production ends in two steps: a right press on a running factory puts it on hold, and
        // one on a held or finished factory cancels it. This goes by the kind's factory, so any
        // icon of the kind will do, even one that did not start the work.
        if (factory->Is_Running()) {
            Say("ONHOLD1");
            Queue(EventClass(EventClass::SUSPEND, int8_t(kind), int32_t(0)));
        } else {
            Say("CANCLD1");
            Queue(EventClass(EventClass::ABANDON, int8_t(kind), int32_t(0)));
        }
    }

    if (flags & MOUSE_LEFT_PRESS) {
        // Set for a new start and for going on after a hold, which send the same PRODUCE event.
        // The other states are answered by speech, by aiming or by placing what is finished.
        bool produce = false;
        if (own == nullptr && factory != nullptr) {
            // The kind's factory is busy with another icon.
            Say("PROGRES1");
        } else if (factory == nullptr) {
            produce = true;
        } else if (factory->Is_Running()) {
            Say("PROGRES1");
        } else if (factory->Has_Completed()) {
            TechnoClass* object = factory->Get_Object();
            if (object == nullptr && factory->Special_Item_In_Production() != -1) {
                Map.SpecialTargetMode = 1;
            } else if (object != nullptr) {
                // A finished object needs a building to come out of. When none is left the
                // production is abandoned, since the object could not be placed.
                BuildingClass* builder = object->Find_Factory();
                if (builder == nullptr) {
                    Queue(EventClass(EventClass::ABANDON, int8_t(kind), int32_t(0)));
                    Say("PROGRES1");
                } else if (object->What_Am_I() == RTTI_BUILDING) {
                    // Placing a building begins with the player choosing a spot, so nothing is
                    // queued here; a unit leaves by the event below.
                    house.Start_Placement(builder, static_cast<BuildingClass*>(object));
                } else {
                    Queue(EventClass(EventClass::PLACE, int8_t(kind), int32_t(-1)));
                }
            }
        } else {
            // On hold: it goes on.
            produce = true;
        }
        // Asked for every kind, not for aircraft alone. At the limit the press does nothing and
        // says nothing, which matches the shaded icon Draw_It shows for the same test.
        if (produce && !house.Aircraft_Limit_Reached(RTTIType(kind), id)) {
            Say(kind == RTTI_INFANTRYTYPE ? "TRAIN1" : "ABLDGIN1");
            Queue(EventClass(EventClass::PRODUCE, int8_t(kind), int32_t(id)));
        }
    }
}

void StripClass::Draw_It(bool complete)
{
    // A strip is drawn only when marked or when the whole screen is; the mark is taken off at
    // once.
    if (!complete && !ColumnRedraw) return;
    ColumnRedraw = 0;
    ++StripDrawCount;
    Draw_Shape_Frame(StripShapes, ColumnID, X + 4, Y, 0, 0);
    UpButton.Draw_Self(true);
    DownButton.Draw_Self(true);

    // During a slide the icons stand between two rows, so one more is drawn to fill the gap at the
    // lower end, and the sidebar's window cuts off what sticks out.
    const int rows = IsScrolling ? STRIP_ROWS + 1 : STRIP_ROWS;
    for (int row = 0; row < rows; ++row) {
        const int index = TopIndex + row;
        if (index >= BuildableCount) continue;
        const BuildType& entry = Buildables[index];
        int y = Y + STRIP_ICON_HEIGHT * row;
        if (IsScrolling) y -= (24 - Slid) * 2;
        // Icons are drawn relative to SIDEBAR_WINDOW, whose corner is at (496, 180), so the
        // strip's screen position is turned back: x is 4 for the column at 496 and 74 for the one
        // at 566, and the first row's y is 0.
        const int x = X - 496 + 4;
        y -= 180;

        const void* icon = nullptr;
        bool shaded = false;
        // Stays at -1 for an icon with nothing in progress, which then gets no clock.
        int stage = -1;
        bool ready = false;
        bool held = false;
        if (entry.BuildableType == RTTI_SPECIAL) {
            if (entry.BuildableID < 0 || entry.BuildableID >= STRIP_SPECIALS || PlayerPtr == nullptr) continue;
            const SpecialWeaponClass& weapon = PlayerPtr->SpecialWeapons[entry.BuildableID];
            icon = SpecialIcons[entry.BuildableID];
            stage = weapon.Charge_Stage();
            ready = weapon.Is_Ready();
        } else {
            const TechnoTypeClass* type = Entry_Type(entry);
            if (type == nullptr) continue;
            icon = type->Icon_Data();
            FactoryClass* factory = Factory_At(entry.Factory);
            if (factory == nullptr) {
                if (PlayerPtr != nullptr) {
                    FactoryClass* busy = PlayerPtr->Get_Factory(RTTIType(entry.BuildableType));
                    // An icon without a factory of its own is shaded when the kind's factory works
                    // on another icon or the aircraft limit is reached, the cases in which a left
                    // press would not start it.
                    shaded = busy != nullptr ||
                             PlayerPtr->Aircraft_Limit_Reached(RTTIType(entry.BuildableType), entry.BuildableID);
                }
            } else {
                stage = factory->Completion();
                ready = factory->Has_Completed();
                // Neither running nor finished means on hold.
                held = !factory->Is_Running() && !ready;
            }
        }
        Draw_Shape_Frame(icon, 0, x, y, SIDEBAR_WINDOW, 0);
        if (shaded) Draw_Shape_Frame(ClockShapes, 0, x, y, SIDEBAR_WINDOW, SHAPE_GHOST, nullptr, ClockTable);
        // Ready goes before the stage, so a finished icon shows its mark and no clock over it.
        if (ready) {
            Draw_Shape_Frame(PipShapes, 3, x + 34, y + 8, SIDEBAR_WINDOW, SHAPE_CENTER);
        } else if (stage >= 0) {
            // Frame 0 is the full shade used above, so the stages begin one frame later: stage 0
            // takes frame 1 and stage 10 takes frame 11.
            Draw_Shape_Frame(ClockShapes, stage + 1, x, y, SIDEBAR_WINDOW, SHAPE_GHOST, nullptr, ClockTable);
            if (held) Draw_Shape_Frame(PipShapes, 4, x + 34, y + 8, SIDEBAR_WINDOW, SHAPE_CENTER);
        }
    }
}

// Drops the icons the player can no longer build and closes the gaps in place, keeping the order.
// Does nothing in the editor or without a player's house.
bool StripClass::Recalc()
{
    if (EditorMode || PlayerPtr == nullptr) return false;
    bool changed = false;
    int kept = 0;
    for (int index = 0; index < BuildableCount; ++index) {
        const BuildType& entry = Buildables[index];
        bool stays = false;
        if (entry.BuildableType == RTTI_SPECIAL) {
            stays = entry.BuildableID >= 0 && entry.BuildableID < STRIP_SPECIALS &&
                    PlayerPtr->SpecialWeapons[entry.BuildableID].Is_Present();
        } else if (const TechnoTypeClass* type = Entry_Type(entry)) {
            // A type stays as long as a factory for it can be found for the player's house.
            stays = type->Find_Factory(true, false, PlayerPtr->Type_Number()) != nullptr;
        }
        if (stays) {
            // kept never runs ahead of index, so no entry is overwritten before it is read. Of A,
            // B, C without B, C moves to slot 1 with its factory link and slot 2 is emptied below.
            Buildables[kept++] = entry;
        } else {
            changed = true;
        }
    }
    for (int index = kept; index < BuildableCount; ++index) Buildables[index] = BuildType();
    if (changed) {
        BuildableCount = kept;
        // The old top row may lie past the end of the shortened list, so the strip goes back to
        // its start.
        TopIndex = 0;
        Flag_To_Redraw();
    }
    return changed;
}

bool StripClass::Abandon_Production(int factory)
{
    bool any = false;
    bool linked = false;
    for (int index = 0; index < BuildableCount; ++index) {
        BuildType& entry = Buildables[index];
        // -1 is ruled out because it would match every icon that has no factory.
        if (entry.Factory == factory && factory != -1) {
            entry.Factory = -1;
            any = true;
        }
        // Looked at after the link above is cut, so it counts only what remains; another icon
        // still linked keeps IsBuilding set for AI.
        linked |= entry.Factory != -1;
    }
    if (any) Flag_To_Redraw();
    if (!linked) IsBuilding = 0;
    return any;
}

// False when the strip has no such icon, and then nothing is changed or redrawn.
bool StripClass::Factory_Link(int factory, int kind, int id)
{
    for (int index = 0; index < BuildableCount; ++index) {
        BuildType& entry = Buildables[index];
        if (entry.BuildableType == kind && entry.BuildableID == id) {
            entry.Factory = factory;
            IsBuilding = 1;
            Flag_To_Redraw();
            return true;
        }
    }
    return false;
}

// The order and sizes of these calls are the layout of the saved record. Single values are held to
// their ranges here; whether they agree with each other, with the types and with the factories is
// left to Check_Loaded.
void StripClass::Walk(RecordWalker& w)
{
    w.Int("FlashCount", FlashCount, 4);
    Walk_Countdown(w, "FlashTimer", FlashTimer);
    w.Int("FlashRate", FlashRate, 4);
    w.Int("X", X, 4);
    w.Int("Y", Y, 4);
    w.Int("ColumnID", ColumnID, 4, 0, 1);
    // Bits 0 to 3 in the order written: a value of 12, which is 4 + 8, is a slide going down.
    w.Bits("StripBits",
           [&] {
               return uint32_t(ColumnRedraw) | uint32_t(IsBuilding) << 1 | uint32_t(ScrollingDown) << 2 |
                      uint32_t(IsScrolling) << 3;
           },
           [&](uint32_t v) {
               ColumnRedraw = v & 1;
               IsBuilding = (v >> 1) & 1;
               ScrollingDown = (v >> 2) & 1;
               IsScrolling = (v >> 3) & 1;
           },
           4);
    w.Int("FlashIndex", FlashIndex, 4);
    w.Int("TopIndex", TopIndex, 4, 0, STRIP_MAX_BUILDABLES);
    w.Int("Scroller", Scroller, 4, -STRIP_MAX_BUILDABLES, STRIP_MAX_BUILDABLES);
    w.Int("Slid", Slid, 4, 0, 24);
    w.Int("BuildableCount", BuildableCount, 4, 0, STRIP_MAX_BUILDABLES);
    // Every slot is walked, used or not, so the record keeps its size whatever BuildableCount is:
    // 4 + 1 + 4 = 9 bytes a slot.
    for (BuildType& entry : Buildables) {
        w.Int("BuildableID", entry.BuildableID, 4);
        w.Int("BuildableType", entry.BuildableType, 1);
        w.Int("Factory", entry.Factory, 4);
    }
}

// Needs the factories, the types and the player's house to be loaded already, since the icons are
// checked against them. The first mismatch fills in the error and ends the check.
bool StripClass::Check_Loaded(std::string& error) const
{
    if (BuildableCount < 0 || BuildableCount > STRIP_MAX_BUILDABLES) {
        error = "a strip holds " + std::to_string(BuildableCount) + " icons";
        return false;
    }
    // Row 0 passes even for an empty strip; any other top row must name an icon that exists.
    if (TopIndex < 0 || (TopIndex > 0 && TopIndex >= BuildableCount)) {
        error = "a strip's top row " + std::to_string(TopIndex) + " is past its icons";
        return false;
    }
    for (int index = 0; index < BuildableCount; ++index) {
        const BuildType& entry = Buildables[index];
        if (!Is_Valid_Entry(entry.BuildableType, entry.BuildableID)) {
            error = "a strip's icon names no type: kind " + std::to_string(int(entry.BuildableType)) + ", id " +
                    std::to_string(entry.BuildableID);
            return false;
        }
        if (entry.Factory == -1) continue;
        const FactoryClass* factory = Factory_At(entry.Factory);
        // AI and Click act on a linked factory as the player's own, so a link to another house's
        // factory is refused as much as one to a free slot.
        if (factory == nullptr || PlayerPtr == nullptr || factory->House != PlayerPtr) {
            error = "a strip's icon is linked to factory " + std::to_string(entry.Factory) +
                    ", which is no factory of the player's house";
            return false;
        }
    }
    return true;
}

// --- the sidebar's area ---

SidebarAreaClass::SidebarAreaClass() : GadgetClass(496, 154, 158, 244, MOUSE_LEFT_UP, false) {}

// Reached when the pointer rests on the sidebar's ground: the help text of the icon it left is
// taken away and the normal cursor comes back.
bool SidebarAreaClass::Do_Action(uint32_t flags, int& key)
{
    Map.Help_Text(0);
    Map.Override_Mouse_Shape(0, false);
    GadgetClass::Do_Action(flags, key);
    return true;
}

// --- the layer ---

SidebarClass::SidebarClass()
    : Column{{496, 180}, {566, 180}}, SidebarShown(0), SidebarRedraw(1), OwnsBuildings(0), SidebarBit3(0),
      SidebarBit4(0)
{
    Column[0].ColumnID = 0;
    Column[1].ColumnID = 1;
}

void SidebarClass::Init_Once()
{
    PowerClass::Init_Once();
    Set_Window_Rect(SIDEBAR_WINDOW, 496, 180, 160, 192);
    Column[0].One_Time(0);
    Column[1].One_Time(1);
    // A first set of shapes for piece 0 only; Reload_Side_Shapes replaces it with the side's own.
    if (SidePieces[0] == nullptr) SidePieces[0] = Find_Keyframe_Shape("SIDEBAR.SHP");
}

void SidebarClass::Clear_State()
{
    PowerClass::Clear_State();
    SidebarRedraw = 1;
    SidebarShown = 0;
    OwnsBuildings = 0;
    SidebarBit3 = 0;
    SidebarBit4 = 0;
    Column[0].Init_Clear();
    Column[1].Init_Clear();
    Activate(0);
}

void SidebarClass::Init_Buttons()
{
    PowerClass::Init_Buttons();
    if (EditorMode) return;
    Setup_Shape_Button(RepairButton, SIDEBAR_REPAIR_ID, "REPAIR.SHP", 498, 150);
    Setup_Shape_Button(SellButton, SIDEBAR_SELL_ID, "SELL.SHP", 543, 150);
    Setup_Shape_Button(MapButton, SIDEBAR_MAP_ID, "MAP.SHP", 588, 150);
    for (ShapeButtonClass* button : {&RepairButton, &SellButton, &MapButton}) {
        // The buttons stay down while their mode is on. Update turns repair and sell off again
        // when the mode has ended by another way.
        button->IsToggle = true;
        button->ShowsOnState = true;
    }
    // The map button changes the radar's mode: the radar answers whether it
    // can zoom; in any multiplayer game it shows the players.
    if (Session.Type != GAME_NORMAL) {
        MapButton.Enable();
    } else {
        MapButton.Disable();
    }
    Column[0].Init_IO(0);
    Column[1].Init_IO(1);
    if (SidebarShown) {
        // The gadget list has just been emptied by the layers below. With the flag left at 1
        // Activate would see no change and return, and the buttons would not be put back.
        SidebarShown = 0;
        Activate(1);
    }
}

void SidebarClass::Set_Theater(int theater)
{
    Reload_Side_Shapes();
    PowerClass::Set_Theater(theater);
    Column[0].Init_Theater(theater);
    Column[1].Init_Theater(theater);
}

void SidebarClass::Reload_Side_Shapes()
{
    for (int piece = 0; piece < 3; ++piece) {
        char name[32];
        std::snprintf(name, sizeof name, "SIDE%d%s.SHP", piece + 1, Side_Letters());
        SidePieces[piece] = Find_Keyframe_Shape(name);
    }
    Column[0].Reload_Shapes();
    Column[1].Reload_Shapes();
}

void SidebarClass::Refresh_Cells(CELL cell, const int16_t* list)
{
    // A list that begins with 32766 asks for the whole sidebar to be redrawn; it is passed down
    // like any other list as well.
    if (list != nullptr && *list == 32766) {
        Column[0].ColumnRedraw = 1;
        Column[1].ColumnRedraw = 1;
        SidebarRedraw = 1;
        Mark_For_Redraw(false);
    }
    PowerClass::Refresh_Cells(cell, list);
}

bool SidebarClass::Activate(int control)
{
    const bool old = SidebarShown;
    if (Session.Play) return old;
    // -1 switches over, 1 shows, and any other value hides.
    const bool shown = control == -1 ? !old : control == 1;
    // Update calls this with 1 on every frame outside the editor, so an unchanged state must
    // return before gadgets are added or a complete redraw is asked for.
    if (shown == old) return old;
    GadgetClass* gadgets[] = {&RepairButton, &SellButton, &MapButton};
    if (shown) {
        SidebarShown = 1;
        // The view is narrowed to 20 cells, 20 * 24 = 480 pixels, which is where Draw_Layer begins
        // the sidebar's pieces.
        Set_View_Dimensions(0, 16, 20, -1);
        SidebarRedraw = 1;
        Help_Text(0);
        for (GadgetClass* gadget : gadgets) Add_Button(*gadget);
        Column[0].Activate();
        Column[1].Activate();
        // The area overlaps the icons and the scroll buttons, and goes in after them so that it
        // stands behind them in the list.
        Add_Button(SidebarArea);
        Add_Button(RadarGadget);
        Add_Button(PowerGadget);
    } else {
        SidebarShown = 0;
        Help_Text(0);
        Set_View_Dimensions(0, 16, -1, -1);
        for (GadgetClass* gadget : gadgets) Remove_Button(*gadget);
        Column[0].Deactivate();
        Column[1].Deactivate();
        Remove_Button(SidebarArea);
        Remove_Button(RadarGadget);
        Remove_Button(PowerGadget);
    }
    Mark_For_Redraw(true);
    return old;
}

bool SidebarClass::Add(int kind, int id)
{
    // The cast turns a negative kind into a huge number, so one comparison catches both ends.
    GAME_ASSERT((unsigned)kind < RTTI_COUNT);
    if (EditorMode) return false;
    if (!Column[Which_Column(kind)].Add(kind, id)) return false;
    // An icon that was really added opens the sidebar if it was hidden.
    Activate(1);
    SidebarRedraw = 1;
    Mark_For_Redraw(false);
    return true;
}

bool SidebarClass::Link_Factory(int factory, int kind, int id)
{
    GAME_ASSERT((unsigned)kind < RTTI_COUNT);
    GAME_ASSERT(id >= 0);
    if (!Column[Which_Column(kind)].Factory_Link(factory, kind, id)) return false;
    Mark_For_Redraw(false);
    return true;
}

bool SidebarClass::Link_Factory(FactoryClass* factory, int kind, int id)
{
    // A null factory becomes -1, which leaves the icon without a link.
    return Link_Factory(factory != nullptr ? int(factory->ID) : -1, kind, id);
}

void SidebarClass::Abandon_Production(int kind, int factory)
{
    Column[Which_Column(kind)].Abandon_Production(factory);
}

void SidebarClass::Abandon_Production(int kind, FactoryClass* factory)
{
    if (factory != nullptr) Abandon_Production(kind, int(factory->ID));
}

void SidebarClass::Recalc()
{
    // Both answers are taken before they are joined; calling the strips inside the condition would
    // skip the right one whenever the left had changed.
    bool left = Column[0].Recalc();
    bool right = Column[1].Recalc();
    if (left || right) {
        SidebarRedraw = 1;
        Mark_For_Redraw(false);
    }
}

bool SidebarClass::Scroll_Strips(bool up, int column)
{
    bool scrolled = false;
    if (column == -1) {
        // Each strip is tried, so one at its end does not hold back the other. The sound comes
        // only when neither can move; a refusal for a single column is silent.
        bool left = Column[0].Scroll(up);
        bool right = Column[1].Scroll(up);
        scrolled = left || right;
        if (!scrolled) {
            Play("SCOLDY1");
            return false;
        }
    } else {
        if (column < 0 || column > 1 || !Column[column].Scroll(up)) return false;
        scrolled = true;
    }
    SidebarRedraw = 1;
    Mark_For_Redraw(false);
    return scrolled;
}

void SidebarClass::Update(int& key, int x, int y)
{
    bool redraw = false;
    if (!EditorMode) {
        Activate(1);
        bool left = Column[0].AI(key, x, y);
        bool right = Column[1].AI(key, x, y);
        redraw = left || right;
    }
    if (SidebarShown) {
        const bool owns = PlayerPtr != nullptr && PlayerPtr->BuildingTypesOwned != 0;
        // Compared with the state last seen, so the complete redraw comes only when the house
        // gains its first kind of building or loses its last one.
        if (owns != bool(OwnsBuildings)) {
            OwnsBuildings = owns;
            SidebarRedraw = 1;
            Mark_For_Redraw(true);
            if (!owns) {
                Help_Text(0);
                Set_Default_Mouse(0, false);
            }
        }
        if (key == (SIDEBAR_REPAIR_ID | CONTROL_KEY_BIT)) Repair_Mode_Control(-1);
        if (key == (SIDEBAR_MAP_ID | CONTROL_KEY_BIT)) Cycle_Radar_Mode();
        if (key == (SIDEBAR_SELL_ID | CONTROL_KEY_BIT)) Sell_Mode_Control(-1);
        // AI has marked the strip that changed; here the other is marked too, so both are drawn
        // together.
        if (redraw) {
            Column[0].Flag_To_Redraw();
            Column[1].Flag_To_Redraw();
        }
    }
    // Runs even with the sidebar hidden, and after the keys above, so that the buttons follow a
    // mode ended in this same call.
    if (!IsRepairMode && RepairButton.IsOn) RepairButton.Turn_Off();
    if (!IsSellMode && SellButton.IsOn) SellButton.Turn_Off();
    PowerClass::Update(key, x, y);
}

void SidebarClass::Draw_Layer(bool complete)
{
    // The layers below go first, so the sidebar is drawn over whatever they left in its place.
    PowerClass::Draw_Layer(complete);
    ViewPortClass* page = DrawPage;
    if (page == nullptr) return;
    // One lock is held over all the drawing below, and released at the end only if it was obtained
    // here.
    bool locked = page->Lock();
    if (SidebarShown && (SidebarRedraw || complete) && !EditorMode) {
        SidebarRedraw = 0;
        Draw_Shape_Frame(SidePieces[0], 0, 480, 16, 0, 0);
        Draw_Shape_Frame(SidePieces[1], complete ? 0 : 1, 480, 176, 0, 0);
        Draw_Shape_Frame(SidePieces[2], complete ? 0 : 1, 480, 276, 0, 0);
    }
    if (SidebarShown) {
        Column[0].Draw_It(complete);
        Column[1].Draw_It(complete);
        RepairButton.Draw_Self(true);
        SellButton.Draw_Self(true);
        MapButton.Draw_Self(true);
    }
    SidebarRedraw = 0;
    if (locked) page->Unlock();
}

void SidebarClass::Walk(RecordWalker& w)
{
    Column[0].Walk(w);
    Column[1].Walk(w);
    // Bits 0 to 4 are kept and higher ones are dropped on loading; a value of 5, which is 1 + 4,
    // is a shown sidebar of a house that owns buildings.
    w.Bits("SidebarBits",
           [&] {
               return uint32_t(SidebarShown) | uint32_t(SidebarRedraw) << 1 | uint32_t(OwnsBuildings) << 2 |
                      uint32_t(SidebarBit3) << 3 | uint32_t(SidebarBit4) << 4;
           },
           [&](uint32_t v) {
               SidebarShown = v & 1;
               SidebarRedraw = (v >> 1) & 1;
               OwnsBuildings = (v >> 2) & 1;
               SidebarBit3 = (v >> 3) & 1;
               SidebarBit4 = (v >> 4) & 1;
           },
           4);
}

bool SidebarClass::Check_Loaded_Strips(std::string& error) const
{
    // The right strip is checked only when the left one passes, so the error tells of the first
    // strip that fails.
    return Column[0].Check_Loaded(error) && Column[1].Check_Loaded(error);
}
