// The player's orders to buildings: what a selected building offers under
// the mouse, the command events a click queues (their bytes as they travel),
// and what those events do when executed: attack, primary factory, and the
// construction yard packed up and driven away.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "houses/house.h"
#include "model/fightfixture.h"
#include "model/target.h"
#include "shell/event.h"
#include "shell/lifecycle.h"
#include "shell/scenfile.h"
#include "support/kitgame.h"
#include "ui/options.h"
#include "units/unit.h"

namespace {

constexpr int WEAP = 2, GUN = 8, AGUN = 9, FACT = 11, SAM = 15, POWR = 17, BARR = 21, TENT = 22, KENN = 23;

// A stand-in for a build-up shape: selling asks only whether there is one.
const uint8_t FakeShape[1] = {0};

class BuildingOrders : public ::testing::Test, public FightWorld {
protected:
    BuildingOrders()
    {
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->OwnerHouses = HOUSEF_ALL;
            t->PowerOutput = t->PowerDrain = t->Storage = 0;
            t->BuildupData = FakeShape;
            t->Primary = nullptr;
            t->IsArmed = 0;
        }
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsRevealed = 1;
        SavedDeploy = Rules.IsMCVDeploy;
        OutList.Clear();
    }
    ~BuildingOrders() override
    {
        Rules.IsMCVDeploy = SavedDeploy;
        OutList.Clear();
        Clear_Buildings();
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
    }
    void Clear_Buildings()
    {
        Unselect_All();
        ScenarioInitDepth = 0;
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
    }
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        BuildingClass* building = new BuildingClass(type, house->Type_Number());
        if (building == nullptr) return nullptr;
        ++ScenarioInitDepth;
        bool placed = building->Unlimbo(Centre(x, y), 0);
        --ScenarioInitDepth;
        if (!placed) {
            delete building;
            return nullptr;
        }
        building->IsDiscoveredByPlayer = 1;
        return building;
    }
    // The one building selected.
    static void Select_Only(BuildingClass* building)
    {
        Unselect_All();
        ASSERT_TRUE(building->Select());
    }
    // The events waiting on OutList, as the bytes they travel as.
    static std::vector<std::vector<uint8_t>> Queued()
    {
        std::vector<std::vector<uint8_t>> events;
        for (int i = 0; i < OutList.Count; ++i) {
            uint8_t bytes[EventClass::SIZE];
            OutList[i].Encode(bytes);
            events.emplace_back(bytes, bytes + EventClass::SIZE);
        }
        return events;
    }
    static uint32_t Word(const std::vector<uint8_t>& bytes, int offset)
    {
        return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
               uint32_t(bytes[offset + 3]) << 24;
    }
    // Executes and empties OutList, as the queue would on this machine.
    static void Execute_Queued()
    {
        std::vector<EventClass> events;
        for (int i = 0; i < OutList.Count; ++i) events.push_back(OutList[i]);
        OutList.Clear();
        for (EventClass& event : events) event.Execute();
    }

    bool SavedDeploy = false;
};

