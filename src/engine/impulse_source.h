#pragma once
// Shakes the camera: each impulse adds a shake of `amplitude` world units that decays to
// nothing over `duration` seconds (see CameraRigSystem::AddShake).
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class ImpulseSource final : public Component {
 public:
  float amplitude = 0.3f;  // world units at force 1
  float duration = 0.25f;  // seconds
  void GenerateImpulse(float force = 1);
  // The velocity's length is the force. The shake moves the camera across its own view, so it
  // shows whichever way the velocity points.
  void GenerateImpulse(vec3 velocity) { GenerateImpulse(glm::length(velocity)); }
};

}  // namespace eng
