// The vehicles with work of their own, run on the manual clock: the
// construction vehicle deploying into a yard where one fits and refusing
// where it does not, the personnel carrier and the truck letting their
// passengers out (and the carrier, surrounded, keeping them), and the
// minelayer laying the mine kind of its house's side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "buildings/radiopeer.h"
#include "model/target.h"
#include "shell/select.h"
#include "support/announcer.h"

namespace {

constexpr int FACT = 11, MINV = 43, MINP = 44;
constexpr int VOX_NO_DEPLOY = 6;

class Special : public ::testing::Test, public DockWorld {
protected:
    Special()
    {
        for (int type : {UNIT_MCV, UNIT_APC, UNIT_TRUCK, UNIT_MINELAYER, UNIT_GAPPER, 1}) {
            UnitTypeClass* t = UnitTypeClass::Type_By_Index(type);
            t->MaxSpeed = 60;
            t->ROT = 8;
            t->MaxStrength = 1000;
        }
        UnitTypeClass::Type_By_Index(UNIT_APC)->Passengers = 5;
        UnitTypeClass::Type_By_Index(UNIT_TRUCK)->Passengers = 5;
        UnitTypeClass::Type_By_Index(UNIT_MINELAYER)->MaxAmmo = 3;
        InfantryTypeClass::Type_By_Index(0)->MaxSpeed = 40;
        for (int kind = 0; kind < LAND_SPEED_COUNT; ++kind) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
    }

    UnitClass* Vehicle(int type, int x, int y, HouseClass* house, int facing = 0)
    {
        UnitClass* unit = new UnitClass(type, house->Type_Number());
        if (unit == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = unit->Unlimbo(FightWorld::Centre(x, y), facing);
        --ScenarioInitDepth;
        if (!placed) {
            delete unit;
            return nullptr;
        }
        return unit;
    }

    // Runs the vehicle's unload order until it stands guard again (or is
    // gone); the frames it took, -1 when it never finished.
    int Unload(UnitClass* unit, int frames = 1500)
    {
        unit->Assign_Mission(MISSION_UNLOAD);
        for (int frame = 0; frame < frames; ++frame) {
            Tick();
            if (!unit->IsActive || unit->Mission == MISSION_GUARD) return frame;
        }
        return -1;
    }

    // What the vehicle offers the player's mouse on itself, selected alone.
    static ActionType On_Itself(UnitClass* unit)
    {
        UnitTypeClass::Type_By_Index(unit->Class->ID)->IsSelectable = 1;
        unit->IsDiscoveredByPlayer = 1;
        Unselect_All();
        unit->Select();
        const ActionType action = unit->Action_On_Object(unit);
        Unselect_All();
        return action;
    }

    static void Surround(int x, int y, int land)
    {
        for (int direction = 0; direction < 8; ++direction) {
            Map[Adjacent_Cell(FightWorld::Cell(x, y), direction)].LandType = uint8_t(land);
        }
    }
};

}  // namespace

TEST_F(Special, TheConstructionVehicleBecomesAYardWhereOneFits)
{
    testsupport::BusyAnnouncer announcer;
    UnitClass* mcv = Vehicle(UNIT_MCV, 30, 30, Player);
    ASSERT_NE(mcv, nullptr);
    mcv->Strength = 500;
    EXPECT_EQ(On_Itself(mcv), ACTION_SELF);

    // A turn to the deploying facing first, then the yard at the cell up
    // and left, with the vehicle's share of its strength.
    const int buildings = Buildings.Count();
    bool turned_first = false;
    mcv->Assign_Mission(MISSION_UNLOAD);
    for (int frame = 0; frame < 600 && mcv->IsActive; ++frame) {
        Tick();
        if (mcv->IsActive && mcv->IsDeploying) turned_first = true;
        if (mcv->IsActive) {
            EXPECT_EQ(Buildings.Count(), buildings);
        }
    }
    ASSERT_FALSE(mcv->IsActive);
    EXPECT_TRUE(turned_first);
    ASSERT_EQ(Buildings.Count(), buildings + 1);
    BuildingClass* yard = Buildings.Active_Ptr(Buildings.Count() - 1);
    EXPECT_EQ(yard->Class->ID, FACT);
    EXPECT_EQ(Cell_Of_Coord(yard->Coord), FightWorld::Cell(29, 29));
    EXPECT_EQ(yard->Strength, 200);
    EXPECT_EQ(yard->Owner(), Player->Type_Number());
    EXPECT_TRUE(Player->HasDeployed);
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), VOX_NONE);
}

