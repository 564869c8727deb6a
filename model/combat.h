// Combat damage: how a weapon's raw damage becomes the damage an object of
// an armour class takes at a distance from the point of impact.
#pragma once

// The damage after the warhead's factor against the armour class and the
// fall-off with distance (in whole steps of the warhead's spread), held to
// the rules' minimum close to the impact and to their maximum. Healing
// (negative damage) passes only at the point of impact (distance below 8)
// on armour class 0. Warhead -1, damage 0 or weapons switched off give 0.
int Modify_Damage(int damage, int warhead, int armor, int distance);
