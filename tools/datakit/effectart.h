// The data kit's effect shapes: the animation types' shapes, the
// projectile images and the lightning.
#pragma once

#include <string>
#include <vector>

namespace datakit {

enum class EffectStyle { BLAST, FIRE, SMOKE, FLASH, MUZZLE, BOX, RING, FLAME, SPARK, CHUTE, CORPSE, DOOR, TWINKLE };

// One animation shape file: its name (without ".SHP"), picture size,
// frame count, drawing style and colour ramp of the palette.
struct EffectShape {
    const char* Name;
    int Size;
    int Frames;
    EffectStyle Style;
    int Ramp;
};
extern const std::vector<EffectShape> AnimShapeTable;
// The animations with a shape per theater (".TEM", ".SNO", ".INT" beside
// ".SHP").
extern const char* const TheaterAnimShapes[5];

// One projectile image: 32 facings for those that turn, else 1.
struct ProjectileImage {
    const char* Name;
    int Facings;
    int Size;
    int Ramp;
};
extern const std::vector<ProjectileImage> ProjectileImageTable;

constexpr int LIGHTNING_FRAMES = 8;

// Writes every shape above into the directory; false, with a message, when
// one cannot be written or does not read back.
bool Write_Effect_Shapes(const std::string& directory);

// The vortex's lookup tables "HOLE0000.LUT" .. "HOLE0048.LUT": for each of
// the 64 x 64 pixels of its area the source pixel and the shading level
// (0 darkest .. 15 lightest) of a frame; 0..16 open the swirl, 17..32 turn
// it, 33..48 close it again.
constexpr int VORTEX_TABLE_SIZE = 64;
constexpr int VORTEX_TABLE_COUNT = 49;
std::vector<uint8_t> Vortex_Table(int frame);
bool Write_Vortex_Tables(const std::string& directory);

}  // namespace datakit