TEST_F(BuildingOrders, AFactoryOffersItselfAsPrimaryOnlyBesideAnotherOfItsSort)
{
    struct Case {
        const char* What;
        std::vector<int> Types;
        int Selected;
        ActionType Action;
    };
    const Case cases[] = {
        {"one war factory", {WEAP}, 0, ACTION_NONE},
        {"two war factories, the first", {WEAP, WEAP}, 0, ACTION_SELF},
        {"two war factories, the second", {WEAP, WEAP}, 1, ACTION_SELF},
        {"two power plants", {POWR, POWR}, 0, ACTION_NONE},
        {"a kennel beside a barracks", {KENN, BARR}, 0, ACTION_NONE},
        {"a barracks beside a kennel", {KENN, BARR}, 1, ACTION_NONE},
        {"a barracks beside a tent", {BARR, TENT}, 0, ACTION_SELF},
        {"a kennel beside a barracks and a tent", {BARR, TENT, KENN}, 2, ACTION_NONE},
        {"a tent beside a barracks and a kennel", {BARR, TENT, KENN}, 1, ACTION_SELF},
        {"two kennels", {KENN, KENN}, 1, ACTION_SELF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clear_Buildings();
        std::vector<BuildingClass*> placed;
        for (size_t i = 0; i < c.Types.size(); ++i) {
            placed.push_back(Place(c.Types[i], Player, 10 + 6 * int(i), 20));
            ASSERT_NE(placed.back(), nullptr);
        }
        BuildingClass* building = placed[size_t(c.Selected)];
        Select_Only(building);
        EXPECT_EQ(building->Action_On_Object(building), c.Action);
    }

    // The computer's factories never offer it, even to the player's eye.
    Clear_Buildings();
    BuildingClass* theirs = Place(WEAP, Enemy, 10, 40);
    ASSERT_NE(Place(WEAP, Enemy, 20, 40), nullptr);
    EXPECT_NE(theirs->Action_On_Object(theirs), ACTION_SELF);
}

TEST_F(BuildingOrders, AClickOnAFactoryQueuesPrimaryWhichMakesItTheOneOfItsKind)
{
    BuildingClass* first = Place(WEAP, Player, 10, 20);
    BuildingClass* second = Place(WEAP, Player, 20, 20);
    BuildingClass* power = Place(POWR, Player, 30, 20);
    ASSERT_TRUE(first && second && power);
    // Something that is no factory queues nothing.
    power->Order_On_Object(ACTION_SELF, power);
    EXPECT_EQ(OutList.Count, 0);

    first->Order_On_Object(ACTION_SELF, first);
    auto events = Queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][0], EventClass::PRIMARY);
    EXPECT_EQ(Word(events[0], 5), As_Target(first));
    EXPECT_EQ(Word(events[0], 1) & 0x7FFFFFF, uint32_t(Frame));
    Execute_Queued();
    EXPECT_TRUE(first->IsPrimary);

    second->Order_On_Object(ACTION_SELF, second);
    Execute_Queued();
    EXPECT_TRUE(second->IsPrimary);
    EXPECT_FALSE(first->IsPrimary);
    // Picked again, the primary one gives it up alone.
    second->Order_On_Object(ACTION_SELF, second);
    Execute_Queued();
    EXPECT_FALSE(second->IsPrimary);
    EXPECT_FALSE(first->IsPrimary);
}

TEST_F(BuildingOrders, DefencesAttackWhatIsInReachAndGroundOnlyWithAnUnseenShot)
{
    for (int type : {GUN, SAM, AGUN}) {
        BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
        t->Primary = Gun;  // five cells
        t->IsArmed = 1;
    }
    BuildingClass* gun = Place(GUN, Player, 20, 20);
    BuildingClass* sam = Place(SAM, Player, 20, 30);
    BuildingClass* agun = Place(AGUN, Player, 30, 20);
    ASSERT_TRUE(gun && sam && agun);
    UnitClass* near = Place_Unit(2, 2, 23, 21);
    UnitClass* far = Place_Unit(2, 2, 40, 40);
    UnitClass* beside_sam = Place_Unit(2, 2, 22, 31);
    UnitClass* beside_agun = Place_Unit(2, 2, 31, 22);
    ASSERT_TRUE(near && far && beside_sam && beside_agun);

    Select_Only(gun);
    EXPECT_EQ(gun->Action_On_Object(near), ACTION_ATTACK);
    EXPECT_EQ(gun->Action_On_Object(far), ACTION_NONE);
    Select_Only(sam);
    EXPECT_EQ(sam->Action_On_Object(beside_sam), ACTION_NONE);
    Select_Only(agun);
    EXPECT_EQ(agun->Action_On_Object(beside_agun), ACTION_NONE);

    // The attack order travels as a mission event: whom, "Attack", target.
    gun->Order_On_Object(ACTION_ATTACK, near);
    auto events = Queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][0], EventClass::MEGAMISSION);
    EXPECT_EQ(Word(events[0], 5), As_Target(gun));
    EXPECT_EQ(events[0][9], MISSION_ATTACK);
    EXPECT_EQ(Word(events[0], 10), As_Target(near));
    EXPECT_EQ(Word(events[0], 14), TARGET_NONE);
    Execute_Queued();
    EXPECT_EQ(gun->Target, As_Target(near));

    // A wall in reach: fired at only by a weapon whose shot is not seen.
    CELL wall = Cell(22, 18);
    Map[wall].OverlayType = 0;  // "SBAG"
    Map[wall].OverlayData = 0;
    Blast->IsWallBreaker = 1;
    Select_Only(gun);
    Cannon->IsInviso = 1;
    EXPECT_EQ(gun->Action_On_Cell(wall), ACTION_ATTACK);
    Cannon->IsInviso = 0;
    EXPECT_EQ(gun->Action_On_Cell(wall), ACTION_NONE);
    Cannon->IsInviso = 1;
    gun->Order_On_Cell(ACTION_ATTACK, wall);
    events = Queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0][9], MISSION_ATTACK);
    EXPECT_EQ(Word(events[0], 10), Cell_As_Target(wall));
    Map[wall].OverlayType = CELL_OVERLAY_NONE;
}

