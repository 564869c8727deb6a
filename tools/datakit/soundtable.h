// The data kit's own sound table, shared by the writers of the sound files
// (sounds.cpp) and of the game's sound set (soundset.cpp): the sounds it
// makes by name, and the synthesis of a theme and of a voiced line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/datakit/sounds.h"

namespace datakit {

struct SoundEntry {
    std::string Name;
    SoundFormat Format;
    std::function<std::vector<int16_t>()> Make;
};

SoundFormat Fmt(SoundCoding coding, bool sixteen, uint16_t rate = 22050, bool stereo = false);
std::vector<int16_t> Theme(int root, const std::vector<int>& progression, double beat, int bars, uint32_t seed);
std::vector<int16_t> Voice(double pitch, const std::vector<int>& vowels, uint32_t seed);
std::vector<SoundEntry> Sound_Table();

}  // namespace datakit
