#include "scenes/planet_player_view.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "buildings/building_manager.h"
#include "buildings/building_spot.h"
#include "core/game_manager.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/collider.h"
#include "engine/image.h"
#include "engine/rigidbody.h"
#include "engine/text.h"
#include "engine/ui_system.h"
#include "engine/world.h"
#include "mining/block.h"
#include "mining/block_part.h"
#include "resources/inventory.h"
#include "resources/resource_physics.h"
#include "resources/resource_stored.h"
#include "resources/stock.h"
#include "rocket/rocket_building_ui.h"
#include "services/tutorial_manager.h"

namespace game {

namespace {

using autoplay::PlaceKind;
using autoplay::Pixel;
using autoplay::PlayerView;
using eng::SceneObject;
using eng::vec3;

int Number(std::string_view text, int fallback = 0) {
  int v = fallback;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

bool Shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

const SceneObject* Path(const SceneObject* o, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (!o) return nullptr;
    o = o->FindChild(n);
  }
  return o;
}

std::string TextOf(const SceneObject* o) {
  const auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
  return t ? t->text : std::string();
}

// The main camera's pose, read once a frame: the same projection as the camera's own.
class Projector {
 public:
  Projector(const eng::Camera* camera, Pixel screen) : screen_(screen), ok_(camera != nullptr) {
    if (!camera) return;
    position_ = camera->gameObject()->position();
    inverse_ = glm::conjugate(camera->gameObject()->rotation());
    tanHalf_ = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    aspect_ = camera->aspect();
  }
  bool ok() const { return ok_; }
  // A world point in pixels from the top left; false behind the camera.
  bool Project(vec3 p, Pixel* out) const {
    const vec3 v = inverse_ * (p - position_);
    const float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
    *out = {(v.x / (z * tanHalf_ * aspect_) + 1) * 0.5f * screen_.x, screen_.y - (v.y / (z * tanHalf_) + 1) * 0.5f * screen_.y};
    return v.z > 0;
  }
  // A point on the ground, remembered in its direction from the player when it lies behind the
  // camera (see Footprint).
  bool Ground(vec3 p, Pixel* out) const {
    float k = 1;
    return Pull(p, &k) && Project(viewer_ + (p - viewer_) * k, out);
  }
  // Where the player stands: places out of sight behind the camera are remembered in their
  // direction from here.
  void SetViewer(vec3 ground) {
    viewer_ = ground;
    hasViewer_ = true;
  }
  // The ground outline of a box (size in the object's axes) under an object. A place behind the
  // camera is given where the player remembers it: in its direction along the ground, drawn in
  // at the near edge of the view, so that driving towards it leads there.
  bool Footprint(const SceneObject& o, vec3 localCenter, vec3 size, Pixel corners[4], Pixel* center) const {
    const vec3 h = size * 0.5f;
    const vec3 local[4] = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    vec3 c = o.TransformPoint(localCenter);
    c.y = 0;
    float k = 1;
    if (!Pull(c, &k)) return false;
    auto pull = [&](vec3 w) { return viewer_ + (w - viewer_) * k; };
    bool ok = Project(pull(c), center);
    for (int i = 0; i < 4; ++i) {
      vec3 w = o.TransformPoint(localCenter + local[i]);
      w.y = 0;
      ok = Project(pull(w), &corners[i]) && ok;
    }
    return ok;
  }

