// The data set's own cursors, title picture and first theater tiles, drawn
// with the picture writers.
#pragma once

#include <string>

#include "display/mouse.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

// The cursor shapes are drawn for the mouse layer's own table of the 41
// cursors: first frame, frame count, rate, small variant, hot spot.
using CursorDesign = MouseShapeRow;
inline const MouseShapeRow (&CursorTable)[MOUSE_COUNT] = MouseControl;
constexpr int MOUSE_FRAME_COUNT = 214;

// Writes "MOUSE.SHP", "TITLE.PCX" and the first theater tiles into the
// directory.
bool Write_Shape_Data(const std::string& directory);

}  // namespace datakit
