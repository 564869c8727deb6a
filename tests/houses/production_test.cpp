// The player's production orders as command events carry them out on a
// real map: started, held, resumed and abandoned with their refunds, the
// logic pass paying stage by stage, a finished building placed near the
// base, the sonar pulse; and orders no house may give, which change
// nothing. Also the house's per-frame power clamp, warnings and sidebar
// upkeep.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/placement.h"
#include "model/fightfixture.h"
#include "model/logic.h"
#include "shell/event.h"
#include "shell/speech.h"
#include "support/announcer.h"
#include "support/placed.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// Positions in the building type table, as Type_By_Index and the production events take them. The
// suggested building test ties 17 to the name "POWR".
constexpr int WEAP = 2, FACT = 11, POWR = 17, BARR = 21, KENN = 23;
constexpr int JEEP = 2, TANK = 3;
constexpr int E1 = 0;

// Levels out the building, unit and infantry types so that an order's outcome depends on what the
// test itself sets up. The player starts with two buildings, the enemy with none, which several
// refusals rely on.
class Production : public ::testing::Test, public FightWorld {
public:
    Production()
    {
        auto open = [](TechnoTypeClass* type, int cost) {
            type->TechLevel = 1;
            type->OwnerHouses = HOUSEF_ALL;
            type->Prerequisite = 0;
            type->Cost = cost;
        };
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            // The same cost as the units, so a building is paid in the same number of stages as a
            // vehicle.
            open(t, 540);
            t->MaxStrength = 400;
            // Buildings that neither give nor draw power keep the low power slowdown out of the
            // tests that don't ask for it.
            t->PowerOutput = t->PowerDrain = 0;
            // The near and far cells listed in the proximity test hold for this value.
            t->Adjacent = 1;
            t->IsBaseNormal = 1;
        }
        for (int type = 0; type < UNIT_COUNT; ++type) open(UnitTypeClass::Type_By_Index(type), 540);
        for (int type = 0; type < INFANTRY_COUNT; ++type) open(InfantryTypeClass::Type_By_Index(type), 100);
        Rules.BuildSpeed = FixedClass(1, 1);
        // The refused order for a type above the tech level uses 11, one more than this.
        Player->Settings.TechLevel = 10;
        Player->Credits = 5000;
        Enemy->Credits = 5000;
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        Yard = Place(FACT, Player, 20, 20);
        // This building lets the player make vehicles. No infantry building is placed, so infantry
        // orders fail until a test adds one.
        Factory = Place(WEAP, Player, 30, 20);
    }
    // The map is global, so its pending pointers are dropped before the objects they may point to
    // are deleted. The factories are cleared before the heaps are emptied, since they hold objects
    // still in production.
    ~Production() override
    {
        Map.PendingObjectPtr = nullptr;
        Map.PendingObject = nullptr;
        Map.PendingHouse = -1;
        Map.Set_Cursor_Shape(nullptr);
        FactoryClass::Clear_All();
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        while (Vessels.Count() > 0) delete Vessels.Active_Ptr(Vessels.Count() - 1);
    }

    // A building finished at once, its corner at the cell, as a scenario
    // places them.
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        return testsupport::Place_Building(type, house, Centre(x, y));
    }
    // The event as the house sends it, carried out.
    static void Execute(EventClass event, const HouseClass* sender)
    {
        // The event carries its sender as a house ID, so the same order can be given in either
        // house's name. It is carried out at once, without waiting in a queue.
        event.ID = uint32_t(sender->ID);
        event.Execute();
    }
    static EventClass Produce(RTTIType kind, int type) { return EventClass(EventClass::PRODUCE, int8_t(kind), int32_t(type)); }
    static EventClass Place_At(RTTIType kind, int cell)
    {
        // The cell is cut to 16 bits and widened without its sign, so -1 travels as 65535 and not
        // as a negative number.
        return EventClass(EventClass::PLACE, int8_t(kind), int32_t(uint16_t(int16_t(cell))));
    }
    // Frames of the game's logic pass.
    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            // The counter is moved by hand before each pass, so code that measures time by Frame
            // sees it go by.
            ++Frame;
            Logic.Process();
        }
    }
    // Runs the kind's production of the house to its end.
    void Finish(HouseClass* house, RTTIType kind)
    {
        // The bound keeps a stalled production from hanging the test; a normal one takes about 485
        // frames. Running out of frames or having no factory ends the loop silently, so a caller
        // that depends on completion checks it itself.
        for (int i = 0; i < 20000; ++i) {
            FactoryClass* factory = house->Get_Factory(kind);
            if (factory == nullptr || factory->Has_Completed()) return;
            Tick();
        }
    }

    BuildingClass* Yard;
    BuildingClass* Factory;
};

