// The data kit's building shapes: each building type's main shape (its
// loops, then their damaged copies; the guns' facings), its build-up shape,
// its sidebar icon, per theater for the types with theater shapes, and the
// weapons factory's door drawn over it.
#pragma once

#include <string>

namespace datakit {

// The frames of a type's main shape: every frame its drawing can pick (its
// loops and their damaged copies, the turret's facings and recoil).
int Building_Main_Frames(int type);
// The frames of every build-up shape.
constexpr int BUILDING_MAKE_FRAMES = 14;
// The frames of the weapons factory's door shape: its stages, then their
// damaged copies.
constexpr int WAR_FACTORY_DOOR_FRAMES = 10;

// Writes the shapes into the directory ("%s.SHP", or "%s.TEM", ".SNO",
// ".INT"; "%sMAKE" alike; "%sICON.SHP"); false, with a message, when one
// does not read back. The decoys have only their icons: the rules draw them
// with their real counterparts' shapes. The walls' own shapes are the wall
// overlays'.
bool Write_Building_Shapes(const std::string& directory);

}  // namespace datakit
