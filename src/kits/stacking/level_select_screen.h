#pragma once
// A scrollable screen of level buttons. Each time it opens, button i is labelled "Level\n" i + 1
// and can be tapped, to load level index i, once the stored reached level is at least i; the rest
// are greyed out. A drag scrolls the buttons; the scroll stays between 0 and the holder's height
// and goes back to the top when the screen closes.
//
// Scene wiring: on the screen's panel (switched on to open it). levelButtonsHolder is the scrolled
// element whose children are the buttons in level order, each with a Button and a label as its
// first child. Loading goes through UIManager::LoadLevel.
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "engine/button.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/rect_transform.h"
#include "engine/ref.h"

namespace game {

class LevelSelectScreen final : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> levelButtonsHolder;
  float levelButtonsHolderMaxY = 0;  // the highest scroll offset, the holder's height
  // The stored highest level index reached; a scene whose LevelManager keeps its levels under
  // other keys names its own.
  std::string reachedLevelKey = keys::kReachedLevel.name;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Drag();
  struct Listener {
    eng::Ref<eng::Button> button;
    eng::ListenerId id;
  };
  std::vector<Listener> listeners_;  // taken off before the next opening binds the buttons again
  bool dragging_ = false;
  eng::vec2 lastPointer_{0};
};

}  // namespace game
