// The runner's interface: the race bar and level over the track, the start, win and game-over
// menus, coins, the skin shop and level select panels, and the floating numbers.
#include "engine/canvas.h"
#include "engine/outline.h"
#include "engine/tween_system.h"
#include "kits/stacking/level_select_screen.h"
#include "kits/ui_fx/ui_scaling_animation.h"
#include "kits/stacking/score_pop_up.h"
#include "kits/stacking/score_pop_up_position_randomizer.h"
#include "kits/stacking/score_pop_up_value_setter.h"
#include "kits/stacking/skin_shop_listener.h"
#include "scenes/runner_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec4;
using scene::AddImage;
using scene::AddPanel;
using scene::AddText;

constexpr vec4 kButton{0.98f, 0.58f, 0.18f, 1};
constexpr vec4 kShade{0.08f, 0.1f, 0.2f, 0.72f};

// The Button component goes on the plate's own object and the label becomes a child of it with the
// plate's full size. Code that needs the text later finds it through the button's children, as
// SkinShop does.
eng::Button* AddButton(eng::World& world, SceneObject* parent, std::string name, std::string label, vec2 anchor, vec2 position,
                       vec2 size, float fontSize = 40) {
  eng::Image* plate = AddImage(world, parent, std::move(name), "rounded", anchor, position, size, kButton);
  auto* button = plate->gameObject()->AddComponent<eng::Button>();
  AddText(world, plate->gameObject(), "Label", std::move(label), fontSize, {0.5f, 0.5f}, {0, 0}, size, eng::TextAlign::MiddleCenter);
  return button;
}

// Anchors from 0 to 1 with a zero sizeDelta stretch the rect over the whole screen, so children
// place themselves by anchors and by offsets in units of the 540 by 960 reference.
SceneObject* ScreenCanvas(eng::World& world, const char* name, int order) {
  SceneObject* canvas = world.CreateObject(name);
  auto* c = canvas->AddComponent<eng::Canvas>();
  c->referenceResolution = {540, 960};
  c->sortingOrder = order;
  auto* rt = canvas->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  return canvas;
}

// A dimmed menu with a title, a score line and one button.
SceneObject* EndMenu(eng::World& world, SceneObject* canvas, const char* name, const char* title, vec4 titleColor, const char* button,
                     eng::Text** score, eng::Button** click) {
  // The score text and the button go back through the two out parameters, which are written
  // without a check, so neither may be null. The score starts empty and has to be filled before
  // the menu is worth showing.
  SceneObject* menu = AddPanel(world, canvas, name);
  menu->AddComponent<eng::Image>()->color = kShade;
  eng::Text* heading = AddText(world, menu, "Title", title, 58, {0.5f, 0.66f}, {0, 0}, {500, 90}, eng::TextAlign::MiddleCenter, titleColor);
  // The title swells and settles each time the menu opens.
  heading->gameObject()->AddComponent<UIScalingAnimation>()->targetScaleList = {{eng::vec3(1.2f), 1.6f}, {eng::vec3(1), 1.2f}};
  *score = AddText(world, menu, "Score", "", 50, {0.5f, 0.56f}, {0, 0}, {500, 80}, eng::TextAlign::MiddleCenter, {1, 0.85f, 0.3f, 1});
  *click = AddButton(world, menu, "Button", button, {0.5f, 0.4f}, {0, 0}, {300, 96});
  return menu;
}

