// Production factories over real houses: the money paid stage by stage,
// the rate from the build time, the house's power and the difficulty,
// waiting for money, hold, refund, completion and the saved record.
#include "houses/factory.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/combatfixture.h"
#include "model/saveload.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "units/unit.h"

namespace {

constexpr int JEEP = 2;

// Each test runs on its own fixture object, and the destructor removes whatever factories and
// units are left, so a test may end without deleting its factory.
class Factories_ : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so SavedRules copies Rules after World has
    // been built, and the destructor puts back that state.
    Factories_() : SavedRules(Rules)
    {
        GameRunning = true;
        // With BuildSpeed at 1.0 an item takes about 0.9 frames for each unit of cost. A cost of
        // 1000 gives 900 frames, which keeps the expected rates easy to work out.
        Rules.BuildSpeed = FixedClass(1, 1);
        World.Player->Credits = 100000;
        Type = UnitTypeClass::Type_By_Index(JEEP);
    }
    ~Factories_() override
    {
        // Factories go before units: one still in production holds an object from the Units heap
        // and must not be left pointing at a deleted unit.
        FactoryClass::Clear_All();
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        GameRunning = false;
        Rules = SavedRules;
    }

    // A factory set up for the jeep at a price for the player.
    FactoryClass* Prepared(int cost, HouseClass* house = nullptr)
    {
        // The price has to be on the type before Set, which takes the balance from it. It stays
        // there until the next call writes another.
        Type->Cost = cost;
        FactoryClass* factory = new FactoryClass;
        EXPECT_NE(factory, nullptr);
        // A fatal ASSERT returns without a value, so it cannot be used in a function that returns
        // a pointer; EXPECT can.
        EXPECT_TRUE(factory->Set(Type, house != nullptr ? house : World.Player));
        return factory;
    }
    // Frames pass, the factory stepping once in each.
    static void Run(FactoryClass* factory, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // The frame number is raised before the step, so a stage with a rate of 16 is reached
            // on the sixteenth step after the last one.
            ++Frame;
            factory->Per_Tick_Logic();
        }
    }
    // The money each stage took, stage by stage, until the end.
    std::vector<int> Payments(FactoryClass* factory)
    {
        // One slot for each stage number from 0 up to and including FACTORY_STAGES. The -1 marks a
        // stage that was never seen, which a payment of 0 could not do.
        std::vector<int> paid(FACTORY_STAGES + 1, -1);
        // The guard ends the loop if production stalls, for example for lack of money, so a broken
        // factory fails the checks instead of hanging the test.
        for (int guard = 0; guard < 100000 && !factory->Has_Completed(); ++guard) {
            int before = World.Player->Available_Money();
            Run(factory, 1);
            // Stage_Changed clears its flag as it is read, so a stage is recorded once. Start
            // raises the flag too, so at a rate above 1 the first read fills slot 0.
            if (factory->Stage_Changed()) paid[factory->Completion()] = before - World.Player->Available_Money();
        }
        return paid;
    }

    CombatWorld World;
    RulesClass SavedRules;
    UnitTypeClass* Type;
};

