#pragma once
// The star dome: stays in front of the camera at its starting distance and height, turning with
// the camera about the vertical. The stars are invisible from the scene start until ShowStars.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/render_data.h"
#include "engine/scene_object.h"

namespace game {

class Sky final : public eng::Component {
 public:
  std::string camTag = "MainCamera";
  eng::Ref<eng::SceneObject> camera;  // found by camTag when the scene starts
  float distanceFromCamera = 0;       // scene units, measured when the scene starts
  std::vector<eng::Ref<eng::StarDome>> stars;  // at least one
  eng::vec4 defaultStarColor{1};      // the first star's colour as the scene set it
  eng::vec4 invisibleStarColor{1, 1, 1, 0};

  // Fades every star to defaultStarColor over 2 seconds of game time.
  void ShowStars();

  void Start() override;
  void Update() override;

 private:
  bool warnedNoCamera_ = false;
};

}  // namespace game
