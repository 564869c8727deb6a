#include "shell/disc.h"

int RequiredDisc = -1;

bool Require_Disc(int disc)
{
    (void)disc;
    return true;
}
