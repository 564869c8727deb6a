/*
 * Provides non-blocking IPv4 datagram sockets whose events arrive as window messages, plus
 * background name lookups and the stored network settings. Net_Select records what a socket wants
 * to hear about; Net_Post_Notifications, which has to be called repeatedly, polls those sockets
 * and posts the messages, and Net_Receive_From and Net_Send_To re-arm them. Lookups run on
 * detached threads that share a record with the caller. Watches, lookups and settings each have
 * their own mutex. Addresses are passed in network byte order, ports in host order.
 */
#include "platform/net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace platform {

namespace {

// Kept per thread, so Net_Last_Error has to be asked on the thread whose call failed. Apart from
// Net_Receive_From, which resets it once a datagram is read, a successful call leaves the old
// value in place.
thread_local int LastError = 0;

int Map_Errno(int code)
{
    switch (code) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, a second case label for it would not compile, hence
    // the guard.
    case EWOULDBLOCK:
#endif
        return NET_ERROR_WOULD_BLOCK;
    case ECONNRESET:
    case ECONNREFUSED:
        return NET_ERROR_CONNECTION_RESET;
    default:
        return NET_ERROR_OTHER;
    }
}

struct Watch {
    uint32_t Message = 0;
    uint32_t Events = 0;
    bool ReadPosted = false;   // a read message waits to be handled
    bool WriteDue = false;     // a write message is to be posted
};

std::mutex WatchLock;
std::map<NetSocket, Watch> Watches;

// One pending lookup, owned jointly by the Lookups map and the worker thread. Taking it out of the
// map does not free it under a worker that still has to write its result. The fields that change
// are guarded by LookupLock.
struct Lookup {
    uint32_t Message = 0;
    bool Done = false;
    bool Found = false;
    bool Cancelled = false;
    uint32_t Address = 0;
};

std::mutex LookupLock;
std::map<int, std::shared_ptr<Lookup>> Lookups;
int NextLookup = 1;

// Bind and Broadcast hold addresses in network byte order, Port is in host order.
struct Settings {
    bool Loaded = false;
    uint32_t Bind = 0;
    uint16_t Port = 34835;
    std::vector<uint32_t> Broadcast;
};

std::mutex SettingsLock;
Settings NetSettings;

// Parses "a.b.c.d" or a range "a.b.c.d-n" (the last byte counted up to n).
bool Parse_Broadcast(const char* text, std::vector<uint32_t>& out)
{
    if (text == nullptr || *text == '\0') return false;
    std::string value = text;
    size_t dash = value.find('-');
    uint32_t first = 0;
    // Without a dash, find gives npos and substr takes the whole text, so single addresses and
    // ranges share this check.
    if (!Net_Parse_Dotted(value.substr(0, dash).c_str(), first)) return false;
    out.clear();
    if (dash == std::string::npos) {
        out.push_back(first);
        return true;
    }
    char* end = nullptr;
    long last = std::strtol(value.c_str() + dash + 1, &end, 10);
    uint32_t host = ntohl(first);
    long low = long(host & 0xFF);
    // Rejects a missing or trailing part after the dash, a range that runs backwards, and one of
    // more than 64 addresses. By now out has been cleared, so a bad range leaves it empty.
    if (end == value.c_str() + dash + 1 || *end != '\0' || last < low || last > 255 || last - low >= 64) return false;
    for (long byte = low; byte <= last; ++byte) out.push_back(htonl((host & 0xFFFFFF00u) | uint32_t(byte)));
    return true;
}

// Reads the environment on first use; a variable that is absent or does not parse leaves the
// default. The caller holds SettingsLock for as long as it uses the returned reference. Setters
// come through here too, so the environment is read before their value is stored and cannot
// overwrite it later.
Settings& Loaded_Settings()
{
    if (!NetSettings.Loaded) {
        NetSettings.Loaded = true;
        NetSettings.Bind = Net_Loopback_Address();
        if (const char* bind = std::getenv("VANTREL_NET_ADDRESS")) {
            uint32_t address = 0;
            if (Net_Parse_Dotted(bind, address)) NetSettings.Bind = address;
        }
        if (const char* port = std::getenv("VANTREL_IPX_PORT")) {
            char* end = nullptr;
            long value = std::strtol(port, &end, 10);
            if (end != port && *end == '\0' && value > 0 && value < 65536) NetSettings.Port = uint16_t(value);
        }
        if (!Parse_Broadcast(std::getenv("VANTREL_NET_BROADCAST"), NetSettings.Broadcast)) {
            Parse_Broadcast("127.0.0.1-8", NetSettings.Broadcast);
        }
    }
    return NetSettings;
}

}  // namespace

