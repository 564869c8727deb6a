// The charge timers of the special weapons: granting, charging, suspension
// with power, use, the instant-recharge option and the charge stages.
#include "houses/special.h"

#include <gtest/gtest.h>

#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/special.h"
#include "shell/speech.h"
#include "support/announcer.h"

namespace {

// Drives SpecialWeaponClass objects by hand: a test grants a weapon with Enable, moves the global
// Frame forward and calls AI, whose result tells whether the icon has something new to show.
// Progress follows from the charge timer and Frame, while LastStage remembers the stage last
// reported, so AI has to run after a jump in Frame before LastStage or a ready line is checked.
// Spoken takes a line out of the queue, which keeps one check from seeing the line of an earlier
// one. SetUp fixes Frame and turns instant recharge off; TearDown restores both globals.
class SpecialWeapons : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFrame = Frame;
        SavedFlags = SpecialFlags;
        Frame = 1000;
        // Left on, this option would cut a recharge to one frame and upset the checks made at half
        // time.
        SpecialFlags &= ~SPECIAL_INSTANT_RECHARGE;
        ASSERT_TRUE(Announcer.Busy());
    }
    void TearDown() override
    {
        Frame = SavedFrame;
        SpecialFlags = SavedFlags;
    }
    // The line the weapon asked for, and the queue emptied for the next.
    static int Spoken() { return testsupport::BusyAnnouncer::Take(); }
    testsupport::BusyAnnouncer Announcer;
    int32_t SavedFrame = 0;
    uint32_t SavedFlags = 0;
};

TEST_F(SpecialWeapons, TheTableAndTheRulesTimes)
{
    SpecialWeaponClass nuke = SpecialWeaponClass::Of_Type(SPC_NUKE);
    // 14 minutes: (14 * 256 * 900 + 128) >> 8 frames.
    EXPECT_EQ(nuke.RechargeTime, 12600);
    EXPECT_TRUE(nuke.IsPowered);
    EXPECT_FALSE(nuke.Is_Present());
    EXPECT_EQ(nuke.LastStage, -1);
    EXPECT_EQ(nuke.ReadyVoice, VOX_ABOMB_READY);
    EXPECT_EQ(nuke.ChargingVoice, VOX_ABOMB_PREPPING);
    EXPECT_EQ(nuke.SuspendVoice, VOX_NO_POWER);
    EXPECT_EQ(nuke.ImpatientVoice, VOX_NONE);
    // Half a minute is raw 128: (128 * 900 + 128) >> 8 = 115328 >> 8 = 450. The added 128 rounds
    // to the nearest frame.
    EXPECT_EQ(Recharge_Frames(FixedClass(1, 2)), 450);
    EXPECT_EQ(Recharge_Frames(FixedClass::From_Raw(1)), 4);  // (900 + 128) >> 8
    int powered = 0;
    for (int type = 0; type < SPC_COUNT; ++type) {
        SpecialWeaponClass weapon = SpecialWeaponClass::Of_Type(SpecialWeaponType(type));
        // One bit for each type that needs power, so the single comparison below also catches a
        // type that needs it and should not.
        powered |= int(weapon.IsPowered) << type;
    }
    EXPECT_EQ(powered, 1 << SPC_NUKE | 1 << SPC_CHRONO | 1 << SPC_IRON_CURTAIN | 1 << SPC_GPS);
    EXPECT_EQ(SpecialWeaponClass::Of_Type(SPC_GPS).RechargeTime, 900);
    // SPC_NONE is accepted too and gives a weapon without a recharge time.
    EXPECT_EQ(SpecialWeaponClass::Of_Type(SPC_NONE).RechargeTime, 0);
}

