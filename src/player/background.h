#pragma once
// Places one background environment when the scene starts: its scenery as a child of this
// object, the scene's distance fog and the sky colour. The L key steps to the next one.
#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "player/background_settings.h"

namespace game {

class Background final : public eng::Component {
 public:
  std::shared_ptr<const BackgroundSettings> backgroundSettings;
  int bgIndex = 0;  // the background in use
  eng::Ref<eng::SceneObject> currentBackgroundReference;  // the created scenery

  void Start() override;
  void Update() override;

 private:
  void LoadBackground(int index);
  int BackgroundCount() const;
};

}  // namespace game
