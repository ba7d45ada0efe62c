#include "autoplay/autoplay_bot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace autoplay {

namespace {

constexpr float kReplanSeconds = 0.25f;
constexpr float kDragPixels = 70;       // how far the finger drags from where it pressed
constexpr float kForeshortening = 1.25f;  // the ground looks squashed up the screen; a player drags a little further up
constexpr float kPickReach = 4;         // units around the rover in which lumps are worth a detour
constexpr float kRoverClearance = 1.0f;  // units kept between the rover's centre and a building's side

int FirstNumber(const std::string& text, int fallback = 0) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] >= '0' && text[i] <= '9') {
      int v = fallback;
      std::from_chars(text.data() + i, text.data() + text.size(), v);
      return v;
    }
  return fallback;
}

// The last whole number in a text ("Speed Level 2/6 +15% 35" -> 35); `fallback` when none.
int LastNumber(const std::string& text, int fallback) {
  std::size_t end = text.size();
  while (end > 0 && !(text[end - 1] >= '0' && text[end - 1] <= '9')) --end;
  if (end == 0) return fallback;
  std::size_t start = end;
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  int v = fallback;
  std::from_chars(text.data() + start, text.data() + end, v);
  return v;
}

float Cross(Pixel a, Pixel b) { return a.x * b.y - a.y * b.x; }

}  // namespace

unsigned AutoplayBot::Quad::Sides(Pixel p) const {
  unsigned sides = 0;
  for (int i = 0; i < 4; ++i)
    if (Cross(edge[i], p - c[i]) > 0) sides |= 1u << i;
  return sides;
}

bool AutoplayBot::Quad::Blocks(Pixel a, unsigned sidesA, Pixel ab, unsigned sidesB) const {
  if (Inside(sidesB)) return true;
  // Only an edge with a and b on either side of it can cross, and only when its corners lie on
  // either side of the line.
  const unsigned apart = sidesA ^ sidesB;
  if (apart == 0) return false;
  unsigned left = 0;
  for (int i = 0; i < 4; ++i)
    if (Cross(ab, c[i] - a) > 0) left |= 1u << i;
  // Bit i: corners i and i + 1 on either side.
  const unsigned split = (left ^ (left >> 1 | left << 3)) & 15u;
  return (apart & split) != 0;
}

namespace {

using Quad = AutoplayBot::Quad;

// An obstacle's outline with the way out from its centre through each corner, worked out once
// for every margin it is pushed out by.
class Spread {
 public:
  explicit Spread(const ViewObstacle& o) : o_(o) {
    center_ = (o.corners[0] + o.corners[1] + o.corners[2] + o.corners[3]) * 0.25f;
    for (int i = 0; i < 4; ++i) {
      const Pixel out = o.corners[i] - center_;
      const float len = glm::length(out);
      away_[i] = len > 0;
      if (away_[i]) unit_[i] = out / len;
    }
  }
  // The outline pushed out by `margin` pixels at every corner.
  Quad Grown(float margin) const {
    Quad q;
    q.center = center_;
    for (int i = 0; i < 4; ++i) q.c[i] = away_[i] ? o_.corners[i] + unit_[i] * margin : o_.corners[i];
    for (int i = 0; i < 4; ++i) q.edge[i] = q.c[(i + 1) % 4] - q.c[i];
    return q;
  }

 private:
  const ViewObstacle& o_;
  Pixel center_{0};
  Pixel unit_[4]{};
  bool away_[4]{};
};

bool IsSpot(PlaceKind k) { return static_cast<int>(k) <= static_cast<int>(PlaceKind::AlienShopSpot); }
bool IsShopSpot(PlaceKind k) {
  return k == PlaceKind::ResourceShopSpot || k == PlaceKind::UpgradeShopSpot || k == PlaceKind::AlienShopSpot;
}
// What a spot's label asks for, as its icon shows: 0 coal, 1 iron, 2 batteries.
int SpotResource(PlaceKind k) {
  switch (k) {
    case PlaceKind::LaunchPadSpot:
    case PlaceKind::UpgradeShopSpot: return 1;
    case PlaceKind::AlienShopSpot: return 2;
    default: return 0;
  }
}

int PileOf(const PlayerView& v, PlaceKind k) {
  const ViewPlace* p = v.Place(k);
  return p ? p->pileCount : 0;
}

}  // namespace

