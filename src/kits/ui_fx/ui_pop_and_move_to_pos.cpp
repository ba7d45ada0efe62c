/*
 * Scatters the child elements once, skipping children without a RectTransform.
 */
#include "kits/ui_fx/ui_pop_and_move_to_pos.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "kits/ui_fx/ui_position_animation.h"

namespace game {

void UIPopAndMoveToPos::Start() {
  eng::Random& random = world().effectsRandom();
  for (const auto& child : gameObject()->children()) {
    auto* coin = child->GetComponent<eng::RectTransform>();
    if (!coin) continue;
    coins.emplace_back(coin);
    // Ordering each pair lets the bounds be entered either way round.
    const eng::vec2 place{random.Range(std::min(minX, maxX), std::max(minX, maxX)),
                          random.Range(std::min(minY, maxY), std::max(minY, maxY))};
    coin->anchoredPosition = place;
    // The flight resets its element to its own start position after its delay, so it must learn
    // the scattered place too.
    if (auto* flight = child->GetComponent<UIPositionAnimation>()) flight->SetStartPos(place);
  }
}

}  // namespace game
