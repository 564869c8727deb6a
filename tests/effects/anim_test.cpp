// Animations on a map of cells: the stage sequence of every type against
// an independent reading of the pass rules, the game-speed delays, riding
// on an object and burning it, the last fire's Fire_Out, the chain of the
// big burn, and the atom blast.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "effects/anim.h"
#include "model/fightfixture.h"
#include "ui/options.h"

namespace {

class Animations : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedSpeed = PlayerOptions.GameSpeed;
        PlayerOptions.GameSpeed = 3;
    }
    void TearDown() override { PlayerOptions.GameSpeed = SavedSpeed; }

    // One logic pass of the animation and a frame of time.
    static void Pass(AnimClass* anim)
    {
        anim->Per_Tick_Logic();
        ++Frame;
    }
    static bool Alive(const AnimClass* anim, int id)
    {
        return Anims.Is_Allocated(id) && Anims.Raw_Ptr(id) == anim && anim->IsActive;
    }

    FightWorld World;
    int SavedSpeed = 0;
};

// A unit that counts the times its fire goes out.
struct BurningUnit : UnitClass {
    using UnitClass::UnitClass;
    void Fire_Out() override { ++FiresOut; }
    static inline int FiresOut = 0;
};
static_assert(sizeof(BurningUnit) == sizeof(UnitClass));

// What each pass of an animation shows, (type, stage) after the pass, by
// reading the pass rules apart from the animation: a brand-new pass, the
// delay passes, then a stage every rate frames; a pass ends at its bound
// (LoopEnd - Start while more passes follow, else Stages), the next starts
// at LoopStart, and the last turns into ChainTo.
std::vector<std::pair<int, int>> Expected_Passes(int type_number, int delay, int loops)
{
    std::vector<std::pair<int, int>> shown;
    const AnimTypeClass* type = AnimTypeClass::Type_By_Index(type_number);
    int passes = uint8_t(type->Loops * std::max(1, loops));
    passes = std::max(1, passes);
    int stage = 0;
    shown.push_back({type_number, 0});
    for (int d = 0; d < delay; ++d) shown.push_back({type_number, 0});
    int rate = type->IsNormalized ? PlayerOptions.Normalize_Delay(type->Delay) : type->Delay;
    int since = delay;  // frames since the stage timer started
    while (true) {
        ++since;
        if (since < rate) {
            shown.push_back({type->Type, stage});
            continue;
        }
        since = 0;
        ++stage;
        int stages = type->Stages == -1 ? 0 : type->Stages;
        int loop_end = type->LoopEnd == -1 ? stages : type->LoopEnd;
        int bound = passes <= 1 ? stages : loop_end - type->Start;
        if (stage < bound) {
            shown.push_back({type->Type, stage});
            continue;
        }
        if (passes > 0) --passes;
        if (passes > 0) {
            stage = type->LoopStart;
            shown.push_back({type->Type, stage});
            continue;
        }
        if (type->ChainTo == -1) return shown;
        type = AnimTypeClass::Type_By_Index(type->ChainTo);
        passes = uint8_t(type->Loops);
        stage = type->Start;
        rate = type->IsNormalized ? PlayerOptions.Normalize_Delay(type->Delay) : type->Delay;
        shown.push_back({type->Type, stage});
    }
}

}  // namespace

TEST(NormalizeDelay, FollowsTheSpeedTable)
{
    PlayerOptionsClass options;
    const int table[4][8] = {
        {2, 2, 1, 1, 1, 1, 1, 1}, {3, 3, 3, 2, 2, 2, 1, 1}, {5, 4, 4, 3, 3, 2, 2, 1}, {7, 6, 5, 4, 4, 4, 3, 2}};
    for (int speed = 0; speed < 8; ++speed) {
        options.GameSpeed = speed;
        EXPECT_EQ(options.Normalize_Delay(0), 0);
        for (int delay = 1; delay <= 4; ++delay) EXPECT_EQ(options.Normalize_Delay(delay), table[delay - 1][speed]);
        EXPECT_EQ(options.Normalize_Delay(15), 15 * 8 / (speed + 1));
        EXPECT_GT(options.Normalize_Delay(5), 0);
    }
}

