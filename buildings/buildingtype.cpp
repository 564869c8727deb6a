/*
 * Keeps the fixed description of each building type and answers questions about it: footprint,
 * price, placement, pictures and animation loops. A static table of prototypes is copied into the
 * BuildingTypes heap, and those copies are what the rules and the shape loaders then change. The
 * order matters: Populate_Heap first, then the rules, then Init_Once, which reads the build-up
 * time and tech levels, and Load_Theater_Images for the types drawn per theater. Footprints are
 * offset lists closed by END, and the list that includes a bib is built in one shared buffer.
 */
#include "buildings/buildingtype.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "buildings/building.h"
#include "display/cell.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/typeshape.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/names.h"
#include "model/qvini.h"
#include "shell/rules.h"
#include "shell/shapedraw.h"
#include "terrain/smudge.h"
#include "terrain/theater.h"
#include "units/aircraft.h"
#include "units/unit.h"

// Stays null until Init_Once loads it. It is one shape for the whole program, not a field of a
// type.
const void* WarFactoryOverlay = nullptr;

namespace {

// Closes each cell list here. The loops below look for this value and have no length to go by, so
// a list without it would be read past its end.
constexpr int16_t END = REFRESH_EOL;

// Footprints: offsets dx + 128 * dy from the top-left cell, some sharing
// their tails.
const int16_t CellsEmptyOverlap[] = {END};
const int16_t CellsOne[] = {0, END};
// In a 1x2 type such as "GAP" this lower cell is the one occupied, while CellsOne, the upper cell,
// is given as overlapped. The building stands on its bottom cell and reaches over the one behind
// it.
const int16_t CellsLowerOne[] = {128, END};
const int16_t CellsUpperPair[] = {0, 1, END};
const int16_t CellsLowerPair[] = {128, 129, END};
// Negative offsets reach the row above the top-left cell: -128 is (0,-1) and -127 is (1,-1). "SAM"
// is 2x1 yet overlaps these two cells outside its own foundation.
const int16_t CellsAbovePair[] = {-128, -127, END};
const int16_t Cells2x2[] = {0, 1, 128, 129, END};
// The same four cells as Cells2x2 with the bottom row reversed. Occupied_Cells hands a list out in
// its stored order, so the two are not interchangeable for code that depends on that order.
const int16_t Cells2x2Round[] = {0, 1, 129, 128, END};
const int16_t CellsDome[] = {0, 128, 129, END};
const int16_t CellsDomeTop[] = {1, END};
const int16_t CellsLowerThree[] = {1, 128, 129, END};
const int16_t CellsHook[] = {0, 1, 129, END};
const int16_t Cells3x2[] = {0, 1, 2, 128, 129, 130, END};
const int16_t CellsUpperThree[] = {0, 1, 2, END};
const int16_t CellsLowerSix[] = {128, 129, 130, 256, 257, 258, END};
const int16_t Cells3x3[] = {0, 1, 2, 128, 129, 130, 256, 257, 258, END};
// Cells (1,0), (0,1), (1,1), (2,1) and (0,2). Together with the four in CellsRefineryCorners they
// fill the 3x3 square exactly once, so a cell moved out of one list belongs in the other.
const int16_t CellsRefinery[] = {1, 128, 129, 130, 256, END};
const int16_t CellsRefineryCorners[] = {0, 2, 257, 258, END};
// The middle row plus the centre cells above and below it. CellsCorners holds the other four cells
// of the 3x3 square.
const int16_t CellsCross[] = {1, 128, 129, 130, 257, END};
const int16_t CellsCorners[] = {0, 2, 256, 258, END};
// Columns 1 to 3 of both rows of a 4x2 foundation. Column 0 is in CellsLeftColumn, which the type
// overlaps without occupying.
const int16_t CellsChurch[] = {1, 2, 3, 129, 130, 131, END};
const int16_t CellsLeftColumn[] = {0, 128, END};

// Exit cells, in the order they are tried. The shipyard's list ends with the
// weapons factory's; the infantry list holds (2,-1) twice.
const int16_t ExitInfantry[] = {257, 258, 256, 255, -129, -128, -127, -126, -126, -1, 2, 130, 127, END};
// Offset 257 stands here twice because the second one, at index 5, is also the first entry of
// ExitVehicle. Adding or removing an entry among the first five moves the start of that other
// list.
const int16_t ExitShip[] = {256, 258, 255, 257, 259, 257, 383, 384, 385, 382, 386, END};
// Points into the tail of ExitShip: 257, 383, 384, 385, 382, 386 and the end mark. The first entry
// counts most, since Mission_Unload takes it as the war factory's exit cell: 257 is one column
// right and two rows down, just below the 3x2 foundation.
const int16_t* const ExitVehicle = ExitShip + 5;

// The two lists that stand for "none".
const int16_t NoOccupyList[] = {END};
const int16_t NoOverlapList[] = {END};

// A row's position must equal its type number, because Prototype and Prototype_Name index the
// table directly. The columns follow the constructor's parameters, with many neighbouring bools
// that the compiler can't tell apart if they are swapped. A null occupy or overlap list is read as
// an empty one. Values that don't appear here, such as power, storage and the bib, start from the
// constructor's defaults and come from the rules.
const BuildingTypeClass BuildingTypeTable[BUILDING_COUNT] = {
    {0, 425, "ATEK", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, Cells2x2, nullptr},
    {1, 424, "IRON", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {2, 137, "WEAP", 255, XY_Coord(0x0180, 0x0100), 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_UNITTYPE, 0, SIZE_3X2, ExitVehicle, Cells3x2, CellsEmptyOverlap},
    {3, 368, "PDOX", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, Cells2x2, nullptr},
    {4, 366, "PBOX", 255, 0, 2, 16, 64, 0, false, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {5, 367, "HBOX", 255, 0, 2, 16, 64, 0, false, false, false, false, true, true, false, true, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {6, 80, "DOME", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsDome, CellsDomeTop},
    {7, 365, "GAP", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_1X2, nullptr, CellsLowerOne, CellsOne},
    {8, 123, "GUN", 255, 0, 2, 48, 128, 0, false, false, false, false, true, true, false, false, true, true, RTTI_NONE, 208, SIZE_1X1, nullptr, CellsOne, nullptr},
    {9, 397, "AGUN", 4, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, true, true, RTTI_NONE, 32, SIZE_1X2, nullptr, CellsLowerOne, CellsOne},
    {10, 396, "FTUR", 255, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {11, 84, "FACT", 255, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_BUILDINGTYPE, 0, SIZE_3X3, nullptr, Cells3x3, nullptr},
    {12, 85, "PROC", 255, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, nullptr, CellsRefinery, CellsRefineryCorners},
    {13, 83, "SILO", 255, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {14, 81, "HPAD", 255, 0, 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_AIRCRAFTTYPE, 0, SIZE_2X2, nullptr, Cells2x2Round, nullptr},
    {15, 67, "SAM", 255, 0, 2, 48, 128, 0, false, false, false, false, true, true, false, false, true, true, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, CellsAbovePair},
    {16, 82, "AFLD", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_AIRCRAFTTYPE, 0, SIZE_3X2, nullptr, Cells3x2, nullptr},
    {17, 126, "POWR", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, Cells2x2, CellsUpperPair},
    {18, 127, "APWR", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, nullptr, CellsLowerSix, CellsUpperThree},
    {19, 399, "STEK", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, nullptr, CellsLowerSix, CellsUpperThree},
    {20, 128, "HOSP", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, Cells2x2Round, nullptr},
    {21, 129, "BARR", 255, XY_Coord(0x00C0, 0x01F5), 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_INFANTRYTYPE, 0, SIZE_2X2, ExitInfantry, Cells2x2, nullptr},
    {22, 129, "TENT", 255, XY_Coord(0x0100, 0x01F5), 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_INFANTRYTYPE, 0, SIZE_2X2, ExitInfantry, Cells2x2, nullptr},
    {23, 398, "KENN", 255, XY_Coord(0x0080, 0x0080), 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_INFANTRYTYPE, 0, SIZE_1X1, ExitInfantry, CellsOne, nullptr},
    {24, 140, "FIX", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, nullptr, CellsCross, CellsCorners},
    {25, 139, "BIO", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, Cells2x2Round, nullptr},
    {26, 122, "MISS", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X2, nullptr, Cells3x2, nullptr},
    {27, 411, "SYRD", 255, XY_Coord(0x016B, 0x0180), 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_VESSELTYPE, 0, SIZE_3X3, nullptr, CellsCross, CellsCorners},
    {28, 412, "SPEN", 255, XY_Coord(0x016B, 0x0180), 2, 0, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_VESSELTYPE, 0, SIZE_3X3, ExitShip, CellsCross, CellsCorners},
    {29, 466, "MSLO", 255, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, true, false, true, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, CellsAbovePair},
    {30, 427, "FCOM", 4, 0, 2, 0, 0, 0, false, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {31, 394, "TSLA", 4, 0, 2, 168, 0, 0, false, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_1X2, nullptr, CellsLowerOne, CellsOne},
    {32, 431, "WEAF", 255, XY_Coord(0x00EB, 0x01A0), 2, 0, 0, 0, true, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X2, ExitVehicle, Cells3x2, CellsEmptyOverlap},
    {33, 430, "FACF", 255, 0, 2, 0, 0, 0, true, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, nullptr, Cells3x3, nullptr},
    {34, 432, "SYRF", 255, XY_Coord(0x016B, 0x0180), 2, 0, 0, 0, true, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, ExitVehicle, CellsCross, CellsCorners},
    {35, 433, "SPEF", 255, XY_Coord(0x016B, 0x0180), 2, 0, 0, 0, true, false, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_3X3, ExitShip, CellsCross, CellsCorners},
    {36, 434, "DOMF", 255, 0, 2, 0, 0, 0, true, true, false, false, true, true, false, false, false, true, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsDome, CellsDomeTop},
    {37, 132, "SBAG", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {38, 133, "CYCL", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {39, 134, "BRIK", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {40, 135, "BARB", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {41, 136, "WOOD", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {42, 403, "FENC", 255, 0, 0, 0, 0, 0, false, false, true, true, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {43, 360, "MINV", 255, 0, 0, 0, 0, 0, false, false, false, false, false, false, true, false, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {44, 361, "MINP", 255, 0, 0, 0, 0, 0, false, false, false, false, false, false, true, false, false, true, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {45, 86, "V01", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {46, 87, "V02", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {47, 88, "V03", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerThree, CellsOne},
    {48, 89, "V04", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {49, 90, "V05", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {50, 91, "V06", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {51, 92, "V07", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {52, 93, "V08", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {53, 94, "V09", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {54, 95, "V10", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {55, 96, "V11", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {56, 97, "V12", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {57, 98, "V13", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {58, 99, "V14", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {59, 100, "V15", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {60, 101, "V16", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {61, 102, "V17", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {62, 103, "V18", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, true, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {63, 130, "V19", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {64, 104, "V20", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {65, 105, "V21", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsHook, CellsLowerOne},
    {66, 106, "V22", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {67, 107, "V23", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {68, 108, "V24", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerPair, CellsUpperPair},
    {69, 109, "V25", 4, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X2, nullptr, CellsLowerThree, CellsOne},
    {70, 110, "V26", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {71, 111, "V27", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {72, 112, "V28", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {73, 113, "V29", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {74, 114, "V30", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {75, 115, "V31", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {76, 116, "V32", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {77, 117, "V33", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_2X1, nullptr, CellsUpperPair, nullptr},
    {78, 118, "V34", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {79, 119, "V35", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {80, 120, "V36", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {81, 121, "V37", 255, 0, 2, 0, 0, 0, false, true, true, false, true, true, false, true, false, false, RTTI_NONE, 0, SIZE_4X2, nullptr, CellsChurch, CellsLeftColumn},
    {82, 457, "BARL", 255, 0, 2, 0, 0, 0, false, false, true, false, true, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
    {83, 457, "BRL3", 255, 0, 2, 0, 0, 0, false, false, true, false, false, true, true, false, false, false, RTTI_NONE, 0, SIZE_1X1, nullptr, CellsOne, nullptr},
};

// One animation loop of one type: in State it plays Count frames beginning with frame Start. For
// BUILDING_PDOX the normal loop is frames 0 to 3 and the working loop frames 4 to 19 of the same
// shape.
struct AnimRow {
    int8_t Type;
    BuildingAnimState State;
    int16_t Start;
    int16_t Count;
    // The delay between frames. Zero makes the animation stand still, as the single-frame rows use
    // it.
    int16_t Rate;
};

// The loops of the animated types, applied in this order once the shapes
// are found.
const AnimRow AnimTable[] = {
    {BUILDING_PDOX, BANIM_NORMAL, 0, 4, 3},   {BUILDING_PDOX, BANIM_WORKING, 4, 16, 3},
    {BUILDING_MSLO, BANIM_NORMAL, 0, 0, 0},   {BUILDING_MSLO, BANIM_WORKING, 0, 5, 2},
    {BUILDING_MSLO, BANIM_EXTRA1, 4, 1, 0},   {BUILDING_MSLO, BANIM_EXTRA2, 5, 3, 2},
    {BUILDING_HBOX, BANIM_WORKING, 0, 2, 1},  {BUILDING_GAP, BANIM_NORMAL, 0, 32, 3},
    {BUILDING_AFLD, BANIM_NORMAL, 0, 0, 0},   {BUILDING_AFLD, BANIM_EXTRA1, 0, 8, 3},
    {BUILDING_BARR, BANIM_WORKING, 0, 10, 3}, {BUILDING_BARR, BANIM_NORMAL, 0, 10, 3},
    {BUILDING_TENT, BANIM_WORKING, 0, 10, 3}, {BUILDING_TENT, BANIM_NORMAL, 0, 10, 3},
    {BUILDING_FACT, BANIM_WORKING, 0, 26, 3}, {BUILDING_FACF, BANIM_WORKING, 0, 26, 3},
    {BUILDING_HPAD, BANIM_WORKING, 0, 7, 4},  {BUILDING_HPAD, BANIM_NORMAL, 0, 0, 0},
    {BUILDING_HOSP, BANIM_NORMAL, 0, 4, 3},   {BUILDING_V19, BANIM_NORMAL, 0, 14, 4},
    {BUILDING_FIX, BANIM_WORKING, 0, 7, 2},   {BUILDING_FIX, BANIM_NORMAL, 0, 1, 0},
    {BUILDING_V20, BANIM_NORMAL, 0, 3, 3},    {BUILDING_V21, BANIM_NORMAL, 0, 3, 3},
    {BUILDING_V22, BANIM_NORMAL, 0, 3, 3},    {BUILDING_V23, BANIM_NORMAL, 0, 3, 3},
    {BUILDING_WEAP, BANIM_WORKING, 0, 1, 0},  {BUILDING_WEAP, BANIM_NORMAL, 0, 1, 0},
    {BUILDING_WEAF, BANIM_WORKING, 0, 1, 0},  {BUILDING_WEAF, BANIM_NORMAL, 0, 1, 0},
    {BUILDING_IRON, BANIM_WORKING, 0, 11, 3}, {BUILDING_TSLA, BANIM_WORKING, 0, 10, 2},
};

// The foundation's size in cells and its centre measured from the top-left corner, at 256 units to
// a cell.
struct SizeRow {
    int8_t Width;
    int8_t Height;
    int16_t CenterX;
    int16_t CenterY;
};
// Indexed by BuildingSizeType, so the rows must keep that order. A side of three cells has its
// middle at 384, one and a half cells. A side of two cells uses 255 and not 256, which keeps the
// centre inside the first cell, as 256 would already belong to the next. The four-cell side uses
// the plain half, 512.
const SizeRow SizeTable[SIZE_COUNT] = {
    {1, 1, 128, 128}, {2, 1, 255, 128}, {1, 2, 128, 255}, {2, 2, 255, 255}, {2, 3, 255, 384},
    {3, 2, 384, 255}, {3, 3, 384, 384}, {4, 2, 512, 255}, {5, 5, 640, 640},
};

// A size outside the table is answered with the first row, one cell by one, so callers always get
// a usable row and need no check of their own.
const SizeRow& Size_Row(int size) { return SizeTable[(size >= 0 && size < SIZE_COUNT) ? size : 0]; }

// The bib smudges by foundation width: "BIB3" two cells wide, "BIB2" three,
// "BIB1" four.
constexpr int SMUDGE_BIB1 = 12, SMUDGE_BIB2 = 13, SMUDGE_BIB3 = 14;

// The list Occupied_Cells hands out with the bib: the largest bib (4 x 2)
// and the largest foundation (9 cells) with the end.
int16_t BibCells[8 + 9 + 1];

}  // namespace

// These four free functions give the size table to code that has a size number but no type object.
// Through Size_Row, an unknown size answers as 1x1 with its centre at 128,128.
int Building_Size_Width(int size) { return Size_Row(size).Width; }
int Building_Size_Height(int size) { return Size_Row(size).Height; }
int Building_Size_Center_X(int size) { return Size_Row(size).CenterX; }
int Building_Size_Center_Y(int size) { return Size_Row(size).CenterY; }

// Builds a prototype from one table row. The muzzle's forward and sideways distances are passed to
// the base twice, so both pairs start out equal. Fields without a parameter get the values that
// hold until Read_Rules_Section changes them: no bib, no power either way, no storage, not
// capturable, Adjacent 1. The cell lists are kept as pointers and must outlive the type, which the
// static arrays do.
BuildingTypeClass::BuildingTypeClass(int type, int full_name, const char* ini_name, uint8_t target_direction,
                                     COORDINATE exit_coord, uint8_t remap_kind, int muzzle_height,
                                     int muzzle_forward, int muzzle_sideways, bool fake, bool speed_scaled_anim,
                                     bool civilian, bool wall, bool selectable, bool targetable, bool insignificant,
                                     bool theater_shapes, bool turret, bool remapped, RTTIType product_kind,
                                     uint8_t start_facing, BuildingSizeType size, const int16_t* exit_list,
                                     const int16_t* occupy_list, const int16_t* overlap_list)
    : TechnoTypeClass(RTTI_BUILDINGTYPE, type, full_name, ini_name, remap_kind, muzzle_height, muzzle_forward,
                      muzzle_sideways, muzzle_forward, muzzle_sideways, civilian, theater_shapes, turret, remapped,
                      turret ? 32 : 1, uint8_t(SPEED_NONE), selectable, targetable, insignificant),
      IsBaseNormal(1),
      IsFake(fake),
      HasBib(0),
      IsWall(wall),
      IsCapturable(0),
      IsSpeedScaledAnim(speed_scaled_anim),
      IsPowered(0),
      IsUnsellable(0),
      TargetDirection(target_direction),
      Adjacent(1),
      ProductKind(product_kind),
      ExitCoord(exit_coord),
      ExitList(exit_list),
      Type(int8_t(type)),
      StartFacing(start_facing),
      Storage(0),
      PowerOutput(0),
      PowerDrain(0),
      SizeClass(size),
      AnimControls{},
      OccupyList(occupy_list),
      OverlapList(overlap_list),
      BuildupData(nullptr)
{
    // Each state starts as frame 0 standing still, except unloading, which has no frames. A type
    // without rows in AnimTable therefore simply shows its first frame, and Loop_End gives at
    // least 1 for it.
    for (int state = 0; state < BANIM_COUNT; ++state) {
        AnimControls[state] = state == BANIM_UNLOADING ? BuildingAnimControl{0, 0, 0} : BuildingAnimControl{0, 1, 0};
    }
}

// Searches the static table and not the heap, so names can be resolved before Populate_Heap has
// run.
int BuildingTypeClass::Type_From_Name(const char* name) { return Table_Index_By_Name(BuildingTypeTable, name); }

// Gives the live, changeable copy that holds the rules' values and the loaded shapes. Prototype
// gives the untouched table row instead.
BuildingTypeClass* BuildingTypeClass::Type_By_Index(int type)
{
    // Covers a type whose slot in the heap is not in use. Callers must be ready for null.
    if (!BuildingTypes.Is_Allocated(type)) return nullptr;
    return BuildingTypes.Raw_Ptr(type);
}

const char* BuildingTypeClass::Prototype_Name(int type)
{
    // BUILDING_COUNT itself is refused too, since the last valid row is one below it.
    if (type < 0 || type >= BUILDING_COUNT) return nullptr;
    return BuildingTypeTable[type].IniName;
}

// The row as written in the table: it has no shapes and none of the rules' changes. Use
// Type_By_Index for values that the game has loaded.
const BuildingTypeClass* BuildingTypeClass::Prototype(int type)
{
    if (type < 0 || type >= BUILDING_COUNT) return nullptr;
    return &BuildingTypeTable[type];
}

void BuildingTypeClass::Populate_Heap()
{
    // The pointers are dropped because later code finds the copies through BuildingTypes by type
    // number. That works as long as they are made in table order into an empty heap. The copy is
    // shallow: prototype and heap type share the same static cell lists.
    for (const BuildingTypeClass& prototype : BuildingTypeTable) new BuildingTypeClass(prototype);
}

int BuildingTypeClass::Width() const { return Size_Row(SizeClass).Width; }

// The bib adds one row and not two, because its upper row lies on the foundation's bottom row. A
// 3x2 type with a bib is 3 high.
int BuildingTypeClass::Height(bool with_bib) const
{
    return Size_Row(SizeClass).Height + (with_bib && HasBib ? 1 : 0);
}

// Picks the bib by foundation width and moves offset to the bib's top-left cell. The offset is
// added to, not set, so the caller must give it a starting value: 0 yields an offset from the
// building's own cell. The smudge number is always written, as -1 when there is no bib.
bool BuildingTypeClass::Bib_And_Offset(int& smudge, int& offset) const
{
    smudge = -1;
    if (HasBib) {
        switch (Width()) {
        case 2: smudge = SMUDGE_BIB3; break;
        case 3: smudge = SMUDGE_BIB2; break;
        case 4: smudge = SMUDGE_BIB1; break;
        default: break;
        }
    }
    // Also taken by a type with HasBib set whose width has no bib of its own, such as one cell.
    // The offset is then left as it came in.
    if (smudge == -1) return false;
    // The bib's top row is the foundation's bottom row.
    offset += Height() * 128 - 128;
    // With offset starting at 0, a foundation two rows high gives 128 and one three rows high
    // gives 256.
    return true;
}

// Without a bib this returns the type's own static list. With one it fills the shared BibCells and
// returns that, so the result holds only until the next call that builds a bib list, for this type
// or another. Finish with it or copy it first.
const int16_t* BuildingTypeClass::Occupied_Cells(bool with_bib) const
{
    int smudge = -1;
    int offset = 0;
    if (with_bib && Bib_And_Offset(smudge, offset)) {
        int count = 0;
        const SmudgeTypeClass* bib = SmudgeTypeClass::From_Index(smudge);
        if (bib != nullptr) {
            // Stops at eight cells, the share of BibCells set aside for the bib, even if the
            // smudge's list is longer.
            for (const int16_t* cell = bib->Occupied_Cells(); *cell != END && count < 8; ++cell) {
                BibCells[count++] = int16_t(offset + *cell);
            }
        } else {
            // Without the smudge types, the bib's own shape: as wide as the
            // foundation and two rows high, column by column.
            for (int column = 0; column < Width(); ++column) {
                // Can't overrun: Bib_And_Offset accepts widths 2 to 4 only, so at most eight cells
                // are written.
                for (int row = 0; row < 2; ++row) BibCells[count++] = int16_t(offset + column + row * 128);
            }
        }
        // The foundation's bottom row lies on the bib's top row: each such
        // cell is listed once, so the map takes the building into it once.
        const int bib_cells = count;
        // For a 3x2 type with a bib two rows deep, the offset is 128 and the bib gives 128 to 130
        // and 256 to 258. Of the foundation's six cells 128 to 130 are already there, so 0, 1 and
        // 2 are added and the list has nine cells.
        if (OccupyList != nullptr) {
            // The limit is one below the buffer's size, which keeps the last slot free for END.
            for (const int16_t* cell = OccupyList; *cell != END && count < int(std::size(BibCells)) - 1; ++cell) {
                // Searches the bib's cells alone, not the foundation cells added so far. An offset
                // repeated inside an occupy list would be copied twice.
                if (std::find(BibCells, BibCells + bib_cells, *cell) == BibCells + bib_cells) BibCells[count++] = *cell;
            }
        }
        BibCells[count] = END;
        return BibCells;
    }
    // Never null, so callers can walk the result without a check. A type without a list yields one
    // that ends at once.
    return OccupyList != nullptr ? OccupyList : NoOccupyList;
}

// Never null either. Can_Place_At and Clear_Footprint don't look at these cells, so what stands on
// them doesn't keep the building from being placed.
const int16_t* BuildingTypeClass::Overlapped_Cells() const { return OverlapList != nullptr ? OverlapList : NoOverlapList; }

// Replaces the whole entry for one state, so of several calls for the same state the last one
// counts. A state outside the array is ignored.
void BuildingTypeClass::Init_Anim(BuildingAnimState state, int start, int count, int rate)
{
    if (state < 0 || state >= BANIM_COUNT) return;
    AnimControls[state] = BuildingAnimControl{start, count, rate};
}

// Makes the building without putting it on the map. With no house given it belongs to the neutral
// one.
ObjectClass* BuildingTypeClass::Create_Object(HouseClass* house) const
{
    int owner = house != nullptr ? house->Type_Number() : HOUSE_NEUTRAL;
    BuildingClass* building = new BuildingClass(Type, owner);
    return building;
}

void BuildingTypeClass::Init_Once()
{
    // Turns minutes into frames at 900 a minute, the same scale as Reload_Delay: half a minute
    // gives 450. The rules must be read before this point.
    const int frames_of_buildup = (Rules.BuildupTime * 900);
    for (int number = 0; number < BuildingTypes.Count(); ++number) {
        BuildingTypeClass* type = BuildingTypes.Active_Ptr(number);
        const char* graphic = type->Graphic_Name();
        // Room for the name and the longest ending added below, "MAKE.SHP", with its closing zero.
        // snprintf cuts a longer name short and doesn't write past the buffer.
        char filename[sizeof(type->ImageName) + 12];
        // A type at tech level -1 gets no icon loaded here. Draw_Icon falls back to the building's
        // own shape when there is none.
        if (type->TechLevel != -1) {
            char icon[sizeof(type->ImageName) + 8];
            std::snprintf(icon, sizeof(icon), "%sICON", graphic);
            // A decoy shows its own icon: its fourth letter becomes F.
            if (type->IsFake && std::strlen(icon) > 3) icon[3] = 'F';
            std::snprintf(filename, sizeof(filename), "%s.SHP", icon);
            type->IconData = Load_Type_Shape(filename);
        }
        std::snprintf(filename, sizeof(filename), "%sMAKE.SHP", graphic);
        type->BuildupData = Load_Type_Shape(filename);
        // The frame count comes from the shape just loaded, so the timing can't be set earlier.
        // Without a build-up shape the state keeps its single still frame from the constructor.
        if (type->BuildupData != nullptr) type->Set_Buildup_Anim(frames_of_buildup);
        std::snprintf(filename, sizeof(filename), "%s.SHP", graphic);
        type->ImageData = Load_Type_Shape(filename);
    }
    WarFactoryOverlay = Load_Type_Shape("WEAP2.SHP");
    LightningShapes = Load_Type_Shape("LITNING.SHP");
    // The table has no rows for the build-up state, so the timings set in the loop above stay as
    // they are.
    Apply_Anim_Table();
}

void BuildingTypeClass::Apply_Anim_Table()
{
    for (int number = 0; number < BuildingTypes.Count(); ++number) BuildingTypes.Active_Ptr(number)->Set_Anim_Loops();
}

// Goes through the whole table because a type may have several rows and the rows aren't sorted by
// type number. States without a row keep their present loop.
void BuildingTypeClass::Set_Anim_Loops()
{
    for (const AnimRow& row : AnimTable) {
        if (row.Type == Type) Init_Anim(row.State, row.Start, row.Count, row.Rate);
    }
}

// Gives one past the highest frame used by the four loops listed. For BUILDING_MSLO they end at 0,
// 5, 5 and 8, so the answer is 8. The build-up is left out because its frames are counted in
// BuildupData, a different shape, and unloading is left out as well.
int BuildingTypeClass::Loop_End() const
{
    int end = 0;
    for (BuildingAnimState state : {BANIM_NORMAL, BANIM_WORKING, BANIM_EXTRA1, BANIM_EXTRA2}) {
        const BuildingAnimControl& control = AnimControls[state];
        if (control.Start + control.Count > end) end = control.Start + control.Count;
    }
    return end;
}

// Spreads the given time over the build-up's frames. BuildupData must be set first, as both
// callers check. The division rounds down, so the real length can be shorter than asked: 75 over
// 20 frames gives a rate of 3, or 60 in all.
void BuildingTypeClass::Set_Buildup_Anim(int total_frames)
{
    int frames = Keyframe_Count(BuildupData);
    // A build-up of no frame or one could never run through: it stands
    // still, which reports its cycle done at once, so the building is
    // finished at once instead of never.
    int rate = frames > 1 ? total_frames / frames : 0;
    Init_Anim(BANIM_BUILDUP, 0, frames, rate);
}

void BuildingTypeClass::Load_Theater_Images(int theater)
{
    // Does nothing when the theater is the one already loaded, and refuses a number that would
    // index past Theaters. LastTheater is only read here, so it must still hold the old theater
    // when this is called.
    if (theater == LastTheater || theater < 0 || theater >= THEATER_COUNT) return;
    for (int number = 0; number < BuildingTypes.Count(); ++number) {
        BuildingTypeClass* type = BuildingTypes.Active_Ptr(number);
        // The other types look the same in each theater and keep the shapes Init_Once gave them.
        if (!type->IsTheaterImage) continue;
        const char* graphic = type->Graphic_Name();
        char filename[sizeof(type->ImageName) + 12];
        std::snprintf(filename, sizeof(filename), "%s.%s", graphic, Theaters[theater].Suffix);
        // Overwrites the pointer from Init_Once or from the previous theater, so a pointer copied
        // out of ImageData earlier no longer matches the type's picture.
        type->ImageData = Find_Keyframe_Shape(filename);
        std::snprintf(filename, sizeof(filename), "%sMAKE.%s", graphic, Theaters[theater].Suffix);
        type->BuildupData = Find_Keyframe_Shape(filename);
        // A theater's build-up runs 75 frames whatever the rules say.
        if (type->BuildupData != nullptr) type->Set_Buildup_Anim(75);
    }
}

void BuildingTypeClass::Add_All_To_Choice_List()
{
    for (int number = 0; number < BuildingTypes.Count(); ++number) {
        const BuildingTypeClass* type = BuildingTypes.Active_Ptr(number);
        // A type without a picture is left out of the list, so the shapes must be loaded before
        // this is called.
        if (type->ImageData != nullptr) Map.Add_To_Choice_List(type);
    }
}

// Each key is read with the present value as its default, so a key missing from the section leaves
// the field unchanged and a later rules file can override just a few of them. If the base class
// finds nothing to read, the building's own fields stay untouched as well.
bool BuildingTypeClass::Read_Rules_Section(const QVINIClass& ini)
{
    if (!TechnoTypeClass::Read_Rules_Section(ini)) return false;
    // The yes-or-no key is stored as a movement kind, so its default has to be worked back from
    // that. Can_Place_At later uses the same field to choose between water and land.
    bool water = ini.Get_Bool(IniName, "WaterBound", MovementKind == uint8_t(SPEED_FLOAT));
    MovementKind = water ? uint8_t(SPEED_FLOAT) : uint8_t(SPEED_NONE);
    Storage = ini.Get_Int(IniName, "Storage", Storage, 0, 1000000);
    Adjacent = ini.Get_Int(IniName, "Adjacent", Adjacent, 0, 32);
    IsCapturable = ini.Get_Bool(IniName, "Capturable", IsCapturable);
    IsPowered = ini.Get_Bool(IniName, "Powered", IsPowered);
    HasBib = ini.Get_Bool(IniName, "Bib", HasBib);
    IsUnsellable = ini.Get_Bool(IniName, "Unsellable", IsUnsellable);
    IsBaseNormal = ini.Get_Bool(IniName, "BaseNormal", IsBaseNormal);
    // One signed key feeds two fields: 100 becomes an output of 100, and -30 a drain of 30. The
    // default joins them back into one signed number, so a type draining 30 that lacks the key
    // reads -30 and ends up as before.
    int power = ini.Get_Int(IniName, "Power", PowerOutput > 0 ? PowerOutput : -PowerDrain, -0xFFFF, 0xFFFF);
    // At most one of the two fields is above zero after this. The default above relies on that,
    // since it ignores the drain when there is any output.
    if (power >= 0) {
        PowerOutput = power;
        PowerDrain = 0;
    } else {
        PowerOutput = 0;
        PowerDrain = -power;
    }
    return true;
}

// Tells whether each cell of the footprint, bib included, lies in the playfield and is clear. One
// bad cell refuses the whole spot. It changes nothing on the map.
bool BuildingTypeClass::Can_Place_At(CELL cell) const
{
    if (cell < 0) return false;
    // A type bound to water needs cells clear for floating. The others are tested with SPEED_NONE.
    const SpeedType speed = MovementKind == uint8_t(SPEED_FLOAT) ? SPEED_FLOAT : SPEED_NONE;
    for (const int16_t* offset = Occupied_Cells(true); *offset != END; ++offset) {
        // A footprint cell past the map's edge refuses the spot rather than
        // wrapping onto the other side.
        CELL spot = Cell_Plus_Offset(cell, *offset);
        if (spot < 0 || !Map.In_Playfield(spot)) return false;
        if (!Map[spot].Is_Clear_To_Move(speed, false)) return false;
    }
    return true;
}

// Reports whether units or buildings stand on the footprint and asks the house's allies there to
// move off. The result is true even when they have been told to scatter, since they are still
// there at that moment, so the caller has to ask again later.
bool BuildingTypeClass::Clear_Footprint(CELL cell, HouseClass* house) const
{
    if (cell <= 0) return false;
    bool occupied = false;
    for (const int16_t* offset = Occupied_Cells(true); *offset != END; ++offset) {
        CELL spot = Cell_Plus_Offset(cell, *offset);
        // Cells outside the playfield are passed over here, where Can_Place_At would refuse the
        // spot. A false result therefore doesn't mean the building can be placed.
        if (spot < 0 || !Map.In_Playfield(spot)) continue;
        const TechnoClass* techno = Map[spot].Techno_At_Point(0, 0);
        if (techno == nullptr) continue;
        // Set before the ally test, so an occupant that isn't asked to move still counts. With a
        // null house nobody is asked and the call only reports.
        occupied = true;
        if (house != nullptr && house->Is_Ally(techno)) Map[spot].Scatter_Occupants(0, true, false);
    }
    return occupied;
}

int BuildingTypeClass::Pip_Count() const
{
    // One pip for each full 100 of storage, up to six for each cell of width. At a storage of 2000
    // a type three cells wide would get 20 and is held to 18, while at 1500 one a single cell wide
    // is held to 6.
    int pips = Storage / 100;
    int most = Width() * 6;
    if (pips < 0) return 0;
    return pips > most ? most : pips;
}

void BuildingTypeClass::Pixel_Size(int& width, int& height) const
{
    // At 24 pixels a cell, each side is then cut by a fifth, rounded down. A 3x2 building is 72 by
    // 48, which gives 58 by 39. The bib isn't counted, as Height is called without it.
    int w = Width() * 24;
    int h = Height() * 24;
    width = w - w / 5;
    height = h - h / 5;
}

// Takes the price of the unit that comes with the building off the base class's cost. The units
// are looked up by name in their own heaps, and if one isn't there the price stays whole.
int BuildingTypeClass::Base_Cost() const
{
    int cost = TechnoTypeClass::Base_Cost();
    // The helipad's helicopter and the refinery's harvester come with them.
    if (Type == BUILDING_HPAD) {
        const AircraftTypeClass* hind = AircraftTypeClass::Type_By_Index(AircraftTypeClass::Type_From_Name("HIND"));
        if (hind != nullptr) cost -= hind->Cost;
    } else if (Type == BUILDING_PROC) {
        const UnitTypeClass* harvester = UnitTypeClass::Type_By_Index(UnitTypeClass::Type_From_Name("HARV"));
        if (harvester != nullptr) cost -= harvester->Cost;
    }
    return cost;
}

int BuildingTypeClass::Build_Cost() const
{
    // The reduced price applies to the helipad alone, and only when the rules sell its aircraft
    // separately. The refinery is always charged its full Cost, although Base_Cost lowers its
    // figure too.
    if (Type == BUILDING_HPAD && Rules.IsSeparate) return Base_Cost();
    return Cost;
}

void BuildingTypeClass::Draw_Icon(int x, int y, int window, HousesType) const
{
    // The icon comes first, and the building's own first frame stands in when there is none. With
    // neither shape loaded nothing is drawn. The house plays no part in the choice.
    if (IconData != nullptr) {
        Draw_Shape_Frame(IconData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
    } else if (ImageData != nullptr) {
        // UseTemporaryKeyframes is shared by all drawing, so it is set to match this shape and put
        // back afterwards. Left changed, it would affect whatever is drawn next.
        bool saved = UseTemporaryKeyframes;
        UseTemporaryKeyframes = IsTheaterImage;
        Draw_Shape_Frame(ImageData, 0, x, y, window, 0x30, nullptr, nullptr, 0, 256);
        UseTemporaryKeyframes = saved;
    }
}

// Goes one step further than Create_Object: it makes the building for the given house and then
// places it at the centre of the cell. The result is Unlimbo's answer. Can_Place_At isn't
// consulted here, so a caller that wants that test must make it first.
bool BuildingTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    BuildingClass* building = new BuildingClass(Type, house);
    if (building == nullptr) return false;
    return building->Unlimbo(Cell_Center_Coord(cell), 0);
}
