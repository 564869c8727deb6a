// Target selection: the rating of one candidate, the ring search with its
// early returns and walls, the search over every object, friendly fire,
// the weapon worths, and the defenders a computer house calls in.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "model/fightfixture.h"
#include "model/logic.h"
#include "terrain/overlay.h"

namespace {

class Threats : public ::testing::Test {
public:
    void SetUp() override
    {
        // The computer house's vehicle looks for the player's.
        Hunter_Type = UnitTypeClass::Type_By_Index(2);
        Hunter_Type->Primary = World.Rifle;
        Hunter_Type->Secondary = nullptr;
        // The combat layer alone: no turret and the muzzle at the centre.
        Hunter_Type->HasTurret = 0;
        Hunter_Type->MuzzleHeight = Hunter_Type->PrimaryForward = Hunter_Type->PrimarySideways = 0;
        Hunter_Type->SecondaryForward = Hunter_Type->SecondarySideways = 0;
        Hunter_Type->GuardRange = 0;
        for (int type = 3; type <= 5; ++type) {
            UnitTypeClass* prey = UnitTypeClass::Type_By_Index(type);
            prey->ThreatPoints = 10 * type;
            prey->ValuePoints = 0;
            prey->Primary = World.Rifle;
        }
        Hunter = World.Place_Unit(2, 2, 40, 40);
        ASSERT_NE(Hunter, nullptr);
    }
    UnitClass* Prey(int type, int dx, int dy, int house = 1)
    {
        UnitClass* unit = World.Place_Unit(type, house, 40 + dx, 40 + dy);
        EXPECT_NE(unit, nullptr);
        return unit;
    }
    int Value_Of(const TechnoClass* object, ThreatType threat = THREAT_VEHICLES, int range = -1, int zone = -1)
    {
        int value = 0;
        bool found = Hunter->Evaluate_Object(threat, Threat_Kind_Set(threat), range, object, value, zone);
        return found ? value : -1;
    }
    FightWorld World;
    UnitTypeClass* Hunter_Type = nullptr;
    UnitClass* Hunter = nullptr;
};

}  // namespace

TEST_F(Threats, ACandidatesWorthFallsWithItsDistance)
{
    UnitClass* prey = Prey(3, 10, 0);  // worth 30, ten cells off
    EXPECT_EQ(Value_Of(prey), 30 * 32000 / 11);
    prey->TargetBonus = 5;
    EXPECT_EQ(Value_Of(prey), 35 * 32000 / 11);
    // The house its owner fights first: (value + 500) * 3.
    World.Enemy->Enemy = 1;
    EXPECT_EQ(Value_Of(prey), (35 + 500) * 3 * 32000 / 11);
    World.Enemy->Enemy = 255;
    // Worth that would pass what an int holds is held there.
    UnitTypeClass::Type_By_Index(3)->ValuePoints = 2000000000;
    EXPECT_EQ(Value_Of(prey), INT_MAX);
    // A worth of 0 is no candidate; a negative one counts as the least.
    UnitTypeClass::Type_By_Index(3)->ValuePoints = -35;
    EXPECT_EQ(Value_Of(prey), -1);
    UnitTypeClass::Type_By_Index(3)->ValuePoints = -40;
    EXPECT_EQ(Value_Of(prey), 1);
}

