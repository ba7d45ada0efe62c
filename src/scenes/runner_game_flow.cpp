// The runner's managers: game state and menus, reloads, the level counter, score and coins, the
// race bar and the win confetti; the drag input bound to the crowd and the menus' buttons.
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/to_load_level_checker.h"
#include "kits/ui_fx/ui_confetti.h"
#include "core/ui_manager.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/progress_bar_manager.h"
#include "kits/runner/runner_keys.h"
#include "kits/stacking/score_manager.h"
#include "kits/stacking/stack_manager.h"
#include "player/slide.h"
#include "scenes/runner_scene.h"
#include "scenes/scene_parts.h"

namespace game {

namespace {

using eng::SceneObject;
using eng::vec3;
using eng::vec4;
using scene::Bind;

// Bursts over the finish, seen from the chase camera.
std::vector<eng::Ref<eng::ParticleSystem>> Confetti(eng::World& world, SceneObject* leader) {
  std::vector<eng::Ref<eng::ParticleSystem>> systems;
  const vec4 colors[] = {{1, 0.35f, 0.45f, 1}, {1, 0.85f, 0.25f, 1}, {0.35f, 0.8f, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    SceneObject* o = scene::Child(world, leader, "Confetti", {(static_cast<float>(i) - 1) * 1.6f, 2.2f, 3});
    auto* particles = o->AddComponent<eng::ParticleSystem>();
    particles->color = colors[i];
    particles->burst = 70;
    particles->rate = 0;
    particles->loop = false;
    particles->lifetime = 1.6f;
    particles->speed = 3.5f;
    particles->size = 0.09f;
    systems.emplace_back(particles);
  }
  return systems;
}

}  // namespace

void BuildRunnerGameFlow(eng::World& world, const RunnerTuning& t, const RunnerInterface& ui, const RunnerCrowd& crowd,
                         const RunnerMaterials& /*m*/) {
  SceneObject* game = world.CreateObject("Game");
  auto* gm = game->AddComponent<GameManager>();
  gm->startMenu = ui.startMenu;
  gm->inGameMenu = ui.inGameMenu;
  gm->winMenu = ui.winMenu;
  gm->gameOverMenu = ui.gameOverMenu;
  auto* uiManager = game->AddComponent<UIManager>();

  auto* level = game->AddComponent<LevelManager>();
  level->levelKey = runner_keys::kLevel.name;
  level->reachedLevelKey = runner_keys::kReachedLevel.name;
  level->levelCounterDisplay = ui.levelLabel;
  level->levelCheckerTemplate =
      eng::Template("Level Checker", [](SceneObject& root) { root.AddComponent<ToLoadLevelChecker>(); });

  auto* score = game->AddComponent<ScoreManager>();
  score->winDisplayScore = ui.winScore;
  score->failDisplayScore = ui.failScore;
  score->displayCoins = ui.coinsLabel;
  score->canvas = ui.canvas;
  score->scorePopUpTemplate = PointPopUpTemplate();

  auto* bar = game->AddComponent<ProgressBarManager>();
  bar->progressFill = ui.raceFill;
  bar->playerIndicator = ui.playerMarker;
  bar->botIndicators.assign(ui.botMarkers.begin(), ui.botMarkers.end());
  bar->minPosX = ui.markerMinX;
  bar->maxPosX = ui.markerMaxX;

  game->AddComponent<UIConfetti>()->confettiParticles = Confetti(world, crowd.leader);

  // The drag steers the crowd's leader.
  auto* slide = game->AddComponent<Slide>();
  slide->minTouchDistance = 0.5f;
  slide->maxTouchDistance = 200;
  eng::Ref<FormationManager> formation(crowd.formation);
  slide->slideEvent.Subscribe([formation](vec3 dir) {
    if (formation) formation->Slide(dir);
  });

  // The end of the level: the crowd that made it scores a point each, the bricks carried are the
  // bonus; the points and the bonus go into the coins as the menu shows them.
  eng::Ref<StackManager> stack(crowd.leader->GetComponent<StackManager>());
  eng::Ref<ScoreManager> scoreRef(score);
  eng::Ref<ProgressBarManager> barRef(bar);
  const int bonusPerBrick = t.stack.bonusPerBrick;
  gm->winEvent.Subscribe([formation, stack, scoreRef, barRef, bonusPerBrick] {
    if (barRef) barRef->PlayerFinished();
    if (!scoreRef) return;
    if (formation) scoreRef->AddScore(formation->GetCount());
    if (stack) scoreRef->SetBonus(static_cast<int>(std::min<long long>(1LL * stack->BrickCount() * bonusPerBrick, 1 << 30)));
    scoreRef->DisplayScore();
    if (scoreRef->displayCoins) scoreRef->displayCoins->text = std::to_string(scoreRef->coins);
  });
  // The coin count shows what was banked, at once.
  Bind(gm->gameOverEvent, score, [](ScoreManager& s) {
    s.DisplayScore();
    if (s.displayCoins) s.displayCoins->text = std::to_string(s.coins);
  }, "The score");

  // Next raises the level and reloads; the stored level picks the next track.
  Bind(ui.nextButton->onClick, level, [](LevelManager& l) { l.NextLevel(); }, "Next");
  Bind(level->levelAdvancedEvent, uiManager, [](UIManager& u) { u.Retry(); }, "Next");
  Bind(ui.retryButton->onClick, uiManager, [](UIManager& u) { u.Retry(); }, "Retry");
}

}  // namespace game
