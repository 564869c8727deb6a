// Executing a command event. Events come from the local player, from peers
// and from recordings, so each is checked before it acts: the sender must
// be a house, the objects it names must exist and be the sender's to
// command, and every number must lie in its range. An event that fails a
// check does nothing, alike on every machine.
#include <cstdio>
#include <cstring>
#include <string>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "houses/house.h"
#include "houses/special.h"
#include "houses/team.h"
#include "library/draw.h"
#include "library/timer.h"
#include "model/coord.h"
#include "model/foot.h"
#include "model/target.h"
#include "model/techno.h"
#include "net/results.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/timer.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/saveload.h"
#include "shell/special.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "ui/msgbox.h"
#include "ui/msglist.h"
#include "ui/options.h"

namespace {

constexpr int TXT_SAVING = 386;
constexpr int TXT_NETWORK_GAME = 154;
constexpr int TXT_SAVE_FAILED = 183;

// The network game into its slot; over a running game with a short notice
// while the save takes its second.
// A save that failed says so on this machine's message list (the game
// plays on; the slot keeps the file it had).
void Save_Network_Slot()
{
    if (Save_Game(NET_SAVE_SLOT, Text_String(TXT_NETWORK_GAME))) return;
    MessageList.Add_Message(nullptr, 0, Text_String(TXT_SAVE_FAILED), 7, 0x4046, 1200);
    Map.Mark_For_Redraw(false);
}

void Save_Network_Game()
{
    if (PendingDialog != 0) {
        Save_Network_Slot();
        return;
    }
    CountdownClass<SystemTickSource> pause(60);
    int caption = 0;
    Message_Box_Text_Number(caption, TXT_SAVING, 0);
    Save_Network_Slot();
    while (pause.Value() > 0 && TheSystemTimer != nullptr && TheSystemTimer->Is_Running()) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
    if (DrawPage != nullptr) Clear_View_Locked(*DrawPage, 0);
    Map.Mark_For_Redraw(true);
    Map.Render();
}


// The house of a heap ID the event carries; null when there is none.
HouseClass* Event_House(int id)
{
    if (id < 0 || id >= Houses.Length() || !Houses.Is_Allocated(id)) return nullptr;
    HouseClass* house = Houses.Raw_Ptr(id);
    return house->IsActive ? house : nullptr;
}

// Whether the sender may command the object: its own, and in a game on
// one machine also those of the houses the player commands.
bool Obeys(const TechnoClass* object, const HouseClass* sender)
{
    const HouseClass* owner = object->House;
    if (owner == sender) return true;
    return !Is_Network_Game() && sender == PlayerPtr && owner != nullptr && owner->IsPlayerControl;
}

// A cell field: 0..16383, or -1 where the event allows none.
bool Is_Cell(int cell, bool none_allowed)
{
    return (cell >= 0 && cell < MAP_CELL_TOTAL) || (none_allowed && cell == -1);
}

// The object kinds production works with, as object or as type kind.
bool Is_Production_Kind(int kind)
{
    switch (kind) {
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
    case RTTI_BUILDING:
    case RTTI_BUILDINGTYPE:
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
    case RTTI_VESSEL:
    case RTTI_VESSELTYPE: return true;
    default: return false;
    }
}

// A target field of an order: none, a cell, or a live object with strength
// left. False for anything else (a dead or unknown object, a kind that is
// no map object): the order is dropped. The object found is kept in found.
bool Order_Target(const EventClass& event, int offset, TARGET& target, ObjectClass*& found)
{
    target = event.Word_At(offset);
    RTTIType kind = Target_Kind(target);
    if (kind == RTTI_NONE) {
        target = TARGET_NONE;
        return true;
    }
    if (kind == RTTI_CELL) return true;
    ObjectClass* object = Packed_As_Object(&event.Data[offset - 5]);
    if (object == nullptr || !object->IsActive || object->Strength == 0) return false;
    found = object;
    return true;
}

// Puts the sender's name into a message text in place of its "%s"; any
// other character, "%" included, stands for itself.
std::string Format_With_Name(const char* text, const char* name)
{
    std::string line;
    bool placed = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!placed && c[0] == '%' && c[1] == 's') {
            line += name;
            placed = true;
            ++c;
        } else {
            line += *c;
        }
    }
    return line;
}

