#pragma once
// A character that goes limp: its bones, held by its animation until then, fall free under
// gravity and its own collision volume switches off.
#include <vector>

#include "engine/animator.h"
#include "engine/collider.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/rigidbody.h"

namespace game {

class RagdollSetup final : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Rigidbody>> bones;
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Collider> characterCollisionVolume;

  void StartRagdoll();
  bool ragdollOn() const { return on_; }

  void Start() override { SetRagdoll(false); }

 private:
  void SetRagdoll(bool on);
  bool on_ = false;
};

}  // namespace game
