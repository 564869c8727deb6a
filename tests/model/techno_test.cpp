// The combat object record: construction, the small queries, the target and
// mission bookkeeping, and its saved record.
#include <gtest/gtest.h>

#include <vector>

#include "buildings/building.h"
#include "model/combatfixture.h"
#include "model/saveload.h"

namespace {

// Runs units and buildings of a small CombatWorld through single calls and compares their fields
// afterwards. House type 1 stands for World.Player and 2 for World.Enemy throughout, so the second
// constructor argument decides whose object it is. The record tests share one path: Walk with a
// writer gives the bytes, Walk with a reader fills an object from them, and Decode_Pointers then
// turns the stored references into live ones. Decode_Reset has to come before each decode, and
// Decode_Ok is asked after it.
class Technos : public ::testing::Test {
protected:
    CombatWorld World;
};

}  // namespace

TEST_F(Technos, ConstructionState)
{
    UnitClass* unit = new UnitClass(3, 1);
    EXPECT_EQ(unit->House, World.Player);
    EXPECT_TRUE(unit->IsOwnedByPlayer);
    EXPECT_TRUE(unit->IsRightBarrel);
    EXPECT_FALSE(unit->IsDiscoveredByPlayer || unit->IsOnLoan || unit->IsTethered || unit->CanCloak);
    // Fixed point with 8 fraction bits: raw 256 is 1.0, so a new unit's biases change nothing.
    EXPECT_EQ(unit->ArmorBias.Raw(), 256);
    EXPECT_EQ(unit->FirepowerBias.Raw(), 256);
    EXPECT_EQ(unit->Ammo, -1);
    EXPECT_EQ(unit->PurchasePrice, 0);
    EXPECT_EQ(unit->Target, TARGET_NONE);
    EXPECT_EQ(unit->Contact_With_Whom(), nullptr);
    EXPECT_EQ(unit->Cargo.How_Many(), 0);
    EXPECT_EQ(unit->Strength, 100);  // the type's full strength
    EXPECT_EQ(unit->Owner(), 1);
    EXPECT_EQ(unit->IdleTimer.Value(), 0u);

    UnitClass* enemy = new UnitClass(3, 2);
    EXPECT_FALSE(enemy->IsOwnedByPlayer);
    EXPECT_EQ(enemy->Owner(), 2);
    UnitClass* nobody = new UnitClass(3, 7);  // no house of type 7 exists
    // A house type that matches no house leaves the handle invalid, and Owner() then answers -1
    // instead of a house number.
    EXPECT_FALSE(nobody->House.Is_Valid());
    EXPECT_FALSE(nobody->IsOwnedByPlayer);
    EXPECT_EQ(nobody->Owner(), -1);
}

TEST_F(Technos, FlashKeepsTheLitBit)
{
    UnitClass* unit = new UnitClass(0, 1);
    unit->Flasher.IsLit = 1;
    unit->Set_Flash(200);
    // The count keeps seven bits: 200 - 128 = 72. The lit bit is set beforehand to prove that
    // writing the count does not spill into it or clear it.
    EXPECT_EQ(unit->Flasher.FlashCount, 72u);
    EXPECT_EQ(unit->Flasher.IsLit, 1u);
}

// The call returns the value after adding. From 0xFFFF the sum wraps to 0, so the next call gives
// 1 and not 65537.
TEST_F(Technos, TargetBonusCountsInSixteenBits)
{
    UnitClass* unit = new UnitClass(0, 1);
    unit->TargetBonus = 0xFFFF;
    EXPECT_EQ(unit->Increment_Target_Bonus(), 0);
    EXPECT_EQ(unit->Increment_Target_Bonus(), 1);
}

namespace {

// A type whose production time is known: 1000 frames before the house.
class TimedUnitType : public UnitTypeClass {
public:
    using UnitTypeClass::UnitTypeClass;
};

}  // namespace