TEST_F(Animations, EveryTypePlaysItsStagesAndChainsAsThePassRulesSay)
{
    for (int type = 0; type < ANIM_COUNT; ++type) {
        for (int delay : {0, 3}) {
            for (int loops : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "type " << type << " delay " << delay << " loops " << loops);
                std::vector<std::pair<int, int>> expected = Expected_Passes(type, delay, loops);
                AnimClass* anim = new AnimClass(type, FightWorld::Centre(40, 40), delay, loops);
                ASSERT_NE(anim, nullptr);
                int id = anim->ID;
                std::vector<std::pair<int, int>> shown;
                for (int pass = 0; pass < 100000 && Alive(anim, id); ++pass) {
                    Pass(anim);
                    if (Alive(anim, id)) shown.push_back({anim->Class->Type, anim->Stage});
                }
                ASSERT_FALSE(Alive(anim, id));
                EXPECT_EQ(shown, expected);
                // Napalm and fire leave fires behind; they are not this test's.
                while (Anims.Count() > 0) delete Anims.Active_Ptr(0);
            }
        }
    }
}

TEST_F(Animations, BuildAndPlaceAsTheirTypeSays)
{
    AnimClass* smoke = new AnimClass(ANIM_SMOKE_M, FightWorld::Centre(30, 30), 0, 1);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->Loops, 6);
    EXPECT_EQ(smoke->Height, 256);
    EXPECT_EQ(smoke->Display_Layer(), LAYER_GROUND);
    EXPECT_NE(DisplayLayers[LAYER_GROUND].Find(smoke), -1);
    EXPECT_NE(Logic.Find(smoke), -1);
    EXPECT_EQ(smoke->Occupy_List()[0], REFRESH_EOL);
    // Four passes times 64 wrap to 0 and so play once; 65535 keep 255.
    AnimClass* burn = new AnimClass(21, FightWorld::Centre(31, 30), 0, 64);
    EXPECT_EQ(burn->Loops, 1);
    AnimClass* flame = new AnimClass(52, FightWorld::Centre(32, 30), 0, 1);
    EXPECT_EQ(flame->Loops, 255);
    AnimClass* air = new AnimClass(0, FightWorld::Centre(33, 30), 0, 1);
    EXPECT_EQ(air->Display_Layer(), LAYER_AIR);
    EXPECT_NE(DisplayLayers[LAYER_AIR].Find(air), -1);
    // The atom blast redraws three columns by five rows.
    AnimClass* atom = new AnimClass(ANIM_ATOM_BLAST, FightWorld::Centre(34, 30), 5, 1);
    const int16_t* list = atom->Redraw_Cell_List();
    int count = 0;
    while (list[count] != REFRESH_EOL) ++count;
    EXPECT_EQ(count, 15);
    EXPECT_EQ(list[0], -257);
    EXPECT_EQ(list[14], 257);
    atom->IsToDelete = 1;
    EXPECT_EQ(atom->Redraw_Cell_List()[0], REFRESH_EOL);

    // A full heap makes nothing and shows no error.
    while (new AnimClass(ANIM_SMOKE_M, FightWorld::Centre(35, 30), 0, 1) != nullptr) {
    }
    EXPECT_EQ(new AnimClass(0, FightWorld::Centre(35, 31), 0, 1), nullptr);
}

TEST_F(Animations, RideOnTheirObjectAndBurnIt)
{
    UnitClass* unit = World.Place_Unit(0, 1, 20, 20);
    ASSERT_NE(unit, nullptr);
    // As though its shape had 200 frames.
    AnimTypeClass::Type_By_Index(ANIM_FIRE_MED)->Stages = 200;
    AnimTypeClass::Type_By_Index(ANIM_FIRE_MED)->LoopEnd = 200;
    COORDINATE at = XY_Coord(uint16_t(Coord_X(unit->Center_Coord()) + 10), uint16_t(Coord_Y(unit->Center_Coord()) - 20));
    AnimClass* fire = new AnimClass(ANIM_FIRE_MED, at, 0, 1);
    ASSERT_NE(fire, nullptr);
    int before = Anims.Count();
    fire->Attach_To(unit);
    EXPECT_TRUE(unit->IsAnimAttached);
    EXPECT_EQ(fire->Object, As_Target(unit));
    EXPECT_EQ(fire->Center_Coord(), at);
    EXPECT_EQ(fire->Display_Layer(), LAYER_GROUND);
    EXPECT_EQ(Coord_Y(fire->Sort_Coord()), uint16_t(Coord_Y(unit->Sort_Coord()) + 1));
    (void)before;

    // "FIRE2" deals 1/16 a stage: 1 point every 16 stages; it also adds a
    // small fire riding on the same unit at its start.
    int strength = unit->Strength;
    int stages = 0;
    while (unit->Strength == strength && stages < 100) {
        int stage = fire->Stage;
        Pass(fire);
        if (fire->Stage != stage) ++stages;
    }
    EXPECT_EQ(unit->Strength, strength - 1);
    EXPECT_EQ(stages, 16);

    // Damage that destroys the carrier ends the animation at once.
    unit->Strength = 1;
    int id = fire->ID;
    for (int pass = 0; pass < 200 && Alive(fire, id); ++pass) Pass(fire);
    EXPECT_FALSE(Alive(fire, id));
    EXPECT_EQ(unit->Strength, 0);
}

