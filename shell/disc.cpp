#include "shell/disc.h"

#include <string>

#include "platform/files.h"
#include "platform/timer.h"

int RequiredDisc = -1;

bool Require_Disc(int disc)
{
    (void)disc;
    return true;
}

namespace {

// The volume labels of the data discs, by disc number.
const char* const DiscLabels[] = {"CD1", "CD1"};

bool Same_Label(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && b[i] == '\0';
}

}  // namespace

int Check_Disc_Label(int drive, int timeout)
{
    if (drive < 0 || drive >= 26) return -1;
    // The time-out runs on the platform clock: the system ticks stand still
    // while no system timer runs, and the wait must end all the same.
    uint32_t start = platform::Clock_Milliseconds();
    uint32_t limit = static_cast<uint32_t>(timeout > 0 ? timeout : 0) * 1000u / 60u;
    bool retried = false;
    for (;;) {
        std::string label;
        if (!platform::Drive_Volume_Label(drive, &label)) {
            if (platform::File_Last_Error() != platform::ERROR_NOT_READY) return -1;
            if (platform::Clock_Milliseconds() - start >= limit) return -1;
            platform::Sleep_Milliseconds(16);
            continue;
        }
        char archive[] = "?:\\main.mix";
        archive[0] = static_cast<char>('A' + drive);
        platform::FileHandle handle = platform::File_Open(archive, platform::FileOpenMode::READ);
        if (handle == platform::NO_FILE_HANDLE) {
            if (retried) return -1;
            retried = true;
            continue;
        }
        platform::File_Close(handle);
        for (int disc = 0; disc < static_cast<int>(sizeof(DiscLabels) / sizeof(DiscLabels[0])); ++disc) {
            if (Same_Label(label, DiscLabels[disc])) return disc;
        }
        return -1;
    }
}
