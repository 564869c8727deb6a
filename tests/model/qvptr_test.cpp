#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "model/jshell.h"
#include "model/qvptr.h"
#include "support/testsupport.h"

namespace {

// An element kind of its own, so the test owns its heap.
struct Record {
    uint8_t RTTI;
    int32_t ID;
    int Value;
};

TypedHeapClass<Record> Records;

// A record that holds heap-index pointers, copied byte for byte as a saved
// game copies it.
struct Holder {
    QVPtr<Record> First;
    QVPtr<Record> Second;
};

Record* Make(int value)
{
    Record* record = Records.Alloc();
    record->RTTI = 0;
    record->ID = Records.ID(record);
    record->Value = value;
    return record;
}

class QVPtrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Records.Set_Capacity(5)); }
    void TearDown() override { Records.Clear(); }
};

}  // namespace

QVPTR_HEAP(Record) = &Records;

TEST_F(QVPtrTest, NoneConvertsToNullAndEqualsNull)
{
    QVPtr<Record> none;
    EXPECT_EQ(none.ID, -1);
    EXPECT_EQ(static_cast<Record*>(none), nullptr);
    EXPECT_TRUE(none == nullptr);
    QVPtr<Record> from_null(nullptr);
    EXPECT_EQ(from_null.ID, -1);
    EXPECT_TRUE(from_null == nullptr);
    EXPECT_FALSE(none == Make(1));
}

TEST_F(QVPtrTest, AnElementComesBackThroughItsHeap)
{
    Make(10);
    Record* b = Make(20);
    QVPtr<Record> pointer(b);
    EXPECT_EQ(pointer.ID, 1);
    EXPECT_EQ(static_cast<Record*>(pointer), b);
    EXPECT_EQ(pointer->Value, 20);
    EXPECT_TRUE(pointer == b);
    EXPECT_FALSE(pointer == nullptr);
    QVPtr<Record> copy = pointer;
    EXPECT_EQ(copy.ID, 1);
    EXPECT_TRUE(copy == b);
}

TEST_F(QVPtrTest, TheCheckStopsAnIDBeyondTheHeap)
{
    testsupport::ExitTrap trap;
    QVPtr<Record> last;
    last.ID = 4;
    EXPECT_EQ(static_cast<Record*>(last), Records.Raw_Ptr(4));  // capacity 5: slot 4 passes

    QVPtr<Record> beyond;
    beyond.ID = 5;
    try {
        (void)static_cast<Record*>(beyond);
        FAIL() << "no assertion";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_NE(exit.Message.find("Assertion failed: Heap != NULL && (unsigned)ID < Heap->Length(), file "),
                  std::string::npos)
            << exit.Message;
        EXPECT_NE(exit.Message.find("qvptr.h"), std::string::npos);
    }
    EXPECT_THROW((void)(beyond == Records.Raw_Ptr(0)), platform::ExitCalled);
    // Member access has no none case: -1 fails the check too.
    QVPtr<Record> none;
    EXPECT_THROW((void)none->Value, platform::ExitCalled);
}

TEST_F(QVPtrTest, ByteCopiesKeepTheirReferences)
{
    static_assert(std::is_trivially_copyable_v<QVPtr<Record>>);
    Record* a = Make(1);
    Record* b = Make(2);
    Holder holder{a, b};
    unsigned char bytes[sizeof(Holder)];
    std::memcpy(bytes, &holder, sizeof(bytes));

    // A "later run": the heap is emptied and refilled slot by slot.
    Records.Clear();
    ASSERT_TRUE(Records.Set_Capacity(5));
    Make(100);
    Make(200);
    Holder loaded;
    std::memcpy(&loaded, bytes, sizeof(bytes));
    EXPECT_EQ(loaded.First->Value, 100);
    EXPECT_EQ(loaded.Second->Value, 200);
    EXPECT_TRUE(loaded.Second == Records.Raw_Ptr(1));
}

TEST(CheckedPointer, TestsForNullOnEveryUse)
{
    testsupport::ExitTrap trap;
    int value = 7;
    CheckedPointer<int> pointer(&value);
    EXPECT_EQ(*pointer, 7);
    CheckedPointer<int> copy;
    EXPECT_EQ(copy.Pointer, nullptr);
    copy = pointer;
    EXPECT_EQ(copy.Pointer, &value);
    copy = nullptr;
    EXPECT_FALSE(copy.Is_Valid());
    try {
        (void)*copy;
        FAIL() << "no assertion";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_NE(exit.Message.find("Assertion failed: Pointer != 0, file "), std::string::npos) << exit.Message;
        EXPECT_NE(exit.Message.find("jshell.h"), std::string::npos);
    }
    struct Pair {
        int A;
    } pair{3};
    CheckedPointer<Pair> to_pair(&pair);
    EXPECT_EQ(to_pair->A, 3);
    CheckedPointer<Pair> no_pair;
    EXPECT_THROW((void)no_pair->A, platform::ExitCalled);
}

TEST_F(QVPtrTest, APointerToAFreedElementIsNoLongerValid)
{
    Record* a = Make(1);
    QVPtr<Record> pointer(a);
    QVPtr<Record> left_behind = pointer;
    EXPECT_TRUE(pointer.Is_Valid());
    EXPECT_FALSE(QVPtr<Record>().Is_Valid());
    // Freed through one holder: the other's copy reads as none, so it is
    // not freed a second time.
    ASSERT_TRUE(Records.Free(a));
    EXPECT_FALSE(left_behind.Is_Valid());
    // An ID past the heap is not valid either (and asserts nothing).
    QVPtr<Record> beyond;
    beyond.ID = 5;
    EXPECT_FALSE(beyond.Is_Valid());
}
