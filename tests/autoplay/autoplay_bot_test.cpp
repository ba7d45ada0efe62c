// The autoplay's rules against small hand-made views: what a finger does in the flight, on the
// start menu, on the way round a building, in a zone, and at the tutorial stage that wants
// batteries and iron in the module generator together.
#include "autoplay/autoplay_bot.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using autoplay::AutoplayBot;
using autoplay::Menu;
using autoplay::Pixel;
using autoplay::PlaceKind;
using autoplay::PlayerView;
using autoplay::PointerAction;
using Kind = PointerAction::Kind;

constexpr float kDt = 1.0f / 60;

autoplay::ViewPlace Zone(PlaceKind kind, Pixel center, float half, int pile = 0) {
  autoplay::ViewPlace p;
  p.kind = kind;
  p.center = center;
  p.pileCount = pile;
  p.corners[0] = center + Pixel{-half, -half};
  p.corners[1] = center + Pixel{half, -half};
  p.corners[2] = center + Pixel{half, half};
  p.corners[3] = center + Pixel{-half, half};
  return p;
}

PlayerView Playing() {
  PlayerView v;
  v.menu = Menu::Play;
  v.roverSeen = true;
  v.rover = {270, 500};
  v.roverAhead = {270, 430};  // 70 pixels to the unit
  v.coalCapacity = v.ironCapacity = 45;
  v.batteryCapacity = 20;
  v.moduleCapacity = 4;
  v.countersShown = true;
  v.rocketCounterShown = true;
  v.rocketModulesNeeded = 4;
  return v;
}

// Frames until the bot drags; the drag's direction from where the finger went down.
Pixel FirstDrag(AutoplayBot& bot, const PlayerView& v) {
  Pixel down{0};
  for (int frame = 0; frame < 30; ++frame)
    for (const PointerAction& a : bot.Frame(v, kDt)) {
      if (a.kind == Kind::Down) down = a.at;
      if (a.kind == Kind::Move) return glm::normalize(a.at - down);
    }
  return Pixel{0};
}

TEST(AutoplayBot, TapsOnceABarWellInsideTheGreenAndCountsTheVerdict) {
  AutoplayBot bot;
  PlayerView v = Playing();
  v.tapControlsShown = v.tapBarShown = true;
  const float zone = 0.25f;
  int downs = 0;
  float tappedAt = -1;
  for (float fill = 1; fill > 0; fill -= 0.012f) {
    v.tapBarFill = fill;
    v.tapZoneFill = std::min(zone, fill);  // drawn under the bar once the bar reaches it
    for (const PointerAction& a : bot.Frame(v, kDt))
      if (a.kind == Kind::Down) {
        ++downs;
        tappedAt = fill;
      }
    if (downs > 0) break;
  }
  ASSERT_EQ(downs, 1);
  EXPECT_LE(tappedAt, zone * 0.7f + 1e-4f);
  EXPECT_GT(tappedAt, 0.05f);
  // The stage falls: the bar shrinks away while the controls stay.
  v.tapBarShown = false;
  bot.Frame(v, kDt);
  bot.Frame(v, kDt);
  EXPECT_EQ(bot.goodTaps(), 1);
  EXPECT_EQ(bot.badTaps(), 0);
}

TEST(AutoplayBot, StartsWithATapOffTheMenusButtonsAndLiftsTheFingerNextFrame) {
  AutoplayBot bot;
  PlayerView v;
  v.menu = Menu::Start;
  autoplay::ViewButton card;
  card.label = "Earnings";
  card.min = {100, 560};
  card.max = {440, 640};  // over the middle of the lower screen, where a tap would go first
  v.AddButton(card);
  std::vector<std::pair<int, PointerAction>> actions;
  for (int frame = 0; frame < 120; ++frame)
    for (const PointerAction& a : bot.Frame(v, kDt)) actions.push_back({frame, a});
  ASSERT_GE(actions.size(), 2u);
  EXPECT_EQ(actions[0].second.kind, Kind::Down);
  const Pixel at = actions[0].second.at;
  EXPECT_FALSE(at.x >= card.min.x && at.x <= card.max.x && at.y >= card.min.y && at.y <= card.max.y) << at.x << "," << at.y;
  EXPECT_EQ(actions[1].second.kind, Kind::Up);
  EXPECT_EQ(actions[1].first, actions[0].first + 1);
}

