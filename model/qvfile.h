// The file class the game opens every file by name with: the library's
// archive-aware file (disk first, then the open archives), whose file errors
// ask for the data disc through the hooks the shell installs. The numbered
// file handles of the library's loaders come with it.
#pragma once

#include "library/archfile.h"

class QVFileClass : public ArchiveFileClass {
public:
    using ArchiveFileClass::ArchiveFileClass;
};
