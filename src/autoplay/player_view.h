#pragma once
// What a player sees of the planet in one frame, in screen pixels (origin top left, y down, the
// way a finger or a replay line places a point). The scene fills it from what is drawn; the
// autoplay reads nothing else. Places on the ground are given where they touch the ground, so a
// point lies inside a zone exactly when the rover standing there is seen in it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace autoplay {

using Pixel = glm::vec2;

enum class Menu { None, Start, Play, Pause, Win, GameOver };

// The kinds of place a player learns to tell apart by their look and label.
enum class PlaceKind {
  LaunchPadSpot,
  BatteryGeneratorSpot,
  ModuleGeneratorSpot,
  ResourceShopSpot,
  UpgradeShopSpot,
  AlienShopSpot,
  CoalInput,          // the battery generator's coal zone
  BatteryOutput,      // the battery generator's product zone
  BatteryInput,       // the module generator's battery zone
  IronInput,          // the module generator's iron zone
  ModuleOutput,       // the module generator's product zone
  LoadingZone,        // beside the rocket on the launch pad
  ResourceShopCounter,
  UpgradeShopCounter,
  AlienShopCounter,
};
inline constexpr int kPlaceKinds = 15;
const char* PlaceName(PlaceKind kind);

// A place on the ground: its outline as drawn (four corners) and what its label or pile shows.
struct ViewPlace {
  PlaceKind kind = PlaceKind::LaunchPadSpot;
  Pixel corners[4]{};
  Pixel center{0};
  std::string label;  // a spot's price ("10"), empty for zones
  int pileCount = 0;  // items seen on the zone's pile (generator zones)
  bool Contains(Pixel p, float margin = 0) const;  // margin > 0 shrinks the outline
};

// Something solid standing on the ground: a building's body or the rocket's column.
struct ViewObstacle {
  Pixel corners[4]{};
};

enum class Material { Stone, Coal, Iron };

struct ViewBlock {
  int id = 0;       // which block it is, the same in every frame of a planet
  Pixel center{0};  // the block's base
  Material material = Material::Stone;
  int partsLeft = 0;
};

struct ViewItem {
  std::uintptr_t id = 0;  // which lump it is, while it lies there
  Pixel at{0};
  bool crystal = false;  // a bonus crystal: money when the rover touches it
  Material material = Material::Stone;  // coal or iron for a lump
};

struct ViewButton {
  std::string label;  // the texts on the button, joined with spaces
  std::string icons;  // the resource icons on it, in order ("coal crystal")
  Pixel min{0}, max{0};
  Pixel center() const { return (min + max) * 0.5f; }
};

// What the one filling a view works out only when it is asked for, while the frame it was filled
// for lasts: which buttons take a tap (the interface's draw list), the outlines of the places,
// the buildings' bodies, the blocks and the lumps in sight, each projected to the screen. Most
// frames need few of them: a finger held on the joystick presses nothing new, a bot heading for a
// place looks at that one, a bot drilling looks at one block, one picking up a lump at that lump,
// and one standing in a zone or driving where nothing stands in the way walks round no building.
class ViewSource {
 public:
  virtual void FillButtons(Pixel screen, std::vector<ViewButton>* out) = 0;
  virtual void OutlinePlace(std::size_t key, ViewPlace* place) = 0;  // its corners and centre
  virtual void FillObstacles(std::vector<ViewObstacle>* out) = 0;
  virtual void FillBlocks(std::vector<ViewBlock>* out) = 0;
  virtual bool FindBlock(int id, ViewBlock* out) = 0;  // false when not in sight
  virtual int PartsLeft() = 0;                         // in every block in sight
  virtual void FillItems(std::vector<ViewItem>* out) = 0;
  virtual bool FindItem(std::uintptr_t id, ViewItem* out) = 0;  // false when not in sight

 protected:
  ~ViewSource() = default;
};

struct PlayerView {
  Pixel screen{540, 960};
  Menu menu = Menu::None;
  std::string levelName;  // the planet's name over the counters