TEST_F(BuildingOrders, OnlyTheYardMovesAndAMoveClickQueuesArchiveThenSell)
{
    for (int type = 0; type < BUILDING_COUNT; ++type) {
        BuildingClass* building = new BuildingClass(type, 1);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->Can_Player_Move(), type == FACT) << type;
        delete building;
    }

    BuildingClass* yard = Place(FACT, Player, 20, 20);
    ASSERT_NE(yard, nullptr);
    Select_Only(yard);
    CELL open = Cell(40, 30);
    CELL rough = Cell(41, 30);
    Map[rough].OccupancyBits |= OCCUPY_TERRAIN;
    struct Case {
        bool Deploy;
        CELL Where;
        ActionType Action;
    };
    const Case cases[] = {
        {false, open, ACTION_NONE},
        {false, rough, ACTION_NOMOVE},
        {true, open, ACTION_MOVE},
        {true, rough, ACTION_NOMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Deploy ? "MCVUndeploy " : "") << c.Where);
        Rules.IsMCVDeploy = c.Deploy;
        EXPECT_EQ(yard->Action_On_Cell(c.Where), c.Action);
    }
    // The yard never offers a move onto an object.
    UnitClass* tank = Place_Unit(2, 1, 40, 40);
    ASSERT_NE(tank, nullptr);
    EXPECT_NE(yard->Action_On_Object(tank), ACTION_MOVE);

    // A refused cell orders nothing; a move queues where to, then the sale.
    yard->Order_On_Cell(ACTION_NOMOVE, rough);
    EXPECT_EQ(OutList.Count, 0);
    yard->Order_On_Cell(ACTION_MOVE, open);
    auto events = Queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][0], EventClass::ARCHIVE);
    EXPECT_EQ(Word(events[0], 5), As_Target(yard));
    EXPECT_EQ(Word(events[0], 9), 0x09000000u | uint32_t(open));
    EXPECT_EQ(events[1][0], EventClass::SELL);
    EXPECT_EQ(Word(events[1], 5), As_Target(yard));

    // With one place left in the ring only the first goes in.
    OutList.Clear();
    for (int i = 0; i < OUT_LIST_SIZE - 1; ++i) OutList.Add(EventClass(EventClass::OPTIONS));
    yard->Order_On_Cell(ACTION_MOVE, open);
    EXPECT_EQ(OutList.Count, OUT_LIST_SIZE);
    EXPECT_EQ(OutList[OUT_LIST_SIZE - 1].Type, EventClass::ARCHIVE);
    OutList.Clear();

    // Executed, the yard keeps the cell and begins its sale.
    yard->Order_On_Cell(ACTION_MOVE, open);
    Execute_Queued();
    EXPECT_EQ(yard->ArchiveTarget, 0x09000000u | uint32_t(open));
    EXPECT_EQ(yard->Mission, MISSION_DECONSTRUCTION);
    Map[rough].OccupancyBits &= uint8_t(~OCCUPY_TERRAIN);
}

}  // namespace

// --- the whole game on one machine: the player moves the yard ---

namespace {

class YardGame : public testsupport::KitGame {
public:
    YardGame() { PlayerOptions.GameSpeed = 0; }
    ~YardGame() override { PlayerOptions.GameSpeed = 3; }

