// The aircraft's place searches among 100 helicopters in the air: each one
// asking for a landing cell near a taken one (rings of 8 points out to 15
// cells) and for an attack position around an enemy (rings of 16 points).
// The reference does the same work on the same map: a plain loop over the
// same candidate cells that tests each for clear ground and for an
// aircraft on it or headed for it. Then the same 100 drawn: each
// helicopter's shadow, body and rotor, against the frame drawing entry
// called with the same frames, places and tables. "vs_ref" is our time
// over the reference's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "timing.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/textwin.h"
#include "model/logic.h"
#include "model/tables.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "tools/datakit/shapewriter.h"
#include "units/aircraft.h"

namespace {

constexpr int FLEET = 100;

struct Airspace {
    Airspace()
    {
        Rules.MaxAircraft = FLEET + 10;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        AircraftTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        WeaponTypeClass::Create_All();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        Map.Alloc_Cells();
        // Cells of its own: a benchmark run before may have left a map.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        Session.Type = GAME_IPX;
        ++ScenarioInitDepth;
        Own = new HouseClass(1);
        WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
        gun->Range = 6 * 256;
        AircraftTypeClass* heli = AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI);
        heli->Primary = gun;
        heli->MaxStrength = 100;
        for (int n = 0; n < FLEET; ++n) {
            AircraftClass* aircraft = new AircraftClass(AIRCRAFT_HELI, 1);
            aircraft->Unlimbo(Cell_Center_Coord(CELL(20 + (n % 10) * 8 + 128 * (20 + (n / 10) * 8))), 0);
            // Each heads for a cell of the field, so the cells seem taken.
            aircraft->Destination = Cell_As_Target(CELL(24 + (n % 10) * 8 + 128 * (24 + (n / 10) * 8)));
            Fleet.push_back(aircraft);
        }
        --ScenarioInitDepth;
        // Ground that no one may land on round every goal, so the searches
        // go out through their rings.
        for (int y = 30; y < 100; ++y) {
            for (int x = 30; x < 100; ++x) {
                if ((x + y) % 5 != 0) Map[CELL(x + 128 * y)].OccupancyBits |= OCCUPY_TERRAIN;
            }
        }
    }
    ~Airspace()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        ScenarioInitDepth = 0;
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        Houses.Clear();
        AircraftTypes.Clear();
        HouseTypes.Clear();
        BulletTypes.Clear();
        WeaponTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }
    static TARGET Goal(int n) { return Cell_As_Target(CELL(50 + (n % 10) * 4 + 128 * (50 + (n / 10) * 4))); }

    // The reference: the same candidates tested the plain way.
    static bool Free(CELL cell)
    {
        if (!Map.In_Playfield(cell) || !Map[cell].Is_Clear_To_Move(SPEED_TRACK)) return false;
        for (int i = 0; i < Aircraft.Count(); ++i) {
            const AircraftClass* a = Aircraft.Active_Ptr(i);
            if (Cell_Of_Coord(a->Coord) == cell || As_Cell_Number(a->Destination) == cell) return false;
        }
        return true;
    }
    static TARGET Ring_Loop(TARGET goal, int rings, int points, int first, int step)
    {
        const COORDINATE centre = As_Coord(goal);
        for (int ring = 0; ring < rings; ++ring) {
            for (int j = 0; j < points; ++j) {
                const COORDINATE at = Move_Coord(centre, uint8_t(j * (256 / points)), int16_t(first + ring * step));
                if (Coord_Is_Off_Map(at)) continue;
                const CELL cell = Cell_Of_Coord(at);
                if (Free(cell)) return Cell_As_Target(cell);
            }
        }
        return goal;
    }

    // The attack position's reference: every point of a ring tested, the
    // nearest to the aircraft kept, the first ring with one ends it.
    static TARGET Nearest_Loop(const AircraftClass* from, TARGET goal, int first, int last)
    {
        const COORDINATE centre = As_Coord(goal);
        for (int radius = first; radius > last; radius -= 256) {
            TARGET best = TARGET_NONE;
            int best_distance = 0;
            for (int j = 0; j < 16; ++j) {
                const COORDINATE at = Move_Coord(centre, uint8_t(j * 16), int16_t(radius));
                if (Coord_Is_Off_Map(at)) continue;
                const CELL cell = Cell_Of_Coord(at);
                if (!Map.In_Playfield(cell)) continue;
                bool free = true;
                for (int i = 0; i < Aircraft.Count() && free; ++i) {
                    const AircraftClass* a = Aircraft.Active_Ptr(i);
                    free = Cell_Of_Coord(a->Coord) != cell && As_Cell_Number(a->Destination) != cell;
                }
                if (!free) continue;
                const int distance = Distance_Between(at, from->Coord);
                if (best == TARGET_NONE || distance < best_distance) {
                    best = Cell_As_Target(cell);
                    best_distance = distance;
                }
            }
            if (best != TARGET_NONE) return best;
        }
        return TARGET_NONE;
    }

    HouseClass* Own;
    std::vector<AircraftClass*> Fleet;
};