void AutoplayBot::Tap(Pixel at, std::vector<PointerAction>* out) {
  out->push_back({PointerAction::Kind::Down, at});
  held_ = true;
  releaseNext_ = true;
  lastPress_ = at;
}

void AutoplayBot::Release(std::vector<PointerAction>* out) {
  if (!held_) return;
  out->push_back({PointerAction::Kind::Up, lastPress_});
  held_ = false;
}

const std::vector<PointerAction>& AutoplayBot::Frame(const PlayerView& view, float dt) {
  time_ += dt;
  dt_ = dt;
  std::vector<PointerAction>& out = actions_;
  out.clear();
  if (releaseNext_) {
    releaseNext_ = false;
    Release(&out);
    return out;
  }
  if (view.roverSeen) pxPerUnit_ = std::max(4.0f, glm::length(view.roverAhead - view.rover));

  if (view.menu != Menu::Play) {
    Release(&out);
    awaitingVerdict_ = false;
    Menus(view, &out);
    return out;
  }
  menuWait_ = 0;
  if (view.tapControlsShown || awaitingVerdict_) {
    Flight(view, &out);
    return out;
  }
  Play(view, &out);
  return out;
}

void AutoplayBot::Menus(const PlayerView& view, std::vector<PointerAction>* out) {
  // A player takes a moment to read a menu before pressing on.
  menuWait_ += dt_;
  if (menuWait_ < 0.6f || time_ < nextTapAt_) return;
  const ViewButton* button = nullptr;
  switch (view.menu) {
    case Menu::Win:
      goalText_ = "pressing on to the next planet";
      button = view.Button("Continue");
      break;
    case Menu::GameOver:
      goalText_ = "retrying the flight";
      button = view.Button("Retry");
      break;
    case Menu::Pause: button = view.Button("Continue"); break;
    case Menu::Start: {
      goalText_ = "tapping to start";
      // Anywhere off the buttons (the earnings cards) starts the game.
      for (Pixel p : {Pixel{0.5f, 0.62f}, Pixel{0.5f, 0.45f}, Pixel{0.5f, 0.3f}}) {
        const Pixel at = p * view.screen;
        bool free = true;
        for (const ViewButton& b : view.buttons())
          if (at.x >= b.min.x && at.x <= b.max.x && at.y >= b.min.y && at.y <= b.max.y) free = false;
        if (free) {
          Tap(at, out);
          nextTapAt_ = time_ + 1;
          return;
        }
      }
      return;
    }
    default: return;
  }
  if (!button) return;
  Tap(button->center(), out);
  nextTapAt_ = time_ + 1;
}

void AutoplayBot::Flight(const PlayerView& view, std::vector<PointerAction>* out) {
  Release(out);
  goalText_ = "flying the rocket";
  if (awaitingVerdict_) {
    // A good tap shrinks the bar away; a bad one blows the rocket up and the controls go.
    if (!view.tapControlsShown) {
      ++badTaps_;
      awaitingVerdict_ = false;
    } else if (!view.tapBarShown) {
      ++goodTaps_;
      awaitingVerdict_ = false;
    }
    return;
  }
  if (!view.tapBarShown) return;
  // The green zone shows its full size until the bar reaches it; from then on the bar covers it.
  if (view.tapBarFill > view.tapZoneFill + 0.001f) {
    zoneSeen_ = view.tapZoneFill;
    if (view.tapBarFill > view.tapZoneFill + 0.05f) tappedThisBar_ = false;  // a fresh bar
  }
  // Well inside the green, not at its edge: the bar moves a few hundredths a frame.
  if (!tappedThisBar_ && view.tapBarFill <= zoneSeen_ * 0.7f) {
    Tap(Pixel{0.5f, 0.4f} * view.screen, out);
    tappedThisBar_ = true;
    awaitingVerdict_ = true;
  }
}

bool AutoplayBot::Avoided(std::uintptr_t id) const {
  for (const auto& [avoided, until] : avoid_)
    if (avoided == id && time_ < until) return true;
  return false;
}

