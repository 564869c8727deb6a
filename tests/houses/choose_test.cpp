// The computer player's production choice: a pending choice stays, the
// campaign follows its base plan and its teams' needs, a house building its
// own base follows the fixed rules, and every choice draws from the
// synchronised generator exactly as often, and in the order, that the rules
// call for (each case replays the draws on a copy of the generator).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/fightfixture.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// These are indexes into the type tables, used both to set up what the house owns and to name the
// expected choice, so they must follow the order of those tables.
constexpr int WEAP = 2, PBOX = 4, GUN = 8, FTUR = 10, FACT = 11, PROC = 12, HPAD = 14, POWR = 17, BARR = 21,
              TENT = 22, FIX = 24, TSLA = 31;
constexpr int HARV = 7, ARTY = 8;
// E1 is type 0, which is why an empty choice is -1: a test for zero would take a chosen E1 for no
// choice.
constexpr int E1 = 0, E2 = 1, E3 = 2, E6 = 4, DOG = 10;
constexpr int HELI = 5, HIND = 6;
constexpr int SOVIET = 2, ALLIED = 1;
// The vehicle draw picks a slot, not a type, so repeats are weights: types 1 and 2 hold five slots
// of 18 each, type 0 three, type 6 two, and types 8, 12 and 4 one each. HARV (7) has no slot. The
// order matters, since the same drawn number must land on the same type as in the game.
constexpr int VEHICLE_TABLE[18] = {6, 6, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 8, 12, 4};

// Stands for "whichever defence the draw picks" in the building table.
constexpr int DRAWN_DEFENCE = -2;

// Enemy is the computer house under test. The constructor makes everything affordable and
// permitted, so that a case only has to close or change what it is about. A test then sets the
// generator's seed, copies the generator, works out the expected choice with the copy, calls the
// routine and compares both the choice and the seed.
class Choose : public ::testing::Test, public FightWorld {
public:
    Choose()
    {
        // Level 1 is under the house's level of 10 and a price of 100 is well under its 5000
        // credits. Cases close a type again with a level of -1 or 11, or a price of 5001.
        auto open = [](TechnoTypeClass* type) {
            type->TechLevel = 1;
            type->OwnerHouses = HOUSEF_ALL;
            type->Prerequisite = 0;
            type->Cost = 100;
        };
        for (int t = 0; t < BUILDING_COUNT; ++t) open(BuildingTypeClass::Type_By_Index(t));
        for (int t = 0; t < UNIT_COUNT; ++t) open(UnitTypeClass::Type_By_Index(t));
        for (int t = 0; t < INFANTRY_COUNT; ++t) open(InfantryTypeClass::Type_By_Index(t));
        for (int t = 0; t < VESSEL_COUNT; ++t) open(VesselTypeClass::Type_By_Index(t));
        for (int t = 0; t < AIRCRAFT_COUNT; ++t) open(AircraftTypeClass::Type_By_Index(t));
        Enemy->IsHuman = 0;
        Enemy->Settings.TechLevel = 10;
        Enemy->Settings.MaxUnit = Enemy->Settings.MaxInfantry = 100;
        Enemy->Settings.MaxVessel = Enemy->Settings.MaxAircraft = 100;
        Enemy->Credits = 5000;
        Enemy->ActLike = ALLIED;
        // The choice routines leave a field alone unless it is -1, so a test that calls a routine
        // again must first put -1 back.
        Enemy->BuildBuilding = Enemy->BuildUnit = Enemy->BuildInfantry = -1;
        Enemy->BuildVessel = Enemy->BuildAircraft = -1;
        BasePlan.Clear();
        // The building choice's candidates.
        HouseClass::Init_Once();
    }
    // Teams go before team types because a team points at its type. Each loop deletes the last
    // entry until the count is zero, so it relies on the delete taking the object out of its list.
    ~Choose() override
    {
        BasePlan.Clear();
        // A failed ASSERT between raising and lowering the depth leaves the test at once, so the
        // count is put back here for the tests that follow.
        ScenarioInitDepth = 0;
        while (Teams.Count() > 0) delete Teams.Active_Ptr(Teams.Count() - 1);
        while (TeamTypes.Count() > 0) delete TeamTypes.Active_Ptr(TeamTypes.Count() - 1);
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
    }

