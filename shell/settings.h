// Start-up settings of the "Options" section that the library consults. The
// start-up reads them from the settings file; until then they keep their
// defaults.
#pragma once

// Rectangle fills on display surfaces may be done by the display hardware.
extern int HardwareFills;
// The hidden page may live in video memory.
extern int VideoBackBuffer;
