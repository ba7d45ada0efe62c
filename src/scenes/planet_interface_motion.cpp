// The interface's motion: the pulsing "Tap to play", the end menus' entrances (the win title's
// pop, its badge's ring filling round a turning crystal, the game-over title's drop and wobble,
// the buttons sliding up), the crystals of a pick-up flying to the money counter, and the canvas
// drawn through the main camera. All of it counts real time: the end menus come while the game
// is frozen.
#include "core/game_manager.h"
#include "engine/image.h"
#include "kits/ui_fx/setup_canvas.h"
#include "kits/ui_fx/ui_fade_in_motion.h"
#include "kits/ui_fx/ui_pop_and_move_to_pos.h"
#include "kits/ui_fx/ui_position_animation.h"
#include "kits/ui_fx/ui_rotate.h"
#include "kits/ui_fx/ui_scaling_animation.h"
#include "kits/ui_fx/ui_tween_color.h"
#include "kits/ui_fx/ui_tween_fill_amount.h"
#include "kits/ui_fx/ui_tween_position.h"
#include "kits/ui_fx/ui_tween_rotation.h"
#include "kits/ui_fx/ui_tween_scale.h"
#include "scenes/planet_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::Ease;
using eng::SceneObject;
using eng::vec2;
using eng::vec3;
using eng::vec4;

constexpr vec4 kBadgeRing{1, 0.82f, 0.3f, 0.9f};

// Gently larger and warmer, and back, for as long as the start menu shows.
void PulseTapToPlay(SceneObject* label) {
  auto* scale = label->AddComponent<UITweenScale>();
  scale->playOnStart = true;
  scale->startKeyframe.targetScale = vec3(1);
  UITweenerScaleKeyframe grow{vec3(1.08f), Ease::InOutSine, 0, 0.7f, false, true};
  UITweenerScaleKeyframe back{vec3(1), Ease::InOutSine, 0, 0.7f, true, true};
  scale->keyframes = {grow, back};
  // Started by the scale tweener on the same object.
  auto* color = label->AddComponent<UITweenColor>();
  color->startKeyframe.targetColor = vec4(1);
  UITweenerColorKeyframe warm{{1, 0.88f, 0.55f, 1}, Ease::InOutSine, 0, 0.7f, false, true};
  UITweenerColorKeyframe white{vec4(1), Ease::InOutSine, 0, 0.7f, true, true};
  color->keyframes = {warm, white};
}

// The title swells from nothing past its size and settles.
void PopTitle(SceneObject* title) {
  title->SetLocalScale(vec3(0));
  auto* pop = title->AddComponent<UIScalingAnimation>();
  pop->targetScaleList = {{vec3(1.15f), 5}, {vec3(1), 1.5f}};
}

// The button rises into place from below the screen's edge.
void SlideUp(SceneObject* button, float from) {
  auto* slide = button->AddComponent<UIFadeInMotion>();
  slide->startOffset = {0, -from};
  slide->motionSpeed = 1400;
}

// A ring that fills round a slowly turning crystal, above the win menu's title.
void AddWinBadge(eng::World& world, SceneObject* winMenu) {
  eng::Image* ring = scene::AddImage(world, winMenu, "Badge Ring", "circle", {0.5f, 0.8f}, {0, 0}, {150, 150}, kBadgeRing);
  ring->raycastTarget = false;
  ring->fillMethod = eng::FillMethod::Radial360;
  ring->fillOrigin = 2;
  auto* fill = ring->gameObject()->AddComponent<UITweenFillAmount>();
  fill->startKeyframe.targetFillAmount = 0;
  fill->keyframes = {{1, Ease::OutSine, 0.15f, 0.9f, false, true}};
  eng::Image* hole = scene::AddImage(world, ring->gameObject(), "Badge", "circle", {0.5f, 0.5f}, {0, 0}, {124, 124},
                                     {0.1f, 0.11f, 0.2f, 1});
  hole->raycastTarget = false;
  eng::Image* crystal = scene::AddImage(world, hole->gameObject(), "Crystal", "crystal", {0.5f, 0.5f}, {0, 0}, {84, 84});
  crystal->raycastTarget = false;
  crystal->gameObject()->AddComponent<UIRotate>()->zRotationSpeed = 40;
}

