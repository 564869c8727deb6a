// The pictures of the screens between missions: the score screen's
// backgrounds, its clock, decorations, casualty bars and money counters,
// the multiplayer score animation and the campaign maps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace datakit {

// The palette of every picture here (6-bit components): the interface
// colours 1..15 and the theater ramps up to 111, then the score screen's
// ramps where its colour tables look: green 112..127, Allied blue
// 192..207, Soviet red 208..223, the shimmering prompt 233..237, the
// multiplayer orange 238..242; 254 is the map's pulsing marker.
std::array<uint8_t, 768> Score_Palette();

// Writes "ALIBACKH.PCX", "SOVBACKH.PCX", "TIMEHR.SHP", "HISC1-HR.SHP",
// "HISC2-HR.SHP", "BAR3BHR.SHP", "BAR3RHR.SHP", "CREDSAHR.SHP",
// "CREDSUHR.SHP", "MLTIPLYR.WSA" and the campaign maps "MSAA.WSA" ..
// "MSAN.WSA" and "MSSA.WSA" .. "MSSN.WSA" into the directory.
bool Write_Score_Art(const std::string& directory);

// The frames of each campaign map animation.
constexpr int CAMPAIGN_MAP_FRAMES = 20;

}  // namespace datakit
