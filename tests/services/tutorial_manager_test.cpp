#include "services/tutorial_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildings/building_scene.h"
#include "core/game_manager.h"
#include "core/progress_manager.h"
#include "engine/camera.h"
#include "engine/rect_transform.h"
#include "engine/virtual_camera.h"
#include "player/camera_controller.h"

using game::ResourceType;

namespace {

// The twelve active flags, "main spots | shop spots | main buildings | shops" as 0/1.
std::string Flags(const test_buildings::BuildingTest::Shown& s) {
  std::string out;
  for (const bool* group : {s.mainSpots, s.shopSpots, s.mainBuildings, s.shops}) {
    if (!out.empty()) out += " ";
    for (int i = 0; i < 3; ++i) out += group[i] ? '1' : '0';
  }
  return out;
}

// Reads the tutorial stage in its Start, among the components that start after the progress
// load, as the developer controls do; may switch the tutorial off there.
class StartProbe final : public eng::Component {
 public:
  int seenStage = -1;
  bool disableTutorial = false;
  void Start() override {
    seenStage = game::TutorialManager::instance->TutorialLevel();
    if (disableTutorial) game::TutorialManager::instance->tutorialEnabled = false;
  }
};

// The building planet with the game manager (the start of play), a camera rig the tutorial's
// showcase moves, the showcase point and a probe of the start-up after the load.
class TutorialTest : public test_buildings::BuildingTest {
 protected:
  // Builds run before the managers wake, so the objects are found by name.
  TutorialTest() {
    extra = [this](eng::World& w) {
      eng::SceneObject* flow = w.CreateObject("Flow");
      flow->AddComponent<game::GameManager>();
      eng::SceneObject* cameras = w.CreateObject("Cameras");
      auto* controller = cameras->AddComponent<game::CameraController>();
      eng::SceneObject* rig = w.CreateObject("Rig 0", cameras);
      rig->AddComponent<eng::VirtualCamera>()->follow = w.Find("Rover");
      controller->cameras.push_back(rig);
      eng::SceneObject* mine = w.CreateObject("Mine Showcase");
      mine->SetPosition(eng::vec3(0, 0, 20));
      w.Find("Managers")->GetComponent<game::TutorialManager>()->mineShowcaseCameraTarget = mine;
      probe = w.CreateObject("Probe")->AddComponent<StartProbe>();
      probe->disableTutorial = disableAfterLoad;
    };
  }

  void StartPlay() { game::GameManager::instance->StartGame(); }

  static eng::SceneObject& panel(int i) { return *tutorial().tutorialMenus[static_cast<std::size_t>(i)]; }
  // The panels switched on, as "0100000".
  static std::string Panels() {
    std::string out;
    for (int i = 0; i < 7; ++i) out += panel(i).activeSelf() ? '1' : '0';
    return out;
  }
  static eng::SceneObject* cameraFollows() {
    return game::CameraController::instance->cameras[0]->GetComponent<eng::VirtualCamera>()->follow.get();
  }
  static bool arrowShown() { return tutorial().tutorialArrow->activeSelf(); }
  static bool markerShown() { return tutorial().generatorStockArrow->activeSelf(); }
  static bool countersShown() {
    for (const auto& r : game::UIManager::instance->resources)
      if (!r.uiReference->activeSelf()) return false;
    return game::UIManager::instance->crystalsUI->activeSelf();
  }

