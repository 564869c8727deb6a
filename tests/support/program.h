// The game program started as a player starts it: a child process in a copy
// of the data set, headless or on an X server of the test's own, driven with
// real X input (xdotool) and read back from its window (ImageMagick's
// import).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "support/testsupport.h"

extern char** environ;

namespace program {

inline std::string Program_Path()
{
    // The tests run from the build directory, where the program lies.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "vantrel").string();
}

inline void Copy_Data_Set(const std::string& directory)
{
    std::filesystem::copy(testsupport::Data_Dir(), directory,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// An X server of the test's own: other tests' windows on the shared virtual
// X server take the focus, and a game without the focus pauses, as it
// should. Xvfb chooses a free display and writes its number to a pipe.
struct PrivateXServer {
    pid_t Pid = -1;
    std::string Display;

    PrivateXServer()
    {
        int fds[2];
        if (pipe(fds) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Pid > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[16];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<size_t>(got));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (!number.empty()) Display = ":" + number;
    }
    ~PrivateXServer()
    {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
};

// A started program: its process, in its own working directory, with the
// display forced headless or given to the X server named.
struct Child {
    pid_t Pid = -1;
    std::string Output;
    std::string Directory;
    bool Headless;

    // Extra variables go to the program too; one naming VANTREL_AUDIO
    // replaces the headless sound device the program gets otherwise.
    Child(const std::string& directory, bool headless, const std::string& display = "",
          const std::vector<std::string>& extra = {}, std::vector<std::string> arguments = {})
        : Directory(directory), Headless(headless)
    {
        Output = directory + "/stdout.txt";
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string variable = *entry;
            if (variable.rfind("VANTREL_VIDEO=", 0) == 0 || variable.rfind("VANTREL_AUDIO=", 0) == 0) continue;
            if (!display.empty() && variable.rfind("DISPLAY=", 0) == 0) continue;
            variables.push_back(variable);
        }
        if (headless) variables.push_back("VANTREL_VIDEO=headless");
        if (!display.empty()) variables.push_back("DISPLAY=" + display);
        bool own_audio = false;
        for (const std::string& variable : extra) {
            own_audio |= variable.rfind("VANTREL_AUDIO=", 0) == 0;
            variables.push_back(variable);
        }
        if (!own_audio) variables.push_back("VANTREL_AUDIO=headless");
        std::vector<char*> env;
        for (std::string& variable : variables) env.push_back(variable.data());
        env.push_back(nullptr);
        std::string program = Program_Path();
        std::vector<char*> argv = {program.data()};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, Output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string old = std::filesystem::current_path().string();
        std::filesystem::current_path(directory);
        if (posix_spawn(&Pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) Pid = -1;
        std::filesystem::current_path(old);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child()
    {
        if (Pid > 0 && waitpid(Pid, nullptr, WNOHANG) == 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() const
    {
        int status = 0;
        return Pid > 0 && waitpid(Pid, &status, WNOHANG) == 0;
    }

    // The exit code; -1 when it did not end within the time (it is then
    // ended). On an X server another window may take the focus, which
    // pauses the game as it should; starting it again, as a player would,
    // brings it back to the front meanwhile.
    int Wait(int seconds = 120, bool bring_forward = true)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int rounds = 0;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            pid_t done = waitpid(Pid, &status, WNOHANG);
            if (done == Pid) {
                Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (!Headless && bring_forward && ++rounds % 10 == 0) Bring_Forward();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(Pid, SIGKILL);
        waitpid(Pid, nullptr, 0);
        Pid = -1;
        return -1;
    }

    void Bring_Forward() const
    {
        std::string old = std::filesystem::current_path().string();
        std::filesystem::current_path(Directory);
        platform::Ask_Instance_Forward();
        std::filesystem::current_path(old);
    }
};

// Runs a command on the display; its standard output (binary as it is).
inline std::string Run_On(const std::string& display, const std::string& command, int* status = nullptr)
{
    std::string line = display.empty() ? command : "DISPLAY=" + display + " " + command;
    std::string output;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    int rc = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return output;
}

inline bool Tool_Present(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The game window's id, place and size on the display; false while there
// is none.
struct GameWindow {
    std::string Id;
    int X = 0, Y = 0, Width = 0, Height = 0;
    // The window pixel of a picture pixel (the 640 x 400 picture is shown
    // scaled by a whole factor, centred).
    int Scale() const { return std::max(1, std::min(Width / 640, Height / 400)); }
    int Window_X(int x) const { return (Width - 640 * Scale()) / 2 + x * Scale() + Scale() / 2; }
    int Window_Y(int y) const { return (Height - 400 * Scale()) / 2 + y * Scale() + Scale() / 2; }
};

inline bool Find_Game_Window(const std::string& display, GameWindow& window)
{
    std::string ids = Run_On(display, "xdotool search --onlyvisible --name Kormvale 2>/dev/null");
    size_t end = ids.find_first_of(" \n");
    if (ids.empty() || end == 0) return false;
    window.Id = ids.substr(0, end);
    std::string shell = Run_On(display, "xdotool getwindowgeometry --shell " + window.Id + " 2>/dev/null");
    size_t at = 0;
    while (at < shell.size()) {
        size_t line_end = shell.find('\n', at);
        if (line_end == std::string::npos) line_end = shell.size();
        std::string line = shell.substr(at, line_end - at);
        at = line_end + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") window.X = value;
        if (key == "Y") window.Y = value;
        if (key == "WIDTH") window.Width = value;
        if (key == "HEIGHT") window.Height = value;
    }
    return window.Width >= 640 && window.Height >= 400;
}

// Clicks at a picture pixel of the game window, as a player does.
inline void Click_At(const std::string& display, const GameWindow& window, int x, int y)
{
    Run_On(display, "xdotool mousemove --window " + window.Id + " " + std::to_string(window.Window_X(x)) + " " +
                        std::to_string(window.Window_Y(y)) + " click 1 2>/dev/null");
}

// The main menu's Exit button, clicked again and again (through the logo
// and the title) until the program ends; its exit code, -1 when it did not
// end within the time.
inline int Click_Exit_Until_Done(const std::string& display, Child& game, int seconds = 120)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(game.Pid, &status, WNOHANG) == game.Pid) {
            game.Pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        GameWindow window;
        if (Find_Game_Window(display, window)) Click_At(display, window, 319, 303);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return game.Wait(1);
}

}  // namespace program
