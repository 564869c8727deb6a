// The object layer: its record and saved form, its defaults and the
// operations that need no map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytepipes.h"
#include "heapfixture.h"
#include "library/buffstraw.h"
#include "library/mono.h"
#include "model/object.h"
#include "model/saveload.h"
#include "model/target.h"
#include "shell/select.h"

// A map object of the test's own, with a type of its own, living in a heap
// of its own.
class TestObjectClass;
// Declared ahead of the class because its constructor, operator new and operator delete all use
// the heap, which is defined after the class.
extern TypedHeapClass<TestObjectClass> TestObjects;

class TestObjectTypeClass : public ObjectTypeClass {
public:
    // The name, the 17 and the maximum of 100 come back in the tests through Name, Full_Name and
    // Health_Ratio.
    TestObjectTypeClass() : ObjectTypeClass(RTTI_TERRAINTYPE, 2, 17, "TESTTYPE", true, true) { MaxStrength = 100; }
};

TestObjectTypeClass TestObjectType;

class TestObjectClass : public ObjectClass {
public:
    // The ID is worked out from the object's own address in the heap, so these objects must be
    // made with new. One on the stack would have no slot to take an ID from.
    TestObjectClass() : ObjectClass(RTTI_TERRAIN, TestObjects.ID(this)) {}
    // Hands the tag to the base and skips the ID lookup that the default constructor does.
    explicit TestObjectClass(NoInitClass no_init) : ObjectClass(RTTI_TERRAIN, no_init) {}

    // Because it is noexcept, a null result makes the whole new expression yield null without
    // running the constructor. That is why a test can check the pointer after new.
    static void* operator new(std::size_t) noexcept { return TestObjects.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer != nullptr) TestObjects.Free(static_cast<TestObjectClass*>(pointer));
    }

    // Each object shares the one static type, so a change to its MaxStrength would show in all of
    // them.
    const ObjectTypeClass& Type_Class() const override { return TestObjectType; }
};

TypedHeapClass<TestObjectClass> TestObjects;

namespace {

// The test heap and the game's heaps for one test.
class ObjectTest : public ::testing::Test {
protected:
    // Heaps is a member, so the game's heaps already stand when this runs, and they outlast
    // TearDown.
    void SetUp() override { ASSERT_TRUE(TestObjects.Set_Capacity(8)); }
    void TearDown() override
    {
        // The selection is emptied before the heap, so it never holds pointers to slots that have
        // been given up.
        CurrentObject.Clear();
        TestObjects.Clear();
    }
    GameHeaps Heaps;
};

std::vector<uint8_t> Walked(ObjectClass& object)
{
    RecordWriter writer;
    object.Walk(writer);
    // A plain EXPECT, since the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(writer.Ok()) << writer.Error_Text();
    return writer.Data();
}

}  // namespace

TEST_F(ObjectTest, ConstructionDefaults)
{
    TestObjectClass* object = new TestObjectClass;
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsActive);
    EXPECT_TRUE(object->IsInLimbo);
    EXPECT_FALSE(object->IsDown || object->IsToDamage || object->NeedsRedraw || object->IsSelected ||
                 object->IsAnimAttached || object->IsFalling);
    // All bits set marks an object that has not been placed.
    EXPECT_EQ(object->Coord, 0xFFFFFFFFu);
    EXPECT_EQ(object->Height, 0);
    EXPECT_EQ(object->FallingSpeed, 0);
    EXPECT_EQ(object->Next, nullptr);
    EXPECT_FALSE(object->Trigger.Is_Valid());
    // The default does not come from the type, whose maximum is 100. A test that needs a certain
    // health must set Strength itself.
    EXPECT_EQ(object->Strength, 255);
    EXPECT_STREQ(object->Name(), "TESTTYPE");
    EXPECT_EQ(object->Full_Name(), 17);
    EXPECT_EQ(object->Owner(), -1);
    // With no owner (-1) the mask has its low 20 bits set rather than none.
    EXPECT_EQ(object->Owner_Mask(), 0xFFFFFu);
    EXPECT_EQ(object->Get_Mission(), MissionType(-1));
    EXPECT_EQ(object->Exit_Object(nullptr), EXIT_REFUSED);
    delete object;
}