// The failed launch's title falls in from above the screen and wobbles to a stop.
void DropAndWobble(SceneObject* title) {
  auto* rect = title->GetComponent<eng::RectTransform>();
  const vec2 place = rect->anchoredPosition;
  auto* drop = title->AddComponent<UITweenPosition>();
  drop->startKeyframe.targetPosition = place + vec2(0, 420);
  UITweenerPositionKeyframe fall;
  fall.targetPosition = place;
  fall.tweenEase = Ease::OutBounce;
  fall.duration = 0.7f;
  fall.useUnscaledTime = true;
  // A small shudder where it lands, a little different every time.
  UITweenerPositionKeyframe shudder = fall;
  shudder.randomizePositionX = 6;
  shudder.tweenEase = Ease::OutQuad;
  shudder.duration = 0.08f;
  UITweenerPositionKeyframe settle = fall;
  settle.tweenEase = Ease::OutQuad;
  settle.duration = 0.1f;
  drop->keyframes = {fall, shudder, settle};
  // Started with the drop.
  auto* wobble = title->AddComponent<UITweenRotation>();
  wobble->startKeyframe.targetRotation = {0, 0, -9};
  wobble->keyframes = {{{0, 0, 6}, Ease::InOutSine, 0.6f, 0.16f, false, true},
                       {{0, 0, -3}, Ease::InOutSine, 0, 0.14f, false, true},
                       {{0, 0, 0}, Ease::InOutSine, 0, 0.12f, false, true}};
}

}  // namespace

void AddCrystalFlight(eng::World& world, SceneObject* popUp, vec2 from, vec2 counterIcon) {
  SceneObject* group = world.CreateObject("Crystals", popUp);
  scene::AddRect(group, {1, 1}, {0, 0}, {0, 0});
  auto* burst = group->AddComponent<UIPopAndMoveToPos>();
  burst->minX = from.x - 50, burst->maxX = from.x + 50;
  burst->minY = from.y - 30, burst->maxY = from.y + 40;
  for (int i = 0; i < 5; ++i) {
    eng::Image* coin = scene::AddImage(world, group, "Crystal", "crystal", {0.5f, 0.5f}, from, {30, 30});
    coin->raycastTarget = false;
    auto* flight = coin->gameObject()->AddComponent<UIPositionAnimation>();
    flight->startDeley = 0.25f + 0.06f * static_cast<float>(i);
    flight->targetPosList = {{counterIcon, 700}};
  }
}

void AddInterfaceMotion(eng::World& world, SceneObject* canvas, const PlanetInterface& ui) {
  auto* setup = canvas->AddComponent<SetupCanvas>();
  setup->canvas = canvas->GetComponent<eng::Canvas>();
  setup->uiCamTag = "MainCamera";

  if (SceneObject* tap = ui.startMenu->FindChild("Tap To Play")) PulseTapToPlay(tap);
  if (SceneObject* title = ui.winMenu->FindChild("Title")) PopTitle(title);
  AddWinBadge(world, ui.winMenu);
  if (ui.continueButton) SlideUp(ui.continueButton->gameObject(), 420);
  if (SceneObject* title = ui.gameOverMenu->FindChild("Title")) DropAndWobble(title);
  if (ui.retryButton) SlideUp(ui.retryButton->gameObject(), 420);
}

void PlayMenuEntrances(GameManager* gm, const PlanetInterface& ui) {
  // The menus stand in the scene from its start, hidden: their keyframed entrances, which play
  // once, wait for the end of the level.
  auto bind = [](eng::Event<>& event, SceneObject* o) {
    if (auto* tweener = o ? o->GetComponent<UITweener>() : nullptr)
      event.Subscribe([ref = eng::Ref<UITweener>(tweener)] {
        if (ref) ref->Play();
      });
  };
  bind(gm->winEvent, ui.winMenu->FindChild("Badge Ring"));
  bind(gm->gameOverEvent, ui.gameOverMenu->FindChild("Title"));
}

}  // namespace game
