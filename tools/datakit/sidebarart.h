// The data kit's shapes of the sidebar, power bar and tab row: the frame
// pieces by side, the strips, their arrows, the repair, sell and map
// buttons, the build clock, the special weapons' icons, the tabs and the
// power bar with its marker; and the icons of the aircraft and ships.
#pragma once

#include <string>

namespace datakit {

// The build clock's frames: the shade, then one for each stage 0..54.
constexpr int CLOCK_FRAMES = 56;
constexpr int TAB_FRAMES = 7;

// Writes the shapes into the directory; false, with a message, when one
// does not read back.
bool Write_Sidebar_Shapes(const std::string& directory);

}  // namespace datakit
