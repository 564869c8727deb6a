// The dialog frame's shape pieces: the background quarters, the edges, the
// sides, the top and bottom halves and the corners.
#pragma once

#include <string>

namespace datakit {

// Writes "DD-BKGND.SHP", "DD-EDGE.SHP", "DD-LEFT.SHP", "DD-RIGHT.SHP",
// "DD-TOP.SHP", "DD-BOTM.SHP" and "DD-CRNR.SHP" into the directory.
bool Write_Dialog_Shapes(const std::string& directory);

}  // namespace datakit
