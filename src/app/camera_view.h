#pragma once
// The view of this frame: the main camera's pose (its object's world transform) and lens, as
// the matrices every draw pass uses. The world is left-handed: +x right, +y up, +z forward.
#include <array>
#include <optional>

#include <glm/mat4x4.hpp>

#include "engine/math.h"

namespace eng {
class World;
class Camera;
}  // namespace eng

namespace app {

struct CameraView {
  glm::mat4 view{1}, projection{1}, viewProjection{1};
  eng::vec3 position{0};
  eng::quat rotation{1, 0, 0, 0};
  float nearClip = 0.1f, farClip = 200;
  std::array<eng::vec4, 6> planes{};  // frustum planes, inside where dot(plane, (p, 1)) >= 0
  const eng::Camera* camera = nullptr;

  bool SphereVisible(eng::vec3 centre, float radius) const;
};

// The view through the main camera (eng::Camera::Main), or nothing. Its aspect is the world's
// screen, which the app keeps equal to the drawable.
std::optional<CameraView> MakeCameraView(const eng::World& world);

}  // namespace app
