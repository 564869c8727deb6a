/*
 * Checks for a terminal with isatty and writes to one by calling write until all bytes are out.
 */
#include "platform/terminal.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool Is_Terminal(int descriptor)
{
    return descriptor >= 0 && isatty(descriptor) == 1;
}

bool Write_To_Terminal(int descriptor, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(descriptor, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 counts as failure too, since retrying could loop forever.
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

}  // namespace platform