void AutoplayBot::Avoid(std::uintptr_t id, float seconds) {
  std::erase_if(avoid_, [this](const auto& a) { return a.second <= time_; });
  avoid_.push_back({id, time_ + seconds});
}

AutoplayBot::Plan AutoplayBot::Choose(const PlayerView& v) {
  Plan p;
  const bool done = v.countersShown;  // the counters come when the tutorial is over
  if (v.tutorialStage >= 0) lastStage_ = v.tutorialStage;
  const int stage = done ? 7 : lastStage_;
  const int c = v.carriedCoal, i = v.carriedIron, b = v.carriedBatteries, m = v.carriedModules;

  // What the rocket still needs, as the pad's counter and the generators' piles show it; a new
  // player learns from the first module that it takes 5 batteries and 10 iron.
  const int rocketNeeded = v.rocketCounterShown ? v.rocketModulesNeeded : 4;
  const int modOut = PileOf(v, PlaceKind::ModuleOutput), modBat = PileOf(v, PlaceKind::BatteryInput);
  const int modIron = PileOf(v, PlaceKind::IronInput), batOut = PileOf(v, PlaceKind::BatteryOutput);
  const int coalIn = PileOf(v, PlaceKind::CoalInput);
  const int modulesToMake = std::max(0, rocketNeeded - v.rocketModules - m - modOut);
  const int batteriesForGen = std::max(0, 5 * modulesToMake - modBat);
  const int ironForGen = std::max(0, 10 * modulesToMake - modIron);
  const int batteriesToMake = std::max(0, batteriesForGen - b - batOut - coalIn);
  // The tutorial's later spots: the module generator wants coal after the batteries, the
  // launch pad iron before everything.
  const int coalReserve = !done && stage <= 4 ? 10 : 0;
  const int ironReserve = !done && stage <= 1 ? 10 : 0;
  // Money enough for an upgrade: the upgrade shop's spot is worth its iron.
  const ViewPlace* upgradeSpot = done ? v.Place(PlaceKind::UpgradeShopSpot) : nullptr;
  const int shopIron = upgradeSpot && v.money >= 25 ? FirstNumber(upgradeSpot->label, 0) : 0;
  const int coalWanted = batteriesToMake + coalReserve;
  const int ironWanted = ironForGen + ironReserve + shopIron;
  coalReserve_ = coalReserve;
  // The stage that counts batteries and iron in the module generator wants both at once.
  const bool together = !done && stage == 5;

  auto zone = [&](Goal g, PlaceKind k, const char* text) {
    p.goal = g;
    p.place = k;
    goalText_ = text;
    return p;
  };
  if (m > 0 && v.Sees(PlaceKind::LoadingZone)) return zone(Goal::Load, PlaceKind::LoadingZone, "loading the rocket");
  if (modOut > 0 && m < v.moduleCapacity) return zone(Goal::Take, PlaceKind::ModuleOutput, "taking modules");
  for (const ViewPlace& place : v.places()) {
    if (!IsSpot(place.kind)) continue;
    const int cost = FirstNumber(place.label, 1 << 30);
    const int have = SpotResource(place.kind) == 0 ? c : SpotResource(place.kind) == 1 ? i : b;
    const int kept = SpotResource(place.kind) == 0 ? coalWanted : SpotResource(place.kind) == 1 ? ironWanted - shopIron : batteriesForGen;
    if (!IsShopSpot(place.kind) ? have >= cost : done && place.kind != PlaceKind::AlienShopSpot && have - kept >= cost)
      return zone(Goal::Build, place.kind, "building a spot");
  }
  if (batOut > 0 && b < v.batteryCapacity) {
    const bool forStage = !done && stage == 3 && (b + batOut >= 10 || coalIn == 0);
    const bool forGen = v.Sees(PlaceKind::BatteryInput) && batteriesForGen > b &&
                        (batOut >= std::min(batteriesForGen - b, 5) || coalIn == 0);
    if (forStage || forGen) return zone(Goal::Take, PlaceKind::BatteryOutput, "taking batteries");
  }
  // Each trip to a generator is worth it with a full load: all that is still needed, or a full pile.
  const bool wantCoal = c < coalWanted && c < v.coalCapacity;
  const bool wantIron = i < ironWanted && i < v.ironCapacity;
  if (v.Sees(PlaceKind::CoalInput) && c > coalReserve && batteriesToMake > 0 && !wantCoal)
    return zone(Goal::Feed, PlaceKind::CoalInput, "feeding coal");
  const bool batteriesComing = batOut > 0 || coalIn > 0 || wantCoal;
  if (v.Sees(PlaceKind::BatteryInput) && b > 0 && batteriesForGen > 0 && !(stage == 3 && !done) &&
      (b >= batteriesForGen || b >= v.batteryCapacity || !batteriesComing) && (!together || (b + modBat >= 20 && i + modIron >= 40)))
    return zone(Goal::Feed, PlaceKind::BatteryInput, "feeding batteries");
  if (v.Sees(PlaceKind::IronInput) && i > ironReserve && ironForGen > 0 && i >= std::min(ironForGen, v.ironCapacity) &&
      (!together || (modBat >= 20 && i + modIron >= 40)))
    return zone(Goal::Feed, PlaceKind::IronInput, "feeding iron");

  // After the tutorial: buy upgrades with what the crystals brought, sell what is left over.
  if (done && time_ - shopLeftAt_ > 30) {
    if (v.Sees(PlaceKind::UpgradeShopCounter) && v.money >= 20) return zone(Goal::Shop, PlaceKind::UpgradeShopCounter, "buying upgrades");
    if (v.Sees(PlaceKind::ResourceShopCounter)) {
      const int spare[3] = {c - coalWanted, i - ironWanted, b - batteriesForGen};
      for (int r = 0; r < 3; ++r)
        if (spare[r] >= (r == 2 ? 5 : 10)) {
          p.sell = r;
          return zone(Goal::Shop, PlaceKind::ResourceShopCounter, "selling");
        }
    }
  }

  if (v.roverSeen) {
    // Lumps lying near the rover, and crystals, are worth the short detour.
    float best = kPickReach * pxPerUnit_;
    const ViewItem* pick = nullptr;
    for (const ViewItem& item : v.items()) {
      const bool wanted = item.crystal || (item.material == Material::Coal && c < v.coalCapacity && (wantCoal || c < coalWanted + 10)) ||
                          (item.material == Material::Iron && i < v.ironCapacity && (wantIron || i < ironWanted + 10));
      const float d = glm::length(item.at - v.rover);
      if (wanted && d < best && !Avoided(item.id)) {
        best = d;
        pick = &item;
      }
    }
    if (pick && (wantCoal || wantIron || pick->crystal)) {
      p.goal = Goal::Pick;
      p.id = pick->id;
      goalText_ = "picking up lumps";
      return p;
    }
  }
  if (wantCoal || wantIron) {
    // The nearest block, the wanted kind counting nearer: stone in the way is drilled through.
    float best = std::numeric_limits<float>::max();
    const ViewBlock* target = nullptr;
    for (const ViewBlock& block : v.blocks()) {
      if (Avoided(static_cast<std::uintptr_t>(block.id))) continue;
      Pixel d = block.center - v.rover;
      d.y *= kForeshortening;
      const bool wanted = (block.material == Material::Coal && wantCoal) || (block.material == Material::Iron && wantIron);
      const float cost = glm::length(d) * (wanted ? 1.0f : block.material == Material::Stone ? 1.8f : 1.5f);
      if (cost < best) {
        best = cost;
        target = &block;
      }
    }
    if (target) {
      p.goal = Goal::Mine;
      p.id = static_cast<std::uintptr_t>(target->id);
      goalText_ = wantCoal && wantIron ? "mining coal and iron" : wantCoal ? "mining coal" : "mining iron";
      return p;
    }
  }
  // Nothing to fetch: wait where the next product comes out.
  if (coalIn > 0 && v.Sees(PlaceKind::BatteryOutput) && b < v.batteryCapacity)
    return zone(Goal::Take, PlaceKind::BatteryOutput, "waiting for batteries");
  if (modBat >= 5 && modIron >= 10 && v.Sees(PlaceKind::ModuleOutput))
    return zone(Goal::Take, PlaceKind::ModuleOutput, "waiting for a module");
  goalText_ = "looking around";
  return p;
}

