// Writes XOR deltas (the frame-to-frame form of animation files).
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

// The delta that turns before into after (both size bytes), with its end
// command: skips where they agree, fills where the difference repeats, runs
// elsewhere; the short forms wherever they reach.
std::vector<uint8_t> Make_XOR_Delta(const uint8_t* before, const uint8_t* after, int size);

}  // namespace datakit
