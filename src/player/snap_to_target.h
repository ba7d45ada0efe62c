#pragma once
// A one-shot snap: in the first frame after `snapTo` is set, its object takes that object's
// world position and rotation, and `snapTo` is cleared, so the object is free again.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class SnapToTarget final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> snapTo;

  void Update() override;
};

}  // namespace game
