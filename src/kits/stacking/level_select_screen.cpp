/*
 * Binds the level buttons anew on each opening and scrolls their holder while the screen is open.
 * OnEnable drops the old click listeners, reads the stored progress once and gives each child
 * button its text, state and listener. Update lets Drag move the holder freely and then clamps the
 * result, so the limits live in one place. Start supplies the upper limit.
 */
#include "kits/stacking/level_select_screen.h"

#include <algorithm>

#include "core/instance.h"
#include "core/ui_manager.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace game {

void LevelSelectScreen::Start() {
  if (levelButtonsHolder) levelButtonsHolderMaxY = std::max(levelButtonsHolder->rectSize().y, 0.0f);
}

void LevelSelectScreen::OnEnable() {
  // Listeners outlive the closing of the screen, so without this a tap after the second opening
  // would call LoadLevel twice.
  for (const Listener& l : listeners_)
    if (l.button) l.button->onClick.Unsubscribe(l.id);
  listeners_.clear();
  if (!levelButtonsHolder) {
    eng::log::WarningOnce(this, "LevelSelectScreen has no button holder; no level can be chosen");
    return;
  }
  const int stored = world().prefs() ? world().prefs()->GetInt(reachedLevelKey, keys::kReachedLevel.defaultValue) : 0;
  const int reached = std::max(stored, 0);
  const auto& children = levelButtonsHolder->gameObject()->children();
  for (int i = 0; i < static_cast<int>(children.size()); ++i) {
    eng::SceneObject* child = children[i].get();
    const std::string number = std::to_string(i + 1);
    child->name = "Level " + number;
    if (eng::SceneObject* label = child->GetChild(0))
      if (auto* text = label->GetComponent<eng::Text>()) text->text = "Level\n" + number;
    auto* button = child->GetComponent<eng::Button>();
    if (!button) continue;
    // With a stored level of 2, the buttons at indices 0, 1 and 2 can be tapped; with 0, just the
    // first.
    button->interactable = reached >= i;
    const eng::ListenerId id = button->onClick.Subscribe([i] {
      if (UIManager* ui = Instance<UIManager>("the chosen level is not loaded")) ui->LoadLevel(i);
    });
    listeners_.push_back({button, id});
  }
}

void LevelSelectScreen::OnDisable() {
  dragging_ = false;
  if (levelButtonsHolder) levelButtonsHolder->anchoredPosition.y = 0;
}

void LevelSelectScreen::Drag() {
  const eng::Input& input = world().input();
  if (input.GetMouseButtonDown()) {
    dragging_ = true;
    lastPointer_ = input.mousePosition();
  }
  if (!input.GetMouseButton()) {
    dragging_ = false;
    return;
  }
  // A press that was already held when the screen opened does not scroll.
  if (!dragging_) return;
  const eng::Canvas* canvas = levelButtonsHolder->canvas();
  // Pointer movement is in pixels: at a scale factor of 2, 10 pixels scroll 5 units.
  const float pixelsPerUnit = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
  levelButtonsHolder->anchoredPosition.y += (input.mousePosition().y - lastPointer_.y) / pixelsPerUnit;
  lastPointer_ = input.mousePosition();
}

void LevelSelectScreen::Update() {
  if (!levelButtonsHolder) return;
  Drag();
  eng::vec2& at = levelButtonsHolder->anchoredPosition;
  at.y = std::clamp(at.y, 0.0f, levelButtonsHolderMaxY);
}

}  // namespace game
