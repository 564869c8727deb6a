// Foot soldiers on a real map: their types' table, names and rules keys,
// damage lying down and fear, the deaths by the warhead's kind, firing at
// the fire stage of the fire animation, the dog's bite and leap, the
// medic's healing, and a tank crushing a soldier, all on the manual clock.
#include <gtest/gtest.h>

#include <string>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "library/buffstraw.h"
#include "model/fightfixture.h"
#include "model/qvini.h"

namespace {

// The map and its houses come from World, built anew for each test, while Rules, EditorMode and
// ScenarioInitDepth are globals that a test can leave changed.
class Soldiers : public ::testing::Test {
protected:
    // World is already built when this body runs, so whatever its setup did to the depth, soldiers
    // are placed at depth 0.
    Soldiers() { ScenarioInitDepth = 0; }
    // A failed ASSERT leaves a test at once and skips its own tidying, so the globals are put back
    // here. World is still alive at this point, as members go after the body.
    ~Soldiers() override
    {
        Rules = RulesClass();
        EditorMode = false;
    }

    // Returns null when the map refuses the soldier, and deletes him first, so that a refused one
    // never counts in Infantry. Callers check for null. A soldier who is still there after a
    // loop's case is taken off the map and deleted by the test.
    InfantryClass* Place(int type, int house, int x, int y)
    {
        InfantryClass* soldier = new InfantryClass(type, house);
        if (soldier != nullptr && !soldier->Unlimbo(FightWorld::Centre(x, y), 0)) {
            delete soldier;
            return nullptr;
        }
        return soldier;
    }

    // The clock moves only here: one pass of the logic, then the frame number, so a pass works
    // with the number from before the step.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Logic.Process();
            ++Frame;
        }
    }

    FightWorld World;
};

}  // namespace

