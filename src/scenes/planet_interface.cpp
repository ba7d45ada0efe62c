// The interface: the four menus of the game state, the counters, the pause panel and the
// joystick's images, on one canvas laid out for a 540 x 960 portrait screen.
#include <algorithm>
#include <string>

#include "core/saving_off_notice.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/tween_system.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec2;
using eng::vec4;
using scene::AddImage;
using scene::AddPanel;
using scene::AddText;

constexpr vec4 kPlate{0.08f, 0.1f, 0.16f, 0.55f};
constexpr vec4 kShade{0.04f, 0.05f, 0.1f, 0.6f};
constexpr vec4 kButton{0.96f, 0.64f, 0.2f, 1};
// The crystal counter's icon, from the screen's top right corner.
constexpr vec2 kCrystalCounter{-16, -96};
constexpr vec2 kCrystalIcon = kCrystalCounter + vec2(-150 + 30, -28);

// A counter: a rounded plate with an icon and a number, its top corner at `position` from the
// anchor (left or right corner by the anchor's side).
ResourceUI AddCounter(eng::World& world, SceneObject* parent, std::string name, const char* icon, vec2 anchor, vec2 position,
                      ResourceType type = ResourceType::Coal) {
  eng::Image* plate = AddImage(world, parent, std::move(name), "rounded", anchor, position, {150, 56}, kPlate, {anchor.x, 1});
  plate->raycastTarget = false;
  AddImage(world, plate->gameObject(), "Icon", icon, {0, 0.5f}, {30, 0}, {44, 44})->raycastTarget = false;
  eng::Text* amount = AddText(world, plate->gameObject(), "Amount", "0", 32, {0, 0.5f}, {100, 0}, {88, 48}, eng::TextAlign::MiddleLeft);
  return {type, plate->gameObject(), amount};
}

eng::Button* AddButton(eng::World& world, SceneObject* parent, std::string name, std::string label, vec2 anchor, vec2 position,
                       vec2 size, float fontSize = 40) {
  eng::Image* plate = AddImage(world, parent, std::move(name), "rounded", anchor, position, size, kButton);
  auto* button = plate->gameObject()->AddComponent<eng::Button>();
  AddText(world, plate->gameObject(), "Label", std::move(label), fontSize, {0.5f, 0.5f}, {0, 0}, size, eng::TextAlign::MiddleCenter);
  return button;
}

// A full-screen menu behind a dim shade that takes the pointer, with a title and a button.
SceneObject* AddEndMenu(eng::World& world, SceneObject* canvas, std::string name, std::string title, std::string buttonLabel,
                        eng::Button** button) {
  SceneObject* menu = AddPanel(world, canvas, std::move(name));
  eng::Image* shade = AddImage(world, menu, "Shade", "", {0.5f, 0.5f}, {0, 0}, {0, 0}, kShade);
  auto* rect = shade->gameObject()->GetComponent<eng::RectTransform>();
  rect->anchorMin = vec2(0);
  rect->anchorMax = vec2(1);
  AddText(world, menu, "Title", std::move(title), 52, {0.5f, 0.66f}, {0, 0}, {480, 80}, eng::TextAlign::MiddleCenter);
  *button = AddButton(world, menu, "Button", std::move(buttonLabel), {0.5f, 0.36f}, {0, 0}, {300, 96});
  return menu;
}

// Breaks `text` into lines of at most `width` characters at spaces, and a longer word (a path)
// after a slash, or anywhere if it has none.
std::string Wrap(const std::string& text, std::size_t width) {
  std::string out, line;
  auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) flush();
    while (word.size() > width) {
      if (!line.empty()) flush();
      std::size_t cut = word.rfind('/', width - 1);
      cut = cut == std::string::npos || cut == 0 ? width : cut + 1;
      line = word.substr(0, cut);
      word.erase(0, cut);
      flush();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
  return out;
}

// Tells the player, once in the whole run, that the progress is kept in memory only: on top of
// every menu, for a few seconds of real time (pausing does not hold it), or until saves are
// stored again. It outlives scene reloads, so a retry or the next planet does not show it again.
void AddSavingOffNotice(eng::World& world, const std::string& reason) {
  for (const auto& root : world.roots())
    if (root->name == kSavingOffNotice) return;
  SceneObject* notice = world.CreateObject(kSavingOffNotice);
  auto* canvas = notice->AddComponent<eng::Canvas>();
  canvas->referenceResolution = {540, 960};
  canvas->sortingOrder = 20;
  auto* rt = notice->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  notice->AddComponent<SavingOffNotice>();
  world.DontDestroyOnLoad(notice);

  const std::string text = Wrap("Saving is off: " + reason, 44);
  const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  eng::Image* plate = AddImage(world, notice, "Plate", "rounded", {0.5f, 0}, {0, 24}, {510, 16 + 26 * lines}, kShade, {0.5f, 0});
  plate->raycastTarget = false;
  eng::Text* label = AddText(world, plate->gameObject(), "Text", text, 20, {0.5f, 0.5f}, {0, 0}, {490, 26 * lines},
                             eng::TextAlign::MiddleCenter, {1, 0.85f, 0.6f, 1});
  if (auto* tweens = world.GetSystem<eng::TweenSystem>()) {
    tweens->Fade(label, 0, 1).SetDelay(kSavingOffNoticeSeconds - 1).SetRealtime();
    tweens->Fade(plate, 0, 1).SetDelay(kSavingOffNoticeSeconds - 1).SetRealtime().OnComplete([ref = eng::Ref<SceneObject>(notice)] {
      if (SceneObject* n = ref.get()) n->SetActive(false);
    });
  }
}

}  // namespace

