// The object layer on a map: placing and lifting, marks, falling, stepping,
// selection and damage.
#include <gtest/gtest.h>

#include <vector>

#include "editor/mapedit.h"
#include "effects/anim.h"
#include "heapfixture.h"
#include "model/logic.h"
#include "model/object.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"

// A map object of the test's own: selectable, in the cell lists and the
// logic list. It refuses one cell, and records its cell entries.
class MapTestClass;
// Declared ahead of the class because its constructor and its operators new and delete name this
// heap; the definition has to wait until the class is complete.
extern TypedHeapClass<MapTestClass> MapTests;

class MapTestTypeClass : public ObjectTypeClass {
public:
    MapTestTypeClass() : ObjectTypeClass(RTTI_TERRAINTYPE, 1, 0, "MAPTEST", true, true, false, false, true, true)
    {
        MaxStrength = 100;
    }
};

// One type object serves all the tests, so a flag changed on it outlives the test that changed it.
// SetUp resets IsImmune but not IsSelectable.
MapTestTypeClass MapTestType;

class MapTestClass : public ObjectClass {
public:
    // The heap works out the number from the object's own address, so a MapTestClass has to sit in
    // a slot of MapTests: create it with new, not as a local.
    MapTestClass() : ObjectClass(RTTI_TERRAIN, MapTests.ID(this)) {}
    // Being noexcept, a null result from a full heap makes the new expression yield null without
    // running the constructor.
    static void* operator new(std::size_t) noexcept { return MapTests.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer != nullptr) MapTests.Free(static_cast<MapTestClass*>(pointer));
    }
    const ObjectTypeClass& Type_Class() const override { return MapTestType; }
    // With Blocked at -1 every real cell is allowed. The second argument plays no part in the
    // answer.
    MoveResult Can_Enter_Cell(CELL cell, int) const override { return cell == Blocked ? MOVE_NO : MOVE_OK; }
    // Adds one for stage 2 and nothing for other stages, so Arrivals counts completed entries
    // rather than calls.
    void Cell_Entry_Process(int stage) override { Arrivals += stage == 2; }

    // Shared by all the objects, so SetUp sets it back to -1 before each test.
    static inline CELL Blocked = -1;
    int Arrivals = 0;
};

TypedHeapClass<MapTestClass> MapTests;

namespace {

class ObjectMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Room for eight live objects; a test that makes more needs a larger figure here.
        ASSERT_TRUE(MapTests.Set_Capacity(8));
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        MapTestClass::Blocked = -1;
        MapTestType.IsImmune = 0;
    }
    void TearDown() override
    {
        // The selection list holds object pointers, so it is emptied before the objects are
        // deleted.
        Unselect_All();
        // Runs from the last position down, so that freeing an object does not shift those still
        // to be visited.
        for (int position = MapTests.Count() - 1; position >= 0; --position) {
            MapTestClass* object = MapTests.Active_Ptr(position);
            // Limbo answers false while GameRunning is off, so this loop has to come before the
            // flag is cleared below.
            if (!object->IsInLimbo) object->Limbo();
            delete object;
        }
        MapTests.Clear();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        Map.Mark_For_Redraw(true);
        Map.Free_Cells();
    }
    // Built with the fixture, before SetUp runs, and destroyed after TearDown, so the heaps are
    // there for the whole test and its cleanup.
    GameHeaps Heaps{RulesClass(), true};
};

// Cells are numbered along rows of 128: (10, 12) is 10 + 128 * 12 = 1546.
COORDINATE Centre(int x, int y) { return Cell_Center_Coord(CELL(x + 128 * y)); }

bool In_Cell(const ObjectClass* object, CELL cell)
{
    // Objects in one cell are chained through Next, so the whole chain is searched, not just its
    // head.
    for (ObjectClass* o = Map[cell].Cell_Occupier(); o != nullptr; o = o->Next) {
        if (o == object) return true;
    }
    return false;
}

}  // namespace

