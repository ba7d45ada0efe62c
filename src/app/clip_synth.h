#pragma once
// Every sound of the game made in code at start-up (no sample files): mono samples at `rate`.
#include <string>
#include <utility>
#include <vector>

namespace app {

// The clips by the names the scene's sound table and music use.
std::vector<std::pair<std::string, std::vector<float>>> SynthesiseClips(int rate);

}  // namespace app
