/*
 * Checks the containers of the model: the fixed vector, the dynamic vector built on it, the bit
 * vector and the linked list. A VectorClass has only a capacity, while a DynamicVectorClass also
 * keeps a count of used entries, and many tests look at what must not leak from the unused rest.
 * The vectors may work on memory given by the caller, which they leave for storage of their own
 * when they grow. The bit vector holds one selected bit in a cache, so its store can lag behind
 * until another bit is selected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "library/memory.h"
#include "model/listnode.h"
#include "model/vector.h"

namespace {

// Copies only the entries below Count, so stale values in the spare capacity never reach a
// comparison.
std::vector<int> Contents(const DynamicVectorClass<int>& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Count(); ++i) out.push_back(v[i]);
    return out;
}

DynamicVectorClass<int> Make(std::initializer_list<int> values)
{
    DynamicVectorClass<int> v;
    for (int value : values) v.Add(value);
    return v;
}

// Counts constructions and destructions, for the constructed form.
struct Tracked {
    // Number of Tracked objects alive now. Both constructors add one and the destructor takes one
    // away, so a missed or doubled destruction leaves the number wrong.
    static int Live;
    int Value = -1;
    Tracked() { ++Live; }
    Tracked(const Tracked& other) : Value(other.Value) { ++Live; }
    // Assignment leaves Live alone, because it neither creates nor ends an object.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --Live; }
    bool operator==(const Tracked& other) const { return Value == other.Value; }
};
int Tracked::Live = 0;

TEST(Vector, OwnedAndBorrowedStorage)
{
    int given[4] = {1, 2, 3, 4};
    {
        VectorClass<int> borrowed(4, given);
        EXPECT_EQ(borrowed.Length(), 4);
        EXPECT_EQ(&borrowed[0], given);
        EXPECT_EQ(borrowed.Find(3), 2);
        EXPECT_EQ(borrowed.Find(9), -1);
        EXPECT_EQ(borrowed.Index_Of_Pointer(&given[3]), 3);
        // Growing moves the contents into owned storage; the given memory
        // is never freed (the sanitizer would see that).
        ASSERT_TRUE(borrowed.Resize(6));
        // A new address shows that the contents were copied out of the given array.
        EXPECT_NE(&borrowed[0], given);
        EXPECT_EQ(borrowed[3], 4);
    }
    EXPECT_EQ(given[0], 1);
    // A capacity of 0 is valid: a search simply finds nothing and returns -1.
    VectorClass<int> none(0);
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.Find(0), -1);
}

TEST(Vector, CopyAndCompareOverWholeCapacity)
{
    VectorClass<int> a(3);
    for (int i = 0; i < 3; ++i) a[i] = i * 10;
    VectorClass<int> b(a);
    EXPECT_NE(&b[0], &a[0]);
    EXPECT_TRUE(b == a);
    b[2] = 99;
    EXPECT_FALSE(b == a);
    VectorClass<int> c(4);
    for (int i = 0; i < 4; ++i) c[i] = i * 10;
    // The first three entries agree (0, 10, 20), so only the capacities, 4 against 3, make these
    // unequal.
    EXPECT_FALSE(c == a) << "capacities differ";
    c = a;
    EXPECT_TRUE(c == a);
    // Self-assignment must not release the storage it is about to copy from.
    c = c;
    EXPECT_TRUE(c == a);
    VectorClass<int> empty;
    c = empty;
    EXPECT_EQ(c.Length(), 0);
}

TEST(Vector, ConstructedFormBuildsAndTearsDownEachElement)
{
    Tracked::Live = 0;
    {
        VectorClass<Tracked> v(5);
        EXPECT_EQ(Tracked::Live, 5);
        v[4].Value = 44;
        ASSERT_TRUE(v.Resize(8));
        // The count is 8 and not 13: the five old elements are destroyed once their values have
        // moved to the new storage.
        EXPECT_EQ(Tracked::Live, 8);
        EXPECT_EQ(v[4].Value, 44);
        ASSERT_TRUE(v.Resize(2));
        EXPECT_EQ(Tracked::Live, 2);
        EXPECT_TRUE(v.Resize(0));
        EXPECT_EQ(Tracked::Live, 0);
        // A vector emptied by Resize(0) can be used again. The three elements made here are left
        // for the destructor, which must bring Live back to 0.
        EXPECT_TRUE(v.Resize(3));
    }
    EXPECT_EQ(Tracked::Live, 0);
}

TEST(DynamicVector, GrowsByItsStep)
{
    DynamicVectorClass<int> v;
    EXPECT_EQ(v.Length(), 0);
    // Capacity after the 1st, 6th, 11th, 16th and 21st add. With a step of 10, the 11th add raises
    // it from 10 to 20 and the 21st from 20 to 30.
    const int expected_capacity[] = {10, 10, 20, 20, 30};
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(v.Add(i));
        if (i % 5 == 0) {
            EXPECT_EQ(v.Length(), expected_capacity[i / 5]) << "after " << i + 1 << " adds";
        }
    }
    EXPECT_EQ(v.Count(), 25);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(v[i], i);

    // Growth needs a positive step. The loop first uses up the five spare entries of the 30, so
    // that the next add would have to grow.
    v.Set_Growth_Step(0);
    while (v.Count() < v.Length()) v.Add(0);
    EXPECT_FALSE(v.Add(1)) << "a step of 0 never grows";
}

TEST(DynamicVector, BorrowedStorageNeverGrows)
{
    int given[2];
    DynamicVectorClass<int> v(2, given);
    EXPECT_TRUE(v.Add(1));
    // Inserting at the head moves the 1 up to index 1, which fills both given entries. From then
    // on, adds at either end fail and leave the contents alone.
    EXPECT_TRUE(v.Add_Head(2));
    EXPECT_FALSE(v.Add(3));
    EXPECT_FALSE(v.Add_Head(3));
    EXPECT_EQ(Contents(v), (std::vector<int>{2, 1}));
}

TEST(DynamicVector, AddingAnEntryOfItsOwnWhileGrowing)
{
    DynamicVectorClass<int> v;
    for (int i = 0; i < 10; ++i) v.Add(i + 100);
    ASSERT_EQ(v.Count(), v.Length());
    // The vector is full at 10 entries, so this add replaces the storage that v[3] refers to. The
    // value 103 must be kept before the old storage goes.
    v.Add(v[3]);
    // There is room now, but the entries shift up by one, which would put 108 into the slot v[9]
    // refers to. The head must still receive 109.
    v.Add_Head(v[9]);
    EXPECT_EQ(v[v.Count() - 1], 103);
    EXPECT_EQ(v[0], 109);
}

struct EditCase {
    const char* Name;
    std::vector<int> Start;
    // Performs the edit and reports its outcome through the bool, which is then compared with
    // Result.
    void (*Edit)(DynamicVectorClass<int>&, bool&);
    bool Result;
    std::vector<int> Expected;
};

TEST(DynamicVector, Edits)
{
    const EditCase cases[] = {
        {"add head", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Add_Head(0); }, true, {0, 1, 2}},
        {"delete middle keeps order", {1, 2, 3, 4}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete_Index(1); },
         true, {1, 3, 4}},
        {"delete last", {1, 2, 3}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete_Index(2); }, true, {1, 2}},
        {"delete index -1", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete_Index(-1); }, false, {1, 2}},
        {"delete index count", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete_Index(2); }, false, {1, 2}},
        {"delete absent value", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete(7); }, false, {1, 2}},
        {"delete first of equal values", {5, 1, 5}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Delete(5); }, true,
         {1, 5}},
        {"resize below count keeps the first", {1, 2, 3, 4, 5},
         [](DynamicVectorClass<int>& v, bool& r) { r = v.Resize(2); }, true, {1, 2}},
        {"resize above count keeps all", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Resize(50); }, true,
         {1, 2}},
        {"resize to 0 empties", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) { r = v.Resize(0); }, true, {}},
        {"delete all keeps storage", {1, 2}, [](DynamicVectorClass<int>& v, bool& r) {
             int before = v.Length();
             v.Delete_All();
             r = v.Length() == before;
         },
         true, {}},
    };
    for (const EditCase& c : cases) {
        DynamicVectorClass<int> v;
        for (int value : c.Start) v.Add(value);
        // Starts as the opposite of the expected result, so an edit that never sets it fails the
        // case.
        bool result = !c.Result;
        c.Edit(v, result);
        EXPECT_EQ(result, c.Result) << c.Name;
        EXPECT_EQ(Contents(v), c.Expected) << c.Name;
    }
}

TEST(DynamicVector, FindLooksOnlyAtUsedEntries)
{
    auto v = Make({1, 2, 3});
    v.Delete_Index(2);  // the 3 is still in the store beyond Count
    EXPECT_EQ(v.Find(3), -1);
    EXPECT_FALSE(v.Delete(3));
    EXPECT_EQ(v.Find(2), 1);
    // And through the base class's slot too.
    const VectorClass<int>& base = v;
    // Calling through a base reference must still reach the version that knows Count; a search
    // over the whole capacity would find the stale 3.
    EXPECT_EQ(base.Find(3), -1);
}

TEST(DynamicVector, EqualityComparesUsedEntriesOnly)
{
    auto a = Make({1, 2, 3});
    auto b = Make({1, 2, 3});
    b.Resize(40);
    EXPECT_TRUE(a == b) << "capacities differ, entries agree";
    const VectorClass<int>& base_a = a;
    EXPECT_TRUE(base_a == b) << "through the base class's slot";
    b.Add(4);
    b.Delete_Index(3);  // leaves a stale 4 beyond Count
    EXPECT_TRUE(a == b);
    // Now b has two used entries against three. The add below evens the counts again, but 9
    // differs from 3.
    b.Delete_Index(2);
    EXPECT_FALSE(a == b);
    b.Add(9);
    EXPECT_FALSE(a == b);

    VectorClass<int> plain(3);
    for (int i = 0; i < 3; ++i) plain[i] = i + 1;
    // A plain vector has no count, so its capacity of 3 is set against the three used entries of
    // a.
    EXPECT_TRUE(a == plain);
}

TEST(DynamicVector, CopiesKeepCountAndStep)
{
    auto a = Make({4, 5, 6});
    a.Set_Growth_Step(3);
    DynamicVectorClass<int> b(a);
    EXPECT_EQ(Contents(b), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(b.Growth_Step(), 3);
    DynamicVectorClass<int> c;
    c = a;
    EXPECT_EQ(Contents(c), (std::vector<int>{4, 5, 6}));
    // Assigned through the base class's slot: the count comes along.
    auto d = Make({1});
    VectorClass<int>& base_d = d;
    // If only the base part were assigned, d would keep its old count of 1 and show just the 4.
    base_d = a;
    EXPECT_EQ(Contents(d), (std::vector<int>{4, 5, 6}));
    VectorClass<int> plain(2);
    plain[0] = 8;
    plain[1] = 9;
    // The capacity of the plain vector, 2, becomes the count of d.
    base_d = plain;
    EXPECT_EQ(Contents(d), (std::vector<int>{8, 9}));
}

TEST(DynamicVector, FailedGrowthLeavesVectorAsItWas)
{
    struct Big {
        char Bytes[1 << 20];
        bool operator==(const Big&) const { return true; }
    };
    // The handler for failed allocations is taken out for the time of the test, so that the
    // failure comes back as a plain false. It is put back at the end.
    void (*old)() = Memory_Error.exchange(nullptr);
    DynamicVectorClass<Big> v;
    // The first add has to grow from 0 by this step. At 1 MiB per element that asks for about 2^51
    // bytes, which cannot be granted.
    v.Set_Growth_Step(0x7FFFFFFF);
    EXPECT_FALSE(v.Add(Big{}));
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(v.Length(), 0);
    EXPECT_FALSE(v.Resize(0x7FFFFFF0));
    Memory_Error = old;
}

TEST(BitVector, CachedBitReachesStoreOnReselect)
{
    unsigned char store[2] = {0, 0};
    BitVectorClass bits(10, store);
    bits.Select_Bit(3);
    bits.CurrentValue = 1;
    EXPECT_EQ(store[0], 0) << "the store sees the bit only when another is selected";
    bits.Select_Bit(-1);
    // Selecting -1 selects no bit and only writes the cached one back: bit 3 is 1 << 3 = 0x08.
    EXPECT_EQ(store[0], 0x08);
    // Bit 10 is one past the end of a 10-bit vector, so the selection becomes -1 instead of
    // pointing outside the store.
    bits.Select_Bit(10);
    EXPECT_EQ(bits.CurrentBit, -1);
    bits.Set_Bit(9, true);
    // Selecting bit 3 writes the cached bit 9 back, which is bit 1 of the second byte, hence 0x02.
    // The 0 for bit 3 itself waits for the next selection.
    bits.Set_Bit(3, false);
    EXPECT_EQ(store[1], 0x02);
    bits.Select_Bit(-1);
    EXPECT_EQ(store[0], 0x00);
    EXPECT_TRUE(bits.Is_True(9));
    EXPECT_FALSE(bits.Is_True(3));
    EXPECT_FALSE(bits.Is_True(10));
}

TEST(BitVector, ResizeKeepsOldBitsAndClearsNewOnes)
{
    unsigned char store[1] = {0xFF};
    BitVectorClass bits(5, store);
    bits.Set_Bit(2, false);
    // Bits 5 to 7 of the given byte are 1 but lie beyond the length of 5. They must read as 0
    // after growing, so copying the whole byte would not do.
    ASSERT_TRUE(bits.Resize(12));
    EXPECT_EQ(bits.Length(), 12u);
    for (unsigned i = 0; i < 12; ++i) EXPECT_EQ(bits.Is_True(i), i < 5 && i != 2) << "bit " << i;
    // The cached bit went back into the given store before the bits moved
    // to storage of their own; the given store is not touched afterwards.
    EXPECT_EQ(store[0], 0xFB);
    ASSERT_TRUE(bits.Resize(0));
    EXPECT_EQ(bits.Length(), 0u);
    EXPECT_EQ(bits.Store().Length(), 0);
}

TEST(BitVector, ClearAndSetAllDropTheCachedBit)
{
    BitVectorClass bits(20);
    bits.Set_All();
    bits.Set_Bit(4, false);
    bits.Clear();
    bits.Select_Bit(-1);  // the cached 0 is not written over the cleared store
    for (unsigned i = 0; i < 20; ++i) EXPECT_FALSE(bits.Is_True(i));
    // Here a cached value that outlived Set_All would show: writing the 0 back would clear bit 4
    // again.
    bits.Set_Bit(4, false);
    bits.Set_All();
    bits.Select_Bit(-1);
    for (unsigned i = 0; i < 20; ++i) EXPECT_TRUE(bits.Is_True(i));
}

TEST(BitVector, CopyCarriesTheCachedBit)
{
    BitVectorClass bits(12);
    bits.Clear();
    bits.Set_Bit(7, true);  // still only cached
    BitVectorClass copy(bits);
    EXPECT_TRUE(copy.Is_True(7));
    copy.Select_Bit(-1);
    EXPECT_EQ(copy.Store()[0], 0x80);
    BitVectorClass assigned(3);
    assigned.Set_Bit(1, true);
    // The assignment must replace the cached bit of the target as well; its pending 1 for bit 1
    // would otherwise end up in the new contents.
    assigned = bits;
    EXPECT_EQ(assigned.Length(), 12u);
    EXPECT_TRUE(assigned.Is_True(7));
    EXPECT_FALSE(assigned.Is_True(1));
}

struct Entry : ListNodeClass<Entry> {
    explicit Entry(int value) : Value(value) {}
    int Value;
};

std::vector<int> Walk(const ListClass<Entry>& list)
{
    std::vector<int> out;
    for (Entry* e = list.First(); e != nullptr; e = e->Next()) out.push_back(e->Value);
    return out;
}

TEST(ListNode, LinkUnlinkAndWalk)
{
    ListClass<Entry> list;
    EXPECT_TRUE(list.Is_Empty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    // The entries are declared after the list and so are destroyed before it, while the list they
    // unlink from still exists.
    Entry a(1), b(2), c(3);
    EXPECT_FALSE(a.Is_Linked());
    list.Add_Tail(b);
    list.Add_Head(a);
    list.Add_Tail(c);
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.Last()->Prev(), &b);
    // The first entry has no predecessor to show: Prev gives null and does not expose the list's
    // own FirstNode.
    EXPECT_EQ(a.Prev(), nullptr);
    b.Unlink();
    EXPECT_FALSE(b.Is_Linked());
    b.Unlink();  // an unlinked node is left alone
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3}));
    {
        Entry d(4);
        list.Add_Tail(d);
        EXPECT_EQ(Walk(list), (std::vector<int>{1, 3, 4}));
    }
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 3})) << "a destroyed node leaves its list";
    // Linking a node that is already in a list moves it: c leaves the tail and becomes the first
    // entry, without appearing twice.
    c.Link_After(&list.FirstNode);
    EXPECT_EQ(Walk(list), (std::vector<int>{3, 1}));
}

}  // namespace
