#pragma once
// The race bar: fills with the player's progress towards the finish line, measured as the
// straight-line distance to it against the distance at the start, and slides a marker along it
// for the player and for each rival tagged "Bot".
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class ProgressBarManager final : public eng::Component {
 public:
  static ProgressBarManager* instance;

  std::string playerTag = "Player";
  eng::Ref<eng::SceneObject> player;
  std::string finishLineTag = "FinishLine";
  eng::Ref<eng::SceneObject> finishLine;
  std::string botTag = "Bot";
  std::vector<eng::Ref<eng::SceneObject>> bots;
  float maxDistance = 0;  // the player's distance to the finish line at the start
  eng::Ref<eng::Image> progressFill;
  bool playerFinished = false;
  float minPosX = 0, maxPosX = 100;
  float indicatorSpace = 100;
  eng::Ref<eng::RectTransform> playerIndicator;
  std::vector<eng::Ref<eng::RectTransform>> botIndicators;  // one per rival, switched off in the scene

  void PlayerFinished() { playerFinished = true; }
  // Progress 1 - d / maxDistance (not clamped) for a runner `d` from the finish line, with the
  // marker placed for it; a start on the finish line (maxDistance 0) counts as arrived.
  float UpdateIndicator(eng::RectTransform* marker, float d);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float DistanceToFinish(const eng::SceneObject* runner) const;
};

}  // namespace game
