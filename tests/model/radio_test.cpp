// The radio protocol between combat objects: contact, the last messages
// heard, and ending the contact.
#include <gtest/gtest.h>

#include "model/combatfixture.h"

namespace {

class Radios : public ::testing::Test {
protected:
    CombatWorld World;
    UnitClass* A = new UnitClass(0, 1);
    UnitClass* B = new UnitClass(1, 1);
    UnitClass* C = new UnitClass(2, 2);
};

}  // namespace

TEST_F(Radios, ComeInMakesContactOnBothSides)
{
    EXPECT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    EXPECT_EQ(A->Contact_With_Whom(), B);
    EXPECT_EQ(B->Contact_With_Whom(), A);
    // The caller already in contact is accepted again.
    EXPECT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    EXPECT_EQ(B->Contact_With_Whom(), A);
}

TEST_F(Radios, ComeInToABusyObjectCostsTheOldContact)
{
    ASSERT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    ASSERT_EQ(C->Transmit_Message(RADIO_HELLO, B), RADIO_NEGATIVE);  // B talks to A
    EXPECT_EQ(C->Contact_With_Whom(), nullptr);

    // A, in contact with B, calls C: it first says "Over and out." to B.
    EXPECT_EQ(A->Transmit_Message(RADIO_HELLO, C), RADIO_ROGER);
    EXPECT_EQ(A->Contact_With_Whom(), C);
    EXPECT_EQ(B->Contact_With_Whom(), nullptr);
    EXPECT_EQ(C->Contact_With_Whom(), A);

    // B calls C, busy with A: refused, and B keeps no contact.
    EXPECT_EQ(B->Transmit_Message(RADIO_HELLO, C), RADIO_NEGATIVE);
    EXPECT_EQ(B->Contact_With_Whom(), nullptr);
    EXPECT_EQ(C->Contact_With_Whom(), A);
}

TEST_F(Radios, TheDeadDoNotAnswer)
{
    B->Strength = 0;
    int32_t param = 0;
    EXPECT_EQ(B->Receive_Message(C, RADIO_HELLO, param), RADIO_STATIC);
    EXPECT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_NEGATIVE);
    EXPECT_EQ(A->Contact_With_Whom(), nullptr);
    EXPECT_EQ(B->Contact_With_Whom(), nullptr);
}

TEST_F(Radios, OverAndOutEndsTheContact)
{
    ASSERT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    EXPECT_EQ(A->Transmit_Message(RADIO_OVER_OUT), RADIO_ROGER);
    EXPECT_EQ(A->Contact_With_Whom(), nullptr);
    EXPECT_EQ(B->Contact_With_Whom(), nullptr);
    // Nobody to talk to: static, and nothing is sent.
    EXPECT_EQ(A->Transmit_Message(RADIO_OVER_OUT), RADIO_STATIC);
    // "Over and out." from an object that is not the contact is no farewell.
    ASSERT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    int32_t param = 0;
    EXPECT_EQ(B->RadioClass::Receive_Message(C, RADIO_OVER_OUT, param), RADIO_STATIC);
    EXPECT_EQ(B->Contact_With_Whom(), A);
}

TEST_F(Radios, TheLastThreeDifferentMessagesAreKept)
{
    int32_t param = 0;
    const RadioMessageType heard[] = {RADIO_NEED_REDRAW, RADIO_NEED_REDRAW, RADIO_YEA_NOW_WHAT, RADIO_ATTACK_THIS,
                                      RADIO_ATTACK_THIS, RADIO_RELOAD};
    for (RadioMessageType message : heard) B->RadioClass::Receive_Message(A, message, param);
    EXPECT_EQ(B->LastMessages[0], RADIO_RELOAD);
    EXPECT_EQ(B->LastMessages[1], RADIO_ATTACK_THIS);
    EXPECT_EQ(B->LastMessages[2], RADIO_YEA_NOW_WHAT);
}

TEST_F(Radios, MessagesReachTheReceiverWithTheirParameter)
{
    int32_t param = 1234;
    // The base answer: a redraw request is acknowledged, anything else is
    // static.
    EXPECT_EQ(A->Transmit_Message_With_Param(RADIO_NEED_REDRAW, param, B), RADIO_ROGER);
    EXPECT_EQ(A->Transmit_Message_With_Param(RADIO_RUN_AWAY, param, B), RADIO_STATIC);
    EXPECT_EQ(param, 1234);
    EXPECT_EQ(B->LastMessages[0], RADIO_RUN_AWAY);
    EXPECT_EQ(A->Contact_With_Whom(), nullptr);  // no contact made by other messages
}

TEST_F(Radios, LimboSaysOverAndOut)
{
    ASSERT_EQ(A->Transmit_Message(RADIO_HELLO, B), RADIO_ROGER);
    A->Limbo();  // in limbo already: nothing said
    EXPECT_EQ(B->Contact_With_Whom(), A);
    A->IsInLimbo = 0;  // as though on the map
    A->Limbo();
    EXPECT_EQ(A->Contact_With_Whom(), nullptr);
    EXPECT_EQ(B->Contact_With_Whom(), nullptr);
    EXPECT_EQ(B->LastMessages[0], RADIO_OVER_OUT);
}

TEST(RadioNames, MessageTexts)
{
    EXPECT_STREQ(RadioClass::Message_Name(RADIO_STATIC), "static (no message)");
    EXPECT_STREQ(RadioClass::Message_Name(RADIO_HOLD_STILL), "I'm performing load/unload maneuver. Be careful.");
    EXPECT_STREQ(RadioClass::Message_Name(RADIO_ALL_DONE), "All done with the request.");
    EXPECT_STREQ(RadioClass::Message_Name(RadioMessageType(32)), "");
}
