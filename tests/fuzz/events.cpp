// Command events from outside: the bytes after the first are a recording's
// event blocks (a 32-bit count, then that many 20-byte event records, for
// each frame), played back on a kit scenario as the event queue plays a
// recording back, each event decoded and executed on its frame and the
// logic run between. The first byte's bits 0 and 1 pick the game: the
// allied or the soviet first mission, the skirmish map, or the skirmish
// map as a network game (whose events the multiplayer houses send); bit 2
// the network game's protocol that sends every few frames. With bit 3 the
// bytes are a whole "RECORD.BIN" instead: the header, read as a playback
// reads it (the game it names, when it takes it, is begun in place of the
// first byte's), then each frame's view and selection before its events.
#include <cstdint>

#include "fuzz.h"
#include "game.h"
#include "library/memfile.h"
#include "shell/select.h"
#include "shell/record.h"
#include "shell/special.h"
#include "ui/options.h"

namespace {

// A whole recording played back; what its header changes of the run's
// state is put back after, so that each input starts alike.
void Play_Recording(fuzz::Bytes& recording)
{
    constexpr int MOST_FRAMES = 30;
    const PlayerOptionsClass options = PlayerOptions;
    fuzz::Set_Session(false);
    MemoryFileClass file(recording.data(), int(recording.size()));
    file.Open(READ);
    if (Load_Recording_Header(file)) {
        char name[sizeof CurrentScenario.ScenarioFileName];
        std::memcpy(name, CurrentScenario.ScenarioFileName, sizeof name);
        if (fuzz::Begin(name, false)) {
            Session.RecordFile = &file;
            Session.Play = true;
            for (int f = 0; f < MOST_FRAMES && GameRunning; ++f) {
                Record_Playback_Frame();
                DisplayLayers[LAYER_GROUND].Sort();
                Logic.Process();
                Process_Event_Queue();
                PlayerWins = PlayerLoses = PlayerRestarts = false;
                ++Frame;
            }
        }
    }
    Session.Play = false;
    Session.RecordFile = nullptr;
    Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
    PlayerOptions = options;
    SpecialFlags = 0;
    ShowWholeMap = false;
    Unselect_All();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Start();
    fuzz::Start_Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Six seconds of game at most, so that an input runs quickly.
    constexpr int MOST_FRAMES = 90;
    fuzz::Input input(data, size);
    uint8_t mode = input.Byte();
    if ((mode & 8) != 0) {
        fuzz::Bytes recording = input.Rest_Bytes();
        Play_Recording(recording);
        return 0;
    }
    int game = mode & 3;
    static const char* const names[4] = {"SCG01EA.INI", "SCU01EA.INI", "SCM01EA.INI", "SCM01EA.INI"};
    fuzz::Set_Session(game >= 2);
    if (game == 3) {
        Session.Type = GAME_IPX;
        Session.Protocol = (mode & 4) != 0 ? COMM_PROTOCOL_MULTI_E_COMP : COMM_PROTOCOL_SINGLE_NO_COMP;
    }
    // Only prepared: what the start adds (the theme, the player's settings
    // applied again) takes time and reads nothing of the input.
    if (!fuzz::Begin(names[game], false)) std::abort();

    fuzz::Bytes recording = input.Rest_Bytes();
    MemoryFileClass file(recording.data(), int(recording.size()));
    file.Open(READ);
    Session.RecordFile = &file;
    Session.Play = true;
    fuzz::Play_Frames(MOST_FRAMES, false);
    Session.Play = false;
    Session.RecordFile = nullptr;
    Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
    return 0;
}
