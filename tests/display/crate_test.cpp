// Crates on the data kit's maps, in-process on the headless display and the
// manual clock: each goodie a crate gives the vehicle that drives onto it,
// the multiplayer rules that turn one goodie into another, the crates a
// skirmish lays and moves about, and a network game that hands out the same
// goodies whichever house plays locally.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/map.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/vortex.h"
#include "houses/house.h"
#include "model/logic.h"
#include "model/tables.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "support/kitgame.h"
#include "support/placed.h"
#include "terrain/overlay.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

int Crate_Count()
{
    int count = 0;
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        int overlay = Map[CELL(cell)].OverlayType;
        if (overlay == OVERLAY_WOOD_CRATE || overlay == OVERLAY_SILVER_CRATE || overlay == OVERLAY_WATER_CRATE) ++count;
    }
    return count;
}

// The game with the tables a test changes put back afterwards.
class Crates : public testsupport::KitGameTest {
protected:
    Crates()
    {
        std::memcpy(Shares, CrateShares, sizeof Shares);
        Vortex.Stop();
        PendingQuake = 0;
    }
    ~Crates() override
    {
        std::memcpy(CrateShares, Shares, sizeof Shares);
        Vortex.Stop();
        PendingQuake = 0;
        Session.Goodies = false;
    }

    // Only the one kind may be drawn in a multiplayer game.
    static void Only(int kind)
    {
        for (int& share : CrateShares) share = 0;
        CrateShares[kind] = 1;
    }

    static UnitClass* First_Unit(const HouseClass* house)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == house && !unit->IsInLimbo) return unit;
        }
        return nullptr;
    }

    // A cell beside the object's own that takes a crate.
    static CELL Crate_Cell_By(const ObjectClass* object)
    {
        CELL own = Cell_Of_Coord(object->Center_Coord());
        for (int direction = 0; direction < 8; ++direction) {
            CELL cell = Adjacent_Cell(own, direction);
            if (cell == -1 || Map[cell].Cell_Occupier() != nullptr) continue;
            if (Put_Crate_At(cell)) return cell;
        }
        return -1;
    }

    int Shares[CRATE_COUNT] = {};
};

}  // namespace