TEST_F(ObjectTest, DisplayLayerAndAimPointFollowTheHeight)
{
    TestObjectClass* object = new TestObjectClass;
    object->Coord = XY_Coord(0x1080, 0x2080);
    struct Case {
        // The layer changes between 170 and 171.
        int height;
        LayerType layer;
    } cases[] = {{0, LAYER_GROUND}, {170, LAYER_GROUND}, {171, LAYER_TOP}, {256, LAYER_TOP}};
    for (const Case& c : cases) {
        object->Height = c.height;
        EXPECT_EQ(object->Display_Layer(), c.layer) << c.height;
        // Height lifts the aim point up the screen, towards smaller y: at 171, 0x2080 becomes
        // 0x1FD5. The other three coordinates stay on the ground.
        EXPECT_EQ(object->Target_Coord(), XY_Coord(0x1080, uint16_t(0x2080 - c.height))) << c.height;
        EXPECT_EQ(object->Center_Coord(), object->Coord);
        EXPECT_EQ(object->Sort_Coord(), object->Coord);
        EXPECT_EQ(object->Docking_Coord(), object->Coord);
    }
    delete object;
}

TEST_F(ObjectTest, HealthRatioIsStrengthOverTheMaximum)
{
    TestObjectClass* object = new TestObjectClass;
    struct Case {
        int strength;
        unsigned raw;
    } cases[] = {{100, 256}, {50, 128}, {1, 2}, {0, 0}, {255, 652}};
    for (const Case& c : cases) {
        object->Strength = int16_t(c.strength);
        EXPECT_EQ(object->Health_Ratio().Raw(), c.raw) << c.strength;
    }
    delete object;
}

TEST_F(ObjectTest, OnlyTheBumpMessageIsAnswered)
{
    TestObjectClass* object = new TestObjectClass;
    int32_t param = 0;
    EXPECT_EQ(object->Receive_Message(nullptr, RADIO_NEED_REDRAW, param), RADIO_ROGER);
    for (int message : {0, 1, 2, 12, 14, 31}) {
        EXPECT_EQ(object->Receive_Message(nullptr, RadioMessageType(message), param), RADIO_STATIC) << message;
    }
    EXPECT_FALSE(object->Revealed_To(nullptr));
    delete object;
}

TEST_F(ObjectTest, AttachedTriggersKeepTheirCounts)
{
    TriggerClass* first = new TriggerClass;
    TriggerClass* second = new TriggerClass;
    ASSERT_NE(second, nullptr);
    TestObjectClass* a = new TestObjectClass;
    TestObjectClass* b = new TestObjectClass;

    EXPECT_FALSE(a->Attach_Trigger(nullptr));
    EXPECT_TRUE(a->Attach_Trigger(first));
    EXPECT_TRUE(b->Attach_Trigger(first));
    // The count is the number of objects holding the trigger, here both a and b.
    EXPECT_EQ(first->AttachCount, 2);
    EXPECT_TRUE(a->Attach_Trigger(second));  // moves over
    EXPECT_EQ(first->AttachCount, 1);
    EXPECT_EQ(second->AttachCount, 1);
    EXPECT_EQ(a->Trigger, second);

    // Only the target number of the trigger itself detaches it.
    a->Detach(first->As_Target(), true);
    // This carries the second trigger's number under a unit's kind. Kind and number must both
    // match before anything is detached.
    a->Detach(Build_Target(RTTI_UNIT, uint32_t(second->ID)), true);
    EXPECT_EQ(a->Trigger, second);
    a->Detach(second->As_Target(), true);
    EXPECT_FALSE(a->Trigger.Is_Valid());
    EXPECT_EQ(second->AttachCount, 0);
    EXPECT_FALSE(a->Attach_Trigger(nullptr));  // with none attached it stays so
    // b was never touched, so it still holds the first trigger.
    EXPECT_EQ(first->AttachCount, 1);
    delete a;
    delete b;
    delete first;
    delete second;
}