void BM_Landing_Cell_Near_100_Aircraft(benchmark::State& state)
{
    Airspace air;
    auto ours = [&] {
        for (int n = 0; n < FLEET; ++n) Keep(air.Fleet[n]->Landing_Cell_Near(Airspace::Goal(n)));
    };
    auto reference = [&] {
        for (int n = 0; n < FLEET; ++n) Keep(Airspace::Ring_Loop(Airspace::Goal(n), 16, 8, 0, 256));
    };
    const auto [ref, own] = Fastest_In_Turns(reference, ours, 1.0);
    for (auto _ : state) ours();
    state.counters["vs_ref"] = own / ref;
    state.SetLabel("reference: a loop over the same 16 rings of 8 cells");
}
BENCHMARK(BM_Landing_Cell_Near_100_Aircraft);

void BM_Attack_Position_100_Aircraft(benchmark::State& state)
{
    Airspace air;
    auto ours = [&] {
        for (int n = 0; n < FLEET; ++n) Keep(air.Fleet[n]->Attack_Position(Airspace::Goal(n)));
    };
    auto reference = [&] {
        for (int n = 0; n < FLEET; ++n) {
            Keep(Airspace::Nearest_Loop(air.Fleet[n], Airspace::Goal(n), 6 * 256 - 384, 384));
        }
    };
    const auto [ref, own] = Fastest_In_Turns(reference, ours, 1.0);
    for (auto _ : state) ours();
    state.counters["vs_ref"] = own / ref;
    state.SetLabel("reference: a loop over the same rings of 16 cells keeping the nearest");
}
BENCHMARK(BM_Attack_Position_100_Aircraft);

// A picture of 24 by 24 with a body of many colours, the frame's number in
// it so that no two frames are alike.
datakit::Picture Body_Picture(int frame, int width, int height)
{
    datakit::Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            if (dx * dx + dy * dy < (width / 2 - 1) * (height / 2 - 1)) picture.At(x, y) = uint8_t(16 + (x * 7 + y * 3 + frame) % 200);
        }
    }
    return picture;
}

