// A map to move on, for the movement tests: the combat world's heaps and
// houses, the 16,384 cells with a playfield one cell in from the edges, and
// a test-only vehicle whose cell-entry test reads the real cells' land and
// occupancy. Maps are drawn from rows of text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "model/combatfixture.h"
#include "display/display.h"
#include "model/logic.h"
#include "net/session.h"

constexpr CELL XY(int x, int y) { return CELL(x + 128 * y); }

// A vehicle that may enter clear cells: rock never, a wall as something to
// destroy, a cell with a vehicle in it as a friend standing still.
class TestVehicle : public UnitClass {
public:
    explicit TestVehicle(int house = 1, int type = 0) : UnitClass(type, house) {}
    MoveResult Can_Enter_Cell(CELL cell, int /*facing*/ = -1) const override
    {
        if (cell < 0 || cell >= MAP_CELL_TOTAL) return MOVE_NO;
        const CellClass& c = Map[cell];
        if (c.LandType == LAND_ROCK) return MOVE_NO;
        if (c.LandType == LAND_WALL) return MOVE_DESTROYABLE;
        if ((c.OccupancyBits & OCCUPY_VEHICLE) != 0) return MOVE_TEMP;
        return MOVE_OK;
    }
};

class MoveWorld {
public:
    MoveWorld()
    {
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        Session.Type = GAME_NORMAL;
    }
    ~MoveWorld()
    {
        for (LayerClass& layer : DisplayLayers) layer.Clear();
        Logic.Clear();
        Session.Type = GAME_NORMAL;
        Map.Set_Map_Dimensions(0, 0, 0, 0);
        Map.Free_Cells();
    }
    MoveWorld(const MoveWorld&) = delete;
    MoveWorld& operator=(const MoveWorld&) = delete;

    // Draws rows of text with the top-left character at cell (x, y):
    // '#' rock, 'W' wall, 'v' a standing vehicle, 'T' clear but seen by the
    // player (threat 1), anything else clear.
    static void Draw(int x, int y, const std::vector<std::string>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                CELL cell = Offset_Cell(XY(x, y), int(c), int(r));
                ASSERT_NE(cell, -1);
                CellClass& at = Map[cell];
                char ch = rows[r][c];
                at.LandType = ch == '#' ? LAND_ROCK : ch == 'W' ? LAND_WALL : LAND_CLEAR;
                at.OccupancyBits = ch == 'v' ? OCCUPY_VEHICLE : 0;
                at.IsFullyVisible = ch == 'T' ? 1 : 0;
            }
        }
    }
    static void Rock(int x0, int y0, int x1, int y1)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) Map[XY(x, y)].LandType = LAND_ROCK;
        }
    }

    CombatWorld World;
};
