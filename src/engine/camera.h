#pragma once
// The main camera and the virtual-camera rigs that drive it (virtual_camera.h,
// camera_rig_system.h, impulse_source.h). Camera space: +x right, +y up, +z forward, as the
// world. Screen space: pixels of the world's input screen, origin bottom left, y up.
#include <glm/mat4x4.hpp>

#include "engine/camera_pose.h"
#include "engine/camera_rig_system.h"
#include "engine/component.h"
#include "engine/impulse_source.h"
#include "engine/math.h"
#include "engine/virtual_camera.h"

namespace eng {

class World;

class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 200;
  vec4 backgroundColor{0.2f, 0.3f, 0.5f, 1};

  // The first active object tagged "MainCamera" with an enabled Camera, or null.
  static Camera* Main(const World& world);
  // Width over height of the world's screen (1 for an empty screen).
  float aspect() const;
  // World to camera space (+z forward), and camera space to clip space (x, y, z in -1..1,
  // x right, y up, nearer z smaller): what the renderer multiplies by.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  // Screen pixels to a world ray starting on the near plane, direction normalised; either
  // output may be null.
  void ScreenPointToRay(vec2 screen, vec3* origin, vec3* direction) const;
  // World point to screen pixels; z is the distance along the view (negative behind).
  vec3 WorldToScreenPoint(vec3 world) const;
  CameraPose pose() const;
};

}  // namespace eng