 private:
  static constexpr float kNearDepth = 2;  // metres in front of the camera
  float Depth(vec3 p) const { return (inverse_ * (p - position_)).z; }
  // How far a point is drawn in towards the viewer to lie in front of the camera (1: not at all).
  bool Pull(vec3 p, float* k) const {
    *k = 1;
    const float depth = Depth(p);
    if (depth >= kNearDepth) return true;
    const float viewerDepth = hasViewer_ ? Depth(viewer_) : 0;
    if (viewerDepth <= kNearDepth) return false;
    *k = (viewerDepth - kNearDepth) / (viewerDepth - depth);
    return true;
  }
  Pixel screen_;
  bool ok_;
  vec3 position_{0};
  eng::quat inverse_{1, 0, 0, 0};
  float tanHalf_ = 1, aspect_ = 1;
  vec3 viewer_{0};
  bool hasViewer_ = false;
};

void AddZone(const Projector& p, PlayerView* view, PlaceKind kind, const SceneObject* zone, std::string label = {}, int pile = 0) {
  if (!Shown(zone)) return;
  const auto* box = zone->GetComponent<eng::BoxCollider>();
  if (!box) return;
  autoplay::ViewPlace place;
  place.kind = kind;
  place.label = std::move(label);
  place.pileCount = pile;
  if (p.Footprint(*zone, box->center(), box->size(), place.corners, &place.center)) view->places.push_back(place);
}

void AddBody(const Projector& p, PlayerView* view, const SceneObject* body) {
  if (!Shown(body)) return;
  const auto* box = body->GetComponent<eng::BoxCollider>();
  if (!box) return;
  autoplay::ViewObstacle o;
  Pixel c;
  if (p.Footprint(*body, box->center(), box->size(), o.corners, &c)) view->obstacles.push_back(o);
}

int PileCount(const SceneObject* building, const char* pile) {
  const SceneObject* o = building ? building->FindChild(pile) : nullptr;
  const auto* stock = o ? o->GetComponent<Stock>() : nullptr;
  return stock ? stock->GetCount() : 0;
}

void FillMenus(const eng::World& world, const SceneObject* canvas, PlayerView* view) {
  const GameManager* gm = GameManager::instance;
  // A scene being loaded shows every menu until the game manager has chosen one: no menu yet.
  int menus = 0;
  if (gm)
    for (const SceneObject* m : {gm->winMenu.get(), gm->gameOverMenu.get(), gm->startMenu.get(), gm->inGameMenu.get()}) menus += Shown(m);
  if (menus > 1)
    view->menu = autoplay::Menu::None;
  else if (Shown(Path(canvas, {"Pause Menu"})))
    view->menu = autoplay::Menu::Pause;
  else if (gm && Shown(gm->winMenu.get()))
    view->menu = autoplay::Menu::Win;
  else if (gm && Shown(gm->gameOverMenu.get()))
    view->menu = autoplay::Menu::GameOver;
  else if (gm && Shown(gm->startMenu.get()))
    view->menu = autoplay::Menu::Start;
  else if (gm && Shown(gm->inGameMenu.get()))
    view->menu = autoplay::Menu::Play;

  const SceneObject* hud = Path(canvas, {"In Game Menu"});
  view->levelName = TextOf(Path(hud, {"Level Label"}));
  const SceneObject* coal = Path(hud, {"Coal Counter"});
  view->countersShown = Shown(coal);
  view->coalCounter = TextOf(Path(coal, {"Amount"}));
  view->ironCounter = TextOf(Path(hud, {"Iron Counter", "Amount"}));
  view->batteryCounter = TextOf(Path(hud, {"Battery Counter", "Amount"}));
  view->money = Number(TextOf(Path(hud, {"Crystal Counter", "Amount"})));

  // The flight's bar: shown while its holder is grown.
  const SceneObject* holder = Path(canvas, {"Tap Controls", "Bar Holder"});
  view->tapControlsShown = Shown(Path(canvas, {"Tap Controls"}));
  if (Shown(holder) && holder->localScale().x > 0.9f) {
    const auto* bar = Path(holder, {"Bar"})->GetComponent<eng::Image>();
    const auto* zone = Path(holder, {"Zone"})->GetComponent<eng::Image>();
    view->tapBarShown = bar && zone;
    if (view->tapBarShown) {
      view->tapBarFill = bar->fillAmount;
      view->tapZoneFill = zone->fillAmount;
    }
  }

  // Every button a tap reaches now, topmost last, as the interface draws them.
  const auto* ui = world.GetSystem<eng::UISystem>();
  if (!ui) return;
  std::vector<eng::UIDrawItem> items;
  ui->CollectDrawList(items);
  for (const eng::UIDrawItem& item : items) {
    if (item.canvas->isWorldSpace() || !item.graphic->raycastTarget) continue;
    const SceneObject* o = item.graphic->gameObject();
    const auto* button = o->GetComponent<eng::Button>();
    if (!button || !button->interactable) continue;
    autoplay::ViewButton b;
    for (const eng::Text* t : o->GetComponentsInChildren<eng::Text>()) {
      if (!b.label.empty()) b.label += ' ';
      b.label += t->text;
    }
    for (const eng::Image* image : o->GetComponentsInChildren<eng::Image>())
      for (const char* icon : {"coal", "iron", "battery", "module", "crystal"})
        if (image->sprite == icon) {
          if (!b.icons.empty()) b.icons += ' ';
          b.icons += icon;
        }
    b.min = {item.rect.min.x, view->screen.y - item.rect.max.y};
    b.max = {item.rect.max.x, view->screen.y - item.rect.min.y};
    view->buttons.push_back(std::move(b));
  }
}

void FillTutorial(const Projector& p, PlayerView* view) {
  const TutorialManager* tutorial = TutorialManager::instance;
  if (!tutorial) return;
  for (std::size_t i = 0; i < tutorial->tutorialMenus.size(); ++i) {
    const SceneObject* panel = tutorial->tutorialMenus[i].get();
    if (!Shown(panel) || panel->localScale().x < 0.05f) continue;
    view->tutorialStage = static_cast<int>(i);
    view->tutorialText = TextOf(panel->FindChild("Text"));
    view->tutorialCounts.clear();
    for (const auto& child : panel->children())
      if (child->name == "Count" && child->activeInHierarchy()) view->tutorialCounts.push_back(TextOf(child.get()));
  }
  const SceneObject* arrow = tutorial->tutorialArrow.get();
  if (Shown(arrow)) {
    vec3 tip = arrow->position() + arrow->forward() * 2.0f;
    tip.y = 0;
    view->arrowShown = p.Project(tip, &view->arrowTip);
  }
}

void FillRover(const SceneObject* rover, const Projector& p, PlayerView* view) {
  if (!Shown(rover)) return;
  vec3 at = rover->position(), ahead = at + rover->forward();
  at.y = ahead.y = 0;
  view->roverSeen = p.Project(at, &view->rover) && p.Project(ahead, &view->roverAhead);
  if (const Inventory* inventory = rover->GetComponent<Inventory>()) {
    auto count = [&](ResourceType type, int* n, int* capacity) {
      const Stock* s = inventory->GetStock(type);
      *n = s ? s->GetCount() : 0;
      *capacity = s ? s->Capacity() : 0;
    };
    count(ResourceType::Coal, &view->carriedCoal, &view->coalCapacity);
    count(ResourceType::Iron, &view->carriedIron, &view->ironCapacity);
    count(ResourceType::Battery, &view->carriedBatteries, &view->batteryCapacity);
    count(ResourceType::Module, &view->carriedModules, &view->moduleCapacity);
  }
}

void FillBuildings(const Projector& p, PlayerView* view) {
  const BuildingManager* m = BuildingManager::instance;
  if (!m) return;
  auto spot = [&](const SceneObject* s, PlaceKind kind) {
    if (!Shown(s)) return;
    const auto* bs = s->GetComponent<BuildingSpot>();
    AddZone(p, view, kind, s->FindChild("Trigger"), bs ? std::to_string(bs->requiredAmount) : std::string());
  };
  spot(m->GetBuildingSpot(0), PlaceKind::LaunchPadSpot);
  spot(m->GetBuildingSpot(1), PlaceKind::BatteryGeneratorSpot);
  spot(m->GetBuildingSpot(2), PlaceKind::ModuleGeneratorSpot);
  if (const SceneObject* shopSpots = m->shopBuildingSpots.get()) {
    const PlaceKind kinds[] = {PlaceKind::ResourceShopSpot, PlaceKind::UpgradeShopSpot, PlaceKind::AlienShopSpot};
    for (std::size_t i = 0; i < shopSpots->children().size() && i < 3; ++i) spot(shopSpots->children()[i].get(), kinds[i]);
  }

  const SceneObject* pad = m->GetFinishedBuilding(0);
  if (Shown(pad)) {
    AddZone(p, view, PlaceKind::LoadingZone, pad->FindChild("Loading Zone"));
    AddBody(p, view, pad->FindChild("Rocket Body"));
    const SceneObject* counter = pad->FindChild("Counter");
    const auto* ui = counter ? counter->GetComponent<RocketBuildingUI>() : nullptr;
    if (ui && ui->rocketModulesDisplay) {
      const std::string& text = ui->rocketModulesDisplay->text;
      const auto slash = text.find('/');
      if (slash != std::string::npos) {
        view->rocketCounterShown = true;
        view->rocketModules = Number(std::string_view(text).substr(0, slash));
        view->rocketModulesNeeded = Number(std::string_view(text).substr(slash + 1));
      }
    }
  }
  const SceneObject* battery = m->GetFinishedBuilding(1);
  if (Shown(battery)) {
    AddZone(p, view, PlaceKind::CoalInput, battery->FindChild("Coal Input Zone"), {}, PileCount(battery, "Coal Pile"));
    AddZone(p, view, PlaceKind::BatteryOutput, battery->FindChild("Battery Output Zone"), {}, PileCount(battery, "Battery Pile"));
    AddBody(p, view, battery->FindChild("Body"));
  }
  const SceneObject* module = m->GetFinishedBuilding(2);
  if (Shown(module)) {
    AddZone(p, view, PlaceKind::BatteryInput, module->FindChild("Battery Input Zone"), {}, PileCount(module, "Battery Pile"));
    AddZone(p, view, PlaceKind::IronInput, module->FindChild("Iron Input Zone"), {}, PileCount(module, "Iron Pile"));
    AddZone(p, view, PlaceKind::ModuleOutput, module->FindChild("Module Output Zone"), {}, PileCount(module, "Module Pile"));
    AddBody(p, view, module->FindChild("Body"));
  }
  if (const SceneObject* shops = m->shops.get()) {
    const PlaceKind kinds[] = {PlaceKind::ResourceShopCounter, PlaceKind::UpgradeShopCounter, PlaceKind::AlienShopCounter};
    for (std::size_t i = 0; i < shops->children().size() && i < 3; ++i) {
      const SceneObject* kiosk = shops->children()[i].get();
      if (!Shown(kiosk)) continue;
      AddZone(p, view, kinds[i], kiosk->FindChild("Counter Zone"));
      AddBody(p, view, kiosk->FindChild("Body"));
    }
  }
}

void FillMine(const eng::World& world, const std::vector<PlanetPlayerView::SeenBlock>& blocks, const Projector& p, PlayerView* view) {
  for (const PlanetPlayerView::SeenBlock& seen : blocks) {
    const SceneObject* blockObject = seen.block.get();
    if (!blockObject || !blockObject->activeInHierarchy()) continue;
    int left = 0;
    for (const SceneObject* part : seen.parts) left += part->activeInHierarchy();
    if (left == 0) continue;
    autoplay::ViewBlock b;
    b.id = seen.id;
    b.partsLeft = left;
    b.material = seen.material;
    vec3 at = blockObject->position();
    at.y = 0;
    if (p.Ground(at, &b.center)) view->blocks.push_back(b);
  }
  // Lumps and crystals lying on the ground: loose bodies of their own, not yet in a pile.
  for (const auto& root : world.roots()) {
    if (!root->activeInHierarchy() || !root->GetComponent<ResourcePhysics>() || !root->GetComponent<eng::Rigidbody>()) continue;
    autoplay::ViewItem item;
    item.id = reinterpret_cast<std::uintptr_t>(root.get());
    item.crystal = root->name == "Crystal";
    if (const auto* stored = root->GetComponent<ResourceStored>())
      item.material = stored->type == ResourceType::Coal ? autoplay::Material::Coal
                      : stored->type == ResourceType::Iron ? autoplay::Material::Iron
                                                           : autoplay::Material::Stone;
    vec3 at = root->position();
    at.y = 0;
    if (p.Ground(at, &item.at)) view->items.push_back(item);
  }
}

}  // namespace

void PlanetPlayerView::Find(const eng::World& world) {
  if (!canvas_) canvas_ = world.Find("Canvas");
  if (!rover_) rover_ = world.FindWithTag("Player");
  if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = eng::Camera::Main(const_cast<eng::World&>(world));
  // The mine's blocks come with the progress load; their parts are switched off, never removed.
  if (!mine_) {
    mine_ = world.FindWithTag("Mine");
    blockCount_ = -1;
  }
  const SceneObject* mine = mine_.get();
  if (!mine) return;
  int count = 0;
  for (const auto& holder : mine->children()) count += static_cast<int>(holder->children().size());
  if (count == blockCount_) return;
  blockCount_ = count;
  blocks_.clear();
  int holderIndex = 0;
  for (const auto& holder : mine->children()) {
    ++holderIndex;
    int blockIndex = 0;
    for (const auto& blockObject : holder->children()) {
      ++blockIndex;
      const auto* block = blockObject->GetComponent<Block>();
      if (!block) continue;
      SeenBlock seen;
      seen.block = blockObject.get();
      seen.id = holderIndex * 100000 + blockIndex;
      seen.material = block->GetBlockType() == ResourceType::Coal   ? autoplay::Material::Coal
                      : block->GetBlockType() == ResourceType::Iron ? autoplay::Material::Iron
                                                                    : autoplay::Material::Stone;
      for (const auto& part : blockObject->children())
        if (part->GetComponent<BlockPart>()) seen.parts.push_back(part.get());
      blocks_.push_back(std::move(seen));
    }
  }
}

void PlanetPlayerView::Fill(const eng::World& world, PlayerView* view) {
  Find(world);
  *view = PlayerView{};
  view->screen = {static_cast<float>(world.input().screenWidth()), static_cast<float>(world.input().screenHeight())};
  FillMenus(world, canvas_.get(), view);
  Projector projector(camera_.get(), view->screen);
  if (!projector.ok()) return;
  if (const SceneObject* rover = rover_.get(); Shown(rover)) projector.SetViewer({rover->position().x, 0, rover->position().z});
  FillTutorial(projector, view);
  FillRover(rover_.get(), projector, view);
  FillBuildings(projector, view);
  FillMine(world, blocks_, projector, view);
}

}  // namespace game
