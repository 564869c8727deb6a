// The first mission's bases as a network game reads and plays them: every
// machine reveals each building to its own player, so what follows must
// be the same whichever house that is. Played once with each house as the
// local player, the state sums agree frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "model/qvini.h"
#include "net/session.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "units/unit.h"

namespace {

// What a machine's game holds that the others must hold alike: each
// building's type, owner, place, strength, mission and whether it works,
// and each house's power, drain, storage, ore and money.
uint32_t Shared_State()
{
    uint32_t sum = StateCRC;
    testsupport::Add_Objects(sum, Buildings, [](const BuildingClass& b) {
        return std::vector<uint32_t>{uint32_t(b.HasBegunOperation), uint32_t(b.IsInLimbo)};
    });
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* h = Houses.Active_Ptr(i);
        for (int32_t value : {h->PowerOutput, h->PowerDrain, h->StorageCapacity, h->StoredOre, h->Credits}) {
            Add_CRC(sum, uint32_t(value));
        }
        Add_CRC(sum, h->BuildingTypesActive);
    }
    return sum;
}

// The mission read as a network game reads it, the local player the given
// house; then frames of the logic, each summed.
std::vector<uint32_t> Play_As(QVINIClass& ini, HousesType local, int frames)
{
    testsupport::Read_As_Network_Game(ini, local);
    return testsupport::Sum_Frames(frames, Shared_State);
}

TEST(KitNetwork, TheFirstMissionPlaysAlikeWhicheverHouseIsTheLocalPlayer)
{
    testsupport::KitGame game;
    ASSERT_TRUE(game.Started);
    Session.Type = GAME_IPX;
    QVINIClass ini;
    ASSERT_EQ(testsupport::Load_First_Mission(ini), QVINIClass::LOAD_OK);

    std::vector<uint32_t> greece = Play_As(ini, HOUSE_GREECE, 300);
    // Every building stood and began to work there.
    int standing = 0;
    for (int i = 0; i < Buildings.Count(); ++i) standing += Buildings.Active_Ptr(i)->HasBegunOperation ? 1 : 0;
    EXPECT_EQ(standing, int(std::size(datakit::KIT_PLAYER_STRUCTURES) + std::size(datakit::KIT_ENEMY_STRUCTURES) +
                            std::size(datakit::KIT_VILLAGE_STRUCTURES) + 1));  // and the burnt outpost
    for (HousesType local : {HOUSE_USSR, HOUSE_NEUTRAL}) {
        ASSERT_TRUE(testsupport::Same_Sums(greece, Play_As(ini, local, 300))) << "house " << int(local);
    }
}

}  // namespace