// The skin shop: a button per skin, outlined when selected, and the unlock button with its price.
void SkinShop(eng::World& world, SceneObject* canvas, const RunnerTuning& t, RunnerInterface* ui) {
  SceneObject* panel = AddPanel(world, canvas, "Skin Shop");
  panel->AddComponent<eng::Image>()->color = kShade;
  AddText(world, panel, "Title", "Skins", 60, {0.5f, 0.8f}, {0, 0}, {400, 90}, eng::TextAlign::MiddleCenter);
  // The loop trusts kRunnerSkinCount, which is a constant separate from the kRunnerSkins array.
  // Change both together, since a larger count would read past the end of the array.
  for (int i = 0; i < kRunnerSkinCount; ++i) {
    // Three columns 150 apart and two rows: skin 0 lands at (-150, 80), skin 3 at (-150, -70) and
    // skin 4 at (0, -70). There is no third row, so a seventh skin would land exactly on the
    // fourth.
    const float x = (static_cast<float>(i % 3) - 1) * 150, y = i < 3 ? 80 : -70;
    eng::Image* plate = AddImage(world, panel, std::string("Skin ") + kRunnerSkins[i].name, "rounded", {0.5f, 0.55f}, {x, y}, {120, 120},
                                 vec4(1));
    auto* outline = plate->gameObject()->AddComponent<eng::Outline>();
    outline->effectDistance = {2, 2};
    // Pushed in the order of kRunnerSkins, so a button's place in the list is its skin's index,
    // the same index RunnerMaterials::skins uses.
    ui->skinButtons.push_back(plate->gameObject()->AddComponent<eng::Button>());
    AddImage(world, plate->gameObject(), "Swatch", "circle", {0.5f, 0.5f}, {0, 0}, {70, 70}, kRunnerSkins[i].color);
  }
  ui->buySkinButton = AddButton(world, panel, "Unlock", "", {0.5f, 0.3f}, {0, 0}, {320, 96});
  // Fetched before the price is added under the same button, while the label is still the one text
  // there. Looking it up after that would leave the choice between two texts to the search order.
  ui->buySkinText = ui->buySkinButton->gameObject()->GetComponentInChildren<eng::Text>();
  ui->buySkinText->text = "Unlock";
  // The label shifts left to make room for the price on the same plate: the price is 120 wide
  // around x = 90, so it spans 30 to 150 and stays within the plate's right edge at 160.
  ui->buySkinText->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition = {-50, 0};
  ui->buySkinPrice = AddText(world, ui->buySkinButton->gameObject(), "Price", std::to_string(t.shop.skinPrice), 40, {0.5f, 0.5f}, {90, 0},
                             {120, 60}, eng::TextAlign::MiddleCenter, {0.3f, 1, 0.3f, 1});
  ui->closeSkinShop = AddButton(world, panel, "Close", "Close", {0.5f, 0.15f}, {0, 0}, {220, 80}, 34);
  panel->AddComponent<SkinShopListener>();
  panel->SetActive(false);
  ui->skinShop = panel;
}

// The level select screen: a scrolled column of level buttons, reached ones tappable.
void LevelSelect(eng::World& world, SceneObject* canvas, RunnerInterface* ui) {
  SceneObject* panel = AddPanel(world, canvas, "Level Select");
  panel->AddComponent<eng::Image>()->color = kShade;
  AddText(world, panel, "Title", "Levels", 60, {0.5f, 0.86f}, {0, 0}, {400, 90}, eng::TextAlign::MiddleCenter);
  // The holder has no height of its own. The buttons anchor to its top edge and hang below it
  // through their negative y, so moving the holder moves the whole grid.
  eng::RectTransform* holder = scene::AddRect(world.CreateObject("Level Buttons", panel), {0.5f, 0.74f}, {0, 0}, {420, 0}, {0.5f, 1});
  constexpr float kRow = 150;
  for (int i = 0; i < kLevelButtons; ++i) {
    // The row comes from integer division done before the cast. Button 0 lands at (-140, -60),
    // button 4 at (0, -210) and button 8 at (140, -360).
    const float x = (static_cast<float>(i % 3) - 1) * 140, y = -kRow * static_cast<float>(i / 3) - 60;
    // The buttons share one name and have no label yet, so their order under the holder is what
    // tells one level from another. Keep them created in level order.
    eng::Button* b = AddButton(world, holder->gameObject(), "Level", "", {0.5f, 1}, {x, y}, {120, 120}, 30);
    b->disabledColor = {0.5f, 0.5f, 0.55f, 1};
  }
  ui->levelButtonsHolder = holder;
  ui->levelButtonsHeight = kRow;  // the last row can scroll up into view
  ui->closeLevelSelect = AddButton(world, panel, "Close", "Close", {0.5f, 0.12f}, {0, 0}, {220, 80}, 34);
  panel->AddComponent<LevelSelectScreen>()->levelButtonsHolder = holder;
  panel->SetActive(false);
  ui->levelSelect = panel;
}

}  // namespace

