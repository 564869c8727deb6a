// The aircraft types' table, their names, boxes, pips and cell lists, the
// data set's shapes and rules for them, and the aircraft record saved and
// read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/buffstraw.h"
#include "library/keyframe.h"
#include "model/qvini.h"
#include "model/saveload.h"
#include "support/bytepipes.h"
#include "support/testsupport.h"
#include "units/aircraftfixture.h"
#include "tools/datakit/aircraftart.h"
#include "tools/datakit/iniwriter.h"
#include "tools/datakit/settings.h"

namespace {

// Googletest builds a fresh fixture object for each test, so each one starts with its own
// AirWorld. The tests reach the houses, the stock gun and the placing helpers through it. The
// aircraft types themselves come from the static Type_By_Index, and several tests change them in
// place.
class AircraftTypes_ : public ::testing::Test {
protected:
    AirWorld World;
};

// Gives the whole file as bytes. A file that cannot be opened yields an empty vector, because the
// iterator over a failed stream equals the end iterator at once. The caller therefore checks for
// emptiness before it uses the data.
std::vector<uint8_t> Read_File(const std::string& path)
{
    // Binary mode keeps the bytes as stored; text mode could translate line ends on some platforms
    // and spoil a shape's offsets.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(AircraftTypes_, TheTypeTable)
{
    // The rows stand in order of type number, because the loop uses one index for both the row and
    // the type. A new aircraft type needs its row at the matching place, or the loop compares the
    // wrong pairs or reads past the table. Forward and Lateral are each checked against both the
    // primary and the secondary weapon's offset.
    struct Row {
        const char* Name;
        int Text;
        bool Plane, Rotor;
        int Frames, Forward, Lateral;
        bool Selectable;
        int Pad, Approach;
    } rows[] = {
        {"TRAN", 69, false, true, 32, 0, 0, true, 255, 255},  {"BADR", 400, true, false, 16, 0, 0, false, 255, 255},
        {"U2", 415, true, false, 16, 0, 0, false, 255, 255},  {"MIG", 401, true, false, 16, 32, 32, true, 16, 84},
        {"YAK", 402, true, false, 16, 32, 32, true, 16, 255}, {"HELI", 76, false, true, 32, 64, 0, true, 14, 255},
        {"HIND", 77, false, true, 32, 64, 0, true, 14, 255},
    };
    for (int number = 0; number < AIRCRAFT_COUNT; ++number) {
        const Row& r = rows[number];
        const AircraftTypeClass* type = AircraftTypeClass::Type_By_Index(number);
        // ASSERT rather than EXPECT, since all the checks below read through this pointer.
        ASSERT_NE(type, nullptr);
        SCOPED_TRACE(r.Name);
        EXPECT_STREQ(type->IniName, r.Name);
        EXPECT_EQ(type->Type, number);
        EXPECT_EQ(type->Full_Name(), r.Text);
        EXPECT_EQ(bool(type->IsPlane), r.Plane);
        EXPECT_EQ(bool(type->HasRotor), r.Rotor);
        EXPECT_EQ(type->FacingFrames, r.Frames);
        EXPECT_EQ(type->PrimaryForward, r.Forward);
        EXPECT_EQ(type->SecondaryForward, r.Forward);
        EXPECT_EQ(type->PrimarySideways, r.Lateral);
        EXPECT_EQ(type->SecondarySideways, r.Lateral);
        EXPECT_EQ(bool(type->IsSelectable), r.Selectable);
        EXPECT_EQ(type->PadBuilding, r.Pad);
        EXPECT_EQ(int(type->ApproachSpeed), r.Approach);
        // What every aircraft type shares.
        EXPECT_EQ(type->What_Am_I(), RTTI_AIRCRAFTTYPE);
        EXPECT_EQ(type->MovementKind, SPEED_WINGED);
        EXPECT_TRUE(type->IsTargetable);
        EXPECT_TRUE(type->IsLogicObject);
        EXPECT_TRUE(type->UsesCellLists);
        EXPECT_TRUE(type->IsBit1);
        EXPECT_FALSE(type->IsHarmlessSource);
        EXPECT_FALSE(type->IsImmune);
        EXPECT_FALSE(type->IsCrushable);
        EXPECT_FALSE(type->HasTurret);
        EXPECT_TRUE(type->IsRepairable);
        EXPECT_TRUE(type->IsRemappable);
        EXPECT_EQ(type->RemapKind, 1);
        EXPECT_EQ(type->MuzzleHeight, 0);
        // The one flag in this shared block that differs by type: it is set for the transport and
        // clear for the other six.
        EXPECT_EQ(bool(type->IsTransportBit1), number == AIRCRAFT_TRANSPORT);
    }
}

TEST_F(AircraftTypes_, NamesBoxesPipsAndCells)
{
    // The lookup ignores case: the lower-case name finds row 1 and the mixed-case one row 6. An
    // empty name, a name of another kind of object and a null pointer all give -1.
    EXPECT_EQ(AircraftTypeClass::Type_From_Name("badr"), 1);
    EXPECT_EQ(AircraftTypeClass::Type_From_Name("Hind"), 6);
    EXPECT_EQ(AircraftTypeClass::Type_From_Name(""), -1);
    EXPECT_EQ(AircraftTypeClass::Type_From_Name("E1"), -1);
    EXPECT_EQ(AircraftTypeClass::Type_From_Name(nullptr), -1);
    // The count itself is the first number past the table, and it must give null rather than a
    // stray entry.
    EXPECT_EQ(AircraftTypeClass::Type_By_Index(AIRCRAFT_COUNT), nullptr);

    for (int number = 0; number < AIRCRAFT_COUNT; ++number) {
        int w = 0, h = 0;
        AircraftTypeClass::Type_By_Index(number)->Pixel_Size(w, h);
        // Two box sizes exist: 56 by 56 for the Badger and 21 by 20 for the rest.
        EXPECT_EQ(w, number == AIRCRAFT_BADGER ? 56 : 21);
        EXPECT_EQ(h, number == AIRCRAFT_BADGER ? 56 : 20);
    }

    // Unarmed, the transport shows its passenger places; armed types 5.
    AircraftTypeClass* transport = AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT);
    transport->Passengers = 5;
    EXPECT_EQ(transport->Pip_Count(), 5);
    transport->Passengers = 3;
    EXPECT_EQ(transport->Pip_Count(), 3);
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 12);
    EXPECT_EQ(AircraftTypeClass::Type_By_Index(AIRCRAFT_HIND)->Pip_Count(), 5);
    // Arming the HIND type changes that type alone, so the HELI beside it still shows no pips.
    EXPECT_EQ(AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->Pip_Count(), 0);

