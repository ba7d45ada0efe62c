#pragma once
// Interface events: a button fires when the primary pointer is released over the same button it
// was pressed on; and the test whether a pointer is over an active element that takes pointer
// input.
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace eng {

class Button;
class World;

class UISystem final : public System {
 public:
  explicit UISystem(World& world) : world_(world) {}
  // pointerId -1: the mouse pointer; otherwise a touch's finger id.
  bool IsPointerOverUI(int pointerId = -1) const;
  bool IsPointOverUI(vec2 screenPixels) const;

  void EarlyUpdate(float dt, float realDt) override;

 private:
  World& world_;
  Ref<Button> pressed_;
};

}  // namespace eng