TEST_F(Technos, BuildTimeSharedAmongFactories)
{
    UnitClass* unit = new UnitClass(0, 1);
    int base = unit->Techno_Type_Class().Production_Time();
    World.Player->BuildTimeBias = FixedClass::From_Raw(384);  // 1.5
    // The product is rounded to the nearest by adding half of 256 before the shift. A base of 101
    // gives (38784 + 128) >> 8 = 152, the exact product being 151.5.
    int biased = (base * 384 + 128) >> 8;
    EXPECT_EQ(unit->Build_Time(), biased);
    // Two factories halve the time that is already biased, in whole-number division: 152 frames
    // would become 76.
    World.Player->UnitFactories = 2;
    EXPECT_EQ(unit->Build_Time(), biased / 2);
    World.Player->InfantryFactories = 5;  // another kind's factories do not count
    EXPECT_EQ(unit->Build_Time(), biased / 2);
}

// Both houses get the same cost bias and both units the same type, so the refund share is the one
// thing that can make the two amounts differ.
TEST_F(Technos, RefundAppliesTheCostBiasAndForPeopleTheRefundShare)
{
    UnitTypeClass::Type_By_Index(0)->Cost = 1001;
    World.Player->CostBias = FixedClass::From_Raw(205);  // about 0.8
    World.Enemy->CostBias = FixedClass::From_Raw(205);
    UnitClass* mine = new UnitClass(0, 1);
    UnitClass* theirs = new UnitClass(0, 2);
    // 1001 x 205 = 205205, and (205205 + 128) >> 8 = 802, as the exact value of about 801.6 is
    // rounded to the nearest.
    int biased = (1001 * 205 + 128) >> 8;  // 801
    EXPECT_EQ(theirs->Refund_Amount(), biased);
    // The 128 that multiplies is RefundPercent in raw form, which the test expects to stand at 0.5
    // and does not set; the 128 added is the rounding half. The bias is applied and rounded first,
    // then the share is taken of the result.
    EXPECT_EQ(mine->Refund_Amount(), (biased * 128 + 128) >> 8);  // RefundPercent 0.5: 401, rounded up
}

TEST_F(Technos, AssignTargetTakesOnlyWhatCanBeAttacked)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* other = new UnitClass(1, 2);
    // The high byte of each axis is the cell and the low byte the place within it: cell 0x12,
    // 0x34, at its middle.
    unit->Coord = XY_Coord(0x1280, 0x3480);
    unit->Assign_Target(As_Target(other));
    EXPECT_EQ(unit->Target, As_Target(other));
    // Itself: its own cell.
    unit->Assign_Target(As_Target(unit));
    // A cell number is row times 128 plus column: 52 x 128 + 18 = 6674. Aiming at itself therefore
    // becomes aiming at the ground below it.
    EXPECT_EQ(unit->Target, Cell_As_Target(CELL(0x34 * 128 + 0x12)));
    // A dead object, a free slot: no target.
    other->Strength = 0;
    // The unit still fills its slot, so its strength of 0 is what refuses it. The refusal also
    // clears the cell target set before; the old target is not kept.
    unit->Assign_Target(As_Target(other));
    EXPECT_EQ(unit->Target, TARGET_NONE);
    // The target value is well formed, but no unit lives in slot 77: the slot's content is looked
    // up, not just the kind and number.
    unit->Assign_Target(Build_Target(RTTI_UNIT, 77));
    EXPECT_EQ(unit->Target, TARGET_NONE);
    // Cells as they are.
    unit->Assign_Target(Cell_As_Target(CELL(5)));
    EXPECT_EQ(unit->Target, Cell_As_Target(CELL(5)));
}

TEST_F(Technos, OverrideKeepsTheTargetAndRestoreGivesItBack)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* first = new UnitClass(1, 2);
    UnitClass* second = new UnitClass(2, 2);
    // The mission is set directly so that Override_Mission has a known one to put aside.
    unit->Mission = MISSION_GUARD;
    unit->Assign_Target(As_Target(first));
    // The current mission and target are put aside as a pair before the new ones take their place,
    // which is what lets Restore_Mission bring both back.
    unit->Override_Mission(MISSION_ATTACK, As_Target(second), TARGET_NONE);
    EXPECT_EQ(unit->SuspendedTarget, As_Target(first));
    EXPECT_EQ(unit->Target, As_Target(second));
    EXPECT_EQ(unit->SuspendedMission, MISSION_GUARD);
    ASSERT_TRUE(unit->Start_Queued_Mission());  // the attack begins
    // Restoring uses up the pair put aside, so the second call below finds nothing and answers
    // false.
    EXPECT_TRUE(unit->Restore_Mission());
    EXPECT_EQ(unit->Target, As_Target(first));
    // The old mission comes back through the queue. It does not become the current one until the
    // queued mission is started.
    EXPECT_EQ(unit->MissionQueue, MISSION_GUARD);

    // Nothing put aside: false, and the target stays.
    EXPECT_FALSE(unit->Restore_Mission());
    EXPECT_EQ(unit->Target, As_Target(first));
}

