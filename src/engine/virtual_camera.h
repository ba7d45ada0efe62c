#pragma once
// A camera rig: a placement the main camera can take. With a follow target it stands at the
// target's position plus followOffset (world axes), otherwise at its own object's position;
// with a look-at target it faces that target, otherwise it keeps its own object's rotation.
// The live rig (see CameraRigSystem) is the one among the active and enabled rigs with the
// highest priority; among equals, the one activated or prioritised last.
#include <cstdint>

#include "engine/camera_pose.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class CameraRigSystem;
class SceneObject;

class VirtualCamera final : public Component {
 public:
  Ref<SceneObject> follow;
  vec3 followOffset{0, 5, -10};  // in world axes from the follow target
  Ref<SceneObject> lookAt;
  float fieldOfView = 60;  // vertical, degrees
  int priority = 10;
  // Seconds to close 99% of the gap to the follow point (exponential); 0 follows at once.
  float damping = 0;

  // Makes this rig the latest among rigs of equal priority.
  void Prioritize();
  // The pose without damping: where the rig wants to be now.
  CameraPose TargetPose() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRigSystem;
  CameraPose PoseFrom(vec3 position) const;
  // Moves the damped position towards the target by dt seconds and returns the pose.
  CameraPose Advance(float dt);
  // Puts the damped position on the target, as when the rig goes live.
  void Snap();

  std::uint64_t stamp_ = 0;  // activation order, from the rig system
  vec3 position_{0};
};

}  // namespace eng
