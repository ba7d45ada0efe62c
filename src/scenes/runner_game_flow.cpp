// The runner's managers: game state and menus, reloads, the level counter, score and coins, the
// race bar and the win confetti; the drag input bound to the crowd and the menus' buttons.
#include "core/game_manager.h"
#include "engine/outline.h"
#include "core/level_manager.h"
#include "core/money_manager.h"
#include "core/save_load_manager.h"
#include "core/to_load_level_checker.h"
#include "kits/ui_fx/ui_confetti.h"
#include "core/ui_manager.h"
#include "kits/runner/formation_manager.h"
#include "kits/runner/progress_bar_manager.h"
#include "kits/runner/runner_keys.h"
#include "kits/stacking/level_select_screen.h"
#include "kits/stacking/score_manager.h"
#include "kits/stacking/skin_manager.h"
#include "kits/stacking/stacking_keys.h"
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

  // One coin balance: the points banked at the end of a level and the wallet the skins are paid
  // from are the same stored coins.
  auto* wallet = game->AddComponent<MoneyManager>();
  wallet->moneyKey = stacking_keys::kCoins.name;
  wallet->moneyDisplay = ui.coinsLabel;
  game->AddComponent<SaveLoadManager>();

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
  // The score banks into the balance as the wallet holds it now (skins may have been bought since
  // the level started), and the wallet takes the new balance, which its label shows.
  eng::Ref<MoneyManager> walletRef(wallet);
  auto bank = [scoreRef, walletRef] {
    if (!scoreRef) return;
    if (walletRef) scoreRef->coins = walletRef->Money();
    scoreRef->DisplayScore();
    if (walletRef) walletRef->ChangeMoney(scoreRef->coins - walletRef->Money());
  };
  gm->winEvent.Subscribe([formation, stack, scoreRef, barRef, bonusPerBrick, bank] {
    if (barRef) barRef->PlayerFinished();
    if (!scoreRef) return;
    if (formation) scoreRef->AddScore(formation->GetCount());
    if (stack) scoreRef->SetBonus(static_cast<int>(std::min<long long>(1LL * stack->BrickCount() * bonusPerBrick, 1 << 30)));
    bank();
  });
  gm->gameOverEvent.Subscribe(bank);

  // The skins: bought with coins, worn by every follower, the counter's badge in their colour.
  auto* skins = game->AddComponent<SkinManager>();
  skins->skinPrice = t.shop.skinPrice;
  for (const RunnerSkin& skin : kRunnerSkins) skins->skins.push_back({skin.name, "circle", false, skin.color});
  for (eng::Button* b : ui.skinButtons) {
    skins->skinShopButtons.emplace_back(b);
    skins->skinShopOutlines.emplace_back(b->gameObject()->GetComponent<eng::Outline>());
  }
  skins->formationManager = [formation](eng::vec4 c) {
    if (formation) formation->SetDisplayColor(c);
  };
  skins->buySkinBtn = ui.buySkinButton;
  skins->whiteText = ui.buySkinText;
  skins->dollarText = ui.buySkinPrice;
  skins->attentionIcon = ui.skinAttention;
  skins->lockerImage = "rounded";
  Bind(ui.buySkinButton->onClick, skins, [](SkinManager& s) { s.UnlockNewSkin(); }, "Unlock");
  eng::Ref<SceneObject> shop(ui.skinShop), levels(ui.levelSelect);
  auto toggle = [uiManager](eng::Ref<SceneObject> panel) {
    return [uiManager = eng::Ref<UIManager>(uiManager), panel] {
      if (uiManager && panel) uiManager->ToggleMenu(panel.get());
    };
  };
  ui.skinsButton->onClick.Subscribe(toggle(shop));
  ui.closeSkinShop->onClick.Subscribe(toggle(shop));
  ui.levelsButton->onClick.Subscribe(toggle(levels));
  ui.closeLevelSelect->onClick.Subscribe(toggle(levels));
  auto* select = ui.levelSelect->GetComponent<LevelSelectScreen>();
  select->reachedLevelKey = runner_keys::kReachedLevel.name;
  select->levelButtonsHolderMaxY = ui.levelButtonsHeight;

  // Next raises the level and reloads; the stored level picks the next track.
  Bind(ui.nextButton->onClick, level, [](LevelManager& l) { l.NextLevel(); }, "Next");
  Bind(level->levelAdvancedEvent, uiManager, [](UIManager& u) { u.Retry(); }, "Next");
  Bind(ui.retryButton->onClick, uiManager, [](UIManager& u) { u.Retry(); }, "Retry");
}

}  // namespace game