TEST_F(Technos, DetachForgetsTargetsAndTheContact)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* first = new UnitClass(1, 2);
    UnitClass* second = new UnitClass(2, 2);
    UnitClass* bystander = new UnitClass(3, 2);
    unit->Mission = MISSION_GUARD;
    unit->Assign_Target(As_Target(first));
    unit->Override_Mission(MISSION_ATTACK, As_Target(second), TARGET_NONE);
    ASSERT_TRUE(unit->Start_Queued_Mission());

    // An unrelated target leaves everything alone.
    unit->Detach(As_Target(bystander), true);
    // Passing true for an object that is neither target nor contact must change nothing, so the
    // second argument alone never drops a target.
    EXPECT_EQ(unit->Target, As_Target(second));
    EXPECT_EQ(unit->SuspendedMission, MISSION_GUARD);

    // The own target: dropped, and the mission put aside comes back.
    unit->Detach(As_Target(second), false);
    // Losing the target ends the attack: the same restore as in Restore_Mission follows, so the
    // unit does not stay on a mission with nothing to aim at.
    EXPECT_EQ(unit->MissionQueue, MISSION_GUARD);
    EXPECT_EQ(unit->Target, As_Target(first));

    // The target put aside, while a mission is put aside: both forgotten.
    unit->Override_Mission(MISSION_ATTACK, As_Target(second), TARGET_NONE);
    // By now first is the target put aside and second the current one. The suspended mission goes
    // together with its target; kept alone, it could be restored later with nothing to act on.
    unit->Detach(As_Target(first), false);
    EXPECT_EQ(unit->SuspendedMission, MISSION_NONE);
    EXPECT_EQ(unit->SuspendedTarget, TARGET_NONE);

    // The radio contact leaving altogether: "Over and out.".
    ASSERT_EQ(unit->Transmit_Message(RADIO_HELLO, bystander), RADIO_ROGER);
    // With false the object merely stops being a target, so the radio link stays. With true it is
    // leaving, and the link is cut at both ends; a pointer left on either side would outlive the
    // object it names.
    unit->Detach(As_Target(bystander), false);
    EXPECT_EQ(unit->Contact_With_Whom(), bystander);
    unit->Detach(As_Target(bystander), true);
    EXPECT_EQ(unit->Contact_With_Whom(), nullptr);
    EXPECT_EQ(bystander->Contact_With_Whom(), nullptr);
}

TEST_F(Technos, HaltDropsEverything)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* other = new UnitClass(1, 2);
    unit->Assign_Target(As_Target(other));
    // The greeting must be answered with RADIO_ROGER to set up the link; without that, the null
    // contacts checked below would prove nothing.
    ASSERT_EQ(unit->Transmit_Message(RADIO_HELLO, other), RADIO_ROGER);
    unit->Destination = As_Target(other);
    unit->Halt_All_Activity();
    EXPECT_EQ(unit->Target, TARGET_NONE);
    EXPECT_EQ(unit->Destination, TARGET_NONE);
    EXPECT_EQ(unit->Contact_With_Whom(), nullptr);
    // Halting also clears the other unit's side of the link, not just its own.
    EXPECT_EQ(other->Contact_With_Whom(), nullptr);
}