    // The house owns (and has in play) so many buildings of each type.
    void Own(const std::vector<std::pair<int, int>>& have)
    {
        // A count of zero sets the count but leaves the two type masks as they were, so tests that
        // reuse the house clear the masks themselves.
        for (auto [type, count] : have) {
            Enemy->BuildingCount[type] = count;
            if (count > 0) {
                Enemy->BuildingTypesOwned |= Building_Type_Bit(type);
                Enemy->BuildingTypesActive |= Building_Type_Bit(type);
            }
        }
    }

    // A team type of the house wanting the members, neither pre-built nor
    // reinforcing.
    TeamTypeClass* Team_Type(const char* name, const std::vector<std::pair<const TechnoTypeClass*, int>>& members)
    {
        TeamTypeClass* type = new TeamTypeClass(name);
        type->House = int8_t(Enemy->Type_Number());
        type->IsPrebuild = 0;
        type->IsAutoReinforce = 0;
        type->IsAutocreateOnly = 0;
        type->ClassCount = int32_t(members.size());
        // The argument pairs are type then count, while a member entry holds the count first, so
        // the two are swapped here. ClassCount above tells how many entries are in use.
        for (size_t i = 0; i < members.size(); ++i) type->Members[i] = {members[i].second, members[i].first};
        return type;
    }

    // A vehicle on the map that a team could take.
    void Idle_Unit(int type, int x)
    {
        // The guard mission is what makes the vehicle count as waiting: the same vehicle set to
        // hunt no longer stands in for a wanted one.
        UnitClass* unit = Place_Unit(type, Enemy->Type_Number(), x, 60);
        ASSERT_NE(unit, nullptr);
        unit->Mission = MISSION_GUARD;
    }

    // Returns the generator itself, so writing Seed changes the game's own draws; a test that
    // wants to look ahead must copy it into a RandomClass.
    RandomClass& Sync() { return CurrentScenario.SyncRandom; }
};

// The three helpers return the common base type, so one team list can mix vehicles, soldiers and
// ships.
const TechnoTypeClass* Unit_Type(int t) { return UnitTypeClass::Type_By_Index(t); }
const TechnoTypeClass* Infantry_Type(int t) { return InfantryTypeClass::Type_By_Index(t); }
const TechnoTypeClass* Vessel_Type(int t) { return VesselTypeClass::Type_By_Index(t); }

TEST_F(Choose, APendingChoiceOrAFullHouseMakesNoChoiceAndNoDraw)
{
    // Everything is set for each routine to choose, and to draw.
    Session.Type = GAME_SKIRMISH;
    // The rules are set up so that a choice would follow if nothing blocked it: exhausted ore
    // sends the vehicle choice past the harvester to its drawn table, and the helipad without a
    // helicopter wants an aircraft.
    Enemy->IsBaseBuilding = 1;
    Enemy->IsOreExhausted = 1;
    Enemy->LiveBuildings = 20;
    Own({{HPAD, 1}});
    struct Case {
        const char* What;
        // Pointers to members let one loop put all five routines through the same steps. Live and
        // Most are null for buildings, which have no limit case here.
        int8_t HouseClass::*Field;
        void (HouseClass::*Routine)();
        int32_t HouseClass::*Live;
        int32_t HouseSettings::*Most;
    };
    const Case cases[] = {
        {"building", &HouseClass::BuildBuilding, &HouseClass::Choose_Building, nullptr, nullptr},
        {"vehicle", &HouseClass::BuildUnit, &HouseClass::Choose_Unit, &HouseClass::LiveUnits,
         &HouseSettings::MaxUnit},
        {"vessel", &HouseClass::BuildVessel, &HouseClass::Choose_Vessel, &HouseClass::LiveVessels,
         &HouseSettings::MaxVessel},
        {"infantry", &HouseClass::BuildInfantry, &HouseClass::Choose_Infantry, &HouseClass::LiveInfantry,
         &HouseSettings::MaxInfantry},
        {"aircraft", &HouseClass::BuildAircraft, &HouseClass::Choose_Aircraft, &HouseClass::LiveAircraft,
         &HouseSettings::MaxAircraft},
    };
    for (const Case& c : cases) {
        // A choice its factories can no longer build still stands.
        Enemy->*c.Field = 3;
        // An equal seed afterwards shows that nothing was drawn. One needless draw would shift
        // every later result of the shared generator.
        const uint32_t seed = Sync().Seed;
        (Enemy->*c.Routine)();
        EXPECT_EQ(Enemy->*c.Field, 3) << c.What;
        EXPECT_EQ(Sync().Seed, seed) << c.What;
        Enemy->*c.Field = -1;
        if (c.Live == nullptr) continue;
        // At its limit (compared unsigned) the house chooses nothing.
        Enemy->*c.Live = 100;
        // Live 100 against a limit of 100 is already full: the house may choose only while it is
        // below the limit.
        Enemy->Settings.*c.Most = 100;
        (Enemy->*c.Routine)();
        EXPECT_EQ(Enemy->*c.Field, -1) << c.What;
        EXPECT_EQ(Sync().Seed, seed) << c.What;
        Enemy->*c.Live = 0;
    }
}

