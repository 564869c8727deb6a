// The chat program's side of the chat link, for tests: listens on the link
// socket in a directory (as the chat program that arranges internet games
// does), takes one game at a time, hands it packets and keeps what the game
// sends, answering each packet it takes. It serves the link on a thread of
// its own, so that a game in the same process can wait on its sends.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/chatlink.h"

namespace testsupport {

class ChatSide {
public:
    // Listens on "chatlink.sock" in the directory with the given mode;
    // answer = false refuses every packet.
    explicit ChatSide(const std::string& dir, mode_t mode = 0600, bool answer = true) : Answer(answer)
    {
        Path = dir + "/" + platform::CHAT_LINK_NAME;
        ::unlink(Path.c_str());
        Listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, Path.c_str(), sizeof(address.sun_path) - 1);
        if (::bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::chmod(Path.c_str(), mode) != 0 || ::listen(Listener, 4) != 0) {
            ::close(Listener);
            Listener = -1;
        }
        Server = std::thread([this] { Serve(); });
    }
    ~ChatSide()
    {
        Stop = true;
        Server.join();
        if (Peer >= 0) ::close(Peer);
        if (Listener >= 0) ::close(Listener);
        ::unlink(Path.c_str());
    }
    ChatSide(const ChatSide&) = delete;
    ChatSide& operator=(const ChatSide&) = delete;

    bool Listening() const { return Listener >= 0; }
    // Queues raw bytes (whole packets or not) for the game.
    void Send_Raw(const std::vector<uint8_t>& bytes)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Outgoing.insert(Outgoing.end(), bytes.begin(), bytes.end());
    }
    void Send(uint32_t type, const std::string& data)
    {
        Send_Raw(platform::Chat_Make_Packet(type, data.data(), data.size()));
    }
    // The packets the game sent, acknowledgements aside.
    std::vector<std::vector<uint8_t>> Packets()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Taken;
    }
    // The answers the game gave to our packets (1 taken, 0 refused).
    std::vector<int> Answers()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Acks;
    }
    bool Connected() const { return Peer >= 0; }
    // Waits (real time: the link is a real socket) until the condition
    // holds or the time is up.
    template <class Condition> bool Wait_For(Condition condition, int ms = 3000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    void Serve()
    {
        platform::ChatPacketReader reader;
        while (!Stop) {
            pollfd wait[2] = {{Listener, POLLIN, 0}, {Peer.load(), POLLIN, 0}};
            ::poll(wait, Peer >= 0 ? 2 : 1, 5);
            if (Listener >= 0 && (wait[0].revents & POLLIN) != 0 && Peer < 0) {
                Peer = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                reader.Reset();
            }
            if (Peer < 0) continue;
            std::vector<uint8_t> out;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                out.swap(Outgoing);
            }
            if (!out.empty()) (void)!::send(Peer, out.data(), out.size(), MSG_NOSIGNAL);
            uint8_t buffer[4096];
            ssize_t got = ::recv(Peer, buffer, sizeof(buffer), 0);
            if (got == 0 || (got < 0 && errno != EAGAIN)) {
                ::close(Peer);
                Peer = -1;
                continue;
            }
            if (got > 0) reader.Feed(buffer, size_t(got));
            std::vector<uint8_t> packet;
            while (reader.Next(packet)) {
                uint32_t total = 0, type = 0;
                platform::Chat_Packet_Header(packet.data(), packet.size(), total, type);
                std::lock_guard<std::mutex> lock(Mutex);
                if (type == platform::CHAT_TYPE_ACK) {
                    Acks.push_back(packet.size() > 8 ? packet[8] : -1);
                    continue;
                }
                Taken.push_back(packet);
                uint8_t answer = Answer ? 1 : 0;
                auto ack = platform::Chat_Make_Packet(platform::CHAT_TYPE_ACK, &answer, 1);
                (void)!::send(Peer, ack.data(), ack.size(), MSG_NOSIGNAL);
            }
        }
    }

    std::string Path;
    int Listener = -1;
    std::atomic<int> Peer{-1};
    std::atomic<bool> Stop{false};
    bool Answer = true;
    std::mutex Mutex;
    std::vector<uint8_t> Outgoing;
    std::vector<std::vector<uint8_t>> Taken;
    std::vector<int> Acks;
    std::thread Server;
};

}  // namespace testsupport
