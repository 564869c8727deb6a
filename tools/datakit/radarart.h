// The data kit's radar pictures: each side's switching animation and window
// frame, and the pulse.
#pragma once

#include <string>

namespace datakit {

// The window's pictures cover it below its top edge.
constexpr int RADAR_ART_WIDTH = 160;
constexpr int RADAR_ART_HEIGHT = 138;
constexpr int RADAR_ACTIVATION_FRAMES = 42;
constexpr int RADAR_FRAME_FRAMES = 2;
constexpr int RADAR_PULSE_FRAMES = 8;

// Writes "NATORADR.SHP", "USSRRADR.SHP", "NRADRFRM.SHP", "URADRFRM.SHP" and
// "PULSE.SHP" into the directory; false, with a message, when one cannot be
// written or does not read back.
bool Write_Radar_Shapes(const std::string& directory);

}  // namespace datakit
