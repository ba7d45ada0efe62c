#pragma once
// One side of a gate: shows its operation, applies it to the crowd once when a follower enters
// its trigger volume, and shows the change of the crowd as a floating number.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_data.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "engine/text.h"
#include "kits/runner/multiplier_operation.h"
#include "kits/runner/runner_layers.h"

namespace game {

class FormationManager;

class Multiplier final : public eng::Component {
 public:
  static constexpr float kPopUpSeconds = 2;

  MultiplierOperation multiplierOperation = MultiplierOperation::Add;
  int useNumber = 0;
  int playerLayer = runner_layers::kFollower;
  bool triggered = false;
  eng::Ref<eng::Text> display;
  eng::vec4 goodColor{0.3f, 0.8f, 1, 1}, badColor{1, 0.3f, 0.3f, 1};
  eng::Ref<eng::SceneObject> side;
  eng::Ref<eng::SceneObject> canvas;
  eng::Ref<eng::MeshRenderer> sideGradient;  // its material takes the tint
  eng::Template scorePopUpTemplate;          // its first text label shows the change

  // "/2", "x3", "+5", or the number alone for an addition of 0 or less.
  static std::string Label(MultiplierOperation operation, int number);
  static bool IsGain(MultiplierOperation operation, int number);
  // The crowd after the operation, in 64 bits: a divisor of 0 leaves the crowd as it is.
  static std::int64_t Apply(MultiplierOperation operation, int number, std::int64_t count);
  // Text of a pop-up for a change of the crowd: "+4", "0", "-3".
  static std::string SignedNumber(std::int64_t change);

  void Setup(MultiplierOperation operation, int number);
  void RefreshUI();
  // What a follower's entry does; `manager` is its leader.
  void Enter(FormationManager* manager);

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;

 private:
  void ShowPopUp(std::int64_t change);
  bool warnedZeroDivisor_ = false;
};

}  // namespace game
