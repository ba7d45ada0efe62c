#include "scenes/planet_player_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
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

std::string TextOf(const SceneObject* o) {
  const auto* t = o ? o->GetComponent<eng::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Into the room `out` already has.
void CopyText(const eng::Text* t, std::string* out) {
  if (t)
    *out = t->text;
  else
    out->clear();
}

void CopyText(const SceneObject* o, std::string* out) { CopyText(o ? o->GetComponent<eng::Text>() : nullptr, out); }


}  // namespace

// The main camera's pose, read once a frame: the same projection as the camera's own.
class PlanetPlayerView::Projector {
 public:
  Projector() = default;  // sees nothing
  Projector(const eng::Camera* camera, Pixel screen) : screen_(screen), ok_(camera != nullptr) {
    if (!camera) return;
    position_ = camera->gameObject()->position();
    inverse_ = glm::conjugate(camera->gameObject()->rotation());
    // Turning by a quaternion of squared length s (1 for a true turn) stretches no distance by more
    // than |1 - s| + s.
    const float s = glm::dot(inverse_, inverse_);
    stretch_ = std::fabs(1 - s) + s;
    tanHalf_ = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    aspect_ = camera->aspect();
  }
  bool ok() const { return ok_; }
  // Stays the same from frame to frame while every point is placed where it was, to the bit.
  std::uint64_t version() const { return version_; }
  void Follow(const Projector& last) { version_ = SameAs(last) && last.version_ ? last.version_ : last.version_ + 1; }

  // A world point in pixels from the top left; false behind the camera.
  bool Project(vec3 p, Pixel* out) const { return ProjectSeen(inverse_ * (p - position_), out); }
  // A point on the ground, remembered in its direction from the player when it lies behind the
  // camera (see Footprint).
  bool Ground(vec3 p, Pixel* out) const {
    // Most points lie in front: the turn into the camera's axes done for the depth serves again
    // whenever drawing the point in leaves it where it is.
    const vec3 v = inverse_ * (p - position_);
    float k = 1;
    if (!Pull(v.z, &k)) return false;
    const vec3 pulled = viewer_ + (p - viewer_) * k;
    return pulled == p ? ProjectSeen(v, out) : Project(pulled, out);
  }
  // Where the player stands: places out of sight behind the camera are remembered in their
  // direction from here.
  void SetViewer(vec3 ground) {
    viewer_ = ground;
    viewerDepth_ = Depth(viewer_);
  }
  // Ground gives every point a place on the screen: none lies behind the camera where it cannot be
  // drawn in (those are drawn in to the near depth, which is then in front).
  bool PlacesAllGround() const { return viewerDepth_ > kNearDepth; }
  // Whether Ground gives a point a place, without placing it: otherwise only a point far enough in
  // front of the camera has one, and it needs no drawing in.
  bool Places(vec3 p) const { return PlacesAllGround() || Depth(p) >= kNearDepth; }
  // Whether Places gives every point within `reach` of `center` a place (1), none of them (-1), or
  // some (0), from the centre's depth alone (the allowance as in HasFootprint).
  int PlacesAllWithin(vec3 center, float reach) const {
    if (PlacesAllGround()) return 1;
    const float depth = Depth(center), spread = reach * stretch_ + Allowance(center, reach);
    if (depth - spread >= kNearDepth) return 1;
    if (depth + spread < kNearDepth) return -1;
    return 0;
  }
  // The ground outline of a box, its centre and then its corners on the ground. A place behind
  // the camera is given where the player remembers it: in its direction along the ground, drawn
  // in at the near edge of the view, so that driving towards it leads there.
  bool Footprint(const vec3 ground[5], Pixel corners[4], Pixel* center) const {
    float k = 1;
    if (!Pull(Depth(ground[0]), &k)) return false;
    bool ok = Project(Pulled(ground[0], k), center);
    for (int i = 0; i < 4; ++i) ok = Project(Pulled(ground[i + 1], k), &corners[i]) && ok;
    return ok;
  }
  // Whether Footprint gives the outline, by the depths alone: each point it projects lies in front.
  // `reach`: no corner lies farther than this from the centre.
  bool HasFootprint(const vec3 ground[5], float reach) const {
    const float depth = Depth(ground[0]);
    // Most outlines lie so far in front that no corner can be near the camera: the turn keeps each
    // within reach of the centre. The allowance, a thousand times the rounding of these sums at
    // least, keeps the answer the one the corners' own depths give.
    if (depth >= kNearDepth && depth - reach * stretch_ > Allowance(ground[0], reach)) return true;
    float k = 1;
    if (!Pull(depth, &k)) return false;
    for (int i = 0; i < 5; ++i)
      if (!(Depth(Pulled(ground[i], k)) > 0)) return false;
    return true;
  }

