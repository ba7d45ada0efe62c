#include "app/view_cover.h"

#include <algorithm>

namespace app {

std::optional<float> FarthestSeenOverDisc(const CameraView& view, const glm::mat4& model, float height, float radius) {
  // A mirrored placement turns the disc's faces away, and the back-face cull leaves them out.
  if (radius <= 0 || glm::determinant(glm::mat3(model)) <= 0) return std::nullopt;
  const glm::mat4 toMesh = glm::inverse(model);
  const glm::mat4 fromClip = glm::inverse(view.viewProjection);
  auto unproject = [&](float x, float y, float z) {
    const eng::vec4 p = fromClip * eng::vec4(x, y, z, 1);
    return eng::vec3(p) / p.w;
  };
  // The disc is convex and so is the view's section of its plane: when the rays through the
  // four corners of the screen meet the disc, every ray between them does, and the farthest
  // point seen is one of the four.
  float farthest = 0;
  for (const eng::vec2 corner : {eng::vec2(-1, -1), eng::vec2(1, -1), eng::vec2(1, 1), eng::vec2(-1, 1)}) {
    const eng::vec3 nearWorld = unproject(corner.x, corner.y, -1), farWorld = unproject(corner.x, corner.y, 1);
    const eng::vec3 a = eng::vec3(toMesh * eng::vec4(nearWorld, 1)), b = eng::vec3(toMesh * eng::vec4(farWorld, 1));
    if (!(a.y > height && b.y < height)) return std::nullopt;
    const float t = (a.y - height) / (a.y - b.y);
    const eng::vec3 hit = a + (b - a) * t;
    if (hit.x * hit.x + hit.z * hit.z > radius * radius) return std::nullopt;
    farthest = std::max(farthest, glm::length(nearWorld + (farWorld - nearWorld) * t - view.position));
  }
  return farthest;
}

}  // namespace app
