#include "support/testsupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

// A test program that ends without unwinding (killed by a time-out, a crash,
// a sanitizer's report, an exit from a death test's child) would leave its
// directories behind, each with a copy of the data set. A keeper process
// started with the first directory hears of each one made and removed, and
// removes those still there once every copy of the program has closed its
// end of the line, however it ended.
class Keeper {
public:
    void Made(const std::string& dir) { Tell('+', dir); }
    void Removed(const std::string& dir) { Tell('-', dir); }

private:
    void Tell(char what, const std::string& dir)
    {
        std::lock_guard<std::mutex> hold(Lock);
        if (Line < 0 && !Started) Start();
        if (Line < 0) return;
        std::string message = what + dir + "\n";
        // A keeper gone is no reason for the test to die of a broken line.
        (void)!send(Line, message.data(), message.size(), MSG_NOSIGNAL);
    }
    void Start()
    {
        Started = true;
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        // The keeper reads the names until the line closes, then removes
        // what is left; it holds no other file of the program's, so nothing
        // waiting on the program's output waits on it.
        const char* script =
            "{ p = substr($0, 2); if (substr($0, 1, 1) == \"+\") live[p] = 1; else delete live[p] }"
            " END { for (p in live) if (index(p, q) == 0) system(\"rm -rf -- \" q p q) }";
        const char* argv[] = {"awk", "-v", "q='", script, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        pid_t pid = -1;
        bool spawned = posix_spawnp(&pid, "awk", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (!spawned) {
            close(ends[0]);
            return;
        }
        Line = ends[0];
    }

    std::mutex Lock;
    int Line = -1;
    bool Started = false;
};

Keeper& The_Keeper()
{
    // Never destroyed: the line stays open until the process ends.
    static Keeper* keeper = new Keeper;
    return *keeper;
}

}  // namespace

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    Dir = pattern;
    The_Keeper().Made(Dir);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
    The_Keeper().Removed(Dir);
}

std::string Data_Dir()
{
    const char* env = std::getenv("VANTREL_DATA");
    return env != nullptr ? env : "data";
}

}  // namespace testsupport
