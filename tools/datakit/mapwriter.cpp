/*
 * Builds a scenario's ground and INI text, and draws the small picture files the map display
 * needs. Templates are painted over a 128 by 128 cell grid, the later paint winning, then the grid
 * is cut into compressed blocks, turned into Base64 and split into numbered entries. The picture
 * half builds icon and shape sets in memory, reads the flag and the placement squares back as a
 * check, and writes the files, stopping at the first failure.
 */
#include "tools/datakit/mapwriter.h"

#include "library/base64.h"
#include "library/lcw.h"
#include "tools/datakit/terrainart.h"

namespace datakit {

// Cells are numbered row * 128 + column. The icon is the piece's own cell counted row by row: in a
// 3 x 3 template, row 2 and column 1 give icon 7.
void MapCells::Paint(int cell, uint16_t type, int columns, int rows)
{
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            int at = cell + r * 128 + c;
            // Only the cell number is tested, so callers pick positions whose piece stays within
            // columns 0 to 127.
            if (at < 0 || at >= MAP_CELLS) continue;
            Templates[size_t(at)] = type;
            Icons[size_t(at)] = uint8_t(r * columns + c);
        }
    }
}

std::vector<uint8_t> Pack_Map(const MapCells& cells, bool interleaved)
{
    std::vector<uint8_t> content;
    content.reserve(MAP_CELLS * 3);
    if (interleaved) {
        for (int i = 0; i < MAP_CELLS; i++) {
            content.push_back(uint8_t(cells.Templates[size_t(i)]));
            content.push_back(uint8_t(cells.Templates[size_t(i)] >> 8));
            content.push_back(cells.Icons[size_t(i)]);
        }
    } else {
        // All 32,768 template bytes, low byte first, come before the 16,384 icon bytes. Both
        // layouts hold 49,152 bytes, which makes six full blocks.
        for (uint16_t t : cells.Templates) {
            content.push_back(uint8_t(t));
            content.push_back(uint8_t(t >> 8));
        }
        content.insert(content.end(), cells.Icons.begin(), cells.Icons.end());
    }
    std::vector<uint8_t> out;
    // One buffer serves all blocks, sized for the worst case because packing can make data longer.
    std::vector<uint8_t> block(size_t(LCW_Pack_Bound(8192)));
    for (size_t start = 0; start < content.size(); start += 8192) {
        int length = int(content.size() - start < 8192 ? content.size() - start : 8192);
        int packed = LCW_Pack(content.data() + start, block.data(), length);
        // The block header is the packed length and then the unpacked length, each 16 bits with
        // the low byte first.
        out.push_back(uint8_t(packed));
        out.push_back(uint8_t(packed >> 8));
        out.push_back(uint8_t(length));
        out.push_back(uint8_t(length >> 8));
        out.insert(out.end(), block.begin(), block.begin() + packed);
    }
    return out;
}

// Call this once per section name: the numbering restarts at 1, and a second call would append
// entries whose names are already taken.
void Put_Base64_Section(IniWriter& ini, const std::string& section, const std::vector<uint8_t>& data)
{
    // Base64 makes 4 characters of 3 bytes; the extra 8 cover rounding and padding.
    std::string text(data.size() * 4 / 3 + 8, '\0');
    int length = Base64_Encode(data.data(), int(data.size()), text.data(), int(text.size()));
    // A failed or empty encoding leaves no text, and so a section without entries.
    text.resize(size_t(length > 0 ? length : 0));
    ini.Section(section);
    int entry = 1;
    // 100 bytes give 136 characters, hence entry 1 with 70 and entry 2 with 66.
    for (size_t at = 0; at < text.size(); at += 70) ini.Entry(std::to_string(entry++), text.substr(at, 70));
}

