#pragma once
#include "core/resource_type.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/ui.h"

namespace game {

// One on-screen resource counter. Several records may share a type.
struct ResourceUI {
  ResourceType type = ResourceType::Coal;
  eng::Ref<eng::SceneObject> uiReference;
  eng::Ref<eng::Text> resourceAmount;
};

}  // namespace game
