#pragma once
// Fills the autoplay's PlayerView from what the planet scene draws this frame: the menus and
// buttons on the interface, the counters and the tutorial's panel, and the places, bodies, blocks
// and lumps on the ground projected with the main camera. Reads the scene, never changes it.
// The buttons, the places' outlines, the buildings' bodies and where the blocks and lumps lie on
// the screen are worked out when the bot asks for them, from the scene as it stands until the
// next world frame.
#include "autoplay/player_view.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "engine/text.h"
#include "engine/ui_system.h"

namespace eng {
class World;
}

namespace game {

class BuildingManager;
class BuildingSpot;
class Inventory;
class RocketBuildingUI;
class Stock;

class PlanetPlayerView final : public autoplay::ViewSource {
 public:
  class Projector;  // the main camera's projection
  PlanetPlayerView();
  ~PlanetPlayerView();
  // The view answers from this scene until the next world frame.
  void Fill(const eng::World& world, autoplay::PlayerView* view);

  void FillButtons(autoplay::Pixel screen, std::vector<autoplay::ViewButton>* out) override;
  void OutlinePlace(std::size_t key, autoplay::ViewPlace* place) override;
  void FillObstacles(std::vector<autoplay::ViewObstacle>* out) override;
  void FillBlocks(std::vector<autoplay::ViewBlock>* out) override;
  bool FindBlock(int id, autoplay::ViewBlock* out) override;
  int PartsLeft() override;
  void FillItems(std::vector<autoplay::ViewItem>* out) override;
  bool FindItem(std::uintptr_t id, autoplay::ViewItem* out) override;

  // A block of the mine and its parts, found once per mine.
  struct SeenBlock {
    eng::Ref<eng::SceneObject> block;
    std::vector<eng::SceneObject*> parts;  // live as long as their block
    int id = 0;
    autoplay::Material material = autoplay::Material::Stone;
    // As last counted.
    const eng::SceneObject* counted = nullptr;
    bool shown = false;
    int partsLeft = 0;
  };

  // A child found by name once and kept while it lives and its parent stays the same.
  struct Child {
    eng::Ref<const eng::SceneObject> parent, object;
    const eng::SceneObject* Of(const eng::SceneObject* under, std::string_view name) {
      const eng::SceneObject* o = object.get();
      if (o && under && o->parent() == under && parent.get() == under) return o;
      return Find(under, name);
    }
    const eng::SceneObject* Find(const eng::SceneObject* under, std::string_view name);
  };
  // A component found once on an object and kept while both live.
  template <class T>
  struct Part {
    eng::Ref<const eng::SceneObject> object;
    eng::Ref<const T> part;
    const T* Of(const eng::SceneObject* on) {
      if (!on) return nullptr;
      if (object.get() != on || !part) {
        object = on;
        part = on->GetComponent<T>();
      }
      return part.get();
    }
  };
  // A zone or body on the ground and its box, with the box's outline on the ground in the world
  // (its centre, then its corners) as long as the object's pose and the box stay, and that
  // outline on the screen as long as the projection stays too.
  struct Box {
    Child object;
    Part<eng::BoxCollider> box;
    eng::Ref<const eng::SceneObject> outlined;
    std::uint32_t pose = 0;
    eng::vec3 center{0}, size{0};
    eng::vec3 ground[5]{};
    float reach = 0;  // the farthest corner from the centre
    std::uint64_t projected = 0;  // the version of the projection it was drawn with (0: none)
    bool placed = false;
    autoplay::Pixel corners[4]{};
    autoplay::Pixel middle{0};
  };
  // A pile's stock under a building.
  struct Pile {
    Child object;
    Part<Stock> stock;
  };
  // What a button shows: its texts and images, found again once its objects change.
  struct SeenButton {
    eng::Ref<const eng::SceneObject> object;
    std::size_t shape = 0;
    eng::Ref<const eng::Button> button;
    std::vector<eng::Ref<const eng::Text>> texts;
    std::vector<eng::Ref<const eng::Image>> images;
  };