TEST_F(ObjectTest, RecordIsTheAbstractAndObjectFieldsInOrder)
{
    // The first trigger and the first object exist to take ID 0. The object under test and its
    // trigger then have ID 1, which shows up in the bytes.
    TriggerClass* trigger = new TriggerClass;
    TriggerClass* trigger2 = new TriggerClass;  // ID 1
    TestObjectClass* first = new TestObjectClass;
    TestObjectClass* object = new TestObjectClass;
    // The values are picked to show byte order and sign: the coordinate has four different bytes,
    // -2 and -3 fill the upper bytes with 0xFF, and 300 (0x012C) needs both bytes of Strength.
    object->Coord = 0x11223344u;
    object->Height = -2;
    object->IsInLimbo = 0;
    object->IsDown = 1;
    object->IsFalling = 1;
    object->FallingSpeed = -3;
    object->Next = first;
    object->Attach_Trigger(trigger2);
    object->Strength = 300;

    std::vector<uint8_t> bytes = Walked(*object);
    const std::vector<uint8_t> expect = {
        RTTI_TERRAIN, 1, 0, 0, 0,  // kind, ID
        0x44, 0x33, 0x22, 0x11,    // Coord
        0xFE, 0xFF, 0xFF, 0xFF,    // Height
        1, 0, 0, 0,                // IsActive
        0x41, 0, 0, 0,             // IsDown, IsFalling
        0xFD, 0xFF, 0xFF, 0xFF,    // FallingSpeed
        0, 0, 0, RTTI_TERRAIN,     // Next: object 0
        1, 0, 0, RTTI_TRIGGER,     // Trigger 1
        0x2C, 0x01,                // Strength
    };
    // The fields add up to 5 + 7 * 4 + 2 = 35 bytes, lowest byte first. A reference takes four
    // bytes, its number in the low three and its kind in the top one.
    EXPECT_EQ(bytes, expect);
    EXPECT_EQ(int(bytes.size()), OBJECT_RECORD_SIZE);
    EXPECT_EQ(Record_Size(*object), TestObjectClass::RecordSize);

    RecordDumper dumper;
    // The dumper goes through the same Walk as the writer, so a field added there reaches both the
    // bytes and the text.
    object->Walk(dumper);
    EXPECT_NE(dumper.Text().find("Strength=300"), std::string::npos) << dumper.Text();
    // The trigger is let go first, so its count is down before either of them is deleted.
    object->Attach_Trigger(nullptr);
    delete object;
    delete first;
    delete trigger;
    delete trigger2;
}

namespace {

std::vector<uint8_t> Save_Test_Objects()
{
    // References are coded before the save, the counterpart of Decode_Pointers after the load.
    TestObjects.Code_Pointers();
    VectorPipe pipe;
    EXPECT_TRUE(TestObjects.Save(pipe));
    return pipe.Bytes;
}

bool Load_Test_Objects(const std::vector<uint8_t>& bytes, std::string* error)
{
    // Runs from the last position down, because each delete shortens the active list and the lower
    // positions stay valid.
    for (int position = TestObjects.Count() - 1; position >= 0; --position) delete TestObjects.Active_Ptr(position);
    BufferStrawClass straw(bytes.data(), int(bytes.size()));
    // A load can fail in two stages: here, while the heap's bytes are read, or below, when the
    // references are turned back into pointers. Either way the caller gets false and, if it passed
    // a string, a message.
    if (!TestObjects.Load(straw, error)) return false;
    // The decode status is shared between loads, so it is reset or an earlier failure would count
    // against this one.
    Decode_Reset();
    TestObjects.Decode_Pointers();
    if (!Decode_Ok() && error != nullptr) *error = Decode_Error();
    return Decode_Ok();
}

}  // namespace

TEST_F(ObjectTest, SavedObjectsComeBackWithTheirReferences)
{
    TriggerClass* trigger = new TriggerClass;
    // The next object is of a kind the target numbers reach (a terrain
    // object in the game's heap); the saved ones are in the test's heap.
    TerrainClass* spare_terrain = new TerrainClass;
    // Slot 1 makes the saved reference a number other than zero.
    TerrainClass* terrain = new TerrainClass;  // slot 1
    delete spare_terrain;
    TestObjectClass* spare = new TestObjectClass;  // slot 0, freed: slots 1 and 2 stay
    TestObjectClass* plain = new TestObjectClass;
    TestObjectClass* head = new TestObjectClass;
    delete spare;
    head->Next = terrain;
    head->Attach_Trigger(trigger);
    head->Strength = 77;
    plain->FallingSpeed = -9;

    std::vector<uint8_t> bytes = Save_Test_Objects();
    // Drops the trigger from the live head before the loader deletes that object, which keeps the
    // trigger's count right.
    head->Attach_Trigger(nullptr);
    std::string error;
    ASSERT_TRUE(Load_Test_Objects(bytes, &error)) << error;
    ASSERT_EQ(TestObjects.Count(), 2);
    // Raw_Ptr goes by slot and not by position among the live objects. With slot 0 free, the two
    // objects must return to slots 1 and 2.
    TestObjectClass* loaded_plain = TestObjects.Raw_Ptr(1);
    TestObjectClass* loaded_head = TestObjects.Raw_Ptr(2);
    EXPECT_EQ(loaded_head->Next, terrain);
    EXPECT_EQ(loaded_plain->Next, nullptr);
    EXPECT_EQ(loaded_head->Trigger, trigger);
    EXPECT_EQ(loaded_head->Strength, 77);
    EXPECT_EQ(loaded_plain->FallingSpeed, -9);
    EXPECT_STREQ(loaded_head->Name(), "TESTTYPE");  // the class chain is there again
    EXPECT_EQ(Save_Test_Objects(), bytes);          // save, load, save: the same bytes
    delete terrain;
    delete trigger;
}

