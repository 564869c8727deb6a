// The data disc the game needs. On this platform the data set lies in the
// program's directory (or on the search path), never on a removable disc,
// so a request for a disc is met at once.
#pragma once

// -1 any data disc (the start), -2 none, otherwise that disc.
extern int RequiredDisc;

// True when the wanted disc is present; false when the player gave up.
bool Require_Disc(int disc);

// The index in the table of data discs of the disc in the drive (0 = A:),
// found by its volume label on a drive whose root holds "main.mix"; -1 when
// the drive holds no data disc. A drive that is not ready is asked again
// until the time-out (in ticks) has passed.
int Check_Disc_Label(int drive, int timeout);