TEST_F(Technos, SmallQueries)
{
    UnitClass* unit = new UnitClass(0, 1);
    UnitClass* enemy = new UnitClass(0, 2);
    EXPECT_TRUE(unit->Can_Player_Move());
    EXPECT_FALSE(enemy->Can_Player_Move());
    EXPECT_FALSE(unit->Can_Repair());  // only buildings
    unit->IdleTimer = 5;
    EXPECT_FALSE(unit->Idle_Action());
    // The timer runs by the global Frame, so moving that on by 5 runs it out without any game
    // logic being called.
    Frame += 5;
    EXPECT_TRUE(unit->Idle_Action());
    unit->IdleTimer.Stop();
    EXPECT_TRUE(unit->Idle_Action());  // stopped with nothing left

    // Starts at a value other than 0 to show that the call writes the cell.
    CELL cell = 77;
    // The qualified name calls the TechnoClass body itself, past any override in a derived class.
    EXPECT_EQ(unit->TechnoClass::Best_Load_Direction(enemy, cell), 0);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(unit->Pip_Fill_Count(), 0);
    EXPECT_EQ(unit->Load_Ratio().Raw(), 0);

    unit->Strength = 10;
    unit->Restore_Full_Strength();
    EXPECT_EQ(unit->Strength, 100);
}

TEST_F(Technos, BuildingsRepairBelowFullStrength)
{
    // Set before the building is made, because construction takes the starting strength from the
    // type.
    BuildingTypeClass::Type_By_Index(17)->MaxStrength = 400;  // POWR
    BuildingClass* power = new BuildingClass(17, 1);
    EXPECT_EQ(power->Strength, 400);
    EXPECT_FALSE(power->Can_Repair());
    power->Strength = 399;
    EXPECT_TRUE(power->Can_Repair());
    // The building is still one point short of full strength here, so the type's flag alone turns
    // the answer to false.
    BuildingTypeClass::Type_By_Index(17)->IsRepairable = false;
    EXPECT_FALSE(power->Can_Repair());
}

TEST_F(Technos, RadarShowsWhatThePlayerMaySee)
{
    UnitClass* mine = new UnitClass(0, 1);
    UnitClass* theirs = new UnitClass(0, 2);
    UnitClass* jammer = new UnitClass(9, 2);
    UnitClass* my_jammer = new UnitClass(9, 1);
    EXPECT_TRUE(mine->Shows_On_Radar());
    EXPECT_TRUE(theirs->Shows_On_Radar());
    // The same type is hidden when the enemy owns it and shown when the player does.
    EXPECT_FALSE(jammer->Shows_On_Radar());
    EXPECT_TRUE(my_jammer->Shows_On_Radar());
    theirs->CloakState = CLOAKED;
    EXPECT_FALSE(theirs->Shows_On_Radar());
    // Allies has one bit for each house, and bit 1 is the player's. The bit is set in the owner's
    // mask, and that side alone is enough to show the vehicle.
    World.Enemy->Allies |= 1u << 1;
    EXPECT_TRUE(theirs->Shows_On_Radar());  // an ally's cloaked vehicle shows
    // Unlike cloaking or the jammer type, this flag hides the vehicle even from its own player.
    UnitTypeClass::Type_By_Index(0)->IsInvisible = true;
    EXPECT_FALSE(mine->Shows_On_Radar());
}

// --- the saved record ---

namespace {

// Writes the unit with the same Walk that later reads it, so the order of fields is the same both
// ways. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::vector<uint8_t> Record_Of(UnitClass* unit)
{
    RecordWriter writer;
    unit->Walk(writer);
    EXPECT_TRUE(writer.Ok()) << writer.Error_Text();
    return writer.Data();
}

}  // namespace

TEST_F(Technos, RecordSizesFollowTheLayers)
{
    UnitClass* unit = new UnitClass(0, 1);
    InfantryClass* infantry = new InfantryClass(0, 1);
    VesselClass* vessel = new VesselClass(0, 1);
    AircraftClass* aircraft = new AircraftClass(0, 1);
    BuildingClass* building = new BuildingClass(0, 1);
    // Sets the size of the record as measured against the constant each class declares. A field
    // added to a walk without changing the constant fails here.
    EXPECT_EQ(Record_Size(*unit), UnitClass::RecordSize);
    EXPECT_EQ(Record_Size(*infantry), InfantryClass::RecordSize);
    EXPECT_EQ(Record_Size(*vessel), VesselClass::RecordSize);
    EXPECT_EQ(Record_Size(*aircraft), AircraftClass::RecordSize);
    EXPECT_EQ(Record_Size(*building), BuildingClass::RecordSize);
    // Each difference leaves just the bytes a layer adds to the one below, so a failure points to
    // the layer that changed. From the object part to the end of DriveClass they add up to 16 + 7
    // + 144 + 114 + 26 = 307.
    EXPECT_EQ(MissionClass::RecordSize - ObjectClass::RecordSize, 16);
    EXPECT_EQ(RadioClass::RecordSize - MissionClass::RecordSize, 7);
    EXPECT_EQ(TechnoClass::RecordSize - RadioClass::RecordSize, 144);
    EXPECT_EQ(FootClass::RecordSize - TechnoClass::RecordSize, 114);
    EXPECT_EQ(DriveClass::RecordSize - FootClass::RecordSize, 26);
}

