// The map of a scenario with the data set's archives open, as at game start:
// the type heaps hold their prototypes and a theater can be set up, so that
// the types find their icon sets and shapes.
#pragma once

#include <filesystem>

#include "display/mapfixture.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "support/testsupport.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"

class TerrainWorld {
public:
    explicit TerrainWorld(int theater = THEATER_TEMPERATE) : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(testsupport::Data_Dir());
        Main = new MixArchiveClass("MAIN.MIX", nullptr);
        Vantrel = new MixArchiveClass("VANTREL.MIX", nullptr);
        Vantrel->Cache();
        Set_Theater(theater);
    }
    ~TerrainWorld()
    {
        Invalidate_Icon_Cache();
        delete TheaterArchive;
        TheaterArchive = nullptr;
        LastTheater = THEATER_NONE;
        Release_Temporary_Keyframes();
        Map.Clear_Choice_List();
        delete Vantrel;
        delete Main;
        std::filesystem::current_path(Old);
    }
    TerrainWorld(const TerrainWorld&) = delete;
    TerrainWorld& operator=(const TerrainWorld&) = delete;

    static void Set_Theater(int theater) { Map.Set_Theater(theater); }
    static CellClass& At(int x, int y) { return Map[CELL(y * 128 + x)]; }
    static CELL Cell(int x, int y) { return CELL(y * 128 + x); }

    MapFixture Fixture;

private:
    std::filesystem::path Old;
    MixArchiveClass* Main;
    MixArchiveClass* Vantrel;
};
