// A single-player saved game ("SAVEGAME.nnn") loaded over a running kit
// mission (see savedgame.h).
#include "savedgame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    fuzz::Start_Game();
    fuzz::Set_Session(false);
    if (!fuzz::Begin("SCG01EA.INI")) {
        std::fprintf(stderr, "the kit mission did not begin\n");
        std::abort();
    }
    savedgame::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return savedgame::Test_One_Input(data, size); }
