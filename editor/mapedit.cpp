#include "editor/mapedit.h"

// The cell last clicked on empty ground; 0 is none, so the editor's cell
// keys can never act on cell 0.
CELL EditCell = 0;
