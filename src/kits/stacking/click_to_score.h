#pragma once
// Tap anywhere for points: while the primary pointer is held, one pop-up per `cooldown` seconds
// of real time appears at the pointer.
//
// Scene wiring: on an interface element that spans the screen (a child of a canvas); scorePopUp
// is the pop-up template, an element with a RectTransform.
#include "engine/component.h"
#include "engine/template.h"

namespace game {

class ClickToScore final : public eng::Component {
 public:
  eng::Template scorePopUp;
  float cooldown = 0.1f;  // seconds; 0 or less: one pop-up per frame
  float time = 0;         // seconds since the last pop-up

  void Update() override;
};

}  // namespace game
