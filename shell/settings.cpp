/*
 * Defines both settings as switched on until something overwrites them.
 */
#include "shell/settings.h"

int HardwareFills = 1;
int VideoBackBuffer = 1;
