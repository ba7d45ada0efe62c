/*
 * Multiplies this frame's small turn on the right of the current rotation, which makes it act
 * about the element's own axes.
 */
#include "kits/ui_fx/ui_rotate.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void UIRotate::Update() {
  eng::SceneObject* self = gameObject();
  const float dt = world().time().unscaledDeltaTime;
  self->SetLocalRotation(self->localRotation() * eng::FromEuler(eng::vec3(xRotationSpeed, yRotationSpeed, zRotationSpeed) * dt));
}

}  // namespace game
