#pragma once
// Gives a rocket module a random height, drawn each time the module enters a pile and when the
// module generator makes it. The height shows on the rocket only, where the module takes its
// default size times the rocket's scale; in piles it takes the pile's item size.
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class RandomizeRocketModule final : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> moduleGFX;  // the module's visual: its first child
  float minHieght = 1;    // default height range of the visual at scale 1
  float maxHeight = 2.5f;

  // The module's ScaleResource.defaultScale becomes (default width, h, default depth) with h
  // drawn uniformly from minHieght to maxHeight.
  void RandomizeHeight();
};

}  // namespace game
