#pragma once
// Timed continuations on the main thread: after N seconds of game time, of real time, or on the
// next frame. A task with an owner stops when the owner is destroyed or its object is switched
// off, and never resumes. A zero-length wait fires on the next frame, never inside the call
// that scheduled it.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/ref.h"

namespace eng {

class Component;

enum class TimeKind { Game, Real };

struct TaskState {
  bool cancelled = false;
  bool done = false;
  bool hasOwner = false;
  Ref<Component> owner;
  std::uint32_t ownerEpoch = 0;
  // The owner was destroyed or its object switched off since the task was scheduled.
  bool OwnerGone() const;
};

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<TaskState> s) : state_(std::move(s)) {}
  void Cancel() {
    if (state_) state_->cancelled = true;
  }
  // Scheduled and neither fired nor cancelled (switching its owner off cancels it).
  bool pending() const;

 private:
  std::shared_ptr<TaskState> state_;
};

class TaskScheduler {
 public:
  TaskHandle Schedule(Component* owner, TimeKind kind, double delaySeconds, std::function<void()> fn);
  // Runs every task due at these clocks that was scheduled before `frame`.
  void Run(double gameNow, double realNow, long long frame);
  // Cancels tasks that have no owner (a scene unload).
  void CancelOwnerless();
  void SetClocks(double gameNow, double realNow, long long frame) {
    gameNow_ = gameNow;
    realNow_ = realNow;
    frame_ = frame;
  }
  std::size_t pendingCount() const { return game_.size() + real_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    long long frame;
    std::shared_ptr<TaskState> state;
    std::function<void()> fn;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;
  void RunHeap(Heap& heap, double now, long long frame);

  Heap game_, real_;
  std::uint64_t seq_ = 0;
  double gameNow_ = 0, realNow_ = 0;
  long long frame_ = 0;
};

}  // namespace eng
