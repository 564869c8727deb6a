#include "shell/special.h"

uint32_t SpecialFlags = 0;
