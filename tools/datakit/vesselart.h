// The data kit's ship shapes: each ship type's hull in 16 directions, and
// the landing craft's one picture with the stages of its ramp.
#pragma once

#include <string>

namespace datakit {

// Frames of the ship shapes: 16 directions; the landing craft's picture,
// then its ramp stages.
constexpr int VESSEL_DIRECTION_FRAMES = 16;
constexpr int LANDING_CRAFT_FRAMES = 7;

// Writes every ship shape into the directory; false, with a message, when
// one does not read back.
bool Write_Vessel_Shapes(const std::string& directory);

}  // namespace datakit