TEST_F(Choose, TheFixedRulesWantTheFirstBuildingThatHolds)
{
    struct Case {
        const char* What;
        int ActLike;
        // Live is set apart from Have and need not be its sum: it stands for all the buildings of
        // the house, including kinds the case does not list.
        int Live;
        std::vector<std::pair<int, int>> Have;
        int Output, Drain, Money;
        std::vector<int> Closed;
        int Expected;
    };
    // Power is wanted while the output is no more than the drain plus 50: 100 against 50 + 50
    // still asks for POWR. With a yard and no refinery, more than 2000 credits put PROC before it:
    // at 100 against 60 + 50 power is short, yet 2001 credits give PROC and 2000 give POWR. A
    // second refinery comes at ten buildings, one being the first refinery.
    const std::vector<Case> cases = {
        {"an empty base: power", ALLIED, 0, {}, 0, 0, 5000, {}, POWR},
        {"no power plant to be had: refinery", ALLIED, 0, {}, 0, 0, 5000, {POWR}, PROC},
        {"within 50 of the drain: power", ALLIED, 3, {{POWR, 1}, {PROC, 1}, {FACT, 1}}, 100, 50, 5000, {}, POWR},
        {"a yard but no refinery saves its money", ALLIED, 2, {{POWR, 1}, {FACT, 1}}, 100, 60, 2001, {}, PROC},
        {"a yard, no refinery, little money", ALLIED, 2, {{POWR, 1}, {FACT, 1}}, 100, 60, 2000, {}, POWR},
        {"no refinery whatever the money", SOVIET, 1, {{POWR, 1}}, 200, 0, 0, {}, PROC},
        {"the allies' barracks", ALLIED, 3, {{POWR, 1}, {PROC, 1}, {FACT, 1}}, 200, 0, 5000, {}, TENT},
        {"the soviet barracks", SOVIET, 3, {{POWR, 1}, {PROC, 1}, {FACT, 1}}, 200, 0, 5000, {}, BARR},
        {"the weapons factory", ALLIED, 4, {{POWR, 1}, {PROC, 1}, {FACT, 1}, {TENT, 1}}, 200, 0, 600, {}, WEAP},
        {"a second refinery for nine other buildings", ALLIED, 10,
         {{POWR, 1}, {PROC, 1}, {FACT, 1}, {TENT, 1}, {WEAP, 1}}, 200, 0, 5000, {}, PROC},
        {"an allied defence as drawn", ALLIED, 15, {{POWR, 1}, {PROC, 2}, {FACT, 1}, {TENT, 1}, {WEAP, 1}}, 200,
         0, 5000, {}, DRAWN_DEFENCE},
        {"a flame tower", SOVIET, 15, {{POWR, 1}, {PROC, 2}, {FACT, 1}, {BARR, 1}, {WEAP, 1}}, 200, 0, 5000, {},
         FTUR},
        {"nine defences of 25: a tesla coil", SOVIET, 25,
         {{POWR, 1}, {PROC, 3}, {FACT, 1}, {BARR, 1}, {WEAP, 1}, {FTUR, 9}}, 200, 0, 5000, {}, TSLA},
        {"no tesla coil for the allies: a helipad", ALLIED, 25,
         {{POWR, 1}, {PROC, 3}, {FACT, 1}, {TENT, 1}, {WEAP, 1}, {PBOX, 5}, {GUN, 4}}, 200, 0, 5000, {}, HPAD},
        {"enough helipads: the service depot", ALLIED, 25,
         {{POWR, 1}, {PROC, 3}, {FACT, 1}, {TENT, 1}, {WEAP, 1}, {PBOX, 9}, {HPAD, 4}}, 200, 0, 5000, {}, FIX},
        {"nothing left to want", ALLIED, 25,
         {{POWR, 1}, {PROC, 3}, {FACT, 1}, {TENT, 1}, {WEAP, 1}, {PBOX, 9}, {HPAD, 4}, {FIX, 1}}, 200, 0, 5000,
         {}, -1},
        {"the money must exceed the price", ALLIED, 3, {{POWR, 1}, {PROC, 1}, {FACT, 1}}, 200, 0, 100, {}, -1},
    };
    Session.Type = GAME_SKIRMISH;
    for (uint32_t seed : {1u, 7u, 12345u}) {
        for (const Case& c : cases) {
            // Own only adds to the masks, so without this a building from the previous case would
            // still count as owned.
            Enemy->BuildingTypesOwned = Enemy->BuildingTypesActive = 0;
            for (int32_t& count : Enemy->BuildingCount) count = 0;
            for (int t : c.Closed) BuildingTypeClass::Type_By_Index(t)->TechLevel = -1;
            Own(c.Have);
            Enemy->ActLike = uint8_t(c.ActLike);
            Enemy->LiveBuildings = c.Live;
            Enemy->PowerOutput = c.Output;
            Enemy->PowerDrain = c.Drain;
            Enemy->Credits = c.Money;
            Enemy->IsBaseBuilding = 1;
            Enemy->BuildBuilding = -1;
            Sync().Seed = seed;

            // The allies draw the defence kind whenever the defence rule
            // holds, whether or not an earlier rule wins.
            RandomClass expect = Sync();
            int defences = 0;
            for (int t : {PBOX, 5, GUN, FTUR}) defences += Enemy->BuildingCount[t];
            int expected = c.Expected;
            // Half the other buildings, rounded down, plus one is the number of defences aimed at.
            // With 15 buildings and none of them a defence, 0 < 7 + 1 holds and a draw is made.
            // With nine of 25, 16 / 2 + 1 = 9 and 9 < 9 fails, so there is no draw and the later
            // rules get their turn.
            if (uint32_t(defences) < (uint32_t(c.Live - defences) >> 1) + 1 && c.ActLike != SOVIET) {
                int drawn = expect.Range(0, 99) < 50 ? PBOX : GUN;
                if (expected == DRAWN_DEFENCE) expected = drawn;
            }
            Enemy->Choose_Building();
            EXPECT_EQ(Enemy->BuildBuilding, expected) << c.What << " seed " << seed;
            // Comparing seeds catches a draw too many or too few even when the chosen building
            // happens to be right.
            EXPECT_EQ(Sync().Seed, expect.Seed) << c.What;
            // The type tables are shared by all cases, so closed types are opened again before the
            // next one.
            for (int t : c.Closed) BuildingTypeClass::Type_By_Index(t)->TechLevel = 1;
        }
    }
}