TEST_F(Factories_, TheBalanceIsPaidInEvenSharesAndTheLastStageCostsNothing)
{
    struct Case {
        int Balance;
        int Before;  // stages 1 .. Before - 1 pay Low, Before .. 53 pay High
        int Low;
        int High;
    };
    // Each share is the balance left divided by the stages left to pay. For 100 the first is 100 /
    // 53 = 1; after six such shares 94 is left for 47 stages, so the rest pay 2: 6 + 94 = 100.
    const Case cases[] = {{530, 54, 10, 10}, {100, 7, 1, 2}, {54, 53, 1, 2}, {0, 54, 0, 0}};
    for (const Case& c : cases) {
        FactoryClass* factory = Prepared(c.Balance);
        EXPECT_EQ(factory->Balance, c.Balance);
        EXPECT_EQ(factory->Get_Object()->PurchasePrice, c.Balance);
        ASSERT_TRUE(factory->Start());
        // Start only checks that a share can be paid and takes nothing, so the whole balance is
        // still to come out of this sum.
        int money = World.Player->Available_Money();
        std::vector<int> paid = Payments(factory);
        for (int stage = 1; stage < FACTORY_STAGES; ++stage) {
            EXPECT_EQ(paid[stage], stage < c.Before ? c.Low : c.High) << c.Balance << " stage " << stage;
        }
        EXPECT_EQ(paid[FACTORY_STAGES], 0) << c.Balance;
        EXPECT_EQ(money - World.Player->Available_Money(), c.Balance);
        EXPECT_EQ(factory->Balance, 0);
        // Finished: suspended, not running, and it cannot be started again.
        EXPECT_TRUE(factory->IsSuspended);
        EXPECT_FALSE(factory->Is_Running());
        EXPECT_FALSE(factory->Start());
        // Far more frames than any rate used here, to show that a finished factory does not step
        // past its last stage.
        Run(factory, 300);
        EXPECT_EQ(factory->Completion(), FACTORY_STAGES);
        delete factory;
    }
}

TEST_F(Factories_, TheCostBiasSetsThePrice)
{
    World.Player->CostBias = FixedClass(3, 2);
    FactoryClass* factory = Prepared(301);
    EXPECT_EQ(factory->Balance, 452);  // (301 * 384 + 128) >> 8
    // Before the first stage the divisor is all 54 stages, giving 8. When stage 1 is paid the
    // divisor is already 53, because the last stage is free.
    EXPECT_EQ(factory->Cost_Per_Tick(), 452 / 54);
    delete factory;
}

TEST_F(Factories_, TheRateComesFromBuildTimePowerAndDifficulty)
{
    struct Case {
        const char* What;
        int Cost;        // build time: 90% of it (BuildSpeed 1)
        int Output;      // power
        int Drain;
        bool Human;
        int IQ;
        bool Slowdown;
        int Rate;
    };
    // The rate is the build time divided by 54 stages, rounded down and kept within 1 to 255.
    // Power below one sixteenth counts as one sixteenth: for a cost of 100 that is about 90 * 16 =
    // 1440 frames, or 26 a stage.
    const Case cases[] = {
        {"quick: at least a frame a stage", 10, 0, 0, true, 0, false, 1},
        {"900 frames", 1000, 0, 0, true, 0, false, 16},  // 900 / 54
        {"capped at 255", 20000, 0, 0, true, 0, false, 255},
        {"half power: twice as long", 1000, 50, 100, true, 0, false, 33},  // (230400 + 128) / 128 / 54
        {"a sixteenth", 1000, 1, 16, true, 0, false, 255},
        {"below a sixteenth builds as at a sixteenth", 100, 1, 32, true, 0, false, 26},
        {"exactly a sixteenth", 100, 1, 16, true, 0, false, 26},
        {"no power at all", 100, 0, 16, true, 0, false, 26},
        {"computer, IQ 0, slowed: twice as long", 1000, 0, 0, false, 0, true, 33},
        {"computer, top IQ, slowed: as given", 1000, 0, 0, false, 5, true, 16},
        {"computer, not slowed", 1000, 0, 0, false, 0, false, 16},
        {"a person is never slowed", 1000, 0, 0, true, 0, true, 16},
    };
    for (const Case& c : cases) {
        HouseClass* house = World.Player;
        house->PowerOutput = c.Output;
        house->PowerDrain = c.Drain;
        house->IsHuman = c.Human;
        house->IQ = c.IQ;
        Rules.MaxIQ = 5;
        // The slowdown belongs to the row of the house's own difficulty, so the row is looked up
        // through the house and not by a fixed number.
        Rules.Diff[house->Difficulty].IsBuildSlowdown = c.Slowdown;
        FactoryClass* factory = Prepared(c.Cost);
        ASSERT_TRUE(factory->Start()) << c.What;
        EXPECT_EQ(factory->Rate, c.Rate) << c.What;
        // Each stage waits its rate.
        int stage = factory->Completion();
        // One frame short of the rate nothing may move; the next frame must bring exactly one
        // stage. Together the two runs fix the rate from both sides.
        Run(factory, c.Rate - 1);
        EXPECT_EQ(factory->Completion(), stage) << c.What;
        Run(factory, 1);
        EXPECT_EQ(factory->Completion(), stage + 1) << c.What;
        delete factory;
    }
}

