// How houses leave the game: a dying house destroys all it has on the map,
// a multiplayer house with nothing left is defeated and the game ends with
// the last survivor or the last alliance, and the session's score table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/special.h"
#include "shell/textstring.h"
#include "support/placed.h"
#include "tools/datakit/settings.h"
#include "ui/msglist.h"

namespace {

constexpr int POWR = 17;

class Defeat : public ::testing::Test, public FightWorld {
public:
    Defeat()
        : Texts(datakit::Main_Text_Table()), SavedStrings(SystemStrings), SavedWins(PlayerWins),
          SavedLoses(PlayerLoses), SavedWhole(ShowWholeMap), SavedSpecial(SpecialFlags)
    {
        SystemStrings = Texts ? Texts->data() : nullptr;
        PlayerWins = PlayerLoses = false;
        MessageList.Clear();
        for (int type = 0; type < BUILDING_COUNT; ++type) BuildingTypeClass::Type_By_Index(type)->MaxStrength = 400;
        Session.Clear_Scores();
        Session.LocalDefeated = 0;
    }
    ~Defeat() override
    {
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
        MessageList.Clear();
        Session.Clear_Scores();
        Session.LocalDefeated = 0;
        Session.Type = GAME_NORMAL;
        SystemStrings = SavedStrings;
        PlayerWins = SavedWins;
        PlayerLoses = SavedLoses;
        ShowWholeMap = SavedWhole;
        SpecialFlags = SavedSpecial;
    }

    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        return testsupport::Place_Building(type, house, Centre(x, y));
    }
    // The three multiplayer houses of a skirmish, the first the player's.
    void Three_Houses(const bool human[3])
    {
        Session.Type = GAME_SKIRMISH;
        for (int i = 0; i < 3; ++i) {
            if (Multi[i] == nullptr) Multi[i] = new HouseClass(HOUSE_MULTI1 + i);
            Multi[i]->IsHuman = human[i];
            Multi[i]->IsDefeated = 0;
            Multi[i]->Allies = House_Bit(HOUSE_MULTI1 + i);
            Multi[i]->ColorScheme = uint8_t(2 + i);
            Multi[i]->Set_Player_Name((std::string("Player") + char('A' + i)).c_str());
        }
        PlayerPtr = Multi[0];
        // The campaign houses of the world play no part.
        Player->IsHuman = 0;
    }
    static bool Shown(const char* text)
    {
        for (int i = 0; i < MessageList.Num_Messages(); ++i) {
            if (std::strstr(MessageList.Get_Message(i)->Text, text) != nullptr) return true;
        }
        return false;
    }

    HouseClass* Multi[3] = {};

private:
    std::optional<std::vector<uint8_t>> Texts;
    const void* SavedStrings;
    bool SavedWins, SavedLoses, SavedWhole;
    uint32_t SavedSpecial;
};

