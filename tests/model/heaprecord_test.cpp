// Heap records of a saved game, over a record class of the test's own: a
// virtual class with a pointer to another element, a target number, an
// enumeration, a heap-index-like house number and a countdown that loading
// rebuilds afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/bytepipes.h"
#include "houses/trigger.h"
#include "library/buffstraw.h"
#include "library/timer.h"
#include "model/heap.h"
#include "model/heapsave.h"
#include "model/saveload.h"
#include "model/target.h"
#include "units/unit.h"

class ThingClass;
extern TypedHeapClass<ThingClass> Things;

enum ShadeType : int8_t { SHADE_NONE = -1, SHADE_LIGHT, SHADE_DARK, SHADE_COUNT };

class ThingClass {
public:
    ThingClass() : RTTI(RTTI_ANIM), ID(Things.ID(this)), IsActive(1) {}
    explicit ThingClass(NoInitClass) : RTTI(RTTI_ANIM) {}
    virtual ~ThingClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }
    // A virtual operation, so that a loaded element must have its class
    // chain built again to be used.
    virtual int Weight() const { return Strength * 2; }

    static void* operator new(std::size_t) noexcept { return Things.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer != nullptr) Things.Free(static_cast<ThingClass*>(pointer));
    }

    static constexpr int RecordSize = 1 + 4 + 1 + 2 + 4 + 4 + 1 + 1;
    void Walk(RecordWalker& w)
    {
        w.Int("RTTI", RTTI, 1);
        w.Int("ID", ID, 4);
        w.Bits("IsActive", [&] { return IsActive; }, [&](uint32_t v) { IsActive = v; }, 1);
        w.Int("Strength", Strength, 2);
        w.Pointer("Next", Next);
        w.Target("Target", Target);
        w.Int("Shade", Shade, 1, SHADE_NONE, SHADE_COUNT - 1);
        w.Int("House", House, 1, -1, 19);
    }
    void Decode_Pointers()
    {
        Decode_Pointer("Next", Next, &As_Thing);
        Decode_Target("Target", Target);
    }
    // The countdown is not in the record: it counts from the loading frame.
    void Repair_Loaded() { Timer = CountdownClass<FrameTickSource>(0); }

    static ThingClass* As_Thing(TARGET target)
    {
        int id = int(Target_Value(target));
        if (Target_Kind(target) != RTTI_ANIM || !Things.Is_Allocated(id)) return nullptr;
        return Things.Raw_Ptr(id);
    }

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    int16_t Strength = 0;
    ThingClass* Next = nullptr;
    TARGET Target = TARGET_NONE;
    ShadeType Shade = SHADE_NONE;
    int8_t House = -1;
    CountdownClass<FrameTickSource> Timer;
};


TypedHeapClass<ThingClass> Things;

namespace {

std::vector<uint8_t> Save_Things()
{
    Things.Code_Pointers();
    VectorPipe pipe;
    EXPECT_TRUE(Things.Save(pipe));
    return pipe.Bytes;
}

bool Load_Things(const std::vector<uint8_t>& bytes, std::string* why = nullptr)
{
    Things.Release_All();
    VectorStraw straw(bytes);
    std::string error;
    if (!Things.Load(straw, &error)) {
        if (why != nullptr) *why = error;
        return false;
    }
    Decode_Reset();
    if (!Things.Decode_Pointers() || !Decode_Ok()) {
        if (why != nullptr) *why = Decode_Error();
        Things.Release_All();
        return false;
    }
    return true;
}

class HeapRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        Things.Set_Capacity(8);
        Units.Set_Capacity(4);
    }
    void TearDown() override
    {
        Things.Clear();
        Units.Clear();
    }
};

