/*
 * Funnels scene reloads through one claim flag and passes display changes on to the interface
 * objects set on the component. Retry, WaitAndRetry and NextLevel take the claim themselves, while
 * LoadLevel checks the flag first and lets Retry take it. The flag is not cleared again, so it
 * holds for the life of the component. Display calls that find no target change nothing.
 */
#include "core/ui_manager.h"

#include "core/instance.h"
#include "core/progress_manager.h"
#include "core/to_load_level_checker.h"
#include "engine/log.h"
#include "engine/world.h"

namespace game {

UIManager* UIManager::instance = nullptr;

namespace {
constexpr float kScorePopUpSeconds = 2;
}

void UIManager::Awake() { instance = this; }

void UIManager::OnDestroy() {
  // A manager destroyed after a newer one has woken must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}

bool UIManager::ClaimReload() {
  if (reloadRequested_) {
    eng::log::Info("a scene reload is already on its way; the request is ignored");
    return false;
  }
  reloadRequested_ = true;
  BlockInterface();
  return true;
}

void UIManager::BlockInterface() {
  // A second press of the win button must not raise the level again before the reload.
  for (const auto& root : world().roots()) {
    // Nothing here turns interactable back on, so the buttons of an object that outlives the load
    // would stay dead in the next scene.
    if (root->survivesLoads()) continue;
    for (eng::Button* button : root->GetComponentsInChildren<eng::Button>(true)) button->interactable = false;
  }
}

void UIManager::Retry() {
  if (ClaimReload()) world().ReloadActiveScene();
}

void UIManager::WaitAndRetry(float delay) {
  // The claim is taken before the wait, so buttons are blocked at once and a Retry during the
  // delay is refused.
  if (ClaimReload()) AfterRealtime(delay, [this] { world().ReloadActiveScene(); });
}

void UIManager::NextLevel() {
  if (!ClaimReload()) return;
  const int next = world().activeSceneIndex() + 1;
  // With 3 scenes, active index 1 loads scene 2, while active index 2 gives 3, which is out of
  // range and reloads the active scene.
  if (next < world().sceneCount()) {
    world().LoadScene(next);
    return;
  }
  eng::log::Info("no scene has build index " + std::to_string(next) + "; reloading the active scene");
  world().ReloadActiveScene();
}

void UIManager::ProgressNextLevel() {
  // Only reads the flag: claiming it here would make a later Retry or NextLevel of this scene load
  // be refused.
  if (reloadRequested_) {
    eng::log::Info("a scene reload is already on its way; the next level is not started again");
    return;
  }
  if (ProgressManager* progress = Instance<ProgressManager>("the next level cannot be started")) progress->NextLevel();
}

void UIManager::LoadLevel(int levelBuildIndex) {
  if (reloadRequested_) {
    eng::log::Info("a scene reload is already on its way; level " + std::to_string(levelBuildIndex) +
                   " is not loaded");
    return;
  }
  ToLoadLevelChecker* checker = Instance<ToLoadLevelChecker>("a chosen level cannot be loaded");
  // Returns before anything is claimed, so the interface stays usable when the level cannot be
  // passed on.
  if (!checker) return;
  // Both fields are set before Retry so that the choice is in place when the reload is requested.
  // Claiming here as well would make Retry refuse.
  checker->toLoad = levelBuildIndex;
  checker->loadLevelSet = true;
  Retry();
}

void UIManager::ToggleMenu(eng::SceneObject* menu) {
  if (!menu) {
    eng::log::Warning("ToggleMenu was given no menu; nothing changes");
    return;
  }
  menu->SetActive(!menu->activeSelf());
}

void UIManager::Score() {
  if (!scorePopUpTemplate) {
    eng::log::Warning("UIManager has no score pop-up template; no pop-up is shown");
    return;
  }
  eng::SceneObject* popUp = world().Instantiate(scorePopUpTemplate, eng::vec3(0), eng::quat(1, 0, 0, 0));
  world().Destroy(popUp, kScorePopUpSeconds);
}

void UIManager::SetWinReward(const std::string& reward) {
  if (winRewardText)
    winRewardText->text = reward;
  else
    eng::log::Warning("UIManager has no win reward text; the reward is not shown");
}

void UIManager::EnableResourceUI(ResourceType type, bool on) {
  // There is no early exit, so several counters of the same type stay in step.
  for (auto& record : resources)
    if (record.type == type && record.uiReference) record.uiReference->SetActive(on);
}

void UIManager::EnabledCrystalsUI(bool on) {
  if (crystalsUI)
    crystalsUI->SetActive(on);
  else
    eng::log::Warning("UIManager has no money counter; it is not shown or hidden");
}

void UIManager::SetResourceAmount(ResourceType type, int amount) { SetResourceText(type, std::to_string(amount)); }

void UIManager::SetResourceText(ResourceType type, const std::string& text) {
  for (auto& record : resources)
    if (record.type == type && record.resourceAmount) record.resourceAmount->text = text;
}

void UIManager::ToggleShopUI(int index, bool on) {
  if (eng::SceneObject* panel = GetShopUI(index)) panel->SetActive(on);
}

eng::SceneObject* UIManager::GetShopUI(int index) const {
  // The range is tested before the element is read; with 3 panels only 0 to 2 pass. An empty slot
  // counts as missing too, and ToggleShopUI relies on the null result.
  if (index < 0 || index >= static_cast<int>(shopUI.size()) || !shopUI[static_cast<std::size_t>(index)]) {
    eng::log::Warning("there is no shop panel " + std::to_string(index));
    return nullptr;
  }
  return shopUI[static_cast<std::size_t>(index)].get();
}

}  // namespace game
