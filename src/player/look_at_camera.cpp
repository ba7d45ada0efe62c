#include "player/look_at_camera.h"

#include "engine/scene_object.h"

namespace game {

void LookAtCamera::Awake() { cam = eng::Camera::Main(world()); }

void LookAtCamera::LateUpdate() {
  // The scene may build its labels before its camera.
  if (!cam) cam = eng::Camera::Main(world());
  if (cam) gameObject()->SetRotation(cam->gameObject()->rotation());
}

}  // namespace game