// What an order could change.
struct Snapshot {
    int PlayerMoney, EnemyMoney, Factories, Units, Infantry, Buildings;
    // Filled in the order aircraft, infantry, unit, vessel, building. The values are the house's
    // factory slots, -1 for none.
    int Slots[5];
    int Stage, Rate, Balance;
    bool SonarReady;
    // The defaulted comparison covers every member, so a new one takes part by itself, but Take
    // has to fill it.
    bool operator==(const Snapshot&) const = default;
};

// The slots and production figures are the player's alone. The enemy is watched through its money
// and through the heap counts, which cover both houses.
Snapshot Take(const HouseClass* player, const HouseClass* enemy)
{
    Snapshot s{player->Available_Money(), enemy->Available_Money(), Factories.Count(), Units.Count(), Infantry.Count(),
               Buildings.Count(), {player->AircraftFactory, player->InfantryFactory, player->UnitFactory,
                                   player->VesselFactory, player->BuildingFactory},
               -1, -1, -1, player->SpecialWeapons[SPC_SONAR].Is_Ready()};
    // The figures stay at -1 when neither kind is in production. With both in production the
    // building's replace the unit's, as it comes last.
    for (RTTIType kind : {RTTI_UNIT, RTTI_BUILDING}) {
        if (const FactoryClass* f = player->Get_Factory(kind)) {
            s.Stage = f->Completion();
            s.Rate = f->Rate;
            s.Balance = f->Balance;
        }
    }
    return s;
}