TEST_F(Choose, TheCampaignBuildsTheFirstMissingBuildingOfItsOwnPlan)
{
    const CELL first = Cell(40, 40), second = Cell(50, 40);
    struct Case {
        const char* What;
        GameType Type;
        bool PlanIsOurs;
        bool FirstStands;
        bool BaseBuilding;
        int Expected;
    };
    const Case cases[] = {
        {"the first node", GAME_NORMAL, true, false, false, WEAP},
        {"the first node stands: the next", GAME_NORMAL, true, true, false, PROC},
        {"another house's plan", GAME_NORMAL, false, false, false, -1},
        {"a skirmish has no plan", GAME_SKIRMISH, true, false, false, -1},
        // The fixed rules run second and overwrite the plan's choice.
        {"building its own base", GAME_NORMAL, true, false, true, POWR},
    };
    for (const Case& c : cases) {
        BasePlan.Clear();
        // The plan is one global for the whole game, and only its owner may build from it; this
        // switches the owner between the computer house and the player.
        BasePlan.House = uint8_t(c.PlanIsOurs ? Enemy->Type_Number() : Player->Type_Number());
        BasePlan.Nodes.Add(BaseNodeClass{uint8_t(WEAP), int16_t(first)});
        BasePlan.Nodes.Add(BaseNodeClass{uint8_t(PROC), int16_t(second)});
        BuildingClass* standing = nullptr;
        // The first node counts as built only with a WEAP of this house standing on its very cell,
        // so the building is placed there and not merely added to the counts.
        if (c.FirstStands) {
            standing = new BuildingClass(WEAP, Enemy->Type_Number());
            ++ScenarioInitDepth;
            ASSERT_TRUE(standing->Unlimbo(Cell_Center_Coord(first), 0));
            --ScenarioInitDepth;
        }
        Session.Type = c.Type;
        Enemy->IsBaseBuilding = c.BaseBuilding;
        Enemy->BuildBuilding = -1;
        Enemy->Choose_Building();
        EXPECT_EQ(Enemy->BuildBuilding, c.Expected) << c.What;
        // Takes the building off the map before the next case; deleting null does nothing in the
        // cases that placed none.
        delete standing;
    }
}

