#pragma once
// Places the template of the current level centred on the world origin and chooses the camera's
// field of view and rig by the level's size.
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/template.h"
#include "kits/runner/runner_order.h"

namespace game {

class LevelGenerator final : public eng::Component {
 public:
  static constexpr int kExecutionOrder = runner_order::kLevelGenerator;

  std::vector<eng::Template> levels;  // one per level; a level index past the end plays them again from the first
  eng::Ref<eng::SceneObject> currentLevel;
  int currentMapIndex = 0;
  bool test = false;  // show loadLevel instead of the player's level
  int loadLevel = 0;
  bool centerAtZero = true;
  float xOffset = 0, yOffset = 0, zOffset = 0;
  // Told the field of view (degrees) and the camera rig chosen for the level; the scene binds
  // them to its camera.
  eng::Event<float, int> framingEvent;

  struct Framing {
    float fieldOfView;
    int rig;
  };
  // From the level's half extents a (along x) and b (along z).
  static Framing FramingFor(float a, float b);
  // The template shown for level `index`: index modulo the number of templates (0 for a
  // negative index); -1 without templates.
  int TemplateIndex(int index) const;

  void Awake() override;
  void Start() override;
};

}  // namespace game