TEST(AutoplayBot, DrivesRoundABuildingBetweenTheRoverAndTheZone) {
  AutoplayBot bot;
  PlayerView v = Playing();
  v.carriedModules = 1;
  v.AddPlace(Zone(PlaceKind::LoadingZone, {270, 900}, 40));
  autoplay::ViewObstacle body;
  body.corners[0] = {200, 650};
  body.corners[1] = {340, 650};
  body.corners[2] = {340, 750};
  body.corners[3] = {200, 750};
  PlayerView walled = v;
  walled.AddObstacle(body);
  const Pixel round = FirstDrag(bot, walled);
  EXPECT_GT(std::abs(round.x), 0.5f) << round.x << "," << round.y;

  AutoplayBot straight;
  const Pixel direct = FirstDrag(straight, v);
  EXPECT_NEAR(direct.x, 0, 1e-3f);
  EXPECT_GT(direct.y, 0.99f);  // down the screen, towards the zone
}

TEST(AutoplayBot, StandsStillInTheLoadingZoneWhileTheModulesGoOntoTheRocket) {
  AutoplayBot bot;
  PlayerView v = Playing();
  v.carriedModules = 2;
  v.AddPlace(Zone(PlaceKind::LoadingZone, v.rover, 50));
  for (int frame = 0; frame < 60; ++frame)
    for (const PointerAction& a : bot.Frame(v, kDt)) EXPECT_EQ(a.kind, Kind::Up) << frame;
}

TEST(AutoplayBot, WantsBatteriesAndIronTogetherForTheModuleGeneratorStage) {
  PlayerView v = Playing();
  v.countersShown = false;
  v.tutorialStage = 5;
  v.carriedBatteries = 20;
  v.carriedIron = 20;
  v.AddPlace(Zone(PlaceKind::BatteryInput, {600, 500}, 30));  // right
  v.AddPlace(Zone(PlaceKind::IronInput, {600, 520}, 30));
  autoplay::ViewBlock iron;
  iron.center = {-100, 500};  // left
  iron.material = autoplay::Material::Iron;
  iron.partsLeft = 4;
  v.AddBlock(iron);
  AutoplayBot short_;
  EXPECT_LT(FirstDrag(short_, v).x, -0.9f) << "with 20 iron it drills for the other 20 first";
  v.carriedIron = 40;
  AutoplayBot enough;
  EXPECT_GT(FirstDrag(enough, v).x, 0.9f) << "with 20 batteries and 40 iron it goes to the generator";
}

}  // namespace

namespace {

autoplay::ViewButton Offer(const char* icons, float y) {
  autoplay::ViewButton b;
  b.label = "10 10";
  b.icons = icons;
  b.min = {50, y};
  b.max = {490, y + 72};
  return b;
}

}  // namespace

TEST(AutoplayBot, SellsWhatTheRocketNoLongerNeedsAtTheResourceShop) {
  PlayerView v = Playing();
  v.rocketModules = 4;  // nothing more to make: every lump on the back is spare
  v.carriedCoal = 30;
  v.AddPlace(Zone(PlaceKind::ResourceShopCounter, v.rover, 50));
  for (const autoplay::ViewButton& b : {Offer("coal crystal", 700), Offer("iron crystal", 782), Offer("battery crystal", 864)})
    v.AddButton(b);
  AutoplayBot bot;
  std::vector<Pixel> taps;
  for (int frame = 0; frame < 120; ++frame)
    for (const PointerAction& a : bot.Frame(v, kDt))
      if (a.kind == Kind::Down) taps.push_back(a.at);
  ASSERT_EQ(taps.size(), 1u) << "one sale a visit";
  EXPECT_GT(taps[0].y, 700);
  EXPECT_LT(taps[0].y, 772) << "the coal offer";
}
