// The shop panels. The resource shop's: a card at the bottom of the screen with one button per offer (what
// the rover gives, an arrow, the money it gets). The shop fills in the texts and icons.
#include "buildings/shop_button_setup.h"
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

constexpr vec4 kCard{0.08f, 0.1f, 0.16f, 0.86f};
constexpr vec4 kOffer{0.96f, 0.64f, 0.2f, 1};
constexpr vec2 kCardSize{500, 340};
constexpr vec2 kOfferSize{440, 72};
constexpr int kOffers = 3;

void AddOfferButton(eng::World& world, SceneObject* list, int index) {
  eng::Image* plate = AddImage(world, list, "Offer " + std::to_string(index), "rounded", {0.5f, 1},
                               {0, -112 - 82 * static_cast<float>(index)}, kOfferSize, kOffer);
  SceneObject* button = plate->gameObject();
  button->AddComponent<eng::Button>();
  auto* setup = button->AddComponent<ShopButtonSetup>();
  setup->sellIcon = AddImage(world, button, "Give Icon", "", {0, 0.5f}, {52, 0}, {54, 54});
  setup->sellText = AddText(world, button, "Give", "", 40, {0, 0.5f}, {130, 0}, {90, 60}, eng::TextAlign::MiddleLeft);
  AddImage(world, button, "Arrow", "arrow", {0.5f, 0.5f}, {10, 0}, {40, 40})->gameObject()->SetLocalEulerAngles({0, 0, 90});
  setup->getIcon = AddImage(world, button, "Get Icon", "", {1, 0.5f}, {-150, 0}, {54, 54});
  setup->getText = AddText(world, button, "Get", "", 40, {1, 0.5f}, {-62, 0}, {100, 60}, eng::TextAlign::MiddleLeft);
  // The plate alone takes the pointer, so a tap anywhere on the offer is the button's.
  for (eng::Graphic* g : button->GetComponentsInChildren<eng::Graphic>())
    if (g != plate) g->raycastTarget = false;
}

}  // namespace

std::vector<SceneObject*> BuildShopPanels(eng::World& world, SceneObject* canvas) {
  eng::Image* card = AddImage(world, canvas, "Resource Shop Panel", "rounded", {0.5f, 0}, {0, 40}, kCardSize, kCard, {0.5f, 0});
  SceneObject* panel = card->gameObject();
  AddText(world, panel, "Title", "Sell resources", 38, {0.5f, 1}, {0, -44}, {440, 56}, eng::TextAlign::MiddleCenter);
  SceneObject* list = scene::AddPanel(world, panel, "ButtonList");
  for (int i = 0; i < kOffers; ++i) AddOfferButton(world, list, i);
  panel->SetActive(false);
  return {panel, BuildUpgradePanel(world, canvas, "Upgrade Shop Panel", "Upgrades", {"Speed", "Drill"}, false),
          BuildUpgradePanel(world, canvas, "Alien Shop Panel", "Alien miner", {"Miner"}, true)};
}

}  // namespace game
