// The order events' record and the outgoing ring.
#include <gtest/gtest.h>

#include "houses/house.h"
#include "model/combatfixture.h"
#include "shell/event.h"
#include "shell/loop.h"

namespace {

class Events : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFrame = Frame;
        SavedPlayer = PlayerPtr;
        OutList.Clear();
    }
    void TearDown() override
    {
        Frame = SavedFrame;
        PlayerPtr = SavedPlayer;
        OutList.Clear();
    }
    int32_t SavedFrame = 0;
    HouseClass* SavedPlayer = nullptr;
};

}  // namespace

TEST_F(Events, MissionRecordBytes)
{
    PlayerPtr = nullptr;
    Frame = 0x0ABCDEF1;  // wider than the 27 bits of the record
    EventClass event(0x04000012, MISSION_ATTACK, 0x09000345, 0x05000007);
    uint8_t bytes[EventClass::SIZE];
    event.Encode(bytes);
    const uint8_t expected[EventClass::SIZE] = {
        2,                       // MEGAMISSION
        0xF1, 0xDE, 0xBC, 0x02,  // frame 0x2BCDEF1, sender 0, not executed
        0x12, 0x00, 0x00, 0x04,  // whom
        1,                       // the mission
        0x45, 0x03, 0x00, 0x09,  // target
        0x07, 0x00, 0x00, 0x05,  // destination
        0, 0};
    for (int i = 0; i < EventClass::SIZE; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;

    EventClass formation(0x04000012, MISSION_MOVE, 0, 0x09000345, 3, 200);
    formation.Encode(bytes);
    EXPECT_EQ(bytes[0], EventClass::MEGAMISSION_FORMATION);
    EXPECT_EQ(bytes[9], MISSION_MOVE);
    EXPECT_EQ(bytes[18], 3);
    EXPECT_EQ(bytes[19], 200);

    // Read back, every field as it was.
    EventClass copy;
    copy.Decode(bytes);
    EXPECT_EQ(copy.Type, EventClass::MEGAMISSION_FORMATION);
    EXPECT_EQ(copy.Frame, 0x2BCDEF1u);
    EXPECT_EQ(copy.Word_At(14), 0x09000345u);
    EXPECT_EQ(copy.Byte_At(19), 200);
}

TEST_F(Events, SenderIsTheLowFourBitsOfThePlayersHouse)
{
    CombatWorld world;
    int32_t id = world.Player->ID;
    world.Player->ID = 18;  // a house beyond the four bits
    uint8_t bytes[EventClass::SIZE];
    EventClass(0, MISSION_MOVE, 0, 0).Encode(bytes);
    world.Player->ID = id;
    EXPECT_EQ(bytes[4] >> 3, 2);
    EXPECT_EQ(bytes[4] & 0x80, 0);
}

TEST_F(Events, TheRingTakesSixtyFourAndThenRefuses)
{
    PlayerPtr = nullptr;
    for (int i = 0; i < OUT_LIST_SIZE; ++i) ASSERT_TRUE(Queue_Mission_Event(TARGET(i), MISSION_MOVE, 0, 0));
    EXPECT_FALSE(Queue_Mission_Event(999, MISSION_MOVE, 0, 0));
    EXPECT_FALSE(Queue_Formation_Mission_Event(999, MISSION_MOVE, 0, 0, 2, 255));
    EXPECT_EQ(OutList.Count, OUT_LIST_SIZE);
    // Oldest first, and room again once one is taken.
    EXPECT_EQ(OutList.First().Word_At(5), 0u);
    ASSERT_TRUE(OutList.Next());
    EXPECT_EQ(OutList[0].Word_At(5), 1u);
    EXPECT_TRUE(Queue_Mission_Event(1000, MISSION_MOVE, 0, 0));
    EXPECT_EQ(OutList[OUT_LIST_SIZE - 1].Word_At(5), 1000u);
}