std::string Scenario_Text()
{
    IniWriter ini;
    ini.Section("Basic").Entry("Name", "Landfall").Entry("NewINIFormat", 3);
    ini.Section("Map").Entry("Theater", "TEMPERATE").Entry("X", 20).Entry("Y", 30).Entry("Width", 64).Entry("Height",
                                                                                                            48);
    // Start places, the home waypoint and the reinforcement point.
    ini.Section("Waypoints")
        .Entry("0", 35 * 128 + 25)
        .Entry("1", 70 * 128 + 75)
        .Entry("98", 40 * 128 + 30)
        .Entry("99", 31 * 128 + 50);
    ini.Section("CellTriggers").Entry(std::to_string(36 * 128 + 26), "ambush").Entry(std::to_string(36 * 128 + 27),
                                                                                      "ambush");
    // A lake of W2 pieces and a few single W1 ponds on clear ground, and a
    // bridge over a short river.
    MapCells cells;
    // The 3 x 3 piece covers columns 30 to 32 from row 60 on, which puts its middle column, the
    // deck, at 31.
    cells.Paint(60 * 128 + 30, 131, 3, 3);
    for (int y = 50; y < 58; y += 2) {
        for (int x = 40; x < 50; x += 2) cells.Paint(y * 128 + x, 2, 2, 2);
    }
    for (int cell : {33 * 128 + 22, 60 * 128 + 70, 45 * 128 + 61}) cells.Paint(cell, 1, 1, 1);
    // The sea along the south edge, for the shipyard and the ships.
    for (int y = KIT_SEA_ROW; y < KIT_SEA_ROW + 6; y += 2) {
        for (int x = 20; x < 84; x += 2) cells.Paint(y * 128 + x, 2, 2, 2);
    }
    for (int x = 0; x < KIT_POOL_WIDTH; x += 2) {
        for (int y = 0; y < KIT_POOL_HEIGHT; y += 2) cells.Paint(KIT_POOL_CELL + y * 128 + x, 2, 2, 2);
    }
    // Roads: east from the home waypoint along row 44, and south along
    // column 31 to the bridge's deck, in road pieces one cell high and one
    // cell wide.
    auto road_piece = [](bool across, int& columns, int& rows) {
        // Takes the first table row that fits, and leaves that piece's size in the caller's
        // variables for the loops below to step by.
        for (const TemplateName& row : Template_Names()) {
            if (row.Name.size() != 3 || row.Name[0] != 'D' || (row.Mask & 1) == 0) continue;
            Template_Size(row.Number, columns, rows);
            if (across ? rows == 1 : columns == 1) return row.Number;
        }
        return -1;
    };
    int columns = 0;
    int rows = 0;
    int piece = road_piece(true, columns, rows);
    // The test on piece comes first because without a match the sizes are not those of a road
    // piece, and a zero step would never end the loop. Pieces that would pass column 39 are left
    // out.
    for (int x = 22; piece >= 0 && x + columns <= 40; x += columns) cells.Paint(44 * 128 + x, uint16_t(piece), columns, 1);
    piece = road_piece(false, columns, rows);
    // Stops above row 60, where the bridge begins, so that no road piece overwrites it.
    for (int y = 45; piece >= 0 && y + rows <= 60; y += rows) cells.Paint(y * 128 + 31, uint16_t(piece), 1, rows);
    Put_Base64_Section(ini, "MapPack", Pack_Map(cells));
    return ini.Text();
}

}  // namespace datakit

#include <cmath>
#include <cstdio>

#include "library/iconset.h"
#include "library/shape.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/skirmish.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

constexpr uint8_t WHITE = 1;
constexpr uint8_t GREY = 2;
constexpr uint8_t RED = 8;
constexpr uint8_t GREEN = 4;
constexpr uint8_t DARK = 15;

// The placement squares: a hatched square in green (allowed), grey (the
// editor's) and red (refused).
std::vector<uint8_t> Placement_Icons()
{
    IconSetDesign d;
    d.MapWidth = 3;
    d.MapHeight = 1;
    // The order of the colours fixes the icon numbers 0, 1 and 2.
    for (uint8_t colour : {GREEN, GREY, RED}) {
        Picture p(24, 24);
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 24; x++) {
                // Diagonal lines four pixels apart, plus a one-pixel border.
                if (((x + y) & 3) == 0 || x == 0 || y == 0 || x == 23 || y == 23) p.At(x, y) = colour;
            }
        }
        d.Icons.push_back(p);
        d.Transparent.push_back(1);
        d.Map.push_back(uint8_t(d.Map.size()));
        d.LandCodes.push_back(0);
    }
    return Write_Icon_Set(d);
}

