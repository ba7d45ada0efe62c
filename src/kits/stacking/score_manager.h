#pragma once
// The points of a short level and its bonus, shown on the win and fail screens and then banked
// into the saved coin balance. Every point gain floats a pop-up over the interface.
//
// Scene wiring: one per scene, on the managers' object. Set the labels, the canvas the pop-ups go
// under and scorePopUpTemplate (a Text with a ScorePopUp, usually with a
// ScorePopUpPositionRandomizer and a ScorePopUpValueSetter). Call AddScore when points are won,
// SetBonus before the level ends and DisplayScore when the win or fail screen opens.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "engine/ui.h"
#include "kits/stacking/stacking_keys.h"

namespace game {

class ScoreManager final : public eng::Component {
 public:
  static ScoreManager* instance;

  int score = 0;  // points of the current level
  int bonus = 0;  // bonus of the current level
  int coins = 0;  // saved balance, never below 0
  std::string coinsKey = stacking_keys::kCoins.name;
  eng::Ref<eng::Text> winDisplayScore;
  eng::Ref<eng::Text> failDisplayScore;
  eng::Ref<eng::Text> displayCoins;
  eng::Ref<eng::SceneObject> canvas;  // parent of the pop-ups
  eng::Template scorePopUpTemplate;

  // score + bonus, stopping at the ends of the int range.
  int TotalScore() const;
  // Adds the points (the score stops at the ends of the int range) and floats a pop-up showing
  // them when the pop-up carries a ScorePopUpValueSetter.
  void AddScore(int amount);
  void SetBonus(int amount) { bonus = amount; }
  // Writes the win and fail texts and banks the score, and the bonus once per level, into the
  // coins, which are stored at once; the score starts again from 0.
  void DisplayScore();
  bool bonusBanked() const { return bonusBanked_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool bonusBanked_ = false;
};

}  // namespace game