TEST_F(HeapRecord, EmptyHeapSavesAsFourZeroBytesAndLoadsBackEmpty)
{
    EXPECT_EQ(Save_Things(), (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_TRUE(Load_Things({0, 0, 0, 0}));
    EXPECT_EQ(Things.Count(), 0);
}

TEST_F(HeapRecord, ElementsReturnToTheirSlotsInActiveOrderWithTheirReferences)
{
    // Slots 0..3 taken, then 0, 2 freed: the live ones are 3 and 1 once 1
    // is freed and taken again, in the allocation order 3, 1.
    ThingClass* made[4];
    for (auto& thing : made) thing = new ThingClass;
    delete made[0];
    delete made[2];
    delete made[1];
    ThingClass* three = made[3];
    ThingClass* one = new ThingClass;  // lowest free slot: 0
    ThingClass* zero = one;
    one = new ThingClass;  // then 1
    delete zero;
    ASSERT_EQ(three->ID, 3);
    ASSERT_EQ(one->ID, 1);
    three->Strength = 300;
    three->Next = one;
    three->Shade = SHADE_DARK;
    three->House = 4;
    UnitClass* unit = new UnitClass(0, 0);
    one->Target = As_Target(unit);
    one->Next = nullptr;
    one->Strength = -7;

    std::vector<uint8_t> bytes = Save_Things();
    ASSERT_EQ(bytes.size(), size_t(4 + 2 * (4 + ThingClass::RecordSize)));
    EXPECT_EQ(bytes[4], 3);  // the first slot index: slot 3
    // The Next field of slot 3 is the target number of slot 1.
    const uint8_t next_of_three[4] = {1, 0, 0, RTTI_ANIM};
    EXPECT_EQ(std::memcmp(&bytes[8 + 1 + 4 + 1 + 2], next_of_three, 4), 0);

    ASSERT_TRUE(Load_Things(bytes));
    ASSERT_EQ(Things.Count(), 2);
    ThingClass* back3 = Things.Active_Ptr(0);
    ThingClass* back1 = Things.Active_Ptr(1);
    EXPECT_EQ(back3, Things.Raw_Ptr(3));
    EXPECT_EQ(back1, Things.Raw_Ptr(1));
    EXPECT_EQ(back3->Next, back1);
    EXPECT_EQ(back3->Strength, 300);
    EXPECT_EQ(back3->Weight(), 600);  // the class chain is built again
    EXPECT_EQ(back3->Shade, SHADE_DARK);
    EXPECT_EQ(back3->House, 4);
    EXPECT_EQ(back1->Target, As_Target(unit));
    EXPECT_EQ(back1->Strength, -7);
    EXPECT_TRUE(back1->Timer.Is_Active());
    EXPECT_EQ(back1->Timer.Value(), 0u);

    // Saving what was loaded gives the same bytes.
    EXPECT_EQ(Save_Things(), bytes);
    // The next allocation takes the lowest free slot.
    ThingClass* next = new ThingClass;
    EXPECT_EQ(next->ID, 0);
    delete unit;
}

TEST_F(HeapRecord, CountAboveTheCapacityIsRefusedBeforeAnyElementIsRead)
{
    std::vector<uint8_t> bytes(size_t(4 + 9 * (4 + ThingClass::RecordSize)), 0);
    bytes[0] = 9;  // 9 into 8 slots
    VectorStraw straw(bytes);
    std::string why;
    EXPECT_FALSE(Things.Load(straw, &why));
    EXPECT_EQ(straw.Position, 4);
    EXPECT_NE(why.find("count"), std::string::npos);
    EXPECT_EQ(Things.Count(), 0);

    Things.Set_Capacity(500);
    VectorStraw more({0xF5, 0x01, 0, 0});  // 501 into 500
    EXPECT_FALSE(Things.Load(more));
    EXPECT_EQ(more.Position, 4);
}

TEST_F(HeapRecord, LoadingRefusesAHeapThatIsNotEmpty)
{
    new ThingClass;
    VectorStraw straw({0, 0, 0, 0});
    EXPECT_FALSE(Things.Load(straw));
}

// One field of a good record damaged at a time: each is refused and leaves
// the heap empty, none crashes.
TEST_F(HeapRecord, DamagedFieldsAreRefusedAndNothingStaysLoaded)
{
    ThingClass* a = new ThingClass;  // slot 0
    ThingClass* b = new ThingClass;  // slot 1
    a->Next = b;
    b->Target = Cell_As_Target(300);
    std::vector<uint8_t> good = Save_Things();
    ASSERT_TRUE(Load_Things(good));

    const int first = 8;                               // record of slot 0
    const int second = first + ThingClass::RecordSize + 4;  // record of slot 1
    struct Damage {
        const char* Name;
        int Offset;  // -1: cut the record short instead
        uint8_t Value;
    };
    const Damage cases[] = {
        {"negative count", 3, 0x80},
        {"slot outside the heap", 4, 8},
        {"slot used twice", second - 4, 0},
        {"kind", first + 0, RTTI_UNIT},
        {"ID other than its slot", first + 1, 5},
        {"active flag clear", first + 5, 0},
        {"Next naming a free slot", first + 8, 6},
        {"Next of another kind", first + 11, RTTI_TRIGGER},
        {"Target naming a free unit", second + 15, RTTI_UNIT},
        {"Shade beyond its table", first + 16, SHADE_COUNT},
        {"House beyond the houses", first + 17, 20},
        {"short record", -1, 0},
    };
    for (const Damage& damage : cases) {
        std::vector<uint8_t> bytes = good;
        if (damage.Offset < 0) {
            bytes.erase(bytes.end() - 3, bytes.end());
        } else {
            bytes[size_t(damage.Offset)] = damage.Value;
        }
        std::string why;
        EXPECT_FALSE(Load_Things(bytes, &why)) << damage.Name;
        EXPECT_FALSE(why.empty()) << damage.Name;
        EXPECT_EQ(Things.Count(), 0) << damage.Name;
    }
    // The undamaged record still loads.
    EXPECT_TRUE(Load_Things(good));
}

TEST(TargetCheck, LiveTargetsByKind)
{
    EXPECT_TRUE(Target_Is_Live(TARGET_NONE));
    EXPECT_TRUE(Target_Is_Live(Cell_As_Target(128 * 127 + 127)));
    EXPECT_TRUE(Target_Is_Live(Build_Target(RTTI_CELL, 16383)));
    // A point off the map is a point too: the game makes them.
    EXPECT_TRUE(Target_Is_Live(Build_Target(RTTI_CELL, 0x900900)));
    EXPECT_FALSE(Target_Is_Live(Build_Target(RTTI_UNIT, 0)));
    EXPECT_FALSE(Target_Is_Live(Build_Target(RTTI_HOUSE, 3)));
    EXPECT_FALSE(Target_Is_Live(Build_Target(RTTI_NONE, 5)));
}

}  // namespace

namespace {

// The heaps of a saved game's body, all empty: seventeen empty records.
TEST(SavedHeaps, EmptyHeapsSaveAsSeventeenZeroCountsAndLoadBack)
{
    VectorPipe pipe;
    ASSERT_TRUE(Save_Heaps(pipe));
    EXPECT_EQ(pipe.Bytes, std::vector<uint8_t>(17 * 4, 0));
    std::string why;
    VectorStraw straw(pipe.Bytes);
    EXPECT_TRUE(Load_Heaps(straw, why)) << why;
    EXPECT_EQ(straw.Position, 17 * 4);
    // One count missing: refused, and the heap it names is given.
    std::vector<uint8_t> cut(pipe.Bytes.begin(), pipe.Bytes.end() - 4);
    VectorStraw short_straw(cut);
    EXPECT_FALSE(Load_Heaps(short_straw, why));
    EXPECT_NE(why.find("Vessels"), std::string::npos) << why;
}

}  // namespace

namespace {

TEST(TriggerRecord, RoundTripsAndRefusesACellOffTheMap)
{
    Triggers.Set_Capacity(4);
    TriggerClass* a = new TriggerClass;
    TriggerClass* b = new TriggerClass;
    a->AttachCount = 3;
    b->Cell = 1000;
    delete a;
    a = new TriggerClass;  // slot 0 again, now after b in the active list
    a->AttachCount = 2;
    VectorPipe pipe;
    ASSERT_TRUE(Triggers.Save(pipe));
    ASSERT_EQ(pipe.Bytes.size(), size_t(4 + 2 * (4 + TriggerClass::RecordSize)));
    Triggers.Release_All();
    VectorStraw straw(pipe.Bytes);
    ASSERT_TRUE(Triggers.Load(straw));
    ASSERT_EQ(Triggers.Count(), 2);
    EXPECT_EQ(Triggers.Active_Ptr(0)->ID, 1);
    EXPECT_EQ(Triggers.Active_Ptr(0)->Cell, 1000);
    EXPECT_EQ(Triggers.Active_Ptr(1)->ID, 0);
    EXPECT_EQ(Triggers.Active_Ptr(1)->AttachCount, 2);

    std::vector<uint8_t> bad = pipe.Bytes;
    bad[8 + 13 + 1] = 0x40;  // the first record's cell: 16,384 + 1000
    Triggers.Release_All();
    VectorStraw bad_straw(bad);
    EXPECT_FALSE(Triggers.Load(bad_straw));
    EXPECT_EQ(Triggers.Count(), 0);
    Triggers.Clear();
}

}  // namespace
