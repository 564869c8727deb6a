// Two scripted Hayes modems on one telephone line, each on a
// pseudo-terminal whose other end a serial port opens. Each answers the AT
// commands a game sends (replies "OK" to every command of the set-up, echo
// on), dials: "ATD..." rings the other modem ("RING" every second) until it
// answers with "ATA", then both report "CONNECT 14400" and every byte goes
// to the other side; "+++" (after a guard time) returns to commands, "ATH"
// hangs up, the other side then hears "NO CARRIER". A dial with nobody set
// to answer gets the scripted reply (by default "NO CARRIER"). Hang_Up pulls
// the line: both sides hear "NO CARRIER".
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hayes {

class ModemPair {
public:
    ModemPair()
    {
        for (Side& side : Sides) {
            int slave = -1;
            char name[128] = {};
            if (openpty(&side.Master, &slave, name, nullptr, nullptr) != 0) return;
            termios raw{};
            tcgetattr(slave, &raw);
            cfmakeraw(&raw);
            tcsetattr(slave, TCSANOW, &raw);
            side.Slave = slave;
            side.Path = name;
            fcntl(side.Master, F_SETFL, fcntl(side.Master, F_GETFL) | O_NONBLOCK);
        }
        Running = true;
        Worker = std::thread([this] { Run(); });
    }
    ~ModemPair() { Stop(); }
    ModemPair(const ModemPair&) = delete;
    ModemPair& operator=(const ModemPair&) = delete;

    bool Ready() const { return Sides[0].Master >= 0 && Sides[1].Master >= 0; }
    const std::string& End(int i) const { return Sides[i].Path; }

    // The reply a dial gets when the other side never answers.
    void Set_Unanswered_Reply(const std::string& reply, int seconds = 20)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Unanswered = reply;
        UnansweredSeconds = seconds;
    }
    // The commands a side has sent, in order.
    std::vector<std::string> Commands(int i)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        return Sides[i].Commands;
    }
    bool Connected() const { return Online; }
    // The line drops: both sides hear "NO CARRIER".
    void Hang_Up() { DropLine = true; }

    void Stop()
    {
        if (Running.exchange(false) && Worker.joinable()) Worker.join();
        for (Side& side : Sides) {
            if (side.Master >= 0) close(side.Master);
            if (side.Slave >= 0) close(side.Slave);
            side.Master = side.Slave = -1;
        }
    }

private:
    struct Side {
        int Master = -1;
        int Slave = -1;
        std::string Path;
        std::string Partial;
        std::vector<std::string> Commands;
        bool Dialling = false;
        std::chrono::steady_clock::time_point LastData;
    };

    using Clock = std::chrono::steady_clock;

    void Send(Side& side, const std::string& text)
    {
        size_t done = 0;
        while (done < text.size() && Running) {
            ssize_t put = write(side.Master, text.data() + done, text.size() - done);
            if (put > 0) {
                done += size_t(put);
            } else {
                usleep(1000);
            }
        }
    }
    void Reply(Side& side, const std::string& text) { Send(side, "\r\n" + text + "\r\n"); }

    void Command(int i, const std::string& command)
    {
        Side& side = Sides[i];
        Side& other = Sides[1 - i];
        {
            std::lock_guard<std::mutex> lock(Mutex);
            side.Commands.push_back(command);
        }
        if (command.rfind("ATD", 0) == 0) {
            side.Dialling = true;
            DialStart = Clock::now();
            NextRing = Clock::now();
            return;
        }
        if (command == "ATA") {
            if (other.Dialling) {
                other.Dialling = false;
                Online = true;
                Reply(side, "CONNECT 14400");
                Reply(other, "CONNECT 14400");
            } else {
                Reply(side, "NO CARRIER");
            }
            return;
        }
        if (command == "ATH" || command == "ATH0") {
            if (Online) {
                Online = false;
                Reply(other, "NO CARRIER");
            }
            side.Dialling = false;
        }
        Reply(side, "OK");
    }

    void Take(int i, const char* bytes, ssize_t count)
    {
        Side& side = Sides[i];
        if (Online && !InCommand[i]) {
            // Three escape characters alone after a guard time of silence
            // return the modem to commands; any other bytes go across.
            const auto now = Clock::now();
            if (count == 3 && std::string(bytes, 3) == "+++" && now - side.LastData > std::chrono::milliseconds(500)) {
                InCommand[i] = true;
                Reply(side, "OK");
            } else {
                Send(Sides[1 - i], std::string(bytes, size_t(count)));
            }
            side.LastData = now;
            return;
        }
        for (ssize_t k = 0; k < count; ++k) {
            char c = bytes[k];
            Send(side, std::string(1, c));  // echo
            if (c == '\n') continue;
            if (c != '\r') {
                side.Partial += c;
                continue;
            }
            std::string command = side.Partial;
            side.Partial.clear();
            for (char& ch : command) ch = char(std::toupper(static_cast<unsigned char>(ch)));
            if (command.empty()) continue;
            Command(i, command);
            if (command == "ATH" || command == "ATH0") InCommand[i] = false;
            if (command == "ATO") InCommand[i] = false;
        }
    }

    void Run()
    {
        char buffer[4096];
        while (Running) {
            pollfd ready[2] = {{Sides[0].Master, POLLIN, 0}, {Sides[1].Master, POLLIN, 0}};
            poll(ready, 2, 10);
            for (int i = 0; i < 2; ++i) {
                if ((ready[i].revents & POLLIN) == 0) continue;
                ssize_t got = read(Sides[i].Master, buffer, sizeof buffer);
                if (got > 0) Take(i, buffer, got);
            }
            if (DropLine.exchange(false) && Online) {
                Online = false;
                for (Side& side : Sides) Reply(side, "NO CARRIER");
            }
            for (int i = 0; i < 2; ++i) {
                if (!Sides[i].Dialling) continue;
                // The other side rings until it answers; a dial nobody can
                // take gets the scripted reply after a while.
                if (Clock::now() >= NextRing) {
                    Reply(Sides[1 - i], "RING");
                    NextRing = Clock::now() + std::chrono::seconds(1);
                }
                if (Clock::now() - DialStart > std::chrono::seconds(UnansweredSeconds)) {
                    Sides[i].Dialling = false;
                    std::string reply;
                    {
                        std::lock_guard<std::mutex> lock(Mutex);
                        reply = Unanswered;
                    }
                    Reply(Sides[i], reply);
                }
            }
        }
    }

    Side Sides[2];
    std::atomic<bool> Running{false};
    std::atomic<bool> Online{false};
    std::atomic<bool> DropLine{false};
    bool InCommand[2] = {false, false};
    Clock::time_point DialStart;
    Clock::time_point NextRing;
    std::string Unanswered = "NO CARRIER";
    std::atomic<int> UnansweredSeconds{20};
    std::mutex Mutex;
    std::thread Worker;
};

}  // namespace hayes
