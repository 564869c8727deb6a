#include "shell/select.h"

#include "model/object.h"

void Unselect_All()
{
    while (CurrentObject.Count() > 0) {
        int before = CurrentObject.Count();
        CurrentObject[0]->Unselect();
        // An object that is in the list without its flag would never leave
        // it through Unselect; take it out so that the loop ends.
        if (CurrentObject.Count() == before) CurrentObject.Delete_Index(0);
    }
}

void Clear_Current_Objects()
{
    CurrentObject.Clear();
}