  StartProbe* probe = nullptr;
  bool disableAfterLoad = false;
};

struct StageCase {
  int stage;
  std::function<void(game::TutorialManager&)> shortOf;  // a report that does not complete the stage, or none
  std::function<void(game::TutorialManager&)> meet;     // the report that completes it
  // After the completion: the counters of its panel, the arrow's target (building spot index or
  // -1 for none), the marker, and the building spot that popped in (-1 none).
  std::string counters;
  int arrowSpot;
  bool marker;
  int poppedSpot;
};

std::string CounterTexts(int stage) {
  game::TutorialManager& t = *game::TutorialManager::instance;
  switch (stage) {
    case 0: return t.coalCollectedDisplay->text + " " + t.ironCollectedDisplay->text;
    case 3: return t.batteriesGeneratedDisplay->text;
    case 5: return t.batteriesInGeneratorDisplay->text + " " + t.ironInGeneratorDisplay->text;
    default: return "";
  }
}

// Each stage from its stored start: the report that completes it, the stage saved at once, the
// panels switched (the old one pops out in real time, then the new one pops in) and what the
// stage shows on completion.
TEST_F(TutorialTest, EachStageCompletesOnItsReportAndShowsTheNextPlace) {
  using T = game::TutorialManager;
  const StageCase cases[] = {
      {0, [](T& t) { t.MinedCoalAndIronComplete(12, 9); }, [](T& t) { t.MinedCoalAndIronComplete(13, 10); }, "10/10 10/10", 0,
       false, 0},
      {1, nullptr, [](T& t) { t.RocketBuildingPlaceComplete(); }, "", 1, false, 1},
      {2, nullptr, [](T& t) { t.BatteryGeneratorComplete(); }, "", -1, true, -1},
      {3, [](T& t) { t.CreateBatteriesComplete(9); }, [](T& t) { t.CreateBatteriesComplete(11); }, "10/10", 2, false, 2},
      {4, nullptr, [](T& t) { t.RocketModuleGeneratorComplete(); }, "", -1, false, -1},
      {5, [](T& t) { t.CreateRocketModuleComplete(25, 39); }, [](T& t) { t.CreateRocketModuleComplete(20, 40); },
       "20/20 40/40", -1, false, -1},
      {6, nullptr, [](T& t) { t.BuildRocketComplete(); }, "", -1, false, -1},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    store.DeleteAll();
    stage = c.stage;
    Begin();
    stage.reset();  // from here the tutorial's own saves count
    StartPlay();
    RunSeconds(0.5);
    ASSERT_EQ(Panels(), std::string(7, '0').replace(static_cast<std::size_t>(c.stage), 1, "1"));
    if (c.shortOf) {
      c.shortOf(tutorial());
      RunSeconds(0.1);
      EXPECT_EQ(tutorial().TutorialLevel(), c.stage);
    }
    tutorial().SetTutorialArrowTarget(world.Find("Launch Pad"));  // the handlers set or clear it
    c.meet(tutorial());
    EXPECT_EQ(tutorial().TutorialLevel(), c.stage + 1);
    EXPECT_EQ(store.GetInt("TutorialStage", -1), c.stage + 1);  // saved with the advance
    EXPECT_EQ(CounterTexts(c.stage), c.counters);
    EXPECT_EQ(tutorial().tutorialArrowTarget.get(), c.arrowSpot < 0 ? nullptr : manager().GetBuildingSpot(c.arrowSpot));
    EXPECT_EQ(arrowShown(), c.arrowSpot >= 0);
    EXPECT_EQ(markerShown(), c.marker);
    if (c.poppedSpot >= 0) {
      EXPECT_TRUE(Visible().mainSpots[c.poppedSpot]);
    }
    EXPECT_EQ(panel(c.stage).activeSelf(), true);  // pops out first
    RunSeconds(0.5);
    std::string shown(7, '0');
    if (c.stage + 1 < 7) shown[static_cast<std::size_t>(c.stage + 1)] = '1';
    EXPECT_EQ(Panels(), shown);
    if (c.poppedSpot >= 0) {
      EXPECT_EQ(manager().GetBuildingSpot(c.poppedSpot)->localScale(), eng::vec3(1));
    }
    if (c.stage == 0) {
      EXPECT_EQ(cameraFollows(), manager().GetBuildingSpot(0));  // the new spot, for 2 s
    }
    if (c.stage == 6) {
      EXPECT_TRUE(tutorial().IsComplete());
      EXPECT_EQ(Flags(Visible()), "000 111 111 000");
      EXPECT_TRUE(countersShown());
    } else {
      EXPECT_FALSE(countersShown());
    }
  }
}

// The counters follow every report, held to their goals; the completion needs both counts.
TEST_F(TutorialTest, MiningTwelveCoalAndNineIronLeavesTheFirstStageOpen) {
  stage = 0;
  Begin();
  StartPlay();
  Give(ResourceType::Coal, 12);
  Give(ResourceType::Iron, 9);
  EXPECT_EQ(tutorial().coalCollectedDisplay->text, "10/10");
  EXPECT_EQ(tutorial().ironCollectedDisplay->text, "9/10");
  EXPECT_EQ(tutorial().TutorialLevel(), 0);
  Give(ResourceType::Iron, 1);
  EXPECT_EQ(tutorial().TutorialLevel(), 1);
  EXPECT_TRUE(Visible().mainSpots[0]);
}

// The reports from the game's own components: building the battery generator at stage 2 starts
// it, which completes the stage; batteries collected from its pile complete stage 3.
TEST_F(TutorialTest, TheBuildingsAndItemsReportTheirStages) {
  batteryCooldown = 0.1f;
  stage = 2;
  Begin();
  stage.reset();
  StartPlay();
  Give(ResourceType::Coal, 30);
  mainSpot(1).Build();
  world.Frame(kDt);  // the generator's first frame
  EXPECT_EQ(tutorial().TutorialLevel(), 3);
  EXPECT_TRUE(markerShown());

  game::Stock& coalIn = input(batteryGenerator(), 0);
  for (int i = 0; i < 20; ++i) inventory().GetStock(ResourceType::Coal)->SendToStock(&coalIn);
  for (int moved = 0; moved < 10; ++moved) {
    while (output(batteryGenerator()).GetCount() == 0) world.Frame(kDt);
    output(batteryGenerator()).SendToStock(inventory().GetStock(ResourceType::Battery));
  }
  EXPECT_EQ(tutorial().batteriesGeneratedDisplay->text, "10/10");
  EXPECT_EQ(tutorial().TutorialLevel(), 4);
  EXPECT_FALSE(markerShown());
  EXPECT_TRUE(Visible().mainSpots[2]);
}

// The module generator's reporter hands the counts of its two input piles to the tutorial.
TEST_F(TutorialTest, TheModuleGeneratorReportsItsInputPiles) {
  moduleCooldown = 1000;
  stage = 5;
  Begin();
  input(moduleGenerator(), 0).Populate(20);
  input(moduleGenerator(), 1).Populate(13);
  moduleGenerator().gameObject()->GetComponent<game::ModuleGeneratorTutorial>()->RefreshTutorialUI();
  EXPECT_EQ(tutorial().batteriesInGeneratorDisplay->text, "20/20");
  EXPECT_EQ(tutorial().ironInGeneratorDisplay->text, "13/40");
  EXPECT_EQ(tutorial().TutorialLevel(), 5);
}

// A report of a stage already passed (the generators start again after a reload) does nothing.
TEST_F(TutorialTest, AReportOfAnEarlierStageDoesNothing) {
  stage = 5;
  Begin();
  world.Frame(kDt);  // both generators start: stages 2 and 4 reported again
  tutorial().MinedCoalAndIronComplete(10, 10);
  tutorial().RocketBuildingPlaceComplete();
  EXPECT_EQ(tutorial().TutorialLevel(), 5);
  EXPECT_FALSE(markerShown());
  EXPECT_FALSE(store.HasKey("Coal"));  // nothing saved
}

// The world of each stored stage after a restart: the buildings and spots the building manager
// shows for the tutorial's stage, the arrow, the marker, the counters and the panel at the tap.
// Stored stages outside 0..7 are held to it.
TEST_F(TutorialTest, ARestartShowsTheWorldOfTheStoredStage) {
  const struct {
    int stored;
    int loaded;
    const char* buildings;
    int arrowSpot;
    bool marker;
  } cases[] = {
      {0, 0, "000 000 000 000", -1, false}, {1, 1, "100 000 000 000", 0, false}, {2, 2, "010 000 100 000", 1, false},
      {3, 3, "000 000 110 000", -1, true},  {4, 4, "001 000 110 000", 2, false}, {5, 5, "000 000 111 000", -1, false},
      {6, 6, "000 000 111 000", -1, false}, {7, 7, "000 111 111 000", -1, false}, {-2, 0, "000 000 000 000", -1, false},
      {9, 7, "000 111 111 000", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    store.DeleteAll();
    stage = c.stored;
    Begin();
    EXPECT_EQ(tutorial().TutorialLevel(), c.loaded);
    EXPECT_EQ(Flags(Visible()), c.buildings);
    EXPECT_EQ(arrowShown(), c.arrowSpot >= 0);
    if (c.arrowSpot >= 0) {
      EXPECT_EQ(tutorial().tutorialArrowTarget.get(), manager().GetBuildingSpot(c.arrowSpot));
    }
    EXPECT_EQ(markerShown(), c.marker);
    EXPECT_EQ(countersShown(), c.loaded == 7);
    StartPlay();
    RunSeconds(0.5);  // the previous stage's panel pops out first
    std::string shown(7, '0');
    if (c.loaded < 7) shown[static_cast<std::size_t>(c.loaded)] = '1';
    EXPECT_EQ(Panels(), shown);
    game::ProgressManager::instance->Save();
    EXPECT_EQ(store.GetInt("TutorialStage", -1), c.loaded);
  }
}

// Each advance is saved with the whole progress, so a restart stands where the player was: the
// launch pad built at stage 1 (the tutorial told by the pad) still stands at stage 2.
TEST_F(TutorialTest, EveryAdvanceIsSavedAndTheNextLoadContinuesThere) {
  stage = 0;
  Begin();
  stage.reset();
  StartPlay();
  Give(ResourceType::Coal, 10);
  Give(ResourceType::Iron, 20);
  ASSERT_EQ(store.GetInt("TutorialStage", -1), 1);
  mainSpot(0).Build();
  tutorial().RocketBuildingPlaceComplete();  // as the pad's rocket assembly does when it stands
  ASSERT_EQ(store.GetInt("TutorialStage", -1), 2);
  EXPECT_EQ(store.GetInt("Iron", -1), 10);  // the same save holds the payment

  Reload();
  EXPECT_EQ(tutorial().TutorialLevel(), 2);
  EXPECT_EQ(Flags(Visible()), "010 000 100 000");
  EXPECT_EQ(inventory().GetCount(ResourceType::Coal), 10);
}

// Carried items rejoin the rover while the progress loads, and report to the tutorial: a stage
// they meet completes once the scene has started, so the load and the start-up after it see the
// stored stage (the developer controls may still switch the tutorial off there).
TEST_F(TutorialTest, AStageMetByTheStoredStateCompletesAfterTheStartUp) {
  store.SetInt("Coal", 10);
  store.SetInt("Iron", 10);
  stage = 0;
  Begin();
  EXPECT_EQ(probe->seenStage, 0);
  EXPECT_EQ(tutorial().TutorialLevel(), 1);
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 1);
  EXPECT_TRUE(Visible().mainSpots[0]);
  EXPECT_EQ(tutorial().coalCollectedDisplay->text, "10/10");

  store.SetInt("TutorialStage", 0);
  stage.reset();
  disableAfterLoad = true;
  Begin();
  EXPECT_EQ(tutorial().TutorialLevel(), 0);
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 0);
  EXPECT_FALSE(Visible().mainSpots[0]);
}

