// A scenario file: the text after the first byte is the file, begun as the
// game selection begins a scenario (its rules, houses, teams, triggers,
// map, objects, base plan, overlays and briefing read into the game and
// the scenario set up), then played for a few frames. The first byte's
// bit 0 begins it as a skirmish map (the multiplayer houses and their
// start forces), bits 1 to 3 the frames played. With bit 4 the scenario
// editor's way instead: read in its mode, written back as it writes a
// scenario, and the written file read again. The movies the file names
// are not played (a movie plays for seconds; the movie reader has its own
// target).
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz.h"
#include "game.h"
#include "shell/scenfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    fuzz::Start_Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    uint8_t mode = input.Byte();
    bool skirmish = (mode & 1) != 0;
    int frames = (mode >> 1) & 7;
    // A name no archive holds, so that the file on disk is the one read.
    const char* name = skirmish ? "SCM09EA.INI" : "SCG09EA.INI";
    fuzz::Write_File(std::string("data/") + name, input.Rest(), input.Rest_Size());
    fuzz::Set_Session(skirmish);
    if ((mode & 16) == 0) {
        if (fuzz::Begin(name)) fuzz::Play_Frames(frames);
        return 0;
    }
    EditorMode = true;
    if (fuzz::Begin(name, false)) {
        const char* written = skirmish ? "SCM08EA.INI" : "SCG08EA.INI";
        std::remove(written);
        if (!Write_Scenario_INI(written)) {
            std::fprintf(stderr, "the scenario read could not be written\n");
            std::abort();
        }
        if (!fuzz::Begin(written, false)) {
            std::fprintf(stderr, "the scenario written could not be read again\n");
            std::abort();
        }
    }
    EditorMode = false;
    return 0;
}
