/*
 * Builds one endless sequence at start: wait, move to the far waypoint, wait, move back. From then
 * on the tween system drives the obstacle and this component has no work per frame.
 */
#include "kits/runner/moving_obstacle_tween.h"

#include "engine/log.h"
#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void MovingObstacleTween::Start() {
  eng::SceneObject* start = (switchSide ? waypoint1 : waypoint2).get();
  eng::SceneObject* end = (switchSide ? waypoint2 : waypoint1).get();
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  if (!start || !end || !movableObject || !tweens) {
    eng::log::Warning("MovingObstacleTween on " + gameObject()->name + " lacks a waypoint or its obstacle; it stands still");
    return;
  }
  // Both ends are read once here, so moving a waypoint later does not change the path.
  const eng::vec3 from = start->position(), to = end->position();
  movableObject->SetPosition(from);
  tweens->NewSequence()
      .AppendInterval(waitTime)
      .Append(tweens->Move(movableObject.get(), to, moveTime).SetEase(moveEase))
      .AppendInterval(waitTime)
      .Append(tweens->Move(movableObject.get(), from, moveTime).SetEase(moveEase))
      .SetLoops(-1)
      .SetRealtime();
}

}  // namespace game
