#pragma once
// Plays a door's opening: when its animator's trigger is set (a door trigger sets it), each leaf
// turns about its vertical axis to its open angle.
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class SwingOpen final : public eng::Component {
 public:
  struct Leaf {
    eng::Ref<eng::SceneObject> pivot;
    float openYaw = 90;  // degrees of local yaw when open
  };
  eng::Ref<eng::Animator> animator;  // on the door
  std::string triggerName = "Open";
  std::vector<Leaf> leaves;
  float swingTime = 0.5f;  // seconds of the opening
  bool opened = false;

  void Update() override;
};

}  // namespace game