TEST_F(Factories_, AHouseShortOfMoneyWaitsStageByStage)
{
    World.Player->Credits = 8;
    FactoryClass* factory = Prepared(530);
    // Even the first share cannot be paid.
    EXPECT_FALSE(factory->Start());
    // The first share is 530 / 54 = 9, one more than the 8 credits. The refused Start leaves the
    // factory suspended, so it can be tried again.
    EXPECT_TRUE(factory->IsSuspended);
    World.Player->Credits = 25;
    ASSERT_TRUE(factory->Start());
    // At 8 frames a stage, 100 frames give a dozen chances to pay. Two shares of 10 bring 25
    // credits down to 5; the third cannot be paid, so the stage and the balance stay where they
    // are.
    Run(factory, 100);
    EXPECT_EQ(factory->Completion(), 2);
    EXPECT_EQ(World.Player->Available_Money(), 5);
    EXPECT_EQ(factory->Balance, 510);
    // Money arrives: production goes on at its next stage time.
    World.Player->Credits += 10;
    Run(factory, factory->Rate);
    EXPECT_EQ(factory->Completion(), 3);
    EXPECT_EQ(World.Player->Available_Money(), 5);
}

TEST_F(Factories_, AbandonRefundsWhatWasPaid)
{
    World.Player->CostBias = FixedClass(5, 4);
    FactoryClass* factory = Prepared(1000);  // 1250 with the bias
    ASSERT_TRUE(factory->Start());
    int money = World.Player->Available_Money();
    while (factory->Completion() < 20) Run(factory, 1);
    // By stage 20 each share was 1250 / 53 = 23 rounded down, so 20 * 23 = 460 has been paid and
    // 790 is still owed.
    int paid = money - World.Player->Available_Money();
    EXPECT_EQ(paid, 1250 - factory->Balance);
    EXPECT_GT(paid, 0);
    int units = Units.Count();
    // The refund goes into the credits even when ore money paid.
    World.Player->Credits = 0;
    EXPECT_TRUE(factory->Abandon());
    EXPECT_EQ(World.Player->Credits, paid);
    // The unfinished unit is destroyed together with the production, not left in the heap.
    EXPECT_EQ(Units.Count(), units - 1);
    EXPECT_EQ(factory->Get_Object(), nullptr);
    EXPECT_EQ(factory->Completion(), 0);
    EXPECT_TRUE(factory->Stage_Changed());
    // Idle: nothing more to give up.
    EXPECT_FALSE(factory->Abandon());
    EXPECT_EQ(World.Player->Credits, paid);
    delete factory;
}

