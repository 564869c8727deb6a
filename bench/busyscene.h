// The kit's busy map as the drawing benchmarks show it: the data set's
// archives open, the map read as a scenario and revealed, the view over it. Each benchmark
// makes its own and the scene takes its objects out of the display layers
// and the logic again when it goes, so that no other benchmark, in any
// order, finds freed objects there.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "display/display.h"
#include "kitfolder.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/mix.h"
#include "model/logic.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "tests/model/heapfixture.h"
#include "tests/support/busyview.h"
#include "units/infantry.h"
#include "units/unit.h"

// What earlier code left in the display layers and the logic list: gone,
// whatever it points at.
inline void Empty_Display_Layers()
{
    for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
    Logic.Clear();
}

// The busy map read as a scenario into the game's map, its cells allocated
// and the map's one-time set-up done; seen (column, row) picks the cells
// revealed.
template <class Seen>
void Read_Busy_Map(Seen seen)
{
    Map.ArrayCellCount = MAP_CELL_TOTAL;
    Map.Alloc_Cells();
    Map.Init_Once();
    Map.Clear_State();
    GameRunning = true;
    Read_Busy_View(seen);
}

// The game's rules over the data set: its archives open (the main archive
// holds the last two, which are cached), the rules read and the object
// heaps made by them, the templates and smudges ready, the buildings (with
// units, the vehicles and soldiers too) given their rules and their
// one-time set-up, and every land buildable and passable at full speed.
struct KitRules {
    explicit KitRules(bool units)
    {
        std::filesystem::current_path(Kit_Data_Folder());
        for (const char* name : {"KORMVALE.MIX", "LOCAL.MIX", "MAIN.MIX", "VANTREL.MIX", "TEMPERAT.MIX"}) {
            Archives.push_back(std::make_unique<MixArchiveClass>(name, nullptr));
            if (Archives.size() > 3) Archives.back()->Cache();
        }
        QVFileClass file("RULES.INI");
        RulesIni.Load(file, false);
        // The rules are read into the type heaps there are: those an earlier
        // benchmark left may point into weapons the read makes anew.
        Empty_Display_Layers();
        for (const NamedHeap& heap : All_Heaps()) heap.Heap->Clear();
        RulesClass rules;
        Read_Rules(rules, RulesIni);
        Heaps = std::make_unique<GameHeaps>(rules, true);
        TemplateTypeClass::Populate_Heap();
        SmudgeTypeClass::Populate_Heap();
        for (int n = 0; n < BuildingTypes.Count(); ++n) BuildingTypes.Active_Ptr(n)->Read_Rules_Section(RulesIni);
        if (units) {
            for (int n = 0; n < UnitTypes.Count(); ++n) UnitTypes.Active_Ptr(n)->Read_Rules_Section(RulesIni);
            for (int n = 0; n < InfantryTypes.Count(); ++n) InfantryTypes.Active_Ptr(n)->Read_Rules_Section(RulesIni);
        }
        LastTheater = THEATER_NONE;
        BuildingTypeClass::Init_Once();
        if (units) {
            UnitTypeClass::Init_Once();
            InfantryTypeClass::Init_Once();
        }
        for (LandRowClass& row : LandTable) {
            row.Buildable = 1;
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
    }

    std::vector<std::unique_ptr<MixArchiveClass>> Archives;
    QVINIClass RulesIni;
    std::unique_ptr<GameHeaps> Heaps;
};

class BusyScene {
public:
    // With the radar, the whole map is seen and the view lies beside a shown
    // sidebar with the radar on, drawn on the hidden page; without, the
    // columns past the sixth are seen and the view is drawn on a page of
    // the scene's own.
    explicit BusyScene(bool radar) : Page(640, 400, Pixels.data(), int32_t(Pixels.size())), Radar(radar)
    {
        Empty_Display_Layers();
        std::filesystem::current_path(Kit_Data_Folder());
        Archives.push_back(std::make_unique<MixArchiveClass>("MAIN.MIX", nullptr));
        Archives.push_back(std::make_unique<MixArchiveClass>("VANTREL.MIX", nullptr));
        Archives.back()->Cache();
        Size_Type_Heaps();
        Size_Object_Heaps();
        TemplateTypeClass::Populate_Heap();
        OverlayTypeClass::Populate_Heap();
        SmudgeTypeClass::Populate_Heap();
        TerrainTypeClass::Populate_Heap();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        if (radar) {
            HiddenPage.Init(640, 400, nullptr, 0, 0);
            HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
        }
        OldPage = Set_Draw_Page(radar ? &HiddenView : &Page);
        if (radar) {
            Read_Busy_Map([](int, int) { return true; });
            Map.Activate(1);
        } else {
            Read_Busy_Map([](int x, int) { return x > 6; });
        }
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(XY_Coord(6 * 256, 6 * 256));
        ScenarioInitDepth--;
        if (radar) Map.Radar_Activate(3);
        Map.Draw_Layer(true);
    }
    ~BusyScene()
    {
        Empty_Display_Layers();
        if (Radar) Map.Activate(0);
        Set_Draw_Page(OldPage);
        GameRunning = false;
    }
    BusyScene(const BusyScene&) = delete;
    BusyScene& operator=(const BusyScene&) = delete;

    std::vector<uint8_t> Pixels = std::vector<uint8_t>(640 * 400, 0);
    PixelBufferClass Page;
    bool Radar;
    ViewPortClass* OldPage = nullptr;
    std::vector<std::unique_ptr<MixArchiveClass>> Archives;
};
