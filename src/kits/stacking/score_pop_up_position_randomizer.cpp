/*
 * Draws x and y independently and writes them through the RectTransform if there is one, else to
 * the object's local position with z set to 0.
 */
#include "kits/stacking/score_pop_up_position_randomizer.h"

#include "engine/rect_transform.h"
#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

void ScorePopUpPositionRandomizer::Start() {
  eng::Random& random = world().random();
  const float x = random.Range(minX, maxX);
  const float y = random.Range(minY, maxY);
  if (auto* rect = gameObject()->GetComponent<eng::RectTransform>())
    rect->anchoredPosition = eng::vec2(x, y);
  else
    gameObject()->SetLocalPosition(eng::vec3(x, y, 0));
}

}  // namespace game