TEST_F(Production, OrdersNoHouseMayGiveChangeNothing)
{
    struct Case {
        const char* What;
        // Setup runs before the snapshot, so what it spends or builds isn't held against the
        // order. Order is a function so that the event is made after Setup.
        std::function<void(Production&)> Setup;
        std::function<EventClass(Production&)> Order;
        bool FromEnemy;
    };
    auto nothing = [](Production&) {};
    // 40 frames at 8 a stage leave the jeep held at stage 5. An order for the same type would
    // resume it, so the case has to ask for another type.
    auto held_jeep = [](Production& t) {
        Execute(Produce(RTTI_UNITTYPE, JEEP), t.Player);
        t.Tick(40);
        Execute(EventClass(EventClass::SUSPEND, int8_t(RTTI_UNITTYPE), 0), t.Player);
    };
    // The finished jeep still sits in its factory in limbo, ready for an order that tries to place
    // it.
    auto finished_jeep = [](Production& t) {
        Execute(Produce(RTTI_UNITTYPE, JEEP), t.Player);
        t.Finish(t.Player, RTTI_UNIT);
    };
    auto finished_power = [](Production& t) {
        Execute(Produce(RTTI_BUILDINGTYPE, POWR), t.Player);
        t.Finish(t.Player, RTTI_BUILDING);
    };
    // Each case breaks one condition and leaves the rest in order, so the refusal can be put down
    // to it. The barracks, for instance, give the player an infantry building, yet a dog still
    // needs a kennel. Cell 23, 20 is one where the player may build, so there it is the sender
    // that spoils the order.
    const Case cases[] = {
        {"type above the tech level",
         [](Production&) { UnitTypeClass::Type_By_Index(TANK)->TechLevel = 11; },
         [](Production&) { return Produce(RTTI_UNITTYPE, TANK); }, false},
        {"the other side's type",
         [](Production&) { UnitTypeClass::Type_By_Index(TANK)->OwnerHouses = House_Bit(HOUSE_USSR); },
         [](Production&) { return Produce(RTTI_UNITTYPE, TANK); }, false},
        {"no factory building of the kind", nothing, [](Production&) { return Produce(RTTI_INFANTRYTYPE, E1); },
         false},
        {"another house with no factory building", nothing,
         [](Production&) { return Produce(RTTI_UNITTYPE, JEEP); }, true},
        {"a dog without a kennel",
         [](Production& t) { t.Place(BARR, t.Player, 40, 20); },
         [](Production&) { return Produce(RTTI_INFANTRYTYPE, INFANTRY_DOG); }, false},
        {"kind 19", nothing, [](Production&) { return Produce(RTTIType(19), 0); }, false},
        {"kind 3", nothing, [](Production&) { return Produce(RTTIType(3), 0); }, false},
        {"type 999", nothing, [](Production&) { return Produce(RTTI_UNITTYPE, 999); }, false},
        {"type -1", nothing, [](Production&) { return Produce(RTTI_UNITTYPE, -1); }, false},
        {"a held factory of another type", held_jeep,
         [](Production&) { return Produce(RTTI_UNITTYPE, TANK); }, false},
        {"a second production while one runs",
         [](Production& t) { Execute(Produce(RTTI_UNITTYPE, JEEP), t.Player); },
         [](Production&) { return Produce(RTTI_UNITTYPE, TANK); }, false},
        {"a vehicle placed at a cell", finished_jeep,
         [](Production&) { return Place_At(RTTI_UNIT, Cell(40, 40)); }, false},
        {"a building far from the base", finished_power,
         [](Production&) { return Place_At(RTTI_BUILDING, Cell(80, 80)); }, false},
        {"a building on the yard itself", finished_power,
         [](Production&) { return Place_At(RTTI_BUILDING, Cell(20, 20)); }, false},
        {"a building sent out of its factory", finished_power,
         [](Production&) { return Place_At(RTTI_BUILDING, -1); }, false},
        {"a finished building placed by another house", finished_power,
         [](Production&) { return Place_At(RTTI_BUILDING, Cell(23, 20)); }, true},
        {"sonar not ready",
         [](Production& t) { t.Player->SpecialWeapons[SPC_SONAR].Enable(false); },
         [](Production&) { return EventClass(EventClass::SPECIAL_PLACE, int32_t(SPC_SONAR), int16_t(-1)); }, false},
        {"sonar not there", nothing,
         [](Production&) { return EventClass(EventClass::SPECIAL_PLACE, int32_t(SPC_SONAR), int16_t(-1)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Setup(*this);
        // No frame passes between the two snapshots, so a production already running can't pay a
        // stage and blur the comparison.
        Snapshot before = Take(Player, Enemy);
        Execute(c.Order(*this), c.FromEnemy ? Enemy : Player);
        EXPECT_TRUE(Take(Player, Enemy) == before);
        // Undo the case for the next.
        FactoryClass::Clear_All();
        // The slots refer to factories by number. They are set to none so that the next case
        // doesn't begin with the number of a cleared factory.
        Player->AircraftFactory = Player->InfantryFactory = Player->UnitFactory = Player->VesselFactory =
            Player->BuildingFactory = -1;
        // A fresh weapon takes back what the setup enabled; the case of the missing sonar needs it
        // untouched.
        Player->SpecialWeapons[SPC_SONAR] = SpecialWeaponClass::Of_Type(SPC_SONAR);
        for (int type = 0; type < UNIT_COUNT; ++type) {
            UnitTypeClass::Type_By_Index(type)->TechLevel = 1;
            UnitTypeClass::Type_By_Index(type)->OwnerHouses = HOUSEF_ALL;
        }
        // Counting down keeps the indexes still to come valid while buildings are deleted. The two
        // from the constructor stay, as the later cases need them.
        for (int i = Buildings.Count() - 1; i >= 0; --i) {
            BuildingClass* b = Buildings.Active_Ptr(i);
            if (b != Yard && b != Factory) delete b;
        }
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
    }
}

TEST_F(Production, AVehicleIsPaidStageByStageHeldResumedAndAbandonedWithItsRefund)
{
    int money = Player->Available_Money();
    Execute(Produce(RTTI_UNITTYPE, JEEP), Player);
    FactoryClass* factory = Player->Get_Factory(RTTI_UNIT);
    ASSERT_NE(factory, nullptr);
    // The object kind and its type kind lead to the same slot, so callers may use either.
    EXPECT_EQ(Player->Get_Factory(RTTI_UNITTYPE), factory);
    ASSERT_TRUE(factory->Is_Running());
    EXPECT_EQ(factory->Get_Object()->What_Am_I(), RTTI_UNIT);
    EXPECT_TRUE(factory->Get_Object()->IsInLimbo);
    // 540 at 10 a stage, a stage every 8 frames (485 frames in all).
    EXPECT_EQ(factory->Rate, 8);
    // Five stages of 8 frames at 10 credits each make the 50 checked below.
    Tick(8 * 5);
    EXPECT_EQ(factory->Completion(), 5);
    EXPECT_EQ(money - Player->Available_Money(), 50);

    Execute(EventClass(EventClass::SUSPEND, int8_t(RTTI_UNITTYPE), 0), Player);
    EXPECT_FALSE(factory->Is_Running());
    // At 8 frames a stage a running factory would gain 12 stages in this time.
    Tick(100);
    EXPECT_EQ(factory->Completion(), 5);
    // Held: the same type resumes it.
    Execute(Produce(RTTI_UNITTYPE, JEEP), Player);
    EXPECT_TRUE(factory->Is_Running());
    EXPECT_EQ(Player->Get_Factory(RTTI_UNIT), factory);
    // 15 more stages on top of the 5 from before the hold: resuming goes on where it stopped, and
    // 20 stages at 10 make 200.
    Tick(8 * 15);
    EXPECT_EQ(factory->Completion(), 20);
    EXPECT_EQ(money - Player->Available_Money(), 200);

    // The jeep counts in the unit heap from the start of its production, so abandoning it has to
    // take one away.
    int units = Units.Count();
    Execute(EventClass(EventClass::ABANDON, int8_t(RTTI_UNITTYPE), 0), Player);
    EXPECT_EQ(Player->Get_Factory(RTTI_UNIT), nullptr);
    EXPECT_EQ(Factories.Count(), 0);
    EXPECT_EQ(Units.Count(), units - 1);
    // All 200 credits paid so far come back, not just a share of them.
    EXPECT_EQ(Player->Available_Money(), money);
    // Nothing left to hold or give up.
    EXPECT_EQ(Player->Hold_Production(RTTI_UNIT), 3);
    EXPECT_EQ(Player->Abandon_Production(RTTI_UNIT), 3);
}

TEST_F(Production, LowPowerSlowsAProductionStartedThen)
{
    // A quarter of the power needed makes the production take four times as long. Spread over 54
    // stages of 10 credits, 1940 frames give 35 whole frames a stage, just as 485 give 8.
    Player->PowerOutput = 25;
    Player->PowerDrain = 100;
    Execute(Produce(RTTI_UNITTYPE, JEEP), Player);
    FactoryClass* factory = Player->Get_Factory(RTTI_UNIT);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->Rate, 35);  // four times as long: 1940 frames
}

TEST_F(Production, TheBuildingKindTakesItsOwnFactoryAndDogsComeFromKennels)
{
    // Start_Production answers 0 when the production starts and 3 when it is refused. This
    // building order runs on while the vehicle is started, so the two kinds don't block each
    // other.
    EXPECT_EQ(Player->Start_Production(RTTI_BUILDINGTYPE, POWR), 0);
    EXPECT_EQ(Player->Start_Production(RTTI_UNIT, JEEP), 0);
    EXPECT_NE(Player->Get_Factory(RTTI_BUILDING), Player->Get_Factory(RTTI_UNIT));
    EXPECT_EQ(Player->Start_Production(RTTI_INFANTRYTYPE, INFANTRY_DOG), 3);
    // The kennel opens the way for dogs alone; an ordinary soldier is still refused.
    Place(KENN, Player, 40, 20);
    EXPECT_EQ(Player->Start_Production(RTTI_INFANTRYTYPE, E1), 3);
    EXPECT_EQ(Player->Start_Production(RTTI_INFANTRYTYPE, INFANTRY_DOG), 0);
    // A factory building lifted off the map makes nothing.
    Player->Abandon_Production(RTTI_UNIT);
    Factory->Limbo();
    // The jeep was abandoned first, so a busy factory isn't the cause of this refusal.
    EXPECT_EQ(Player->Start_Production(RTTI_UNITTYPE, JEEP), 3);
}

TEST_F(Production, AFinishedBuildingWaitsForACellNearTheBase)
{
    testsupport::BusyAnnouncer announcer;
    Execute(Produce(RTTI_BUILDINGTYPE, POWR), Player);
    FactoryClass* factory = Player->Get_Factory(RTTI_BUILDING);
    ASSERT_NE(factory, nullptr);
    // The factory hands over this very object when it is placed, so the pointer can follow it from
    // limbo to the map. The cast holds because the factory was started for a building type.
    BuildingClass* power = static_cast<BuildingClass*>(factory->Get_Object());
    // Not finished: nothing to place, and that is done.
    EXPECT_TRUE(Player->Place_Produced_Object(RTTI_BUILDING, Cell(23, 20)));
    EXPECT_TRUE(power->IsInLimbo);
    Finish(Player, RTTI_BUILDING);
    ASSERT_TRUE(factory->Has_Completed());

    // The sidebar starts the cursor; the display's state alone changes.
    EXPECT_FALSE(Enemy->Start_Placement(Yard, power));
    EXPECT_TRUE(Player->Start_Placement(Yard, power));
    EXPECT_EQ(Map.PendingObjectPtr, power);
    EXPECT_EQ(Map.PendingHouse, Player->Type_Number());
    // While one placement is pending a second start is refused, even for the same building.
    EXPECT_FALSE(Player->Start_Placement(Yard, power));

    // Far away: refused with the speech, kept finished.
    announcer.Take();
    Execute(Place_At(RTTI_BUILDING, Cell(60, 60)), Player);
    EXPECT_EQ(announcer.Take(), 6);  // "NODEPLY1"
    EXPECT_TRUE(power->IsInLimbo);
    EXPECT_EQ(Player->Get_Factory(RTTI_BUILDING), factory);
    EXPECT_TRUE(factory->Has_Completed());
    // The refusal leaves the cursor, the slot and the finished building as they were, so the next
    // order can place it without a new production.
    EXPECT_EQ(Map.PendingObjectPtr, power);

    // Beside the yard (3 x 3 at 20, 20): placed.
    Execute(Place_At(RTTI_BUILDING, Cell(23, 20)), Player);
    EXPECT_FALSE(power->IsInLimbo);
    EXPECT_EQ(Cell_Of_Coord(power->Coord), Cell(23, 20));
    // Placing ends the production altogether: the slot is freed, the factory is deleted and the
    // map's cursor state is cleared, in the same order that puts the building down.
    EXPECT_EQ(Player->Get_Factory(RTTI_BUILDING), nullptr);
    EXPECT_EQ(Factories.Count(), 0);
    EXPECT_EQ(Map.PendingObjectPtr, nullptr);
    EXPECT_EQ(Map.PendingHouse, -1);
}

TEST_F(Production, AbandoningAWaitingBuildingEndsItsPlacement)
{
    int money = Player->Available_Money();
    Execute(Produce(RTTI_BUILDINGTYPE, POWR), Player);
    Finish(Player, RTTI_BUILDING);
    FactoryClass* factory = Player->Get_Factory(RTTI_BUILDING);
    ASSERT_TRUE(factory != nullptr && factory->Has_Completed());
    ASSERT_TRUE(Player->Start_Placement(Yard, static_cast<BuildingClass*>(factory->Get_Object())));
    // The building is given up while the map still points to it as the pending object, so
    // abandoning has to clear that state too or the cursor would keep a deleted object.
    Execute(EventClass(EventClass::ABANDON, int8_t(RTTI_BUILDINGTYPE), 0), Player);
    EXPECT_EQ(Map.PendingObjectPtr, nullptr);
    EXPECT_EQ(Map.PendingObject, nullptr);
    EXPECT_EQ(Player->Get_Factory(RTTI_BUILDING), nullptr);
    // A finished building has been paid in full, and all of it is returned.
    EXPECT_EQ(Player->Available_Money(), money);
}

TEST_F(Production, TheProximityRuleIsOneForTheCursorAndTheOrder)
{
    const BuildingTypeClass* power = BuildingTypeClass::Type_By_Index(POWR);
    struct Case {
        int X, Y;
        bool Near;
    };
    // The yard covers 20..22 x 20..22; a 2 x 2 plant's corner.
    const Case cases[] = {{23, 20, true}, {24, 21, true}, {25, 20, false}, {18, 18, true}, {17, 17, false},
                          {21, 23, true}, {21, 25, false}, {126, 20, false}};
    // At 24, 21 one empty column, 23, parts the plant from the yard, and that passes; at 25, 20
    // there are two, and it fails. A corner at 18, 18 covers 18..19 and touches the yard
    // diagonally, while at 17, 17 the plant ends at 18 and fails.
    for (const Case& c : cases) {
        EXPECT_EQ(Passes_Proximity_Check(power, Cell(c.X, c.Y), Player), c.Near) << c.X << "," << c.Y;
        // The yard is the player's, and the enemy owns no building here, so the same cells are
        // refused to it.
        EXPECT_FALSE(Passes_Proximity_Check(power, Cell(c.X, c.Y), Enemy)) << c.X << "," << c.Y;
        // The cursor asks the same with the plant's footprint held there.
        Map.PendingHouse = int8_t(Player->Type_Number());
        Map.Set_Cursor_Shape(power->Occupied_Cells(false));
        // The offset is taken off here because the cursor's cell and offset together give the
        // corner being asked about.
        Map.CursorCell = CELL(Cell(c.X, c.Y) - Map.CursorOffset);
        EXPECT_EQ(Map.Passes_Proximity_Check(power), c.Near) << c.X << "," << c.Y;
        Map.Set_Cursor_Shape(nullptr);
        Map.PendingHouse = -1;
    }
    // The rule binds buildings alone, so a vehicle passes however far it is from the base. For a
    // building, a cell of -1 or a null house counts as not near.
    EXPECT_TRUE(Passes_Proximity_Check(UnitTypeClass::Type_By_Index(JEEP), Cell(90, 90), Player));
    EXPECT_FALSE(Passes_Proximity_Check(power, -1, Player));
    EXPECT_FALSE(Passes_Proximity_Check(power, Cell(23, 20), nullptr));
}

TEST_F(Production, TheSuggestedBuildingIsTheChosenTypeOrNone)
{
    struct Case {
        int Chosen;
        const char* Type;
    } cases[] = {{-1, nullptr}, {POWR, "POWR"}, {BUILDING_COUNT, nullptr}, {127, nullptr}};
    // -1 means nothing chosen, BUILDING_COUNT is the first number past the table, and 127 is the
    // largest the signed byte holds. Out of range numbers give null rather than a type.
    for (const Case& c : cases) {
        Enemy->BuildBuilding = int8_t(c.Chosen);
        const BuildingTypeClass* type = Enemy->Suggested_Building();
        if (c.Type == nullptr) {
            EXPECT_EQ(type, nullptr) << c.Chosen;
        } else {
            ASSERT_NE(type, nullptr) << c.Chosen;
            EXPECT_STREQ(type->IniName, c.Type);
        }
    }
    Enemy->BuildBuilding = -1;
}

TEST_F(Production, TheSonarPulseSurfacesEverySubmarine)
{
    VesselClass* sub = new VesselClass(0, Enemy->Type_Number());
    ASSERT_NE(sub, nullptr);
    sub->CanCloak = 1;
    // The submarine is put under by hand, so the pulse has something to surface.
    sub->CloakState = CLOAKED;
    SpecialWeaponClass& sonar = Player->SpecialWeapons[SPC_SONAR];
    sonar.Enable(false);
    // Enable alone leaves the weapon charging, which the refused orders above rely on. Making it
    // ready here skips the wait.
    sonar.Make_Ready();
    ASSERT_TRUE(sonar.Is_Ready());
    // The redraw and pulse flags start cleared, so finding them set later shows that the order did
    // it.
    Map.Column[1].ColumnRedraw = 0;
    Map.RadarOn = 1;
    Map.Pulsing = 0;
    Execute(EventClass(EventClass::SPECIAL_PLACE, int32_t(SPC_SONAR), int16_t(-1)), Player);
    EXPECT_FALSE(sonar.Is_Ready());
    EXPECT_NE(sub->CloakState, CLOAKED);
    // It may not dive again for 225 frames.
    EXPECT_FALSE(sub->Is_Ready_To_Cloak());
    const int32_t pulsed = Frame;
    // Frame is moved without a logic pass, so nothing else changes, and it is put back afterwards.
    // At 224 frames after the pulse the submarine is still kept up; at 225 it may dive.
    Frame = pulsed + 224;
    EXPECT_FALSE(sub->Is_Ready_To_Cloak());
    Frame = pulsed + 225;
    EXPECT_TRUE(sub->Is_Ready_To_Cloak());
    Frame = pulsed;
    EXPECT_TRUE(Player->IsSidebarDirty);
    EXPECT_TRUE(Player->HasPulsedSonar);
    EXPECT_TRUE(Map.Column[1].ColumnRedraw);
    EXPECT_TRUE(Map.Pulsing);
    EXPECT_FALSE(Enemy->HasPulsedSonar);
    // Another house's pulse shows nothing on this player's radar.
    Map.Pulsing = 0;
    SpecialWeaponClass& theirs = Enemy->SpecialWeapons[SPC_SONAR];
    theirs.Enable(false);
    theirs.Make_Ready();
    Execute(EventClass(EventClass::SPECIAL_PLACE, int32_t(SPC_SONAR), int16_t(-1)), Enemy);
    EXPECT_TRUE(Enemy->HasPulsedSonar);
    // The enemy's weapon is spent like the player's, so the order was carried out and only the
    // radar effect is left out.
    EXPECT_FALSE(theirs.Is_Ready());
    EXPECT_FALSE(Map.Pulsing);
    // The map is global, so the radar is switched off again for the tests that follow.
    Map.RadarOn = 0;
    Map.Pulsing = 0;
}

TEST_F(Production, AComputerFactoryBuildsWhatItsHouseChose)
{
    Enemy->BuildBuilding = POWR;
    Enemy->BuildUnit = JEEP;
    Enemy->BuildVessel = 1;
    Enemy->BuildAircraft = 2;
    struct Case {
        RTTIType Kind;
        bool Kennel;
        int Infantry;
        int Chosen;
    };
    // A kennel and a dog must go together: a kennel gives -1 for a soldier, and another infantry
    // building gives -1 for a dog. Having no choice, or a kind that can't be produced, also gives
    // -1.
    const Case cases[] = {
        {RTTI_BUILDINGTYPE, false, E1, POWR}, {RTTI_UNIT, false, E1, JEEP},     {RTTI_VESSELTYPE, false, E1, 1},
        {RTTI_AIRCRAFTTYPE, false, E1, 2},    {RTTI_INFANTRYTYPE, false, E1, E1}, {RTTI_INFANTRYTYPE, true, E1, -1},
        {RTTI_INFANTRYTYPE, true, INFANTRY_DOG, INFANTRY_DOG}, {RTTI_INFANTRYTYPE, false, INFANTRY_DOG, -1},
        {RTTI_INFANTRYTYPE, false, -1, -1},   {RTTI_ANIM, false, E1, -1},
    };
    for (const Case& c : cases) {
        Enemy->BuildInfantry = int8_t(c.Infantry);
        EXPECT_EQ(Enemy->Chosen_Build_Type(c.Kind, c.Kennel), c.Chosen) << int(c.Kind) << " " << c.Infantry;
    }
}

TEST_F(Production, PowerNeverCountsBelowNothing)
{
    Enemy->PowerOutput = -30;
    Enemy->PowerDrain = -5;
    // The figures are corrected by the house's own per-frame step, so a single call is enough and
    // no full logic pass is needed.
    Enemy->Per_Tick_Logic();
    EXPECT_EQ(Enemy->PowerOutput, 0);
    EXPECT_EQ(Enemy->PowerDrain, 0);
}

TEST_F(Production, ThePlayerHearsOfLowPowerAndFullSilosOnceASpeechDelay)
{
    testsupport::BusyAnnouncer announcer;
    // Takes off any speech from before, so the next Take reports what this test brings about.
    announcer.Take();
    Player->PowerOutput = 50;
    Player->PowerDrain = 100;
    // With 1 left on both timers, the frame counted up below lets them run out, and the warning is
    // due at once.
    Player->LowPowerTimer = 1;
    Player->SiloTimer = 1;
    ++Frame;
    Player->Per_Tick_Logic();
    EXPECT_EQ(announcer.Take(), 14);  // "LOPOWER1"
    // Called again in the same frame: the power is still low, but the first warning restarted the
    // timer, so this one stays silent.
    Player->Per_Tick_Logic();
    EXPECT_EQ(announcer.Take(), VOX_NONE);
    EXPECT_GT(Player->LowPowerTimer.Value(), 0u);
    // The computer's houses hear nothing.
    Enemy->PowerOutput = 50;
    Enemy->PowerDrain = 100;
    Enemy->Per_Tick_Logic();
    EXPECT_EQ(announcer.Take(), VOX_NONE);
    // Enough power again, so the low power speech can't be mistaken for the silo warning below.
    Player->PowerOutput = 100;

    struct Case {
        int Capacity, Ore;
        bool Speaks;
    };
    // The share that is full doesn't decide alone: 800 of 1000 and 400 of 500 are both 80%, yet
    // only the first speaks. They leave 200 and 100 free, while 700 of 1000 leaves 300 and is
    // silent.
    const Case cases[] = {{1000, 800, true}, {500, 400, false}, {1000, 700, false}};
    for (const Case& c : cases) {
        Player->StorageCapacity = c.Capacity;
        Player->StoredOre = c.Ore;
        Player->IsStorageFull = 1;
        // Set to 0 each time, so silence in a later case isn't the delay left by the first
        // warning.
        Player->SiloTimer = 0;
        Player->Per_Tick_Logic();
        EXPECT_FALSE(Player->IsStorageFull) << c.Capacity << " " << c.Ore;
        EXPECT_EQ(announcer.Take(), c.Speaks ? 24 : VOX_NONE) << c.Capacity << " " << c.Ore;  // "SILOND1"
    }
}

TEST_F(Production, TheSidebarFollowsOnceWhatMayBeBuiltChanged)
{
    Player->IsSidebarDirty = 1;
    Enemy->IsSidebarDirty = 1;
    Player->Per_Tick_Logic();
    Enemy->Per_Tick_Logic();
    // The sidebar shows the player's house, so only its flag is used up; the computer's stays set
    // after the same call.
    EXPECT_FALSE(Player->IsSidebarDirty);
    EXPECT_TRUE(Enemy->IsSidebarDirty);
}

TEST_F(Production, AHouseLeavingTheGameTakesItsProductionWithIt)
{
    Execute(Produce(RTTI_UNITTYPE, JEEP), Enemy);
    // The enemy has no building that makes vehicles yet, so the first order leaves its slot empty.
    // The same order takes effect once one stands at 60, 60.
    EXPECT_EQ(Enemy->Get_Factory(RTTI_UNIT), nullptr);
    Place(WEAP, Enemy, 60, 60);
    Execute(Produce(RTTI_UNITTYPE, JEEP), Enemy);
    ASSERT_NE(Enemy->Get_Factory(RTTI_UNIT), nullptr);
    // Runs into the production, so the house leaves with a vehicle partly built and partly paid.
    Tick(50);
    int factories = Factories.Count();
    Enemy->Delete_Everything();
    // The house is gone after that call, so the fixture's pointer must not be used again.
    Enemy = nullptr;
    EXPECT_EQ(Factories.Count(), factories - 1);
    // Further logic passes would trip over a factory or building that still referred to the
    // deleted house.
    Tick(10);
}

}  // namespace