// Switched off, the tutorial still shows its panel and counts, but completes nothing and does
// not showcase the mine.
TEST_F(TutorialTest, ADisabledTutorialShowsItsPanelButNeverAdvances) {
  stage = 0;
  Begin();
  tutorial().tutorialEnabled = false;
  StartPlay();
  world.Frame(kDt);
  EXPECT_EQ(cameraFollows(), inventory().gameObject());
  RunSeconds(0.5);
  EXPECT_EQ(Panels(), "1000000");
  Give(ResourceType::Coal, 10);
  Give(ResourceType::Iron, 10);
  EXPECT_EQ(tutorial().ironCollectedDisplay->text, "10/10");
  EXPECT_EQ(tutorial().TutorialLevel(), 0);
}

// The first stage showcases the mine for 2 seconds; its panel shrinks out of the way after 5
// seconds, keeping its x.
TEST_F(TutorialTest, TheFirstPanelShowcasesTheMineAndShrinksAfterFiveSeconds) {
  stage = 0;
  Begin();
  StartPlay();
  world.Frame(kDt);
  EXPECT_EQ(cameraFollows(), tutorial().mineShowcaseCameraTarget.get());
  RunSeconds(2.1);
  EXPECT_EQ(cameraFollows(), inventory().gameObject());
  RunSeconds(3.2);
  auto* rect = panel(0).GetComponent<eng::RectTransform>();
  EXPECT_NEAR(panel(0).localScale().x, 0.7f, 1e-5f);
  EXPECT_EQ(rect->anchoredPosition, eng::vec2(20, 50));
}

