#include "shell/choose.h"

bool Choose_Game(int mode)
{
    (void)mode;
    return false;
}
