#pragma once
// A tween made of steps on one time line: tweens placed one after another (Append), alongside
// the last one placed (Join) or at a given moment (Insert), pauses and callbacks. A step's tween
// reads its start value when the sequence reaches it, so a move appended after another move
// starts where the first one ended. Loops, yoyo, delay, real time and the completion callback
// apply to the whole; its ease (Linear unless set) bends its time line. A step's own completion
// callback runs when the sequence passes the step's end going forwards.
//
// The sequence stops silently when a target of any of its steps is destroyed. A tween can join
// one sequence only, before it has started moving; it then belongs to the sequence.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween.h"

namespace eng {

class Sequence final : public Tween {
 public:
  Sequence() { ease = Ease::Linear; }

  void Append(const std::shared_ptr<Tween>& tween);
  void Join(const std::shared_ptr<Tween>& tween);
  void Insert(float at, const std::shared_ptr<Tween>& tween);
  void AppendInterval(float seconds);
  void AppendCallback(std::function<void()> fn);
  void InsertCallback(float at, std::function<void()> fn);

 protected:
  void Render(float p) override;

 private:
  struct Step {
    std::shared_ptr<Tween> tween;    // null for a callback
    std::function<void()> callback;  // for a callback step
    double start = 0;
    double length = 0;  // the tween's delay and plays
    double at = -1;     // time within the step last written; -1 before the step was reached
    bool done = false;  // its end was passed in the current play
  };
  bool Accept(const std::shared_ptr<Tween>& tween);
  void Place(std::shared_ptr<Tween> tween, double start);

  std::vector<Step> steps_;
  double lastStart_ = 0;  // where the step appended last starts; Join puts the next one there
};

// A TweenHandle that also builds the sequence.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenHandle(sequence), sequence_(sequence) {}

  SequenceHandle& Append(const TweenHandle& tween);
  SequenceHandle& Join(const TweenHandle& tween);
  SequenceHandle& Insert(float at, const TweenHandle& tween);
  SequenceHandle& AppendInterval(float seconds);
  SequenceHandle& AppendCallback(std::function<void()> fn);
  SequenceHandle& InsertCallback(float at, std::function<void()> fn);

  SequenceHandle& SetEase(Ease ease) { return Chain(TweenHandle::SetEase(ease)); }
  SequenceHandle& SetDelay(float seconds) { return Chain(TweenHandle::SetDelay(seconds)); }
  SequenceHandle& SetLoops(int count, LoopType type = LoopType::Restart) {
    return Chain(TweenHandle::SetLoops(count, type));
  }
  SequenceHandle& SetRealtime(bool on = true) { return Chain(TweenHandle::SetRealtime(on)); }
  SequenceHandle& OnComplete(std::function<void()> fn) { return Chain(TweenHandle::OnComplete(std::move(fn))); }
  SequenceHandle& BindTo(const Object* object) { return Chain(TweenHandle::BindTo(object)); }

 private:
  SequenceHandle& Chain(TweenHandle&) { return *this; }
  std::weak_ptr<Sequence> sequence_;
};

}  // namespace eng