TEST_F(Animations, TheLastFireToEndPutsTheObjectOut)
{
    void* slot = Units.Alloc();
    ASSERT_NE(slot, nullptr);
    Units.Free(static_cast<UnitClass*>(slot));
    BurningUnit* tree = ::new (Units.Alloc()) BurningUnit(0, 1);
    ASSERT_TRUE(tree->Unlimbo(FightWorld::Centre(25, 25), 0));
    BurningUnit::FiresOut = 0;
    AnimClass* small = new AnimClass(20, tree->Center_Coord(), 0, 1);  // "BURN-M" with no chain
    AnimClass* large = new AnimClass(21, tree->Center_Coord(), 0, 1);  // "BURN-L"
    small->Attach_To(tree);
    large->Attach_To(tree);
    int small_id = small->ID;
    AnimClass::Detach_From_Object(tree);
    EXPECT_EQ(small->Loops, 0);
    EXPECT_EQ(large->Loops, 0);
    // The shorter pass ends first: the other still burns.
    small->IsBrandNew = 0;
    small->Stage = 1000;
    small->StageTimer = 0;
    Pass(small);
    EXPECT_FALSE(Alive(small, small_id));
    EXPECT_EQ(BurningUnit::FiresOut, 0);
    delete large;
    EXPECT_EQ(BurningUnit::FiresOut, 1);
    EXPECT_FALSE(tree->IsAnimAttached);
}

TEST_F(Animations, ABurningObjectTakesFireDamageAndGoesOutOnceWhenTheLastFireEnds)
{
    // The burn of a tree: "BURN-L" 21 and "BURN-M" 20 ride on it and play to
    // their ends, as though their shapes had 70 and 66 frames.
    AnimTypeClass::Type_By_Index(21)->Stages = 70;
    AnimTypeClass::Type_By_Index(20)->Stages = 66;
    void* slot = Units.Alloc();
    ASSERT_NE(slot, nullptr);
    Units.Free(static_cast<UnitClass*>(slot));
    BurningUnit* tree = ::new (Units.Alloc()) BurningUnit(0, 1);
    ASSERT_TRUE(tree->Unlimbo(FightWorld::Centre(27, 27), 0));
    tree->Strength = 30000;
    BurningUnit::FiresOut = 0;
    AnimClass* large = new AnimClass(21, tree->Center_Coord(), 0, 1);
    AnimClass* medium = new AnimClass(20, tree->Center_Coord(), 0, 1);
    large->Attach_To(tree);
    medium->Attach_To(tree);
    const int large_id = large->ID, medium_id = medium->ID;
    // Each stage adds its type's damage; a whole point is dealt as it is
    // reached. Worked out apart: 4 passes (0-61, then 30-61 twice, then 30
    // to the end) of 62 + 32 + 32 + 40 = 166 stages, and 162 for the other.
    auto points = [](int stages, int per_stage) {
        int accum = 0, dealt = 0;
        for (int stage = 0; stage < stages; ++stage) {
            accum += per_stage;
            if (accum >= 256) {
                int damage = (accum + 128) >> 8;
                accum -= damage << 8;
                dealt += damage;
            }
        }
        return dealt;
    };
    int expected = points(166, FixedClass(1, 10).Raw()) + points(162, FixedClass(1, 16).Raw());
    int outs_while_burning = -1;
    for (int pass = 0; pass < 5000 && (Alive(large, large_id) || Alive(medium, medium_id)); ++pass) {
        Logic.Process();
        ++Frame;
        if (Alive(large, large_id) != Alive(medium, medium_id) && outs_while_burning == -1) {
            outs_while_burning = BurningUnit::FiresOut;
        }
    }
    EXPECT_FALSE(Alive(large, large_id));
    EXPECT_FALSE(Alive(medium, medium_id));
    EXPECT_EQ(30000 - tree->Strength, expected);
    EXPECT_EQ(BurningUnit::FiresOut, 1);
    EXPECT_FALSE(tree->IsAnimAttached);
    EXPECT_TRUE(tree->IsActive);
    EXPECT_EQ(outs_while_burning, 0);  // not while the other still burned
}