TEST_F(Defeat, ADyingHouseDestroysEverythingItHasOnTheMap)
{
    for (int x : {20, 22, 24}) ASSERT_NE(Place_Unit(2, Enemy->Type_Number(), x, 20), nullptr);
    // Under the iron curtain a tank shrugs the six blows off, and is
    // deleted.
    UnitClass* shielded = Place_Unit(4, Enemy->Type_Number(), 26, 20);
    ASSERT_NE(shielded, nullptr);
    shielded->InvulnerabilityTimer = 100;
    UnitClass* waiting = new UnitClass(2, Enemy->Type_Number());  // in limbo: not on the map
    UnitClass* other = Place_Unit(2, Player->Type_Number(), 28, 20);
    ASSERT_NE(other, nullptr);
    for (int x : {20, 21, 22}) {
        InfantryClass* man = new InfantryClass(0, Enemy->Type_Number());
        ASSERT_TRUE(man->Unlimbo(Centre(x, 30), 0));
    }
    BuildingClass* plant = Place(POWR, Enemy, 40, 40);
    // A ship takes a single blow: shielded, it stays afloat.
    VesselClass* ship = new VesselClass(0, Enemy->Type_Number());
    ASSERT_TRUE(ship->Unlimbo(Centre(60, 60), 0));
    ship->InvulnerabilityTimer = 100;

    ASSERT_TRUE(Enemy->Set_Defeated());
    Enemy->Per_Tick_Logic();
    EXPECT_EQ(Units.Count(), 6);  // before the savour delay is over
    Enemy->EndTimer = 0;
    Enemy->Per_Tick_Logic();
    EXPECT_FALSE(Enemy->IsDying);
    // Every vehicle on the map is gone, none skipped where a deleted one's
    // place was taken by the next.
    EXPECT_EQ(Units.Count(), 2);
    EXPECT_TRUE(waiting->IsActive);
    EXPECT_EQ(other->Strength, 100);
    for (int i = 0; i < Infantry.Count(); ++i) EXPECT_NE(Infantry.Active_Ptr(i)->House, Enemy);
    // The building falls (it goes on its own once its ruin is done).
    bool standing = false;
    for (int i = 0; i < Buildings.Count(); ++i) standing |= Buildings.Active_Ptr(i) == plant && plant->Strength > 0;
    EXPECT_FALSE(standing);
    ASSERT_EQ(Vessels.Count(), 1);
    EXPECT_EQ(ship->Strength, 200);
    delete waiting;
}

TEST_F(Defeat, AHouseWithOnlyShipsLeftIsDefeated)
{
    const bool humans[3] = {true, false, false};
    Three_Houses(humans);
    VesselClass* ship = new VesselClass(0, Multi[1]->Type_Number());
    ASSERT_TRUE(ship->Unlimbo(Centre(60, 60), 0));
    Place(POWR, Multi[0], 20, 20);
    Place(POWR, Multi[2], 40, 20);
    Recount_House_Objects();
    for (HouseClass* house : Multi) house->Per_Tick_Logic();
    EXPECT_TRUE(Multi[1]->IsDefeated);
    EXPECT_FALSE(Multi[0]->IsDefeated || Multi[2]->IsDefeated);
    EXPECT_FALSE(PlayerWins || PlayerLoses);
    // A computer house's defeat is not announced.
    EXPECT_EQ(MessageList.Num_Messages(), 0);
    // Defeat is final: it is not taken again.
    Multi[1]->Per_Tick_Logic();
    EXPECT_TRUE(Multi[1]->IsDefeated);
}