int AutoplayBot::StayCount(const PlayerView& v) const {
  const ViewPlace* place = v.Place(plan_.place);
  return v.carriedCoal + v.carriedIron * 100 + v.carriedBatteries * 10000 + v.carriedModules * 1000000 +
         (place ? place->pileCount : 0) * 3 + v.rocketModules * 7 + v.money * 13;
}

bool AutoplayBot::InZone(const PlayerView& v) const {
  const ViewPlace* place = v.Place(plan_.place);
  return place && v.roverSeen && place->Contains(v.rover, 0.3f);
}

bool AutoplayBot::StayDone(const PlayerView& v) const {
  if (stayArrivedAt_ < 0) return false;
  const float quiet = time_ - stayChangedAt_;
  switch (plan_.goal) {
    case Goal::Build: return quiet > 1.5f;
    case Goal::Feed:
      if (plan_.place == PlaceKind::BatteryInput && v.carriedBatteries == 0) return true;
      if (plan_.place == PlaceKind::CoalInput && v.carriedCoal <= coalReserve_) return true;
      return quiet > 1.0f;
    case Goal::Take: return quiet > 1.2f;
    case Goal::Load: return v.carriedModules == 0 || quiet > 1.5f;
    case Goal::Shop: return shopDone_;
    default: return true;
  }
}

