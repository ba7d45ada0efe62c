#pragma once
// A tween of one value (a position, a scale, a rotation, a colour, a fill amount or any value
// with a setter) from a start value to a goal.
#include <functional>
#include <utility>

#include "engine/math.h"
#include "engine/tween.h"

namespace eng {

// The value at eased progress p; exactly the goal at 1. Rotations take the shortest way.
template <class V>
V Interpolate(const V& from, const V& to, float p) {
  return p == 1 ? to : from + (to - from) * p;
}
inline quat Interpolate(const quat& from, const quat& to, float p) { return p == 1 ? to : glm::slerp(from, to, p); }

template <class V>
class PropertyTween final : public Tween {
 public:
  // Starts from the value `get` reads when the tween begins.
  PropertyTween(std::function<V()> get, std::function<void(V)> set, V to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  // Starts from a given value.
  PropertyTween(V from, V to, std::function<void(V)> set) : set_(std::move(set)), from_(from), to_(to) {}

 protected:
  void Begin() override {
    if (get_) from_ = get_();
  }
  void Render(float p) override { set_(Interpolate(from_, to_, p)); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V from_{};
  V to_{};
};

}  // namespace eng
