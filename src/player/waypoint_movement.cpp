/*
 * Step() keeps itself going: while travelling it books its next run for the next frame, and on
 * arrival it books one after the wait, which advances the index first. The patrol therefore ends
 * for good as soon as a run finds the waypoints or the mover gone and books nothing.
 */
#include "player/waypoint_movement.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/world.h"

namespace game {

namespace {
// Equal to a distance of 0.00001 units.
constexpr float kArrived = 1e-10f;  // squared distance
}

void WaypointMovement::Start() {
  if (!wapoints || wapoints->childCount() == 0 || !movingObject) {
    eng::log::Warning("WaypointMovement on '" + gameObject()->name + "' has " + (movingObject ? "no waypoints" : "nothing to move") +
                      "; nothing patrols");
    return;
  }
  Step();
}

void WaypointMovement::Step() {
  eng::SceneObject* points = wapoints.get();
  eng::SceneObject* mover = movingObject.get();
  if (!points || points->childCount() == 0 || !mover) return;
  // The children may have changed since the last run, so the index is wrapped before GetChild uses
  // it.
  waypointIndex = eng::Mod(waypointIndex, points->childCount());
  const eng::vec3 goal = points->GetChild(waypointIndex)->position();
  const eng::vec3 here = mover->position();
  const eng::vec3 d = goal - here;
  if (glm::dot(d, d) < kArrived) {
    AfterRealtime(std::max(0.f, waitTime), [this] {
      if (const eng::SceneObject* p = wapoints.get(); p && p->childCount() > 0)
        waypointIndex = (waypointIndex + 1) % p->childCount();
      Step();
    });
    return;
  }
  mover->SetPosition(eng::MoveTowards(here, goal, std::max(0.f, speed) * world().time().unscaledDeltaTime));
  NextFrame([this] { Step(); });
}

}  // namespace game
