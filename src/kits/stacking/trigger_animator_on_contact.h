#pragma once
// Opens a door once: the first collider of collisionLayer to enter this object's trigger volume
// sets triggerName on doorAnimator. Nothing after that changes anything.
//
// Scene wiring: on an object with a trigger collider in front of the door; doorAnimator is the
// door's Animator, whose animation consumes the trigger.
#include <string>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class TriggerAnimatorOnContact final : public eng::Component {
 public:
  int collisionLayer = 0;  // 0..31
  bool opened = false;
  eng::Ref<eng::Animator> doorAnimator;
  std::string triggerName = "Open";

  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