TEST_F(Choose, TheCampaignBuildsWhatItsTeamsStillNeed)
{
    struct Case {
        const char* What;
        std::function<void(Choose&)> Set;
        std::vector<int> Ties;  // the most needed types, drawn among when more than one
    };
    // The pre-built type asks for two of type 3 and one of type 4. One waiting type 3 lowers its
    // need to 1, which ties with type 4, so both are listed. A recruiting team asks for one of
    // each type whatever its counts, so 3 and 1 also tie.
    const std::vector<Case> cases = {
        {"the most needed of a pre-built type", [](Choose&) {}, {3}},
        {"a waiting vehicle stands in for one",
         [](Choose& w) { w.Idle_Unit(3, 30); }, {3, 4}},
        {"a hunting vehicle stands in for none",
         [](Choose& w) {
             w.Idle_Unit(3, 30);
             Units.Active_Ptr(0)->Mission = MISSION_HUNT;
         },
         {3}},
        {"an unbuildable type is passed over",
         [](Choose&) { UnitTypeClass::Type_By_Index(3)->TechLevel = -1; }, {4}},
        {"so is one the house cannot pay", [](Choose&) { UnitTypeClass::Type_By_Index(3)->Cost = 5001; }, {4}},
        {"an autocreating type while the house does not autocreate",
         [](Choose&) { TeamTypes.Active_Ptr(0)->IsAutocreateOnly = 1; }, {}},
        {"a recruiting team wants one of each of its types",
         [](Choose& w) {
             TeamTypes.Active_Ptr(0)->IsPrebuild = 0;
             TeamClass* team = new TeamClass(w.Team_Type("RECRUIT", {{Unit_Type(5), 3}, {Unit_Type(6), 1}}));
             team->IsRecountNeeded = 0;
         },
         {5, 6}},
        {"a complete team wants nothing",
         [](Choose& w) {
             TeamTypes.Active_Ptr(0)->IsPrebuild = 0;
             TeamClass* team = new TeamClass(w.Team_Type("RECRUIT", {{Unit_Type(5), 3}}));
             team->IsRecountNeeded = 0;
             team->IsComplete = 1;
         },
         {}},
        {"refineries waiting for harvesters: no choice at all",
         [](Choose& w) {
             w.Own({{PROC, 1}});
             w.Enemy->IsBaseBuilding = 1;
         },
         {}},
    };
    Session.Type = GAME_NORMAL;
    for (uint32_t seed : {1u, 99u, 4242u}) {
        for (const Case& c : cases) {
            // This type must be made first: the cases reach it as entry 0 of TeamTypes, and
            // further types come after it.
            Team_Type("PREBUILT", {{Unit_Type(3), 2}, {Unit_Type(4), 1}, {Infantry_Type(E1), 4}})->IsPrebuild = 1;
            c.Set(*this);
            Sync().Seed = seed;
            RandomClass expect = Sync();
            int expected = -1;
            // Range includes both ends. Two tied types give Range(0, 1), while a single one gives
            // Range(0, 0), which can only name entry 0.
            if (!c.Ties.empty()) expected = c.Ties[size_t(expect.Range(0, int(c.Ties.size()) - 1))];
            Enemy->BuildUnit = -1;
            Enemy->Choose_Unit();
            EXPECT_EQ(Enemy->BuildUnit, expected) << c.What << " seed " << seed;
            EXPECT_EQ(Sync().Seed, expect.Seed) << c.What;

            while (Teams.Count() > 0) delete Teams.Active_Ptr(Teams.Count() - 1);
            while (TeamTypes.Count() > 0) delete TeamTypes.Active_Ptr(TeamTypes.Count() - 1);
            while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
            UnitTypeClass::Type_By_Index(3)->TechLevel = 1;
            UnitTypeClass::Type_By_Index(3)->Cost = 100;
            // The zero count undoes the refinery of the last case; the masks need the separate
            // clearing below.
            Own({{PROC, 0}});
            Enemy->BuildingTypesOwned = Enemy->BuildingTypesActive = 0;
            Enemy->IsBaseBuilding = 0;
        }
    }
}

