// The dialog of the numbered saved games ("SAVEGAME.%03d"): it lists them
// and, by its mode, saves the running game into a slot, loads a slot or
// deletes one.
#pragma once

#include <cstdint>

class SaveGameDialogClass {
public:
    enum ModeType : uint8_t { LOAD = 1, SAVE = 2, DELETE = 3 };

    explicit SaveGameDialogClass(ModeType mode) : Mode(mode) {}
    SaveGameDialogClass(const SaveGameDialogClass&) = delete;
    SaveGameDialogClass& operator=(const SaveGameDialogClass&) = delete;

    // Runs the dialog until it ends: true when a game was loaded or saved,
    // or the dialog ended without being cancelled; false when it was
    // cancelled or there was nothing to load or delete.
    bool Process();

    ModeType Mode;
};
