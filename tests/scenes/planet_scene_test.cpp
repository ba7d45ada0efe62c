/*
 * Loads the planet scene into a test world, plays it through taps, key presses and frames, and
 * checks the objects, screen texts, time scale and saved values that result. Tunables and saved
 * values that should shape the scene are set before the load, because the scene is built from
 * them. The first tap on open ground leaves the start screen and starts play, so tests of pausing,
 * driving or winning begin with it. Time passes just by the frames a test runs, which is why menu
 * animations and flying items get explicit waits. After a reload, objects are looked up afresh
 * instead of through earlier pointers.
 */
#include "scenes/planet_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/camera_rig_system.h"
#include "engine/prefs.h"
#include "engine/virtual_camera.h"
#include "engine/text.h"
#include "engine/ui_system.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/progress_manager.h"
#include "core/ui_manager.h"
#include "mining/mining_difficulty_manager.h"
#include "resources/inventory.h"
#include "scenes/planet_world.h"
#include "services/tutorial_manager.h"

namespace {

// Google Test constructs a new fixture for each TEST_F, so a test starts with its own object and
// has to call Load itself, after any changes to tuning or store.
struct PlanetSceneFixture : ::testing::Test, planettest::PlanetWorld {
  void Load() { LoadPlanet(); }
  // Screen pixels, origin bottom left.
  static constexpr eng::vec2 kMenuButton{270, 960 * 0.36f};
  // 48 pixels in from the right and top edges of the 540 x 960 screen, at (492, 912).
  static constexpr eng::vec2 kPauseButton{540 - 48, 960 - 48};
  // In the pause menu this lies below Continue: y is 230.4 here against 345.6 for kMenuButton. The
  // win and game over menus have their own button at kMenuButton's height, so one constant serves
  // all three.
  static constexpr eng::vec2 kQuitButton{270, 960 * 0.24f};
};

}  // namespace

TEST_F(PlanetSceneFixture, RoverStartsAtTheOriginFacingTheFirstHolder) {
  Load();
  world.Frame(0.02f);  // the progress load generates the mine
  eng::SceneObject* rover = world.FindWithTag("Player");
  ASSERT_TRUE(rover);
  EXPECT_NEAR(rover->position().x, 0, 1e-6);
  EXPECT_NEAR(rover->position().z, 0, 1e-6);
  // The dot product of two unit vectors reaches 1 just when they point the same way, so this pins
  // the rover's heading to +z.
  EXPECT_NEAR(glm::dot(rover->forward(), eng::vec3(0, 0, 1)), 1, 1e-6);
  ASSERT_TRUE(rover->FindChild("Drill"));
  EXPECT_EQ(rover->FindChild("Drill")->localPosition(), tuning.rover.drillPosition);
  // A drive straight ahead reaches the first holder's blocks.
  eng::SceneObject* holder0 = world.FindWithTag("Mine")->FindChild("Holder 0");
  ASSERT_TRUE(holder0);
  // The rover starts at x = 0 facing +z, so a block lies in its path when its centre is within
  // half a unit of x = 0 and its z is positive.
  bool ahead = false;
  for (const auto& block : holder0->children())
    ahead = ahead || (std::fabs(block->position().x) < 0.5f && block->position().z > 0);
  EXPECT_TRUE(ahead);
}

TEST_F(PlanetSceneFixture, MineHoldersAreFilledFromTheGridTunables) {
  tuning.mine.maxPosX = 2;  // x 0, 1, 2 and z 0..6: 21 blocks
  tuning.mine.maxPosZ = 6;
  tuning.planet.holder1 = {8, 0, 10};
  Load();
  world.Frame(0.02f);
  eng::SceneObject* mine = world.FindWithTag("Mine");
  ASSERT_TRUE(mine);
  ASSERT_EQ(mine->childCount(), 2);
  // Both limits are inclusive: (2 + 1) columns times (6 + 1) rows make 21 blocks.
  EXPECT_EQ(mine->GetChild(0)->childCount(), 21);
  EXPECT_EQ(mine->GetChild(1)->position(), eng::vec3(8, 0, 10));
  const eng::SceneObject* block = mine->GetChild(0)->GetChild(0);
  // Mining takes a block apart by its four parts, so their number and order matter. The two checks
  // below place part 0 in the quarter with negative x and positive z.
  ASSERT_EQ(block->childCount(), 4);
  EXPECT_LT(block->GetChild(0)->localPosition().x, 0);  // child 0 front left
  EXPECT_GT(block->GetChild(0)->localPosition().z, 0);
  // Columns by x first: the second block is the next z of the first x.
  EXPECT_EQ(mine->GetChild(0)->GetChild(1)->localPosition(), eng::vec3(0, 0, 1));
}

