#pragma once
// An object that breaks apart where the crowd runs into it: child 0 is its intact look, every
// further child with a DestructibleElementPart is a fragment.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class DestructibleElementPart;

class DestructibleElement final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> wholeObjectGFX;
  float destructRadius = 0.5f;
  float destructForce = 10;
  float destructUpwardModifier = 1;

  float DestructRadius() const { return destructRadius; }
  float DestructForce() const { return destructForce; }
  float DestructUpwardModifier() const { return destructUpwardModifier; }
  // The intact look disappears.
  void Hit();
  // The fragments that took this element as their parent.
  const std::vector<eng::Ref<DestructibleElementPart>>& parts() const { return parts_; }

  void Start() override;

 private:
  std::vector<eng::Ref<DestructibleElementPart>> parts_;
};

}  // namespace game