TEST_F(SpecialWeapons, ChargesInStagesAndIsReadyWhenTheTimerRunsOut)
{
    SpecialWeaponClass weapon = SpecialWeaponClass::Of_Type(SPC_IRON_CURTAIN);
    EXPECT_FALSE(weapon.AI(true));  // absent: nothing
    EXPECT_EQ(weapon.Charge_Stage(), 0);
    ASSERT_TRUE(weapon.Enable(false, true));
    EXPECT_EQ(Spoken(), VOX_IRON_CHARGING);
    EXPECT_FALSE(weapon.Enable(false, true));  // present already
    EXPECT_EQ(Spoken(), VOX_NONE);
    EXPECT_TRUE(weapon.AI(true));  // stage 0 reported for the first time
    EXPECT_FALSE(weapon.AI(true));
    // Half the recharge time gives stage 27. AI reports the change and stores the stage in
    // LastStage.
    Frame += weapon.RechargeTime / 2;
    EXPECT_EQ(weapon.Charge_Stage(), 27);
    EXPECT_TRUE(weapon.AI(true));
    EXPECT_EQ(weapon.LastStage, 27);
    // The remaining frames less one. Subtracting the half already added, instead of adding a
    // second half, keeps the sum exact for an odd recharge time.
    Frame += weapon.RechargeTime - weapon.RechargeTime / 2 - 1;
    EXPECT_FALSE(weapon.Is_Ready());
    Frame += 1;
    EXPECT_TRUE(weapon.AI(true));
    EXPECT_TRUE(weapon.Is_Ready());
    EXPECT_EQ(Spoken(), VOX_IRON_READY);
    EXPECT_EQ(weapon.Charge_Stage(), CHARGE_STAGES);
    EXPECT_FALSE(weapon.AI(true));  // ready: nothing more

    // Used: a repeating weapon charges again from stage 0.
    EXPECT_FALSE(weapon.Discharged(false));
    // Discharged returns true when use has removed the weapon, so a repeating one answers false
    // although its charge was spent.
    EXPECT_TRUE(weapon.Is_Present());
    EXPECT_FALSE(weapon.Is_Ready());
    EXPECT_EQ(weapon.Charge_Stage(), 0);
    EXPECT_EQ(Spoken(), VOX_NONE);
    EXPECT_FALSE(weapon.Discharged(false));  // not ready: nothing
    // Remove tells whether it took something away, hence false the second time.
    EXPECT_TRUE(weapon.Remove());
    EXPECT_FALSE(weapon.Is_Present());
    EXPECT_FALSE(weapon.Remove());
}

TEST_F(SpecialWeapons, GrantedWithoutPowerItWaitsAndShowsTheStageReached)
{
    SpecialWeaponClass nuke = SpecialWeaponClass::Of_Type(SPC_NUKE);
    // The three arguments are one-time, player and suspended, in that order.
    ASSERT_TRUE(nuke.Enable(false, true, true));
    EXPECT_EQ(Spoken(), VOX_NONE);  // no charging line while suspended
    EXPECT_TRUE(nuke.Is_Suspended());
    Frame += 5000;
    // LastStage is still -1 and a suspended weapon shows no stage, so there is no change to
    // report.
    EXPECT_FALSE(nuke.AI(true));
    EXPECT_EQ(nuke.Charge_Stage(), 0);
    nuke.Speak_Not_Ready();
    EXPECT_EQ(Spoken(), VOX_NO_POWER);

    EXPECT_FALSE(nuke.Suspend(false) && nuke.Suspend(false));  // the second changes nothing
    EXPECT_FALSE(nuke.Is_Suspended());
    // The charge counts from the moment it is let go; the 5000 frames spent suspended add nothing.
    // Half of 12600 is 6300 frames, again stage 27.
    Frame += nuke.RechargeTime / 2;
    EXPECT_TRUE(nuke.AI(true));
    EXPECT_EQ(nuke.LastStage, 27);
    nuke.Speak_Not_Ready();
    EXPECT_EQ(Spoken(), VOX_NONE);  // charging: no impatient line

    // Power short again: the icon redraws once, the stage stays where it was.
    EXPECT_TRUE(nuke.Suspend(true));
    EXPECT_FALSE(nuke.Suspend(true));
    // Far more than the 12600 frames of a full recharge, so a timer that kept running would have
    // finished.
    Frame += 100000;
    // LastStage going from 27 to -1 is the one change reported here. Charge_Stage still answers
    // 27, from the stopped timer.
    EXPECT_TRUE(nuke.AI(true));
    EXPECT_EQ(nuke.LastStage, -1);
    EXPECT_FALSE(nuke.AI(true));
    EXPECT_EQ(nuke.Charge_Stage(), 27);
    EXPECT_FALSE(nuke.Discharged());  // neither ready nor running
    EXPECT_TRUE(nuke.Suspend(false));
    Frame += nuke.RechargeTime - nuke.RechargeTime / 2;
    // With false AI completes the charge all the same but queues no ready line.
    EXPECT_TRUE(nuke.AI(false));
    EXPECT_TRUE(nuke.Is_Ready());
    EXPECT_EQ(Spoken(), VOX_NONE);
    EXPECT_FALSE(nuke.Suspend(true));  // a ready weapon is not suspended
}

