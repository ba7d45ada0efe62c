/*
 * Turns a follower's touch into one change of the crowd. The trigger callback finds the follower's
 * leader and hands it to Enter, which applies the operation, shows the change and hides this side.
 * Two guards keep a gate from counting twice: the triggered flag for this side, and the z recorded
 * on the leader for another side at the same z.
 */
#include "kits/runner/multiplier.h"

#include <algorithm>
#include <limits>

#include "engine/collider.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kits/runner/formation_entity.h"
#include "kits/runner/formation_manager.h"

namespace game {

std::string Multiplier::Label(MultiplierOperation operation, int number) {
  switch (operation) {
    case MultiplierOperation::Divide:
      return "/" + std::to_string(number);
    case MultiplierOperation::Multiply:
      return "x" + std::to_string(number);
    case MultiplierOperation::Add:
      break;
  }
  return number > 0 ? "+" + std::to_string(number) : std::to_string(number);
}

// Judged by the operation, not by the result: x1 counts as a gain, while /1 and an addition of 0
// take the bad colour.
bool Multiplier::IsGain(MultiplierOperation operation, int number) {
  if (operation == MultiplierOperation::Divide) return false;
  if (operation == MultiplierOperation::Multiply) return true;
  return number > 0;
}

// The operand widens to 64 bits, so 100000 times 100000 does not overflow. Division drops the
// remainder: 7 / 2 leaves 3.
std::int64_t Multiplier::Apply(MultiplierOperation operation, int number, std::int64_t count) {
  switch (operation) {
    case MultiplierOperation::Add:
      return count + number;
    case MultiplierOperation::Multiply:
      return count * number;
    case MultiplierOperation::Divide:
      return number == 0 ? count : count / number;
  }
  return count;
}

std::string Multiplier::SignedNumber(std::int64_t change) {
  return change > 0 ? "+" + std::to_string(change) : std::to_string(change);
}

void Multiplier::Start() { RefreshUI(); }

void Multiplier::Setup(MultiplierOperation operation, int number) {
  multiplierOperation = operation;
  useNumber = number;
  RefreshUI();
}

void Multiplier::RefreshUI() {
  const eng::vec4 tint = IsGain(multiplierOperation, useNumber) ? goodColor : badColor;
  if (display) display->text = Label(multiplierOperation, useNumber);
  if (sideGradient) {
    // A renderer without a material gets a new one in the tint; otherwise the tint is written into
    // the material it has.
    if (sideGradient->material)
      sideGradient->material->SetColor("_Color", tint);
    else
      sideGradient->material = std::make_shared<eng::Material>("Gate Side", tint);
  }
}

void Multiplier::OnTriggerEnter(eng::Collider* other) {
  if (!other || other->gameObject()->layer() != playerLayer || triggered) return;
  const FormationEntity* entity = other->gameObject()->GetComponent<FormationEntity>();
  if (FormationManager* manager = entity ? entity->GetGroupManager() : nullptr) Enter(manager);
}

void Multiplier::Enter(FormationManager* manager) {
  const float z = gameObject()->position().z;
  // CanMultiply compares strictly: after a gate at z = 40, another side at 40 is refused and one
  // at 41 is accepted. The triggered flag is tested here as well because Enter can be called
  // without the trigger callback.
  if (triggered || !manager || !manager->CanMultiply(z)) return;
  // A zero divisor still uses the gate up and shows a change of 0.
  if (multiplierOperation == MultiplierOperation::Divide && useNumber == 0 && !warnedZeroDivisor_) {
    warnedZeroDivisor_ = true;
    eng::log::Warning("a gate divides by 0; the crowd stays as it is");
  }
  const std::int64_t before = manager->GetCount();
  const std::int64_t after = Apply(multiplierOperation, useNumber, before);
  if (multiplierOperation == MultiplierOperation::Add)
    manager->Add(useNumber);
  else
    manager->SetCount(after);
  // The pop-up shows the arithmetic change, not a count read back from the leader: 10 divided by 3
  // gives 3 and shows -7.
  ShowPopUp(after - before);
  triggered = true;
  if (side) side->SetActive(false);
  if (canvas) canvas->SetActive(false);
  // Recording z is what closes the gate's other side, which has its own triggered flag.
  manager->Multiplied(z);
}

void Multiplier::ShowPopUp(std::int64_t change) {
  if (!scorePopUpTemplate) return;
  eng::SceneObject* popUp = world().Instantiate(scorePopUpTemplate, eng::vec3(0), eng::quat(1, 0, 0, 0));
  if (auto* label = popUp->GetComponentInChildren<eng::Text>(true)) label->text = SignedNumber(change);
  world().Destroy(popUp, kPopUpSeconds);
}

}  // namespace game
