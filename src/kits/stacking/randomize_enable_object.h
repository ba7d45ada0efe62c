#pragma once
// Shows one of several objects, drawn at random on the first frame: one of this object's children
// with randomizeChildObjects set, else one of listOfObjects. The others are switched off. An empty
// choice changes nothing.
//
// Scene wiring: on the parent of the variants, or anywhere with the variants listed.
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class RandomizeEnableObject final : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> listOfObjects;
  bool randomizeChildObjects = false;

  void Start() override;
};

}  // namespace game