    const AircraftTypeClass* heli = AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI);
    // Creating an aircraft straight at a cell is refused, and the empty heap shows that no
    // half-made object stays behind.
    EXPECT_FALSE(heli->Create_At_Cell(FightWorld::Cell(20, 20), World.Player->Type_Number()));
    EXPECT_EQ(Aircraft.Count(), 0);
    const int16_t* own = heli->Occupied_Cells();
    EXPECT_EQ(own[0], 0);
    EXPECT_EQ(own[1], REFRESH_EOL);
    // Offsets are differences between cell numbers on a map 128 cells wide: -128 is the cell
    // above, 1 the one to the right, 127 the one below and to the left. Together they are the
    // eight neighbours without the centre, which the occupied list holds. The order is checked
    // too, and the ninth entry is the end mark that walkers of the list rely on.
    const int16_t expected[] = {-127, -128, -129, -1, 1, 127, 128, 129, REFRESH_EOL};
    const int16_t* around = heli->Overlapped_Cells();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(around[i], expected[i]);
}

TEST_F(AircraftTypes_, OnlyTypesWithABodyAreOfferedToTheEditor)
{
    // The choice list asks whether a type has image data at all, so a pointer to a single byte is
    // enough; the byte is never drawn.
    static const uint8_t fake[1] = {};
    AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->ImageData = fake;
    AircraftTypeClass::Type_By_Index(AIRCRAFT_U2)->ImageData = fake;
    Map.Clear_Choice_List();
    AircraftTypeClass::Add_All_To_Choice_List();
    ASSERT_EQ(Map.Choice_List().size(), 2u);
    // The U2 comes first although the HELI was given its body first: the list follows the type
    // numbers, 2 before 5.
    EXPECT_EQ(Map.Choice_List()[0], AircraftTypeClass::Type_By_Index(AIRCRAFT_U2));
    EXPECT_EQ(Map.Choice_List()[1], AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI));
    Map.Clear_Choice_List();
    // The types are reached through a static lookup, so the fake pointer is taken off again before
    // any other code could draw from it.
    for (int number = 0; number < AIRCRAFT_COUNT; ++number) AircraftTypeClass::Type_By_Index(number)->ImageData = nullptr;
}

