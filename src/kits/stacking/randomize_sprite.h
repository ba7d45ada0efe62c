#pragma once
// Gives this object's interface image a picture drawn at random from spriteList when it is created.
// An empty list, or no image, changes nothing.
//
// Scene wiring: on an object with an Image; spriteList names sprites the renderer knows.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace game {

class RandomizeSprite final : public eng::Component {
 public:
  eng::Ref<eng::Image> img;  // its own, taken when created
  std::vector<std::string> spriteList;

  void Awake() override;
};

}  // namespace game