// A surrender in a multiplayer game takes the house out of it, though its
// destruction passes over what is not on the map: a vehicle still in
// production, one aboard a ship that rode out its single blow.
TEST_F(Defeat, AMultiplayerHouseThatSurrendersIsOutOfTheGame)
{
    enum Kept { NOTHING, IN_PRODUCTION, ABOARD };
    struct Case {
        const char* What;
        Kept Keeps;
    };
    const Case cases[] = {
        {"all on the map", NOTHING},
        {"a vehicle in production", IN_PRODUCTION},
        {"a vehicle aboard a shielded ship", ABOARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const bool humans[3] = {true, true, true};
        Three_Houses(humans);
        PlayerWins = PlayerLoses = false;
        HouseClass& quitter = *Multi[1];
        Place(POWR, Multi[0], 20, 20);
        Place(POWR, &quitter, 40, 20);
        Place(POWR, Multi[2], 60, 20);
        FactoryClass* factory = nullptr;
        if (c.Keeps == ABOARD) {
            VesselClass* ship = new VesselClass(0, quitter.Type_Number());
            ASSERT_TRUE(ship->Unlimbo(Centre(60, 60), 0));
            ship->InvulnerabilityTimer = 1000;
            ship->Cargo.Attach_Chain(new UnitClass(2, quitter.Type_Number()));
        } else if (c.Keeps == IN_PRODUCTION) {
            factory = new FactoryClass();
            ASSERT_TRUE(factory->Set(UnitTypeClass::Type_By_Index(2), &quitter));
            quitter.Set_Factory(RTTI_UNIT, factory);
        }

        ASSERT_TRUE(quitter.Set_Defeated());
        quitter.EndTimer = 0;
        // Frames go by until the burning ruins are long gone.
        for (int frame = 0; frame < 200 && !quitter.IsDefeated; ++frame) {
            ++Frame;
            Recount_House_Objects();
            for (HouseClass* house : Multi) house->Per_Tick_Logic();
            for (int i = Buildings.Count() - 1; i >= 0; --i) Buildings.Active_Ptr(i)->Per_Tick_Logic();
        }
        EXPECT_TRUE(quitter.IsDefeated);
        EXPECT_FALSE(Multi[0]->IsDefeated || Multi[2]->IsDefeated);
        EXPECT_TRUE(Shown(quitter.PlayerName));
        EXPECT_FALSE(PlayerWins || PlayerLoses);

        delete factory;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        MessageList.Clear();
    }
}

TEST_F(Defeat, TheGameEndsWithTheLastSurvivorOrTheLastAlliance)
{
    struct Case {
        const char* What;
        bool Human[3];
        int Gone;      // a house defeated before, -1 none
        int Allied[2];  // a pair of houses each allied with the other, -1 none
        bool OneWay;    // only the first counts the second its ally
        int Defeated;
        bool Ends, Wins;
    };
    const Case cases[] = {
        {"two enemies left", {true, true, true}, -1, {-1, -1}, false, 2, false, false},
        {"the last survivor", {true, true, true}, 1, {-1, -1}, false, 2, true, true},
        {"the last alliance", {true, true, true}, -1, {0, 1}, false, 2, true, true},
        {"an alliance of one side", {true, true, true}, -1, {0, 1}, true, 2, false, false},
        {"no person left", {true, false, false}, -1, {-1, -1}, false, 0, true, false},
        {"the player out, another person in", {true, true, false}, -1, {-1, -1}, false, 0, false, false},
        {"the player out, an alliance left", {true, true, true}, -1, {1, 2}, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Three_Houses(c.Human);
        Session.Clear_Scores();
        MessageList.Clear();
        ShowWholeMap = false;
        Session.LocalDefeated = 0;
        PlayerWins = PlayerLoses = false;
        if (c.Gone != -1) Multi[c.Gone]->IsDefeated = 1;
        if (c.Allied[0] != -1) {
            Multi[c.Allied[0]]->Allies |= House_Bit(HOUSE_MULTI1 + c.Allied[1]);
            if (!c.OneWay) Multi[c.Allied[1]]->Allies |= House_Bit(HOUSE_MULTI1 + c.Allied[0]);
        }
        Map.RedrawAll = 0;
        Multi[c.Defeated]->Multiplayer_Defeat();
        EXPECT_TRUE(Multi[c.Defeated]->IsDefeated);
        // The screen is marked to be drawn whole by the frame's drawing; a
        // defeat that ends the game draws it at once, as no drawing comes
        // between the frame's logic and the game's end.
        EXPECT_EQ(Map.RedrawAll, c.Ends ? 0u : 1u);
        EXPECT_EQ(PlayerWins, c.Ends && c.Wins);
        EXPECT_EQ(PlayerLoses, c.Ends && !c.Wins);
        // The finished game is scored for the people in it.
        int people = c.Human[0] + c.Human[1] + c.Human[2];
        EXPECT_EQ(Session.NumScores, c.Ends ? people : 0);
        // A defeated person is told, in the colour of the session's player
        // or of the house; the defeated player sees the whole map.
        const HouseClass& loser = *Multi[c.Defeated];
        EXPECT_EQ(MessageList.Num_Messages(), loser.IsHuman ? 1 : 0);
        if (loser.IsHuman) {
            EXPECT_TRUE(Shown(loser.PlayerName));
            EXPECT_EQ(MessageList.Get_Message(0)->Scheme, &ColorSchemes[loser.ColorScheme]);
            EXPECT_EQ(MessageList.Get_Message(0)->Style, 0x4046u);
        }
        EXPECT_EQ(ShowWholeMap, c.Defeated == 0);
        EXPECT_EQ(Session.LocalDefeated, c.Defeated == 0 ? 1 : 0);
    }

    // The game is scored once: an ally falling in the frame the game ended
    // gives the winner no second win.
    const bool people[3] = {true, true, true};
    Three_Houses(people);
    Session.Clear_Scores();
    PlayerWins = PlayerLoses = false;
    Multi[0]->Allies |= House_Bit(HOUSE_MULTI2);
    Multi[1]->Allies |= House_Bit(HOUSE_MULTI1);
    Multi[2]->Multiplayer_Defeat();
    Multi[1]->Multiplayer_Defeat();
    EXPECT_TRUE(PlayerWins);
    EXPECT_FALSE(PlayerLoses);
    EXPECT_EQ(Session.Score[Session.LastWinner].Wins, 1);
}

TEST_F(Defeat, ADefeatedHouseGivesUpItsFlag)
{
    const bool humans[3] = {true, true, true};
    Three_Houses(humans);
    SpecialFlags |= SPECIAL_CAPTURE_THE_FLAG;
    const CELL home = Cell(50, 50);
    ASSERT_TRUE(Multi[2]->Flag_Attach(home, true));
    Multi[2]->Multiplayer_Defeat();
    EXPECT_FALSE(Map[home].HasFlag);
    EXPECT_EQ(Map[home].OverlayType, 0xFF);
    EXPECT_EQ(Multi[2]->FlagCell, 0);
    EXPECT_EQ(Multi[2]->FlagCarrier, TARGET_NONE);

    // Its home moves with the flag only when asked, or when it had none.
    ASSERT_TRUE(Multi[1]->Flag_Attach(home, false));
    EXPECT_EQ(Multi[1]->FlagCell, home);
    ASSERT_TRUE(Multi[1]->Flag_Attach(Cell(60, 60), false));
    EXPECT_EQ(Multi[1]->FlagCell, home);
    EXPECT_EQ(Multi[1]->FlagCarrier, Cell_As_Target(Cell(60, 60)));
    ASSERT_TRUE(Multi[1]->Flag_Attach(Cell(70, 70), true));
    EXPECT_EQ(Multi[1]->FlagCell, Cell(70, 70));
    EXPECT_EQ(Map[home].OverlayType, 0xFF);
    EXPECT_EQ(Map[Cell(70, 70)].OverlayType, 20);
}

TEST_F(Defeat, TheScoreTableKeepsEachPersonsRecord)
{
    const bool humans[3] = {true, true, false};
    Three_Houses(humans);
    Multi[0]->Set_Player_Name("Newcomer");
    Multi[1]->Set_Player_Name("ALICE");
    Multi[1]->IsDefeated = 1;
    Multi[0]->UnitsDestroyed[HOUSE_MULTI2] = 3;
    Multi[0]->BuildingsDestroyed[HOUSE_MULTI3] = 2;
    // A long game's kills wrap at 32 bits.
    Multi[1]->UnitsDestroyed[HOUSE_MULTI1] = INT32_MAX;
    Multi[1]->BuildingsDestroyed[HOUSE_MULTI1] = 1;
    Multi[2]->UnitsDestroyed[HOUSE_MULTI1] = 7;
    Session.ScoreGame = 2;

    struct Record {
        const char* Name;
        int32_t Games[4];
    };
    struct Case {
        const char* What;
        int Count;
        Record Records[8];
        int Newcomer;  // the record the new name takes
        int Alice;
    };
    const Record full = {"Full", {1, 2, 3, 4}};
    const Case cases[] = {
        {"room for another", 3, {{"alice", {1, 2, 3, 4}}, full, full}, 3, 0},
        {"the longest empty end, the first of equals",
         8,
         {{"Alice", {1, 2, 3, 4}}, full, {"Short", {1, 2, -1, -1}}, {"Long", {1, -1, -1, -1}}, full,
          {"Long2", {5, -1, -1, -1}}, full, full},
         3,
         0},
        {"no empty end", 8, {full, full, full, full, full, {"alice", {1, 2, 3, 4}}, full, full}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Session.Clear_Scores();
        Session.ScoreGame = 2;
        Session.NumScores = c.Count;
        for (int i = 0; i < c.Count; ++i) {
            std::strncpy(Session.Score[i].Name, c.Records[i].Name, MPLAYER_NAME_MAX - 1);
            std::memcpy(Session.Score[i].GameScores, c.Records[i].Games, sizeof(c.Records[i].Games));
            Session.Score[i].Wins = 4;
        }
        Multi[0]->Tally_Score();
        EXPECT_EQ(Session.NumScores, c.Count < 8 ? c.Count + 1 : 8);
        const ScoreRecord& mine = Session.Score[c.Newcomer];
        EXPECT_STREQ(mine.Name, "Newcomer");
        EXPECT_EQ(mine.Wins, 1);
        EXPECT_EQ(Session.LastWinner, c.Newcomer);
        EXPECT_EQ(mine.Color, Multi[0]->ColorScheme);
        const int32_t newcomer_games[4] = {-1, -1, 5, -1};
        EXPECT_EQ(0, std::memcmp(mine.GameScores, newcomer_games, sizeof(newcomer_games)));
        // Alice is found whatever the case of her name; defeated, she gains
        // no win, and her other games stay.
        const ScoreRecord& alice = Session.Score[c.Alice];
        EXPECT_EQ(alice.Wins, 4);
        EXPECT_EQ(alice.Color, Multi[1]->ColorScheme);
        EXPECT_EQ(alice.GameScores[2], INT32_MIN);
        EXPECT_EQ(alice.GameScores[1], 2);
    }
}

// Two players of one name are two rows, each with its own wins and kills,
// and each finds its row again in the next game by name and colour.
TEST_F(Defeat, TwoPlayersOfOneNameHaveARowEach)
{
    const bool humans[3] = {true, true, false};
    Three_Houses(humans);
    Multi[0]->Set_Player_Name("Noname");
    Multi[1]->Set_Player_Name("Noname");
    Multi[1]->IsDefeated = 1;
    Session.Clear_Scores();
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        Session.ScoreGame = game;
        Multi[0]->UnitsDestroyed[HOUSE_MULTI2] = 3 + game;
        Multi[1]->UnitsDestroyed[HOUSE_MULTI1] = 10 + game;
        // The second game gives the two their houses the other way round.
        if (game == 1) std::swap(Multi[0]->ColorScheme, Multi[1]->ColorScheme);
        Multi[0]->Tally_Score();
        ASSERT_EQ(Session.NumScores, 2);
        const ScoreRecord& winner = Session.Score[game == 0 ? 0 : 1];
        const ScoreRecord& loser = Session.Score[game == 0 ? 1 : 0];
        EXPECT_EQ(winner.Color, Multi[0]->ColorScheme);
        EXPECT_EQ(loser.Color, Multi[1]->ColorScheme);
        EXPECT_EQ(winner.GameScores[game], 3 + game);
        EXPECT_EQ(loser.GameScores[game], 10 + game);
    }
    // Each row counts the wins of its colour: the first game's winner
    // lost the second.
    EXPECT_EQ(Session.Score[0].Wins, 1);
    EXPECT_EQ(Session.Score[1].Wins, 1);
    EXPECT_EQ(Session.Score[0].GameScores[1], 11);
    EXPECT_EQ(Session.Score[1].GameScores[0], 10);
}

}  // namespace
