#include "ui/soundctrl.h"

// The track list comes with the list box; until then the dialog closes at
// once and changes nothing.
void Sound_Controls_Dialog() {}
