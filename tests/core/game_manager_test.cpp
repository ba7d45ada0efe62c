/*
 * Plays the game flow from start-up through play to a win or a game over, and checks the state,
 * the visible menu, the time scale and the events. The fixture tests call Begin to load the scene
 * and run its first frame, and a tap away from the interface then starts play. The managers are
 * reached through their static instances, which belong to the current scene, so pointers and
 * subscriptions have to be taken again after a load. A game over sets the time scale to 0 and a
 * reload does not restore it. The reference test at the end builds a world of its own for each
 * case instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "flow_scene.h"

using namespace game;
using flowtest::FlowTest;
using flowtest::kOffInterface;
using flowtest::kOnButton;

namespace {

// Compares the active flag of all four menus with whether that menu is the given one, so it fails
// both when a second menu is up and when the expected one is down.
bool OnlyActive(const GameManager& g, const eng::Ref<eng::SceneObject>& menu) {
  for (const auto* m : {&g.startMenu, &g.inGameMenu, &g.winMenu, &g.gameOverMenu})
    if ((*m)->activeSelf() != (*m == menu)) return false;
  return true;
}

// Sees the scene as the components of start-up step 9 do.
struct StartUpProbe : eng::Component {
  // The flags start as false, so a probe whose Start never ran fails the test.
  bool levelLoaded = false, moneyLoaded = false, startMenuShown = false, loopSubscribed = false, progressLoaded = false;
  void Start() override {
    levelLoaded = LevelManager::instance->GetCurrentLevel() == 2;
    moneyLoaded = MoneyManager::instance->Money() == 40;
    startMenuShown = OnlyActive(*GameManager::instance, GameManager::instance->startMenu);
    // The event must have exactly one subscriber by now. None would mean the gameplay loop has not
    // started yet.
    loopSubscribed = GameManager::instance->gameStartedEvent.size() == 1;
    progressLoaded = ProgressManager::instance->loaded();
  }
};

}  // namespace

TEST_F(FlowTest, StartUpRunsInTheFixedOrderWhateverTheCreationOrder) {
  // The values are stored before Begin because the managers read them while starting. Both differ
  // from the 0 that an empty store gives, so a probe that ran before the load would see the
  // difference.
  store.SetInt("Level", 2);
  store.SetInt("Money", 40);
  StartUpProbe* probe = nullptr;
  // Created before every manager, yet it starts after all of them.
  scene.first = [&](eng::World& w) { probe = w.CreateObject("Probe")->AddComponent<StartUpProbe>(); };
  Begin();
  EXPECT_TRUE(probe->levelLoaded);
  EXPECT_TRUE(probe->moneyLoaded);
  EXPECT_TRUE(probe->startMenuShown);
  EXPECT_TRUE(probe->loopSubscribed);
  EXPECT_TRUE(probe->progressLoaded);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Start);
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Not_Started);
  EXPECT_EQ(log.CountContaining("Reload scripts! - Ctrl + R"), 1);
}

TEST_F(FlowTest, TapOnTheInterfaceDoesNotStartPlayTapOutsideDoes) {
  Begin();
  Tap(kOnButton);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Start);
  Tap(kOffInterface);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
  EXPECT_TRUE(OnlyActive(gm(), gm().inGameMenu));
  EXPECT_EQ(GameplayLoop::instance->GetGameplayState(), GameplayState::Resource_Collecting);
}

TEST_F(FlowTest, OnATouchScreenTheFirstFingerIsTested) {
  world.input().SetTouchSupported(true);
  Begin();
  // The finger ids are 3 and 4, so code that looked for id 0 instead of the first touch would miss
  // both.
  world.input().TouchDown(3, kOnButton);
  world.Frame(kDt);
  world.input().TouchUp(3);
  world.Frame(kDt);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Start);
  world.input().TouchDown(4, kOffInterface);
  world.Frame(kDt);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
}

TEST_F(FlowTest, StartingTwiceStartsOnce) {
  Begin();
  int starts = 0;
  gm().GetStartGameEvent().Subscribe([&] { ++starts; });
  Tap(kOffInterface);
  Tap(kOffInterface);
  gm().StartGame();
  EXPECT_EQ(starts, 1);
}

TEST_F(FlowTest, TheFirstEndHoldsAndTheSecondDoesNothing) {
  struct Case {
    const char* name;
    bool winFirst;
  };
  Begin();
  for (const Case& c : {Case{"win then game over", true}, Case{"game over then win", false}}) {
    SCOPED_TRACE(c.name);
    // The time scale outlives a scene load, so each case sets it itself and does not depend on how
    // the case before it ended.
    world.SetTimeScale(1);
    world.LoadSceneNow(0);
    world.Frame(kDt);
    Tap(kOffInterface);
    // The load above made new managers with new events, so the counters have to subscribe after
    // it, once per case.
    int wins = 0, overs = 0;
    gm().GetWinEvent().Subscribe([&] { ++wins; });
    gm().GetGameOverEvent().Subscribe([&] { ++overs; });
    int launchesFailed = 0;
    bool gameOverMenuUp = false;
    // Reads the menu inside the handler, which fixes the order: the game over menu is already
    // shown when the event is raised.
    gm().launchFailedEvent.Subscribe([&] {
      ++launchesFailed;
      gameOverMenuUp = gm().gameOverMenu->activeSelf();
    });
    auto* confetti = UIConfetti::instance->confettiParticles[0].get();
    if (c.winFirst) {
      gm().Win();
      gm().GameOver();
      EXPECT_EQ(gm().CurrentGameState(), GameState::Win);
      EXPECT_TRUE(OnlyActive(gm(), gm().winMenu));
      EXPECT_EQ(world.timeScale(), 1);  // the rocket keeps flying behind the win menu
    } else {
      gm().GameOver();
      gm().Win();
      EXPECT_EQ(gm().CurrentGameState(), GameState::GameOver);
      EXPECT_TRUE(OnlyActive(gm(), gm().gameOverMenu));
      EXPECT_EQ(world.timeScale(), 0);
    }
    EXPECT_EQ(wins, c.winFirst ? 1 : 0);
    EXPECT_EQ(overs, c.winFirst ? 0 : 1);
    EXPECT_EQ(launchesFailed, overs);
    EXPECT_EQ(gameOverMenuUp, !c.winFirst);
    // The confetti belongs to the win alone. A late Win after a game over must not play it.
    EXPECT_EQ(confetti->playCount(), c.winFirst ? 1 : 0);
  }
}

TEST_F(FlowTest, ADelayedWinAfterAGameOverIsIgnored) {
  Begin();
  Tap(kOffInterface);
  int wins = 0;
  gm().GetWinEvent().Subscribe([&] { ++wins; });
  gm().DelayWin(3);
  RunSeconds(1);
  gm().GameOver();
  // The win was due after 3 s and 4 s have passed by the end of this run, so the delay has
  // certainly run out and the game over state is what stopped it.
  RunSeconds(3);  // real time runs on although the game over froze game time
  EXPECT_EQ(gm().CurrentGameState(), GameState::GameOver);
  EXPECT_EQ(wins, 0);
}

TEST_F(FlowTest, DelayedEndsCountRealTime) {
  Begin();
  Tap(kOffInterface);
  // The pause sets the time scale to 0, so a delay counted in game time would never end.
  gm().Pause();
  gm().DelayGameOver(1);
  // 0.9 s is 45 frames and leaves the delay of 1 s open; the 10 frames below bring it to 1.1 s.
  RunSeconds(0.9);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
  RunSeconds(0.2);
  EXPECT_EQ(gm().CurrentGameState(), GameState::GameOver);
}

TEST_F(FlowTest, AfterGameOverAndRetryTheWorldStaysFrozenUntilTheNextTap) {
  Begin();
  Tap(kOffInterface);
  gm().GameOver();
  UIManager::instance->Retry();
  world.Frame(kDt);  // the reload
  world.Frame(kDt);  // the new scene's start-up
  EXPECT_EQ(gm().CurrentGameState(), GameState::Start);
  EXPECT_EQ(world.timeScale(), 0);
  log.Clear();
  const double frozenAt = world.time().time;
  // 30 s would be enough for three automatic saves if the save timer ran on real time.
  RunSeconds(30);
  EXPECT_EQ(world.time().time, frozenAt);
  EXPECT_EQ(log.CountContaining("Saving data..."), 0);

  Tap(kOffInterface);
  EXPECT_EQ(gm().CurrentGameState(), GameState::Play);
  EXPECT_EQ(world.timeScale(), 1);
  // The tap's own frames and these 9.9 s together stay just under the 10 s save interval, and the
  // next 0.2 s passes it.
  RunSeconds(9.9);
  EXPECT_EQ(log.CountContaining("Saving data..."), 0);
  RunSeconds(0.2);
  EXPECT_EQ(log.CountContaining("Saving data..."), 1);
}

TEST_F(FlowTest, PauseAndContinueSetTheTimeScale) {
  Begin();
  Tap(kOffInterface);
  gm().Pause();
  EXPECT_EQ(world.timeScale(), 0);
  gm().Continue();
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(FlowTest, RocketLaunchSwapsTheRoverForTheTapControl) {
  Begin();
  Tap(kOffInterface);
  GameplayLoop& loop = *GameplayLoop::instance;
  // The swap of the controls has to work with a null argument as well.
  loop.RocketLaunch(nullptr);
  EXPECT_EQ(loop.GetGameplayState(), GameplayState::Rocket_Launch);
  EXPECT_FALSE(loop.rover->activeSelf());
  EXPECT_FALSE(loop.joystickController->activeSelf());
  EXPECT_TRUE(loop.tapController->activeSelf());
}

// A reference the scene left empty costs one warning where it is needed, and nothing else.
TEST(FlowReferencesTest, AMissingSceneReferenceWarnsOnce) {
  struct Case {
    const char* name;
    std::function<void(eng::World&)> remove;
    std::function<void()> use;
    const char* warning;
  };
  auto managers = [](eng::World& w) { return w.Find("Managers"); };
  // The remove step runs as the scene's last build step, after the reference was set and before
  // the managers start. The level label is needed at start-up, so its use step is empty. The flow
  // scene never sets a money counter, so that case has nothing to remove.
  const Case cases[] = {
      {"joystick", [&](eng::World& w) { managers(w)->GetComponent<GameplayLoop>()->joystickController = nullptr; },
       [] { GameplayLoop::instance->RocketLaunch(nullptr); }, "no joystick"},
      {"rover", [&](eng::World& w) { managers(w)->GetComponent<GameplayLoop>()->rover = nullptr; },
       [] { GameplayLoop::instance->RocketLaunch(nullptr); }, "no rover"},
      {"tap controller", [&](eng::World& w) { managers(w)->GetComponent<GameplayLoop>()->tapController = nullptr; },
       [] { GameplayLoop::instance->RocketLaunch(nullptr); }, "no tap controller"},
      {"level label", [&](eng::World& w) { managers(w)->GetComponent<LevelManager>()->levelCounterDisplay = nullptr; },
       [] {}, "no level label"},
      {"money counter", [](eng::World&) {}, [] { UIManager::instance->EnabledCrystalsUI(true); }, "no money counter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::World w;
    eng::MemoryPrefStore prefs;
    w.SetPrefs(&prefs);
    w.AddSystem<eng::UISystem>(w);
    flowtest::FlowScene s;
    s.extra = c.remove;
    w.AddScene({"Planet", [&](eng::World& world) { s.Build(world); }});
    // Starts capturing before the load, so that warnings given at start-up are counted too.
    eng::LogCapture capture;
    w.LoadSceneNow(0);
    w.Frame(0.02f);
    c.use();
    // One more frame gives a repeated warning the chance to appear before the count.
    w.Frame(0.02f);
    EXPECT_EQ(capture.CountContaining(c.warning), 1);
  }
}
