// The end of a pipe chain that writes into a file.
// Asks of its caller: nothing; the file is the caller's and must outlive the
// pipe.
#pragma once

#include "library/file.h"
#include "library/pipe.h"

class FilePipeClass : public PipeClass {
public:
    // The file is not owned. A file that is not open is opened for writing
    // (emptied) on the first Put and closed again when the pipe finishes or
    // goes.
    explicit FilePipeClass(FileClass& file) : File(&file), HasOpened(false) {}
    explicit FilePipeClass(FileClass* file) : File(file), HasOpened(false) {}
    ~FilePipeClass() override;

    int Finish() override;
    int Put(const void* source, int length) override;

private:
    FileClass* File;
    bool HasOpened;  // this pipe opened the file
};
