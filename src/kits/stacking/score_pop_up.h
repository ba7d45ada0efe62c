#pragma once
// A floating number: from where it starts it drifts straight to an offset in `time` seconds of
// real time, fades once it is a quarter of the way, and destroys itself after `time` seconds.
// An interface element moves on the screen, its offsets in canvas units; any other object moves
// in the world.
//
// Scene wiring: on the pop-up template, with the pop-up's Text on the same object. Its start is
// where it is on its first frame, after a ScorePopUpPositionRandomizer on it has placed it.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace game {

class ScorePopUp final : public eng::Component {
 public:
  eng::Ref<eng::Text> text;  // its own label, taken when created
  float time = 1;            // seconds of life and of travel; 0 or less: it stands and goes next frame
  float speed = 0;           // per second, set on the first frame
  float endOffsetX = 0;
  float endOffsetY = 100;
  eng::vec3 endPos{0};
  eng::vec3 startPos{0};
  float pathLength = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::vec3 Position() const;
  void SetPosition(eng::vec3 p);
  float OffsetScale() const;  // pixels per canvas unit for an interface element, else 1
};

}  // namespace game
