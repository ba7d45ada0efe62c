#include "engine/camera.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

namespace {

// Whether a comes before b in the scene's order: roots in order, an object before its children,
// children in order.
bool SceneOrderBefore(const World& world, const SceneObject* a, const SceneObject* b) {
  std::vector<const SceneObject*> pa, pb;  // root first
  for (const SceneObject* o = a; o; o = o->parent()) pa.insert(pa.begin(), o);
  for (const SceneObject* o = b; o; o = o->parent()) pb.insert(pb.begin(), o);
  std::size_t i = 0;
  while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
  if (i == pa.size() || i == pb.size()) return pa.size() < pb.size();  // one holds the other
  if (i > 0) return pa[i]->GetSiblingIndex() < pb[i]->GetSiblingIndex();
  for (const auto& root : world.roots()) {
    if (root.get() == pa[0]) return true;
    if (root.get() == pb[0]) return false;
  }
  return false;
}

}  // namespace

Camera* Camera::Main(const World& world) {
  // A handful of cameras rather than every object of the scene; the tag and the switches are read
  // here, so a camera tagged, untagged, switched on or off since the last call counts at once.
  Camera* best = nullptr;
  for (const Ref<Component>& ref : world.cameras()) {
    Component* c = ref.get();
    if (!c || c->destroyPending() || !c->isActiveAndEnabled() || !c->gameObject()->CompareTag("MainCamera")) continue;
    auto* camera = static_cast<Camera*>(c);
    if (!best) {
      best = camera;
      continue;
    }
    const SceneObject* o = camera->gameObject();
    const SceneObject* bo = best->gameObject();
    // The first camera of the first such object, as a search of the scene would find it.
    if (o == bo ? camera->creationSeq() < best->creationSeq() : SceneOrderBefore(world, o, bo)) best = camera;
  }
  return best;
}

float Camera::aspect() const {
  const Input& in = world().input();
  return in.screenWidth() > 0 && in.screenHeight() > 0
             ? static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight())
             : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const SceneObject* o = gameObject();
  return glm::mat4_cast(glm::conjugate(o->rotation())) * glm::translate(glm::mat4(1), -o->position());
}

glm::mat4 Camera::projectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

void Camera::ScreenPointToRay(vec2 screen, vec3* origin, vec3* direction) const {
  const Input& in = world().input();
  const float w = std::max(1, in.screenWidth()), h = std::max(1, in.screenHeight());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The point on the plane one unit ahead, in camera space.
  const vec3 local((screen.x / w * 2 - 1) * tanHalf * aspect(), (screen.y / h * 2 - 1) * tanHalf, 1);
  const SceneObject* o = gameObject();
  if (origin) *origin = o->position() + o->rotation() * (local * nearClip);
  if (direction) *direction = glm::normalize(o->rotation() * local);
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
  const Input& in = this->world().input();
  const vec3 v = glm::conjugate(gameObject()->rotation()) * (world - gameObject()->position());
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  const float nx = v.x / (z * tanHalf * aspect()), ny = v.y / (z * tanHalf);
  return {(nx + 1) * 0.5f * static_cast<float>(in.screenWidth()), (ny + 1) * 0.5f * static_cast<float>(in.screenHeight()), v.z};
}

CameraPose Camera::pose() const { return {gameObject()->position(), gameObject()->rotation(), fieldOfView}; }

}  // namespace eng
