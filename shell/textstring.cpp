#include "shell/textstring.h"

#include "library/texttable.h"

const void* SystemStrings = nullptr;
const void* DebugStrings = nullptr;

const char* Text_String(int number)
{
    if (number >= 1000) {
        return Text_From_Table(DebugStrings, number - 1000);
    }
    return Text_From_Table(SystemStrings, number);
}