 private:
  static constexpr float kNearDepth = 2;  // metres in front of the camera
  // Places every point where `o` does, to the bit.
  bool SameAs(const Projector& o) const {
    const float a[] = {screen_.x, screen_.y, position_.x, position_.y, position_.z, inverse_.w, inverse_.x, inverse_.y, inverse_.z,
                       tanHalf_, aspect_, viewer_.x, viewer_.y, viewer_.z, viewerDepth_};
    const float b[] = {o.screen_.x, o.screen_.y, o.position_.x, o.position_.y, o.position_.z, o.inverse_.w, o.inverse_.x, o.inverse_.y,
                       o.inverse_.z, o.tanHalf_, o.aspect_, o.viewer_.x, o.viewer_.y, o.viewer_.z, o.viewerDepth_};
    return ok_ == o.ok_ && std::memcmp(a, b, sizeof a) == 0;
  }
  float Depth(vec3 p) const { return (inverse_ * (p - position_)).z; }
  float Allowance(vec3 p, float reach) const {
    const auto size = [](vec3 v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z); };
    return 1e-3f * stretch_ * (size(p - position_) + size(p) + size(viewer_) + reach + 1);
  }
  vec3 Pulled(vec3 p, float k) const { return viewer_ + (p - viewer_) * k; }
  // How far a point at this depth is drawn in towards the viewer to lie in front of the camera
  // (1: not at all).
  bool Pull(float depth, float* k) const {
    *k = 1;
    if (depth >= kNearDepth) return true;
    if (viewerDepth_ <= kNearDepth) return false;
    *k = (viewerDepth_ - kNearDepth) / (viewerDepth_ - depth);
    return true;
  }
  // A point already turned into the camera's axes, in pixels; false behind the camera.
  bool ProjectSeen(vec3 v, Pixel* out) const {
    const float z = std::fabs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
    *out = {(v.x / (z * tanHalf_ * aspect_) + 1) * 0.5f * screen_.x, screen_.y - (v.y / (z * tanHalf_) + 1) * 0.5f * screen_.y};
    return v.z > 0;
  }
  Pixel screen_{0};
  bool ok_ = false;
  vec3 position_{0};
  eng::quat inverse_{1, 0, 0, 0};
  float tanHalf_ = 1, aspect_ = 1;
  float stretch_ = 1;
  vec3 viewer_{0};
  float viewerDepth_ = 0;  // none yet: nothing behind the camera is drawn in
  std::uint64_t version_ = 0;
};