void AutoplayBot::Play(const PlayerView& v, std::vector<PointerAction>* out) {
  const bool zoneGoal = plan_.goal == Goal::Build || plan_.goal == Goal::Feed || plan_.goal == Goal::Take ||
                        plan_.goal == Goal::Load || plan_.goal == Goal::Shop;
  if (zoneGoal && InZone(v)) {
    const int count = StayCount(v);
    if (stayArrivedAt_ < 0) stayArrivedAt_ = stayChangedAt_ = time_;
    if (count != stayCount_) stayChangedAt_ = time_;
    stayCount_ = count;
  }
  if (time_ >= replanAt_ || plan_.goal == Goal::None) {
    replanAt_ = time_ + kReplanSeconds;
    const bool staying = zoneGoal && InZone(v) && !StayDone(v);
    if (!staying) {
      if (plan_.goal == Goal::Shop && stayArrivedAt_ >= 0) shopLeftAt_ = time_;
      const Plan next = Choose(v);
      if (!next.Same(plan_)) {
        plan_ = next;
        planSince_ = time_;
        stayArrivedAt_ = -1;
        stayCount_ = -1;
        shopDone_ = false;
        bestDistance_ = std::numeric_limits<float>::max();
        closerAt_ = time_;
        lastPartsLeft_ = -1;
        minedAt_ = time_;
      }
    }
  }

  switch (plan_.goal) {
    case Goal::None: Release(out); return;
    case Goal::Mine: {
      const ViewBlock* block = v.Block(static_cast<int>(plan_.id));
      if (!block) {
        replanAt_ = 0;
        plan_.goal = Goal::None;
        return;
      }
      // Any part drilled counts: the rover may be working through what stands in front.
      const int partsLeft = v.blockPartsLeft();
      if (partsLeft != lastPartsLeft_ || glm::length(block->center - v.rover) > 2.5f * pxPerUnit_) {
        lastPartsLeft_ = partsLeft;
        minedAt_ = time_;
      }
      // A block that will not give way (one behind the rover's back, or out of reach) is left.
      if (time_ - minedAt_ > 4) {
        Avoid(plan_.id, 20);
        replanAt_ = 0;
        plan_.goal = Goal::None;
        return;
      }
      DriveTo(v, block->center, out);
      return;
    }
    case Goal::Pick: {
      const ViewItem* item = v.Item(plan_.id);
      if (!item || time_ - planSince_ > 4) {
        if (item) Avoid(plan_.id, 30);
        replanAt_ = 0;
        plan_.goal = Goal::None;
        return;
      }
      DriveTo(v, item->at, out);
      return;
    }
    default: break;
  }
  const ViewPlace* place = v.Place(plan_.place);
  if (!place) {
    replanAt_ = 0;
    plan_.goal = Goal::None;
    return;
  }
  if (InZone(v)) {
    Release(out);
    if (plan_.goal == Goal::Shop) Shop(v, out);
    return;
  }
  DriveTo(v, place->center, out);
}

