// What every fuzz target shares: headless devices, a fatal exit that shows
// as a crash, a folder for readers that open files by name, and a cursor
// over the input for targets that take a few parameters before the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/exit.h"

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// A reader that ends the program on bad input is a fault like a crash: the
// exit hook aborts, so that the fuzzer keeps the input.
inline void Abort_On_Exit(int code, const char* message)
{
    std::fprintf(stderr, "fatal exit %d: %s\n", code, message != nullptr ? message : "");
    std::abort();
}

inline void Remove_Work_Dir();

inline std::string& Work_Dir_Name()
{
    static std::string name;
    return name;
}

// Headless video and audio, the exit hook, and the work folder.
inline void Start()
{
    setenv("VANTREL_VIDEO", "headless", 1);
    setenv("VANTREL_AUDIO", "headless", 1);
    platform::Set_Exit_Hook(Abort_On_Exit);
    std::string pattern = std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") +
                          "/vantrel-fuzz-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    Work_Dir_Name() = name.data();
    std::atexit(Remove_Work_Dir);
}

// The folder the targets write their files into (removed at exit).
inline const std::string& Work_Dir() { return Work_Dir_Name(); }

inline void Remove_Work_Dir()
{
    if (Work_Dir_Name().empty()) return;
    std::string command = "rm -rf '" + Work_Dir_Name() + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", Work_Dir_Name().c_str());
}

// Writes the bytes as a file of the work folder and returns its path.
inline std::string Write_File(const std::string& name, const uint8_t* data, size_t size)
{
    std::string path = Work_Dir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        std::abort();
    }
    return path;
}

// Takes parameters off the front of the input; what is left is the data.
class Input {
public:
    Input(const uint8_t* data, size_t size) : Data(data), Size(size) {}

    uint8_t Byte()
    {
        if (Size == 0) return 0;
        --Size;
        return *Data++;
    }
    uint16_t Word()
    {
        uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    const uint8_t* Rest() const { return Data; }
    size_t Rest_Size() const { return Size; }
    Bytes Rest_Bytes() const { return Bytes(Data, Data + Size); }

private:
    const uint8_t* Data;
    size_t Size;
};

}  // namespace fuzz

// Each target defines this and calls fuzz::Start() from it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
