#pragma once
// Drives the main camera from the rigs. Each frame, after the components' LateUpdate:
//   1. picks the live rig: the highest priority among active and enabled rigs; among equals the
//      one activated (or prioritised) last;
//   2. when the live rig changes, blends position, rotation (slerp) and field of view from the
//      pose at the moment of the switch to the new rig's (moving) pose over blendTime, sine
//      in-out; a switch during a blend starts from the pose reached. The first rig after a scene
//      load is taken at once;
//   3. adds the impulse shakes;
//   4. writes the result to the main camera's object transform and its Camera field of view.
// With no live rig the main camera keeps its own transform.
//
// Blends, damping and shakes run on real frame time by default, so a camera move finishes even
// when the game is frozen behind a menu (time scale 0).
#include <cstdint>
#include <vector>

#include "engine/camera_pose.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace eng {

class Camera;
class VirtualCamera;
class World;

class CameraRigSystem final : public System {
 public:
  explicit CameraRigSystem(World& world);
  float blendTime = 0.8f;       // seconds, sine in-out; 0 cuts
  bool useUnscaledTime = true;  // false: blends, damping and shakes follow the game's time scale

  // The last pose written to the main camera, shake included.
  CameraPose pose() const { return pose_; }
  VirtualCamera* liveRig() const;
  bool isBlending() const { return blending_; }
  // A shake of `amplitude` world units across the view, decaying to 0 over `duration` seconds.
  void AddShake(float amplitude, float duration);

  void LateUpdate() override;
  void OnSceneUnloaded() override;

  // For VirtualCamera.
  void Register(VirtualCamera* rig);
  void Unregister(VirtualCamera* rig);
  std::uint64_t NextStamp() { return ++lastStamp_; }

 private:
  struct Shake {
    float amplitude, duration, age;
  };
  VirtualCamera* PickLive() const;
  vec2 ShakeOffset() const;

  World& world_;
  std::vector<Ref<VirtualCamera>> rigs_;
  std::uint64_t lastStamp_ = 0;
  Ref<VirtualCamera> live_;
  bool everLive_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0;
  CameraPose blendFrom_;
  CameraPose unshaken_;
  CameraPose pose_;
  std::vector<Shake> shakes_;
};

}  // namespace eng