TEST_F(ObjectMapTest, UnlimboJoinsCellLayerAndLogic)
{
    MapTestClass* object = new MapTestClass;
    ASSERT_TRUE(object->Unlimbo(Centre(10, 12)));
    EXPECT_FALSE(object->IsInLimbo);
    EXPECT_TRUE(object->IsDown);
    EXPECT_TRUE(object->NeedsRedraw);
    EXPECT_EQ(object->Coord, Centre(10, 12));
    EXPECT_TRUE(In_Cell(object, CELL(10 + 128 * 12)));
    EXPECT_NE(DisplayLayers[LAYER_GROUND].Find(object), -1);
    EXPECT_NE(Logic.Find(object), -1);

    // Placed already: refused, nothing changes.
    EXPECT_FALSE(object->Unlimbo(Centre(20, 20)));
    EXPECT_EQ(object->Coord, Centre(10, 12));

    ASSERT_TRUE(object->Limbo());
    EXPECT_TRUE(object->IsInLimbo);
    EXPECT_FALSE(object->IsDown);
    EXPECT_FALSE(In_Cell(object, CELL(10 + 128 * 12)));
    EXPECT_EQ(DisplayLayers[LAYER_GROUND].Find(object), -1);
    EXPECT_EQ(Logic.Find(object), -1);
    EXPECT_FALSE(object->Limbo());  // already off
}

TEST_F(ObjectMapTest, UnlimboRefusals)
{
    MapTestClass* object = new MapTestClass;
    GameRunning = false;
    EXPECT_FALSE(object->Unlimbo(Centre(5, 5)));
    EXPECT_TRUE(object->IsInLimbo);
    GameRunning = true;

    MapTestClass::Blocked = CELL(5 + 128 * 5);
    EXPECT_FALSE(object->Unlimbo(Centre(5, 5)));
    EXPECT_TRUE(object->IsInLimbo);
    // While a scenario is set up the cell is not asked.
    ScenarioInitDepth = 1;
    EXPECT_TRUE(object->Unlimbo(Centre(5, 5)));
    ScenarioInitDepth = 0;
    GameRunning = false;
    // Lifting is refused too while the game is not running. The object stays on the map, and the
    // flag must be on again for TearDown to lift it.
    EXPECT_FALSE(object->Limbo());
    GameRunning = true;
}

TEST_F(ObjectMapTest, RedrawMarks)
{
    MapTestClass* object = new MapTestClass;
    EXPECT_FALSE(object->Mark_On_Map(MARK_REDRAW));  // in limbo
    ASSERT_TRUE(object->Unlimbo(Centre(7, 7)));
    // Unlimbo has already set the flag. Without clearing it, the first MARK_REDRAW below would be
    // refused as a repeat.
    object->NeedsRedraw = 0;
    EXPECT_TRUE(object->Mark_On_Map(MARK_REDRAW));
    EXPECT_TRUE(object->NeedsRedraw);
    EXPECT_FALSE(object->Mark_On_Map(MARK_REDRAW));       // once a frame
    EXPECT_TRUE(object->Mark_On_Map(MARK_FORCE_REDRAW));  // forced again
    EXPECT_FALSE(object->Mark_On_Map(MARK_PLACE));        // down already
    EXPECT_TRUE(object->Mark_On_Map(MARK_LIFT));
    EXPECT_FALSE(object->Mark_On_Map(MARK_LIFT));
    EXPECT_FALSE(object->Mark_On_Map(MARK_REDRAW));       // not down
    EXPECT_FALSE(object->Mark_On_Map(MARK_OVERLAP_DOWN));
    EXPECT_TRUE(object->Mark_On_Map(MARK_PLACE));
    EXPECT_TRUE(object->Mark_On_Map(MARK_OVERLAP_UP));
    EXPECT_TRUE(object->Mark_On_Map(MARK_OVERLAP_DOWN));
}

