/*
 * Maps a moment on a tween's own timeline to a rendered progress value. Goto takes an absolute
 * time that includes the delay, starts the tween on first leaving the delay, splits the remaining
 * time into a play number and a fraction, and passes the eased result to Render. TweenHandle
 * configures a tween through a weak reference, so its calls do nothing once the tween is gone.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

namespace {

struct LoopPoint {
  long long loop;
  double fraction;  // 0..1 within that play
};

// Which play a moment falls in; a moment on the boundary ends the earlier play.
LoopPoint SplitIntoLoops(double local, double duration) {
  // Needs duration > 0; Goto handles zero durations before calling this. With duration 2, local 4
  // first gives loop 2 and rest 0, which becomes loop 1 at fraction 1.
  long long loop = static_cast<long long>(std::floor(local / duration));
  double rest = local - static_cast<double>(loop) * duration;
  if (loop > 0 && rest < Tween::kTimeEpsilon) {
    --loop;
    rest = duration;
  }
  return {loop, std::clamp(rest / duration, 0.0, 1.0)};
}

}  // namespace

// A tween without targets counts as alive, as all_of is true for an empty list.
bool Tween::TargetsAlive() const {
  return std::all_of(targets_.begin(), targets_.end(), [](const Target& t) { return t.alive(); });
}

bool Tween::HasTarget(const void* key) const {
  return std::any_of(targets_.begin(), targets_.end(), [key](const Target& t) { return t.key == key; });
}

double Tween::totalDuration() const {
  if (plays() < 0) return std::numeric_limits<double>::infinity();
  // The delay is counted once, not per play: delay 1, duration 2 and three plays give 7.
  return std::max(0.f, delay) + std::max(0.f, duration) * plays();
}

bool Tween::atEnd() const { return plays() >= 0 && position_ >= totalDuration() - kTimeEpsilon; }

void Tween::Goto(double time) {
  // Negative while the old position was still inside the delay, in which case no earlier play
  // needs finishing below.
  const double before = position_ - std::max(0.f, delay);
  position_ = time;
  if (time - std::max(0.f, delay) < -kTimeEpsilon) {
    // Set back into the delay (a sequence rewinding): show the start again.
    if (begun_) Render(0);
    return;
  }
  const double local = std::max(0.0, time - std::max(0.f, delay));
  if (!begun_) {
    begun_ = true;
    Begin();
  }
  const int n = plays();
  // Also keeps a zero duration away from the division in SplitIntoLoops.
  if (duration <= 0 || (n > 0 && local >= n * static_cast<double>(duration) - kTimeEpsilon)) {
    // An even number of yoyo plays ends back at the start, so two plays finish at 0 and three at
    // 1.
    Render(loopType == LoopType::Yoyo && n > 0 && n % 2 == 0 ? 0 : 1);
    return;
  }
  const LoopPoint now = SplitIntoLoops(local, duration);
  if (before >= 0 && local > before) {
    // Crossing into a later play: finish the one under way first, so a sequence's steps and
    // callbacks all run before it starts again.
    const LoopPoint was = SplitIntoLoops(before, duration);
    // Going from 0.8 to 1.3 with duration 1 renders the end of play 0, then play 1 at 0.3. Only
    // the play under way is finished; whole plays jumped over are not rendered.
    if (now.loop > was.loop) Render(ProgressOf(was.loop, 1));
  }
  Render(ProgressOf(now.loop, now.fraction));
}

float Tween::ProgressOf(long long loop, double fraction) const {
  // Plays count from 0, so the odd ones run backwards: play 1 at fraction 0.25 evaluates the ease
  // at 0.75.
  const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  return Evaluate(ease, static_cast<float>(backwards ? 1 - fraction : fraction));
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = tween_.lock()) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto t = tween_.lock()) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (auto t = tween_.lock()) {
    // Any negative count is stored as -1, and 0 becomes a single play.
    t->loops = count < 0 ? -1 : std::max(1, count);
    t->loopType = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetRealtime(bool on) {
  if (auto t = tween_.lock()) t->realtime = on;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto t = tween_.lock()) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::BindTo(const Object* object) {
  if (auto t = tween_.lock(); t && object) t->AddTarget(Tween::TargetOf(object));
  return *this;
}

void TweenHandle::Kill() {
  if (auto t = tween_.lock()) t->Kill();
}

bool TweenHandle::active() const {
  auto t = tween_.lock();
  return t && t->active() && t->TargetsAlive();
}

}  // namespace eng
