#pragma once
// A module's look on the rocket: one of the alternative decorations under decorationsHolder
// (all switched off in the template) is switched on at random.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class RocketModuleDecoration final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> decorationsHolder;

  // Switches on one child of decorationsHolder, drawn uniformly; a holder without children
  // switches nothing on.
  void EnableDecoration();
};

}  // namespace game
