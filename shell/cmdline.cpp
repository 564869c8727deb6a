#include "shell/cmdline.h"

bool QuietMode = false;
bool MonoOutputEnabled = false;

bool Read_Command_Line(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    return true;
}