TEST_F(Special, TheConstructionVehicleStaysAVehicleWhereNoYardFits)
{
    struct Case {
        const char* Name;
        HouseClass* House;
        int Speech;
    } cases[] = {
        {"player", Player, VOX_NO_DEPLOY},
        {"computer", Enemy, VOX_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::BusyAnnouncer announcer;
        UnitClass* mcv = Vehicle(UNIT_MCV, 30, 30, c.House);
        // A tank of the same house in the yard's top-left cell.
        UnitClass* blocker = Vehicle(1, 29, 29, c.House);
        ASSERT_NE(mcv, nullptr);
        ASSERT_NE(blocker, nullptr);
        const int facing = mcv->PrimaryFacing.Current_Facing();
        if (c.House == Player) {
            EXPECT_EQ(On_Itself(mcv), ACTION_NO_DEPLOY);
        }
        const int buildings = Buildings.Count();
        EXPECT_GE(Unload(mcv), 0);
        ASSERT_TRUE(mcv->IsActive);
        EXPECT_EQ(mcv->Mission, MISSION_GUARD);
        EXPECT_FALSE(mcv->IsDeploying);
        EXPECT_EQ(mcv->PrimaryFacing.Current_Facing(), facing);
        EXPECT_EQ(Buildings.Count(), buildings);
        EXPECT_EQ(Map[FightWorld::Cell(30, 30)].Unit_Here(), mcv);  // put down again
        EXPECT_EQ(testsupport::BusyAnnouncer::Take(), c.Speech);
        EXPECT_FALSE(c.House->HasDeployed);
        Remove(mcv);
        Remove(blocker);
    }
}

TEST_F(Special, AHuntingConstructionVehicleDrivesToTheFirstSiteAheadThatFits)
{
    // Its own cell is no yard's corner (a tank stands in that footprint),
    // the cell ahead is; there it sets the yard up, up and left of itself.
    testsupport::BusyAnnouncer announcer;
    UnitClass* mcv = Vehicle(UNIT_MCV, 30, 30, Enemy);
    UnitClass* blocker = Vehicle(1, 31, 32, Enemy);
    ASSERT_NE(mcv, nullptr);
    ASSERT_NE(blocker, nullptr);
    const int buildings = Buildings.Count();
    mcv->Assign_Mission(MISSION_HUNT);
    for (int frame = 0; frame < 1500 && mcv->IsActive; ++frame) Tick();
    ASSERT_FALSE(mcv->IsActive);
    ASSERT_EQ(Buildings.Count(), buildings + 1);
    BuildingClass* yard = Buildings.Active_Ptr(Buildings.Count() - 1);
    EXPECT_EQ(yard->Class->ID, FACT);
    EXPECT_EQ(Cell_Of_Coord(yard->Coord), FightWorld::Cell(29, 28));
    EXPECT_TRUE(Enemy->HasDeployed);
}

TEST_F(Special, AnEnemyGapGeneratorHidesTheCellsAroundItWhereverItGoes)
{
    // The map above row 38 was never seen.
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        if ((cell >> 7) < 38) Map[cell].IsRevealed = Map[cell].IsFullyVisible = 0;
    }
    UnitTypeClass::Type_By_Index(UNIT_GAPPER)->IsGapper = 1;
    UnitClass* gapper = Vehicle(UNIT_GAPPER, 40, 40, Enemy);
    ASSERT_NE(gapper, nullptr);
    auto revealed = [](int x, int y) { return Map[FightWorld::Cell(x, y)].IsRevealed != 0; };
    // The 26 cells: rows 37 and 43 three wide, rows 38..42 five wide.
    auto in_pattern = [](int dx, int dy) {
        return dy >= -3 && dy <= 2 && std::abs(dx) <= ((dy == -3 || dy == 2) ? 1 : 2);
    };

    gapper->Cell_Entry_Process(2);
    // The three cells of the top row were hidden already: not recorded.
    EXPECT_EQ(gapper->ShroudMask, 0x3FFFFFFu >> 3);
    EXPECT_EQ(gapper->ShroudCell, FightWorld::Cell(40, 40));
    for (int dy = -4; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            SCOPED_TRACE(::testing::Message() << dx << "," << dy);
            EXPECT_EQ(revealed(40 + dx, 40 + dy), 40 + dy >= 38 && !in_pattern(dx, dy));
        }
    }

    // A cell east: the column it left is seen again, the new one hidden,
    // and the never-seen rows stay unseen.
    gapper->Assign_Mission(MISSION_MOVE);
    gapper->Assign_Destination(Cell_As_Target(FightWorld::Cell(41, 40)));
    for (int frame = 0; frame < 300 && Cell_Of_Coord(gapper->Coord) != FightWorld::Cell(41, 40); ++frame) Tick();
    for (int frame = 0; frame < 30; ++frame) Tick();
    ASSERT_EQ(gapper->ShroudCell, FightWorld::Cell(41, 40));
    for (int dy = -4; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 4; ++dx) {
            SCOPED_TRACE(::testing::Message() << dx << "," << dy);
            EXPECT_EQ(revealed(40 + dx, 40 + dy), 40 + dy >= 38 && !in_pattern(dx - 1, dy));
        }
    }

    // The player's own gap generator hides nothing from the player.
    UnitClass* own = Vehicle(UNIT_GAPPER, 60, 60, Player);
    ASSERT_NE(own, nullptr);
    own->Cell_Entry_Process(2);
    EXPECT_EQ(own->ShroudMask, ~0u);
    EXPECT_TRUE(revealed(60, 60));
}

