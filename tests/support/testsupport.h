// Helpers shared by the test programs.
#pragma once

#include <string>

#include "platform/exit.h"

namespace testsupport {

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