TEST_F(Factories_, HoldKeepsTheStageAndTheTimerAsTheyStand)
{
    FactoryClass* factory = Prepared(1000);
    // Prepared: suspended, waiting for Start.
    EXPECT_FALSE(factory->Suspend());
    ASSERT_TRUE(factory->Start());
    EXPECT_FALSE(factory->Start());  // running already
    // At a rate of 16 this is three full stages and five frames of the fourth, so the hold falls
    // in the middle of a stage.
    Run(factory, 16 * 3 + 5);
    EXPECT_EQ(factory->Completion(), 3);
    // The flag is read here only to clear it, so that the next read shows the change made by
    // Suspend itself.
    factory->Stage_Changed();
    EXPECT_TRUE(factory->Suspend());
    EXPECT_TRUE(factory->Stage_Changed());
    EXPECT_FALSE(factory->Is_Running());
    uint32_t left = factory->Timer.Value();
    EXPECT_FALSE(factory->Timer.Is_Active());
    EXPECT_FALSE(factory->Suspend());
    EXPECT_EQ(factory->Timer.Value(), left);
    Run(factory, 200);
    EXPECT_EQ(factory->Completion(), 3);
    // Resumed: on from where it stood.
    EXPECT_FALSE(factory->Stage_Changed());
    ASSERT_TRUE(factory->Start());
    EXPECT_TRUE(factory->Stage_Changed());
    // Sixteen frames are enough to finish the fourth stage but too few to reach the fifth.
    Run(factory, 16);
    EXPECT_EQ(factory->Completion(), 4);
}

TEST_F(Factories_, TheFinishedObjectIsTakenOnce)
{
    FactoryClass* factory = Prepared(54);
    ASSERT_TRUE(factory->Start());
    EXPECT_FALSE(factory->Completed());
    // A cost of 54 builds at the lowest rate, one frame a stage, so as many frames as stages
    // finish it.
    Run(factory, FACTORY_STAGES);
    ASSERT_TRUE(factory->Has_Completed());
    // The pointer is kept before Completed is called, because that call makes the factory forget
    // the object.
    TechnoClass* object = factory->Get_Object();
    EXPECT_TRUE(factory->Completed());
    EXPECT_EQ(factory->Get_Object(), nullptr);
    EXPECT_FALSE(factory->Has_Completed());
    EXPECT_EQ(factory->Completion(), 0);
    EXPECT_FALSE(factory->Completed());
    // The caller owns it now: deleting the factory leaves it and refunds
    // nothing.
    int money = World.Player->Available_Money();
    delete factory;
    EXPECT_TRUE(object->IsActive);
    EXPECT_EQ(World.Player->Available_Money(), money);
}

TEST_F(Factories_, DeletedDuringAGameTheProductionIsRefundedButNotWhenTheScenarioIsCleared)
{
    FactoryClass* factory = Prepared(540);
    ASSERT_TRUE(factory->Start());
    int money = World.Player->Available_Money();
    Run(factory, 16 * 5);
    ASSERT_LT(World.Player->Available_Money(), money);
    int units = Units.Count();
    delete factory;
    // Deleting the factory gives back the full amount paid so far and destroys the unit it was
    // building.
    EXPECT_EQ(World.Player->Available_Money(), money);
    EXPECT_EQ(Units.Count(), units - 1);

    factory = Prepared(540);
    ASSERT_TRUE(factory->Start());
    Run(factory, 16 * 5);
    int spent = World.Player->Available_Money();
    // Clear_All takes the factories away without a refund, even though GameRunning is still set,
    // so the money stays as spent.
    FactoryClass::Clear_All();
    EXPECT_EQ(Factories.Count(), 0);
    EXPECT_EQ(World.Player->Available_Money(), spent);
}

