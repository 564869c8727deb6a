// The program's entry point.
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vantrel\n");
            return 0;
        }
    }
    platform::PlatformInfo info = platform::Platform_Start();
    std::printf("vantrel: platform started (video: %s)\n", info.Video);
    platform::Platform_Stop();
    return 0;
}