 private:
  // The objects the view reads, found again only once the scene has been reloaded.
  void Find(const eng::World& world);
  void FillMenus(autoplay::PlayerView* view);
  void FillBuildings(const Projector& p, autoplay::PlayerView* view);
  void FillMine(autoplay::PlayerView* view);
  // The root at `index` of the world's, as a lump in sight.
  bool ItemAt(std::size_t index, const eng::SceneObject* root, autoplay::ViewItem* out);
  const SeenButton* ButtonOf(std::size_t index, const eng::SceneObject* o);

  const eng::World* world_ = nullptr;  // the frame's, for the buttons and the lumps
  std::unique_ptr<Projector> projector_;  // the frame's
  eng::Ref<eng::SceneObject> canvas_, rover_, mine_;
  Part<Inventory> inventory_;
  eng::Ref<eng::Camera> camera_;
  std::vector<SeenBlock> blocks_;
  // The blocks shown with parts left, by their place in blocks_ (in the order of their ids), and
  // the parts left in all, as last counted.
  std::vector<std::size_t> inSight_;
  int partsLeft_ = 0;
  // Where those blocks stood on the ground when last looked at, and a ball holding them all: a
  // camera with every block on one side of its near depth counts them at once.
  std::vector<eng::vec3> standing_;
  eng::vec3 standingCenter_{0};
  float standingReach_ = -1;  // none yet
  int blockCount_ = -1;
  std::uint32_t countEpoch_ = 0;  // the mine's when its blocks were counted
  // The blocks' parts are counted again only once something in the mine is switched on or off.
  bool partsCounted_ = false;
  std::uint32_t mineEpoch_ = 0;

  // The interface.
  Child pauseMenu_, hud_, levelLabel_, coalCounter_, coalAmount_, ironCounter_, ironAmount_, batteryCounter_, batteryAmount_,
      crystalCounter_, crystalAmount_, tapControls_, barHolder_, bar_, zone_;
  Part<eng::Text> levelText_, coalText_, ironText_, batteryText_, crystalText_;
  Part<eng::Image> barImage_, zoneImage_;
  std::vector<eng::UIDrawItem> drawList_;
  std::vector<SeenButton> buttons_;  // by their place in the draw list

  // The buildings: the spots, buildings and kiosks shown, found again only once something has
  // changed below one of the manager's parents of them (switched on or off, come or gone).
  struct Grounds {
    eng::Ref<const BuildingManager> manager;
    eng::Ref<const eng::SceneObject> parents[4];
    std::uint32_t epochs[4]{};
    const eng::SceneObject* spots[6]{};  // null when not shown
    const eng::SceneObject* buildings[3]{};
    const eng::SceneObject* kiosks[3]{};
  };
  void FindGrounds(const BuildingManager& m);
  Grounds grounds_;
  Part<BuildingSpot> spotInfo_[6];
  // A spot's price as its label reads, written again once it changes.
  struct SpotLabel {
    int amount = 0;
    std::string text;
  };
  SpotLabel spotLabels_[6];
  Box spotTrigger_[6];
  Box loadingZone_, rocketBody_, batteryZones_[2], batteryBody_, moduleZones_[3], moduleBody_, shopZones_[3], shopBodies_[3];
  Pile batteryPiles_[2], modulePiles_[3];
  // The zones in sight in the frame, by their keys, and the bodies shown, in the order they are
  // listed.
  std::vector<Box*> zones_, bodies_;
  Child rocketCounter_;
  Part<RocketBuildingUI> rocketUi_;

  // The lumps lying about: the roots of the scene, each looked at once, by their place among them.
  struct SeenRoot {
    eng::Ref<const eng::SceneObject> object;
    std::size_t components = 0;  // looked at again once this changes
    bool lump = false;
    bool crystal = false;
    autoplay::Material material = autoplay::Material::Stone;
  };
  std::vector<SeenRoot> roots_;
};

}  // namespace game
