// The main of every test program: tests run headless, and a fatal exit that
// no test expects fails loudly instead of ending the program unseen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/exit.h"

namespace {
void Unexpected_Exit(int code, const char* message)
{
    std::fprintf(stderr, "unexpected program exit (%d): %s\n", code, message ? message : "");
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("VANTREL_VIDEO", "headless", 0);
    setenv("VANTREL_AUDIO", "headless", 0);
    platform::Set_Exit_Hook(Unexpected_Exit);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
