// The first mission's bases as a network game reads and plays them: every
// machine reveals each building to its own player, so what follows must
// be the same whichever house that is. Played once with each house as the
// local player, the state sums agree frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffstraw.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "shell/shellfixture.h"
#include "terrain/overlay.h"
#include "terrain/terrain.h"
#include "tools/datakit/scenarios.h"
#include "units/unit.h"

namespace {

int Quiet_Box(const char*, const char*, unsigned) { return platform::IDYES; }

// What a machine's game holds that the others must hold alike: each
// building's type, owner, place, strength, mission and whether it works,
// and each house's power, drain, storage, ore and money.
uint32_t Shared_State()
{
    uint32_t sum = StateCRC;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* b = Buildings.Active_Ptr(i);
        for (uint32_t value : {uint32_t(b->Class->ID), uint32_t(b->Owner()), uint32_t(b->Coord), uint32_t(b->Strength),
                               uint32_t(b->Mission), uint32_t(b->HasBegunOperation), uint32_t(b->IsInLimbo)}) {
            Add_CRC(sum, value);
        }
    }
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* h = Houses.Active_Ptr(i);
        for (int32_t value : {h->PowerOutput, h->PowerDrain, h->StorageCapacity, h->StoredOre, h->Credits}) {
            Add_CRC(sum, uint32_t(value));
        }
        Add_CRC(sum, h->BuildingTypesActive);
    }
    return sum;
}

// The mission's sections read as a network game reads them, the three
// houses owning buildings all people's, the local player the given one;
// then frames of the logic, each summed.
std::vector<uint32_t> Play_As(QVINIClass& ini, HousesType local, int frames)
{
    Clear_Scenario();
    Frame = 0;
    CurrentScenario.SyncRandom.Seed = 4711;
    ++ScenarioInitDepth;
    HouseClass::Read_Scenario_Section(ini);
    for (HousesType type : {HOUSE_GREECE, HOUSE_USSR, HOUSE_NEUTRAL}) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        EXPECT_NE(house, nullptr);
        if (house != nullptr) house->IsHuman = house->IsPlayerControl = 1;
    }
    PlayerPtr = HouseClass::Find_By_Type(local);
    EXPECT_TRUE(Map.Read_Scenario_Section(ini));
    TerrainClass::Read_Scenario_Section(ini);
    UnitClass::Read_Scenario_Section(ini);
    BuildingClass::Read_Scenario_Section(ini);
    OverlayClass::Read_Scenario_Section(ini);
    --ScenarioInitDepth;
    std::vector<uint32_t> sums;
    for (int f = 0; f < frames; ++f) {
        Logic.Process();
        Sum_Game_State();
        sums.push_back(Shared_State());
        ++Frame;
    }
    return sums;
}

TEST(KitNetwork, TheFirstMissionPlaysAlikeWhicheverHouseIsTheLocalPlayer)
{
    GameScreen screen;
    ASSERT_TRUE(Initialize_Game());
    platform::MessageBoxHook old = platform::Set_Message_Box_Hook(Quiet_Box);
    GameType type = Session.Type;
    Session.Type = GAME_IPX;
    GameRunning = true;
    std::string text = datakit::Campaign_Scenario_Text(false);
    QVINIClass ini;
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_EQ(ini.Load_Checked(straw, false), QVINIClass::LOAD_OK);

    std::vector<uint32_t> greece = Play_As(ini, HOUSE_GREECE, 300);
    // Every building stood and began to work there.
    int standing = 0;
    for (int i = 0; i < Buildings.Count(); ++i) standing += Buildings.Active_Ptr(i)->HasBegunOperation ? 1 : 0;
    EXPECT_EQ(standing, int(std::size(datakit::KIT_PLAYER_STRUCTURES) + std::size(datakit::KIT_ENEMY_STRUCTURES) +
                            std::size(datakit::KIT_VILLAGE_STRUCTURES) + 1));  // and the burnt outpost
    for (HousesType local : {HOUSE_USSR, HOUSE_NEUTRAL}) {
        std::vector<uint32_t> other = Play_As(ini, local, 300);
        ASSERT_EQ(other.size(), greece.size());
        for (size_t f = 0; f < other.size(); ++f) {
            ASSERT_EQ(other[f], greece[f]) << "house " << int(local) << " first differs at frame " << f;
        }
    }
    Clear_Scenario();
    // The logic ran here without the game loop, whose end-of-frame step
    // would have taken the end of the game the houses asked for: the next
    // game must not start won or lost.
    PlayerWins = PlayerLoses = PlayerRestarts = false;
    Frame = 0;
    Session.Type = type;
    GameRunning = false;
    platform::Set_Message_Box_Hook(old);
}

}  // namespace
