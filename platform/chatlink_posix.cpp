/*
 * Keeps one non-blocking connection to the chat program and moves length-prefixed packets over it.
 * Chat_Link_Poll passes the bytes it reads through Reader, which cuts them into packets;
 * acknowledgements only raise two counters, while other packets wait in Received for
 * Chat_Link_Take. Chat_Link_Send connects if needed, writes, and can then poll until one of the
 * counters moves. This state is shared file-wide without a lock, so calls must not overlap between
 * threads.
 */
#include "platform/chatlink.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "platform/instance.h"

namespace platform {

namespace {

int Link = -1;
ChatPacketReader Reader;
std::deque<std::vector<uint8_t>> Received;
int AcksTaken = 0;
int AcksRefused = 0;
// Far enough in the past that the first attempt passes the 250 ms check even when the monotonic
// clock is near zero.
int64_t LastTry = -1000000;

int64_t Now_Ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void Put32(uint8_t* out, uint32_t value)
{
    out[0] = uint8_t(value >> 24);
    out[1] = uint8_t(value >> 16);
    out[2] = uint8_t(value >> 8);
    out[3] = uint8_t(value);
}

uint32_t Get32(const uint8_t* in)
{
    return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | uint32_t(in[3]);
}

// Writes the whole buffer, waiting at most the given time for room.
bool Write_All(const uint8_t* data, size_t length, int wait_ms)
{
    int64_t end = Now_Ms() + wait_ms;
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would by default end the process.
        ssize_t sent = send(Link, data, length, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            length -= size_t(sent);
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
        int left = int(end - Now_Ms());
        // Part of the packet may already be sent here, so callers close the link: a later packet
        // would land in the middle of this one.
        if (left <= 0) return false;
        pollfd wait = {Link, POLLOUT, 0};
        poll(&wait, 1, left);
    }
    return true;
}

}  // namespace

// Gathers bytes until a packet's full length is there, so packets may arrive split or joined. With
// 12 bytes pending and a first length of 9, one packet moves to Whole and 3 bytes stay for the
// next call.
bool ChatPacketReader::Feed(const void* data, size_t length)
{
    if (IsBroken) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    Pending.insert(Pending.end(), bytes, bytes + length);
    size_t start = 0;
    while (Pending.size() - start >= size_t(CHAT_HEADER_SIZE)) {
        uint32_t total = Get32(Pending.data() + start);
        // Checked before waiting for the data, which bounds what a bad length can make Pending
        // hold. A length below 8 must not pass either: zero would never advance start.
        if (total < uint32_t(CHAT_HEADER_SIZE) || total > uint32_t(CHAT_MESSAGE_MAX)) {
            IsBroken = true;
            Pending.clear();
            return false;
        }
        if (Pending.size() - start < total) break;
        Whole.emplace_back(Pending.begin() + long(start), Pending.begin() + long(start + total));
        start += total;
    }
    Pending.erase(Pending.begin(), Pending.begin() + long(start));
    return true;
}

bool ChatPacketReader::Next(std::vector<uint8_t>& packet)
{
    if (Whole.empty()) return false;
    packet = std::move(Whole.front());
    Whole.pop_front();
    return true;
}

void ChatPacketReader::Reset()
{
    Pending.clear();
    Whole.clear();
    IsBroken = false;
}

bool Chat_Packet_Header(const uint8_t* packet, size_t length, uint32_t& total, uint32_t& type)
{
    if (packet == nullptr || length < size_t(CHAT_HEADER_SIZE)) return false;
    total = Get32(packet);
    type = Get32(packet + 4);
    return true;
}

std::vector<uint8_t> Chat_Make_Packet(uint32_t type, const void* data, size_t length)
{
    // An empty result means refused; it can't be mistaken for a packet, which has at least its 8
    // header bytes.
    if (length > size_t(CHAT_MESSAGE_MAX - CHAT_HEADER_SIZE)) return {};
    std::vector<uint8_t> packet(CHAT_HEADER_SIZE + length);
    Put32(packet.data(), uint32_t(packet.size()));
    Put32(packet.data() + 4, type);
    if (length > 0) std::memcpy(packet.data() + CHAT_HEADER_SIZE, data, length);
    return packet;
}

std::string Chat_Link_Path()
{
    std::string path = std::string(Runtime_Directory()) + "/" + CHAT_LINK_NAME;
    // An equal size is refused too, which leaves room for the terminating zero.
    if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
    return path;
}

bool Chat_Link_Trusted(const char* path)
{
    struct stat info;
    // lstat doesn't follow a symbolic link, so a link at the path fails the socket test. Mode 0600
    // passes; 0660 fails, as 0660 & 077 leaves 060.
    if (lstat(path, &info) != 0) return false;
    return S_ISSOCK(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool Chat_Link_Connected() { return Link >= 0; }

bool Chat_Link_Open()
{
    if (Link >= 0) return true;
    int64_t now = Now_Ms();
    if (now - LastTry < 250) return false;
    // Set before the checks, so a failed attempt also starts the 250 ms pause.
    LastTry = now;
    std::string path = Chat_Link_Path();
    if (path.empty() || !Chat_Link_Trusted(path.c_str())) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ucred peer;
    socklen_t size = sizeof(peer);
    // The file was checked, but what answers on it must run as this user
    // too: the check and the connect are two steps.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
        close(fd);
        return false;
    }
    Link = fd;
    Reader.Reset();
    Received.clear();
    AcksTaken = AcksRefused = 0;
    return true;
}

void Chat_Link_Close()
{
    if (Link >= 0) close(Link);
    Link = -1;
    Reader.Reset();
    // Lets the next open try at once after a close. Received is kept, so packets already queued
    // can still be taken until a new connection clears them.
    LastTry = -1000000;
}

bool Chat_Link_Poll()
{
    if (Link < 0) return false;
    uint8_t buffer[4096];
    for (;;) {
        ssize_t got = recv(Link, buffer, sizeof(buffer), 0);
        if (got > 0) {
            if (!Reader.Feed(buffer, size_t(got))) break;
            continue;
        }
        // Nothing more to read for now is the normal way out: only then are the gathered packets
        // sorted.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            std::vector<uint8_t> packet;
            while (Reader.Next(packet)) {
                uint32_t total = 0, type = 0;
                Chat_Packet_Header(packet.data(), packet.size(), total, type);
                if (type == CHAT_TYPE_ACK) {
                    // An acknowledgement without its data byte counts as refused.
                    bool taken = packet.size() > size_t(CHAT_HEADER_SIZE) && packet[CHAT_HEADER_SIZE] == 1;
                    ++(taken ? AcksTaken : AcksRefused);
                } else {
                    Received.push_back(std::move(packet));
                }
            }
            return true;
        }
        break;
    }
    // End of stream, an error, or a packet that breaks the framing.
    Chat_Link_Close();
    return false;
}

bool Chat_Link_Take(std::vector<uint8_t>& packet)
{
    Chat_Link_Poll();
    if (Received.empty()) return false;
    packet = std::move(Received.front());
    Received.pop_front();
    return true;
}

bool Chat_Link_Send(uint32_t type, const void* data, size_t length, int wait_ms)
{
    if (!Chat_Link_Open()) return false;
    std::vector<uint8_t> packet = Chat_Make_Packet(type, data, length);
    if (packet.empty()) return false;
    // Counts acknowledgements that have already arrived before the snapshot below, so they aren't
    // taken as the answer to this packet.
    Chat_Link_Poll();
    int taken = AcksTaken;
    int refused = AcksRefused;
    if (Link < 0 || !Write_All(packet.data(), packet.size(), wait_ms > 0 ? wait_ms : 1000)) {
        Chat_Link_Close();
        return false;
    }
    if (wait_ms <= 0) return true;
    int64_t end = Now_Ms() + wait_ms;
    for (;;) {
        // Other packets that arrive during the wait go to Received, and the wait goes on with the
        // time left.
        if (!Chat_Link_Poll()) return false;
        if (AcksTaken != taken) return true;
        if (AcksRefused != refused) return false;
        int left = int(end - Now_Ms());
        if (left <= 0) return false;
        pollfd wait = {Link, POLLIN, 0};
        poll(&wait, 1, left);
    }
}

bool Chat_Link_Acknowledge(bool taken)
{
    if (Link < 0) return false;
    uint8_t answer = taken ? 1 : 0;
    std::vector<uint8_t> packet = Chat_Make_Packet(CHAT_TYPE_ACK, &answer, 1);
    if (!Write_All(packet.data(), packet.size(), 1000)) {
        Chat_Link_Close();
        return false;
    }
    return true;
}

}  // namespace platform
