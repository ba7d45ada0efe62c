/*
 * Keeps timed callbacks in two heaps, one per clock, with the earliest due time on top. Schedule
 * stamps each task with its owner's epoch and the current frame. Run stores the clocks first, so
 * tasks scheduled by a callback count from this frame, then empties the real-time heap before the
 * game-time one. The shared TaskState links a handle to its queued entry: cancelling only sets a
 * flag, and the entry leaves its heap later.
 */
#include "engine/tasks.h"

#include "engine/component.h"

namespace eng {

bool TaskState::OwnerGone() const {
  if (!hasOwner) return false;
  const Component* c = owner.get();
  return !c || c->activationEpoch() != ownerEpoch;
}

bool TaskHandle::pending() const { return state_ && !state_->cancelled && !state_->done && !state_->OwnerGone(); }

TaskHandle TaskScheduler::Schedule(Component* owner, TimeKind kind, double delaySeconds, std::function<void()> fn) {
  auto state = std::make_shared<TaskState>();
  if (owner) {
    state->hasOwner = true;
    state->owner = owner;
    state->ownerEpoch = owner->activationEpoch();
  }
  if (delaySeconds < 0) delaySeconds = 0;
  Entry e{(kind == TimeKind::Game ? gameNow_ : realNow_) + delaySeconds, ++seq_, frame_, state, std::move(fn)};
  (kind == TimeKind::Game ? game_ : real_).push(std::move(e));
  return TaskHandle(state);
}

void TaskScheduler::RunHeap(Heap& heap, double now, long long frame) {
  // Frame times summed in float fall just short of round delays (five 0.02 s frames give less
  // than 0.1 s), so a task is due within a small tolerance.
  constexpr double kTolerance = 1e-5;
  std::vector<Entry> thisFrame;  // scheduled in this frame: they wait for the next one
  while (!heap.empty()) {
    const Entry& top = heap.top();
    if (top.due > now + kTolerance) break;
    // The move empties only state and fn; due and seq keep their values, so pop can still order
    // the heap.
    Entry e = std::move(const_cast<Entry&>(top));
    heap.pop();
    // A zero-delay task scheduled by a callback in frame 7 is already due here; setting it aside
    // makes it fire in frame 8 and keeps this loop finite.
    if (e.frame >= frame) {
      thisFrame.push_back(std::move(e));
      continue;
    }
    if (e.state->cancelled) continue;
    if (e.state->OwnerGone()) {
      e.state->cancelled = true;
      continue;
    }
    // Set before the call, so a callback that asks its own handle finds it no longer pending.
    e.state->done = true;
    e.fn();
  }
  for (Entry& e : thisFrame) heap.push(std::move(e));
}

void TaskScheduler::Run(double gameNow, double realNow, long long frame) {
  SetClocks(gameNow, realNow, frame);
  RunHeap(real_, realNow, frame);
  RunHeap(game_, gameNow, frame);
}

void TaskScheduler::CancelOwnerless() {
  for (Heap* h : {&game_, &real_}) {
    Heap kept;
    while (!h->empty()) {
      Entry e = std::move(const_cast<Entry&>(h->top()));
      h->pop();
      // Tasks whose owner was destroyed are cancelled too; one whose owner is merely switched off
      // stays queued until RunHeap drops it.
      if (e.state->hasOwner && e.state->owner) {
        kept.push(std::move(e));
      } else {
        e.state->cancelled = true;
      }
    }
    *h = std::move(kept);
  }
}

}  // namespace eng