// The world creates the objects and the returned struct holds plain pointers to them, so it owns
// nothing and is of use only while those objects exist. The four menus and the two panels are
// handed back inactive; showing them is up to whoever receives the struct.
RunnerInterface BuildRunnerInterface(eng::World& world, const RunnerTuning& t) {
  RunnerInterface ui;
  SceneObject* canvas = ScreenCanvas(world, "Canvas", 0);
  ui.canvas = canvas;

  ui.inGameMenu = AddPanel(world, canvas, "InGameMenu");
  // The race bar: the fill grows with the crowd's progress; the markers of the crowd and of the
  // two rivals slide along it.
  eng::Image* bar = AddImage(world, ui.inGameMenu, "Race Bar", "rounded", {0.5f, 1}, {0, -70}, {380, 26}, {0.1f, 0.12f, 0.2f, 0.55f});
  // The fill is 372 by 18 inside a bar of 380 by 26, which leaves a rim of 4 units all round when
  // it is full.
  ui.raceFill = AddImage(world, bar->gameObject(), "Fill", "rounded", {0.5f, 0.5f}, {0, 0}, {372, 18}, {0.25f, 0.7f, 1, 1});
  ui.raceFill->fillMethod = eng::FillMethod::Horizontal;
  ui.raceFill->fillAmount = 0;
  // The markers' travel is measured from the bar's middle. The bar reaches 190 to either side, so
  // a marker's centre stops 10 units short of each end. Change these limits along with the bar's
  // width.
  ui.markerMinX = -180;
  ui.markerMaxX = 180;
  // These repeat the body colours of Rival 1 and Rival 2 in RunnerMaterials::Make, so a marker can
  // be matched to its runner: 0xff5c5c gives 1, 0.36, 0.36. Change them in both places.
  const vec4 botColors[] = {{1, 0.36f, 0.36f, 1}, {1, 0.69f, 0.13f, 1}};
  for (int i = 0; i < 2; ++i) {
    eng::Image* m = AddImage(world, bar->gameObject(), "Rival Marker", "circle", {0.5f, 0.5f}, {ui.markerMinX, 0}, {28, 28}, botColors[i]);
    // Rival markers start hidden, while the crowd's marker below starts shown. They enter
    // botMarkers in the order of botColors, the red one first.
    m->gameObject()->SetActive(false);
    ui.botMarkers.push_back(m->gameObject()->GetComponent<eng::RectTransform>());
  }
  eng::Image* you = AddImage(world, bar->gameObject(), "Crowd Marker", "circle", {0.5f, 0.5f}, {ui.markerMinX, 0}, {36, 36}, {0.18f, 0.5f, 1, 1});
  AddImage(world, you->gameObject(), "Ring", "circle", {0.5f, 0.5f}, {0, 0}, {18, 18}, vec4(1));
  ui.playerMarker = you->gameObject()->GetComponent<eng::RectTransform>();
  ui.levelLabel = AddText(world, ui.inGameMenu, "Level", "", 34, {0.5f, 1}, {0, -118}, {300, 50}, eng::TextAlign::MiddleCenter);
  // The coin count and its icon hang on the canvas itself and not on a menu, so they stay visible
  // when the menus are switched off below.
  ui.coinsLabel = AddText(world, canvas, "Coins", "0", 36, {1, 1}, {-140, -30}, {160, 50}, eng::TextAlign::MiddleRight, {1, 0.85f, 0.3f, 1});
  AddImage(world, canvas, "Coin", "circle", {1, 1}, {-34, -30}, {34, 34}, {1, 0.8f, 0.2f, 1});

  ui.startMenu = AddPanel(world, canvas, "StartMenu");
  AddText(world, ui.startMenu, "Hint", "Drag to steer\nTap to run", 46, {0.5f, 0.36f}, {0, 0}, {500, 140}, eng::TextAlign::MiddleCenter);
  ui.skinsButton = AddButton(world, ui.startMenu, "Skins Button", "Skins", {0, 0}, {120, 90}, {190, 84}, 36);
  ui.levelsButton = AddButton(world, ui.startMenu, "Levels Button", "Levels", {1, 0}, {-120, 90}, {190, 84}, 36);

  // EndMenu writes straight into the fields of ui, so the score text and button of each end menu
  // are set by the time the call returns.
  ui.winMenu = EndMenu(world, canvas, "WinMenu", "Level complete!", {0.6f, 1, 0.6f, 1}, "Next", &ui.winScore, &ui.nextButton);
  ui.gameOverMenu = EndMenu(world, canvas, "GameOverMenu", "The crowd is lost", {1, 0.55f, 0.5f, 1}, "Retry", &ui.failScore, &ui.retryButton);
  // The badge is a child of the Skins button, pinned to its top right corner, so it disappears
  // together with the start menu.
  ui.skinAttention = AddImage(world, ui.skinsButton->gameObject(), "Attention", "circle", {1, 1}, {-6, -6}, {30, 30}, {1, 0.25f, 0.3f, 1})
                         ->gameObject();
  for (SceneObject* menu : {ui.startMenu, ui.inGameMenu, ui.winMenu, ui.gameOverMenu}) menu->SetActive(false);
  SkinShop(world, canvas, t, &ui);
  LevelSelect(world, canvas, &ui);
  return ui;
}

