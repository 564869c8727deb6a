// The data disc the game needs. Usually the data set lies in the program's
// directory or on the search path, and with no data-disc drive configured a
// request is met at once; otherwise the disc is looked for by its volume
// label in the last data drive and the CD-ROM drives, and asked for.
#pragma once

// -1 any data disc (the start), -2 none, otherwise that disc.
extern int RequiredDisc;

// The disc whose archives are open; -1 none yet.
extern int CurrentDisc;
// True when the wanted disc is present (its drive becomes the search path's
// disc drive; the first time a disc is asked for by number, its archives
// are opened again); false when the player gave up at the prompt.
bool Require_Disc(int disc);

// The index in the table of data discs of the disc in the drive (0 = A:),
// found by its volume label on a drive whose root holds "main.mix"; -1 when
// the drive holds no data disc. A drive that is not ready is asked again
// until the time-out (in ticks) has passed.
int Check_Disc_Label(int drive, int timeout);