TEST_F(PlanetSceneFixture, CameraIsTaggedBehindAndAboveTheRoverLookingAtIt) {
  Load();
  // No frame has run yet, so the checks up to the next Frame see the pose that the load itself
  // gave the camera. A wrong pose there would show as a jump once the rig takes over.
  eng::SceneObject* cam = world.FindWithTag("MainCamera");
  ASSERT_TRUE(cam);
  ASSERT_TRUE(cam->GetComponent<eng::Camera>());
  EXPECT_FLOAT_EQ(cam->GetComponent<eng::Camera>()->fieldOfView, tuning.camera.rigs[0].fieldOfView);
  const eng::vec3 rover = world.FindWithTag("Player")->position();
  // The length of the difference is the distance from the expected spot, so one check covers all
  // three axes.
  EXPECT_NEAR(glm::length(cam->position() - (rover + tuning.camera.rigs[0].offset)), 0, 1e-4);
  EXPECT_NEAR(glm::dot(cam->forward(), glm::normalize(rover - cam->position())), 1, 1e-5);
  EXPECT_TRUE(cam->GetComponent<eng::SkyGradient>());
  // After a frame the rig system drives the camera from rig 0, to the same view.
  world.Frame(0.02f);
  const eng::VirtualCamera* live = world.GetSystem<eng::CameraRigSystem>()->liveRig();
  ASSERT_TRUE(live);
  EXPECT_EQ(live->gameObject()->name, "Rig 0");
  EXPECT_NEAR(glm::length(cam->position() - (rover + tuning.camera.rigs[0].offset)), 0, 1e-3);
  EXPECT_EQ(world.Find("Camera Rigs")->childCount(), 5);
}

// The texts shown on the screen, each checked to lie inside the 540 x 960 screen (panels standing
// in the world, laid out in their own units, are left out).
std::vector<std::string> ShownTexts(const eng::World& world) {
  // The bounds checks apply to each screen-space graphic in the draw list, images as well as
  // texts; the cast further down then picks out the texts. EXPECT rather than ASSERT lets the
  // helper go on after a failure and still return its list.
  std::vector<eng::UIDrawItem> items;
  world.GetSystem<eng::UISystem>()->CollectDrawList(items);
  std::vector<std::string> texts;
  for (const auto& item : items) {
    // These rectangles are in the panel's own units, so comparing them with 540 x 960 pixels would
    // mean nothing.
    if (item.canvas->isWorldSpace()) continue;
    EXPECT_GE(item.rect.min.x, 0) << item.graphic->gameObject()->name;
    EXPECT_GE(item.rect.min.y, 0) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.x, 540) << item.graphic->gameObject()->name;
    EXPECT_LE(item.rect.max.y, 960) << item.graphic->gameObject()->name;
    if (auto* text = dynamic_cast<eng::Text*>(item.graphic)) texts.push_back(text->text);
  }
  return texts;
}

// Compares whole strings: "Quit" is not found inside a longer text.
bool Has(const std::vector<std::string>& texts, const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); }

// A new player: the tap shows the level and the tutorial's first stage with its counters; the
// resource counters wait for the end of the tutorial.
TEST_F(PlanetSceneFixture, StartScreenThenATapShowsTheLevelAndTheFirstTutorialStage) {
  Load();
  world.Frame(0.02f);
  std::vector<std::string> texts = ShownTexts(world);
  EXPECT_TRUE(Has(texts, "Tap to play"));
  EXPECT_FALSE(Has(texts, "Cinder"));
  Tap(kOpenGround);
  // 30 frames of 0.02 s give the animation 0.6 s.
  world.RunFrames(30, 0.02f);  // the panel's pop-in
  texts = ShownTexts(world);
  EXPECT_FALSE(Has(texts, "Tap to play"));
  EXPECT_TRUE(Has(texts, "Cinder"));
  EXPECT_TRUE(Has(texts, "II"));  // the pause button
  EXPECT_TRUE(Has(texts, "Drill the rocks for coal and iron"));
  // Exactly two, one counter for coal and one for iron; a missing or an extra one fails.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "0/10"), 2);
  for (const auto& counter : game::UIManager::instance->resources) EXPECT_FALSE(counter.uiReference->activeSelf());
  EXPECT_FALSE(game::UIManager::instance->crystalsUI->activeSelf());
}

