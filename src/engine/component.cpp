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
  if (!awoken_ || destroyed_) return;
  World& w = world();
  if (on && object_->activeInHierarchy() && !live_) w.Enable(this);
  if (!on && live_) w.Disable(this);
}

void Component::SetReceivesUpdate(bool on) {
  if (receivesUpdate_ == on) return;
  receivesUpdate_ = on;
  if (!(hooks_ & kHookUpdate) || !live_ || !started_) return;
  if (on)
    world().ListAdd(0, this);
  else
    world().ListRemove(0, this);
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
