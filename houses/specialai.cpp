// The special weapons of a house at work: granted and taken away by the
// buildings the house has, charged and held while power is short, fired at a
// cell by the player's order (a command event, so every machine of a game
// fires on the same frame) or by the computer player.
#include <cstdint>

#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "shell/gameassert.h"
#include "units/vessel.h"

namespace {

constexpr int SUBMARINE = 0;
// Frames a submarine the sonar pulse forced up waits before it may dive.
constexpr uint32_t SONAR_DIVE_DELAY = 225;

}  // namespace

void HouseClass::Special_Weapons_AI()
{
    GAME_ASSERT(IsActive);
}

void HouseClass::Special_Weapon_AI(SpecialWeaponType /*weapon*/)
{
    GAME_ASSERT(IsActive);
}

bool HouseClass::Place_Special_Blast(int weapon, int /*cell*/)
{
    GAME_ASSERT(IsActive);
    if (weapon == SPC_SONAR) {
        // The sonar pulse needs no target: every submarine surfaces.
        SpecialWeaponClass& sonar = SpecialWeapons[SPC_SONAR];
        if (!sonar.Is_Present() || !sonar.Is_Ready()) return true;
        sonar.Discharged(this == PlayerPtr);
        for (int i = 0; i < Vessels.Count(); ++i) {
            VesselClass* ship = Vessels.Active_Ptr(i);
            if (ship->IsActive && ship->Class.Is_Valid() && ship->Class->ID == SUBMARINE) {
                // Forced up, a submarine may not dive again for a while.
                ship->DiveTimer = SONAR_DIVE_DELAY;
                ship->Start_Uncloak();
            }
        }
        HasPulsedSonar = 1;
        // Only the player's own screen shows it: the ring over the radar and
        // the weapon's icon drawn again.
        if (this == PlayerPtr) {
            Map.Start_Pulse();
            Map.Column[SidebarClass::Which_Column(RTTI_SPECIAL)].Flag_To_Redraw();
            Map.Mark_For_Redraw(false);
        }
        IsSidebarDirty = 1;
    }
    return true;
}
