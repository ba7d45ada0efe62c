#pragma once
// Turns its object to face the way the main camera looks, every frame: world-space labels and
// panels stay square to the screen whichever rig is live.
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class LookAtCamera final : public eng::Component {
 public:
  eng::Ref<eng::Camera> cam;  // the main camera, taken when created (or on the first frame it exists)

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game