TEST_F(Technos, RecordRoundTrips)
{
    UnitClass* unit = new UnitClass(4, 2);
    UnitClass* other = new UnitClass(5, 1);
    unit->Mission = MISSION_HUNT;
    unit->MissionQueue = MISSION_GUARD;
    unit->MissionStatus = -3;
    unit->Assign_Target(As_Target(other));
    unit->ArchiveTarget = Cell_As_Target(CELL(300));
    ASSERT_EQ(unit->Transmit_Message(RADIO_HELLO, other), RADIO_ROGER);
    unit->IsTethered = 1;
    unit->IsPrimary = 1;
    // Bit 19 lies beyond sixteen bits, so a mask stored too narrowly would lose it.
    unit->DiscoveredBy = 1u << 2 | 1u << 19;
    unit->CloakState = UNCLOAKING;
    unit->ArmTimer = 17;
    unit->Ammo = 3;
    unit->PurchasePrice = 950;
    unit->PrimaryFacing.Set_Current(0x40);
    unit->PrimaryFacing.Set_Desired(0x80);
    unit->Door.Start_Opening(3, 5);
    unit->Flasher.FlashCount = 5;
    unit->Flasher.IsLit = 1;
    unit->FirepowerBias = FixedClass::From_Raw(300);
    unit->SpiedByMask = 0x00080001;
    unit->NavQueue[0] = Cell_As_Target(CELL(1000));
    unit->Path[0] = 2;
    unit->TrackNumber = 4;
    unit->TeleportOrigin = 0x12345678;
    std::vector<uint8_t> bytes = Record_Of(unit);
    ASSERT_EQ(int(bytes.size()), UnitClass::RecordSize);

    // Into a slot built by the load-time construction, as loading does.
    UnitClass* back = new UnitClass(0, 1);
    // Ends the object's life but keeps its memory, and with it the slot. The placement new that
    // follows builds the load-time object in the same place.
    back->~UnitClass();
    ::new (static_cast<void*>(back)) UnitClass(NoInitClass());
    RecordReader reader(bytes.data(), int(bytes.size()));
    back->Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    // Clears the result of earlier decoding, so that Decode_Ok speaks for this object alone.
    Decode_Reset();
    // The contact was stored as a reference and not as an address; it becomes a pointer again
    // here, which needs the other unit to be alive in its slot.
    back->Decode_Pointers();
    EXPECT_TRUE(Decode_Ok()) << Decode_Error();
    // Writing the restored unit again must give the same bytes, which covers the fields that are
    // not compared one by one.
    EXPECT_EQ(Record_Of(back), bytes);
    EXPECT_EQ(back->Contact_With_Whom(), other);
    EXPECT_EQ(back->House, World.Enemy);
    EXPECT_EQ(&back->Type_Class(), UnitTypeClass::Type_By_Index(4));
    EXPECT_EQ(back->Door.Current_Stage(), unit->Door.Current_Stage());
    // Compared with the original because equal bytes are not enough: a mask cut short in writing
    // would be cut the same way twice.
    EXPECT_EQ(back->DiscoveredBy, unit->DiscoveredBy);

}