TEST_F(Animations, TheBigBurnBecomesSmokeOnItsCarrier)
{
    UnitClass* unit = World.Place_Unit(0, 1, 22, 22);
    ASSERT_NE(unit, nullptr);
    unit->Strength = 30000;
    AnimClass* burn = new AnimClass(24, unit->Center_Coord(), 0, 1);
    burn->Attach_To(unit);
    int id = burn->ID;
    std::vector<int> types{24};
    for (int pass = 0; pass < 20000 && Alive(burn, id) && burn->Class->Type != ANIM_SMOKE_M; ++pass) {
        Pass(burn);
        if (Alive(burn, id) && burn->Class->Type != types.back()) types.push_back(burn->Class->Type);
    }
    ASSERT_TRUE(Alive(burn, id));
    EXPECT_EQ(types, (std::vector<int>{24, 23, 22, ANIM_SMOKE_M}));
    EXPECT_EQ(burn->Object, As_Target(unit));
    EXPECT_EQ(burn->Center_Coord(), unit->Target_Coord());
}

TEST_F(Animations, AnObjectLeavingDoomsWhatRidesOnIt)
{
    UnitClass* unit = World.Place_Unit(0, 1, 24, 24);
    AnimClass* fire = new AnimClass(13, unit->Center_Coord(), 0, 1);
    fire->Attach_To(unit);
    int id = fire->ID;
    unit->Limbo();
    EXPECT_TRUE(fire->IsToDelete);
    EXPECT_EQ(fire->Object, TARGET_NONE);
    Pass(fire);
    EXPECT_FALSE(Alive(fire, id));
}

TEST_F(Animations, TheAtomBlastHurtsByGameKind)
{
    CELL cell = FightWorld::Cell(60, 60);
    HitRecorderClass* centre = World.Place_Recorder(Cell_Center_Coord(cell));
    HitRecorderClass* edge = World.Place_Recorder(FightWorld::Centre(65, 60));
    ASSERT_TRUE(centre && edge);
    Rules.AtomDamage = 1000;
    Rules.MaxDamage = 1000;
    // The hit of the centre cell's own explosion.
    auto own = [&] {
        for (const RecordedHit& hit : centre->Hits) {
            if (hit.Distance == 0) return hit;
        }
        return RecordedHit{-1, -1, -1};
    };
    AnimClass::Do_Atom_Damage(255, cell);
    EXPECT_EQ(own().Damage, 1000);
    EXPECT_EQ(own().Warhead, 3);
    EXPECT_FALSE(edge->Hits.empty());

    centre->Hits.clear();
    edge->Hits.clear();
    Session.Type = GAME_SKIRMISH;
    AnimClass::Do_Atom_Damage(255, cell);
    EXPECT_EQ(own().Damage, 200);
    EXPECT_TRUE(edge->Hits.empty());
    Session.Type = GAME_NORMAL;
}

TEST_F(Animations, SavedRecordsComeBackFieldForField)
{
    UnitClass* unit = World.Place_Unit(0, 1, 26, 26);
    AnimClass* fire = new AnimClass(14, unit->Center_Coord(), 2, 2);
    fire->Attach_To(unit);
    fire->OwnerHouse = 2;
    fire->Accum = FixedClass::From_Raw(77);
    RecordWriter writer;
    fire->Walk(writer);
    EXPECT_EQ(writer.Size(), AnimClass::RecordSize);

    AnimClass copy{NoInitClass()};
    RecordReader reader(writer.Data().data(), writer.Size());
    copy.Walk(reader);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(copy.Class->Type, 14);
    EXPECT_EQ(copy.Object, fire->Object);
    EXPECT_EQ(copy.Loops, fire->Loops);
    EXPECT_EQ(copy.Delay, 2);
    EXPECT_EQ(copy.OwnerHouse, 2);
    EXPECT_EQ(copy.Accum.Raw(), 77);
    EXPECT_EQ(copy.IsBrandNew, 1u);
    uint32_t delay = copy.StageTimer.DelayTime, original = fire->StageTimer.DelayTime;
    EXPECT_EQ(delay, original);

    // A type outside the table is refused as it is read; an object that is
    // not there when the references are resolved.
    std::vector<uint8_t> bad = writer.Data();
    bad[OBJECT_RECORD_SIZE + 4 + 9 + 4] = 99;
    AnimClass broken{NoInitClass()};
    RecordReader bad_reader(bad.data(), int(bad.size()));
    broken.Walk(bad_reader);
    EXPECT_FALSE(bad_reader.Ok());

    Decode_Reset();
    copy.Object = Build_Target(RTTI_UNIT, 63);
    copy.Decode_Pointers();
    EXPECT_FALSE(Decode_Ok());
    Decode_Reset();
    // The stand-alone copies were never placed.
    for (AnimClass* image : {&copy, &broken}) {
        image->Object = TARGET_NONE;
        image->IsInLimbo = 1;
    }
}
