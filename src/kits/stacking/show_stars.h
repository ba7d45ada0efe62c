#pragma once
// Reveals a row of stars one by one: star i gets its "Show" trigger 0.3 s of real time after star
// i - 1, the first at once, so the stars come also while the game is paused.
//
// Scene wiring: one per scene (on the win screen); stars lists each star's Animator, whose "Show"
// trigger an animation on the star consumes. Call SetStars when the screen opens.
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tasks.h"

namespace game {

class ShowStars final : public eng::Component {
 public:
  static ShowStars* instance;
  static constexpr double kStarInterval = 0.3;  // seconds of real time between two stars

  std::vector<eng::Ref<eng::Animator>> stars;

  // Shows the first n stars (at most as many as there are); a call while stars are still coming
  // replaces the sequence.
  void SetStars(int numberOfStars);

  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowFrom(int index, int count);
  eng::TaskHandle showTask_;
};

}  // namespace game
