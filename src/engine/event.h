#pragma once
// Observer lists. Invoking does not allocate; listeners added during an invoke are first called
// by the next one, listeners removed during an invoke are not called again.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

using ListenerId = std::uint32_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId Subscribe(Fn fn) {
    const ListenerId id = ++lastId_;
    // During an invoke the running listener lives in listeners_, which must not move.
    const bool empty = !fn;
    (depth_ > 0 ? added_ : listeners_).push_back({id, std::move(fn), empty});
    return id;
  }
  // A removed listener is only marked during an invoke: it may be the one running.
  void Unsubscribe(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.removed = true;
    for (auto& l : added_)
      if (l.id == id) l.removed = true;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.removed = true;
    added_.clear();
    if (depth_ == 0) listeners_.clear();
  }
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (!listeners_[i].removed) listeners_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += !l.removed;
    for (const auto& l : added_) n += !l.removed;
    return n;
  }

 private:
  struct Listener {
    ListenerId id;
    Fn fn;
    bool removed = false;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    for (auto& l : added_)
      if (!l.removed) listeners_.push_back(std::move(l));
    added_.clear();
  }
  std::vector<Listener> listeners_;
  std::vector<Listener> added_;  // subscribed during an invoke; called from the next one
  ListenerId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace eng
