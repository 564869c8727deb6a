// The out-of-sync report: when a peer's state sum for a frame differs from
// this machine's, "OUT.TXT" lists what this machine's sum is built from
// (the last 32 sums, the multiplayer houses' infantry, vehicles and
// buildings, the map and logic layers, the next random number, the frame
// and the offending event), so that the reports of two machines can be
// set side by side to find the first object they disagree on. Partial
// sums go to the debug screen at the same time.
#pragma once

class EventClass;

// Writes the report for the frame-information event whose sum differed;
// nothing is written when the file cannot be created. Draws one number
// from the game's random numbers, on this machine alone.
void Write_Sync_Report(const EventClass& event);
