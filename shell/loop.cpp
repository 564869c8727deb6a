#include "shell/loop.h"

int32_t Frame = 0;
