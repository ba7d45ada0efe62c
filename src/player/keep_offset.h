#pragma once
// Keeps its object at a fixed offset from a target's world position every frame, after the
// target has moved; its rotation is left alone.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class KeepOffset final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> target;
  eng::vec3 offset{0};

  void LateUpdate() override;
};

}  // namespace game