eng::Template GatePopUpTemplate() {
  return eng::Template("Gate Pop Up", [](SceneObject& root) {
    eng::World& world = root.world();
    auto* canvas = root.AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    // This canvas sorts at 5 against the main canvas at 0, so the number is drawn over the menus.
    // It repeats the 540 by 960 reference so that its sizes match the rest of the interface.
    canvas->sortingOrder = 5;
    auto* rt = root.AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // Over the crowd, rising and fading within the pop-up's two seconds.
    eng::Text* label = AddText(world, &root, "Change", "", 60, {0.5f, 0.5f}, {0, 40}, {300, 90}, eng::TextAlign::MiddleCenter,
                               {1, 1, 1, 1});
    // Without a tween system the number is still created, but it neither rises nor fades.
    if (auto* tweens = world.GetSystem<eng::TweenSystem>()) {
      auto* rect = label->gameObject()->GetComponent<eng::RectTransform>();
      // On real time, so a number shown as the level ends still fades out over the frozen game.
      tweens->MoveAnchored(rect, rect->anchoredPosition + vec2(0, 90), 1.0f).SetEase(eng::Ease::OutSine).SetRealtime();
      // The fade waits 0.7 seconds and lasts 0.5, so it ends at 1.2 seconds, just after the
      // one-second rise. A longer delay or fade has to end within the pop-up's lifetime or the
      // number would vanish abruptly.
      tweens->Fade(label, 0, 0.5f).SetDelay(0.7f).SetRealtime();
    }
  });
}

// Unlike the gate's pop-up this one brings no canvas, so it must be created under an object that
// is already on one. Its anchors put it relative to the middle of that parent.
eng::Template PointPopUpTemplate() {
  return eng::Template("Point Pop Up", [](SceneObject& root) {
    auto* rt = root.AddComponent<eng::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {200, 70};
    auto* text = root.AddComponent<eng::Text>();
    text->fontSize = 54;
    text->alignment = eng::TextAlign::MiddleCenter;
    text->color = {1, 0.85f, 0.3f, 1};
    // The setter writes to the text it is given here, so the text component has to be added first.
    root.AddComponent<ScorePopUpValueSetter>()->scorePopUpDisplay = text;
    auto* place = root.AddComponent<ScorePopUpPositionRandomizer>();
    place->minX = -120;
    place->maxX = 120;
    place->minY = 160;
    place->maxY = 240;
    auto* popUp = root.AddComponent<ScorePopUp>();
    popUp->time = 1.2f;
    popUp->endOffsetY = 90;
  });
}

}  // namespace game
