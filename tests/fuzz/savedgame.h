// What the saved-game targets share: a good saved game of the game begun,
// and one input loaded over the running game. The first byte chooses the
// form: with bit 0 the rest is the whole file as it lies on disc (header,
// digest and sealed body); without it the rest is a list of changes to the
// body of the good saved game (each a 24-bit offset, a length byte and that
// many bytes; with bit 1 the body is cut at the first change's offset),
// sealed again with a correct header and digest, so that the changes reach
// the records' readers. A refused file must leave the running game exactly
// as it was; a loaded one is played for a few frames, then the good game is
// loaded back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz.h"
#include "game.h"
#include "houses/house.h"
#include "library/pipe.h"
#include "shell/saveload.h"
#include "ui/score.h"

namespace savedgame {

// Whether the file is the network game's (with the session).
inline bool Network = false;

class StringPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        if (source == nullptr || length <= 0) return 0;
        Bytes.append(static_cast<const char*>(source), size_t(length));
        return length;
    }
    std::string Bytes;
};

// The running game as a saved game holds it, but for the score's clock of
// real time (a load starts it afresh).
inline std::string Image()
{
    const StopwatchClass<SystemTickSource> clock = Score.RunStopwatch;
    Score.RunStopwatch.Started = -1;
    Score.RunStopwatch.Accumulated = 0;
    StringPipe pipe;
    Save_Game_Body(pipe, Network);
    Score.RunStopwatch = clock;
    return pipe.Bytes;
}

// The good saved game, its body and the game's image.
inline std::string GoodFile;
inline std::string GoodBody;
inline std::string GoodImage;

inline void Load_Good()
{
    std::string why;
    if (!Load_Saved_Game(reinterpret_cast<const uint8_t*>(GoodFile.data()), int(GoodFile.size()), Network, why)) {
        std::fprintf(stderr, "the good saved game was refused: %s\n", why.c_str());
        std::abort();
    }
}


// The good saved game of the game begun, its body and image.
inline void Prepare()
{
    fuzz::Play_Frames(30, false);
    GoodFile = Make_Saved_Game("Fuzz", Network);
    std::string why;
    if (!Open_Saved_Game(reinterpret_cast<const uint8_t*>(GoodFile.data()), int(GoodFile.size()), GoodBody, why)) {
        std::fprintf(stderr, "the good saved game does not open: %s\n", why.c_str());
        std::abort();
    }
    Load_Good();
    GoodImage = Image();
}

inline int Test_One_Input(const uint8_t* data, size_t size)
{
    fuzz::Input input(data, size);
    uint8_t mode = input.Byte();
    std::string file;
    if ((mode & 1) != 0) {
        file.assign(reinterpret_cast<const char*>(input.Rest()), input.Rest_Size());
    } else {
        std::string body = GoodBody;
        bool first = true;
        while (input.Rest_Size() >= 4) {
            uint32_t offset = uint32_t(input.Byte()) | uint32_t(input.Byte()) << 8 | uint32_t(input.Byte()) << 16;
            offset %= uint32_t(body.size() + 1);
            if (first && (mode & 2) != 0) body.resize(offset);
            first = false;
            int length = input.Byte();
            for (int i = 0; i < length && input.Rest_Size() > 0; ++i) {
                uint8_t value = input.Byte();
                if (offset + uint32_t(i) < body.size()) body[offset + uint32_t(i)] = char(value);
            }
        }
        file = Seal_Saved_Game("Fuzz", ScenarioNumber, PlayerPtr->Type_Number(), body);
    }
    std::string why;
    if (Load_Saved_Game(reinterpret_cast<const uint8_t*>(file.data()), int(file.size()), Network, why)) {
        fuzz::Play_Frames(3, false);
        Load_Good();
    } else if (Image() != GoodImage) {
        std::fprintf(stderr, "a refused saved game changed the running game (%s)\n", why.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace savedgame