TEST_F(Threats, WhoIsNoCandidate)
{
    UnitClass* prey = Prey(3, 5, 0);
    const int base = Value_Of(prey);
    ASSERT_GT(base, 0);
    const MissionType mission = prey->Mission;
    HouseClass* third = new HouseClass(3);
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"cloaked", [&] { prey->CloakState = CLOAKED; }, [&] { prey->CloakState = UNCLOAKED; }},
        {"harmless", [&] { prey->Mission = MISSION_HARMLESS; }, [&] { prey->Mission = mission; }},
        {"in limbo", [&] { prey->IsInLimbo = 1; }, [&] { prey->IsInLimbo = 0; }},
        {"not a vehicle", [&] { prey->RTTI = RTTI_VESSEL; }, [&] { prey->RTTI = RTTI_UNIT; }},
        {"not targetable", [&] { UnitTypeClass::Type_By_Index(3)->IsTargetable = 0; },
         [&] { UnitTypeClass::Type_By_Index(3)->IsTargetable = 1; }},
        {"an ally of a fighter", [&] { World.Enemy->Allies |= 1u << 1; }, [&] { World.Enemy->Allies &= ~(1u << 1); }},
        {"unseen by the player", [&] { prey->House = third; prey->IsDiscoveredByPlayer = 0; },
         [&] { prey->House = World.Player; prey->IsDiscoveredByPlayer = 1; }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Value_Of(prey), -1) << c.what;
        c.undo();
        EXPECT_EQ(Value_Of(prey), base) << c.what;
    }
    // Only the neutral house's objects for that request.
    EXPECT_EQ(Value_Of(prey, THREAT_NEUTRAL), -1);
    // A range above 0 in leptons from the centre; 0 the weapons' reach.
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, 5 * 256), base);
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, 5 * 256 - 1), -1);
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, 0), -1);  // the rifle reaches 3 cells
    // A zone above 0 must be the candidate's cell's.
    Map[Cell_Of_Coord(prey->Center_Coord())].ZoneNumber = 3;
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, -1, 2), -1);
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, -1, 3), base);
    // An object the player discovered is a candidate in single-player games.
    prey->House = third;
    prey->IsDiscoveredByPlayer = 1;
    EXPECT_EQ(Value_Of(prey, THREAT_VEHICLES, -1, 3), base);
}

TEST_F(Threats, AHealerTakesOnlyDamagedFriends)
{
    World.Rifle->Damage = -10;
    UnitClass* friend_unit = Prey(3, 2, 0, 2);
    friend_unit->IsDiscoveredByPlayer = 1;
    EXPECT_EQ(Value_Of(friend_unit), -1);  // at full strength
    friend_unit->Strength = 50;
    EXPECT_GT(Value_Of(friend_unit), 0);
    World.Rifle->Damage = 10;
    EXPECT_EQ(Value_Of(friend_unit), -1);
}

TEST_F(Threats, RingSearchReturnsEarlyAtAQuarterAndAHalf)
{
    // Weapons of 3.5 and 5 cells and no guard range: the in-range search
    // covers 6 cells, rings 1 to 5, and returns after rings 1 and 3 when it
    // has found something.
    World.Rifle->Range = 896;
    Hunter_Type->Secondary = World.Gun;
    World.Gun->Range = 1280;
    ThreatType threat = THREAT_IN_RANGE | THREAT_VEHICLES;

    UnitClass* near = Prey(3, 1, 0);  // worth 30 at 1 cell: 480000
    UnitClass* better = Prey(5, 0, 2);  // worth 50 at 2 cells: 533333, never reached
    const int32_t searches = TargetSearchCount;
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(near));
    EXPECT_EQ(TargetSearchCount, searches + 1) << "each search counts once for the logic page";
    near->Limbo();
    // Ring 2 ends without a return; ring 3 holds one worth less: the one of
    // ring 2 stays best and is returned at ring 3.
    UnitClass* later = Prey(4, -3, 3);  // worth 40 at 3 cells: 320000
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(better));
    better->Limbo();
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(later));
    later->Limbo();
    // Ring 4 is no return point, ring 5 the last.
    UnitClass* far = Prey(3, 4, 0);
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(far));
    far->Limbo();
    Prey(3, 6, 0);  // beyond the rings
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), TARGET_NONE);
}

