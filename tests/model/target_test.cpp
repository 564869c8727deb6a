#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "heapfixture.h"
#include "model/target.h"

namespace {

// A target written into a packed record at an odd offset, as in the data
// bytes of a command event.
struct Packed {
    unsigned char Bytes[7];
    explicit Packed(TARGET target)
    {
        std::memset(Bytes, 0xEE, sizeof(Bytes));
        for (int i = 0; i < 4; i++) Bytes[1 + i] = uint8_t(target >> (8 * i));
    }
    const void* At() const { return Bytes + 1; }
};

}  // namespace

TEST(Target, MakingCellTargets)
{
    struct Case {
        TARGET made, expected;
    } cases[] = {
        {Cell_As_Target(0), 0x09008008},
        {Cell_As_Target(129), 0x09018018},               // x 1, y 1
        {Cell_As_Target(16383), 0x097F87F8},             // the last cell
        {Fine_Coord_As_Target(0x12345678), 0x09123567},
        {Fine_Coord_As_Target(0x00800080), 0x09008008},  // a cell centre
        {Fine_Coord_As_Target(0xFFFFFFFF), 0x09FFFFFF},  // masked to 24 bits
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.expected) << std::hex << c.expected;
}

TEST(Target, DecodingCellTargets)
{
    struct Case {
        TARGET target;
        COORDINATE coord;
    } cases[] = {
        // The fine point is the centre of its 16-lepton square: 8 leptons past
        // the cell centre for a cell's target.
        {0x09008008, 0x00880088},
        {0x09123567, 0x12385678},
        // A plain cell target read as a fine point gives the wrong point.
        {0x09000081, 0x00080818},
        {TARGET_NONE, 0},
        {0x00001234, 0},  // kind 0 names nothing, whatever the ID
    };
    for (const Case& c : cases) EXPECT_EQ(As_Coord(c.target), c.coord) << std::hex << c.target;
    // Read as a move target, the plain cell target is the centre of cell (1, 1).
    EXPECT_EQ(As_Move_Coord(0x09000081), 0x01800180u);
    EXPECT_EQ(As_Move_Coord(TARGET_NONE), 0u);
    EXPECT_EQ(As_Move_Coord(0x00000081), 0u);
    EXPECT_EQ(As_Cell_Number(TARGET_NONE), 0);  // not -1: callers test the target first
    EXPECT_EQ(As_Cell_Number(Cell_As_Target(650)), 650);
    EXPECT_EQ(Target_Distance(Cell_As_Target(0), Cell_As_Target(2)), 512);
}

TEST(Target, FinePointsRoundTripToSixteenLeptons)
{
    for (COORDINATE coord : {0x12345678u, 0x00000000u, 0x7FFF7FFFu, 0x0A0F3C01u, 0x40804080u}) {
        COORDINATE back = As_Coord(Fine_Coord_As_Target(coord));
        EXPECT_EQ(Coord_X(back), (Coord_X(coord) & ~15) + 8) << std::hex << coord;
        EXPECT_EQ(Coord_Y(back), (Coord_Y(coord) & ~15) + 8) << std::hex << coord;
        EXPECT_EQ(Cell_Of_Coord(back), Cell_Of_Coord(coord));
    }
    for (CELL cell : {CELL(0), CELL(1), CELL(650), CELL(16383)}) EXPECT_EQ(As_Cell_Number(Cell_As_Target(cell)), cell);
}

TEST(Target, PlainCellTargetsNameMapCells)
{
    GameHeaps heaps;
    EXPECT_EQ(As_Cell(Build_Target(RTTI_CELL, 5)), nullptr);  // no cells yet
    Map.Alloc_Cells();
    for (CELL cell : {CELL(0), CELL(129), CELL(16383)}) {
        TARGET target = Cell_Object_As_Target(&Map[cell]);
        EXPECT_EQ(target, Build_Target(RTTI_CELL, uint32_t(cell)));
        EXPECT_EQ(As_Cell(target), &Map[cell]);
        EXPECT_EQ(As_Move_Coord(target), Map[cell].Cell_Coord());
    }
    EXPECT_EQ(Cell_Object_As_Target(nullptr), TARGET_NONE);
    // A fine target read as a plain one gives the cell of its low 16 bits,
    // not the cell its point lies in.
    TARGET fine = Fine_Coord_As_Target(XY_Coord(0x0100, 0));  // a point in cell 1
    EXPECT_EQ(As_Cell(fine), &Map[16]);
    // Numbers that name no cell of the map give none.
    EXPECT_EQ(As_Cell(Cell_As_Target(0)), nullptr);  // low 16 bits 0x8008: negative
    EXPECT_EQ(As_Cell(0x09004000), nullptr);          // 16384
    EXPECT_EQ(As_Cell(0x05000001), nullptr);          // not a cell kind
    EXPECT_EQ(As_Move_Coord(0x09004000), 0u);
    EXPECT_EQ(As_Move_Coord(0x09FFFFFF), 0u);
    // A fine point beyond the map's edge gives no coordinate.
    EXPECT_EQ(As_Coord(Build_Target(RTTI_CELL, 0x800)), 0u);
    EXPECT_EQ(As_Coord(Build_Target(RTTI_CELL, 0x800000)), 0u);
    EXPECT_EQ(As_Coord(Build_Target(RTTI_CELL, 0x7FF7FF)), XY_Coord(0x7FF8, 0x7FF8));
}