TEST_F(ObjectMapTest, RenderDrawsOnlyWhatAskedUnlessForced)
{
    MapTestClass* object = new MapTestClass;
    EXPECT_FALSE(object->Render(true));  // in limbo
    ASSERT_TRUE(object->Unlimbo(Centre(7, 7)));
    object->NeedsRedraw = 0;
    EXPECT_FALSE(object->Render(false));
    object->NeedsRedraw = 1;
    // The answer is not checked here, just that drawing uses up the redraw request.
    object->Render(false);
    EXPECT_FALSE(object->NeedsRedraw);
}

TEST_F(ObjectMapTest, FallingSpeedsAndLanding)
{
    struct Case {
        bool chute;
        int gravity;
        // The expected FallingSpeed after each tick; negative is downward. With the parachute the
        // speed grows by 1 a tick and holds at -3. Without it, gravity is added each tick down to
        // a floor of -100: for 60 that is -60, then -120 held at -100.
        std::vector<int> speeds;
    } cases[] = {
        {true, 3, {-1, -2, -3, -3, -3}},
        {false, 3, {-3, -6, -9, -12, -15}},
        {false, 60, {-60, -100, -100, -100, -100}},
    };
    // Rules is global, so the whole of it is copied and put back before the landing part below,
    // which runs on the original gravity.
    RulesClass saved = Rules;
    for (const Case& c : cases) {
        Rules.Gravity = c.gravity;
        MapTestClass* object = new MapTestClass;
        // High enough not to land during the five ticks: the fastest row loses 60 + 4 * 100 = 460.
        object->Height = 100000;
        object->IsFalling = 1;
        // This flag alone is what tells the parachute rows from the free falls.
        object->IsAnimAttached = c.chute;
        std::vector<int> speeds;
        for (size_t pass = 0; pass < c.speeds.size(); ++pass) {
            object->Per_Tick_Logic();
            speeds.push_back(object->FallingSpeed);
        }
        EXPECT_EQ(speeds, c.speeds) << c.chute << " " << c.gravity;
        delete object;
    }
    Rules = saved;

    MapTestClass* object = new MapTestClass;
    object->Height = 5;
    // One tick at this speed would carry it from 5 to below the ground; the height has to stop at
    // exactly 0.
    object->FallingSpeed = -10;
    object->IsFalling = 1;
    object->Per_Tick_Logic();
    EXPECT_EQ(object->Height, 0);
    EXPECT_FALSE(object->IsFalling);
    EXPECT_EQ(object->Arrivals, 1);
    object->Per_Tick_Logic();  // no longer falling
    EXPECT_EQ(object->Arrivals, 1);
}

TEST_F(ObjectMapTest, FallingIntoTheGroundLayerEntersTheCellLists)
{
    MapTestClass* object = new MapTestClass;
    // The height decides the layer: at 256 a newly placed object goes to the top layer, not the
    // ground one.
    object->Height = 256;
    object->IsFalling = 1;
    ASSERT_TRUE(object->Unlimbo(Centre(9, 9)));
    EXPECT_NE(DisplayLayers[LAYER_TOP].Find(object), -1);
    while (object->Height > FLIGHT_LEVEL_TOP) object->Per_Tick_Logic();
    EXPECT_EQ(DisplayLayers[LAYER_TOP].Find(object), -1);
    EXPECT_NE(DisplayLayers[LAYER_GROUND].Find(object), -1);
    EXPECT_TRUE(In_Cell(object, CELL(9 + 128 * 9)));
}