TEST_F(AircraftTypes_, TheDataSetDrawsEveryAircraftAndBothRotors)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(datakit::Write_Aircraft_Shapes(dir.Path()));
    // Planes have 16 rotation frames. The three rotor types have 36: the 32 rotation frames and
    // four more, which start at the number where Shape_Number begins to count the door's stages.
    // Each rotor file holds 12.
    struct Shape {
        const char* File;
        int Frames;
    } shapes[] = {{"TRAN.SHP", 36}, {"BADR.SHP", 16}, {"U2.SHP", 16}, {"MIG.SHP", 16}, {"YAK.SHP", 16},
                  {"HELI.SHP", 36}, {"HIND.SHP", 36}, {"LROTOR.SHP", 12}, {"RROTOR.SHP", 12}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.File);
        std::vector<uint8_t> bytes = Read_File(dir.File(s.File));
        // Stops here when the file is missing, since Keyframe_Count would otherwise be handed the
        // data pointer of an empty vector.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Keyframe_Count(bytes.data()), s.Frames);
    }
}

TEST_F(AircraftTypes_, TheDataSetRulesArmAndCrewThem)
{
    // Held in a local so that the pointer given to the straw stays good while Parse reads from it.
    std::string text = datakit::Rules_Ini().Text();
    QVINIClass rules;
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_TRUE(rules.Parse(straw));
    // Every weapon the rules name, as the game's maxima allow.
    WeaponTypes.Set_Capacity(WEAPON_COUNT);
    WeaponTypeClass::Create_All();
    // The order matters: room for the weapons, the weapon types, their rules, and then the
    // aircraft sections. An aircraft's Primary is a pointer to a weapon type, so the weapons have
    // to exist before a section can name one.
    Read_Weapon_Rules(rules);
    for (int number = 0; number < AIRCRAFT_COUNT; ++number) {
        AircraftTypeClass* type = AircraftTypeClass::Type_By_Index(number);
        SCOPED_TRACE(type->IniName);
        ASSERT_TRUE(type->Read_Rules_Section(rules));
        // The checks ask for more than zero instead of exact figures, so the data set can be
        // rebalanced without touching this test.
        EXPECT_GT(type->MaxStrength, 0);
        EXPECT_GT(type->MaxSpeed, 0);
        EXPECT_GT(type->ROT, 0);
        EXPECT_GT(type->Cost, 0);
        EXPECT_NE(type->OwnerHouses, 0u);
    }
    const AircraftTypeClass* transport = AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT);
    EXPECT_EQ(transport->Primary, nullptr);
    EXPECT_EQ(transport->Passenger_Capacity(), 5);
    EXPECT_GT(transport->Sight, 0);
    EXPECT_TRUE(transport->IsCrewed);
    const AircraftTypeClass* spy = AircraftTypeClass::Type_By_Index(AIRCRAFT_U2);
    ASSERT_NE(spy->Primary, nullptr);
    EXPECT_TRUE(spy->Primary->IsCamera);
    const AircraftTypeClass* badger = AircraftTypeClass::Type_By_Index(AIRCRAFT_BADGER);
    ASSERT_NE(badger->Primary, nullptr);
    // Weapon and projectile are asserted one after the other because each pointer is followed in
    // the next line.
    ASSERT_NE(badger->Primary->Projectile, nullptr);
    EXPECT_TRUE(badger->Primary->Projectile->IsParachuted);
    for (int armed : {AIRCRAFT_MIG, AIRCRAFT_YAK, AIRCRAFT_HELI, AIRCRAFT_HIND}) {
        const AircraftTypeClass* type = AircraftTypeClass::Type_By_Index(armed);
        SCOPED_TRACE(type->IniName);
        EXPECT_TRUE(type->IsArmed);
        EXPECT_GT(type->MaxAmmo, 0);
        EXPECT_TRUE(type->IsCrewed);
    }
    EXPECT_GT(AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->Sight, 0);
}

