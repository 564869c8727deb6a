// Helpers shared by the test programs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/exit.h"

namespace testsupport {

// CI sets VANTREL_REQUIRE_DISPLAY: there a real-window test that finds no
// X server or no tool to drive it fails instead of skipping unseen.
inline bool Display_Required()
{
    const char* value = std::getenv("VANTREL_REQUIRE_DISPLAY");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// While alive, a fatal exit throws platform::ExitCalled instead of ending the
// test program.
class ExitTrap {
public:
    ExitTrap() : Old(platform::Set_Exit_Hook(platform::Throwing_Exit_Hook)) {}
    ~ExitTrap() { platform::Set_Exit_Hook(Old); }
    ExitTrap(const ExitTrap&) = delete;
    ExitTrap& operator=(const ExitTrap&) = delete;

private:
    platform::ExitHook Old;
};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return Dir; }
    std::string File(const std::string& name) const { return Dir + "/" + name; }

private:
    std::string Dir;
};

// The data set the data kit wrote into the build tree.
std::string Data_Dir();

// The bytes of the smallest whole shape file: one frame of 1 x 1 whose one
// data byte is the mark, so that tests tell loaded shapes apart.
inline std::string Tiny_Shape(char mark)
{
    std::string shape(40, '\0');
    shape[0] = 1;
    shape[6] = 1;
    shape[8] = 1;
    shape[14] = 38;
    shape[22] = 39;
    shape[38] = mark;
    return shape;
}

}  // namespace testsupport

// Skips the test when the condition fails (no X server, no xdotool), or
// fails it where a display is required.
#define VANTREL_SKIP_UNLESS(condition, why)                                               \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            if (testsupport::Display_Required()) FAIL() << (why) << " (VANTREL_REQUIRE_DISPLAY is set)"; \
            GTEST_SKIP() << (why);                                                        \
        }                                                                                 \
    } while (false)