TEST_F(Technos, DamagedRecordFieldsAreRefused)
{
    UnitClass* unit = new UnitClass(4, 2);
    std::vector<uint8_t> good = Record_Of(unit);
    // Offsets of single fields behind the object part.
    const int mission = ObjectClass::RecordSize;
    // A RecordSize includes all the layers below, so a layer's own bytes begin where the size of
    // the one beneath it ends. The radio part thus starts 16 bytes after the mission part.
    const int radio = MissionClass::RecordSize;
    const int techno = RadioClass::RecordSize;
    struct Case {
        const char* name;
        int offset;
        uint8_t value;
    } cases[] = {
        {"mission 23", mission, 23},
        {"queued mission 200", mission + 2, 200},
        {"last message 32", radio, 32},
        {"door state 4", techno + 4 + 17 + 5 + 18, 4},
        {"house 21", techno + 90 - 4, 21},
        {"cloak state 4", techno + 90, 4},
        {"track 14", DriveClass::RecordSize - 8, 14},
        {"vehicle type 14", DriveClass::RecordSize, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an intact copy and changes one byte, so a refusal can come from
        // that field alone.
        std::vector<uint8_t> bad = good;
        bad[size_t(c.offset)] = c.value;
        // A new unit for each case, as a refused record may leave the object partly filled.
        UnitClass* back = new UnitClass(0, 1);
        RecordReader reader(bad.data(), int(bad.size()));
        back->Walk(reader);
        // The reader refuses these values during the walk, before any pointer is decoded.
        EXPECT_FALSE(reader.Ok());
        delete back;
    }
    // A short record.
    UnitClass* back = new UnitClass(0, 1);
    // The bytes are all good but the last is withheld, so it is the length that fails.
    RecordReader reader(good.data(), int(good.size()) - 1);
    back->Walk(reader);
    EXPECT_FALSE(reader.Ok());
}

TEST_F(Technos, ReferencesToNothingRefuseTheLoad)
{
    UnitClass* unit = new UnitClass(4, 2);
    UnitClass* other = new UnitClass(5, 1);
    unit->Assign_Target(As_Target(other));
    ASSERT_EQ(unit->Transmit_Message(RADIO_HELLO, other), RADIO_ROGER);
    std::vector<uint8_t> bytes = Record_Of(unit);

    // Reads the intact record, lets the caller spoil one field while references are still in their
    // stored form, and then decodes. The spoiling must fall between the two steps, since decoding
    // is what is tested.
    auto decode_after = [&](auto damage) {
        UnitClass* back = new UnitClass(0, 1);
        RecordReader reader(bytes.data(), int(bytes.size()));
        back->Walk(reader);
        EXPECT_TRUE(reader.Ok());
        damage(back);
        Decode_Reset();
        back->Decode_Pointers();
        bool ok = Decode_Ok();
        delete back;
        return ok;
    };
    // The control case: with nothing spoiled the decode succeeds, so the failures below come from
    // the damage.
    EXPECT_TRUE(decode_after([](UnitClass*) {}));
    EXPECT_FALSE(decode_after([](UnitClass* back) { back->House.ID = 9; }));  // no house in slot 9
    EXPECT_FALSE(decode_after([&](UnitClass* back) { back->Target = Build_Target(RTTI_UNIT, 300); }));
    // Before decoding, the contact pointer holds a target number in place of an address. Unnoted()
    // gives access to that raw value, and the casts put another number in.
    EXPECT_FALSE(decode_after([&](UnitClass* back) {
        back->Radio.Unnoted() = reinterpret_cast<RadioClass*>(uintptr_t(Build_Target(RTTI_ANIM, 0)));  // not a combat object
    }));
    // A target kept for later that names a slot emptied since is forgotten,
    // not refused.
    UnitClass* back = new UnitClass(0, 1);
    RecordReader reader(bytes.data(), int(bytes.size()));
    back->Walk(reader);
    back->ArchiveTarget = Build_Target(RTTI_BUILDING, 3);
    Decode_Reset();
    back->Decode_Pointers();
    EXPECT_TRUE(Decode_Ok());
    EXPECT_EQ(back->ArchiveTarget, TARGET_NONE);
    // A missing building was forgotten above, but a missing house refuses the load even in the
    // same field.
    back->ArchiveTarget = Build_Target(RTTI_HOUSE, 12);  // no such house: damaged
    // The first decode has made this a real pointer. It is cleared so that the second decode does
    // not take the address for a stored number and fail for that reason.
    back->Radio = nullptr;
    Decode_Reset();
    back->Decode_Pointers();
    EXPECT_FALSE(Decode_Ok());
}
