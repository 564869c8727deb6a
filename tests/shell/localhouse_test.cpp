// The synchronised state of a network game does not depend on which house
// is the local one: the kit's skirmish map played in-process as a LAN game
// of two people and two computer players, once on the first player's
// machine and once on the second's, each frame's events executed as every
// machine's lockstep executes them (both players' random orders, stamped
// for the frame). The state sums of every frame agree. Played again with
// every house the computer's, the same holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "houses/house.h"
#include "model/logic.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "support/kitgame.h"
#include "model/techno.h"
#include "units/unit.h"

namespace {

constexpr int FRAMES = 1500;

// The lockstep's state sum, and beside it what it leaves out but a
// machine's game follows from: each house's money and power, each
// object's strength and mission.
uint32_t Game_Sum()
{
    Sum_Game_State();
    uint32_t sum = StateCRC;
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* house = Houses.Active_Ptr(i);
        Add_CRC(sum, uint32_t(house->Credits) + uint32_t(house->StoredOre) + uint32_t(house->PowerOutput - house->PowerDrain));
    }
    for (int i = 0; i < Logic.Count(); ++i) {
        const ObjectClass* object = Logic[i];
        if (object == nullptr) continue;
        Add_CRC(sum, uint32_t(object->Strength));
        if (auto* techno = dynamic_cast<const TechnoClass*>(object)) Add_CRC(sum, uint32_t(techno->Mission));
    }
    return sum;
}

class LocalHouse : public testsupport::KitGameTest {
public:
    ~LocalHouse() override
    {
        Session.Type = GAME_NORMAL;
        OutList.Clear();
        DoList.Clear();
    }

    // The game from the machine of the player local (0 or 1); with people
    // false both players' houses go to the computer on frame 0, as when
    // both have left. The state sum of every frame.
    std::vector<uint32_t> Play(int local, bool people)
    {
        Session.Free_Lists();
        // "Ann" takes the first multiplayer house by her colour on both
        // machines; the session's first entry is the local player.
        NetNode* ann = new NetNode;
        std::snprintf(ann->Name, sizeof ann->Name, "Ann");
        ann->Color = 1;
        ann->Side = HOUSE_GREECE;
        NetNode* bea = new NetNode;
        std::snprintf(bea->Name, sizeof bea->Name, "Bea");
        bea->Color = 3;
        bea->Side = HOUSE_USSR;
        Session.Players.Add(local == 0 ? ann : bea);
        Session.Players.Add(local == 0 ? bea : ann);
        Session.NumPlayers = 2;
        Session.AIPlayers = 2;
        Session.Credits = 10000;
        Session.Bases = true;
        Session.UnitCount = 6;
        BuildLevel = 10;
        Session.Type = GAME_IPX;
        Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
        GameRunning = true;
        OutList.Clear();
        DoList.Clear();
        CurrentScenario.SyncRandom.Seed = 4711;
        // Every machine starts the game on frame 0, as the game's start
        // sets it: timers set while the scenario is read count from it.
        Frame = 0;
        EXPECT_TRUE(Begin("SCM01EA.INI"));
        HouseClass* players[2] = {HouseClass::Find_By_Type(HOUSE_MULTI1), HouseClass::Find_By_Type(HOUSE_MULTI2)};
        EXPECT_EQ(PlayerPtr, players[local]);
        if (!people) {
            for (HouseClass* house : players) {
                house->IsHuman = 0;
                house->IQ = Rules.MaxIQ;
            }
        }
        std::mt19937 orders(99);
        std::vector<uint32_t> sums;
        for (; Frame < FRAMES && GameRunning; ++Frame) {
            Logic.Process();
            if (people && Frame % 15 == 0) {
                for (HouseClass* house : players) {
                    std::vector<UnitClass*> own;
                    for (int i = 0; i < Units.Count(); ++i) {
                        if (Units.Active_Ptr(i)->House == house) own.push_back(Units.Active_Ptr(i));
                    }
                    if (own.empty()) continue;
                    UnitClass* unit = own[orders() % own.size()];
                    int x = Map.PlayfieldX + int(orders() % uint32_t(Map.PlayfieldWidth));
                    int y = Map.PlayfieldY + int(orders() % uint32_t(Map.PlayfieldHeight));
                    EventClass order(As_Target(unit), orders() % 3 == 0 ? MISSION_HUNT : MISSION_MOVE, TARGET_NONE,
                                     Cell_As_Target(CELL(x + MAP_CELL_W * y)));
                    order.Frame = uint32_t(Frame);
                    order.ID = uint32_t(house->ID);
                    DoList.Add(order);
                }
            }
            sums.push_back(Game_Sum());
            EXPECT_TRUE(Execute_Due_Events(Session.PlayerSlots, HOUSE_MULTI1));
            Purge_DoList();
        }
        return sums;
    }
};

// The first frame the two machines part at, or -1.
int First_Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return int(i);
    }
    return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

TEST_F(LocalHouse, BothPlayersMachinesComputeTheSameGame)
{
    std::vector<uint32_t> first = Play(0, true);
    std::vector<uint32_t> second = Play(1, true);
    ASSERT_EQ(first.size(), size_t(FRAMES));
    EXPECT_EQ(First_Difference(first, second), -1);
}

TEST_F(LocalHouse, WithEveryHouseTheComputersTheMachinesStillAgree)
{
    std::vector<uint32_t> first = Play(0, false);
    std::vector<uint32_t> second = Play(1, false);
    ASSERT_EQ(first.size(), size_t(FRAMES));
    EXPECT_EQ(First_Difference(first, second), -1);
}

}  // namespace
