// The order events' record and the outgoing ring.
#include <gtest/gtest.h>

#include <vector>

#include "houses/house.h"
#include "model/combatfixture.h"
#include "shell/event.h"
#include "shell/loop.h"

namespace {

// Building an event reads the global Frame and the player's house, so both are saved and put back.
// The outgoing ring is global too and is emptied on both sides of each test.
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
    // Masked with 0x07FFFFFF it becomes 0x02BCDEF1, stored low byte first; the null player makes
    // the sender 0, which leaves the top five bits clear.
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

    // The formation record keeps the mission's layout up to byte 17 and puts its two extra values,
    // 3 and 200, in bytes 18 and 19.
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
    // Offsets count from the start of the record, type byte included: the destination fills bytes
    // 14 to 17.
    EXPECT_EQ(copy.Word_At(14), 0x09000345u);
    EXPECT_EQ(copy.Byte_At(19), 200);
}

TEST_F(Events, TheSenderTakesTheFrameWordsTopFiveBitsSoThatEveryMultiplayerHouseIsTold)
{
    CombatWorld world;
    int32_t id = world.Player->ID;
    // 19 is 10011 in binary and needs all five bits; a four-bit field would give 3. The
    // constructor takes the sender from the player's house, so the ID is changed only while the
    // event is built.
    world.Player->ID = 19;  // the eighth multiplayer house
    uint8_t bytes[EventClass::SIZE];
    EventClass event(0, MISSION_MOVE, 0, 0);
    world.Player->ID = id;
    // Executed or not is the machine's own: it never travels.
    event.IsExecuted = 1;
    event.Encode(bytes);
    // Byte 4 holds the sender in its upper five bits and the frame's top three bits below, so the
    // shift by 3 leaves just the sender.
    EXPECT_EQ(bytes[4] >> 3, 19);
    EventClass copy;
    copy.Decode(bytes);
    EXPECT_EQ(copy.ID, 19u);
    EXPECT_EQ(copy.IsExecuted, 0u);
    EXPECT_EQ(copy.Frame, event.Frame);
}

// Each order carries its own number as the unit it is for, so the word at byte 5 tells which entry
// stands where in the ring.
TEST_F(Events, TheRingTakesSixtyFourAndThenRefuses)
{
    PlayerPtr = nullptr;
    for (int i = 0; i < OUT_LIST_SIZE; ++i) ASSERT_TRUE(Queue_Mission_Event(TARGET(i), MISSION_MOVE, 0, 0));
    EXPECT_FALSE(Queue_Mission_Event(999, MISSION_MOVE, 0, 0));
    EXPECT_FALSE(Queue_Formation_Mission_Event(999, MISSION_MOVE, 0, 0, 2, 255));
    EXPECT_EQ(OutList.Count, OUT_LIST_SIZE);
    // Oldest first, and room again once one is taken.
    EXPECT_EQ(OutList.First().Word_At(5), 0u);
    // Next drops the oldest entry, and indexes count from the oldest one left: order 1 moves to
    // index 0, and the newly queued 1000 lands at the last index.
    ASSERT_TRUE(OutList.Next());
    EXPECT_EQ(OutList[0].Word_At(5), 1u);
    EXPECT_TRUE(Queue_Mission_Event(1000, MISSION_MOVE, 0, 0));
    EXPECT_EQ(OutList[OUT_LIST_SIZE - 1].Word_At(5), 1000u);
}

// The casts in the table matter: the argument types choose the constructor, and with it how many
// bytes are written. A cell given as int32_t -1 still goes out as two bytes, 0xFF 0xFF, while the
// game speed's -2 takes four.
TEST_F(Events, EachBuilderLaysOutItsData)
{
    PlayerPtr = nullptr;
    Frame = 77;
    struct Case {
        const char* What;
        EventClass Event;
        EventClass::EventType Type;
        std::vector<uint8_t> Data;  // from byte 5 on
    } cases[] = {
        {"ally", EventClass(EventClass::ALLY, int32_t(0x01020304)), EventClass::ALLY, {4, 3, 2, 1}},
        {"game speed", EventClass(EventClass::GAMESPEED, int32_t(-2)), EventClass::GAMESPEED, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"idle", EventClass(EventClass::IDLE, TARGET(0x1C000005)), EventClass::IDLE, {5, 0, 0, 0x1C}},
        {"sell cell", EventClass(EventClass::SELLCELL, int16_t(0x1234)), EventClass::SELLCELL, {0x34, 0x12}},
        {"archive", EventClass(EventClass::ARCHIVE, TARGET(0x1C000005), TARGET(0x09012345)), EventClass::ARCHIVE,
         {5, 0, 0, 0x1C, 0x45, 0x23, 0x01, 0x09}},
        {"produce", EventClass(EventClass::PRODUCE, int8_t(RTTI_UNITTYPE), int32_t(3)), EventClass::PRODUCE,
         {RTTI_UNITTYPE, 3, 0, 0, 0}},
        {"place nowhere", EventClass(EventClass::PLACE, int8_t(RTTI_BUILDING), int32_t(-1)), EventClass::PLACE,
         {RTTI_BUILDING, 0xFF, 0xFF}},
        {"special place", EventClass(EventClass::SPECIAL_PLACE, int32_t(2), int16_t(300)),
         EventClass::SPECIAL_PLACE, {2, 0, 0, 0, 0x2C, 0x01}},
        {"animation", EventClass(int8_t(12), int8_t(-1), COORDINATE(0x11223344)), EventClass::ANIMATION,
         {12, 0xFF, 0x44, 0x33, 0x22, 0x11}},
        {"special options", EventClass(uint32_t(0x00000113)), EventClass::SPECIAL, {0x13, 0x01, 0, 0}},
        {"exit", EventClass(EventClass::EXIT), EventClass::EXIT, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        uint8_t bytes[EventClass::SIZE];
        c.Event.Encode(bytes);
        EXPECT_EQ(bytes[0], c.Type);
        // Frame 77 fits in the lowest byte, so byte 4 is 0 as long as the sender is 0 too.
        EXPECT_EQ(bytes[1], 77);
        EXPECT_EQ(bytes[4], 0);
        // Only the listed bytes are compared; for the exit event, which has no data, the header
        // checks are all there is.
        for (size_t i = 0; i < c.Data.size(); ++i) EXPECT_EQ(bytes[5 + i], c.Data[i]) << "byte " << 5 + i;
        // The network form carries at least the bytes each builder writes.
        EXPECT_GE(EventDataSize[c.Type], int(c.Data.size()));
    }
    // Bytes 5 to 19 make 15: whom 4, mission 1, target 4, destination 4 and the two formation
    // bytes.
    EXPECT_EQ(EventDataSize[EventClass::MEGAMISSION_FORMATION], 15);
    EXPECT_EQ(EventDataSize[EventClass::LAST_EVENT], 0);
}

// Both events are queued without data of their own, and they must come out in the order they went
// in.
TEST_F(Events, OptionsAndExitGoToTheRing)
{
    PlayerPtr = nullptr;
    EXPECT_TRUE(Queue_Options_Event());
    EXPECT_TRUE(Queue_Exit_Event());
    ASSERT_EQ(OutList.Count, 2);
    EXPECT_EQ(OutList[0].Type, EventClass::OPTIONS);
    EXPECT_EQ(OutList[1].Type, EventClass::EXIT);
}
