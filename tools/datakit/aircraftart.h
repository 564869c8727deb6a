// The data kit's aircraft shapes: the helicopters' bodies in 32 facings
// with their four door stages after them, the planes' in 16, and the two
// rotors (four blurred frames for the air, eight turning blades for the
// ground).
#pragma once

#include <string>

namespace datakit {

// Writes every aircraft body shape and the rotor shapes into the directory;
// false, with a message, when one does not read back. The sidebar icons
// come with the sidebar's shapes.
bool Write_Aircraft_Shapes(const std::string& directory);

}  // namespace datakit
