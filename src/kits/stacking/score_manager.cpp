/*
 * Keeps the level's points and moves them into the stored coins. Start loads the balance, AddScore
 * collects points and spawns their pop-ups, and DisplayScore writes the texts before it banks and
 * clears the score. Start has to run before DisplayScore, which adds to the loaded balance and
 * overwrites the stored one.
 */
#include "kits/stacking/score_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/text.h"
#include "engine/world.h"
#include "kits/stacking/score_pop_up_value_setter.h"

namespace game {

ScoreManager* ScoreManager::instance = nullptr;

namespace {
// Callers add in 64 bits, so the sum cannot overflow before it is clamped.
int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
}  // namespace

void ScoreManager::Awake() { instance = this; }

void ScoreManager::OnDestroy() {
  // A newer manager may have taken the pointer already; it must not be cleared then.
  if (instance == this) instance = nullptr;
}

void ScoreManager::Start() {
  const int stored = world().prefs() ? world().prefs()->GetInt(coinsKey, stacking_keys::kCoins.defaultValue) : 0;
  if (stored < 0) eng::log::Warning("stored coin balance " + std::to_string(stored) + " is below 0; it reads as 0");
  coins = std::max(stored, 0);
  if (displayCoins) displayCoins->text = std::to_string(coins);
}

int ScoreManager::TotalScore() const { return ClampToInt(std::int64_t{score} + bonus); }

void ScoreManager::AddScore(int amount) {
  score = ClampToInt(std::int64_t{score} + amount);
  if (!scorePopUpTemplate) {
    eng::log::WarningOnce(this, "ScoreManager has no score pop-up template; points show no pop-up");
    return;
  }
  eng::SceneObject* popUp = world().Instantiate(scorePopUpTemplate, eng::vec3(0), eng::quat(1, 0, 0, 0));
  if (canvas)
    popUp->SetParent(canvas.get(), true);
  else
    eng::log::WarningOnce(&canvas, "ScoreManager has no canvas; its pop-ups are not shown");
  if (auto* value = popUp->GetComponent<ScorePopUpValueSetter>()) value->Set(amount);
}

void ScoreManager::DisplayScore() {
  // Decided once, before the flag changes, so that the text and the sum agree.
  const bool bankBonus = bonus > 0 && !bonusBanked_;
  if (winDisplayScore) {
    std::string text = "<color=white>+" + std::to_string(score) + "</color>";
    if (bankBonus) text += " +" + std::to_string(bonus);
    winDisplayScore->text = text;
  }
  if (failDisplayScore) failDisplayScore->text = "+" + std::to_string(score);
  // Coins 50, score 12 and bonus 5 give 67; a second call adds nothing, as the score is 0 and the
  // bonus is marked as banked.
  const std::int64_t total = std::int64_t{coins} + score + (bankBonus ? bonus : 0);
  coins = static_cast<int>(std::clamp<std::int64_t>(total, 0, INT_MAX));
  if (bankBonus) bonusBanked_ = true;
  if (world().prefs()) world().prefs()->SetInt(coinsKey, coins);
  score = 0;
}

}  // namespace game