void Megamission(const EventClass& event, TechnoClass* whom, HouseClass* sender, bool formation)
{
    if (whom == nullptr || !Obeys(whom, sender)) return;
    uint8_t mission = event.Byte_At(9);
    if (mission >= MISSION_COUNT) return;
    TARGET target = TARGET_NONE;
    TARGET destination = TARGET_NONE;
    ObjectClass* remembered = nullptr;
    if (!Order_Target(event, 10, target, remembered)) return;
    if (!Order_Target(event, 14, destination, remembered)) return;

    bool foot = Is_Foot_Kind(whom->What_Am_I());
    if (formation && foot) {
        FootClass* mover = static_cast<FootClass*>(whom);
        mover->IsFormation = 1;
        mover->FormationSpeed = event.Byte_At(18);
        mover->FormationMaxSpeed = event.Byte_At(19);
    }
    if (!whom->IsTethered) {
        int32_t dummy = 0;
        whom->Transmit_Message_With_Param(RADIO_OVER_OUT, dummy);
    }
    if (foot) {
        FootClass* mover = static_cast<FootClass*>(whom);
        if (!formation) mover->IsFormation = 0;
        TeamClass* team = mover->Team;
        if (team != nullptr) team->Remove_Member(mover);
    }
    // Only what the local player sees: the object of a friend's order
    // flashes.
    if (remembered != nullptr && PlayerPtr != nullptr && PlayerPtr->Is_Ally(whom)) remembered->Set_Flash(7);

    whom->Assign_Mission(MissionType(mission));
    if (mission == MISSION_GUARD_AREA && foot) {
        whom->Assign_Target(TARGET_NONE);
        whom->Assign_Destination(target);
        whom->ArchiveTarget = target;
    } else if (mission == MISSION_QMOVE && foot) {
        static_cast<FootClass*>(whom)->Queue_Navigation_Target(destination);
    } else {
        if (foot) static_cast<FootClass*>(whom)->Clear_Navigation_Queue();
        whom->Assign_Target(target);
        whom->Assign_Destination(destination);
    }
}

void Exit_Game()
{
    ThemePlayer.Queue_Theme(THEME_NONE);
    Silence_Speech();
    Speak(10);  // "BCT1"
    while (Speech_Busy()) Background_Service();
    GameRunning = false;
}

void Show_Special_Change(const HouseClass* sender)
{
    const char* text = Text_String(336);
    if (text == nullptr) text = "";
    std::string line = Format_With_Name(text, sender->Class->Name());
    MessageList.Add_Message(nullptr, 0, line.c_str(), sender->ColorScheme, 0x4046, 1200);
    Map.Mark_For_Redraw(false);
}

uint16_t Half_At(const EventClass& event, int offset)
{
    return uint16_t(event.Byte_At(offset) | event.Byte_At(offset + 1) << 8);
}

}  // namespace

