/*
 * Arranges tweens and callbacks on a time line and plays it by progress. The building calls vet a
 * tween with Accept, and Place stores it as a step and stretches the duration to cover it. Render
 * first sets back steps the time has moved behind, then advances the steps reached and runs their
 * completions. The handles lock their sequence for each call, so calls on one that is gone do
 * nothing and can still be chained.
 */
#include "engine/sequence.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

bool Sequence::Accept(const std::shared_ptr<Tween>& tween) {
  if (!tween) return false;
  if (tween.get() == this || tween->inSequence_ || tween->begun_ || tween->position_ > 0 || !tween->active()) {
    log::Warning("a tween that is already running or in a sequence cannot be added to a sequence; it was left out");
    return false;
  }
  // A step needs a finite length, or the duration and the start of the next Append could not be
  // computed.
  if (tween->loops < 0) {
    log::Warning("a tween without end cannot be a step of a sequence; it plays once there");
    tween->loops = 1;
  }
  return true;
}

void Sequence::Place(std::shared_ptr<Tween> tween, double start) {
  tween->inSequence_ = true;
  for (const Target& t : tween->targets()) AddTarget(t);
  Step step;
  step.start = start;
  // Read before the tween is moved into the step on the next line.
  step.length = tween->totalDuration();
  step.tween = std::move(tween);
  // A step that ends inside the time line adds nothing: with a duration of 2, a 1 second tween
  // inserted at 0.5 ends at 1.5 and leaves 2.
  duration = static_cast<float>(std::max<double>(duration, step.start + step.length));
  steps_.push_back(std::move(step));
}

void Sequence::Append(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return;
  // Remembered for Join: after appending 1 s and 2 s tweens, a joined one starts at 1, beside the
  // second.
  lastStart_ = duration;
  Place(tween, lastStart_);
}

void Sequence::Join(const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return;
  Place(tween, lastStart_);
}

void Sequence::Insert(float at, const std::shared_ptr<Tween>& tween) {
  if (!Accept(tween)) return;
  Place(tween, std::max(0.f, at));
}

void Sequence::AppendInterval(float seconds) {
  // A Join after the interval starts with the gap, not after it: at duration 3 with a 1 second
  // interval, Join uses 3 and the next Append 4.
  lastStart_ = duration;
  duration += std::max(0.f, seconds);
}

void Sequence::AppendCallback(std::function<void()> fn) { InsertCallback(duration, std::move(fn)); }

void Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (!fn) return;
  Step step;
  step.callback = std::move(fn);
  step.start = std::max(0.f, at);
  duration = std::max(duration, static_cast<float>(step.start));
  steps_.push_back(std::move(step));
}

void Sequence::Render(float p) {
  const double now = std::clamp(static_cast<double>(p), 0.0, 1.0) * duration;

  // Steps the time line went back over (a new play, or a yoyo going back) are set back last one
  // first, so where several steps drive one value the earliest step has the last word.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
    Step& s = *it;
    // A negative position marks a step that has not been reached, so there is nothing to set back.
    if (s.at < 0) continue;
    const double local = std::clamp(now - s.start, 0.0, s.length);
    // Reopens a step whose end lies ahead again, so its completion runs once more when the time
    // line passes it.
    if (now < s.start - kTimeEpsilon || local < s.length - kTimeEpsilon) {
      s.done = false;
      if (s.tween) s.tween->completed_ = false;
    }
    if (local < s.at) {
      s.at = local;
      if (s.tween && !s.tween->killed()) s.tween->Goto(local);
    }
  }

  // Then the steps reached, in order. Callbacks may kill this sequence or start other tweens,
  // and may even add steps, so the list is walked by index.
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    // Checked at every step, since the previous step's callback may have killed the sequence.
    if (killed()) return;
    Step& s = steps_[i];
    if (now < s.start - kTimeEpsilon) continue;
    const double local = std::clamp(now - s.start, 0.0, s.length);
    // The negative test lets a step reached exactly at its start be rendered at 0, which local >
    // s.at alone would not guarantee once it had been there.
    if (s.at < 0 || local > s.at) {
      s.at = local;
      if (s.tween && !s.tween->killed()) s.tween->Goto(local);
    }
    if (s.done || local < s.length - kTimeEpsilon) continue;
    // Set before the call, so a Render started from within the callback does not run it again.
    s.done = true;
    if (s.tween) s.tween->completed_ = true;
    // Copied because a callback that adds steps can reallocate steps_, which would destroy a
    // function called in place and leave s dangling.
    std::function<void()> fn = s.tween ? (s.tween->killed() ? nullptr : s.tween->onComplete) : s.callback;
    if (fn) fn();
  }
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
  // A tween that is gone locks to null, which Accept turns away without a warning.
  if (auto s = sequence_.lock()) s->Append(tween.lock());
  return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
  if (auto s = sequence_.lock()) s->Join(tween.lock());
  return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& tween) {
  if (auto s = sequence_.lock()) s->Insert(at, tween.lock());
  return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
  if (auto s = sequence_.lock()) s->AppendInterval(seconds);
  return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> fn) {
  if (auto s = sequence_.lock()) s->AppendCallback(std::move(fn));
  return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> fn) {
  if (auto s = sequence_.lock()) s->InsertCallback(at, std::move(fn));
  return *this;
}

}  // namespace eng
