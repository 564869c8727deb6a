// The network game's saved game ("SAVEGAME.NET": the game, then the
// session and the player's options) loaded over a running two-player LAN
// game on the kit's skirmish map (see savedgame.h); the players must be
// matched with the file's houses.
#include "savedgame.h"

#include "houses/house.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    fuzz::Start_Game();
    fuzz::Set_Session(false);
    testsupport::Lan_Session({"Local", "Peer"});
    if (!fuzz::Begin("SCM01EA.INI")) {
        std::fprintf(stderr, "the skirmish map did not begin\n");
        std::abort();
    }
    savedgame::Network = true;
    savedgame::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return savedgame::Test_One_Input(data, size); }
