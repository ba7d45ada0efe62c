#pragma once
// Switches a ground item's pick-up trigger on and off.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class CollectResourceTrigger final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> trigger;  // the pick-up trigger object

  void EnableTrigger(bool tof);
};

}  // namespace game