TEST_F(Choose, TheCampaignsInfantryAndShipsFollowTheirTeamsToo)
{
    Session.Type = GAME_NORMAL;
    // A recruiting team that keeps recruiting wants its count and one more;
    // a pre-built type at most five of a type.
    TeamTypeClass* guards = Team_Type("GUARDS", {{Infantry_Type(E1), 3}, {Vessel_Type(2), 2}});
    // With this flag the guards want 3 + 1 = 4 of E1, while the raiders' 9 of E2 are cut to 5, so
    // E2 leads without a tie and nothing is drawn.
    guards->IsAutoReinforce = 1;
    ASSERT_NE(new TeamClass(guards), nullptr);
    Team_Type("RAIDERS", {{Infantry_Type(E2), 9}, {Vessel_Type(1), 2}})->IsPrebuild = 1;
    Sync().Seed = 5;
    uint32_t seed = Sync().Seed;
    Enemy->Choose_Infantry();
    EXPECT_EQ(Enemy->BuildInfantry, E2);  // 5 against 4
    Enemy->BuildInfantry = -1;
    for (int i = 0; i < 2; ++i) {
        // Two waiting E2 bring that need to 5 - 2 = 3, below the 4 of E1. The cut to five must
        // come before the subtraction: 9 - 2 = 7 cut to 5 would still choose E2.
        InfantryClass* soldier = new InfantryClass(E2, Enemy->Type_Number());
        ASSERT_TRUE(soldier->Unlimbo(Centre(30 + i, 50), 0));
        soldier->Mission = MISSION_GUARD;
    }
    Enemy->Choose_Infantry();
    EXPECT_EQ(Enemy->BuildInfantry, E1);  // 4 against 3
    EXPECT_EQ(Sync().Seed, seed);
    Enemy->BuildInfantry = -1;

    // One dog is enough, and none without a kennel (it would wait there
    // for ever and hold back every other soldier).
    Team_Type("KENNEL", {{Infantry_Type(DOG), 5}})->IsPrebuild = 1;
    Enemy->Choose_Infantry();
    EXPECT_EQ(Enemy->BuildInfantry, E1);
    Enemy->BuildInfantry = -1;
    // The kennel is what opens the dog: its need of 5 beats the 4 of E1 only once one stands. The
    // owned bit set further down closes it again, although the team type still asks for five.
    Enemy->BuildingCount[BUILDING_KENNEL] = 1;
    Enemy->Choose_Infantry();
    EXPECT_EQ(Enemy->BuildInfantry, DOG);
    Enemy->BuildInfantry = -1;
    Enemy->InfantryTypesOwned = 1u << DOG;
    Enemy->Choose_Infantry();
    EXPECT_EQ(Enemy->BuildInfantry, E1);

    // The ship the teams want most (a team wants one of each of its types);
    // none for a house building its own base.
    Enemy->Choose_Vessel();
    // The raiders want two of vessel 1 and the guards' team one of vessel 2, so there is no tie
    // and no draw.
    EXPECT_EQ(Enemy->BuildVessel, 1);
    Enemy->BuildVessel = -1;
    Enemy->IsBaseBuilding = 1;
    Enemy->Choose_Vessel();
    EXPECT_EQ(Enemy->BuildVessel, -1);
    EXPECT_EQ(Sync().Seed, seed);
}

