#pragma once
// One listener on an observer list that a scene object or component owns. Cancel (or destroying
// the subscription) removes the listener; when the list's owner is already gone there is nothing
// to remove and the list is not touched. A component that listens to another component's list
// keeps one of these and cancels it in its OnDestroy.
#include <functional>
#include <memory>
#include <utility>

#include "engine/event.h"
#include "engine/ref.h"

namespace eng {

class Subscription {
 public:
  Subscription() = default;
  template <class... Args>
  Subscription(const Object& owner, Event<Args...>& event, typename Event<Args...>::Fn fn)
      : owner_(owner.lifeToken()),
        cancel_([&event, id = event.Subscribe(std::move(fn))] { event.Unsubscribe(id); }) {}
  Subscription(Subscription&& other) noexcept
      : owner_(std::move(other.owner_)), cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Cancel();
      owner_ = std::move(other.owner_);
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (cancel_ && owner_ && owner_->alive) cancel_();
    cancel_ = {};
    owner_.reset();
  }
  bool active() const { return cancel_ && owner_ && owner_->alive; }

 private:
  std::shared_ptr<LifeToken> owner_;
  std::function<void()> cancel_;
};

}  // namespace eng