// After the tutorial the counters are up from the start, and no stage panel comes.
TEST_F(PlanetSceneFixture, AfterTheTutorialTheCountersShowAndNoStagePanel) {
  // Stored before Load so that the tutorial finds it when the scene starts.
  store.SetInt("TutorialStage", 7);
  Load();
  world.Frame(0.02f);
  Tap(kOpenGround);
  world.RunFrames(30, 0.02f);
  for (const auto& counter : game::UIManager::instance->resources) EXPECT_TRUE(counter.uiReference->activeSelf());
  EXPECT_TRUE(game::UIManager::instance->crystalsUI->activeSelf());
  for (const auto& panel : game::TutorialManager::instance->tutorialMenus) EXPECT_FALSE(panel->activeSelf()) << panel->name;
}

TEST_F(PlanetSceneFixture, PauseFreezesTheGameUntilContinue) {
  Load();
  Tap(kOpenGround);
  // Without this the later return to 1 would prove nothing, as play might never have started.
  ASSERT_EQ(world.timeScale(), 1);
  Tap(kPauseButton);
  EXPECT_EQ(world.timeScale(), 0);
  // Find gives null for a menu that is closed, so its result serves as the open or closed check
  // here and after Continue.
  EXPECT_TRUE(world.Find("Pause Menu"));
  // The time scale is 0 at this point, so the button has to respond while the game is frozen.
  Tap(kMenuButton);
  EXPECT_EQ(world.timeScale(), 1);
  EXPECT_FALSE(world.Find("Pause Menu"));
}

