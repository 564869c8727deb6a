/*
 * Writes what reaches the end of a pipe chain into a file, closing that file only if Put opened
 * it.
 */
#include "library/filepipe.h"

FilePipeClass::~FilePipeClass()
{
    if (File != nullptr && HasOpened) {
        File->Close();
        HasOpened = false;
    }
    File = nullptr;
}

int FilePipeClass::Finish()
{
    int flushed = Flush();
    if (File != nullptr && HasOpened) {
        File->Close();
        HasOpened = false;
    }
    return flushed;
}

int FilePipeClass::Put(const void* source, int length)
{
    if (File == nullptr || source == nullptr || length <= 0) return 0;
    if (!File->Is_Open()) {
        // Put after Finish opens with WRITE again, which empties the file.
        HasOpened = true;
        File->Open(WRITE);
    }
    return File->Write(source, length);
}
