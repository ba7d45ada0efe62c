/*
 * Finds the player, finish line and rivals by tag at start and keeps the player's first distance
 * as the scale for the whole race. Each frame turns the current distances into fractions of that
 * scale and places the markers. Rivals share the player's scale, so one that starts further back
 * has a negative progress and its marker waits at the start of the bar.
 */
#include "kits/runner/progress_bar_manager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/world.h"

namespace game {

ProgressBarManager* ProgressBarManager::instance = nullptr;

void ProgressBarManager::Awake() { instance = this; }

void ProgressBarManager::OnDestroy() {
  // The check keeps a bar that is destroyed late from clearing the pointer of one that awoke after
  // it.
  if (instance == this) instance = nullptr;
}

float ProgressBarManager::DistanceToFinish(const eng::SceneObject* runner) const {
  return runner && finishLine ? glm::distance(runner->position(), finishLine->position()) : 0;
}

void ProgressBarManager::Start() {
  player = world().FindWithTag(playerTag);
  finishLine = world().FindWithTag(finishLineTag);
  bots.clear();
  for (eng::SceneObject* bot : world().FindObjectsWithTag(botTag)) bots.emplace_back(bot);
  if (!player || !finishLine)
    eng::log::Warning("the race bar finds no object tagged \"" + (player ? finishLineTag : playerTag) + "\"; it stays empty");
  maxDistance = DistanceToFinish(player.get());
  indicatorSpace = maxPosX - minPosX;
  if (bots.size() > botIndicators.size())
    eng::log::Warning("the race bar has " + std::to_string(botIndicators.size()) + " rival markers for " +
                      std::to_string(bots.size()) + " rivals; the others are not shown");
  // Rival i keeps marker i here and in Update, so both loops must stop at the shorter list.
  for (std::size_t i = 0; i < bots.size() && i < botIndicators.size(); ++i)
    if (botIndicators[i]) botIndicators[i]->gameObject()->SetActive(true);
}

float ProgressBarManager::UpdateIndicator(eng::RectTransform* marker, float d) {
  // With maxDistance 200 and d = 50, p is 0.75, which is x = 75 on a bar from 0 to 100.
  const float p = maxDistance > 0 ? 1 - d / maxDistance : 1;
  if (marker) {
    // std::clamp needs its bounds in order, and minPosX lies above maxPosX on a bar that runs the
    // other way.
    const float lo = std::min(minPosX, maxPosX), hi = std::max(minPosX, maxPosX);
    const eng::vec2 at = marker->anchoredPosition;
    marker->anchoredPosition = {std::clamp(minPosX + indicatorSpace * p, lo, hi), at.y};
  }
  return p;
}

void ProgressBarManager::Update() {
  if (!player || !finishLine) return;
  // Once the player has finished, the fill and the player's marker freeze while the rivals'
  // markers go on.
  if (!playerFinished) {
    const float p = UpdateIndicator(playerIndicator.get(), DistanceToFinish(player.get()));
    if (progressFill) progressFill->fillAmount = std::clamp(p, 0.0f, 1.0f);
  }
  for (std::size_t i = 0; i < bots.size() && i < botIndicators.size(); ++i)
    if (bots[i]) UpdateIndicator(botIndicators[i].get(), DistanceToFinish(bots[i].get()));
}

}  // namespace game
