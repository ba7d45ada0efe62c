#pragma once
// The back action: Esc on a keyboard, the back key of a phone. It presses the first of its
// buttons that is on screen and interactable, so the scene's own wiring of that button runs:
// with the pause button and the pause menu's continue it opens the menu and, pressed again,
// closes it.
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace game {

class BackKey final : public eng::Component {
 public:
  std::vector<std::string> keys{"escape", "ac back"};  // as the engine spells them
  std::vector<eng::Ref<eng::Button>> buttons;         // tried in order

  void Update() override;
};

}  // namespace game