TEST_F(Soldiers, TheTypeTable)
{
    // Text is checked against FullName. Fire and ProneFire are the stages at which the shot
    // leaves, standing and lying: 14 and 6 for E2, which TheShotLeavesAtTheFireStage then sees in
    // play.
    struct Row {
        int Type;
        const char* Name;
        int Text, Height, Pip, Fire, ProneFire;
        bool Female, Crawls, Civilian, OwnRemap, Generic;
    } rows[] = {
        {0, "E1", 72, 53, 1, 2, 2, false, true, false, false, false},
        {1, "E2", 73, 53, 1, 14, 6, false, true, false, false, false},
        {4, "E6", 288, 53, 5, 3, 3, false, false, false, false, false},
        {5, "E7", 407, 53, 7, 2, 2, false, true, false, false, false},
        {8, "MEDI", 404, 53, 5, 25, 25, false, true, false, false, false},
        {10, "DOG", 416, 21, 1, 1, 1, false, false, false, false, false},
        {13, "C3", 163, 53, 6, 2, 0, true, false, true, false, true},
        {20, "C10", 300, 53, 5, 2, 0, false, false, true, true, true},
        {21, "QUELMARK", 170, 53, 5, 0, 0, false, false, true, false, true},
    };
    for (const Row& r : rows) {
        // The prototype is read and not the entry from Type_By_Index, which other tests here
        // change through weapons, strength and rules.
        const InfantryTypeClass& type = InfantryTypeClass::Prototype(r.Type);
        SCOPED_TRACE(r.Name);
        EXPECT_STREQ(type.IniName, r.Name);
        EXPECT_EQ(type.Type, r.Type);
        EXPECT_EQ(type.FullName, r.Text);
        EXPECT_EQ(type.MuzzleHeight, r.Height);
        EXPECT_EQ(type.PrimaryForward, 16);
        EXPECT_EQ(type.PassengerPip, r.Pip);
        EXPECT_EQ(type.FireFrame, r.Fire);
        EXPECT_EQ(type.ProneFireFrame, r.ProneFire);
        EXPECT_EQ(bool(type.HasFemaleVoice), r.Female);
        EXPECT_EQ(bool(type.AlwaysCrawls), r.Crawls);
        EXPECT_EQ(bool(type.IsCivilian), r.Civilian);
        EXPECT_EQ(bool(type.UsesOwnRemap), r.OwnRemap);
        EXPECT_EQ(bool(type.IsGenericName), r.Generic);
        // A remap table must exist exactly where the row says the type has its own colours, so a
        // stray table fails as well as a lacking one.
        EXPECT_EQ(type.RemapTable != nullptr, r.OwnRemap);
        // The rules give the roles; the prototypes have none.
        EXPECT_FALSE(type.Infiltrate || type.Fraidycat || type.C4 || type.IsCanine);
        EXPECT_EQ(type.MovementKind, SPEED_FOOT);
        EXPECT_TRUE(type.IsCrushable && type.HasSensors && type.IsSelectable && type.IsLogicObject);
        EXPECT_FALSE(type.IsRepairable || type.IsCrewed || type.HasTurret);
        EXPECT_EQ(type.FacingFrames, 8);
    }

    // An entry of all zeroes, as type 4 has for DO_FIRE, means there is no such animation;
    // AnEngineerNeverStartsAFireAnimation holds the same type to that.
    struct Do {
        int Type;
        DoType Kind;
        int Frame, Count, Jump;
    } dos[] = {
        {0, DO_PRONE, 192, 1, 8},    {10, DO_POUNCE, 106, 12, 14}, {4, DO_FIRE, 0, 0, 0},
        {23, DO_DIE3, 136, 12, 0},   {11, DO_CRAWL, 8, 6, 6},     {8, DO_FIRE, 56, 28, 0},
        {6, DO_IDLE2, 270, 18, 0},   {3, DO_FIRE_PRONE, 256, 16, 16}, {22, DO_WALK, 56, 6, 6},
    };
    for (const Do& d : dos) {
        const DoInfoStruct& entry = InfantryTypeClass::Prototype(d.Type).DoTable[d.Kind];
        SCOPED_TRACE(std::string(InfantryTypeClass::Prototype(d.Type).IniName) + " " + std::to_string(d.Kind));
        EXPECT_EQ(entry.Frame, d.Frame);
        EXPECT_EQ(entry.Count, d.Count);
        EXPECT_EQ(entry.Jump, d.Jump);
    }

    // The civilians' own colours change only their listed entries.
    const uint8_t* c2 = InfantryTypeClass::Prototype(12).RemapTable;
    // Entries 7 and 188 are changed, while entry 8 still gives 8: a colour that is not listed maps
    // to itself.
    EXPECT_EQ(c2[7], 209);
    EXPECT_EQ(c2[188], 13);
    EXPECT_EQ(c2[8], 8);
    EXPECT_EQ(InfantryTypeClass::Prototype(20).RemapTable[14], 15);

    // Names are matched without regard to case, and an unknown name or a null one gives -1, never
    // the first type.
    EXPECT_EQ(InfantryTypeClass::Type_From_Name("e1"), 0);
    EXPECT_EQ(InfantryTypeClass::Type_From_Name("Dog"), 10);
    EXPECT_EQ(InfantryTypeClass::Type_From_Name("E5"), -1);
    EXPECT_EQ(InfantryTypeClass::Type_From_Name(nullptr), -1);
    int w = 0, h = 0;
    InfantryTypeClass::Type_By_Index(0)->Pixel_Size(w, h);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 20);
}

TEST_F(Soldiers, CiviliansGoByOneNameOutsideTheEditor)
{
    // Types 11 and 23 share text 21 in play, but 20, 21 and 22 keep their own text. Type 11 gets
    // its own, 161, in the editor, and type 23 gets 323 once the rules name civilians.
    struct Case {
        int Type;
        bool Editor, Named;
        int Text;
    } cases[] = {
        {11, false, false, 21},  {23, false, false, 21}, {20, false, false, 300}, {21, false, false, 170},
        {22, false, false, 308}, {0, false, false, 72},  {11, true, false, 161},  {23, false, true, 323},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        // Both switches are set for each row, so no row depends on the one before it.
        EditorMode = c.Editor;
        Rules.IsNamedCivilians = c.Named;
        EXPECT_EQ(InfantryTypeClass::Type_By_Index(c.Type)->Full_Name(), c.Text);
    }
    // With both switches off, type 11 would answer 21 as in the first row, so the 306 below can
    // come only from the survivor flag.
    EditorMode = false;
    Rules.IsNamedCivilians = false;
    // A crew that climbed out goes by its own name.
    InfantryClass* crew = new InfantryClass(11, 1);
    crew->Set_Crew_Survivor(true);
    EXPECT_EQ(crew->Full_Name(), 306);
    delete crew;
}

