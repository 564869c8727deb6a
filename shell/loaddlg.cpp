#include "shell/loaddlg.h"

bool SaveGameDialogClass::Process()
{
    // Its list of saved games needs the list box: until it is built the
    // dialog ends at once as cancelled, and the game goes on as it was.
    return false;
}