TEST_F(AircraftTypes_, ANewAircraftIsAirborneWithItsTypesValues)
{
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 12);
    // The constructor alone is under test here. It copies the type's values, such as the 12 rounds
    // set just above, and leaves the aircraft in limbo, so it can be deleted without being taken
    // off the map.
    AircraftClass* hind = new AircraftClass(AIRCRAFT_HIND, World.Enemy->Type_Number());
    ASSERT_NE(hind, nullptr);
    EXPECT_EQ(hind->What_Am_I(), RTTI_AIRCRAFT);
    EXPECT_EQ(hind->Height, FLIGHT_LEVEL);
    EXPECT_EQ(hind->Ammo, 12);
    EXPECT_EQ(hind->Strength, 60);
    EXPECT_EQ(hind->AttackPasses, 1);
    EXPECT_FALSE(hind->IsLanding);
    EXPECT_FALSE(hind->IsTakingOff);
    EXPECT_EQ(hind->Destination, TARGET_NONE);
    // The same gun on both weapons makes a two-shooter: no alternate muzzle.
    EXPECT_FALSE(hind->IsRightBarrel);
    EXPECT_TRUE(hind->IsInLimbo);
    delete hind;
}

TEST_F(AircraftTypes_, TheRecordIsSavedAndReadBack)
{
    // Height 99 and facing 96, like the values set below, are unusual and differ from one another,
    // so a field that is skipped or swapped in the record shows up as a wrong number.
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 30, 40, 99, 96);
    ASSERT_NE(heli, nullptr);
    heli->IsLanding = 1;
    heli->AttackPasses = 3;
    heli->IsParadrop = true;
    // Sets the wanted facing and leaves the current one at 96, so the record has to carry both
    // halves of the turn.
    heli->BodyFacing.Set_Desired(200);
    heli->Flight.Remainder = 7;
    heli->Flight.Speed = 21;
    heli->SightTimer = 9;

    RecordWriter writer;
    heli->Walk(writer);
    // Ties the record's length to the constant. A field added to Walk without a matching change to
    // RecordSize fails here.
    ASSERT_EQ(writer.Size(), AircraftClass::RecordSize);
    const std::vector<uint8_t> bytes = writer.Data();

    alignas(AircraftClass) unsigned char memory[sizeof(AircraftClass)];
    // The global placement new bypasses any allocator of the class, so the copy lives in the local
    // buffer and not in the aircraft heap. The NoInitClass constructor is the one for objects
    // whose fields are then filled by Walk. No destructor is run on the copy.
    AircraftClass* copy = ::new (memory) AircraftClass(NoInitClass());
    RecordReader reader(bytes.data(), int(bytes.size()));
    copy->Walk(reader);
    ASSERT_TRUE(reader.Ok());
    // Reading must use up exactly what writing produced; the same Walk serves both directions.
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_EQ(copy->Class.ID, AIRCRAFT_HELI);
    EXPECT_EQ(copy->Height, 99);
    EXPECT_TRUE(copy->IsLanding);
    EXPECT_FALSE(copy->IsTakingOff);
    EXPECT_EQ(copy->AttackPasses, 3);
    EXPECT_TRUE(copy->IsParadrop);
    EXPECT_EQ(copy->BodyFacing.Current_Facing(), 96);
    EXPECT_EQ(copy->BodyFacing.Desired_Facing(), 200);
    EXPECT_EQ(copy->Flight.Remainder, 7);
    EXPECT_EQ(copy->Flight.Speed, 21);
    EXPECT_EQ(copy->SightTimer.Value(), 9u);
    EXPECT_EQ(copy->Coord, heli->Coord);

    // A record naming a type that does not exist is refused.
    std::vector<uint8_t> bad = bytes;
    RecordWriter probe;
    FootClass* foot = heli;
    // The qualified call runs the base class's Walk instead of the override, so the probe's size
    // tells where the aircraft's own fields begin. The 5 added below is counted from there and
    // depends on the order in which AircraftClass walks its fields.
    foot->FootClass::Walk(probe);
    // The count is the smallest number that names no type, so this also tests the edge of the
    // range check.
    bad[probe.Size() + 5] = AIRCRAFT_COUNT;
    AircraftClass* broken = ::new (memory) AircraftClass(NoInitClass());
    RecordReader bad_reader(bad.data(), int(bad.size()));
    broken->Walk(bad_reader);
    EXPECT_FALSE(bad_reader.Ok());
}

