#pragma once
// The clips the tool writes, by file name (without ".wav").
#include <string>
#include <vector>

#include "tools/synth/Synth.h"

namespace synth {

struct Clip {
  std::string name;
  Buffer buffer;
};

/// Appends every sound effect.
void AddEffects(std::vector<Clip>& out);
/// Appends the garage music, the in-game intro and the in-game loop.
void AddMusic(std::vector<Clip>& out);

}  // namespace synth