TEST_F(Special, CarriersLetTheirPassengersOutBesideThem)
{
    struct Case {
        const char* Name;
        int Type;
        bool SurroundAtStart;  // no cell to face: it never starts
        bool SurroundAtDoor;   // the cells fill while the door opens
        int Out;
    } cases[] = {
        {"APC", UNIT_APC, false, false, 2},
        {"APC surrounded", UNIT_APC, true, false, 0},
        {"APC surrounded at the door", UNIT_APC, false, true, 0},
        {"TRUK", UNIT_TRUCK, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UnitClass* carrier = Vehicle(c.Type, 50, 50, Player);
        ASSERT_NE(carrier, nullptr);
        InfantryClass* soldiers[2];
        for (InfantryClass*& soldier : soldiers) {
            soldier = new InfantryClass(0, Player->Type_Number());
            ASSERT_NE(soldier, nullptr);
            carrier->Cargo.Attach_Chain(soldier);
        }
        if (c.SurroundAtStart) Surround(50, 50, LAND_WATER);

        carrier->Assign_Mission(MISSION_UNLOAD);
        bool opened = false;
        int frame = 0;
        for (; frame < 1500; ++frame) {
            Tick();
            if (carrier->Door.Is_Door_Open() && !opened) {
                opened = true;
                if (c.SurroundAtDoor) Surround(50, 50, LAND_WATER);
            }
            if (carrier->Mission == MISSION_GUARD) break;
        }
        ASSERT_LT(frame, 1500);
        EXPECT_EQ(opened, c.Type == UNIT_APC && !c.SurroundAtStart);
        EXPECT_TRUE(carrier->Door.Is_Door_Closed());
        EXPECT_EQ(carrier->Cargo.How_Many(), 2 - c.Out);
        int out = 0;
        for (InfantryClass* soldier : soldiers) {
            if (soldier->IsInLimbo) continue;
            ++out;
            const CELL cell = Cell_Of_Coord(soldier->Center_Coord());
            EXPECT_NE(cell, FightWorld::Cell(50, 50));
            EXPECT_LE(std::abs((cell & 127) - 50), 2);
            EXPECT_LE(std::abs((cell >> 7) - 50), 2);
        }
        EXPECT_EQ(out, c.Out);
        Surround(50, 50, LAND_CLEAR);
        for (InfantryClass* soldier : soldiers) {
            if (soldier->IsInLimbo) continue;
            soldier->Limbo();
            delete soldier;
        }
        Remove(carrier);
    }
}

TEST_F(Special, TheMinelayerLaysItsSidesMineUnderItself)
{
    struct Case {
        HouseClass* House;
        int Mine;
    } cases[] = {{Player, MINV}, {Enemy, MINP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mine);
        ASSERT_EQ(c.House->ActLike == 2, c.Mine == MINP);
        UnitClass* layer = Vehicle(UNIT_MINELAYER, 60, 60, c.House);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->Ammo, 3);
        const int buildings = Buildings.Count();
        EXPECT_GE(Unload(layer), 0);
        EXPECT_EQ(layer->Ammo, 2);
        EXPECT_EQ(layer->PrimaryFacing.Current_Facing(), 32);
        ASSERT_EQ(Buildings.Count(), buildings + 1);
        BuildingClass* mine = Map[FightWorld::Cell(60, 60)].Building_Here();
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->Class->ID, c.Mine);
        EXPECT_EQ(mine->Owner(), c.House->Type_Number());
        if (c.House == Player) {
            EXPECT_EQ(On_Itself(layer), ACTION_NO_DEPLOY);  // a mine is under it already
        }

        // Over its own mine it lays no second one; an empty layer none.
        EXPECT_GE(Unload(layer), 0);
        EXPECT_EQ(layer->Ammo, 2);
        EXPECT_EQ(Buildings.Count(), buildings + 1);
        Remove(mine);
        layer->Ammo = 0;
        EXPECT_GE(Unload(layer), 0);
        EXPECT_EQ(Buildings.Count(), buildings);
        Remove(layer);
    }
}
