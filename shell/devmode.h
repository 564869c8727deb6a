// Run-wide switches of the developer: the developer mode (debug hot keys,
// the editor key, screenshots), set from the command line, and frame
// capture, on while the main loop records every frame into memory.
#pragma once

extern bool DeveloperMode;
extern bool FrameCapture;