TEST_F(Soldiers, TheRulesGiveTheRoles)
{
    InfantryTypeClass* c1 = InfantryTypeClass::Type_By_Index(11);
    InfantryTypeClass* dog = InfantryTypeClass::Type_By_Index(10);
    // The dog gets a weapon before the rules are read, so that IsArmed staying false cannot be put
    // down to an empty weapon slot.
    dog->Primary = World.Rifle;
    QVINIClass rules;
    std::string text = "[C1]\nC4=yes\nInfiltrate=no\nFraidycat=yes\n[DOG]\nIsCanine=yes\nStrength=12\n";
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_TRUE(rules.Parse(straw));
    EXPECT_TRUE(c1->Read_Rules_Section(rules));
    // The section says Infiltrate=no, yet the flag comes out set: C4=yes brings Infiltrate with
    // it, whatever the section's own key says.
    EXPECT_TRUE(c1->C4 && c1->Infiltrate && c1->Fraidycat);
    EXPECT_TRUE(dog->Read_Rules_Section(rules));
    EXPECT_TRUE(dog->IsCanine);
    EXPECT_FALSE(dog->IsArmed);  // though its bite does damage
    EXPECT_EQ(dog->MaxStrength, 12);
    // No section: untouched.
    EXPECT_FALSE(InfantryTypeClass::Type_By_Index(0)->Read_Rules_Section(rules));
}

TEST_F(Soldiers, AFullCellTakesNoSoldierAndLeavesNoneBehind)
{
    const InfantryTypeClass* type = InfantryTypeClass::Type_By_Index(0);
    const CELL cell = FightWorld::Cell(30, 30);
    // A cell has five spots for soldiers, and each call must find one still free; the check after
    // the loop wants all the spot bits set.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(type->Create_At_Cell(cell, 1)) << i;
    EXPECT_EQ(Map[cell].OccupancyBits & OCCUPY_SPOTS, OCCUPY_SPOTS);
    EXPECT_EQ(Infantry.Active_Ptr(0)->PrimaryFacing.Current_Facing(), 64);
    // The sixth is refused, and the count staying at 5 shows that the soldier made for him was not
    // left behind.
    EXPECT_FALSE(type->Create_At_Cell(cell, 1));
    EXPECT_EQ(Infantry.Count(), 5);
}