// Each kind as the single-player wood crate gives it to the player's
// vehicle that finds it, with the kit's [Powerups] values.
TEST_F(Crates, EachGoodieGivesWhatItsKindSays)
{
    struct Case {
        const char* What;
        int Kind;
        bool Goes_On;  // the finder may drive on
        std::function<void(UnitClass&)> Before;
        std::function<void(UnitClass&, CELL, const RandomClass&)> Check;
    };
    const Case cases[] = {
        {"money: 100 up to the value, from the synchronised draws", CRATE_MONEY, true, nullptr,
         [](UnitClass&, CELL, const RandomClass& before) {
             RandomClass replay = before;
             EXPECT_EQ(PlayerPtr->Credits, 0 + replay.Range(100, CrateData[CRATE_MONEY]));
         }},
        {"unit: a new vehicle of the house in the cell", CRATE_UNIT, false, nullptr,
         [](UnitClass&, CELL cell, const RandomClass&) {
             EXPECT_EQ(Units.Count(), 2);
             const UnitClass* made = Units.Active_Ptr(1);
             EXPECT_EQ(made->House, PlayerPtr);
             EXPECT_EQ(Cell_Of_Coord(made->Coord), cell);
             EXPECT_TRUE(made->Class->IsCrateGoodie);
         }},
        {"squad: five soldiers of the house", CRATE_SQUAD, false, nullptr,
         [](UnitClass&, CELL cell, const RandomClass&) {
             int soldiers = 0;
             for (int i = 0; i < Infantry.Count(); ++i) {
                 const InfantryClass* man = Infantry.Active_Ptr(i);
                 if (man->House == PlayerPtr && Cell_Of_Coord(man->Coord) == cell) ++soldiers;
             }
             EXPECT_EQ(soldiers, 5);
         }},
        {"reveal: the house sees the whole map", CRATE_REVEAL, true, nullptr,
         [](UnitClass&, CELL, const RandomClass&) {
             EXPECT_TRUE(PlayerPtr->IsMapRevealed);
             CELL corner = CELL(Map.PlayfieldY * 128 + Map.PlayfieldX);
             EXPECT_TRUE(Map[corner].IsRevealed);
         }},
        {"darkness: the map goes dark but around the house's own", CRATE_DARKNESS, true,
         [](UnitClass&) {
             CELL corner = CELL(Map.PlayfieldY * 128 + Map.PlayfieldX);
             Map.Map_Cell(corner, PlayerPtr);
         },
         [](UnitClass& unit, CELL, const RandomClass&) {
             CELL corner = CELL(Map.PlayfieldY * 128 + Map.PlayfieldX);
             EXPECT_FALSE(Map[corner].IsRevealed);
             EXPECT_TRUE(Map[Cell_Of_Coord(unit.Center_Coord())].IsRevealed);
         }},
        {"armour: the armour factor halved", CRATE_ARMOR, true, nullptr,
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_EQ(unit.ArmorBias.Raw(), 128); }},
        {"speed: the speed factor times 1.7", CRATE_SPEED, true, nullptr,
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_EQ(unit.SpeedBias.Raw(), FixedClass("1.7").Raw()); }},
        {"firepower: the firepower factor doubled", CRATE_FIREPOWER, true, nullptr,
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_EQ(unit.FirepowerBias.Raw(), 512); }},
        {"cloak: the finder may cloak", CRATE_CLOAK, true, nullptr,
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_TRUE(unit.CanCloak); }},
        {"heal: the house's objects at full strength", CRATE_HEAL_BASE, true, [](UnitClass& unit) { unit.Strength = 3; },
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_EQ(unit.Strength, unit.Class->MaxStrength); }},
        {"invulnerability: a minute of it", CRATE_INVULNERABILITY, true, nullptr,
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_EQ(unit.InvulnerabilityTimer.Value(), 900u); }},
        {"parabomb: the weapon once", CRATE_PARA_BOMB, true, nullptr,
         [](UnitClass&, CELL, const RandomClass&) {
             EXPECT_TRUE(PlayerPtr->SpecialWeapons[SPC_PARABOMB].Is_Present());
             EXPECT_TRUE(PlayerPtr->SpecialWeapons[SPC_PARABOMB].Is_One_Time());
         }},
        {"sonar", CRATE_SONAR, true, nullptr,
         [](UnitClass&, CELL, const RandomClass&) { EXPECT_TRUE(PlayerPtr->SpecialWeapons[SPC_SONAR].Is_Present()); }},
        {"icbm", CRATE_ICBM, true, nullptr,
         [](UnitClass&, CELL, const RandomClass&) { EXPECT_TRUE(PlayerPtr->SpecialWeapons[SPC_NUKE].Is_Present()); }},
        {"time quake: the quake is asked for", CRATE_TIME_QUAKE, true, nullptr,
         [](UnitClass&, CELL, const RandomClass&) { EXPECT_NE(PendingQuake, 0); }},
        {"vortex: it opens over the crate and chases the finder", CRATE_VORTEX, true, nullptr,
         [](UnitClass& unit, CELL cell, const RandomClass&) {
             EXPECT_TRUE(Vortex.Is_Active());
             EXPECT_EQ(Vortex.Target, As_Target(&unit));
             EXPECT_LE(Distance_Between(Vortex.Center_Coord(), Cell_Center_Coord(cell)), 2);
         }},
        {"explosion: the finder is hurt", CRATE_EXPLOSION, true, [](UnitClass& unit) { unit.Strength = 2000; },
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_LT(unit.Strength, 2000); }},
        {"napalm: fire between the finder and the crate", CRATE_NAPALM, true,
         [](UnitClass& unit) { unit.Strength = 2000; },
         [](UnitClass& unit, CELL, const RandomClass&) { EXPECT_LT(unit.Strength, 2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(Begin_First_Mission(false));
        // One vehicle of the player's left, with no money, so that each
        // goodie shows alone.
        UnitClass* unit = First_Unit(PlayerPtr);
        ASSERT_NE(unit, nullptr);
        for (int i = Units.Count() - 1; i >= 0; --i) {
            if (Units.Active_Ptr(i) != unit) delete Units.Active_Ptr(i);
        }
        PlayerPtr->Credits = PlayerPtr->StoredOre = 0;
        Rules.WoodCrate = c.Kind;
        if (c.Before) c.Before(*unit);
        CELL cell = Crate_Cell_By(unit);
        ASSERT_NE(cell, -1);
        ASSERT_EQ(Map[cell].OverlayType, OVERLAY_WOOD_CRATE);
        const RandomClass before = CurrentScenario.SyncRandom;
        const bool goes_on = Map[cell].Pick_Up_Crate(unit);
        EXPECT_EQ(goes_on, c.Goes_On && unit->IsActive);
        EXPECT_EQ(Map[cell].OverlayType, CELL_OVERLAY_NONE) << "the crate is gone";
        if (unit->IsActive) c.Check(*unit, cell, before);
        Clear_Scenario();
    }
}

// The first goodies drawn in a multiplayer game are turned into others by
// what the finder's house has.
TEST_F(Crates, MultiplayerDrawsGiveWayToWhatTheHouseNeeds)
{
    Skirmish_Session(2, true, 6);
    CurrentScenario.SyncRandom.Seed = 4242;
    ASSERT_TRUE(Read_Scenario_INI("SCM01EA.INI"));
    HouseClass* house = PlayerPtr;
    ASSERT_EQ(house->LiveBuildings, 0);
    UnitClass* mcv = First_Unit(house);
    ASSERT_NE(mcv, nullptr);
    struct Case {
        const char* What;
        int Drawn;
        int Money;  // the house's money before
        std::function<void()> Check;
    };
    const int before_units = Units.Count();
    const Case cases[] = {
        {"money without a building becomes a unit", CRATE_MONEY, 0,
         [&] { EXPECT_EQ(Units.Count(), before_units + 1); }},
        {"healing without a building becomes a unit", CRATE_HEAL_BASE, 0,
         [&] { EXPECT_EQ(Units.Count(), before_units + 1); }},
        {"cloaking an object that cloaks becomes money", CRATE_CLOAK, 0,
         [&] { EXPECT_GE(house->Credits, 100); }},
        {"a reveal for a house that sees all is darkness", CRATE_REVEAL, 0,
         [&] { EXPECT_TRUE(house->IsMapRevealed); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Only(c.Drawn);
        mcv->CanCloak = c.Drawn == CRATE_CLOAK;
        house->IsMapRevealed = c.Drawn == CRATE_REVEAL;
        house->Credits = c.Money;
        house->StoredOre = 0;
        const CELL corner = CELL(Map.PlayfieldY * 128 + Map.PlayfieldX);
        if (c.Drawn == CRATE_REVEAL) Map.Map_Cell(corner, house);
        CELL cell = Crate_Cell_By(mcv);
        ASSERT_NE(cell, -1);
        Map[cell].Pick_Up_Crate(mcv);
        EXPECT_EQ(Map[cell].OverlayType, CELL_OVERLAY_NONE);
        if (c.Drawn == CRATE_REVEAL) {
            // The darkness left only what the house's own see.
            EXPECT_FALSE(Map[corner].IsRevealed);
        }
        c.Check();
        // The unit made goes again, so that the next case starts alike.
        while (Units.Count() > before_units) delete Units.Active_Ptr(Units.Count() - 1);
    }
    // Rich enough for a refinery and a power plant, with bases on and no
    // construction vehicle left: a new one.
    delete mcv;
    UnitClass* finder = First_Unit(house);
    ASSERT_NE(finder, nullptr);
    Only(CRATE_FIREPOWER);
    house->Credits = 50000;
    CELL cell = Crate_Cell_By(finder);
    ASSERT_NE(cell, -1);
    EXPECT_FALSE(Map[cell].Pick_Up_Crate(finder));
    ASSERT_EQ(Units.Count(), before_units);
    EXPECT_STREQ(Units.Active_Ptr(Units.Count() - 1)->Class->IniName, "MCV");
    EXPECT_EQ(finder->FirepowerBias.Raw(), 256) << "no firepower with it";

    // A crate on water gives money for a unit.
    CELL water = -1;
    for (int c = 0; c < MAP_CELL_TOTAL && water == -1; ++c) {
        if (Map.In_Playfield(c) && Map[CELL(c)].LandType == LAND_WATER && Put_Crate_At(CELL(c))) water = CELL(c);
    }
    if (water != -1) {
        EXPECT_EQ(Map[water].OverlayType, OVERLAY_WATER_CRATE);
        Only(CRATE_UNIT);
        const int units = Units.Count();
        house->Credits = 0;
        EXPECT_TRUE(Map[water].Pick_Up_Crate(finder));
        EXPECT_EQ(Units.Count(), units);
        EXPECT_GE(house->Credits, 100);
    }
}

// A skirmish with crates lays them at its start, keeps them in the slots
// with their lives, moves one whose life ran out, and lays a new one where
// one was taken.
TEST_F(Crates, SkirmishCratesAppearAndAreReplaced)
{
    Skirmish_Session(2, true, 6);
    Session.Goodies = true;
    CurrentScenario.SyncRandom.Seed = 777;
    ASSERT_TRUE(Read_Scenario_INI("SCM01EA.INI"));
    const int laid = Rules.CrateMinimum > Session.NumPlayers ? Rules.CrateMinimum : Session.NumPlayers;
    EXPECT_EQ(Crate_Count(), laid);
    const int regen = Rules.CrateRegen.Raw();
    int held = 0;
    for (const CrateSlot& slot : Map.Crates) {
        if (slot.Cell == -1) continue;
        ++held;
        EXPECT_TRUE(Map.In_Playfield(slot.Cell));
        EXPECT_EQ(Map[slot.Cell].OverlayType, Map[slot.Cell].LandType == LAND_WATER ? OVERLAY_WATER_CRATE
                                                                                     : OVERLAY_WOOD_CRATE);
        EXPECT_GE(slot.Timer.Value(), uint32_t((regen * 450 + 128) >> 8));
        EXPECT_LE(slot.Timer.Value(), uint32_t((regen * 1800 + 128) >> 8));
    }
    EXPECT_EQ(held, laid);

    // A life runs out: the crate moves.
    CrateSlot& first = Map.Crates[0];
    const CELL old_cell = first.Cell;
    first.Timer.Set(0);
    Map.Update_Map();
    EXPECT_EQ(Map[old_cell].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Crate_Count(), laid);
    EXPECT_NE(first.Cell, -1) << "the first empty slot is taken again";

    // Taken: another elsewhere at once.
    UnitClass* unit = First_Unit(PlayerPtr);
    ASSERT_NE(unit, nullptr);
    Only(CRATE_FIREPOWER);
    CELL cell = Map.Crates[1].Cell;
    Map[cell].Pick_Up_Crate(unit);
    EXPECT_EQ(Map[cell].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(Crate_Count(), laid);

    // With every slot holding a crate no more are laid.
    while (Map.Place_Random_Crate()) {
    }
    EXPECT_EQ(Crate_Count(), CRATE_SLOT_COUNT);
    EXPECT_FALSE(Map.Place_Random_Crate());
    EXPECT_EQ(Crate_Count(), CRATE_SLOT_COUNT);

    // Played on, the lives run out and the crates wander, never more than
    // the slots.
    for (int frame = 0; frame < 200; ++frame) {
        Logic.Process();
        ++Frame;
        for (CrateSlot& slot : Map.Crates) {
            if (slot.Cell != -1 && frame % 50 == 0) slot.Timer.Set(0);
        }
    }
    EXPECT_EQ(Crate_Count(), CRATE_SLOT_COUNT);
}

// A crate the scenario itself laid in a multiplayer game has no slot; once
// taken it is gone all the same.
TEST_F(Crates, AScenarioCrateInAMultiplayerGameIsTakenOnce)
{
    Skirmish_Session(2, true, 6);
    ASSERT_TRUE(Read_Scenario_INI("SCM01EA.INI"));
    UnitClass* unit = First_Unit(PlayerPtr);
    ASSERT_NE(unit, nullptr);
    CELL cell = Crate_Cell_By(unit);
    ASSERT_NE(cell, -1);
    Only(CRATE_FIREPOWER);
    Rules.IsMPCrates = false;
    Map[cell].Pick_Up_Crate(unit);
    Rules.IsMPCrates = true;
    EXPECT_EQ(Map[cell].OverlayType, CELL_OVERLAY_NONE);
    EXPECT_EQ(unit->FirepowerBias.Raw(), 512);
    Map[cell].Pick_Up_Crate(unit);
    EXPECT_EQ(unit->FirepowerBias.Raw(), 512) << "no second goodie";
}

// The first mission played as a network game with crates in the vehicles'
// way and the vortex about: every machine, whichever house is its local
// player, sums the same frames.
TEST_F(Crates, EveryMachineHandsOutTheSameGoodies)
{
    QVINIClass ini;
    ASSERT_NE(testsupport::Load_First_Mission(ini), 0);
    auto play = [&](HousesType local) {
        Session.Type = GAME_SKIRMISH;
        testsupport::Read_As_Network_Game(ini, local, {.Infantry = true});
        // Every vehicle is sent two cells on, over a crate laid in its way.
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            CELL own = Cell_Of_Coord(unit->Center_Coord());
            CELL step = Adjacent_Cell(own, 2);
            CELL goal = step == -1 ? -1 : Adjacent_Cell(step, 2);
            if (goal == -1) continue;
            Put_Crate_At(step);
            unit->Assign_Destination(Cell_As_Target(goal));
            unit->Assign_Mission(MISSION_MOVE);
        }
        Vortex.Stop();
        Vortex.Appear(Cell_Center_Coord(CELL((Map.PlayfieldY + 10) * 128 + Map.PlayfieldX + 10)));
        auto sums = testsupport::Sum_Frames(300, [] {
            uint32_t sum = StateCRC;
            testsupport::Add_Objects(sum, Units);
            testsupport::Add_Objects(sum, Infantry);
            for (int i = 0; i < Houses.Count(); ++i) Add_CRC(sum, uint32_t(Houses.Active_Ptr(i)->Credits));
            for (uint32_t value : {Vortex.Coord, uint32_t(Vortex.CycleFrame), uint32_t(Vortex.VortexState),
                                   uint32_t(Vortex.IsActive), uint32_t(Vortex.Target), uint32_t(Crate_Count())}) {
                Add_CRC(sum, value);
            }
            return sum;
        });
        Session.Type = GAME_NORMAL;
        return sums;
    };
    const std::vector<uint32_t> greek = play(HOUSE_GREECE);
    const std::vector<uint32_t> soviet = play(HOUSE_USSR);
    EXPECT_TRUE(testsupport::Same_Sums(greek, soviet));
}
