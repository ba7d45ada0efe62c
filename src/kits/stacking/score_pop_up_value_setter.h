#pragma once
// Writes the number a score pop-up shows: "+4" for a gain, "0" or "-3" otherwise.
//
// Scene wiring: on the pop-up template, scorePopUpDisplay set to the pop-up's own label. The crowd
// runner's gates call Set with the change in crowd size; ScoreManager::AddScore with the points.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class ScorePopUpValueSetter final : public eng::Component {
 public:
  eng::Ref<eng::Text> scorePopUpDisplay;

  void Set(int score);
  void Set(const std::string& score);
};

}  // namespace game