// A pole with a cloth that waves through 14 frames: its upper half in the
// house colours, which the owner's scheme recolours.
std::vector<uint8_t> Flag_Shapes()
{
    constexpr uint8_t HOUSE = Ramp_Shade(SCHEME_SOURCE_RAMP, 11);
    std::vector<std::vector<uint8_t>> shapes;
    for (int frame = 0; frame < 14; frame++) {
        Picture p(24, 24);
        for (int y = 2; y < 22; y++) p.Set(4, y, GREY);
        // Fourteen steps make one full turn of the sine, so the last frame leads back into the
        // first without a jump.
        double phase = frame * 2 * 3.14159265358979 / 14;
        for (int x = 5; x < 20; x++) {
            // The cloth moves at most 2 pixels up or down, which keeps it within rows 1 to 12 of
            // the picture.
            int lift = int(std::lround(2 * std::sin(phase + x * 0.5)));
            for (int y = 3; y < 11; y++) p.Set(x, y + lift, y < 7 ? HOUSE : WHITE);
        }
        shapes.push_back(Write_Shape(p, true));
    }
    return Write_Shape_Set(shapes);
}

// A 3 x 3 bridge over a river running across its middle row: planks on the
// middle column (road) while it stands, the river through a gap when it
// has fallen. Damaged bridges show cracks.
std::vector<uint8_t> Bridge_Icons(int stage)
{
    IconSetDesign d;
    d.MapWidth = 3;
    d.MapHeight = 3;
    for (int row = 0; row < 3; row++) {
        for (int column = 0; column < 3; column++) {
            bool deck = column == 1 && stage < 2;
            Picture p(24, 24, row == 1 ? uint8_t(0x47) : uint8_t(0xA7));
            if (deck) {
                for (int y = 0; y < 24; y++) {
                    for (int x = 4; x < 20; x++) p.At(x, y) = ((y & 3) == 0) ? DARK : uint8_t(0x60);
                }
                if (stage == 1) {
                    // The crack runs from column 4 at the top to column 19 at the bottom, so it
                    // stays on the planks.
                    for (int i = 0; i < 24; i++) p.Set(4 + (i * 16) / 24, i, DARK);
                }
            }
            d.Icons.push_back(p);
            d.Transparent.push_back(0);
            d.Map.push_back(uint8_t(d.Map.size()));
            // Land codes: 9 road, 11 river, 0 clear.
            d.LandCodes.push_back(deck ? 9 : row == 1 ? 11 : 0);
        }
    }
    return Write_Icon_Set(d);
}

bool Checked_Shapes(const std::string& path, const std::vector<uint8_t>& set, int frames)
{
    // The frame count is read only from a set that has passed the check, and nothing is written
    // unless both tests hold.
    if (!Shape_Set_Check(set.data(), set.size()) || Shape_Frame_Count(set.data()) != frames) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, set);
}

}  // namespace

// Files written before a failure stay in the directory.
bool Write_Map_Data(const std::string& directory)
{
    if (!Checked_Shapes(directory + "/FLAGFLY.SHP", Flag_Shapes(), 14)) return false;
    std::vector<uint8_t> icons = Placement_Icons();
    if (!Icon_Set_Check(icons.data(), icons.size())) {
        std::fprintf(stderr, "datakit: TRANS.ICN does not read back\n");
        return false;
    }
    if (!Write_File(directory + "/TRANS.ICN", icons)) return false;
    static const char* const bridges[3] = {"BRIDGE1", "BRIDGE1H", "BRIDGE1D"};
    for (const char* ext : {"TEM", "SNO"}) {
        for (int stage = 0; stage < 3; stage++) {
            // Both theaters get the same pictures under different extensions.
            if (!Write_File(directory + "/" + bridges[stage] + "." + ext, Bridge_Icons(stage))) return false;
        }
    }
    return Write_Campaign_Scenarios(directory) && Write_Skirmish_Scenarios(directory);
}

}  // namespace datakit