TEST_F(Soldiers, DamageLyingDownAndFear)
{
    InfantryTypeClass* type = InfantryTypeClass::Type_By_Index(0);
    // Set before the soldier is made, so he starts with 200: a hit of 100 lying down takes 50 and
    // leaves 150, and healing by 20 gives 170.
    type->MaxStrength = 200;
    InfantryClass* soldier = Place(0, 1, 40, 40);
    ASSERT_NE(soldier, nullptr);
    soldier->IsProne = 1;
    int damage = 100;
    soldier->Take_Damage(damage, 0, 0, nullptr, true);
    EXPECT_EQ(soldier->Strength, 150);  // ProneDamage 50%
    damage = -20;
    soldier->Take_Damage(damage, 0, 0, nullptr, true);
    EXPECT_EQ(soldier->Strength, 170);  // healing is not halved
    soldier->Limbo();
    delete soldier;

    // With a full strength of 100, the strengths in the table read as percentages. Each case does
    // 1 point of damage, so 41 is judged at 40 and 21 at 20.
    type->MaxStrength = 100;
    UnitClass* shooter = World.Place_Unit(3, 2, 60, 60);
    ASSERT_NE(shooter, nullptr);
    // With a shooter, fear jumps to 100, or 200 for a panicker, but one already at 150 gains only
    // 2. With no shooter the gain goes by health, 5 or 10. In the last row 250 and 10 would make
    // 260, which a byte would wrap to 4, so it must stop at 255.
    struct Case {
        const char* Name;
        bool Source, Fraidycat;
        int Before, Strength, After;
    } cases[] = {
        {"shot at while calm", true, false, 0, 100, 100},
        {"a panicker shot at", true, true, 0, 100, 200},
        {"shot at while afraid, healthy", true, false, 150, 100, 152},
        {"no source, below yellow", false, false, 0, 41, 5},
        {"no source, at red", false, false, 0, 21, 10},
        {"never past 255", false, false, 250, 21, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Fraidycat belongs to the type and not to the soldier, so it is set before each victim is
        // placed and cleared after the loop.
        type->Fraidycat = c.Fraidycat;
        InfantryClass* victim = Place(0, 1, 40, 40);
        ASSERT_NE(victim, nullptr);
        victim->Strength = int16_t(c.Strength);
        victim->Fear = uint8_t(c.Before);
        // Set again for each case, so that nothing an earlier call did to the variable carries
        // over.
        damage = 1;
        EXPECT_NE(victim->Take_Damage(damage, 0, 0, c.Source ? shooter : nullptr, true), DAMAGE_NONE);
        EXPECT_EQ(victim->Fear, c.After);
        victim->Limbo();
        delete victim;
    }
    type->Fraidycat = 0;
}

TEST_F(Soldiers, FearLaysASoldierDownAndCalmRaisesHim)
{
    InfantryClass* soldier = Place(0, 1, 40, 40);
    // The dog gets the same fear as a control: its type does not crawl, so it must stay on its
    // feet throughout.
    InfantryClass* dog = Place(10, 1, 42, 40);
    ASSERT_TRUE(soldier && dog);
    soldier->Fear = 14;
    dog->Fear = 14;
    Run(1);
    EXPECT_EQ(soldier->CurrentDo, DO_LIE_DOWN);
    EXPECT_TRUE(soldier->IsProne);
    EXPECT_FALSE(dog->IsProne);
    Run(4);
    EXPECT_EQ(soldier->CurrentDo, DO_PRONE);
    // Below 10 it gets up again.
    int frames = 0;
    // Nothing lowers the fear by hand; it fades as the frames run. The limit of 20 turns a soldier
    // who never rises into a failure instead of a hang.
    while (soldier->IsProne && frames < 20) {
        Run(1);
        ++frames;
    }
    EXPECT_FALSE(soldier->IsProne);
    EXPECT_EQ(soldier->CurrentDo, DO_GET_UP);
    EXPECT_LT(soldier->Fear, 10);
    EXPECT_FALSE(dog->IsProne);
}

TEST_F(Soldiers, DeathGoesByTheWarheadsKind)
{
    // The kinds do not map straight onto the deaths: 3 gives DO_DIE4 and 4 gives DO_DIE5. Kind 9,
    // which has no death of its own, ends like 0, with the soldier gone and no animation left.
    struct Case {
        int Kind;
        DoType Death;  // DO_NONE: gone at once
        int Anims;     // animations left behind in all
    } cases[] = {
        {1, DO_DIE1, 1}, {2, DO_DIE2, 1}, {3, DO_DIE4, 1}, {4, DO_DIE5, 0}, {5, DO_NONE, 1}, {0, DO_NONE, 0},
        {9, DO_NONE, 0},
    };
    const CELL cell = FightWorld::Cell(40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        World.Small->InfDeath = c.Kind;
        InfantryClass* soldier = Place(0, 1, 40, 40);
        ASSERT_NE(soldier, nullptr);
        int anims = Anims.Count();
        int damage = 1000;
        EXPECT_EQ(soldier->Take_Damage(damage, 0, 0, nullptr, true), DAMAGE_DESTROYED);
        // Where no death is played the soldier is deleted inside Take_Damage, so his pointer must
        // not be read; only the count tells. In the other branch the count is asserted before he
        // is looked at.
        if (c.Death == DO_NONE) {
            EXPECT_EQ(Infantry.Count(), 0);
        } else {
            ASSERT_EQ(Infantry.Count(), 1);
            EXPECT_EQ(soldier->CurrentDo, c.Death);
            // It lies on the map until the animation has played.
            int frames = 0;
            while (Infantry.Count() > 0 && frames < 100) {
                Run(1);
                ++frames;
            }
            EXPECT_EQ(Infantry.Count(), 0);
            // Each picture of the death stays for at least two frames, so one of 12 pictures keeps
            // the body on the map for 24 or more.
            EXPECT_GE(frames, 2 * InfantryTypeClass::Type_By_Index(0)->DoTable[c.Death].Count);
        }
        EXPECT_EQ(Anims.Count() - anims, c.Anims);
        // The spot and the cell's house must be given up however he died, or the cell would go on
        // counting as held.
        EXPECT_EQ(Map[cell].OccupancyBits & OCCUPY_SPOTS, 0u);
        EXPECT_EQ(Map[cell].InfantryHouse, -1);
        // Deleted from the end, since removing one shifts those after it. The next case then
        // starts with no animations.
        for (int i = Anims.Count() - 1; i >= 0; --i) delete Anims.Active_Ptr(i);
    }
}

TEST_F(Soldiers, TheShotLeavesAtTheFireStage)
{
    struct Case {
        int Type;
        bool Prone;
        int Stage;
    } cases[] = {{0, false, 2}, {1, false, 14}, {1, true, 6}, {2, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Type) + (c.Prone ? " prone" : ""));
        InfantryTypeClass::Type_By_Index(c.Type)->Primary = World.Rifle;
        InfantryClass* soldier = Place(c.Type, 1, 40, 40);
        ASSERT_NE(soldier, nullptr);
        // Laid down by hand, without fear, and he must still be lying after the shot.
        soldier->IsProne = c.Prone;
        soldier->Assign_Target(Cell_As_Target(FightWorld::Cell(42, 40)));
        int started = -1;
        int fired = -1;
        for (int frame = 0; frame < 60 && fired < 0; ++frame) {
            int bullets = Bullets.Count();
            Run(1);
            DoType firing = c.Prone ? DO_FIRE_PRONE : DO_FIRE;
            if (started < 0 && soldier->CurrentDo == firing) started = frame;
            // A bullet can be made and be gone again within one frame, which the count would miss,
            // so a running ArmTimer also counts as a shot.
            if (Bullets.Count() > bullets || soldier->ArmTimer.Value() != 0) fired = frame;
        }
        ASSERT_GE(started, 0);
        // If the animation starts in frame 3, the standing E2 must fire in frame 17. If no shot
        // comes, fired stays -1 and the difference is negative, which matches no stage.
        EXPECT_EQ(fired - started, c.Stage);
        EXPECT_EQ(soldier->IsProne, c.Prone);
        soldier->Limbo();
        delete soldier;
        // A shot still in flight would otherwise carry on into the next case.
        for (int i = Bullets.Count() - 1; i >= 0; --i) delete Bullets.Active_Ptr(i);
    }
}