void AutoplayBot::Shop(const PlayerView& v, std::vector<PointerAction>* out) {
  if (time_ < nextTapAt_ || shopDone_) return;
  const ViewButton* choice = nullptr;
  if (plan_.place == PlaceKind::UpgradeShopCounter) {
    int cheapest = std::numeric_limits<int>::max();
    for (const ViewButton& b : v.buttons()) {
      if (b.label.find("Level") == std::string::npos || b.label.find("MAX") != std::string::npos) continue;
      const int price = LastNumber(b.label, std::numeric_limits<int>::max());
      if (price <= v.money && price < cheapest) {
        cheapest = price;
        choice = &b;
      }
    }
  } else {
    static const char* kIcons[] = {"coal", "iron", "battery"};
    const int carried[3] = {v.carriedCoal, v.carriedIron, v.carriedBatteries};
    for (const ViewButton& b : v.buttons())
      if (plan_.sell >= 0 && b.icons.rfind(kIcons[plan_.sell], 0) == 0 && carried[plan_.sell] >= FirstNumber(b.label, 1 << 30))
        choice = &b;
    // One sale a visit: what is spare was counted before it.
  }
  if (!choice) {
    // The panel takes a frame to open; after that nothing more to buy or sell here.
    if (time_ - stayArrivedAt_ > 0.5f) shopDone_ = true;
    return;
  }
  Tap(choice->center(), out);
  nextTapAt_ = time_ + 0.8f;
  if (plan_.place == PlaceKind::ResourceShopCounter) shopDone_ = true;
}

Pixel AutoplayBot::Anchor(const PlayerView& v) const {
  for (Pixel p : {Pixel{0.5f, 0.45f}, Pixel{0.5f, 0.3f}, Pixel{0.3f, 0.45f}}) {
    const Pixel at = p * v.screen;
    bool free = true;
    for (const ViewButton& b : v.buttons())
      if (at.x >= b.min.x - 20 && at.x <= b.max.x + 20 && at.y >= b.min.y - 20 && at.y <= b.max.y + 20) free = false;
    if (free) return at;
  }
  return Pixel{0.5f, 0.45f} * v.screen;
}