TEST_F(Threats, AWallEndsTheSearchAtItsRingForAComputerHouse)
{
    World.Rifle->Range = 896;
    World.Rifle->Warhead = World.Blast;
    World.Blast->IsWallBreaker = 1;
    ThreatType threat = THREAT_IN_RANGE | THREAT_VEHICLES;
    int wall = OverlayTypeClass::Type_From_Name("SBAG");
    ASSERT_GE(wall, 0);
    CELL cell = FightWorld::Cell(42, 40);
    Map[cell].OverlayType = uint8_t(wall);
    Map[cell].OwnerHouse = 1;
    UnitClass* behind = Prey(3, 3, 0);
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), Cell_As_Target(cell));
    // A wall of its own side, a human hunter, or a warhead that breaks no
    // walls: the object behind.
    Map[cell].OwnerHouse = 2;
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(behind));
    Map[cell].OwnerHouse = 1;
    World.Blast->IsWallBreaker = 0;
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(behind));
    World.Blast->IsWallBreaker = 1;
    World.Enemy->IsHuman = 1;
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(behind));
}

TEST_F(Threats, TheWholeMapSearchTakesTheStrictlyBest)
{
    // Two equal candidates: the first in the layer's order stays.
    UnitClass* first = Prey(3, 30, 0);
    Prey(3, 0, 30);
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(THREAT_VEHICLES), As_Target(first));
    UnitClass* worth_more = Prey(5, 20, 20);
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(THREAT_VEHICLES), As_Target(worth_more));
    // Infantry are not asked for.
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(THREAT_INFANTRY), TARGET_NONE);
}

// The whole-map search rates the nearest first and stops where nothing
// farther can be rated as high: its choice must stay that of a walk of the
// ground layer in its order, keeping a candidate rated above all before it.
struct WholeMapCase {
    const char* What;
    UnitClass* (*Set_Up)(Threats& t);  // the candidate to be chosen
};

const WholeMapCase WHOLE_MAP_CASES[] = {
    {"a far candidate tied with a nearer one and earlier in the layer",
     [](Threats& t) {
         t.Prey(3, 10, 0);  // 30 at 10 cells: 30 * 32000 / 11
         UnitClass* far = t.Prey(3, 0, -21);
         far->TargetBonus = 30;  // 60 at 21 cells: the same rating
         return far;
     }},
    {"a far candidate worth most through its bonus",
     [](Threats& t) {
         t.Prey(5, 2, 0);
         t.Prey(4, 0, 3);
         UnitClass* far = t.Prey(3, 30, 30);
         far->TargetBonus = 2000;
         return far;
     }},
    {"a far carrier worth most through its passengers",
     [](Threats& t) {
         t.Prey(5, 2, 0);
         UnitClass* carrier = t.Prey(3, -35, 10);
         InfantryClass* passenger = new InfantryClass(0, 1);
         if (passenger == nullptr) return carrier;
         InfantryTypeClass::Type_By_Index(0)->ThreatPoints = 4000;
         carrier->Cargo.Attach_Chain(passenger);
         t.World.Player->IQ = Rules.IQContentScan;  // the carrier's house looks inside
         return carrier;
     }},
    {"the nearest where the far ones are worth no more",
     [](Threats& t) {
         UnitClass* near = t.Prey(3, 0, 1);
         t.Prey(5, 0, -30);
         t.Prey(5, 30, 30);
         return near;
     }},
};

void PrintTo(const WholeMapCase& c, std::ostream* out) { *out << c.What; }

class WholeMapSearch : public Threats, public ::testing::WithParamInterface<WholeMapCase> {};

