#pragma once
// A tween drives a value from where it stands to a goal over a duration, eased, after an
// optional delay, once or in loops, on game time (the default) or on real time. The TweenSystem
// makes and runs tweens; code keeps a TweenHandle, which reads as inactive once the tween ended.
//
// Timing: a tween started during frame N first moves in frame N+1, by that frame's time, so a
// tween of zero length or zero delay ends in the next frame, never inside the call that started
// it. A tween reads its start value when its delay is over. At its end it holds its goal exactly
// (a yoyo with an even number of plays ends where it started).
//
// A tween stops silently, without its completion callback, as soon as one of its targets has
// been destroyed; it never touches a destroyed target. Switching the target's object off does not
// stop it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ease.h"
#include "engine/ref.h"

namespace eng {

enum class LoopType {
  Restart,  // every play runs from the start value to the goal
  Yoyo,     // plays alternate forwards and backwards
};

class Tween {
 public:
  // Something a tween changes; the tween goes on only while all its targets are alive.
  struct Target {
    const void* key = nullptr;
    std::shared_ptr<LifeToken> life;  // scene objects and components
    std::weak_ptr<const void> shared;  // data owned by shared pointers, such as materials
    bool alive() const { return life ? life->alive : !shared.expired(); }
  };
  static Target TargetOf(const Object* object) { return {object, object->lifeToken(), {}}; }
  static Target TargetOf(const std::shared_ptr<const void>& data) { return {data.get(), nullptr, data}; }

  // Frame times summed in float miss exact multiples; ends are reached within this.
  static constexpr double kTimeEpsilon = 1e-5;

  virtual ~Tween() = default;

  float duration = 0;  // seconds of one play
  Ease ease = Ease::OutQuad;
  float delay = 0;  // seconds before the first play
  int loops = 1;    // number of plays; -1 plays without end
  LoopType loopType = LoopType::Restart;
  bool realtime = false;  // counts real time, so it runs on while the time scale is 0
  std::function<void()> onComplete;

  void Kill() { killed_ = true; }
  bool killed() const { return killed_; }
  bool completed() const { return completed_; }
  bool active() const { return !killed_ && !completed_; }

  void AddTarget(Target target) { targets_.push_back(std::move(target)); }
  const std::vector<Target>& targets() const { return targets_; }
  bool TargetsAlive() const;
  bool HasTarget(const void* key) const;

  // Seconds from the start to the end, the delay included; infinite for endless loops.
  double totalDuration() const;
  // Seconds since the tween started, the delay included.
  double position() const { return position_; }
  // Puts the tween `time` seconds after its start and writes the value for that moment. The
  // first time past the delay it reads its start value.
  void Goto(double time);
  // At or past its end; never for endless loops.
  bool atEnd() const;

 protected:
  // Reads the start value.
  virtual void Begin() {}
  // Writes the value for eased progress p: 0 is the start value, 1 the goal.
  virtual void Render(float p) = 0;

 private:
  friend class TweenSystem;
  friend class Sequence;
  int plays() const { return loops < 0 ? -1 : (loops == 0 ? 1 : loops); }
  float ProgressOf(long long loop, double fraction) const;

  std::vector<Target> targets_;
  double position_ = 0;
  bool begun_ = false;
  bool killed_ = false;
  bool completed_ = false;
  bool inSequence_ = false;
  long long startFrame_ = 0;  // the frame it was made in; it first moves in the next one
};

// Refers to a tween without keeping it alive. Every call on a handle whose tween has ended does
// nothing. Settings are meant to be given right after the tween is made, before it first moves.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(const std::shared_ptr<Tween>& tween) : tween_(tween) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // count plays in all, -1 without end.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
  TweenHandle& SetRealtime(bool on = true);
  TweenHandle& OnComplete(std::function<void()> fn);
  // The tween also stops when `object` is destroyed.
  TweenHandle& BindTo(const Object* object);

  // Stops the tween where it is, without its completion callback.
  void Kill();
  // Waiting or running: neither completed nor killed nor stopped by a destroyed target.
  bool active() const;
  std::shared_ptr<Tween> lock() const { return tween_.lock(); }

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace eng
