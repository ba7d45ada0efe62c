#pragma once
// Shows the selected skin on a character model: of the model's first 9 children (one per skin,
// by index) only the current skin's is switched on, and again at every selection.
//
// Scene wiring: on the model's root, its skin objects as its first children in skin order (a model
// with fewer children shows none for the skins it lacks). Needs SkinManager.
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace game {

class SkinManager;

class SkinSetup final : public eng::Component {
 public:
  static constexpr int kSkinChildren = 9;

  std::vector<eng::Ref<eng::SceneObject>> skins;  // the model's skin objects

  void SkinChanged();
  // Colour of the trail on the current skin's object, alpha 1; white without one.
  eng::vec4 GetTrailColor() const;

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static int CurrentSkin();
  eng::Ref<SkinManager> subscribedTo_;
  eng::ListenerId listener_ = 0;
};

}  // namespace game
