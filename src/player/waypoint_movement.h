#pragma once
// Patrols an object along the children of `wapoints`, in order and round again: it moves to
// each at `speed` units per second of real time, never past it, waits `waitTime` seconds of real
// time there (a wait of 0 still lasts to the next frame) and heads for the next. Real time, so it
// keeps going while the game is frozen. It starts with the scene and stops for good when its
// object is switched off.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class WaypointMovement final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> wapoints;  // its children are the waypoints
  eng::Ref<eng::SceneObject> movingObject;
  int waypointIndex = 0;
  float speed = 0;     // units per second
  float waitTime = 0;  // seconds of real time at each waypoint

  void Start() override;

 private:
  void Step();
};

}  // namespace game
