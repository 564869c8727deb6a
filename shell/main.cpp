// The program's entry point: the platform layer, then the game's own entry
// with the command line as one text.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantrel\n");
            return 0;
        }
    }
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    platform::Platform_Start();
    int code = WinMain(nullptr, nullptr, command_line.c_str(), 1);
    platform::Platform_Stop();
    return code;
}