// A stage done within 5 seconds of its panel still shrinks that panel, hidden by then.
TEST_F(TutorialTest, AnEarlyCompletionStillShrinksTheHiddenPanel) {
  stage = 2;
  Begin();
  StartPlay();
  RunSeconds(1);
  tutorial().BatteryGeneratorComplete();
  RunSeconds(4.5);
  EXPECT_FALSE(panel(2).activeSelf());
  EXPECT_NEAR(panel(2).localScale().x, 0.7f, 1e-5f);
  EXPECT_TRUE(panel(3).activeSelf());
}

// The skip hides every panel, raises the buildings of a complete tutorial and shows the
// counters; it saves nothing, and the arrow keeps its target.
TEST_F(TutorialTest, SkippingJumpsPastTheLastStageWithoutSaving) {
  stage = 1;
  Begin();
  StartPlay();
  RunSeconds(0.5);
  tutorial().SkipTutorial();
  EXPECT_EQ(tutorial().TutorialLevel(), 7);
  EXPECT_EQ(Panels(), "0000000");
  EXPECT_EQ(Flags(Visible()), "100 111 111 000");
  EXPECT_TRUE(countersShown());
  EXPECT_TRUE(arrowShown());
  EXPECT_EQ(store.GetInt("TutorialStage", -1), 1);
  RunSeconds(0.5);
  EXPECT_EQ(Panels(), "0000000");
}

