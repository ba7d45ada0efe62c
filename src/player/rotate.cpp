/*
 * Multiplies a small turn onto the local rotation from the right, so it happens about the axes as
 * already turned.
 */
#include "player/rotate.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void Rotate::Update() {
  const eng::Time& time = world().time();
  const float dt = unscaled ? time.unscaledDeltaTime : time.deltaTime;
  eng::SceneObject* self = gameObject();
  self->SetLocalRotation(self->localRotation() * eng::FromEuler(eulerAngles * speed * dt));
}

}  // namespace game