void EventClass::Execute()
{
    HouseClass* sender = Event_House(ID);
    if (sender == nullptr) return;
    // The object the event names at byte 5, live or none.
    auto whom = [this]() -> TechnoClass* {
        TechnoClass* object = Packed_As_Techno(&Data[0]);
        return object != nullptr && object->IsActive ? object : nullptr;
    };

    switch (Type) {
    case ALLY: {
        HouseClass* other = HouseClass::Find_By_Type(int32_t(Word_At(5)));
        if (other == nullptr || other == sender) break;
        if (sender->Is_Ally(other)) {
            sender->Make_Enemy(other->Type_Number());
        } else {
            sender->Make_Ally(other->Type_Number());
        }
        break;
    }
    case MEGAMISSION: Megamission(*this, whom(), sender, false); break;
    case MEGAMISSION_FORMATION: Megamission(*this, whom(), sender, true); break;
    case IDLE: {
        TechnoClass* object = whom();
        if (object == nullptr || !Obeys(object, sender)) break;
        if (object->IsInLimbo || object->IsTethered || object->What_Am_I() == RTTI_BUILDING) break;
        int32_t dummy = 0;
        object->Transmit_Message_With_Param(RADIO_OVER_OUT, dummy);
        object->Assign_Destination(TARGET_NONE);
        object->Assign_Target(TARGET_NONE);
        object->Enter_Idle_Mode(false);
        if (Is_Foot_Kind(object->What_Am_I())) static_cast<FootClass*>(object)->Clear_Navigation_Queue();
        break;
    }
    case SCATTER: {
        TechnoClass* object = whom();
        if (object == nullptr || !Obeys(object, sender) || object->IsInLimbo || object->IsTethered) break;
        object->Scatter(0, true, false);
        break;
    }
    case DESTRUCT: sender->Set_Defeated(); break;
    case PLACE: {
        int kind = int8_t(Data[0]);
        int cell = int16_t(Half_At(*this, 6));
        if (!Is_Production_Kind(kind) || !Is_Cell(cell, true)) break;
        sender->Place_Produced_Object(RTTIType(kind), cell);
        break;
    }
    case OPTIONS:
        if (sender == PlayerPtr) PendingDialog = 1;
        break;
    case GAMESPEED: {
        int32_t speed = int32_t(Word_At(5));
        if (speed >= 0 && speed <= 7) PlayerOptions.GameSpeed = speed;
        break;
    }
    case PRODUCE: {
        int kind = int8_t(Data[0]);
        int32_t type = int32_t(Word_At(6));
        // The house asks whether the type exists and is its to produce.
        if (Is_Production_Kind(kind)) sender->Start_Production(RTTIType(kind), type);
        break;
    }
    case SUSPEND:
        if (Is_Production_Kind(int8_t(Data[0]))) sender->Hold_Production(RTTIType(int8_t(Data[0])));
        break;
    case ABANDON:
        if (Is_Production_Kind(int8_t(Data[0]))) sender->Abandon_Production(RTTIType(int8_t(Data[0])));
        break;
    case PRIMARY: {
        if (Target_Kind(Word_At(5)) != RTTI_BUILDING) break;
        TechnoClass* object = whom();
        if (object == nullptr || object->What_Am_I() != RTTI_BUILDING || !Obeys(object, sender)) break;
        static_cast<BuildingClass*>(object)->Toggle_Primary();
        break;
    }
    case SPECIAL_PLACE: {
        int weapon = int8_t(Data[0]);
        int cell = int16_t(Half_At(*this, 9));
        // The chronosphere's destination comes as a weapon of its own; the
        // sonar pulse aims at no cell.
        if (weapon < 0 || weapon > SPC_CHRONO2 || !Is_Cell(cell, weapon == SPC_SONAR)) break;
        sender->Place_Special_Blast(weapon, cell);
        break;
    }
    case EXIT:
        if (sender == PlayerPtr) Exit_Game();
        break;
    case ANIMATION: {
        int type = int8_t(Data[0]);
        int owner = int8_t(Data[1]);
        COORDINATE coord = Word_At(7);
        if (type < 0 || type >= ANIM_COUNT || (owner != -1 && !Is_House_Number(owner))) break;
        if (Coord_X(coord) >= MAP_CELL_W * 256 || Coord_Y(coord) >= MAP_CELL_H * 256) break;
        AnimClass* anim = new AnimClass(type, coord, 0, 1);
        if (anim != nullptr && owner != -1 && (PlayerPtr == nullptr || owner != PlayerPtr->Type_Number())) {
            anim->IsInvisible = 1;
        }
        break;
    }
    case REPAIR: {
        TechnoClass* object = whom();
        if (object != nullptr && Obeys(object, sender)) object->Repair(-1);
        break;
    }
    case SELL: {
        TechnoClass* object = whom();
        if (object == nullptr || !(object->House == sender)) break;
        if (object->What_Am_I() == RTTI_BUILDING) {
            object->Sell_Back(-1);
        } else if (object->What_Am_I() == RTTI_UNIT) {
            CELL cell = Cell_Of_Coord(object->Center_Coord());
            if (Is_Cell(cell, false) && Map[cell].Building_Here() != nullptr) object->Sell_Back(-1);
        }
        break;
    }
    case SELLCELL: {
        int cell = int16_t(Half_At(*this, 5));
        if (Is_Cell(cell, false)) sender->Sell_Wall_Cell(cell);
        break;
    }
    case SPECIAL:
        SpecialFlags = Word_At(5);
        Apply_Ore_Options();
        Show_Special_Change(sender);
        break;
    case RESPONSE_TIME:
        if (Byte_At(11) > 0) Session.MaxAhead = Byte_At(11);
        break;
    case ARCHIVE: {
        TechnoClass* object = whom();
        if (object == nullptr || !Obeys(object, sender)) break;
        TARGET target = TARGET_NONE;
        ObjectClass* found = nullptr;
        if (Order_Target(*this, 9, target, found)) object->ArchiveTarget = target;
        break;
    }
    case ADDPLAYER:
        // The block this event stood for travels beside the record; the
        // record's own bytes are never taken for its address.
        platform::Debug_Printf("ADDPLAYER EVENT!\n");
        break;
    case TIMING: {
        int rate = Half_At(*this, 5);
        int lead = Half_At(*this, 7);
        if (rate < 1 || rate > 60 || lead < 1 || lead > 255) break;
        Session.FrameRate = rate;
        Session.MaxAhead = lead;
        // A game from the chat program leads a frame more for every 70
        // seconds played.
        if ((SpecialFlags & 0x100) != 0) Session.MaxAhead += int(Results_Timer_Elapsed() / 4200);
        break;
    }
    case PROCESS_TIME:
        for (int i = 0; i < Session.Players.Count(); ++i) {
            NetNode* node = Session.Players[i];
            if (node != nullptr && node->HouseID == sender->Type_Number()) {
                node->LastHeard = Half_At(*this, 5);
                break;
            }
        }
        break;
    // Every machine saves the network game on the same frame.
    case SAVEGAME: Save_Network_Game(); break;
    // The rest carry nothing to do.
    case EMPTY:
    case DEPLOY:
    case FRAMESYNC:
    case MESSAGE:
    case FRAMEINFO:
    default: break;
    }
}
