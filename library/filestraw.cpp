/*
 * Feeds a straw chain from a file, closing it at the end only if Get opened it.
 */
#include "library/filestraw.h"

FileStrawClass::~FileStrawClass()
{
    if (File != nullptr && HasOpened) {
        File->Close();
        HasOpened = false;
    }
    File = nullptr;
}

int FileStrawClass::Get(void* destination, int length)
{
    if (File == nullptr || destination == nullptr || length <= 0) return 0;
    if (!File->Is_Open()) {
        HasOpened = true;
        // A missing file gives 0 bytes without an Open.
        if (!File->Exists()) return 0;
        if (!File->Open(READ)) return 0;
    }
    return File->Read(destination, length);
}
