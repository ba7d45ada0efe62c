/*
 * Takes a snapshot of the main camera's pose and matrices and derives the frustum planes that the
 * sphere test culls with. There is no view without a main camera or while the screen has no area.
 */
#include "app/camera_view.h"

#include "engine/camera.h"
#include "engine/world.h"

namespace app {

std::optional<CameraView> MakeCameraView(const eng::World& world) {
  const eng::Camera* cam = eng::Camera::Main(world);
  if (!cam || world.input().screenWidth() <= 0 || world.input().screenHeight() <= 0) return std::nullopt;
  CameraView v;
  v.camera = cam;
  const eng::SceneObject* obj = cam->gameObject();
  v.position = obj->position();
  v.rotation = obj->rotation();
  v.nearClip = std::max(cam->nearClip, 0.01f);
  v.farClip = std::max(cam->farClip, v.nearClip + 0.01f);
  // The camera's own matrices, so what is drawn agrees with its screen rays.
  v.view = cam->worldToCameraMatrix();
  v.projection = cam->projectionMatrix();
  v.viewProjection = v.projection * v.view;
  // Columns of the transpose are rows of the matrix, so t[3] + t[0] is the plane where x = -w in
  // clip space.
  const glm::mat4 t = glm::transpose(v.viewProjection);
  v.planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // With normals of unit length the dot product is a distance in world units, which can be
  // compared with a radius.
  for (auto& p : v.planes) p /= glm::length(eng::vec3(p));
  return v;
}

bool CameraView::SphereVisible(eng::vec3 centre, float radius) const {
  for (const auto& p : planes)
    if (glm::dot(eng::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

}  // namespace app
