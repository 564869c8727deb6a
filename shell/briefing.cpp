#include "shell/briefing.h"

int Present_Briefing(const char* /*scenario*/, int /*button1*/, int /*button2*/) { return 0; }
