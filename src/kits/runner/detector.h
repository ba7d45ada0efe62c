#pragma once
// Casts a ray every frame from a point beside the object and tells whether it hits something on
// the given layers (a gate looks for the track ahead of it).
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class Detector final : public eng::Component {
 public:
  float checkDistance = 1;
  std::uint32_t objectLayer = 0xffffffffu;  // bit per layer
  float checkDirX = 0, checkDirY = 0, checkDirZ = 1;
  eng::vec3 rayDirection{0, -1, 0};
  float rayLength = 25;
  bool useGlobalDirection = false;
  bool objectDetected = false;
  eng::Ref<eng::SceneObject> detectedGO;

  bool HasDetected() const { return objectDetected; }
  eng::vec3 RayDirection() const { return rayDirection; }
  eng::vec3 CheckDirection() const { return {checkDirX, checkDirY, checkDirZ}; }
  void Detect();

  void Update() override { Detect(); }
};

}  // namespace game
