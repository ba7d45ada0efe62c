// The earnings upgrades on the start menu (two cards, each a button with its title, what it gives
// now and the price of the next level, greyed out by a blocker while the wallet cannot pay) and
// the pop-up that tells a returning player what was earned while away.
#include "buildings/upgrades_manager.h"
#include "engine/button.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec4;
using scene::AddImage;
using scene::AddText;
using scene::Bind;

constexpr vec4 kCard{0.96f, 0.64f, 0.2f, 1};
constexpr vec4 kBlocker{0.1f, 0.1f, 0.14f, 0.62f};
constexpr vec4 kPopUp{0.08f, 0.1f, 0.16f, 0.94f};
constexpr vec4 kShade{0.04f, 0.05f, 0.1f, 0.6f};
constexpr vec2 kCardSize{220, 170};

struct Track {
  eng::Ref<eng::RectTransform>* button;
  eng::Ref<eng::Image>* blocker;
  eng::Ref<eng::Text>* price;
  eng::Ref<eng::Text>* info;
};

eng::Button* AddTrackCard(eng::World& world, SceneObject* parent, const char* name, const char* title, float x, const Track& t) {
  eng::Image* plate = AddImage(world, parent, name, "rounded", {0.5f, 0.5f}, {x, 0}, kCardSize, kCard);
  SceneObject* card = plate->gameObject();
  auto* button = card->AddComponent<eng::Button>();
  AddText(world, card, "Title", title, 30, {0.5f, 1}, {0, -30}, {200, 40}, eng::TextAlign::MiddleCenter);
  *t.info = AddText(world, card, "Info", "", 34, {0.5f, 0.5f}, {0, 4}, {200, 44}, eng::TextAlign::MiddleCenter);
  *t.price = AddText(world, card, "Price", "", 34, {0.5f, 0}, {-14, 32}, {120, 44}, eng::TextAlign::MiddleRight);
  AddImage(world, card, "Money", "crystal", {0.5f, 0}, {70, 32}, {36, 36})->raycastTarget = false;
  for (eng::Graphic* g : card->GetComponentsInChildren<eng::Graphic>())
    if (g != plate) g->raycastTarget = false;
  *t.button = card->GetComponent<eng::RectTransform>();
  // Over the whole card and taking the pointer, so a card the wallet cannot pay takes no tap.
  *t.blocker = AddImage(world, card, "Blocker", "rounded", {0.5f, 0.5f}, {0, 0}, kCardSize, kBlocker);
  return button;
}

}  // namespace

void BuildEarnings(eng::World& world, SceneObject* canvas, SceneObject* startMenu) {
  SceneObject* root = world.CreateObject("Earnings");
  auto* earnings = root->AddComponent<UpgradesManager>();

  SceneObject* cards = scene::Child(world, startMenu, "Earnings Upgrades", eng::vec3(0));
  scene::AddRect(cards, {0.5f, 0.36f}, {0, 0}, {480, kCardSize.y});
  eng::Button* revenue = AddTrackCard(world, cards, "Earnings Card", "Offline", -120, {&earnings->upgradeButton1,
      &earnings->upgradeBlocker1, &earnings->priceDisplay1, &earnings->currentUpgradeInfo1});
  eng::Button* level = AddTrackCard(world, cards, "Level Card", "Upgrade", 120, {&earnings->upgradeButton2,
      &earnings->upgradeBlocker2, &earnings->priceDisplay2, &earnings->currentUpgradeInfo2});
  Bind(revenue->onClick, earnings, [](UpgradesManager& u) { u.Upgrade1(); }, "the earnings upgrade");
  Bind(level->onClick, earnings, [](UpgradesManager& u) { u.Upgrade2(); }, "the second upgrade");

  // The pop-up lies over a shade that takes every tap, so collecting never starts play.
  SceneObject* popUp = scene::AddPanel(world, canvas, "Offline Earnings Pop Up");
  auto* shade = AddImage(world, popUp, "Shade", "", {0.5f, 0.5f}, {0, 0}, {0, 0}, kShade)->gameObject()->GetComponent<eng::RectTransform>();
  shade->anchorMin = vec2(0);
  shade->anchorMax = vec2(1);
  eng::Image* card = AddImage(world, popUp, "Card", "rounded", {0.5f, 0.5f}, {0, 40}, {420, 400}, kPopUp);
  earnings->offlineEarningsDisplay = AddText(world, card->gameObject(), "Amount", "", 38, {0.5f, 1}, {0, -130}, {380, 220},
                                             eng::TextAlign::MiddleCenter);
  eng::Image* collect = AddImage(world, card->gameObject(), "Collect Button", "rounded", {0.5f, 0}, {0, 70}, {260, 84}, kCard);
  auto* button = collect->gameObject()->AddComponent<eng::Button>();
  AddText(world, collect->gameObject(), "Label", "Collect", 40, {0.5f, 0.5f}, {0, 0}, {260, 84}, eng::TextAlign::MiddleCenter)
      ->raycastTarget = false;
  Bind(button->onClick, earnings, [](UpgradesManager& u) { u.TakeReward(); }, "Collect");
  earnings->offlineEarningsPopUpMenu = popUp;
  popUp->SetActive(false);
}

}  // namespace game
