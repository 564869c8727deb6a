// A player taken out of a LAN game: the notice, the house handed to the
// computer, the player and the connection gone; the last one left told so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "houses/house.h"
#include "houses/housetype.h"
#include "net/ipxmgr.h"
#include "net/nettest.h"
#include "net/playerloss.h"
#include "net/session.h"
#include "shell/rules.h"
#include "shell/textstring.h"
#include "support/kitgame.h"
#include "ui/msglist.h"

namespace {

using nettest::Local_Address;
using nettest::Test_Port;

class PlayerLoss : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        Session.Free_Lists();
        const char* names[3] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; ++i) {
            auto* node = new NetNode;
            std::snprintf(node->Name, sizeof node->Name, "%s", names[i]);
            node->Color = uint8_t(2 * i + 1);
            node->Side = 8;
            Session.Players.Add(node);
        }
        Session.NumPlayers = 3;
        Session.AIPlayers = 0;
        Session.Type = GAME_IPX;
        ASSERT_TRUE(Begin("SCM01EA.INI"));
        IpxManager.Set_Network_Address(Local_Address(2), Test_Port());
        ASSERT_TRUE(IpxManager.Init());
        uint8_t network[4] = {};
        for (int i = 1; i < 3; ++i) {
            uint8_t node[6] = {127, 0, 0, uint8_t(3 + i), 0x88, 0x13};
            ASSERT_TRUE(IpxManager.Create_Connection(Session.Players[i]->HouseID, Session.Players[i]->Name,
                                                     IPXAddressClass(network, node)));
        }
        MessageList.Init(0, 16, 6, 28, 14, -1, -1, 1, 5, 23);
    }
    void TearDown() override
    {
        while (IpxManager.Num_Connections() > 0) IpxManager.Delete_Connection(IpxManager.Connection_ID(0));
        // The game's manager lets its address go and takes the settings'
        // again, as the set-up tests bind it there.
        IpxManager.Endpoint().Shut_Down();
        IpxManager.Set_Network_Address(0, 0);
        MessageList.Init(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        Session.Free_Lists();
        Session.Type = GAME_NORMAL;
    }
    static std::string Line(int index)
    {
        const PlainLabelClass* label = MessageList.Get_Message(index);
        return label != nullptr && label->Text != nullptr ? label->Text : "";
    }
};

TEST_F(PlayerLoss, TheHouseGoesToTheComputerAndTheLastPlayerIsTold)
{
    const int bob = Session.Players[1]->HouseID;
    const int cid = Session.Players[2]->HouseID;
    HouseClass* house = HouseClass::Find_By_Type(bob);
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->IsHuman);

    Player_Left(bob, 0);
    EXPECT_FALSE(house->IsHuman);
    EXPECT_EQ(house->IQ, Rules.MaxIQ);
    EXPECT_STREQ(house->PlayerName, Text_String(294));
    EXPECT_EQ(Session.NumPlayers, 2);
    ASSERT_EQ(Session.Players.Count(), 2);
    EXPECT_STREQ(Session.Players[1]->Name, "Cid");
    EXPECT_LT(IpxManager.Connection_Index(bob), 0);
    EXPECT_EQ(IpxManager.Num_Connections(), 1);
    EXPECT_NE(Line(0).find("Bob"), std::string::npos) << Line(0);
    EXPECT_EQ(MessageList.Num_Messages(), 1);

    // The same house again is a computer's already: nothing happens.
    Player_Left(bob, 1);
    EXPECT_EQ(Session.NumPlayers, 2);
    EXPECT_EQ(MessageList.Num_Messages(), 1);

    // The second-last player's connection is lost: his notice, then the
    // notice that no one else is left.
    Player_Left(cid, 1);
    EXPECT_EQ(Session.NumPlayers, 1);
    EXPECT_EQ(IpxManager.Num_Connections(), 0);
    ASSERT_EQ(MessageList.Num_Messages(), 3);
    EXPECT_NE(Line(1).find("Cid"), std::string::npos) << Line(1);
    EXPECT_EQ(Line(2), Text_String(321));

    // A reason other than 0 or 1 takes the player out without a word.
    Session.NumPlayers = 3;
    HouseClass* ann = HouseClass::Find_By_Type(Session.Players[0]->HouseID);
    ASSERT_NE(ann, nullptr);
    Player_Left(ann->Type_Number(), -1);
    EXPECT_FALSE(ann->IsHuman);
    EXPECT_EQ(MessageList.Num_Messages(), 3);
}

}  // namespace