TEST_F(Choose, ABaseBuilderTakesAHarvesterFirstThenDrawsFromTheVehicleTable)
{
    struct Case {
        const char* What;
        bool OreExhausted;
        std::vector<int> Open;  // empty: every type
        bool Harvester;
    };
    const Case cases[] = {
        {"a refinery without its harvester", false, {}, true},
        {"no ore left: the table", true, {}, false},
        {"only artillery to be had", true, {ARTY}, false},
        {"nothing in the table to be had", true, {HARV}, false},
    };
    // The session type matters: in a normal game the same refinery without a harvester yields no
    // vehicle choice at all, while here it yields HARV.
    Session.Type = GAME_SKIRMISH;
    Enemy->IsBaseBuilding = 1;
    Own({{PROC, 1}});
    for (uint32_t seed : {3u, 31u, 314u, 3141u}) {
        for (const Case& c : cases) {
            for (int t = 0; t < UNIT_COUNT; ++t) {
                bool open = c.Open.empty() || std::find(c.Open.begin(), c.Open.end(), t) != c.Open.end();
                // Level 11 is just above the house's level of 10, which closes the type.
                UnitTypeClass::Type_By_Index(t)->TechLevel = open ? 1 : 11;
            }
            Enemy->IsOreExhausted = c.OreExhausted;
            Enemy->BuildUnit = -1;
            Sync().Seed = seed;
            RandomClass expect = Sync();
            int expected = -1;
            if (c.Harvester) {
                expected = HARV;
            } else {
                // Each attempt costs one draw, and the first buildable type ends the loop. With
                // only ARTY open, one slot in 18 hits, so five misses and no choice are a valid
                // result. With only HARV open all five draws are spent for nothing, and the seed
                // must show it.
                for (int attempt = 0; attempt < 5 && expected == -1; ++attempt) {
                    int t = VEHICLE_TABLE[expect.Range(0, 17)];
                    if (UnitTypeClass::Type_By_Index(t)->TechLevel <= 10) expected = t;
                }
            }
            Enemy->Choose_Unit();
            for (int i = 0; i < Teams.Count(); ++i) fprintf(stderr, "team %s house %d\n", Teams.Active_Ptr(i)->Class->IniName, Teams.Active_Ptr(i)->Class->House);
            for (int i = 0; i < TeamTypes.Count(); ++i) fprintf(stderr, "type %s pre %d members %d\n", TeamTypes.Active_Ptr(i)->IniName, TeamTypes.Active_Ptr(i)->IsPrebuild, TeamTypes.Active_Ptr(i)->ClassCount);
            EXPECT_EQ(Enemy->BuildUnit, expected) << c.What << " seed " << seed;
            EXPECT_EQ(Sync().Seed, expect.Seed) << c.What;
        }
    }
}

