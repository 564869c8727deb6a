/*
 * Defines two run-wide switches, both off at the start.
 */
#include "shell/devmode.h"

bool DeveloperMode = false;
bool FrameCapture = false;
