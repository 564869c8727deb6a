// Small shell services that the library and the object model call.
#pragma once

#include <cstdint>

// The tick count of the 60 Hz system timer; 0 while no system timer exists.
// The time source of every countdown that runs on system ticks.
uint32_t Current_Tick();

// The game frame counter, as a time source of frame countdowns.
int32_t Current_Frame();
