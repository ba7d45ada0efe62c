/*
 * Formats a number and writes it to the label; the int overload ends in the string one, which
 * handles a missing label.
 */
#include "kits/stacking/score_pop_up_value_setter.h"

#include "engine/log.h"
#include "engine/text.h"

namespace game {

void ScorePopUpValueSetter::Set(int score) { Set(score > 0 ? "+" + std::to_string(score) : std::to_string(score)); }

void ScorePopUpValueSetter::Set(const std::string& score) {
  if (!scorePopUpDisplay) {
    eng::log::WarningOnce(this, "score pop-up has no label; '" + score + "' is not shown");
    return;
  }
  scorePopUpDisplay->text = score;
}

}  // namespace game
