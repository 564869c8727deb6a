// Files found along a search path, and the machine's CD-ROM drives.
//
// Setting a file's name tries the plain name first, then each directory of
// the global list in order, and keeps the first that exists. A directory
// given as "?:" stands for the drive of the current data disc and is
// resolved whenever the list is parsed, so the list can follow the disc
// when it moves to another drive.
// Asks of its caller (library/hooks.h): which data disc a drive holds, for
// the disc entries of the path (CheckDiscLabel).
#pragma once

#include "library/bufffile.h"

struct SearchPathNode {
    SearchPathNode* Next;
    char* Path;  // owned; ends in "\" or ":"
};

// The directories searched, in the order given.
extern SearchPathNode* SearchPathList;
// Every path given to Set_Search_Path, joined by ";", so that the list can
// be parsed again when the disc drive changes.
constexpr int SEARCH_PATH_TEXT_SIZE = 512;
extern char SearchPathText[SEARCH_PATH_TEXT_SIZE];
// The drive of the current data disc (0 = A:, which counts as none), and the
// one before it.
extern int DiscDrive;
extern int PreviousDiscDrive;

class SearchPathFileClass : public BufferedFileClass {
public:
    explicit SearchPathFileClass(const char* name);
    SearchPathFileClass();

    // Takes the plain name when it exists, else the first directory of the
    // list that holds it, else the plain name.
    const char* Set_Name(const char* name) override;
    // Opening for writing never searches: the file is made under the plain
    // name.
    bool Open(const char* name, int access = READ) override;
    bool Open(int access = READ) override { return BufferedFileClass::Open(access); }

    // Parses a ";"-separated list of directories onto the end of the list.
    // Returns 0 when an entry was taken (or for a null path), 1 when none was.
    static int Set_Search_Path(const char* path);
    static void Add_Search_Directory(const char* directory);
    static void Clear_Search_Path();
    // Parses the collected text again (after the disc drive changed).
    static void Refresh_Search_Path();
    static void Set_Disc_Drive(int drive);

    bool SearchDisabled;  // while set, naming the file does not search
};

// The CD-ROM drives of the machine, in letter order, with the index of the
// one in use. The game builds one with its global objects.
class CDDriveListClass {
public:
    CDDriveListClass();
    ~CDDriveListClass() {}

    int Drives[26];  // drive numbers, 0 = A:
    int Count;
    int Current;
};