TEST_F(PlanetSceneFixture, EscOpensThePauseMenuAgainContinuesAndItsQuitAsksTheAppToQuit) {
  Load();
  world.input().KeyPress("escape");
  world.Frame(0.02f);
  EXPECT_FALSE(world.Find("Pause Menu")) << "no pause on the start screen";
  Tap(kOpenGround);
  // Each pass opens the menu and closes it with the same key, which leaves the game running for
  // the next key.
  for (const char* key : {"escape", "ac back"}) {
    SCOPED_TRACE(key);
    world.input().KeyPress(key);
    world.Frame(0.02f);
    EXPECT_EQ(world.timeScale(), 0);
    EXPECT_TRUE(world.Find("Pause Menu"));
    world.input().KeyPress(key);
    world.Frame(0.02f);
    EXPECT_EQ(world.timeScale(), 1);
    EXPECT_FALSE(world.Find("Pause Menu"));
  }
  Tap(kPauseButton);
  ASSERT_TRUE(Has(ShownTexts(world), "Quit"));
  // Checked before the tap as well, so that the request can be put down to the Quit button and not
  // to the key presses above.
  EXPECT_FALSE(world.quitRequested());
  Tap(kQuitButton);
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(PlanetSceneFixture, WinContinueMovesToTheNextPlanetWithANewMineHarderToMine) {
  Load();
  Tap(kOpenGround);
  world.RunFrames(30, 0.02f);
  // Writes the mine to the store now, so the test has a text to compare with the next planet's.
  game::ProgressManager::instance->Save();
  const std::string firstMine = store.GetString("Mine 0", "");
  // An empty text here would differ from any new mine and make the last check pass for no reason.
  ASSERT_FALSE(firstMine.empty());
  // Called directly, which skips the rocket and its flight.
  game::GameManager::instance->Win();
  world.Frame(0.02f);
  EXPECT_TRUE(world.Find("Win Menu"));
  for (auto* confetti : world.FindWithTag("MainCamera")->GetComponentsInChildren<eng::ParticleSystem>())
    EXPECT_EQ(confetti->playCount(), 1);
  world.RunFrames(20, 0.02f);  // the button slides up into place
  Tap(kMenuButton);
  world.Frame(0.02f);
  // The default of -1 tells a value that was never saved from a saved 0 or 1.
  EXPECT_EQ(store.GetInt("Level", -1), 1);
  EXPECT_EQ(store.GetInt("ReachedLevel", -1), 1);
  EXPECT_EQ(store.GetInt("MiningDifficulty", -1), 1);
  // The reloaded scene: the start screen of the next planet, in its palette, with a new mine.
  EXPECT_EQ(game::GameManager::instance->CurrentGameState(), game::GameState::Start);
  EXPECT_EQ(game::LevelManager::instance->levelCounterDisplay->text, "Azure");
  EXPECT_EQ(world.Find("Ground")->GetComponent<eng::MeshRenderer>()->material->GetColor("_BaseColor"), tuning.look.palettes[1].ground.base);
  EXPECT_EQ(game::MiningDifficultyManager::instnace->DifficultyLevel(), 1);
  // Saves again so that the store holds the mine of the reloaded scene before the comparison.
  game::ProgressManager::instance->Save();
  EXPECT_NE(store.GetString("Mine 0", ""), firstMine);
}

TEST_F(PlanetSceneFixture, DrivingStraightUpDrillsIntoTheFirstHolderAndFillsThePiles) {
  Load();
  Tap(kOpenGround);
  // Press, one frame, then a move 160 pixels straight up: the frame in between lets the press
  // register at its own position, and the drag from there steers the rover forward with no
  // sideways part.
  world.input().PointerDown({270, 240});
  world.Frame(1 / 60.0f);
  world.input().PointerMove({270, 400});
  // The pointer stays held for 240 frames, 4 s of driving.
  world.RunFrames(4 * 60, 1 / 60.0f);
  world.input().PointerUp();
  world.RunFrames(3 * 60, 1 / 60.0f);  // the last items fly in

  const eng::SceneObject* rover = world.FindWithTag("Player");
  const eng::vec3 holder0 = tuning.planet.holder0;
  EXPECT_NEAR(rover->position().x, 0, 0.2f);
  EXPECT_GT(rover->position().z, holder0.z);  // inside the holder's rows
  EXPECT_LT(rover->position().z, holder0.z + tuning.mine.maxPosZ);
  // A mined part stays in its block as an inactive child, so the count adds 1 for each part that
  // is not active.
  int mined = 0;
  for (const auto& block : world.FindWithTag("Mine")->FindChild("Holder 0")->children())
    for (const auto& part : block->children()) mined += !part->activeSelf();
  EXPECT_GE(mined, 8);  // at least two blocks of the column ahead
  const auto* inventory = game::Inventory::instance;
  ASSERT_TRUE(inventory);
  EXPECT_GT(inventory->coalAmount + inventory->ironAmount, 0);
  // The amount and the pile are counted separately and have to agree once the last items have
  // landed, hence the 3 s wait above.
  EXPECT_EQ(inventory->coalAmount, inventory->coalStock->GetCount());
  EXPECT_EQ(inventory->ironAmount, inventory->ironStock->GetCount());
  // Piled items ride on the rover's back, above its body.
  for (const game::Stock* pile : {inventory->coalStock.get(), inventory->ironStock.get()})
    for (int i = 0; i < pile->GetCount(); ++i) {
      const eng::SceneObject* item = pile->stockList[static_cast<std::size_t>(i)].resource.get();
      ASSERT_TRUE(item);
      // Near the rover and more than half a body height above its position: items left on the
      // ground or still far off would fail one of the two checks.
      EXPECT_LT(glm::length(item->position() - rover->position()), 1.2f);
      EXPECT_GT(item->position().y, rover->position().y + tuning.rover.bodySize.y * 0.5f);
    }
}

TEST_F(PlanetSceneFixture, GameOverRetryReloadsTheFrozenPlanet) {
  Load();
  Tap(kOpenGround);
  game::GameManager::instance->GameOver();
  world.Frame(0.02f);
  EXPECT_TRUE(world.Find("Game Over Menu"));
  EXPECT_EQ(world.timeScale(), 0);
  world.RunFrames(20, 0.02f);  // the button slides up into place, in real time
  // The game over menu keeps its retry button where the other menus have Continue.
  Tap(kMenuButton);
  world.Frame(0.02f);
  EXPECT_EQ(game::GameManager::instance->CurrentGameState(), game::GameState::Start);
  EXPECT_TRUE(world.Find("Start Menu"));
  EXPECT_EQ(world.timeScale(), 0);  // until the next tap starts play
  Tap(kOpenGround);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(PlanetSceneFixture, TheLevelPicksThePaletteCyclingThroughThem) {
  // The expected palettes repeat every four levels: level 5 gives 5 - 4 = 1 and level 7 gives 7 -
  // 4 = 3. In the last case the test switch is on, so index 2 wins over level 1.
  const struct {
    int level;
    bool test;
    int testIndex;
    int palette;
  } cases[] = {{0, false, 0, 0}, {1, false, 0, 1}, {5, false, 0, 1}, {7, false, 0, 3}, {1, true, 2, 2}};
  for (const auto& c : cases) {
    // Each case builds its own world, because the palette is chosen at load and the level and look
    // must be in place before it.
    planettest::PlanetWorld p;
    p.tuning.look.testInPlayMode = c.test;
    p.tuning.look.testIndex = c.testIndex;
    p.store.SetInt("Level", c.level);
    p.LoadPlanet();
    p.world.Frame(p.step);
    const auto* ground = p.world.Find("Ground")->GetComponent<eng::MeshRenderer>();
    ASSERT_TRUE(ground && ground->material);
    const game::PlanetPalette& expected = p.tuning.look.palettes[static_cast<std::size_t>(c.palette)];
    EXPECT_EQ(ground->material->GetColor("_BaseColor"), expected.ground.base) << "level " << c.level;
    EXPECT_EQ(ground->material->GetColor("_HColor"), expected.ground.highlight) << "level " << c.level;
    EXPECT_EQ(ground->material->GetColor("_SColor"), expected.ground.shadow) << "level " << c.level;
  }
}

TEST_F(PlanetSceneFixture, ReloadBuildsTheSameLayoutAgain) {
  Load();
  world.Frame(0.02f);
  int before = 0, after = 0;
  // Counts the objects of the whole world, so anything left over from the first scene or built
  // twice shifts the second total.
  world.ForEachObject([&](eng::SceneObject&) { ++before; });
  world.ReloadActiveScene();
  world.Frame(0.02f);
  world.Frame(0.02f);  // the second level checker destroys itself at the end of the first frame
  world.ForEachObject([&](eng::SceneObject&) { ++after; });
  EXPECT_EQ(before, after);
  EXPECT_EQ(world.FindObjectsWithTag("Player").size(), 1u);
}

TEST_F(PlanetSceneFixture, SavesThatGoNowhereAreToldOnScreenOnceForTheWholeRun) {
  // Goes through the root objects by name, which also finds a notice that is hidden; the end of
  // this test relies on that, expecting one that exists but is inactive.
  auto notices = [&] {
    std::vector<eng::SceneObject*> found;
    for (const auto& root : world.roots())
      if (root->name == game::kSavingOffNotice) found.push_back(root.get());
    return found;
  };
  store = eng::MemoryPrefStore("/home/ann/.local/share/rover cannot be written");
  Load();
  world.Frame(0.02f);
  ASSERT_EQ(notices().size(), 1u);
  eng::SceneObject* notice = notices()[0];
  EXPECT_TRUE(notice->activeInHierarchy());
  const auto* text = notice->GetComponentInChildren<eng::Text>();
  ASSERT_TRUE(text);
  std::string shown = text->shownText();
  // The text is wrapped to fit its panel, so line breaks become spaces and the comparison does not
  // depend on where they fall.
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  EXPECT_EQ(shown, "Saving is off: /home/ann/.local/share/rover cannot be written");

  // It goes after its time even while play is frozen, as in a pause.
  world.SetTimeScale(0);
  // Ten frames of 0.1 s make a second, and two more cover rounding: a time of 5 s would run 52
  // frames, 5.2 s.
  world.RunFrames(static_cast<int>(game::kSavingOffNoticeSeconds * 10) + 2, 0.1f);
  EXPECT_FALSE(notice->activeInHierarchy());
  // A reload (a retry, the next planet) builds the interface again without it.
  world.LoadSceneNow(0);
  world.RunFrames(3, 0.02f);
  ASSERT_EQ(notices().size(), 1u);
  // Fetched again, since the earlier pointer belongs to the scene before the reload.
  EXPECT_FALSE(notices()[0]->activeInHierarchy());
}

TEST_F(PlanetSceneFixture, TheSavingOffNoticeGoesAsSoonAsSavesAreStoredAgain) {
  store = eng::MemoryPrefStore("/home/ann/.local/share/rover cannot be written");
  Load();
  world.Frame(0.02f);
  eng::SceneObject* notice = world.Find(game::kSavingOffNotice);
  ASSERT_TRUE(notice);
  world.RunFrames(10, 0.02f);
  EXPECT_TRUE(notice->activeInHierarchy()) << "shown while saves are kept in memory";
  store.SetNotStoredReason("");
  // One frame has to be enough: the notice follows the store's state and does not wait for its
  // timer.
  world.Frame(0.02f);
  EXPECT_FALSE(notice->activeInHierarchy()) << "saving is on again, long before the notice's time is up";
}

TEST_F(PlanetSceneFixture, SavesThatAreStoredShowNoNotice) {
  Load();
  world.Frame(0.02f);
  // Looks at all roots instead of using Find, so a notice that was built but hidden would fail
  // here too.
  for (const auto& root : world.roots()) EXPECT_NE(root->name, game::kSavingOffNotice);
}
