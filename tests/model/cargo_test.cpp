// The cargo hold of a transport and the carry-over records of the objects
// that survive a won mission.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "model/cargo.h"
#include "model/combatfixture.h"
#include "model/saveload.h"

namespace {

// The world is built anew for each test, with house 1 as the player's and house 2 as the enemy's.
// Its destructor puts the frame counter, the player and the land table back.
class Cargo : public ::testing::Test {
protected:
    CombatWorld World;

    // The chain of a hold as object pointers, first first.
    static std::vector<ObjectClass*> Chain(const CargoClass& hold)
    {
        std::vector<ObjectClass*> chain;
        // The limit of 50 links makes a chain that loops fail the comparison instead of hanging
        // the test.
        for (ObjectClass* link = hold.First_Object(); link != nullptr && chain.size() < 50; link = link->Next) {
            chain.push_back(link);
        }
        return chain;
    }
};

}  // namespace

TEST_F(Cargo, AChainGoesInFrontInItsOrder)
{
    CargoClass hold;
    InfantryClass* old1 = new InfantryClass(0, 1);
    InfantryClass* old2 = new InfantryClass(0, 1);
    hold.Attach_Chain(old2);
    // Attaching puts the newcomer in front, so old2 followed by old1 gives the order old1, old2.
    hold.Attach_Chain(old1);
    ASSERT_EQ(hold.How_Many(), 2);

    InfantryClass* a = new InfantryClass(1, 1);
    InfantryClass* b = new InfantryClass(1, 1);
    InfantryClass* c = new InfantryClass(1, 1);
    // Linked by hand before the call: Attach_Chain follows Next from the object it is given, so
    // one call brings in all three and the count goes from 2 to 5.
    a->Next = b;
    b->Next = c;
    hold.Attach_Chain(a);
    EXPECT_EQ(hold.How_Many(), 5);
    EXPECT_EQ(Chain(hold), (std::vector<ObjectClass*>{a, b, c, old1, old2}));
    EXPECT_TRUE(hold.Is_Chain_Sound());

    EXPECT_EQ(hold.Detach_First(), a);
    // The link must be cleared on the way out, or the detached passenger would still lead to those
    // left in the hold.
    EXPECT_EQ(a->Next, nullptr);
    EXPECT_EQ(hold.How_Many(), 4);
    EXPECT_EQ(hold.First_Object(), b);
}

TEST_F(Cargo, EmptyHoldAndNull)
{
    CargoClass hold;
    EXPECT_EQ(hold.Detach_First(), nullptr);
    EXPECT_EQ(hold.How_Many(), 0);
    hold.Attach_Chain(nullptr);
    EXPECT_EQ(hold.How_Many(), 0);
    EXPECT_FALSE(hold.Is_Something_Attached());
}

TEST_F(Cargo, APassengerAlreadyInsideIsNotAttachedAgain)
{
    // Attaching it again would close the chain into a loop that every later
    // walk of the hold would follow for ever.
    CargoClass hold;
    InfantryClass* a = new InfantryClass(0, 1);
    InfantryClass* b = new InfantryClass(0, 1);
    hold.Attach_Chain(b);
    hold.Attach_Chain(a);
    hold.Attach_Chain(b);
    EXPECT_EQ(hold.How_Many(), 2);
    EXPECT_EQ(Chain(hold), (std::vector<ObjectClass*>{a, b}));
    EXPECT_TRUE(hold.Is_Chain_Sound());
}

TEST_F(Cargo, TheHoldTravelsWithItsTransport)
{
    UnitClass* carrier = new UnitClass(4, 1);  // APC
    InfantryClass* a = new InfantryClass(0, 1);
    InfantryClass* b = new InfantryClass(2, 1);
    carrier->Cargo.Attach_Chain(b);
    carrier->Cargo.Attach_Chain(a);

    RecordWriter writer;
    // Walk serves both directions: given a writer it saves the fields, given a reader it loads
    // them.
    carrier->Walk(writer);
    ASSERT_TRUE(writer.Ok());
    // Starts as another type with an empty hold, so the passengers found below can only have come
    // from the record.
    UnitClass* back = new UnitClass(0, 1);
    RecordReader reader(writer.Data().data(), writer.Size());
    back->Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    // Clears the decoding state first, so that Decode_Ok speaks for this object alone. The links
    // become pointers in Decode_Pointers, so the hold can be walked only after it. Since a and b
    // still exist, the first link decodes to a itself.
    Decode_Reset();
    back->Decode_Pointers();
    EXPECT_TRUE(Decode_Ok()) << Decode_Error();
    EXPECT_EQ(back->Cargo.How_Many(), 2);
    EXPECT_EQ(back->Cargo.First_Object(), a);
    EXPECT_TRUE(back->Cargo.Is_Chain_Sound());

    // A count that the chain does not hold is found out once the links are
    // decoded.
    back->Cargo.Quantity = 3;
    EXPECT_FALSE(back->Cargo.Is_Chain_Sound());
}