// Single counters: a gift or a refresh shows the counter of its type only once the tutorial is
// complete; a refresh never hides one.
TEST_F(TutorialTest, GiftsAndRefreshesShowACounterOnlyAfterTheTutorial) {
  auto shown = [](ResourceType t) {
    for (const auto& r : game::UIManager::instance->resources)
      if (r.type == t) return r.uiReference->activeSelf();
    return false;
  };
  for (int s : {6, 7}) {
    SCOPED_TRACE("stage " + std::to_string(s));
    store.DeleteAll();
    stage = s;
    Begin();
    inventory().ToggleResourceUI(false);
    Give(ResourceType::Coal, 12);
    Give(ResourceType::Iron, 3);
    inventory().RefreshInventoryUI();
    EXPECT_EQ(shown(ResourceType::Coal), s == 7);
    EXPECT_FALSE(shown(ResourceType::Battery));  // none carried
    inventory().ToggleResourceUI(false);
    inventory().GiveResourceTo(manager().GetBuildingSpot(0), ResourceType::Iron, 2);
    EXPECT_EQ(shown(ResourceType::Iron), s == 7);
    EXPECT_EQ(shown(ResourceType::Coal), s == 7);  // the gift's refresh: carried, so shown
    EXPECT_FALSE(shown(ResourceType::Battery));
  }
}

// A module on the rover points the arrow at the launch pad, at any stage.
TEST_F(TutorialTest, AModuleOnTheRoverPointsTheArrowAtTheLaunchPad) {
  stage = 5;
  Begin();
  Give(ResourceType::Module, 1);
  EXPECT_EQ(tutorial().tutorialArrowTarget.get(), manager().GetFinishedBuilding(0));
  EXPECT_TRUE(arrowShown());
  world.Frame(kDt);
  const eng::vec3 rover = inventory().gameObject()->position();
  EXPECT_EQ(tutorial().tutorialArrow->position(), rover + eng::vec3(0, 0.05f, 0));
  const eng::vec3 toPad = glm::normalize(manager().GetFinishedBuilding(0)->position() - rover);
  EXPECT_LT(glm::distance(tutorial().tutorialArrow->forward(), toPad), 1e-4f);
}

}  // namespace
