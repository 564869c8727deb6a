// The data kit's soldier shapes: each infantry type's frames as its do
// table indexes them (standing, walking, firing, lying, crawling, idling,
// dying and gesturing in eight facings where the table has them), and its
// sidebar icon.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// One soldier shape file: its name and the frames the game's table reaches.
struct SoldierShape {
    const char* Name;
    int Type;    // the infantry type number whose do table lays out the frames
    int Frames;
};
extern const std::vector<SoldierShape> SoldierShapeTable;

// Writes every soldier shape and icon into the directory; false, with a
// message, when one does not read back.
bool Write_Soldier_Shapes(const std::string& directory);

}  // namespace datakit