TEST_F(Soldiers, AnEngineerNeverStartsAFireAnimation)
{
    // He is armed first, so the refusal below comes from his type and not from a lack of weapon.
    InfantryTypeClass::Type_By_Index(4)->Primary = World.Rifle;
    InfantryClass* engineer = Place(4, 1, 40, 40);
    ASSERT_NE(engineer, nullptr);
    EXPECT_FALSE(engineer->Start_Do_Animation(DO_FIRE));
    EXPECT_NE(engineer->CurrentDo, DO_FIRE);
    // A spy asked for a gesture idles instead.
    InfantryClass* spy = Place(6, 1, 44, 40);
    ASSERT_NE(spy, nullptr);
    EXPECT_TRUE(spy->Start_Do_Animation(DO_GESTURE3));
    EXPECT_TRUE(spy->CurrentDo == DO_IDLE1 || spy->CurrentDo == DO_IDLE2) << int(spy->CurrentDo);
}

TEST_F(Soldiers, ADogGoesOnlyForSoldiersAndLeapsAtThem)
{
    InfantryTypeClass::Type_By_Index(10)->Primary = World.Rifle;
    InfantryClass* dog = Place(10, 1, 40, 40);
    InfantryClass* prey = Place(0, 2, 42, 40);
    // The truck is of the same house as the prey, so only its being a vehicle can make the dog
    // refuse it.
    UnitClass* truck = World.Place_Unit(3, 2, 40, 43);
    ASSERT_TRUE(dog && prey && truck);
    prey->IsDiscoveredByPlayer = 1;
    dog->Assign_Target(As_Target(truck));
    EXPECT_EQ(dog->Target, TARGET_NONE);
    EXPECT_NE(dog->Action_On_Object(truck), ACTION_ATTACK);
    EXPECT_EQ(dog->Action_On_Object(prey), ACTION_ATTACK);
    dog->Assign_Target(As_Target(prey));
    EXPECT_EQ(dog->Target, As_Target(prey));

    // The leap at the speed of its bite lands within the frame.
    bool pounced = false;
    for (int frame = 0; frame < 120 && !pounced; ++frame) {
        Run(1);
        // The dog is off the map for part of its leap, so it is checked to be active and out of
        // limbo before its animation is read.
        if (dog->IsActive && !dog->IsInLimbo && dog->CurrentDo == DO_POUNCE) pounced = true;
    }
    EXPECT_TRUE(pounced);
    EXPECT_EQ(Infantry.Count(), 1);  // the prey is gone, the dog is back
    // The dog comes down where the prey stood, two cells from its start, and not back in its own
    // cell.
    EXPECT_EQ(Cell_Of_Coord(dog->Coord), FightWorld::Cell(42, 40));
    EXPECT_EQ(truck->Strength, 100);
}