TEST_F(Choose, ABaseBuilderWeighsItsInfantryByTheSizeOfItsBase)
{
    struct Case {
        const char* What;
        int Live;      // buildings
        int Soldiers;  // live infantry
        int Have[5];   // E1, E2, E3, E4, E6
        std::vector<std::pair<int, int>> Weights;
    };
    // A weight is the target less what the house has. Twenty buildings double the E2 target from 5
    // to 10, and with three standing the weight is 7. A type at or above its target is left out,
    // as E1 is with 4 of 4.
    const Case cases[] = {
        {"a small base", 5, 0, {0, 0, 0, 0, 0}, {{E1, 2}, {E2, 5}, {E3, 1}}},
        {"twenty buildings double it", 20, 7, {4, 3, 0, 0, 0}, {{E2, 7}, {E3, 2}, {E6, 1}}},
        {"an engineer only with six soldiers", 20, 5, {0, 0, 2, 0, 0}, {{E1, 4}, {E2, 10}}},
        {"every target reached", 5, 9, {2, 5, 3, 0, 1}, {}},
    };
    Session.Type = GAME_SKIRMISH;
    Enemy->IsBaseBuilding = 1;
    for (uint32_t seed : {2u, 22u, 222u, 2222u}) {
        for (const Case& c : cases) {
            Enemy->LiveBuildings = c.Live;
            Enemy->LiveInfantry = c.Soldiers;
            const int types[5] = {E1, E2, E3, 3, E6};
            for (int i = 0; i < 5; ++i) Enemy->InfantryCount[types[i]] = c.Have[i];
            Enemy->BuildInfantry = -1;
            Sync().Seed = seed;
            RandomClass expect = Sync();
            int expected = -1;
            int total = 0;
            for (auto [type, weight] : c.Weights) total += weight;
            // With every target met the total is 0, and the generator must stay untouched.
            if (total > 0) {
                int r = expect.Range(0, total - 1);
                // Walks the weights in type order, taking each off the drawn number. With 7, 2 and
                // 1 the draw is 0 to 9: an 8 is not below 7, becomes 1, and 1 is below 2, so E3 is
                // chosen. Listing the weights in another order would change the result for the
                // same draw.
                for (auto [type, weight] : c.Weights) {
                    if (weight > r) {
                        expected = type;
                        break;
                    }
                    r -= weight;
                }
            }
            Enemy->Choose_Infantry();
            EXPECT_EQ(Enemy->BuildInfantry, expected) << c.What << " seed " << seed;
            EXPECT_EQ(Sync().Seed, expect.Seed) << c.What;
        }
    }
}

TEST_F(Choose, AHelicopterForEveryHelipad)
{
    struct Case {
        int ActLike, Pads, Helis, Hinds, Expected;
    };
    // Only the side's own helicopter counts against the pads: a soviet house with one pad and
    // three HELI still wants a HIND. Two pads and one HELI leave one place, two and two leave
    // none.
    const Case cases[] = {
        {ALLIED, 0, 0, 0, -1}, {ALLIED, 2, 1, 0, HELI}, {ALLIED, 2, 2, 0, -1},
        {SOVIET, 1, 0, 0, HIND}, {SOVIET, 1, 0, 1, -1}, {SOVIET, 1, 3, 0, HIND},
    };
    for (GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        Session.Type = type;
        for (const Case& c : cases) {
            Enemy->ActLike = uint8_t(c.ActLike);
            Enemy->BuildingCount[HPAD] = c.Pads;
            Enemy->AircraftCount[HELI] = c.Helis;
            Enemy->AircraftCount[HIND] = c.Hinds;
            Enemy->BuildAircraft = -1;
            Enemy->Choose_Aircraft();
            EXPECT_EQ(Enemy->BuildAircraft, c.Expected) << c.ActLike << " " << c.Pads << " " << c.Helis;
        }
    }
}

TEST_F(Choose, ANewObjectTakesBackOnlyTheChoiceOfItsOwnType)
{
    // Both fields are set so that the checks can tell the right one being cleared from all of them
    // being cleared.
    Enemy->BuildUnit = 3;
    Enemy->BuildInfantry = E1;
    UnitClass* other = new UnitClass(4, Enemy->Type_Number());
    Enemy->Clear_Chosen_Build_Type(other);
    EXPECT_EQ(Enemy->BuildUnit, 3);
    UnitClass* chosen = new UnitClass(3, Enemy->Type_Number());
    Enemy->Clear_Chosen_Build_Type(chosen);
    EXPECT_EQ(Enemy->BuildUnit, -1);
    EXPECT_EQ(Enemy->BuildInfantry, E1);
    // A null object must be accepted without a crash; no check follows because reaching the next
    // line is the result.
    Enemy->Clear_Chosen_Build_Type(nullptr);
    delete other;
    delete chosen;
}

}  // namespace
