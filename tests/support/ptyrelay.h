// A null-modem cable between two pseudo-terminals: each end is a device
// path a serial port opens; a thread copies the bytes written to one end to
// the other. Pulling the cable (Stop) closes both masters, so the ends see
// the line hang up and nothing more arrives. A watcher, if given, sees the
// bytes each way as they pass (on the relay's thread).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace ptyrelay {

class Cable {
public:
    using Watcher = std::function<void(int from, const uint8_t* bytes, size_t count)>;

    explicit Cable(Watcher watch = {}) : Watch(std::move(watch))
    {
        for (int i = 0; i < 2; ++i) {
            int slave = -1;
            char name[128] = {};
            if (openpty(&Master[i], &slave, name, nullptr, nullptr) != 0) return;
            termios raw{};
            tcgetattr(slave, &raw);
            cfmakeraw(&raw);
            tcsetattr(slave, TCSANOW, &raw);
            // The slave stays open here too, so that the line does not hang
            // up between the port's opening and closing.
            Slave[i] = slave;
            Path[i] = name;
            fcntl(Master[i], F_SETFL, fcntl(Master[i], F_GETFL) | O_NONBLOCK);
        }
        Running = true;
        Relay = std::thread([this] { Run(); });
    }
    ~Cable() { Stop(); }
    Cable(const Cable&) = delete;
    Cable& operator=(const Cable&) = delete;

    bool Ready() const { return Master[0] >= 0 && Master[1] >= 0; }
    const std::string& End(int i) const { return Path[i]; }

    void Stop()
    {
        if (Running.exchange(false) && Relay.joinable()) Relay.join();
        if (Relay.joinable()) Relay.join();
        for (int i = 0; i < 2; ++i) {
            if (Master[i] >= 0) close(Master[i]);
            if (Slave[i] >= 0) close(Slave[i]);
            Master[i] = Slave[i] = -1;
        }
    }

    // Bytes relayed each way so far.
    std::atomic<long> Carried[2] = {0, 0};

private:
    void Run()
    {
        char buffer[4096];
        while (Running) {
            pollfd ready[2] = {{Master[0], POLLIN, 0}, {Master[1], POLLIN, 0}};
            if (poll(ready, 2, 20) <= 0) continue;
            for (int i = 0; i < 2; ++i) {
                if ((ready[i].revents & POLLIN) == 0) continue;
                ssize_t got = read(Master[i], buffer, sizeof buffer);
                if (got <= 0) continue;
                if (Watch) Watch(i, reinterpret_cast<const uint8_t*>(buffer), size_t(got));
                ssize_t done = 0;
                while (done < got && Running) {
                    ssize_t put = write(Master[1 - i], buffer + done, size_t(got - done));
                    if (put > 0) {
                        done += put;
                    } else {
                        usleep(1000);
                    }
                }
                Carried[i] += got;
            }
        }
    }

    Watcher Watch;
    int Master[2] = {-1, -1};
    int Slave[2] = {-1, -1};
    std::string Path[2];
    std::atomic<bool> Running{false};
    std::thread Relay;
};

}  // namespace ptyrelay
