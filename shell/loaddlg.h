// The dialog of the numbered saved games ("SAVEGAME.%03d"): it lists them
// and, by its mode, saves the running game into a slot, loads a slot or
// deletes one.
#pragma once

#include <cstdint>

#include "model/vector.h"

class ListBoxClass;

// One line of the dialog's list: a saved game's header, or the empty slot
// a save may take.
struct FileEntryClass {
    char Text[40] = {};         // what the list shows, at most 39 characters
    char Description[44] = {};  // the header's description
    int32_t Scenario = 0;
    uint8_t House = 0;
    int32_t Slot = 0;
    uint32_t Date = 0;  // the file's MS-DOS stamp; 0xFFFFFFFF the empty slot
    int32_t Valid = 0;  // the header was whole and of this version
};

class SaveGameDialogClass {
public:
    enum ModeType : uint8_t { LOAD = 1, SAVE = 2, DELETE = 3 };

    explicit SaveGameDialogClass(ModeType mode) : Mode(mode) {}
    ~SaveGameDialogClass();
    SaveGameDialogClass(const SaveGameDialogClass&) = delete;
    SaveGameDialogClass& operator=(const SaveGameDialogClass&) = delete;

    // Runs the dialog until it ends: true when a game was loaded or saved,
    // or the dialog ended without being cancelled; false when it was
    // cancelled or there was nothing to load or delete.
    bool Process();

    // The list of saved games in the current directory, the latest first
    // (in save mode the empty slot above them), into the list box.
    void Fill_List(ListBoxClass& list);
    void Clear_List(ListBoxClass& list);
    // The slot a file name stands for: the digits after its dot as a
    // decimal number; -1 for a name that has none.
    static int Slot_Of_File(const char* name);

    ModeType Mode;
    DynamicVectorClass<FileEntryClass*> Files;
};

// The sort order of the list: the latest date first, dates compared
// unsigned (so the empty slot's comes before every file's).
bool Compare_Entry_Dates(const FileEntryClass* a, const FileEntryClass* b);