TEST_F(Soldiers, AMedicHealsWoundedFriendsOnly)
{
    // Negative damage heals: two shots of 20 bring the wounded soldier from 10 through 30 to 50,
    // the full strength of his type here.
    WeaponTypeClass* heal = World.Arm(2, -20, 2 * 256, 10, World.Small);
    InfantryTypeClass::Type_By_Index(8)->Primary = heal;
    InfantryClass* medic = Place(8, 1, 40, 40);
    InfantryClass* wounded = Place(0, 1, 41, 40);
    InfantryClass* healthy = Place(0, 1, 40, 41);
    InfantryClass* enemy = Place(0, 2, 39, 40);
    UnitClass* tank = World.Place_Unit(3, 1, 38, 38);
    ASSERT_TRUE(medic && wounded && healthy && enemy && tank);
    wounded->Strength = 10;
    EXPECT_EQ(medic->Action_On_Object(wounded), ActionType(27));
    EXPECT_EQ(medic->Action_On_Object(healthy), ACTION_SELECT);
    EXPECT_EQ(medic->Action_On_Object(enemy), ACTION_NOMOVE);
    // The answer is that there is no target, not that it is out of reach: a friend at full
    // strength and a friendly vehicle are both refused for what they are.
    EXPECT_EQ(medic->Can_Fire(As_Target(healthy), 0), FIRE_NO_TARGET);
    EXPECT_EQ(medic->Can_Fire(As_Target(tank), 0), FIRE_NO_TARGET);

    medic->Assign_Target(As_Target(wounded));
    for (int frame = 0; frame < 200 && wounded->Strength < 50; ++frame) Run(1);
    EXPECT_EQ(wounded->Strength, 50);
    // Once healed the patient is let go.
    Run(3);
    EXPECT_EQ(medic->Target, TARGET_NONE);
    EXPECT_EQ(enemy->Strength, 50);
}

TEST_F(Soldiers, ATankCrushesASoldierOffItsSpot)
{
    InfantryClass* soldier = Place(0, 2, 50, 50);
    const CELL cell = FightWorld::Cell(50, 50);
    // The cell records the house of the soldier in it, which must go back to -1 once he is
    // crushed.
    EXPECT_EQ(Map[cell].InfantryHouse, 2);
    // A crusher may drive in over an enemy soldier.
    UnitClass* tank = World.Place_Unit(3, 1, 50, 50);
    ASSERT_TRUE(soldier && tank);
    // Called directly, with the tank already in the cell, so the result does not hang on how it
    // drives. The soldier is deleted inside the call, and his pointer is not used afterwards.
    tank->Crush_Cell(cell, false);
    EXPECT_EQ(Infantry.Count(), 0);
    EXPECT_EQ(Map[cell].OccupancyBits & OCCUPY_SPOTS, 0u);
    EXPECT_EQ(Map[cell].InfantryHouse, -1);
}