    bool Begin(const std::string& name, const std::string& text)
    {
        std::ofstream(Screen.Dir.File(name), std::ios::binary) << text;
        return KitGame::Begin(name.c_str());
    }
    // The screen pixel of a coordinate in the tactical view.
    static bool Pixel(COORDINATE coord, int& x, int& y)
    {
        if (!Map.Coord_To_Pixel(coord, x, y)) return false;
        x += Map.TacPixelX;
        y += Map.TacPixelY;
        return true;
    }
    static void Input(platform::InputEvent::Type kind, int x, int y)
    {
        platform::InputEvent event;
        event.Kind = kind;
        event.Button = 1;
        event.X = x;
        event.Y = y;
        platform::Inject_Input_Event(event);
    }
    // The mouse moved to the point and clicked there, a frame for each step.
    static void Click(int x, int y)
    {
        Input(platform::InputEvent::POINTER_MOVE, x, y);
        Main_Loop();
        Input(platform::InputEvent::BUTTON_DOWN, x, y);
        Main_Loop();
        Input(platform::InputEvent::BUTTON_UP, x, y);
        Main_Loop();
    }
};

}  // namespace

TEST(YardMove, ThePlayerSendsTheYardOffItPacksUpAndTheVehicleDrivesThere)
{
    YardGame game;
    const CELL corner = CELL(20 + 128 * 20);
    const CELL goal = CELL(27 + 128 * 21);
    std::string text = "[Basic]\nName=Yard\nNewINIFormat=3\nPlayer=Greece\n[Map]\nTheater=TEMPERATE\nX=10\nY=10\n"
                       "Width=40\nHeight=30\n[Waypoints]\n98=" + std::to_string(corner) +
                       "\n[General]\nMCVUndeploy=yes\n[STRUCTURES]\n0=Greece,FACT,256," + std::to_string(corner) +
                       ",0,None\n[UNITS]\n0=Greece,JEEP,256," + std::to_string(20 + 128 * 25) +
                       ",0,Guard,None\n";
    ASSERT_TRUE(game.Begin("SCMOVE.INI", text));
    // A jeep of the player's looks round the base: the yard stands in view.
    ASSERT_EQ(Buildings.Count(), 1);
    ASSERT_EQ(Units.Count(), 1);
    UnitClass* jeep = Units.Active_Ptr(0);
    BuildingClass* yard = Buildings.Active_Ptr(0);
    ASSERT_EQ(yard->Class->ID, FACT);
    ASSERT_NE(yard->Class->Buildup_Data(), nullptr);
    Main_Loop();

    int x = 0, y = 0;
    ASSERT_TRUE(YardGame::Pixel(yard->Center_Coord(), x, y));
    YardGame::Click(x, y);
    ASSERT_TRUE(yard->IsSelected);
    ASSERT_TRUE(YardGame::Pixel(Cell_Center_Coord(goal), x, y));
    YardGame::Click(x, y);

    // The sale runs the build-up backwards; then the vehicle stands beside
    // the yard's corner and drives to the cell clicked.
    UnitClass* mcv = nullptr;
    for (int frame = 0; frame < 2000 && mcv == nullptr; ++frame) {
        Main_Loop();
        for (int i = 0; i < Units.Count(); ++i) {
            if (Units.Active_Ptr(i) != jeep) mcv = Units.Active_Ptr(i);
        }
    }
    ASSERT_NE(mcv, nullptr);
    EXPECT_EQ(Cell_Of_Coord(mcv->Coord), corner + 1 + 128);
    // Packed up, it leaves nobody behind, and no cell keeps it (its bib's
    // neither).
    EXPECT_EQ(Buildings.Count(), 0);
    EXPECT_EQ(Infantry.Count(), 0);
    const void* gone = yard;
    for (CELL c = 0; c < MAP_CELL_TOTAL; ++c) {
        for (ObjectClass* o = Map[c].OccupierPtr; o != nullptr; o = o->Next) {
            EXPECT_NE(static_cast<const void*>(o), gone) << c;
        }
    }
    EXPECT_EQ(mcv->Class->ID, UNIT_MCV);
    EXPECT_EQ(mcv->House, PlayerPtr);
    for (int frame = 0; frame < 2000 && Cell_Of_Coord(mcv->Coord) != goal; ++frame) Main_Loop();
    EXPECT_EQ(Cell_Of_Coord(mcv->Coord), goal);
}