uint32_t Net_Loopback_Address() { return htonl(INADDR_LOOPBACK); }

bool Net_Parse_Dotted(const char* text, uint32_t& address)
{
    if (text == nullptr) return false;
    int parts = 0;
    uint32_t value = 0;
    const char* p = text;
    while (parts < 4) {
        if (*p < '0' || *p > '9') return false;
        unsigned part = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            part = part * 10 + unsigned(*p - '0');
            // Checking at every digit keeps part from overflowing on long input, and also refuses
            // padded forms such as "0001".
            if (++digits > 3 || part > 255) return false;
            ++p;
        }
        value = (value << 8) | part;
        ++parts;
        if (parts < 4) {
            if (*p != '.') return false;
            ++p;
        }
    }
    if (*p != '\0') return false;
    address = htonl(value);
    return true;
}

void Net_Dotted(uint32_t address, char* text)
{
    uint32_t host = ntohl(address);
    std::snprintf(text, 16, "%u.%u.%u.%u", (host >> 24) & 0xFF, (host >> 16) & 0xFF, (host >> 8) & 0xFF, host & 0xFF);
}

// Binds to address, given in network order, and to port, given in host order; port 0 lets the
// system choose one.
NetSocket Net_Open_Datagram(uint32_t address, uint16_t port, bool broadcast)
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        LastError = Map_Errno(errno);
        return NO_NET_SOCKET;
    }
    int on = 1;
    if (broadcast) ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        // errno is read before close, which may change it.
        LastError = Map_Errno(errno);
        ::close(fd);
        return NO_NET_SOCKET;
    }
    return fd;
}

bool Net_Set_Buffers(NetSocket socket, int receive_size, int send_size)
{
    bool ok = ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receive_size, sizeof(receive_size)) == 0;
    ok = ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &send_size, sizeof(send_size)) == 0 && ok;
    if (!ok) LastError = Map_Errno(errno);
    return ok;
}

void Net_Close(NetSocket socket)
{
    if (socket < 0) return;
    {
        // The watch goes before the descriptor is closed. The system may give the same number to
        // the next socket, which would otherwise inherit this one's messages.
        std::lock_guard<std::mutex> guard(WatchLock);
        Watches.erase(socket);
    }
    // No linger: a datagram socket has nothing to flush.
    ::close(socket);
}

