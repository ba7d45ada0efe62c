/*
 * Records a component's enabled and receives flags at once, but passes a change to the World only
 * when its lifecycle state calls for it; timers go to the World's tasks with the component as
 * owner.
 */
#include "engine/component.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace eng {

World& Component::world() const { return object_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if ((hooks_ & kTypeGraphic) && object_) object_->TouchActivity();
  // Before Awake or after Destroy only the flag changes, and no hook runs.
  if (!awoken_ || destroyed_) return;
  World& w = world();
  if (on && object_->activeInHierarchy() && !live_) w.Enable(this);
  if (!on && live_) w.Disable(this);
}

void Component::SetReceives(int list, std::uint32_t hook, bool on) {
  const auto bit = static_cast<std::uint8_t>(1u << list);
  // The toggle below relies on this return: with receives_ at 3, switching list 1 off gives 3 ^ 2
  // = 1, and a repeat would switch it on again.
  if (((receives_ & bit) != 0) == on) return;
  receives_ ^= bit;
  if (!(hooks_ & hook) || !live_ || !started_) return;
  if (on)
    world().ListAdd(list, this);
  else
    world().ListRemove(list, this);
}

TaskHandle Component::After(double gameSeconds, std::function<void()> fn) {
  return world().tasks().Schedule(this, TimeKind::Game, gameSeconds, std::move(fn));
}

TaskHandle Component::AfterRealtime(double realSeconds, std::function<void()> fn) {
  return world().tasks().Schedule(this, TimeKind::Real, realSeconds, std::move(fn));
}

TaskHandle Component::NextFrame(std::function<void()> fn) {
  return world().tasks().Schedule(this, TimeKind::Real, 0, std::move(fn));
}

}  // namespace eng
