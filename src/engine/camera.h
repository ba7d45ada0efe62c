#pragma once
// The main camera and the virtual-camera rigs that drive it. Each frame (after LateUpdate) the
// rig system picks the live rig (highest priority, latest activated on ties), blends position,
// rotation and field of view from the previous rig over the blend time, adds the impulse shake,
// and writes the pose to the main camera's object.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace eng {

class SceneObject;
class World;

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 200;
  vec4 backgroundColor{0.2f, 0.3f, 0.5f, 1};
  // The object tagged "MainCamera" with a Camera, or null.
  static Camera* Main(World& world);
  // Screen pixels (origin bottom left) to a world ray, and back.
  void ScreenPointToRay(vec2 screen, vec3* origin, vec3* direction) const;
  vec3 WorldToScreenPoint(vec3 world) const;  // z: distance along the view
};

class VirtualCamera final : public Component {
 public:
  Ref<SceneObject> follow;
  vec3 followOffset{0, 5, -10};  // in world axes from the follow target
  Ref<SceneObject> lookAt;
  float fieldOfView = 60;
  int priority = 10;
  float damping = 0;  // seconds to close most of the gap to the follow point; 0 follows at once
};

// Adds a decaying shake to the camera.
class ImpulseSource final : public Component {
 public:
  float amplitude = 0.3f;
  float duration = 0.25f;
  void GenerateImpulse(float force = 1);
};

struct CameraPose {
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
};

class CameraRigSystem final : public System {
 public:
  explicit CameraRigSystem(World& world) : world_(world) {}
  float blendTime = 0.8f;  // seconds, sine in-out
  CameraPose pose() const { return pose_; }
  VirtualCamera* liveRig() const;
  void AddShake(float amplitude, float duration);
  void LateUpdate() override;
  void OnSceneUnloaded() override;

 private:
  World& world_;
  CameraPose pose_;
};

}  // namespace eng