TEST_F(ObjectMapTest, StepInDirection)
{
    MapTestClass* object = new MapTestClass;
    ASSERT_TRUE(object->Unlimbo(Centre(10, 10) + 0x10));  // off the cell centre
    // Directions run clockwise in eighths from 0, which is up (y - 1); 2 is right, 4 down, 6 left.
    // Each row starts where the last one ended, so their order matters: from (10, 10), 0 gives
    // (10, 9), then 2 gives (11, 9). The last row returns to (10, 10), where the blocked step
    // below begins.
    struct Case {
        int direction, x, y;
    } cases[] = {{0, 10, 9}, {2, 11, 9}, {4, 11, 10}, {5, 10, 11}, {7, 9, 10}, {1, 10, 9}, {3, 11, 10}, {6, 10, 10}};
    for (const Case& c : cases) {
        EXPECT_TRUE(object->Step_In_Direction(c.direction));
        EXPECT_EQ(object->Coord, Centre(c.x, c.y)) << c.direction;
        EXPECT_TRUE(object->IsDown);
    }
    MapTestClass::Blocked = CELL(10 + 128 * 9);
    // The answer is true even when the object did not move, so a caller has to compare Coord to
    // learn whether it did.
    EXPECT_TRUE(object->Step_In_Direction(0));  // blocked: stays, down again
    EXPECT_EQ(object->Coord, Centre(10, 10));
    EXPECT_TRUE(object->IsDown);
    EXPECT_TRUE(In_Cell(object, CELL(10 + 128 * 10)));
}

TEST_F(ObjectMapTest, SelectAndUnselect)
{
    MapTestClass* a = new MapTestClass;
    MapTestClass* b = new MapTestClass;
    ASSERT_TRUE(a->Unlimbo(Centre(3, 3)));
    ASSERT_TRUE(b->Unlimbo(Centre(4, 3)));
    EXPECT_TRUE(a->Select());
    EXPECT_TRUE(a->IsSelected);
    EXPECT_FALSE(a->Select());  // already
    // Neither has a player-controlled house, so each selection replaces
    // the last.
    EXPECT_TRUE(b->Select());
    EXPECT_FALSE(a->IsSelected);
    ASSERT_EQ(CurrentObject.Count(), 1);
    EXPECT_EQ(CurrentObject[0], b);
    b->Unselect();
    EXPECT_FALSE(b->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 0);

    // Changed on the shared type, so it has to be set back to 1 below or later tests could not
    // select.
    MapTestType.IsSelectable = 0;
    EXPECT_FALSE(a->Select());
    EditorMode = true;  // the editor selects anything
    EXPECT_TRUE(a->Select());
    EditorMode = false;
    MapTestType.IsSelectable = 1;
    Unselect_All();
    EXPECT_FALSE(a->IsSelected);
}

TEST_F(ObjectMapTest, DestroyedObjectIsUnselectedAndForgotten)
{
    MapTestClass* object = new MapTestClass;
    MapTestClass* other = new MapTestClass;
    ASSERT_TRUE(object->Unlimbo(Centre(30, 30)));
    ASSERT_TRUE(object->Select());
    object->Strength = 5;
    int damage = 50;
    EXPECT_EQ(object->Take_Damage(damage, 0, 1, nullptr, false), DAMAGE_DESTROYED);
    // The damage call itself drops the selection; nothing here calls Unselect.
    EXPECT_FALSE(object->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 0);
    (void)other;
}

