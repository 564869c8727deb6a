// The start of a straw chain that reads a file.
// Asks of its caller: nothing; the file is the caller's and must outlive the
// straw.
#pragma once

#include "library/file.h"
#include "library/straw.h"

class FileStrawClass : public StrawClass {
public:
    // The file is not owned. A file that is not open is opened for reading on
    // the first Get and closed again when the straw goes.
    explicit FileStrawClass(FileClass& file) : File(&file), HasOpened(false) {}
    explicit FileStrawClass(FileClass* file) : File(file), HasOpened(false) {}
    ~FileStrawClass() override;

    int Get(void* destination, int length) override;

private:
    FileClass* File;
    bool HasOpened;  // this straw opened the file
};
