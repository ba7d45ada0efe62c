#pragma once
// Scene reloads (retry, next level, a chosen level), the on-screen resource and money counters,
// the shop panels, the win reward text and score pop-ups.
#include <string>
#include <vector>

#include "core/resource_type.h"
#include "core/resource_ui.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "engine/ui.h"

namespace game {

class UIManager final : public eng::Component {
 public:
  static UIManager* instance;

  eng::Template scorePopUpTemplate;
  eng::Ref<eng::Text> winRewardText;
  std::vector<ResourceUI> resources;
  eng::Ref<eng::SceneObject> crystalsUI;
  std::vector<eng::Ref<eng::SceneObject>> shopUI;  // by shop index

  // Reloads. The first request of a scene load wins: later requests, and every interface click
  // after it, are ignored until the new scene is up.
  void Retry();
  void WaitAndRetry(float delay);  // seconds of real time
  void NextLevel();
  void ProgressNextLevel();
  // Reloads the active scene with `levelBuildIndex` pending as the level index to apply.
  void LoadLevel(int levelBuildIndex);
  bool reloadRequested() const { return reloadRequested_; }

  void ToggleMenu(eng::SceneObject* menu);
  void Score();
  void SetWinReward(const std::string& reward);
  void EnableResourceUI(ResourceType type, bool on);
  void EnabledCrystalsUI(bool on);
  void SetResourceAmount(ResourceType type, int amount);
  // Any text in the labels of that type, such as "MAX" for a full pile.
  void SetResourceText(ResourceType type, const std::string& text);
  void ToggleShopUI(int index, bool on);
  eng::SceneObject* GetShopUI(int index) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // False (with a log line) when a reload of this scene load was already requested.
  bool ClaimReload();
  void BlockInterface();
  bool reloadRequested_ = false;
};

}  // namespace game
