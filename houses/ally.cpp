// Alliances: each house keeps the set of house types it counts as allies.
// An alliance is one-sided when it is made and mutual when it ends.
#include "buildings/building.h"
#include "houses/house.h"
#include "editor/mapedit.h"
#include "model/logic.h"
#include "model/techno.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/debug.h"
#include "shell/format.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/textstring.h"
#include "ui/msglist.h"

namespace {

constexpr int TXT_HAS_ALLIED = 324;
constexpr int TXT_AT_WAR = 325;
constexpr uint32_t ALLIANCE_MESSAGE_STYLE = 0x4046;

bool Is_Multiplayer() { return Session.Type != GAME_NORMAL; }

// The debug switch is one machine's own: only in a single-player game may
// it change what the game logic does.
bool Debug_Logic() { return DebugEnabled && !Is_Multiplayer(); }

// A house number that names no house is refused; 255 is the "none" every
// caller may pass and says nothing.
bool Accept_House(int house, const char* what, int self)
{
    if (Is_House_Number(house)) return true;
    if (house != HOUSE_NO_HOUSE) platform::Debug_Printf("House %d: %s of house %d refused\n", self, what, house);
    return false;
}

const char* Name_Of(int house)
{
    const HouseClass* other = HouseClass::Find_By_Type(house);
    if (other != nullptr) return other->PlayerName;
    const HouseTypeClass* type = HouseTypeClass::By_Index(house);
    return type != nullptr ? type->IniName : "";
}

// The message of an alliance made or ended: the two player names, this
// house's first, put into the text's two %s; any other text is shown as it
// stands.
void Show_Alliance_Message(const HouseClass& house, int other, int text, int timeout)
{
    std::string line = Format_Text(Text_String(text), static_cast<const char*>(house.PlayerName), Name_Of(other));
    MessageList.Add_Message(nullptr, 0, line.c_str(), house.ColorScheme, ALLIANCE_MESSAGE_STYLE, timeout);
    Map.Mark_For_Redraw(true);
}

}  // namespace

bool HouseClass::Is_Ally(int house) const
{
    return (Allies & House_Bit(house)) != 0;
}

bool HouseClass::Is_Ally(const HouseClass* house) const
{
    return house != nullptr && Is_Ally(house->Class.ID);
}

bool HouseClass::Is_Ally(const ObjectClass* object) const
{
    return object != nullptr && Is_Ally(object->Owner());
}

void HouseClass::Make_Ally(int house)
{
    GAME_ASSERT(IsActive);
    if (!Accept_House(house, "alliance", Class.ID) || Is_Ally(house)) return;
    bool setting_up = ScenarioInitDepth != 0;
    if (!setting_up && (IsDefeated || house == HOUSE_SPECIAL)) return;

    Allies |= House_Bit(house);
    if (setting_up) Settings.Allies |= House_Bit(house);

    // A house's alliance with itself is no news.
    if (house == Class.ID) return;

    if (Debug_Logic()) {
        HouseClass* other = Find_By_Type(house);
        if (other != nullptr && !other->Is_Ally(this)) other->Make_Ally(Class.ID);
    }

    if ((Debug_Logic() || Is_Multiplayer()) && !setting_up) {
        // Its objects stop fighting the new ally.
        for (int index = 0; index < Logic.Count(); ++index) {
            ObjectClass* object = Logic[index];
            if (object == nullptr || !object->IsActive || object->IsInLimbo || object->Owner() != Class.ID) continue;
            if (!Is_Combat_Kind(object->What_Am_I())) continue;
            TechnoClass* techno = static_cast<TechnoClass*>(object);
            TechnoClass* target = As_Techno(techno->Target);
            if (target != nullptr && Is_Ally(target)) techno->Target = TARGET_NONE;
        }
        // Allied with the player: the player sees its base.
        if (Rules.IsAllyReveal && PlayerPtr != nullptr && house == PlayerPtr->Class.ID) {
            for (int index = 0; index < Buildings.Count(); ++index) {
                BuildingClass* building = Buildings.Active_Ptr(index);
                if (!building->IsActive || building->IsInLimbo || building->House != this) continue;
                Map.Reveal_Area(Cell_Of_Coord(building->Center_Coord()), building->Techno_Type_Class().Sight,
                                PlayerPtr, false);
            }
        }
        Show_Alliance_Message(*this, house, TXT_HAS_ALLIED, 1200);
    }
}

void HouseClass::Make_Enemy(int house)
{
    GAME_ASSERT(IsActive);
    if (!Accept_House(house, "war", Class.ID) || !Is_Ally(house)) return;
    // A house never turns on itself.
    if (house == Class.ID) return;
    bool setting_up = ScenarioInitDepth != 0;

    Allies &= ~House_Bit(house);
    if (setting_up) Settings.Allies &= ~House_Bit(house);

    HouseClass* other = Find_By_Type(house);
    if (other != nullptr && other->Is_Ally(this)) {
        other->Allies &= ~House_Bit(Class.ID);
        if (setting_up) other->Settings.Allies &= ~House_Bit(Class.ID);
    }

    if ((Debug_Logic() || Is_Multiplayer()) && !setting_up) Show_Alliance_Message(*this, house, TXT_AT_WAR, 600);
}
