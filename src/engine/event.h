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
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void Unsubscribe(ListenerId id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.fn = nullptr;
    if (depth_ == 0) listeners_.clear();
  }
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (listeners_[i].fn) listeners_[i].fn(args...);
    if (--depth_ == 0) Compact();
  }
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += static_cast<bool>(l.fn);
    return n;
  }

 private:
  struct Listener {
    ListenerId id;
    Fn fn;
  };
  void Compact() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
  }
  std::vector<Listener> listeners_;
  ListenerId lastId_ = 0;
  int depth_ = 0;
};

}  // namespace eng
