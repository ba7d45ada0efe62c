/*
 * Plays the stars as a chain of delayed calls, each of which triggers one star and schedules the
 * next.
 */
#include "kits/stacking/show_stars.h"

#include <algorithm>

#include "engine/log.h"

namespace game {

ShowStars* ShowStars::instance = nullptr;

void ShowStars::Awake() { instance = this; }

void ShowStars::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ShowStars::SetStars(int numberOfStars) {
  const int count = std::clamp(numberOfStars, 0, static_cast<int>(stars.size()));
  if (count < numberOfStars)
    eng::log::Warning("ShowStars has " + std::to_string(stars.size()) + " stars; " + std::to_string(numberOfStars) +
                      " were asked for");
  // Without this, the pending step of an earlier call would go on beside the new chain.
  showTask_.Cancel();
  ShowFrom(0, count);
}

void ShowStars::ShowFrom(int index, int count) {
  if (index >= count) return;
  // An unset star is skipped but still takes its 0.3 s slot.
  if (stars[index]) stars[index]->SetTrigger("Show");
  showTask_ = AfterRealtime(kStarInterval, [this, index, count] { ShowFrom(index + 1, count); });
}

}  // namespace game
