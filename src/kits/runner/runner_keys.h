#pragma once
// The keys a runner scene keeps in the preference store: its own level counter, apart from the
// planet's, so playing one never moves the other on. Written by LevelManager when they change.
#include "core/save_keys.h"

namespace game::runner_keys {

inline const keys::IntKey kLevel{"RunnerLevel", 0};                // level index, 0-based
inline const keys::IntKey kReachedLevel{"RunnerReachedLevel", 0};  // highest level index reached

}  // namespace game::runner_keys
