// A four-house battle played by people (no production, selling or base
// building), and the same played by the computer, every combat object
// hunting, whose state sums are held in tables: the logic's speed-ups (the
// target searches, the path searches, what a departing object's holders
// let go of) must leave every frame of them as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "model/logic.h"
#include "shell/queue.h"
#include "support/battle.h"
#include "support/kitgame.h"

namespace {

constexpr testsupport::BattleSize BATTLE = testsupport::MAXIMA_BATTLE;
constexpr int FRAMES = 300;
constexpr int SUM_EVERY = 25;

// The running sums of frames 24, 49, ... 299 of the battle. When the
// logic's results change on purpose (a rule of combat or movement, the
// kit's rules or types), the failing test prints the new table to paste
// here.
constexpr uint32_t EXPECTED[FRAMES / SUM_EVERY] = {
    0xCD406923, 0x6C4E2683, 0x2D72F1A9, 0x8D358110, 0xA867875F, 0xEA56E560,
    0xD7AD005D, 0x05F2D063, 0xA6F59CD9, 0xD30F56E2, 0x097BB30C, 0xF003A829,
};
// The same battle played by the computer at its highest skill.
constexpr uint32_t EXPECTED_COMPUTER[FRAMES / SUM_EVERY] = {
    0xFD123C5C, 0xEA309D03, 0xFD9C5584, 0x97E770E5, 0x0F6F663C, 0xB4FF858D,
    0xFB61ED00, 0xD838C6C9, 0x68CE281C, 0x04F4F367, 0x6DEE1F03, 0x15A92C6E,
};

// What must stay of each combat object: its type, owner, place, strength
// and mission, its target and where it heads, its facing; the game's own
// sum (places of the layers' objects, the random numbers); the counts of
// shots and animations.
uint32_t Battle_State()
{
    uint32_t sum = StateCRC;
    auto techno = [](const auto& o) {
        return std::vector<uint32_t>{uint32_t(o.Target), uint32_t(o.IsInLimbo),
                                     uint32_t(o.PrimaryFacing.Current_Facing())};
    };
    auto foot = [&](const auto& o) {
        std::vector<uint32_t> more = techno(o);
        more.push_back(uint32_t(o.Destination));
        return more;
    };
    testsupport::Add_Objects(sum, Units, foot);
    testsupport::Add_Objects(sum, Infantry, foot);
    testsupport::Add_Objects(sum, Aircraft, foot);
    testsupport::Add_Objects(sum, Buildings, techno);
    Add_CRC(sum, uint32_t(Bullets.Count()));
    Add_CRC(sum, uint32_t(Anims.Count()));
    return sum;
}

class BattleSums : public testsupport::KitGameTest {};

// Plays the battle and holds its sums against the table.
void Play_Against(bool people, const uint32_t (&expected)[FRAMES / SUM_EVERY])
{
    const char* failure = testsupport::Start_Battle(BATTLE, people);
    ASSERT_EQ(failure, nullptr) << failure;
    const int combatants = Units.Count() + Infantry.Count() + Aircraft.Count() + Buildings.Count();
    std::vector<uint32_t> sums;
    uint32_t running = 0;
    for (uint32_t sum : testsupport::Sum_Frames(FRAMES, Battle_State)) {
        Add_CRC(running, sum);
        sums.push_back(running);
    }
    std::vector<uint32_t> taken;
    for (int f = SUM_EVERY - 1; f < FRAMES; f += SUM_EVERY) taken.push_back(sums[size_t(f)]);
    // A battle that fought: the test would hold nothing if nobody fell.
    const int left = Units.Count() + Infantry.Count() + Aircraft.Count() + Buildings.Count();
    EXPECT_LT(left, combatants * 9 / 10) << "from " << combatants;

    std::string table;
    for (uint32_t sum : taken) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X, ", unsigned(sum));
        table += text;
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        ASSERT_EQ(taken[i], expected[i]) << "the battle first parts from its table at frame "
                                         << (i + 1) * SUM_EVERY - 1 << "; the sums now: " << table;
    }
}

TEST_F(BattleSums, AHuntingBattlePlaysAsItAlwaysHas) { Play_Against(true, EXPECTED); }

TEST_F(BattleSums, AHuntingBattleOfComputerHousesPlaysAsItAlwaysHas) { Play_Against(false, EXPECTED_COMPUTER); }

}  // namespace