TEST(Target, EveryObjectKindRoundTrips)
{
    GameHeaps heaps;
    struct Kind {
        const char* name;
        std::function<ObjectClass*()> make;
        std::function<ObjectClass*(TARGET)> decode;  // the kind's own decoder, null when it has none
        bool map_object;                             // As_Object gives it
        bool techno;
        bool spare = true;  // the heap has room for a second object
    } kinds[] = {
        {"aircraft", [] { return new AircraftClass(0, 0); }, [](TARGET t) { return As_Aircraft(t); }, true, true},
        {"anim", [] { return new AnimClass; }, [](TARGET t) { return As_Anim(t); }, true, false},
        {"building", [] { return new BuildingClass(0, 0); }, [](TARGET t) { return As_Building(t); }, true, true},
        {"bullet", [] { return new BulletClass; }, [](TARGET t) { return As_Bullet(t); }, true, false},
        {"infantry", [] { return new InfantryClass(0, 0); }, [](TARGET t) { return As_Infantry(t); }, true, true},
        {"terrain", [] { return new TerrainClass; }, nullptr, true, false},
        {"unit", [] { return new UnitClass(0, 0); }, [](TARGET t) { return As_Unit(t); }, true, true},
        {"vessel", [] { return new VesselClass(0, 0); }, [](TARGET t) { return As_Vessel(t); }, true, true},
        {"overlay", [] { return new OverlayClass; }, nullptr, false, false, false},
        {"smudge", [] { return new SmudgeClass; }, nullptr, false, false, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        ObjectClass* spare = kind.spare ? kind.make() : nullptr;  // then the object has ID 1
        ObjectClass* object = kind.make();
        ASSERT_NE(object, nullptr);
        object->Coord = XY_Coord(0x1080, 0x2080);
        object->Height = 0x40;
        TARGET target = As_Target(object);
        EXPECT_EQ(Target_Kind(target), object->What_Am_I());
        EXPECT_EQ(Target_Value(target), uint32_t(object->ID));
        EXPECT_EQ(object->ID, kind.spare ? 1 : 0);
        if (kind.decode) {
            EXPECT_EQ(kind.decode(target), object);
            EXPECT_EQ(kind.decode(As_Target(spare)), spare);
        }
        Packed packed(target);
        EXPECT_EQ(Packed_As_Object(packed.At()), object);
        EXPECT_EQ(As_Object(target), kind.map_object ? object : nullptr);
        EXPECT_EQ(As_Techno(target) != nullptr, kind.techno);
        EXPECT_EQ(Packed_As_Techno(packed.At()) != nullptr, kind.techno);
        if (kind.techno) {
            EXPECT_EQ(static_cast<ObjectClass*>(As_Techno(target)), object);
            EXPECT_EQ(static_cast<ObjectClass*>(Packed_As_Techno(packed.At())), object);
        }
        if (kind.map_object) {
            EXPECT_EQ(As_Coord(target), XY_Coord(0x1080, 0x2040));  // raised by the height
            EXPECT_EQ(As_Move_Coord(target), XY_Coord(0x1080, 0x2080));
            EXPECT_EQ(As_Cell_Number(target), 0x20 * 128 + 0x10);
        } else {
            EXPECT_EQ(As_Coord(target), 0u);
        }
        // Another kind's decoder does not take it.
        EXPECT_EQ(As_Team(target), nullptr);
    }
}

TEST(Target, TeamsTriggersAndTheirTypesRoundTrip)
{
    RulesClass rules;
    rules.MaxTrigType = 10;
    GameHeaps heaps(rules);
    TeamTypeClass* team_type = new TeamTypeClass("team");
    team_type->ClassCount = 1;
    new TeamClass(team_type);
    TeamClass* team = new TeamClass(team_type);
    TriggerClass* trigger = new TriggerClass;
    TriggerTypeClass* trigger_type = new TriggerTypeClass("trig");
    ASSERT_NE(trigger_type, nullptr);
    EXPECT_EQ(As_Team(As_Target(team)), team);
    EXPECT_EQ(As_Target(team), 0x14000001u);
    EXPECT_EQ(As_TeamType(As_Target(team_type)), team_type);
    EXPECT_EQ(As_Trigger(As_Target(trigger)), trigger);
    EXPECT_EQ(As_TriggerType(As_Target(trigger_type)), trigger_type);
    EXPECT_EQ(As_Trigger(As_Target(trigger_type)), nullptr);
    // None of these stands on the map.
    EXPECT_EQ(As_Object(As_Target(team)), nullptr);
    EXPECT_EQ(As_Coord(As_Target(trigger)), 0u);
    // Houses have a target number as well.
    HouseClass* house = new HouseClass(0);
    EXPECT_EQ(As_Target(house), 0x0B000000u);
    EXPECT_EQ(As_Target(static_cast<HouseClass*>(nullptr)), TARGET_NONE);
}

TEST(Target, CombatTypesRoundTripByTheirLowByte)
{
    GameHeaps heaps;
    BuildingTypeClass::Populate_Heap();
    TechnoTypeClass* types[] = {
        new AircraftTypeClass(0, "A0"), new AircraftTypeClass(1, "A1"), BuildingTypeClass::Type_By_Index(0),
        BuildingTypeClass::Type_By_Index(83), new InfantryTypeClass(0, "I0"), new UnitTypeClass(0, "U0"),
        new UnitTypeClass(1, "U1"),     new VesselTypeClass(0, "V0"),
    };
    for (TechnoTypeClass* type : types) {
        ASSERT_NE(type, nullptr);
        TARGET target = As_Target(type);
        EXPECT_EQ(As_TechnoType(target), type);
        // Only the low byte carries the number.
        EXPECT_EQ(As_TechnoType(target | 0x00FF0000), type);
    }
    EXPECT_EQ(As_Target(types[6]), 0x1D000001u);
    EXPECT_EQ(As_Target(types[3]), 0x06000053u);
    EXPECT_EQ(As_TechnoType(Build_Target(RTTI_UNITTYPE, 0xFF)), nullptr);  // -1
    EXPECT_EQ(As_TechnoType(Build_Target(RTTI_UNITTYPE, 2)), nullptr);     // not made
    EXPECT_EQ(As_TechnoType(Build_Target(RTTI_UNITTYPE, 99)), nullptr);    // beyond the heap
    EXPECT_EQ(As_TechnoType(Build_Target(RTTI_ANIMTYPE, 0)), nullptr);     // not a combat type
}

TEST(Target, BadNumbersFromPeersDecodeToNothing)
{
    RulesClass rules;
    rules.MaxUnit = 4;
    GameHeaps heaps(rules);
    UnitClass* unit = new UnitClass(0, 0);
    UnitClass* gone = new UnitClass(0, 0);
    TARGET gone_target = As_Target(gone);
    delete gone;
    struct Case {
        const char* what;
        TARGET target;
    } cases[] = {
        {"an ID beyond the heap", Build_Target(RTTI_UNIT, 4)},
        {"a huge ID", Build_Target(RTTI_UNIT, 0xFFFFFF)},
        {"a slot never used", Build_Target(RTTI_UNIT, 3)},
        {"a slot freed", gone_target},
        {"an empty heap", Build_Target(RTTI_AIRCRAFT, 0)},
        {"a kind without objects", Build_Target(RTTI_HOUSETYPE, 0)},
        {"a kind beyond the kinds", Build_Target(RTTIType(200), 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packed packed(c.target);
        EXPECT_EQ(As_Unit(c.target), nullptr);
        EXPECT_EQ(As_Object(c.target), nullptr);
        EXPECT_EQ(As_Techno(c.target), nullptr);
        EXPECT_EQ(Packed_As_Object(packed.At()), nullptr);
        EXPECT_EQ(Packed_As_Techno(packed.At()), nullptr);
        EXPECT_EQ(As_Coord(c.target), 0u);
        EXPECT_EQ(As_Move_Coord(c.target), 0u);
    }
    // The live one still decodes; a record of another kind in the slot does not.
    EXPECT_EQ(As_Unit(As_Target(unit)), unit);
    EXPECT_EQ(As_Vessel(Build_Target(RTTI_VESSEL, 0)), nullptr);
    unit->RTTI = RTTI_VESSEL;
    EXPECT_EQ(As_Unit(Build_Target(RTTI_UNIT, 0)), nullptr);
    unit->RTTI = RTTI_UNIT;
}
