#pragma once
// Puts its object on the object with a given tag, on the chosen axes and with an offset per
// axis: once when the scene starts, and again in any frame in which `snap` is set.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class SnapToTaggedObject final : public eng::Component {
 public:
  std::string snapTargetTag = "FinishLine";
  eng::Ref<eng::SceneObject> snappingTarget;
  bool snap = false;  // set to snap again; cleared by the snap
  float xOffset = 0;
  bool xSnapping = false;
  float yOffset = 0;
  bool ySnapping = false;
  float zOffset = 0;
  bool zSnapping = false;

  void Snap();

  void Start() override;
  void Update() override;
};

}  // namespace game