namespace {

using Projector = PlanetPlayerView::Projector;

vec3 GroundUnder(const PlanetPlayerView::SeenBlock& seen) {
  vec3 at = seen.counted->position();
  at.y = 0;
  return at;
}

bool BlockAt(const PlanetPlayerView::SeenBlock& seen, const Projector& p, autoplay::ViewBlock* out) {
  out->id = seen.id;
  out->partsLeft = seen.partsLeft;
  out->material = seen.material;
  return p.Ground(GroundUnder(seen), &out->center);
}

// The outline of a box (size in the object's axes) under an object on the ground in the world,
// worked out again once the object's pose or the box has changed (out of line: the check is
// what runs each frame).
[[gnu::noinline]] void GroundAgain(PlanetPlayerView::Box& seen, const SceneObject& o, const eng::BoxCollider& box, std::uint32_t pose) {
  seen.outlined = &o;
  seen.pose = pose;
  seen.center = box.center();
  seen.size = box.size();
  const vec3 h = seen.size * 0.5f;
  const vec3 local[5] = {{0, 0, 0}, {-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
  for (int i = 0; i < 5; ++i) {
    seen.ground[i] = o.TransformPoint(i == 0 ? seen.center : seen.center + local[i]);
    seen.ground[i].y = 0;
  }
  seen.reach = 0;
  for (int i = 1; i < 5; ++i) seen.reach = std::max(seen.reach, glm::length(seen.ground[i] - seen.ground[0]));
  seen.projected = 0;
}

inline void Ground(PlanetPlayerView::Box& seen, const SceneObject& o, const eng::BoxCollider& box) {
  const std::uint32_t pose = o.poseVersion();
  if (seen.outlined.get() != &o || seen.pose != pose || seen.center != box.center() || seen.size != box.size()) GroundAgain(seen, o, box, pose);
}

// That outline on the screen (after Ground).
bool Outline(const Projector& p, PlanetPlayerView::Box& seen, Pixel corners[4], Pixel* center) {
  if (seen.projected != p.version()) {
    seen.projected = p.version();
    seen.placed = p.Footprint(seen.ground, seen.corners, &seen.middle);
  }
  std::copy(seen.corners, seen.corners + 4, corners);
  *center = seen.middle;
  return seen.placed;
}

// Outlined when the bot looks at the place.
void AddZone(const Projector& p, PlayerView* view, std::vector<PlanetPlayerView::Box*>* zones, PlaceKind kind, PlanetPlayerView::Box& seen,
             const SceneObject* under, std::string_view name, std::string_view label = {}, int pile = 0) {
  const SceneObject* zone = seen.object.Of(under, name);
  if (!Shown(zone)) return;
  const auto* box = seen.box.Of(zone);
  if (!box) return;
  Ground(seen, *zone, *box);
  if (seen.projected == p.version() ? !seen.placed : !p.HasFootprint(seen.ground, seen.reach)) return;
  view->AddPlaceToOutline(kind, zones->size(), label, pile);
  zones->push_back(&seen);
}

// Outlined when the bot looks at the obstacles.
void AddBody(std::vector<PlanetPlayerView::Box*>* bodies, PlanetPlayerView::Box& seen, const SceneObject* under, std::string_view name) {
  const SceneObject* body = seen.object.Of(under, name);
  if (Shown(body) && seen.box.Of(body)) bodies->push_back(&seen);
}

int PileCount(PlanetPlayerView::Pile& seen, const SceneObject* building, std::string_view pile) {
  const auto* stock = seen.stock.Of(seen.object.Of(building, pile));
  return stock ? stock->GetCount() : 0;
}

const char* const kIcons[] = {"coal", "iron", "battery", "module", "crystal"};

void FillTutorial(const Projector& p, PlayerView* view) {
  const TutorialManager* tutorial = TutorialManager::instance;
  if (!tutorial) return;
  for (std::size_t i = 0; i < tutorial->tutorialMenus.size(); ++i) {
    const SceneObject* panel = tutorial->tutorialMenus[i].get();
    if (!Shown(panel) || panel->localScale().x < 0.05f) continue;
    view->tutorialStage = static_cast<int>(i);
    CopyText(panel->FindChild("Text"), &view->tutorialText);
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

void FillRover(const SceneObject* rover, PlanetPlayerView::Part<Inventory>& seen, const Projector& p, PlayerView* view) {
  if (!Shown(rover)) return;
  vec3 at = rover->position(), ahead = at + rover->forward();
  at.y = ahead.y = 0;
  view->roverSeen = p.Project(at, &view->rover) && p.Project(ahead, &view->roverAhead);
  if (const Inventory* inventory = seen.Of(rover)) {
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

}  // namespace

const SceneObject* PlanetPlayerView::Child::Find(const SceneObject* under, std::string_view name) {
  if (!under) return nullptr;
  if (parent.get() != under || !object || object->parent() != under) {
    parent = under;
    object = under->FindChild(name);
  }
  return object.get();
}

namespace {

// Objects and components under an object, itself included: a button is looked at again once this
// changes.
std::size_t Shape(const SceneObject& o) {
  std::size_t n = 1 + o.components().size();
  for (const auto& child : o.children()) n += Shape(*child);
  return n;
}

}  // namespace

const PlanetPlayerView::SeenButton* PlanetPlayerView::ButtonOf(std::size_t index, const SceneObject* o) {
  if (buttons_.size() <= index) buttons_.resize(index + 1);
  SeenButton& b = buttons_[index];
  const std::size_t shape = Shape(*o);
  if (b.object.get() != o || b.shape != shape) {
    b = SeenButton{};
    b.object = o;
    b.shape = shape;
    b.button = o->GetComponent<eng::Button>();
    // Every text and image under the button, shown or not: which are shown is read each frame.
    std::vector<eng::Text*> texts;
    o->GetComponentsInChildren<eng::Text>(texts, true);
    for (const eng::Text* t : texts) b.texts.emplace_back(t);
    std::vector<eng::Image*> images;
    o->GetComponentsInChildren<eng::Image>(images, true);
    for (const eng::Image* image : images) b.images.emplace_back(image);
  }
  return b.button ? &b : nullptr;
}

void PlanetPlayerView::FillMenus(PlayerView* view) {
  const SceneObject* canvas = canvas_.get();
  const GameManager* gm = GameManager::instance;
  // A scene being loaded shows every menu until the game manager has chosen one: no menu yet.
  int menus = 0;
  if (gm)
    for (const SceneObject* m : {gm->winMenu.get(), gm->gameOverMenu.get(), gm->startMenu.get(), gm->inGameMenu.get()}) menus += Shown(m);
  if (menus > 1)
    view->menu = autoplay::Menu::None;
  else if (Shown(pauseMenu_.Of(canvas, "Pause Menu")))
    view->menu = autoplay::Menu::Pause;
  else if (gm && Shown(gm->winMenu.get()))
    view->menu = autoplay::Menu::Win;
  else if (gm && Shown(gm->gameOverMenu.get()))
    view->menu = autoplay::Menu::GameOver;
  else if (gm && Shown(gm->startMenu.get()))
    view->menu = autoplay::Menu::Start;
  else if (gm && Shown(gm->inGameMenu.get()))
    view->menu = autoplay::Menu::Play;

  const SceneObject* hud = hud_.Of(canvas, "In Game Menu");
  CopyText(levelText_.Of(levelLabel_.Of(hud, "Level Label")), &view->levelName);
  const SceneObject* coal = coalCounter_.Of(hud, "Coal Counter");
  view->countersShown = Shown(coal);
  CopyText(coalText_.Of(coalAmount_.Of(coal, "Amount")), &view->coalCounter);
  CopyText(ironText_.Of(ironAmount_.Of(ironCounter_.Of(hud, "Iron Counter"), "Amount")), &view->ironCounter);
  CopyText(batteryText_.Of(batteryAmount_.Of(batteryCounter_.Of(hud, "Battery Counter"), "Amount")), &view->batteryCounter);
  const eng::Text* crystal = crystalText_.Of(crystalAmount_.Of(crystalCounter_.Of(hud, "Crystal Counter"), "Amount"));
  view->money = crystal ? Number(crystal->text) : 0;

  // The flight's bar: shown while its holder is grown.
  const SceneObject* controls = tapControls_.Of(canvas, "Tap Controls");
  const SceneObject* holder = barHolder_.Of(controls, "Bar Holder");
  view->tapControlsShown = Shown(controls);
  if (Shown(holder) && holder->localScale().x > 0.9f) {
    const auto* bar = barImage_.Of(bar_.Of(holder, "Bar"));
    const auto* zone = zoneImage_.Of(zone_.Of(holder, "Zone"));
    view->tapBarShown = bar && zone;
    if (view->tapBarShown) {
      view->tapBarFill = bar->fillAmount;
      view->tapZoneFill = zone->fillAmount;
    }
  }

}

void PlanetPlayerView::FillButtons(Pixel screen, std::vector<autoplay::ViewButton>* out) {
  // Every button a tap reaches now, topmost last, as the interface draws them.
  const auto* ui = world_ ? world_->GetSystem<eng::UISystem>() : nullptr;
  if (!ui) return;
  ui->CollectDrawList(drawList_);
  for (std::size_t i = 0; i < drawList_.size(); ++i) {
    const eng::UIDrawItem& item = drawList_[i];
    if (item.canvas->isWorldSpace() || !item.graphic->raycastTarget) continue;
    const SeenButton* seen = ButtonOf(i, item.graphic->gameObject());
    if (!seen || !seen->button->interactable) continue;
    autoplay::ViewButton b;
    for (const auto& ref : seen->texts)
      if (const eng::Text* t = ref.get(); t && t->gameObject()->activeInHierarchy()) {
        if (!b.label.empty()) b.label += ' ';
        b.label += t->text;
      }
    for (const auto& ref : seen->images)
      if (const eng::Image* image = ref.get(); image && image->gameObject()->activeInHierarchy())
        for (const char* icon : kIcons)
          if (image->sprite == icon) {
            if (!b.icons.empty()) b.icons += ' ';
            b.icons += icon;
          }
    b.min = {item.rect.min.x, screen.y - item.rect.max.y};
    b.max = {item.rect.max.x, screen.y - item.rect.min.y};
    out->push_back(std::move(b));
  }
}

void PlanetPlayerView::FindGrounds(const BuildingManager& m) {
  const SceneObject* parents[4] = {m.buildingSpots.get(), m.shopBuildingSpots.get(), m.finishedBuildings.get(), m.shops.get()};
  Grounds& g = grounds_;
  bool same = g.manager.get() == &m;
  for (int i = 0; i < 4 && same; ++i) same = g.parents[i].get() == parents[i] && (!parents[i] || parents[i]->activityEpoch() == g.epochs[i]);
  if (same) return;
  g.manager = &m;
  for (int i = 0; i < 4; ++i) {
    g.parents[i] = parents[i];
    g.epochs[i] = parents[i] ? parents[i]->activityEpoch() : 0;
  }
  auto shown = [](const SceneObject* o) { return Shown(o) ? o : nullptr; };
  auto child = [&](const SceneObject* parent, int i) {
    return parent && i < parent->childCount() ? shown(parent->children()[static_cast<std::size_t>(i)].get()) : nullptr;
  };
  for (int i = 0; i < 3; ++i) {
    g.spots[i] = shown(m.GetBuildingSpot(i));
    g.spots[3 + i] = child(parents[1], i);
    g.buildings[i] = shown(m.GetFinishedBuilding(i));
    g.kiosks[i] = child(parents[3], i);
  }
}

void PlanetPlayerView::FillBuildings(const Projector& p, PlayerView* view) {
  const BuildingManager* m = BuildingManager::instance;
  if (!m) return;
  FindGrounds(*m);
  const Grounds& g = grounds_;
  const PlaceKind spotKinds[] = {PlaceKind::LaunchPadSpot,    PlaceKind::BatteryGeneratorSpot, PlaceKind::ModuleGeneratorSpot,
                                 PlaceKind::ResourceShopSpot, PlaceKind::UpgradeShopSpot,      PlaceKind::AlienShopSpot};
  for (int i = 0; i < 6; ++i) {
    const SceneObject* s = g.spots[i];
    if (!s) continue;
    const auto* bs = spotInfo_[i].Of(s);
    SpotLabel& label = spotLabels_[i];
    if (!bs)
      label.text.clear();
    else if (label.text.empty() || label.amount != bs->requiredAmount) {
      label.amount = bs->requiredAmount;
      label.text = std::to_string(label.amount);
    }
    AddZone(p, view, &zones_, spotKinds[i], spotTrigger_[i], s, "Trigger", label.text);
  }

  if (const SceneObject* pad = g.buildings[0]) {
    AddZone(p, view, &zones_, PlaceKind::LoadingZone, loadingZone_, pad, "Loading Zone");
    AddBody(&bodies_, rocketBody_, pad, "Rocket Body");
    const auto* ui = rocketUi_.Of(rocketCounter_.Of(pad, "Counter"));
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
  if (const SceneObject* battery = g.buildings[1]) {
    AddZone(p, view, &zones_, PlaceKind::CoalInput, batteryZones_[0], battery, "Coal Input Zone", {},
            PileCount(batteryPiles_[0], battery, "Coal Pile"));
    AddZone(p, view, &zones_, PlaceKind::BatteryOutput, batteryZones_[1], battery, "Battery Output Zone", {},
            PileCount(batteryPiles_[1], battery, "Battery Pile"));
    AddBody(&bodies_, batteryBody_, battery, "Body");
  }
  if (const SceneObject* module = g.buildings[2]) {
    AddZone(p, view, &zones_, PlaceKind::BatteryInput, moduleZones_[0], module, "Battery Input Zone", {},
            PileCount(modulePiles_[0], module, "Battery Pile"));
    AddZone(p, view, &zones_, PlaceKind::IronInput, moduleZones_[1], module, "Iron Input Zone", {},
            PileCount(modulePiles_[1], module, "Iron Pile"));
    AddZone(p, view, &zones_, PlaceKind::ModuleOutput, moduleZones_[2], module, "Module Output Zone", {},
            PileCount(modulePiles_[2], module, "Module Pile"));
    AddBody(&bodies_, moduleBody_, module, "Body");
  }
  const PlaceKind counterKinds[] = {PlaceKind::ResourceShopCounter, PlaceKind::UpgradeShopCounter, PlaceKind::AlienShopCounter};
  for (int i = 0; i < 3; ++i) {
    const SceneObject* kiosk = g.kiosks[i];
    if (!kiosk) continue;
    AddZone(p, view, &zones_, counterKinds[i], shopZones_[i], kiosk, "Counter Zone");
    AddBody(&bodies_, shopBodies_[i], kiosk, "Body");
  }
}

void PlanetPlayerView::FillMine(PlayerView* view) {
  const SceneObject* mine = mine_.get();
  if (mine && (!partsCounted_ || mine->activityEpoch() != mineEpoch_)) {
    inSight_.clear();
    partsLeft_ = 0;
    standingReach_ = -1;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
      SeenBlock& seen = blocks_[i];
      seen.counted = seen.block.get();
      seen.shown = seen.counted && seen.counted->activeInHierarchy();
      seen.partsLeft = 0;
      if (seen.shown)
        for (const SceneObject* part : seen.parts) seen.partsLeft += part->activeInHierarchy();
      if (seen.partsLeft == 0) continue;
      inSight_.push_back(i);
      partsLeft_ += seen.partsLeft;
    }
    partsCounted_ = true;
    mineEpoch_ = mine->activityEpoch();
  }
  // Nothing has left the live mine since the count, so the blocks seen then are there: they are
  // listed when the bot looks at them.
  if (mine) view->SetBlocksFromSource();
  // The lumps lying about are listed when the bot looks at them.
}

bool PlanetPlayerView::ItemAt(std::size_t index, const SceneObject* root, autoplay::ViewItem* out) {
  // Lumps and crystals lying on the ground: loose bodies of their own, not yet in a pile. A root
  // is looked at again only when it is new here or its components change.
  if (roots_.size() <= index) roots_.resize(index + 1);
  SeenRoot& seen = roots_[index];
  if (seen.object.get() != root || seen.components != root->components().size()) {
    seen.object = root;
    seen.components = root->components().size();
    seen.lump = root->GetComponent<ResourcePhysics>() && root->GetComponent<eng::Rigidbody>();
    seen.crystal = root->name == "Crystal";
    seen.material = autoplay::Material::Stone;
    if (const auto* stored = root->GetComponent<ResourceStored>())
      seen.material = stored->type == ResourceType::Coal ? autoplay::Material::Coal
                      : stored->type == ResourceType::Iron ? autoplay::Material::Iron
                                                           : autoplay::Material::Stone;
  }
  if (!seen.lump || !root->activeInHierarchy()) return false;
  out->id = reinterpret_cast<std::uintptr_t>(root);
  out->crystal = seen.crystal;
  out->material = seen.material;
  vec3 at = root->position();
  at.y = 0;
  return projector_->Ground(at, &out->at);
}

void PlanetPlayerView::FillItems(std::vector<autoplay::ViewItem>* out) {
  if (!projector_->ok()) return;
  const auto& roots = world_->roots();
  roots_.resize(roots.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    autoplay::ViewItem item;
    if (ItemAt(i, roots[i].get(), &item)) out->push_back(item);
  }
}

bool PlanetPlayerView::FindItem(std::uintptr_t id, autoplay::ViewItem* out) {
  if (!projector_->ok()) return false;
  const auto& roots = world_->roots();
  for (std::size_t i = 0; i < roots.size(); ++i)
    if (reinterpret_cast<std::uintptr_t>(roots[i].get()) == id) return ItemAt(i, roots[i].get(), out);
  return false;
}

void PlanetPlayerView::OutlinePlace(std::size_t key, autoplay::ViewPlace* place) {
  Outline(*projector_, *zones_[key], place->corners, &place->center);
}

void PlanetPlayerView::FillObstacles(std::vector<autoplay::ViewObstacle>* out) {
  for (Box* seen : bodies_) {
    Ground(*seen, *seen->object.object, *seen->box.part);
    autoplay::ViewObstacle o;
    Pixel c;
    if (Outline(*projector_, *seen, o.corners, &c)) out->push_back(o);
  }
}

void PlanetPlayerView::FillBlocks(std::vector<autoplay::ViewBlock>* out) {
  for (const std::size_t i : inSight_) {
    autoplay::ViewBlock b;
    if (BlockAt(blocks_[i], *projector_, &b)) out->push_back(b);
  }
}

int PlanetPlayerView::PartsLeft() {
  if (projector_->PlacesAllGround()) return partsLeft_;
  // The ball is gathered again once the blocks counted are others or one has moved.
  bool moved = standingReach_ < 0 || standing_.size() != inSight_.size();
  for (std::size_t j = 0; j < inSight_.size() && !moved; ++j) moved = GroundUnder(blocks_[inSight_[j]]) != standing_[j];
  if (moved) {
    standing_.clear();
    standingCenter_ = vec3(0);
    for (const std::size_t i : inSight_) {
      standing_.push_back(GroundUnder(blocks_[i]));
      standingCenter_ += standing_.back();
    }
    if (!standing_.empty()) standingCenter_ /= static_cast<float>(standing_.size());
    standingReach_ = 0;
    for (const vec3& at : standing_) standingReach_ = std::max(standingReach_, glm::length(at - standingCenter_));
  }
  const int side = projector_->PlacesAllWithin(standingCenter_, standingReach_);
  if (side != 0) return side > 0 ? partsLeft_ : 0;
  int n = 0;
  for (const std::size_t i : inSight_)
    if (projector_->Places(GroundUnder(blocks_[i]))) n += blocks_[i].partsLeft;
  return n;
}

bool PlanetPlayerView::FindBlock(int id, autoplay::ViewBlock* out) {
  const auto it = std::lower_bound(inSight_.begin(), inSight_.end(), id, [&](std::size_t i, int v) { return blocks_[i].id < v; });
  return it != inSight_.end() && blocks_[*it].id == id && BlockAt(blocks_[*it], *projector_, out);
}

void PlanetPlayerView::Find(const eng::World& world) {
  if (!canvas_) canvas_ = world.Find("Canvas");
  if (!rover_) rover_ = world.FindWithTag("Player");
  camera_ = eng::Camera::Main(world);
  // The mine's blocks come with the progress load; their parts are switched off, never removed.
  if (!mine_) {
    mine_ = world.FindWithTag("Mine");
    blockCount_ = -1;
  }
  const SceneObject* mine = mine_.get();
  if (!mine) return;
  // No block has come or gone while nothing below the mine has.
  if (blockCount_ >= 0 && mine->activityEpoch() == countEpoch_) return;
  countEpoch_ = mine->activityEpoch();
  int count = 0;
  for (const auto& holder : mine->children()) count += static_cast<int>(holder->children().size());
  if (count == blockCount_) return;
  blockCount_ = count;
  blocks_.clear();
  partsCounted_ = false;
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

PlanetPlayerView::PlanetPlayerView() : projector_(std::make_unique<Projector>()) {}

PlanetPlayerView::~PlanetPlayerView() = default;

void PlanetPlayerView::Fill(const eng::World& world, PlayerView* view) {
  Find(world);
  view->Clear();
  zones_.clear();
  bodies_.clear();
  world_ = &world;
  view->SetSource(this);
  view->screen = {static_cast<float>(world.input().screenWidth()), static_cast<float>(world.input().screenHeight())};
  FillMenus(view);
  Projector projector(camera_.get(), view->screen);
  if (projector.ok())
    if (const SceneObject* rover = rover_.get(); Shown(rover)) projector.SetViewer({rover->position().x, 0, rover->position().z});
  projector.Follow(*projector_);
  *projector_ = projector;
  if (!projector.ok()) return;
  FillTutorial(projector, view);
  FillRover(rover_.get(), inventory_, projector, view);
  FillBuildings(projector, view);
  FillMine(view);
}

}  // namespace game
