#include "kits/runner/door.h"

#include <utility>

#include "engine/tween_system.h"
#include "engine/world.h"

namespace game {

void Door::Start() {
  if (switchSides) std::swap(side1, side2);
  if (side1) side1->SetLocalScale(yScaleDown);
  Loop(side1.get(), yScaleUp, yScaleDown);
  Loop(side2.get(), yScaleDown, yScaleUp);
}

eng::TweenHandle Door::Loop(eng::SceneObject* half, eng::vec3 first, eng::vec3 second) {
  auto* tweens = world().GetSystem<eng::TweenSystem>();
  if (!half || !tweens) return {};
  // A loop of no length stands still at its end: the tween service never plays one within a frame
  // more than once.
  return tweens->NewSequence()
      .AppendInterval(waitTime)
      .Append(tweens->Scale(half, first, scallingTime).SetEase(scallingEase))
      .AppendInterval(waitTime)
      .Append(tweens->Scale(half, second, scallingTime).SetEase(scallingEase))
      .SetLoops(-1)
      .SetRealtime();
}

}  // namespace game
