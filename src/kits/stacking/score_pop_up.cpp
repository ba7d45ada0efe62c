/*
 * Moves a pop-up along a straight line and fades its text. Awake sets the end of its life, Start
 * fixes the path and the speed, and Update advances by unscaled time. Position and SetPosition
 * hide whether the object lives on the screen or in the world.
 */
#include "kits/stacking/score_pop_up.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/world.h"

namespace game {

namespace {
constexpr float kFadeRate = 13;  // share of the remaining alpha lost per second
}  // namespace

void ScorePopUp::Awake() {
  text = gameObject()->GetComponent<eng::Text>();
  // This timer alone ends the pop-up; reaching endPos does not.
  AfterRealtime(std::max(time, 0.0f), [this] { world().Destroy(gameObject()); });
}

eng::vec3 ScorePopUp::Position() const {
  if (const auto* rect = gameObject()->GetComponent<eng::RectTransform>()) return eng::vec3(rect->screenPosition(), 0);
  return gameObject()->position();
}

void ScorePopUp::SetPosition(eng::vec3 p) {
  if (auto* rect = gameObject()->GetComponent<eng::RectTransform>())
    rect->SetScreenPosition(eng::vec2(p));
  else
    gameObject()->SetPosition(p);
}

float ScorePopUp::OffsetScale() const {
  if (!gameObject()->GetComponent<eng::RectTransform>()) return 1;
  const eng::Canvas* canvas = eng::Canvas::RootOf(*gameObject());
  return canvas ? canvas->scaleFactor() : 1;
}

void ScorePopUp::Start() {
  const eng::vec3 position = Position();
  const float scale = OffsetScale();
  // Screen positions are in pixels: an offset of 100 at scale 2 ends 200 pixels higher.
  endPos = position + eng::vec3(0, 1, 0) * (endOffsetY * scale) + eng::vec3(1, 0, 0) * (endOffsetX * scale);
  startPos = position;
  pathLength = glm::length(eng::vec2(endPos) - eng::vec2(position));
  speed = time > 0 ? pathLength / time : 0;
}

void ScorePopUp::Update() {
  const float dt = world().time().unscaledDeltaTime;
  const eng::vec3 position = Position();
  const eng::vec3 toEnd = endPos - position;
  const float left = glm::length(toEnd);
  const float step = speed * dt;
  // Snapping to the end prevents overshoot and also covers a distance of 0, which would otherwise
  // be divided by.
  SetPosition(left <= step ? endPos : position + toEnd / left * step);
  if (text && glm::length(Position() - startPos) >= pathLength * 0.25f) {
    const eng::vec4 clear(eng::vec3(text->color), 0);
    // A frame of 0.02 s takes 26 percent of the remaining alpha; the cap keeps long frames from
    // pushing it below 0.
    text->color = glm::mix(text->color, clear, std::min(kFadeRate * dt, 1.0f));
  }
}

}  // namespace game