TEST_F(SpecialWeapons, OneTimeWeaponsGoWithUseAndStayOtherwise)
{
    SpecialWeaponClass bomb = SpecialWeaponClass::Of_Type(SPC_PARABOMB);
    ASSERT_TRUE(bomb.Enable(true, true, true));
    EXPECT_FALSE(bomb.Is_Suspended());  // a one-time weapon is never suspended
    // Remove refuses a one-time weapon; it is use, further down, that takes it away.
    EXPECT_FALSE(bomb.Remove());
    bomb.Make_Ready(true);
    EXPECT_TRUE(bomb.Is_Ready());
    EXPECT_EQ(Spoken(), VOX_NONE);  // it has no ready line
    EXPECT_TRUE(bomb.Discharged(true));
    EXPECT_FALSE(bomb.Is_Present());
    EXPECT_FALSE(bomb.Is_One_Time());
    SpecialWeaponClass absent = SpecialWeaponClass::Of_Type(SPC_SPY_PLANE);
    // Make_Ready has no effect on a weapon that was not granted.
    absent.Make_Ready(true);
    EXPECT_FALSE(absent.Is_Ready());
}

TEST_F(SpecialWeapons, InstantRechargeIsReadyOneFrameAfterUse)
{
    SpecialWeaponClass chrono = SpecialWeaponClass::Of_Type(SPC_CHRONO);
    ASSERT_TRUE(chrono.Enable(false));
    chrono.Make_Ready();
    // Set before the weapon is used, because Discharged is what starts the next charge.
    SpecialFlags |= SPECIAL_INSTANT_RECHARGE;
    EXPECT_FALSE(chrono.Discharged(true));
    EXPECT_EQ(Spoken(), VOX_CHRONO_CHARGING);
    // Frame has not moved yet, so even a timer of one frame has not run out.
    EXPECT_FALSE(chrono.AI(true) && chrono.Is_Ready());
    Frame += 1;
    EXPECT_TRUE(chrono.AI(true));
    EXPECT_TRUE(chrono.Is_Ready());
    EXPECT_EQ(Spoken(), VOX_CHRONO_READY);
}

TEST_F(SpecialWeapons, SavedRecordIsTwentyFiveBytesAndComesBack)
{
    SpecialWeaponClass weapon = SpecialWeaponClass::Of_Type(SPC_NUKE);
    weapon.Enable(false);
    // A part-charged and then suspended weapon gives the record a timer, a stage and flags unlike
    // those of a new weapon.
    Frame += 700;
    weapon.AI();
    weapon.Suspend(true);
    RecordWriter writer;
    weapon.Walk(writer);
    ASSERT_EQ(writer.Size(), SpecialWeaponClass::RecordSize);
    // Built with no recharge time, no need for power and no voices, so that the matching values
    // below can only have come from the record.
    SpecialWeaponClass loaded(0, false, VOX_NONE, VOX_NONE, VOX_NONE, VOX_NONE);
    RecordReader reader(writer.Data().data(), writer.Size());
    loaded.Walk(reader);
    ASSERT_TRUE(reader.Ok());
    EXPECT_TRUE(loaded.IsPowered);
    EXPECT_TRUE(loaded.Is_Present());
    EXPECT_TRUE(loaded.Is_Suspended());
    EXPECT_EQ(loaded.ChargeTimer.Value(), weapon.ChargeTimer.Value());
    EXPECT_EQ(loaded.LastStage, weapon.LastStage);
    EXPECT_EQ(loaded.SuspendVoice, VOX_NO_POWER);
    EXPECT_EQ(loaded.ImpatientVoice, VOX_NONE);
    EXPECT_EQ(loaded.RechargeTime, 12600);
    EXPECT_EQ(loaded.Charge_Stage(), weapon.Charge_Stage());

    // A damaged record: a stage past ready is refused.
    std::vector<uint8_t> bad = writer.Data();
    // Byte 13 holds the stage. The refusal shows in the reader's Ok, so a caller has to ask for it
    // after Walk.
    bad[13] = 99;
    SpecialWeaponClass other = SpecialWeaponClass::Of_Type(SPC_NUKE);
    RecordReader bad_reader(bad.data(), int(bad.size()));
    other.Walk(bad_reader);
    EXPECT_FALSE(bad_reader.Ok());
}

}  // namespace
