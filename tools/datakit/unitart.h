// The data kit's vehicle shapes: each vehicle type's body in 32 facings
// (with its turret in 32 more, or its dish, doors, missile-less body or
// harvesting and unloading frames after them), its sidebar icon, and the
// turret shapes vehicles and ships share.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// One vehicle's shape file: its name, the size of its picture, the frames
// the game indexes, and what follows the 32 body frames.
enum class VehicleExtra { NONE, TURRET, DOOR, DISH8, DISH32, EMPTY_RACK, HARVEST };
struct VehicleShape {
    const char* Name;
    int Size;
    int Frames;
    VehicleExtra Extra;
};
extern const std::vector<VehicleShape> VehicleShapeTable;

// Writes every vehicle shape, icon and the shared turret shapes into the
// directory; false, with a message, when one does not read back.
bool Write_Vehicle_Shapes(const std::string& directory);

}  // namespace datakit
