#pragma once
// Walks an interface element through a list of anchored positions, each at its own speed in
// canvas units per second of real time, after a start delay; starts over each time it is
// enabled. Keeps moving while the game is frozen.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"
#include "engine/tasks.h"

namespace game {

struct PositionTarget {
  eng::vec2 targetPos{0};
  float moveSpeed = 0;  // canvas units per second; 0 or less stays where it is
};

class UIPositionAnimation final : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> rect;  // the own element, taken when created
  eng::vec2 defaultPos{0};            // taken when created
  std::vector<PositionTarget> targetPosList;
  int targetPosIndex = 0;
  eng::vec2 targetPos{0};
  float moveSpeed = 0;
  float startDeley = 0;  // seconds of real time before the motion starts

  // Makes `pos` the start of the walk and puts the element there at once.
  void SetStartPos(eng::vec2 pos);
  // The last target becomes `target`'s anchored position.
  void SetPositionTarget(const eng::RectTransform* target);
  bool finished() const { return targetPosIndex >= static_cast<int>(targetPosList.size()); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void LoadTarget();
  eng::TaskHandle startTask_;
};

}  // namespace game