TEST_F(Factories_, TheSavedRecordHoldsEveryFieldAtItsByte)
{
    FactoryClass* factory = Prepared(530);
    ASSERT_TRUE(factory->Start());
    Run(factory, 16 * 4);
    // Takes the pending change, so that the flag word checked below holds the active bit alone.
    factory->Stage_Changed();
    RecordWriter writer;
    factory->Walk(writer);
    ASSERT_EQ(writer.Size(), FactoryClass::RecordSize);
    const std::vector<uint8_t>& bytes = writer.Data();
    // Puts four bytes together, lowest first. Each byte is widened to unsigned before the shift,
    // since shifting a byte of 128 or more by 24 would overflow a signed int.
    auto word = [&](int at) {
        return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                       uint32_t(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(word(0), factory->Completion());
    EXPECT_EQ(bytes[4], 0);                     // the timer's source
    EXPECT_EQ(word(5), int32_t(factory->Timer.Started));
    EXPECT_EQ(word(13), factory->Rate);
    EXPECT_EQ(bytes[17], RTTI_FACTORY);
    EXPECT_EQ(word(18), factory->ID);
    EXPECT_EQ(word(22), 1);  // active, running, its change taken
    EXPECT_EQ(word(26), factory->Balance);
    EXPECT_EQ(word(30), 0);
    EXPECT_EQ(uint32_t(word(34)), Build_Target(RTTI_UNIT, uint32_t(factory->Get_Object()->ID)));
    EXPECT_EQ(word(38), -1);
    EXPECT_EQ(word(42), World.Player->Type_Number());

    // Read back and decoded: the same factory.
    FactoryClass copy{NoInitClass()};
    RecordReader reader(bytes.data(), int(bytes.size()));
    copy.Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    // The decoding result is shared state, so it is cleared before each decoding whose outcome is
    // checked.
    Decode_Reset();
    EXPECT_TRUE(copy.Decode_Pointers());
    EXPECT_TRUE(Decode_Ok());
    EXPECT_EQ(copy.Get_Object(), factory->Get_Object());
    EXPECT_EQ(copy.House_Of(), World.Player);
    EXPECT_EQ(copy.Completion(), factory->Completion());
    EXPECT_EQ(copy.Rate, factory->Rate);
    EXPECT_EQ(copy.Balance, factory->Balance);
    EXPECT_TRUE(copy.IsActive);
    EXPECT_FALSE(copy.IsSuspended);
    // The real factory still owns this unit. Without clearing the pointer, the copy's destructor
    // would give up the same production a second time.
    copy.Object = nullptr;

    // Refused: a stage past the end, a balance below nothing, a rate past
    // the cap, a special item, a house number past the houses.
    struct Bad {
        int At;
        int32_t Value;
    };
    // The offsets are those checked above. 55, 256 and 20 are the first values past the top stage
    // 54, the top rate 255 and the last house 19.
    const Bad bad[] = {{0, 55}, {0, -1}, {13, 256}, {26, -5}, {38, 3}, {42, 20}};
    for (const Bad& b : bad) {
        std::vector<uint8_t> broken = bytes;
        for (int i = 0; i < 4; ++i) broken[size_t(b.At + i)] = uint8_t(uint32_t(b.Value) >> (8 * i));
        FactoryClass loaded{NoInitClass()};
        RecordReader bad_reader(broken.data(), int(broken.size()));
        loaded.Walk(bad_reader);
        EXPECT_FALSE(bad_reader.Ok()) << b.At;
        // The object was never decoded here, so the destructor must not find anything in this
        // field.
        loaded.Object = nullptr;
    }

    // Decoding refuses a house with no house in play and an object of
    // another house.
    const int32_t houses[] = {World.Enemy->Type_Number(), 7};
    for (int32_t house : houses) {
        std::vector<uint8_t> other = bytes;
        for (int i = 0; i < 4; ++i) other[size_t(42 + i)] = uint8_t(uint32_t(house) >> (8 * i));
        FactoryClass loaded{NoInitClass()};
        RecordReader other_reader(other.data(), int(other.size()));
        loaded.Walk(other_reader);
        // Both numbers lie within the range of houses, so reading accepts them; only decoding can
        // compare them with the houses and objects in play.
        ASSERT_TRUE(other_reader.Ok());
        Decode_Reset();
        EXPECT_FALSE(loaded.Decode_Pointers()) << house;
        EXPECT_FALSE(Decode_Ok()) << house;
        EXPECT_EQ(loaded.Get_Object(), nullptr) << house;
    }
    // The last refusal would otherwise stay recorded for whatever decodes next.
    Decode_Reset();
}

}  // namespace
