#include "shell/hotkeys.h"

void Handle_Hot_Keys(int& key)
{
    (void)key;
}