TEST_F(Cargo, CarryoverRecordsAVehicleAndMakesItAgain)
{
    UnitClass* unit = new UnitClass(3, 2);
    // The high half is y and the low half x, with the cell in the upper byte of each: row 5 and
    // column 10 give 5 * 128 + 10 = 650.
    unit->Coord = 0x05400A10;
    unit->Strength = 37;
    CarryoverClass record(unit);
    EXPECT_EQ(record.RTTI, RTTI_UNIT);
    EXPECT_EQ(record.Type, 3);
    EXPECT_EQ(record.Cell, 650);
    EXPECT_EQ(record.Strength, 37);
    EXPECT_EQ(record.House, 2);

    int before = Units.Count();
    // The return value is 0 here and also when nothing is made, so the heap count is what tells
    // the two apart.
    EXPECT_EQ(record.Create_Object(), 0);
    ASSERT_EQ(Units.Count(), before + 1);
    // The new vehicle is taken to be the last active one, which holds because nothing else was
    // made since the count.
    UnitClass* made = Units.Active_Ptr(Units.Count() - 1);
    EXPECT_EQ(&made->Type_Class(), UnitTypeClass::Type_By_Index(3));
    EXPECT_EQ(made->House, World.Enemy);
    EXPECT_EQ(made->Strength, 37);
}

TEST_F(Cargo, CarryoverOfNothingMakesNothing)
{
    CarryoverClass empty;
    EXPECT_EQ(empty.RTTI, RTTI_NONE);
    EXPECT_EQ(empty.House, -1);
    EXPECT_EQ(empty.Strength, 0);
    int units = Units.Count(), buildings = Buildings.Count(), infantry = Infantry.Count(), vessels = Vessels.Count();
    empty.Create_Object();

    // Records whose kind, type, house or cell names nothing (a damaged
    // saved game) make nothing either.
    struct Case {
        const char* name;
        RTTIType kind;
        int8_t type;
        CELL cell;
        int8_t house;
    } cases[] = {
        {"aircraft kind", RTTI_AIRCRAFT, 0, 650, 1},
        {"vehicle type 14", RTTI_UNIT, 14, 650, 1},
        {"negative type", RTTI_INFANTRY, -1, 650, 1},
        {"building type 84", RTTI_BUILDING, 84, 650, 1},
        {"house 20", RTTI_UNIT, 0, 650, 20},
        {"house of nobody", RTTI_UNIT, 0, 650, 7},
        {"no house", RTTI_VESSEL, 0, 650, -1},
        {"cell off the map", RTTI_UNIT, 0, -5, 1},
    };
    // Each row spoils one field and leaves the others usable, so a refusal can be put down to that
    // field. House 7 is refused because the world holds only houses 1 and 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryoverClass record;
        record.RTTI = c.kind;
        record.Type = c.type;
        record.Cell = c.cell;
        record.Strength = 50;
        record.House = c.house;
        EXPECT_EQ(record.Create_Object(), 0);
    }
    EXPECT_EQ(Units.Count(), units);
    EXPECT_EQ(Buildings.Count(), buildings);
    EXPECT_EQ(Infantry.Count(), infantry);
    EXPECT_EQ(Vessels.Count(), vessels);
}

TEST_F(Cargo, CarryoverStrengthStaysAlive)
{
    struct Case {
        int32_t recorded;
        int made;
    } cases[] = {{40, 40}, {0x10028, 40}, {0, 1}, {-5, 1}, {5000, 100}};
    // Vehicles have a maximum strength of 100 in this world. 0x10028 keeps its low 16 bits, 0x28 =
    // 40, rather than being capped at 100. 0 and -5 are raised to 1, so the object is not made
    // dead, and 5000 is held at 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        CarryoverClass record;
        record.RTTI = RTTI_UNIT;
        record.Type = 0;
        record.Cell = 100;
        record.Strength = c.recorded;
        record.House = 1;
        record.Create_Object();
        EXPECT_EQ(Units.Active_Ptr(Units.Count() - 1)->Strength, c.made);
    }
}

TEST_F(Cargo, CarryoverRecordIsTwentyOneBytesWithItsLinksZero)
{
    CarryoverClass list_head;
    UnitClass* unit = new UnitClass(3, 2);
    unit->Coord = 0x05400A10;
    // Two different bytes show the order in the record: the low byte 0x34 is written before 0x12.
    // The cell, 650 = 0x028A, goes out as 0x8A, 0x02 in the same way.
    unit->Strength = 0x1234;
    CarryoverClass record(unit);
    record.Add(list_head);  // linked: the links are still written as 0
    RecordWriter writer;
    record.Walk(writer);
    ASSERT_TRUE(writer.Ok());
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // links and table
                                           RTTI_UNIT, 3, 0x8A, 0x02, 0x34, 0x12, 0, 0, 2};
    EXPECT_EQ(writer.Data(), expected);

    CarryoverClass back;
    RecordReader reader(expected.data(), int(expected.size()));
    back.Walk(reader);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(back.Cell, 650);
    EXPECT_EQ(back.Get_Next(), nullptr);

    // One damaged field at a time.
    struct Case {
        // After the 12 zero bytes come the kind at 12, the type at 13, the cell at 14, four bytes
        // of strength at 16 and the house at 20. Writing 0x40 at 15 turns the cell into 0x408A =
        // 16522, past the last cell, 16383.
        int offset;
        uint8_t value;
    } cases[] = {{12, RTTI_AIRCRAFT}, {12, 99}, {13, 14}, {15, 0x40}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // A new copy for each case, so that damage from one row does not carry into the next.
        std::vector<uint8_t> bad = expected;
        bad[size_t(c.offset)] = c.value;
        CarryoverClass damaged;
        RecordReader bad_reader(bad.data(), int(bad.size()));
        damaged.Walk(bad_reader);
        EXPECT_FALSE(bad_reader.Ok());
    }
}