TEST_F(AircraftTypes_, BodyFramesFollowTheBodyAndTheDoor)
{
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 30, 30, FLIGHT_LEVEL);
    AircraftClass* mig = World.Place_Aircraft(AIRCRAFT_MIG, World.Enemy, 40, 30, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(mig, nullptr);
    // Frames run counter-clockwise: 32 steps for helicopters, 16 for planes.
    struct Case {
        int Facing, Heli, Plane;
    } cases[] = {{0, 0, 0}, {64, 24, 12}, {128, 16, 8}, {192, 8, 4}, {8, 31, 15}, {248, 1, 0}, {120, 17, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Facing);
        heli->BodyFacing.Set_Current(uint8_t(c.Facing));
        mig->BodyFacing.Set_Current(uint8_t(c.Facing));
        EXPECT_EQ(heli->Shape_Number(), c.Heli);
        EXPECT_EQ(mig->Shape_Number(), c.Plane);
    }
    // The door's stages follow the 32 rotation frames.
    heli->Door.Start_Opening(5, 4);
    // The facing is still 120, which gave frame 17 above, so an open door takes precedence over
    // the rotation.
    EXPECT_EQ(heli->Shape_Number(), 32 + heli->Door.Current_Stage());
}

TEST_F(AircraftTypes_, TheBomberRedrawsTwentyFiveCellsInTheAirOthersFifteen)
{
    // Counts the entries ahead of the end mark, so it needs a list that is properly ended.
    auto count = [](const int16_t* list) {
        int n = 0;
        while (list[n] != REFRESH_EOL) ++n;
        return n;
    };
    AircraftClass* badger = World.Place_Aircraft(AIRCRAFT_BADGER, World.Enemy, 30, 30, FLIGHT_LEVEL);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 40, 30, FLIGHT_LEVEL);
    AircraftClass* landed = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 50, 30, 0);
    ASSERT_NE(badger, nullptr);
    ASSERT_NE(heli, nullptr);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(count(badger->Overlap_List()), 25);
    EXPECT_EQ(count(heli->Overlap_List()), 15);
    // On the ground, its eight neighbours; asked for a redraw, the 15 again.
    EXPECT_EQ(count(landed->Overlap_List()), 8);
    EXPECT_EQ(count(landed->Overlap_List(true)), 15);
    // The transport stands facing north on the ground, the attack
    // helicopters north-east, planes east.
    EXPECT_EQ(World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Enemy, 60, 30, 0)->Landing_Facing(), 0);
    EXPECT_EQ(landed->Landing_Facing(), 32);
    EXPECT_EQ(badger->Landing_Facing(), 64);
}

TEST_F(AircraftTypes_, TheHeapSavesAndLoadsItsAircraft)
{
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 30, 40, FLIGHT_LEVEL, 64);
    ASSERT_NE(heli, nullptr);
    heli->Assign_Destination(Cell_As_Target(FightWorld::Cell(50, 50)));
    heli->IsLanding = 1;
    heli->Height = 120;
    heli->AttackPasses = 2;
    // Copied now because the aircraft is released before the comparison, after which its pointer
    // must not be used.
    const COORDINATE where = heli->Coord;

    // Pointers are coded before saving and decoded after loading, since an address means nothing
    // in a later heap.
    Aircraft.Code_Pointers();
    VectorPipe pipe;
    ASSERT_TRUE(Aircraft.Save(pipe));
    // One aircraft makes two four-byte values and a single record, with nothing between or after
    // them.
    ASSERT_EQ(pipe.Bytes.size(), size_t(4 + 4 + AircraftClass::RecordSize));
    // Gone from the game, then read back into the empty heap.
    for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
    Logic.Clear();
    Aircraft.Release_All();
    VectorStraw straw(pipe.Bytes);
    std::string error;
    ASSERT_TRUE(Aircraft.Load(straw, &error)) << error;
    // Clears the result of earlier decoding, so that Decode_Ok below speaks for this heap alone.
    Decode_Reset();
    ASSERT_TRUE(Aircraft.Decode_Pointers());
    ASSERT_TRUE(Decode_Ok()) << Decode_Error();
    ASSERT_EQ(Aircraft.Count(), 1);
    AircraftClass* loaded = Aircraft.Active_Ptr(0);
    // Compared by address: the loaded aircraft must refer to the live type object, not to an equal
    // copy.
    EXPECT_EQ(&loaded->Type_Class(), AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI));
    EXPECT_EQ(loaded->Coord, where);
    EXPECT_EQ(loaded->Height, 120);
    EXPECT_TRUE(loaded->IsLanding);
    EXPECT_EQ(loaded->AttackPasses, 2);
    EXPECT_EQ(loaded->Destination, Cell_As_Target(FightWorld::Cell(50, 50)));
    EXPECT_EQ(loaded->Owner(), World.Enemy->Type_Number());
    // It is in no list of this test's game: it leaves as from limbo.
    loaded->IsInLimbo = 1;
}