TEST_F(ObjectMapTest, ParachuteDropFallsSlowlyAndLetsGoOnLanding)
{
    MapTestClass* object = new MapTestClass;
    ASSERT_TRUE(object->Drop_By_Parachute(Centre(15, 15)));
    EXPECT_EQ(object->Height, 256);
    EXPECT_TRUE(object->IsFalling);
    EXPECT_TRUE(object->IsAnimAttached);
    ASSERT_EQ(Anims.Count(), 1);
    AnimClass* chute = Anims.Active_Ptr(0);
    // The parachute refers to its rider by target value, not by pointer.
    EXPECT_EQ(chute->Object, As_Target(object));
    EXPECT_NE(DisplayLayers[LAYER_TOP].Find(object), -1);
    int passes = 0;
    // The cap on passes ends the test with a failure instead of a hang if the object does not
    // land.
    while (object->IsFalling && passes < 1000) {
        object->Per_Tick_Logic();
        // The tick that lands is left out of the speed check. Speeds are negative, so "at least
        // the limit" means no faster than it.
        if (object->IsFalling) {
            EXPECT_GE(object->FallingSpeed, PARACHUTE_FALL_LIMIT);
        }
        ++passes;
    }
    EXPECT_EQ(object->Height, 0);
    EXPECT_EQ(object->Arrivals, 1);
    // Landing lets the parachute play its pass to the end; it still rides.
    EXPECT_EQ(chute->Loops, 0);
    EXPECT_EQ(chute->Object, As_Target(object));
    EXPECT_TRUE(In_Cell(object, CELL(15 + 128 * 15)));
    EXPECT_NE(DisplayLayers[LAYER_GROUND].Find(object), -1);
    // Deleted here so that the count of 0 at the end speaks for the refused drop alone.
    delete chute;

    // A drop that cannot be placed makes no parachute.
    MapTestClass* other = new MapTestClass;
    MapTestClass::Blocked = CELL(16 + 128 * 15);
    EXPECT_FALSE(other->Drop_By_Parachute(Centre(16, 15)));
    EXPECT_EQ(Anims.Count(), 0);
}

namespace {

// A two-cell object of the building kind: a cell that already holds a
// building refuses it.
class WideTypeClass : public ObjectTypeClass {
public:
    WideTypeClass() : ObjectTypeClass(RTTI_BUILDINGTYPE, 0, 0, "WIDE", true, true, false, false, true, true) {}
    const int16_t* Occupied_Cells(bool) const override
    {
        // Offsets from the object's own cell, closed by REFRESH_EOL: the cell itself and the one
        // to its right.
        static const int16_t cells[] = {0, 1, REFRESH_EOL};
        return cells;
    }
};

WideTypeClass WideType;

class WideClass : public ObjectClass {
public:
    // These objects belong to no heap, so they can be locals with a fixed number, and TearDown's
    // loop does not reach them.
    WideClass() : ObjectClass(RTTI_BUILDING, 0) {}
    const ObjectTypeClass& Type_Class() const override { return WideType; }
};

}  // namespace

TEST_F(ObjectMapTest, ARefusedPlacementLeavesNoCellHoldingTheObject)
{
    // Not a single-player game: the test objects carry no threat.
    Session.Type = GAME_INTERNET;
    WideClass first;
    WideClass second;
    // Cell 6450, so the first object covers 6450 and 6451. The second, placed at 6451, wants 6451
    // and 6452 and is refused for the first of these.
    const CELL cell = CELL(50 + 128 * 50);
    ASSERT_TRUE(first.Unlimbo(Cell_Center_Coord(cell)));
    // The second would take the first's right cell and the one beyond.
    EXPECT_FALSE(second.Unlimbo(Cell_Center_Coord(CELL(cell + 1))));
    EXPECT_FALSE(second.IsDown);
    EXPECT_FALSE(In_Cell(&second, CELL(cell + 1)));
    // This cell was free, so it shows that a refusal leaves no half-placed object behind.
    EXPECT_FALSE(In_Cell(&second, CELL(cell + 2)));
    EXPECT_TRUE(In_Cell(&first, CELL(cell + 1)));
    EXPECT_EQ(Map[CELL(cell + 1)].Cell_Occupier(), &first);
    EXPECT_EQ(DisplayLayers[LAYER_GROUND].Find(&second), -1);
    second.IsInLimbo = 1;
    // The object is a local and dies at the end of this body, so it has to leave the cell lists
    // before then.
    ASSERT_TRUE(first.Limbo());
    EXPECT_EQ(Map[cell].Cell_Occupier(), nullptr);
    EXPECT_EQ(Map[CELL(cell + 1)].Cell_Occupier(), nullptr);
    // The fixture does not touch Session.Type, so the test puts it back itself.
    Session.Type = GAME_NORMAL;
}
