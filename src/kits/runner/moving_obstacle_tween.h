#pragma once
// Moves an obstacle back and forth between two points without end, on real time, waiting at
// each end.
#include "engine/component.h"
#include "engine/ease.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class MovingObstacleTween final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> waypoint1, waypoint2;
  eng::Ref<eng::SceneObject> movableObject;
  float moveTime = 1;  // seconds per leg
  float waitTime = 0;  // seconds before each leg
  eng::Ease moveEase = eng::Ease::InOutSine;
  bool switchSide = false;  // start at waypoint1

  void Start() override;
};

}  // namespace game
