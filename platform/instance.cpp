#include "platform/instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

int Listener = -1;
int Served = 0;

// An abstract local socket name (no file to leave behind when a game
// crashes) made from the scope directory's real path.
bool Scope_Address(sockaddr_un& address, socklen_t& length)
{
    char resolved[PATH_MAX];
    const char* scope = Runtime_Directory();
    if (realpath(scope, resolved) == nullptr) return false;
    uint64_t hash = 14695981039346656037ull;
    for (const char* c = resolved; *c != '\0'; ++c) {
        hash ^= static_cast<unsigned char>(*c);
        hash *= 1099511628211ull;
    }
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    char name[64];
    int size = std::snprintf(name, sizeof(name), "vantrel-instance-%016llx", static_cast<unsigned long long>(hash));
    std::memcpy(address.sun_path + 1, name, static_cast<size_t>(size));
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(size));
    return true;
}

}  // namespace

const char* Runtime_Directory()
{
    const char* runtime = std::getenv("VANTREL_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' ? runtime : ".";
}

bool Claim_Single_Instance()
{
    if (Listener >= 0) return true;
    sockaddr_un address;
    socklen_t length = 0;
    // Without a scope there is nothing to share: this game runs alone.
    if (!Scope_Address(address, length)) return true;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return true;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 8) == 0) {
        Listener = fd;
        Served = 0;
        return true;
    }
    close(fd);
    // Another game holds the scope: ask it to come forward.
    Ask_Instance_Forward();
    return false;
}

bool Ask_Instance_Forward()
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!Scope_Address(address, length)) return false;
    // Never blocks: a game that is busy (or paused behind another window)
    // and has not yet taken earlier requests fills its queue, and a plain
    // connect would then wait until it takes them. A full queue still means
    // that a game holds the scope.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    bool asked = connected || errno == EAGAIN;
    if (connected) {
        const char request = 'R';
        (void)!write(fd, &request, 1);
    }
    close(fd);
    return asked;
}

void Release_Single_Instance()
{
    if (Listener >= 0) close(Listener);
    Listener = -1;
}

int Serve_Instance_Requests()
{
    if (Listener < 0) return 0;
    int taken = 0;
    for (;;) {
        int fd = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        close(fd);
        ++taken;
    }
    Served += taken;
    return taken;
}

int Instance_Requests_Served()
{
    return Served;
}

}  // namespace platform
