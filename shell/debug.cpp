#include "shell/debug.h"

bool DebugBuildAll = false;
