// Combat damage: how a weapon's raw damage becomes the damage an object of
// an armour class takes at a distance from the point of impact, and how an
// explosion reaches the objects, walls, ore and bridges around it.
#pragma once

#include <cstdint>

#include "model/coord.h"

class TechnoClass;

// The damage after the warhead's factor against the armour class and the
// fall-off with distance (in whole steps of the warhead's spread), held to
// the rules' minimum close to the impact and to their maximum. Healing
// (negative damage) passes only at the point of impact (distance below 8)
// on armour class 0. Warhead -1, damage 0 or weapons switched off give 0.
int Modify_Damage(int damage, int warhead, int armor, int distance);

// An explosion at the coordinate: up to 32 objects of its cell and the
// eight around it (never the source) that stand within 1.5 cells take the
// damage, then the cell's ore or wall, and an intact bridge piece there may
// fall to a high-explosive or armour-piercing warhead.
void Damage_At_Coord(COORDINATE coord, int damage, TechnoClass* source, int warhead);

// A large blast: every playfield cell within the radius (leptons, any part
// of a cell counting whole) takes an explosion at its centre, its share of
// the damage growing with its distance in cells over the radius; fire
// leaves scorch marks where it is strong.
void Damage_Area(COORDINATE coord, uint16_t radius, int damage, TechnoClass* source, int warhead);

// The animation type that shows an explosion of the warhead with that
// damage over the land type (-1 in the air); -1 for none.
int Choose_Explosion_Anim(int damage, int warhead, int land);