void BM_Draw_At_100_Aircraft(benchmark::State& state)
{
    Airspace air;
    // A helicopter hovering bobs with the frame count; the reference draws
    // none, so the frame is one without.
    const int32_t old_frame = Frame;
    Frame = 0;
    std::vector<uint8_t> memory(640 * 400, 5);
    PixelBufferClass page(640, 400, memory.data(), 640 * 400);
    ViewPortClass* old_page = Set_Draw_Page(&page);
    int32_t old_window[WINDOW_FIELDS];
    for (int i = 0; i < WINDOW_FIELDS; ++i) old_window[i] = TextWindowTable[0][i];
    TextWindowTable[0][WINDOWX] = 0;
    TextWindowTable[0][WINDOWY] = 0;
    TextWindowTable[0][WINDOWWIDTH] = 640;
    TextWindowTable[0][WINDOWHEIGHT] = 400;
    // The helicopter's 32 turns and 4 door frames, the rotor's 12.
    std::vector<datakit::Picture> bodies;
    for (int k = 0; k < 36; ++k) bodies.push_back(Body_Picture(k, 24, 24));
    std::vector<datakit::Picture> blades;
    for (int k = 0; k < 12; ++k) blades.push_back(Body_Picture(k, 30, 8));
    std::vector<uint8_t> body = datakit::Write_Keyframes(bodies, std::vector<datakit::FrameKind>(36, datakit::FrameKind::KEY));
    std::vector<uint8_t> rotor = datakit::Write_Keyframes(blades, std::vector<datakit::FrameKind>(12, datakit::FrameKind::KEY));
    AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->ImageData = body.data();
    const void* old_rotor = RRotorShape;
    RRotorShape = rotor.data();
    // The display's tables: a fading table, and a shadow table that
    // darkens two colours.
    static uint8_t fading[256];
    static uint8_t shadow[256 + 256];
    for (int i = 0; i < 256; ++i) {
        fading[i] = uint8_t(i / 2);
        shadow[i] = 0xFF;
        shadow[256 + i] = uint8_t(i / 2);
    }
    shadow[4] = 0;
    const uint8_t* old_fading = DefaultFadingTable;
    const uint8_t* old_air = AirShadowTable;
    DefaultFadingTable = fading;
    AirShadowTable = shadow;
    Reset_Keyframe_Cache();
    KeyframeCacheOn = true;
    // Each in turn, in a grid over the page, facing its own way.
    struct Drawn {
        int X, Y, Frame, RotorFrame;
        const uint8_t* Remap;
    };
    std::vector<Drawn> drawn;
    for (int n = 0; n < FLEET; ++n) {
        AircraftClass* a = air.Fleet[n];
        a->BodyFacing.Set_Current(uint8_t(n * 37));
        a->FiringStage.Step = n;
        drawn.push_back({30 + (n % 10) * 58, 40 + (n / 10) * 36, a->Shape_Number(), n % 4, a->Remap_Table()});
    }
    const int rise = (FLIGHT_LEVEL * 24 + 128) / 256;
    auto ours = [&] {
        for (int n = 0; n < FLEET; ++n) air.Fleet[n]->Draw_At(drawn[size_t(n)].X, drawn[size_t(n)].Y, 0);
        benchmark::ClobberMemory();
    };
    // The same frames through the drawing entry: the shadow at the place,
    // the body raised with the house's colours and the air shadow, the
    // rotor over it.
    auto reference = [&] {
        for (const Drawn& d : drawn) {
            Draw_Shape_Frame(body.data(), d.Frame, d.X + 1, d.Y + 2, 0, 0x330, nullptr, ShadowTable, 0, 256);
            Draw_Shape_Frame(body.data(), d.Frame, d.X, d.Y - rise, 0, 0x1130, d.Remap, AirShadowTable, 0, 256);
            Draw_Shape_Frame(rotor.data(), d.RotorFrame, d.X, d.Y - rise - 2, 0, 0x330, nullptr, TranslucencyTables);
        }
        benchmark::ClobberMemory();
    };
    // Both leave the same picture.
    std::fill(memory.begin(), memory.end(), uint8_t(5));
    ours();
    const std::vector<uint8_t> picture = memory;
    std::fill(memory.begin(), memory.end(), uint8_t(5));
    reference();
    if (memory != picture) state.SkipWithError("the reference draws another picture");
    const auto [ref, own] = Fastest_In_Turns(reference, ours, 1.0);
    for (auto _ : state) ours();
    state.counters["vs_ref"] = own / ref;
    state.SetLabel("reference: the shadow, body and rotor frames drawn straight");
    KeyframeCacheOn = false;
    Reset_Keyframe_Cache();
    DefaultFadingTable = old_fading;
    AirShadowTable = old_air;
    RRotorShape = old_rotor;
    AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->ImageData = nullptr;
    for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[0][i] = old_window[i];
    Set_Draw_Page(old_page);
    Frame = old_frame;
}
BENCHMARK(BM_Draw_At_100_Aircraft);

}  // namespace
