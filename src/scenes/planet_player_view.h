#pragma once
// Fills the autoplay's PlayerView from what the planet scene draws this frame: the menus and
// buttons on the interface, the counters and the tutorial's panel, and the places, bodies, blocks
// and lumps on the ground projected with the main camera. Reads the scene, never changes it.
#include "autoplay/player_view.h"

#include <vector>

#include "engine/camera.h"
#include "engine/ref.h"
#include "engine/scene_object.h"

namespace eng {
class World;
}

namespace game {

class PlanetPlayerView {
 public:
  void Fill(const eng::World& world, autoplay::PlayerView* view);

  // A block of the mine and its parts, found once per mine.
  struct SeenBlock {
    eng::Ref<eng::SceneObject> block;
    std::vector<eng::SceneObject*> parts;  // live as long as their block
    int id = 0;
    autoplay::Material material = autoplay::Material::Stone;
  };

 private:
  // The objects the view reads, found again only once the scene has been reloaded.
  void Find(const eng::World& world);
  eng::Ref<eng::SceneObject> canvas_, rover_, mine_;
  eng::Ref<eng::Camera> camera_;
  std::vector<SeenBlock> blocks_;
  int blockCount_ = -1;
};

}  // namespace game