  // The rover where it touches the ground, and a point one unit ahead of it.
  bool roverSeen = false;
  Pixel rover{0}, roverAhead{0};
  // The piles on the rover's back, counted as seen.
  int carriedCoal = 0, carriedIron = 0, carriedBatteries = 0, carriedModules = 0;
  int coalCapacity = 0, ironCapacity = 0, batteryCapacity = 0, moduleCapacity = 0;
  // The counters in the top corners: shown after the tutorial ("MAX" reads as the capacity).
  bool countersShown = false;
  std::string coalCounter, ironCounter, batteryCounter;
  int money = 0;

  // The tutorial's panel: the stage it belongs to (-1 none), its text and its counts ("7/10").
  int tutorialStage = -1;
  std::string tutorialText;
  std::vector<std::string> tutorialCounts;
  bool arrowShown = false;
  Pixel arrowTip{0};  // the tip of the arrow on the ground in front of the rover

  // The counter over the loading zone: modules on the rocket of those needed ("2/4").
  bool rocketCounterShown = false;
  int rocketModules = 0, rocketModulesNeeded = 0;
  // The flight's bar: how full the bar is and how far the green zone reaches, both 0 to 1 from
  // the bar's left end.
  bool tapControlsShown = false;  // the flight's controls are up (they go when it fails)
  bool tapBarShown = false;
  float tapBarFill = 0, tapZoneFill = 0;

  // The places in sight, in an order that stays from frame to frame, and the first of a kind
  // (null when not in sight).
  const std::vector<ViewPlace>& places() const;
  const ViewPlace* Place(PlaceKind kind) const;
  // Whether a place of the kind is in sight, and the kinds in the order of places(), without
  // their outlines.
  bool Sees(PlaceKind kind) const;
  std::size_t placeCount() const { return places_.size(); }
  PlaceKind placeKind(std::size_t i) const { return places_[i].kind; }

  // Every button that takes a tap now, topmost last.
  const std::vector<ViewButton>& buttons() const;
  // What stands solid on the ground in sight.
  const std::vector<ViewObstacle>& obstacles() const;
  const ViewButton* Button(const std::string& label) const;  // the first whose label contains it
  // The mine's blocks in sight, in an order that stays from frame to frame.
  const std::vector<ViewBlock>& blocks() const;
  const ViewBlock* Block(int id) const;  // null when not in sight
  int blockPartsLeft() const;  // in every block in sight
  // The lumps and crystals lying in sight, in an order that stays from frame to frame.
  const std::vector<ViewItem>& items() const;
  const ViewItem* Item(std::uintptr_t id) const;  // null when not in sight

  void AddButton(ViewButton b);
  void AddPlace(ViewPlace p);
  // For the one filling the view: a place whose outline comes from the source, asked for by `key`.
  void AddPlaceToOutline(PlaceKind kind, std::size_t key, std::string_view label = {}, int pileCount = 0);
  void AddObstacle(const ViewObstacle& o);
  void AddBlock(const ViewBlock& b);
  void AddItem(const ViewItem& i);
  // For the one filling the view: the buttons, the obstacles and the lumps come from `source`
  // when first asked for, and so do the blocks once told so. A copy of the view asks the same
  // source: keep none past the frame.
  void SetSource(ViewSource* source);
  void SetBlocksFromSource();
  // Everything back to a view of nothing, the lists keeping their room.
  void Clear();

 private:
  ViewSource* source_ = nullptr;
  mutable bool buttonsFilled_ = true, obstaclesFilled_ = true, blocksFilled_ = true, partsFilled_ = true, itemsFilled_ = true;
  mutable std::vector<ViewButton> buttons_;
  mutable std::vector<ViewPlace> places_;
  // By place: the key its outline is asked for by, or kOutlined.
  static constexpr std::size_t kOutlined = static_cast<std::size_t>(-1);
  mutable std::vector<std::size_t> toOutline_;
  mutable std::size_t leftToOutline_ = 0;
  mutable std::vector<ViewObstacle> obstacles_;
  mutable std::vector<ViewBlock> blocks_;
  mutable ViewBlock asked_;  // the one block found last, while the others are not filled
  mutable int blockPartsLeft_ = 0;
  mutable std::vector<ViewItem> items_;
  mutable ViewItem askedItem_;  // the one lump found last, while the others are not filled
};

}  // namespace autoplay