Pixel AutoplayBot::Detour(const PlayerView& v, Pixel target) {
  // The shortest way round what stands in the way: from corner to corner of the buildings'
  // outlines, pushed out so the rover's sides clear them, along lines no outline crosses.
  const float margin = kRoverClearance * pxPerUnit_;
  std::vector<Quad>& walls = walls_;
  walls.clear();
  grownFrom_.clear();
  ends_.clear();
  for (const ViewObstacle& o : v.obstacles()) {
    const Spread spread(o);
    Quad q = spread.Grown(margin);
    unsigned rover = q.Sides(v.rover), there = q.Sides(target);
    // The rover pressed against a wall, or a zone right beside one: only the body itself counts.
    if (Quad::Inside(there) || Quad::Inside(rover)) {
      q = spread.Grown(0.3f * pxPerUnit_);
      rover = q.Sides(v.rover);
      there = q.Sides(target);
    }
    if (Quad::Inside(rover)) continue;
    walls.push_back(q);
    grownFrom_.push_back(&o);
    ends_.push_back(static_cast<unsigned char>(rover));
    ends_.push_back(static_cast<unsigned char>(there));
  }
  if (walls.empty()) return target;
  // Which side of each wall's edges every corner of the graph lies on, the rover's and the
  // target's first (as found above): most frames nothing stands between them.
  const std::size_t w = walls.size();
  std::vector<unsigned char>& sides = sides_;
  sides.resize(2 * w);
  // A corner inside a wall is never reached: no line ends in it.
  std::vector<unsigned char>& walled = walled_;
  walled.assign(2, 0);
  for (std::size_t q = 0; q < w; ++q) {
    sides[q] = ends_[2 * q];
    sides[w + q] = ends_[2 * q + 1];
    walled[1] |= Quad::Inside(ends_[2 * q + 1]);
  }
  std::vector<Pixel>& nodes = nodes_;
  nodes.assign({v.rover, target});
  auto place = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      walled[k] = 0;
      for (std::size_t q = 0; q < w; ++q) {
        const unsigned s = walls[q].Sides(nodes[k]);
        sides[k * w + q] = static_cast<unsigned char>(s);
        walled[k] |= Quad::Inside(s);
      }
    }
  };
  auto clear = [&](std::size_t a, std::size_t b) {
    const Pixel ab = nodes[b] - nodes[a];
    for (std::size_t q = 0; q < w; ++q)
      if (walls[q].Blocks(nodes[a], sides[a * w + q], ab, sides[b * w + q])) return false;
    return true;
  };
  if (clear(0, 1)) return target;
  // The corners of the graph: each wall's, pushed out a little further.
  for (const ViewObstacle* o : grownFrom_) {
    const Quad wide = Spread(*o).Grown(margin * 1.4f);
    for (const Pixel& c : wide.c) nodes.push_back(c);
  }
  sides.resize(nodes.size() * w);
  walled.resize(nodes.size());
  place(2, nodes.size());
  const std::size_t n = nodes.size();
  std::vector<float>& dist = dist_;
  std::vector<std::size_t>& from = from_;
  dist.assign(n, std::numeric_limits<float>::max());
  from.assign(n, n);
  dist[0] = 0;
  // The corners not yet gone on from and not inside a wall, in order: the rover's is first.
  std::vector<std::size_t>& open = open_;
  open.clear();
  for (std::size_t k = 1; k < n; ++k)
    if (!walled[k]) open.push_back(k);
  for (std::size_t u = 0;;) {
    for (const std::size_t k : open) {
      // A corner reached no sooner than the target is never gone on from: the target, first of
      // equals, is taken before it.
      const float d = dist[u] + glm::length(nodes[k] - nodes[u]);
      if (d < dist[k] && d < dist[1] && clear(u, k)) {
        dist[k] = d;
        from[k] = u;
      }
    }
    std::size_t next = open.size();
    for (std::size_t j = 0; j < open.size(); ++j)
      if (dist[open[j]] < std::numeric_limits<float>::max() && (next == open.size() || dist[open[j]] < dist[open[next]])) next = j;
    if (next == open.size() || open[next] == 1) break;
    u = open[next];
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(next));
  }
  if (from[1] == n) return target;  // no way round: drive at it and let the watch back off
  // The first corner on the way that is not where the rover already is.
  std::vector<std::size_t>& path = path_;
  path.clear();
  for (std::size_t k = 1; k != 0 && k != n; k = from[k]) path.push_back(k);
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (glm::length(nodes[*it] - v.rover) > 0.4f * pxPerUnit_) return nodes[*it];
  return target;
}

void AutoplayBot::DriveTo(const PlayerView& v, Pixel target, std::vector<PointerAction>* out) {
  if (!v.roverSeen) {
    Release(out);
    return;
  }
  // No nearer for a while (a wall, a block's edge, the rocket): back off sideways, the other
  // way each time. Drilling is the mining goal's own watch.
  const float distance = glm::length(target - v.rover);
  if (distance < bestDistance_ - 0.15f * pxPerUnit_) {
    bestDistance_ = distance;
    closerAt_ = time_;
  } else if (plan_.goal != Goal::Mine && time_ - closerAt_ > 0.8f && time_ >= dodgeUntil_) {
    Pixel d = target - v.rover;
    const float len = glm::length(d);
    d = len > 0 ? d / len : Pixel{0, 1};
    dodgeSide_ = -dodgeSide_;
    dodgeDir_ = Pixel{-d.y, d.x} * static_cast<float>(dodgeSide_) - d * 0.5f;
    dodgeUntil_ = time_ + 0.5f;
    closerAt_ = time_ + 0.5f;
    bestDistance_ = std::numeric_limits<float>::max();
  }
  Pixel d = dodgeDir_;
  if (time_ >= dodgeUntil_) {
    d = Detour(v, target) - v.rover;
    d.y *= kForeshortening;
  }
  const float len = glm::length(d);
  if (len < 0.5f) {
    Release(out);
    return;
  }
  if (!held_) {
    // The press sets the joystick's base; the drag starts with the next frame.
    const Pixel anchor = Anchor(v);
    out->push_back({PointerAction::Kind::Down, anchor});
    held_ = true;
    lastPress_ = anchor;
    return;
  }
  out->push_back({PointerAction::Kind::Move, lastPress_ + d / len * kDragPixels});
}

}  // namespace autoplay