eng::Template ScorePopUpTemplate() {
  return eng::Template("Score Pop Up", [](SceneObject& root) {
    eng::World& world = root.world();
    auto* canvas = root.AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    canvas->sortingOrder = 10;
    auto* rt = root.AddComponent<eng::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // "+1" rises from under the crystal counter and fades out within the pop-up's 2 seconds.
    eng::Text* label = AddText(world, &root, "Plus One", "+1", 40, {1, 1}, {-80, -180}, {120, 56}, eng::TextAlign::MiddleCenter,
                               {0.8f, 0.6f, 1, 1});
    if (auto* tweens = world.GetSystem<eng::TweenSystem>()) {
      auto* rect = label->gameObject()->GetComponent<eng::RectTransform>();
      tweens->MoveAnchored(rect, rect->anchoredPosition + vec2(0, 50), 1.2f).SetEase(eng::Ease::OutSine);
      tweens->Fade(label, 0, 0.8f).SetDelay(0.9f);
    }
    AddCrystalFlight(world, &root, {-80, -180}, kCrystalIcon);
  });
}

PlanetInterface BuildInterface(eng::World& world, const PlanetTuning& t) {
  PlanetInterface ui;
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>()->referenceResolution = {540, 960};
  auto* rt = canvas->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};

  // The joystick comes first, so every menu is drawn over it.
  ui.joystick = AddPanel(world, canvas, "Joystick");
  ui.joystickBase = AddImage(world, ui.joystick, "Base", "joystick_base", {0, 0}, {0, 0}, vec2(t.joystick.baseSize), {1, 1, 1, 0.55f});
  ui.joystickKnob = AddImage(world, ui.joystick, "Knob", "knob", {0, 0}, {0, 0}, vec2(t.joystick.knobSize), {1, 1, 1, 0.9f});

  ui.tapControls = BuildTapControls(world, t, canvas);

  ui.startMenu = AddPanel(world, canvas, "Start Menu");
  AddText(world, ui.startMenu, "Tap To Play", "Tap to play", 46, {0.5f, 0.2f}, {0, 0}, {440, 80}, eng::TextAlign::MiddleCenter);

  ui.inGameMenu = AddPanel(world, canvas, "In Game Menu");
  ui.levelLabel = AddText(world, ui.inGameMenu, "Level Label", "", 34, {0.5f, 1}, {0, -52}, {320, 56}, eng::TextAlign::MiddleCenter);
  ui.counters.push_back(AddCounter(world, ui.inGameMenu, "Coal Counter", "coal", {0, 1}, {16, -96}, ResourceType::Coal));
  ui.counters.push_back(AddCounter(world, ui.inGameMenu, "Iron Counter", "iron", {0, 1}, {16, -160}, ResourceType::Iron));
  ui.counters.push_back(AddCounter(world, ui.inGameMenu, "Battery Counter", "battery", {0, 1}, {16, -224}, ResourceType::Battery));
  const ResourceUI crystals = AddCounter(world, ui.inGameMenu, "Crystal Counter", "crystal", {1, 1}, kCrystalCounter);
  ui.crystalCounter = crystals.uiReference.get();
  ui.crystalAmount = crystals.resourceAmount.get();
  ui.pauseButton = AddButton(world, ui.inGameMenu, "Pause Button", "II", {1, 1}, {-48, -48}, {64, 64}, 30);

  ui.shopPanels = BuildShopPanels(world, canvas);  // under the menus
  BuildEarnings(world, canvas, ui.startMenu);

  ui.pausePanel = AddEndMenu(world, canvas, "Pause Menu", "Paused", "Continue", &ui.resumeButton);
  if (eng::kDesktopBuild) ui.quitButton = AddButton(world, ui.pausePanel, "Quit Button", "Quit", {0.5f, 0.24f}, {0, 0}, {300, 96});
  ui.winMenu = AddEndMenu(world, canvas, "Win Menu", "Planet reached!", "Continue", &ui.continueButton);
  ui.winReward = AddText(world, ui.winMenu, "Reward", "", 36, {0.5f, 0.56f}, {0, 0}, {440, 60}, eng::TextAlign::MiddleCenter);
  ui.gameOverMenu = AddEndMenu(world, canvas, "Game Over Menu", "Launch failed", "Retry", &ui.retryButton);
  ui.pausePanel->SetActive(false);

  AddInterfaceMotion(world, canvas, ui);
  if (const eng::PrefStore* prefs = world.prefs(); prefs && !prefs->notStoredReason().empty())
    AddSavingOffNotice(world, prefs->notStoredReason());
  return ui;
}

}  // namespace game
