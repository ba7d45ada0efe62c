/*
 * Works out a camera pose from a followed object, an offset and an object to look at. Only the
 * position is smoothed, in position_; Advance moves it towards the goal and Snap puts it there.
 */
#include "engine/virtual_camera.h"

#include <cmath>

#include "engine/camera_rig_system.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

namespace {
// ln(0.01): what is left of the gap after `damping` seconds.
constexpr float kLogResidual = -4.60517f;
}  // namespace

void VirtualCamera::Prioritize() {
  if (CameraRigSystem* rigs = world().GetSystem<CameraRigSystem>()) stamp_ = rigs->NextStamp();
}

void VirtualCamera::OnEnable() {
  if (CameraRigSystem* rigs = world().GetSystem<CameraRigSystem>()) rigs->Register(this);
}

void VirtualCamera::OnDisable() {
  if (CameraRigSystem* rigs = world().GetSystem<CameraRigSystem>()) rigs->Unregister(this);
}

CameraPose VirtualCamera::PoseFrom(vec3 position) const {
  CameraPose p{position, gameObject()->rotation(), fieldOfView};
  if (const SceneObject* target = lookAt.get()) {
    const vec3 d = target->position() - position;
    // A target at the camera's own position gives no direction, so the object's rotation stays.
    if (glm::length(d) > kEpsilon) p.rotation = LookRotation(d);
  }
  return p;
}

CameraPose VirtualCamera::TargetPose() const {
  const SceneObject* f = follow.get();
  return PoseFrom(f ? f->position() + followOffset : gameObject()->position());
}

CameraPose VirtualCamera::Advance(float dt) {
  const vec3 target = TargetPose().position;
  // The result does not depend on the frame rate: with damping 0.5, one step of 0.5 leaves 1% of
  // the gap, and two of 0.25 leave 10%, then 1%.
  if (damping <= 0)
    position_ = target;
  else
    position_ += (target - position_) * (1 - std::exp(kLogResidual * dt / damping));
  return PoseFrom(position_);
}

void VirtualCamera::Snap() { position_ = TargetPose().position; }

}  // namespace eng
