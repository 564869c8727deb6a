// The scenario options dialog: the scenario's settings and, one house at a
// time, the houses' settings.
#include "editor/editdlg.h"
#include "editor/mapedit.h"

int Scenario_Options_Dialog() { return -1; }
