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

// Under the address sanitizer a refused allocation comes back as null, as it
// does from the plain run-time, instead of ending the program: the
// out-of-memory paths of the allocation layer are tested that way. (Options
// given in ASAN_OPTIONS are read after these.)
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

int main(int argc, char** argv)
{
    setenv("VANTREL_VIDEO", "headless", 0);
    setenv("VANTREL_AUDIO", "headless", 0);
    platform::Set_Exit_Hook(Unexpected_Exit);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