TEST_P(WholeMapSearch, ChoosesAsTheLayersWalkDoes)
{
    UnitClass* expected = GetParam().Set_Up(*this);
    // A few of the hunter's own around it.
    World.Place_Unit(3, 2, 41, 40);
    World.Place_Unit(4, 2, 39, 41);
    const ThreatType threat = THREAT_VEHICLES;
    const int zone = Map[Cell_Of_Coord(Hunter->Center_Coord())].ZoneNumber;
    TechnoClass* walked = nullptr;
    int best = 0;
    const LayerClass& ground = DisplayLayers[LAYER_GROUND];
    for (int index = 0; index < ground.Count(); ++index) {
        ObjectClass* object = ground[index];
        if (object == Hunter || !Is_Combat_Kind(object->What_Am_I())) continue;
        TechnoClass* candidate = static_cast<TechnoClass*>(object);
        int value = 0;
        if (Hunter->Evaluate_Object(threat, Threat_Kind_Set(threat) | 1u << RTTI_AIRCRAFT, -1, candidate, value,
                                    zone) &&
            value > best) {
            walked = candidate;
            best = value;
        }
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(Hunter->FootClass::Find_Best_Target(threat), As_Target(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeMapSearch, ::testing::ValuesIn(WHOLE_MAP_CASES));

TEST_F(Threats, FriendlyFireCountsAlliedBuildingsNearTheTarget)
{
    World.Rifle->IsSuppressing = 1;
    Rules.FireSupressRange = 384;  // 1.5 cells: 2, the ring of radius 1 only
    UnitClass* prey = Prey(3, 5, 0);
    CELL cell = Cell_Of_Coord(prey->Center_Coord());
    EXPECT_EQ(Hunter->Friendly_Fire_Factor(cell).Raw(), 256);
    int base = Value_Of(prey);
    BuildingClass* near = new BuildingClass(0, 2);
    ASSERT_TRUE(near->Unlimbo(Cell_Center_Coord(Offset_Cell(cell, 0, 3))));
    EXPECT_EQ(Hunter->Friendly_Fire_Factor(cell).Raw(), 256);  // two cells off: not counted
    near->Limbo();
    ASSERT_TRUE(near->Unlimbo(Cell_Center_Coord(Offset_Cell(cell, 0, 1))));
    int covered = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if ((dx != 0 || dy != 0) && Map[Offset_Cell(cell, dx, dy)].Building_Here() == near) ++covered;
        }
    }
    EXPECT_EQ(Hunter->Friendly_Fire_Factor(cell).Raw(), 256 >> covered);
    EXPECT_EQ(Value_Of(prey), int(((int64_t(30 * ((256 >> covered) * 1) + 128) >> 8)) * 32000LL / 6));
    EXPECT_LT(Value_Of(prey), base);
    // An enemy's building spares nothing.
    near->House = World.Player;
    EXPECT_EQ(Hunter->Friendly_Fire_Factor(cell).Raw(), 256);
}

TEST_F(Threats, WeaponWorthsNeverDivideByZero)
{
    World.Rifle->ROF = 0;
    World.Rifle->Range = 2000;
    World.Rifle->Damage = 50;
    World.Small->Verses[0] = FixedClass(1, 1);
    World.Small->Verses[2] = FixedClass(1, 2);
    World.Small->Verses[3] = FixedClass(1, 4);
    World.Small->Spread = 3;
    World.Cannon->IsAntiAir = 1;
    EXPECT_EQ(Hunter->Anti_Air_Value(), 2000 * 25 / 1 / 50);
    EXPECT_EQ(Hunter->Anti_Armor_Value(), 1024 * 13 * 3 / 1 / 50);
    EXPECT_EQ(Hunter->Anti_Infantry_Value(), 1024 * 50 * 3 / 1 / 50);
    World.Rifle->ROF = 8;
    World.Cannon->IsInaccurate = 1;
    Hunter_Type->Secondary = World.Rifle;  // a two-shooter
    EXPECT_EQ(Hunter->Anti_Armor_Value(), 1024 * 13 * 3 / 8 * 2 / 2 / 50);
    World.Cannon->IsAntiGround = 0;
    World.Cannon->IsAntiAir = 0;
    EXPECT_EQ(Hunter->Anti_Armor_Value(), 0);
    EXPECT_EQ(Hunter->Anti_Air_Value(), 0);
    // Large rules values are held to what an int holds.
    World.Cannon->IsAntiGround = 1;
    World.Rifle->Damage = 2000000000;
    World.Rifle->ROF = 1;
    EXPECT_EQ(Hunter->Anti_Infantry_Value(), INT_MAX);
    Hunter_Type->Primary = nullptr;
    EXPECT_EQ(Hunter->Anti_Infantry_Value(), 0);
}

TEST_F(Threats, AComputerHouseRalliesItsBestDefenders)
{
    // The player's vehicle attacks an unarmed building of the computer house.
    BuildingClass* depot = new BuildingClass(0, 2);
    ASSERT_TRUE(depot->Unlimbo(FightWorld::Centre(60, 60)));
    ASSERT_FALSE(depot->Is_Weapon_Equipped());
    UnitTypeClass::Type_By_Index(3)->ThreatPoints = 30;  // budget 60
    UnitTypeClass::Type_By_Index(4)->MaxSpeed = 40;      // the nearer, the fewer steps
    UnitClass* raider = Prey(3, 22, 22);
    std::vector<UnitClass*> defenders;
    for (int n = 0; n < 8; ++n) {
        UnitClass* unit = World.Place_Unit(4, 2, 50 + n, 50);  // threat 40 each
        ASSERT_NE(unit, nullptr);
        unit->Mission = MISSION_GUARD;
        defenders.push_back(unit);
    }
    defenders[0]->Mission = MISSION_SLEEP;  // not called
    depot->Rally_Defenders(raider);
    // Nearest first: the defenders stand in a row ending nearest the raider;
    // two (80 > 60) are sent.
    int sent = 0;
    for (UnitClass* unit : defenders) {
        bool called = unit->Target == As_Target(raider);
        if (called) {
            ++sent;
            EXPECT_EQ(unit->MissionQueue, MISSION_RESCUE);
        }
    }
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(defenders[7]->Target, As_Target(raider));
    EXPECT_EQ(defenders[6]->Target, As_Target(raider));
    EXPECT_EQ(defenders[0]->Target, TARGET_NONE);
    EXPECT_EQ(raider->RallyTimer.Value(), uint32_t((900 * Rules.BaseDefenseDelay.Raw() + 128) >> 8));

    // A human house calls nobody.
    for (UnitClass* unit : defenders) unit->Assign_Target(TARGET_NONE);
    raider->RallyTimer = 0;
    World.Enemy->IsHuman = 1;
    depot->Rally_Defenders(raider);
    for (UnitClass* unit : defenders) EXPECT_EQ(unit->Target, TARGET_NONE);
}

TEST_F(Threats, PassengersCountOnlyForAHouseThatLooksInside)
{
    UnitClass* carrier = Prey(3, 5, 0);
    InfantryClass* passenger = new InfantryClass(0, 1);
    ASSERT_NE(passenger, nullptr);
    InfantryTypeClass::Type_By_Index(0)->ThreatPoints = 7;
    carrier->Cargo.Attach_Chain(passenger);
    World.Player->IQ = 0;
    EXPECT_EQ(carrier->Target_Value(), 30);
    World.Player->IQ = Rules.IQContentScan;
    EXPECT_EQ(carrier->Target_Value(), 37);
    World.Player->IQ = 0;
    Rules.Diff[World.Player->Difficulty].IsContentScan = true;
    EXPECT_EQ(carrier->Target_Value(), 37);
}

TEST_F(Threats, ATargetThatLeftTheReachIsDroppedForANearerOne)
{
    UnitClass* gone = Prey(3, 10, 0);
    UnitClass* near = Prey(3, 2, 0);
    Hunter->Assign_Target(As_Target(gone));
    // Without the in-range bit the target stays.
    EXPECT_TRUE(Hunter->Acquire_Nearby_Target(THREAT_AREA));
    EXPECT_EQ(Hunter->Target, As_Target(gone));
    EXPECT_TRUE(Hunter->Acquire_Nearby_Target(THREAT_IN_RANGE));
    EXPECT_EQ(Hunter->Target, As_Target(near));
    near->Limbo();
    Hunter->Assign_Target(TARGET_NONE);
    EXPECT_FALSE(Hunter->Acquire_Nearby_Target(THREAT_IN_RANGE));
}