TEST_F(ObjectTest, DamagedReferencesRefuseTheLoad)
{
    TriggerClass* trigger = new TriggerClass;
    TerrainClass* terrain = new TerrainClass;
    new TestObjectClass;
    TestObjectClass* head = new TestObjectClass;
    head->Next = terrain;
    head->Attach_Trigger(trigger);
    std::vector<uint8_t> good = Save_Test_Objects();
    head->Attach_Trigger(nullptr);
    // Offsets inside the heap record: count, then per element its slot and
    // its record. The head is the second element.
    const int head_record = 4 + (4 + OBJECT_RECORD_SIZE) + 4;
    // With a record of 35 bytes, head_record is 4 + 39 + 4 = 47. Next follows the 5 bytes of kind
    // and ID and five fields of 4, which puts it at 72, and Trigger at 76.
    const int next_at = head_record + 25;
    const int trigger_at = head_record + 29;
    // Each case spoils one byte. Setting the third byte of Next to 1 asks for slot 65536, ID 0
    // disagrees with the head's slot 1, and 0x80 in the upper byte of Strength makes it negative.
    struct Case {
        const char* what;
        int offset;
        uint8_t value;
    } cases[] = {
        {"Next names a free slot", next_at, 5},
        {"Next names a slot past the heap", next_at + 2, 1},
        {"Next names another kind", next_at + 3, RTTI_UNIT},
        {"Trigger names a free slot", trigger_at, 9},
        {"Trigger of another kind", trigger_at + 3, RTTI_TEAM},
        {"kind", head_record, RTTI_UNIT},
        {"ID", head_record + 1, 0},
        {"active flag", head_record + 13, 0},
        {"negative strength", head_record + 34, 0x80},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, so a refusal can be put down to that one byte.
        std::vector<uint8_t> bad = good;
        bad[size_t(c.offset)] = c.value;
        std::string error;
        EXPECT_FALSE(Load_Test_Objects(bad, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The unspoiled bytes must still load, which shows that the refusals leave the heap usable.
    EXPECT_TRUE(Load_Test_Objects(good, &error)) << error;
    delete terrain;
    delete trigger;
}

TEST_F(ObjectTest, UnselectAllEmptiesTheSelection)
{
    // Objects that are in the list without their flag cannot be unselected
    // through it; they still leave.
    TestObjectClass* a = new TestObjectClass;
    TestObjectClass* b = new TestObjectClass;
    // Added straight to the list, past Select, so IsSelected stays 0 on both.
    CurrentObject.Add(a);
    CurrentObject.Add(b);
    Unselect_All();
    EXPECT_EQ(CurrentObject.Count(), 0);
    delete a;
    delete b;
}

TEST_F(ObjectTest, DebugDumpShowsNameStrengthAndTarget)
{
    bool was_on = DebugScreenOn;
    DebugScreenOn = true;
    {
        DebugScreenClass mono;
        ASSERT_NE(mono.Get_Page(), -1);
        mono.Clear();
        TestObjectClass* object = new TestObjectClass;
        object->Strength = 42;
        object->Coord = 0x01020304u;
        object->Debug_Dump(&mono);
        std::string text = Debug_Screen_Text(mono.Get_Page());
        EXPECT_NE(text.find("TESTTYPE"), std::string::npos) << text;
        EXPECT_NE(text.find(" 42"), std::string::npos) << text;
        // The top byte is the kind and the rest the ID, which is 0 for the first object in the
        // heap.
        EXPECT_NE(text.find("18000000"), std::string::npos) << text;  // its target number
        EXPECT_NE(text.find("01020304"), std::string::npos) << text;
        delete object;
    }
    DebugScreenOn = was_on;
}