int Net_Send_To(NetSocket socket, const void* data, int length, uint32_t address, uint16_t port)
{
    if (socket < 0 || length < 0) {
        LastError = NET_ERROR_OTHER;
        return -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    ssize_t sent = ::sendto(socket, data, size_t(length), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    if (sent < 0) {
        LastError = Map_Errno(errno);
        // A full send buffer re-arms the write message for a socket that watches for it:
        // Net_Post_Notifications posts it once poll reports room again.
        if (LastError == NET_ERROR_WOULD_BLOCK) {
            std::lock_guard<std::mutex> guard(WatchLock);
            auto it = Watches.find(socket);
            if (it != Watches.end() && (it->second.Events & NET_EVENT_WRITE)) it->second.WriteDue = true;
        }
        return -1;
    }
    return int(sent);
}

// Returns the bytes read, 0 or -1. A 0 has several meanings: when nothing was waiting,
// Net_Last_Error gives NET_ERROR_WOULD_BLOCK; after an empty datagram, or a read with size 0, it
// gives 0. The sender's address and port are written only when a datagram was read.
int Net_Receive_From(NetSocket socket, void* buffer, int size, uint32_t& address, uint16_t& port)
{
    {
        std::lock_guard<std::mutex> guard(WatchLock);
        auto it = Watches.find(socket);
        // Re-arms the read message even if the read below fails. Data still queued is then
        // announced again by the next Net_Post_Notifications, so a handler may read one datagram
        // per message.
        if (it != Watches.end()) it->second.ReadPosted = false;
    }
    if (socket < 0 || size < 0) {
        LastError = NET_ERROR_OTHER;
        return -1;
    }
    sockaddr_in from{};
    socklen_t from_length = sizeof(from);
    // MSG_TRUNC is not asked for: a longer datagram is cut to the buffer and
    // the rest is lost, as a datagram read of a short buffer does.
    char dummy = 0;
    void* target = size > 0 ? buffer : &dummy;
    ssize_t got = ::recvfrom(socket, target, size_t(size > 0 ? size : 1), 0, reinterpret_cast<sockaddr*>(&from),
                             &from_length);
    if (got < 0) {
        LastError = Map_Errno(errno);
        if (LastError == NET_ERROR_WOULD_BLOCK) return 0;
        return -1;
    }
    LastError = 0;
    address = from.sin_addr.s_addr;
    port = ntohs(from.sin_port);
    return size > 0 ? int(got) : 0;
}

int Net_Last_Error() { return LastError; }

// Reading SO_ERROR also clears it, so a pending error is reported once. LastError is not changed.
int Net_Take_Socket_Error(NetSocket socket)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return NET_ERROR_OTHER;
    return error == 0 ? 0 : Map_Errno(error);
}

// Replaces any earlier watch on the socket; a zero message or event mask removes it. Clearing
// ReadPosted means that data already waiting is announced to the new message.
bool Net_Select(NetSocket socket, uint32_t message, uint32_t events)
{
    if (socket < 0) return false;
    std::lock_guard<std::mutex> guard(WatchLock);
    if (message == 0 || events == 0) {
        Watches.erase(socket);
        return true;
    }
    Watch& watch = Watches[socket];
    watch.Message = message;
    watch.Events = events;
    watch.ReadPosted = false;
    // As with the window system's sockets, a socket that can be written to
    // says so once when asked.
    watch.WriteDue = (events & NET_EVENT_WRITE) != 0;
    return true;
}

// Polls each watched socket with a zero timeout, so it does not wait for traffic. Messages are
// gathered under WatchLock and posted after its release, so Post_Window_Message runs without the
// lock. WParam carries the socket, LParam the event in its low word and an error code above it.
void Net_Post_Notifications()
{
    std::vector<WindowMessage> due;
    {
        std::lock_guard<std::mutex> guard(WatchLock);
        for (auto& [socket, watch] : Watches) {
            pollfd probe{socket, 0, 0};
            // At most one read message is outstanding per socket; without this test, unread data
            // would add another on every call.
            if ((watch.Events & NET_EVENT_READ) && !watch.ReadPosted) probe.events |= POLLIN;
            if (watch.WriteDue) probe.events |= POLLOUT;
            if (probe.events == 0) continue;
            if (::poll(&probe, 1, 0) <= 0) continue;
            if (probe.revents & POLLIN) {
                watch.ReadPosted = true;
                due.push_back({watch.Message, uint32_t(socket), int32_t(NET_EVENT_READ)});
            }
            if (probe.revents & POLLOUT) {
                watch.WriteDue = false;
                due.push_back({watch.Message, uint32_t(socket), int32_t(NET_EVENT_WRITE)});
            }
            // poll reports errors and hang-ups unasked. With no data to read, one is passed on as
            // a read event with an error in the high word, and ReadPosted holds back repeats until
            // the next receive.
            if ((probe.revents & (POLLERR | POLLHUP)) && !(probe.revents & POLLIN) && (watch.Events & NET_EVENT_READ)) {
                watch.ReadPosted = true;
                due.push_back({watch.Message, uint32_t(socket), int32_t(NET_EVENT_READ | (NET_ERROR_OTHER << 16))});
            }
        }
    }
    for (const WindowMessage& message : due) Post_Window_Message(message.Message, message.WParam, message.LParam);
}

// Returns a positive handle at once, or 0 for a null name or when no thread can be started. The
// message later brings the handle in WParam, and in LParam 0 or an error in the high word.
int Net_Lookup_Host(const char* name, uint32_t message)
{
    if (name == nullptr) return 0;
    auto lookup = std::make_shared<Lookup>();
    lookup->Message = message;
    int handle = 0;
    {
        std::lock_guard<std::mutex> guard(LookupLock);
        handle = NextLookup++;
        if (NextLookup <= 0) NextLookup = 1;
        Lookups[handle] = lookup;
    }
    // The worker gets its own copy of the name, since the caller's text may be gone before the
    // thread runs.
    std::string host = name;
    try {
        std::thread([lookup, host, handle] {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_DGRAM;
            addrinfo* found = nullptr;
            bool ok = ::getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr;
            // The AF_INET hint limits the results to IPv4, which is what makes this cast valid.
            // Only the first address is used.
            uint32_t address = ok ? reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr : 0;
            if (found != nullptr) ::freeaddrinfo(found);
            bool post = false;
            {
                std::lock_guard<std::mutex> guard(LookupLock);
                // The result is stored before the message is posted, so a handler that calls
                // Net_Lookup_Result finds it ready.
                lookup->Done = true;
                lookup->Found = ok;
                lookup->Address = address;
                post = !lookup->Cancelled;
            }
            if (post) Post_Window_Message(lookup->Message, uint32_t(handle), ok ? 0 : int32_t(NET_ERROR_OTHER << 16));
        }).detach();
    } catch (...) {
        std::lock_guard<std::mutex> guard(LookupLock);
        Lookups.erase(handle);
        return 0;
    }
    return handle;
}

// Hands out a finished result once and then forgets the handle. False means unknown, still running
// or failed; address is left alone in the first two cases and set to 0 in the last.
bool Net_Lookup_Result(int handle, uint32_t& address)
{
    std::lock_guard<std::mutex> guard(LookupLock);
    auto it = Lookups.find(handle);
    if (it == Lookups.end() || !it->second->Done) return false;
    bool found = it->second->Found;
    address = it->second->Address;
    Lookups.erase(it);
    return found;
}

// The resolver call is not interrupted. The worker runs to its end, sees Cancelled and posts
// nothing, and the handle is unknown from here on.
void Net_Cancel_Lookup(int handle)
{
    std::lock_guard<std::mutex> guard(LookupLock);
    auto it = Lookups.find(handle);
    if (it == Lookups.end()) return;
    it->second->Cancelled = true;
    Lookups.erase(it);
}

uint32_t Net_Process_Id() { return uint32_t(::getpid()); }

uint32_t Net_Bind_Address()
{
    std::lock_guard<std::mutex> guard(SettingsLock);
    return Loaded_Settings().Bind;
}

void Net_Set_Bind_Address(uint32_t address)
{
    std::lock_guard<std::mutex> guard(SettingsLock);
    Loaded_Settings().Bind = address;
}

uint16_t Net_IPX_Port()
{
    std::lock_guard<std::mutex> guard(SettingsLock);
    return Loaded_Settings().Port;
}

void Net_Set_IPX_Port(uint16_t port)
{
    std::lock_guard<std::mutex> guard(SettingsLock);
    Loaded_Settings().Port = port;
}

// Copies at most size addresses and returns the number copied, so a short array gets the front of
// the list.
int Net_Broadcast_Addresses(uint32_t* addresses, int size)
{
    std::lock_guard<std::mutex> guard(SettingsLock);
    const std::vector<uint32_t>& list = Loaded_Settings().Broadcast;
    int count = 0;
    for (uint32_t address : list) {
        if (count >= size) break;
        addresses[count++] = address;
    }
    return count;
}

bool Net_Set_Broadcast(const char* text)
{
    // Parsed into a local list first, so text that is refused leaves the current setting as it
    // was.
    std::vector<uint32_t> list;
    if (!Parse_Broadcast(text, list)) return false;
    std::lock_guard<std::mutex> guard(SettingsLock);
    Loaded_Settings().Broadcast = list;
    return true;
}

}  // namespace platform
